// The word list on the real main window, offscreen: import, order, edit, save, delete.

#include "TestTexts.h"
#include "WindowFixture.h"

#include "ScriptedPrompt.h"
#include "base/ProgramState.h"
#include "platform/AnsiText.h"
#include "shell/BrisvaneCore.h"
#include "shell/MeaningPopup.h"
#include "shell/WordWorkspace.h"
#include "shell/widgets/Form1.h"
#include "shell/widgets/ImportPreviewDialog.h"
#include "store/RecordSet.h"

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFrame>
#include <QGlyphRun>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QTableWidget>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

namespace {

// Collects the rows whose items are selected, in ascending row order, so the marks can be compared
// with a plain list of indexes; an empty list or no selection gives an empty result.
QList<int> markedLines(const QListWidget *list)
{
    QList<int> marked;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected())
            marked << i;
    }
    return marked;
}

// What the user does to the list besides a plain click.
enum class Gesture { PressHereReleaseThere, RightClick, TypeALineNumber, Space, SelectAll };

} // namespace

// Registering Gesture as a metatype lets the data function below store it in a QTest column with
// addColumn<Gesture> and read it back with QFETCH.
Q_DECLARE_METATYPE(Gesture)

class WordWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One session runs import, sorting, editing, display modes, deletion, the hover popup and "Del
    // All" in turn, and each step relies on the list order and editor state left by the step
    // before it.
    void importOrderEditSaveDelete()
    {
        SessionFixture fixture(SessionFixture::WordStore);
        StartedWindow session(fixture);
        QVERIFY(session.started);
        brisvane::Form1 &window = session.window;
        BrisvaneCore &core = session.parts.core;
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Widgets are found by object name, so renaming one in Form1 makes findChild return null
        // and the test crash at its first use.
        auto *list = window.findChild<QListWidget *>(u"List1"_qs);
        auto *word = window.findChild<QLineEdit *>(u"Text1"_qs);
        auto *meaning = window.findChild<QLineEdit *>(u"Text2"_qs);
        const auto push = [&window](const char *name) {
            return window.findChild<QPushButton *>(QLatin1String(name));
        };
        QCOMPARE(list->font().family(), u"Times New Roman"_qs);
        QCOMPARE(list->font().pointSizeF(), 10.5);
        QVERIFY(list->font().bold());
        QCOMPARE(list->count(), 0);

        // Import.
        const QString file = fixture.folders.app() + u"/list.txt"_qs;
        // Three word=meaning lines with CRLF endings; their order in the file becomes their
        // numbers in the store, so pear is 1, apple 2 and zebra 3.
        QVERIFY(AnsiText::writeText(file, u"pear=梨\r\napple=苹果\r\nzebra=斑马\r\n"_qs));
        // The scripted prompt hands this path to the next file question, so it must be queued
        // before the click that asks it.
        session.parts.prompt.queueChoice(file);
        QTest::mouseClick(push("Command6"), Qt::LeftButton);
        QCOMPARE(lines(list), (QStringList { u"1  pear"_qs, u"2  apple"_qs, u"3  zebra"_qs }));
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(word->text(), u"pear"_qs);
        QVERIFY(!window.findChild<QFrame *>(u"ImportPanel"_qs)->isVisible());
        QVERIFY(push("Command6")->isEnabled());
        QVERIFY(list->isEnabled());
        QVERIFY(!push("Command11")->isEnabled()); // "S" stays off without a library
        QCOMPARE(core.words().list.runOrder(), RunOrder::ByWord);

        // Order: "↓" alphabetically, then Ctrl+"↑" by match class.
        QTest::mouseClick(push("Command14"), Qt::LeftButton);
        // Sorting moves apple to the top but it keeps its number 2, so the number beside a word
        // follows the word and not its row.
        QCOMPARE(lines(list), (QStringList { u"2  apple"_qs, u"1  pear"_qs, u"3  zebra"_qs }));
        QCOMPARE(core.words().list.runOrder(), RunOrder::Store);
        // Only the order flag and the query text are checked here; the next click on Command14
        // brings the alphabetical order back, so item(1) is pear again for the edit below.
        QTest::mouseClick(push("Command15"), Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(core.words().list.runOrder(), RunOrder::ByWordDescending);
        QCOMPARE(core.state().ListQuery, u"SELECT * FROM word ORDER BY matchclass DESC"_qs);
        QTest::mouseClick(push("Command14"), Qt::LeftButton);

        // Edit the meaning of pear and save it with Ctrl+S.
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        QCOMPARE(word->text(), u"pear"_qs);
        // Selecting all first makes the typed text replace the old meaning instead of being
        // appended to it.
        meaning->selectAll();
        QTest::keyClicks(meaning, u"a fruit"_qs);
        QVERIFY(core.state().EditorDirty);
        // Ctrl+S is sent to the meaning box itself, so the save must work while that box has
        // focus, and it must clear the dirty flag without asking the user anything.
        QTest::keyClick(meaning, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!core.state().EditorDirty);
        QVERIFY(session.parts.prompt.questions().isEmpty());
        QCOMPARE(list->item(1)->text(), u"1  pear"_qs);
        {
            // The row is looked up with the uppercase key "PEAR"; the braces close the record set
            // before the window is used again.
            std::unique_ptr<RecordSet> rows = core.wordStore().openRecordSet(
                u"Select * from word where word=?"_qs, { u"PEAR"_qs });
            QVERIFY(rows && !rows->Eof());
            QCOMPARE(rows->text(u"mean"_qs), u"a fruit"_qs);
        }

        // The time boxes keep their width when the match class beside them grows.
        auto *start = window.findChild<QLineEdit *>(u"Text9"_qs);
        auto *matchClass = window.findChild<QLabel *>(u"Label17"_qs);
        // Activating the layout after each setText applies the new geometry at once, so the widths
        // can be read without waiting for events.
        matchClass->setText(u"0"_qs);
        window.layout()->activate();
        const int startWidth = start->width();
        matchClass->setText(u"1000"_qs);
        window.layout()->activate();
        QCOMPARE(start->width(), startWidth);
        // The label must still be wide enough for the four digits of "1000", so the width of the
        // time box cannot have been kept by clipping the label.
        QVERIFY(matchClass->width() >= matchClass->fontMetrics().horizontalAdvance(u"1000"_qs));

        // The display option shows meanings.
        const auto clickOption = [&window](const QString &name) {
            auto *option = window.findChild<QRadioButton *>(name);
            // The click lands 8 pixels from the left and halfway down the button, a point on the
            // option's indicator whatever the button's full width is.
            QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
        };
        clickOption(u"DisplayMode2"_qs);
        // In meaning mode the numbers stay the same and pear shows the meaning saved above, while
        // the editor keeps showing the word.
        QCOMPARE(lines(list), (QStringList { u"1  a fruit"_qs, u"2  苹果"_qs, u"3  斑马"_qs }));
        QCOMPARE(word->text(), u"pear"_qs);
        clickOption(u"DisplayMode1"_qs);

        // Delete zebra with the Del key.
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        QCOMPARE(word->text(), u"zebra"_qs);
        QTest::keyClick(list, Qt::Key_Delete);
        // After the delete the lines come back in store order, pear then apple, and the current
        // line becomes row 1, apple, which the editor then shows.
        QCOMPARE(lines(list), (QStringList { u"1  pear"_qs, u"2  apple"_qs }));
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(word->text(), u"apple"_qs);
        {
            std::unique_ptr<RecordSet> rows
                = core.wordStore().openRecordSet(u"Select * from word"_qs);
            QVERIFY(rows);
            // Two rows are left in the store, so the delete reached the database and not just the
            // widget.
            QCOMPARE(rows->RecordCount(), 2);
        }

        // Hovering a line pops up its meaning beside the list.
        QTest::mouseMove(list->viewport(), list->visualItemRect(list->item(1)).center());
        // QTRY_VERIFY polls until a timeout because the popup is shown from the event loop and not
        // while mouseMove runs.
        QTRY_VERIFY(window.findChild<QFrame *>(u"MeaningPopup"_qs)->isVisible());
        QCOMPARE(window.findChild<QLabel *>(u"MeaningPopupText"_qs)->text(), u"苹果"_qs);
        // The hint of the list's keys stays over the list: the editor's captions beside it
        // stay readable.
        auto *hint = window.findChild<QFrame *>(u"ListHint"_qs);
        QTest::mouseMove(&window, QPoint(window.width() - 5, window.height() - 5));
        QTest::mouseMove(list->viewport(), list->visualItemRect(list->item(0)).center());
        QTRY_VERIFY(hint->isVisible());
        QVERIFY(hint->geometry().right() <= list->geometry().right());
        QVERIFY(!hint->geometry().intersects(word->geometry()));

        // "Del All" leaves an empty list and an empty editor; a word typed then is added
        // without a question about the deleted one.
        session.parts.prompt.queueAnswer(PromptAnswer::Ok);
        QTest::mouseClick(push("Command9"), Qt::LeftButton);
        QCOMPARE(list->count(), 0);
        QVERIFY(!window.findChild<QFrame *>(u"MeaningPopup"_qs)->isVisible());
        // Every editor box is checked by name, and the box's name is printed if one of them still
        // holds text.
        for (const char *box : { "Text1", "Text2", "Text3", "Text4", "Text9", "Text10" })
            QVERIFY2(window.findChild<QLineEdit *>(QLatin1String(box))->text().isEmpty(), box);
        QTest::keyClicks(word, u"kiwi"_qs);
        QTest::mouseClick(push("Command7"), Qt::LeftButton);
        QCOMPARE(lines(list), QStringList { u"1  kiwi"_qs });
        // The only question asked is the "Del All" confirmation, so adding kiwi after deleting
        // everything asked nothing about the deleted word.
        QCOMPARE(session.parts.prompt.questions().size(), 1);

        // Closing the main window must end the core as well.
        window.close();
        QVERIFY(core.hasExited());
    }

    // Each row gives a gesture, the row that should then be shown in the editor, the marks
    // expected afterwards, and whether the unsaved edit caused a question.
    void onlyAClickMovesTheEditorOrAMark_data()
    {
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QList<int>>("marked");
        // Showing a word, also the same one after a key, asks about the edit first; the answer
        // is No, which keeps every mark as it was.
        QTest::addColumn<bool>("asked");
        // The press chooses the line: it is marked and shown.
        QTest::newRow("press on one line, release on another")
            << Gesture::PressHereReleaseThere << 1 << QList<int> { 0, 1, 3 } << true;
        // A right click asks nothing and moves nothing: apple stays shown and only rows 0 and 3
        // stay marked.
        QTest::newRow("right click") << Gesture::RightClick << 0 << QList<int> { 0, 3 } << false;
        QTest::newRow("typed line number")
            << Gesture::TypeALineNumber << 0 << QList<int> { 0, 3 } << true;
        QTest::newRow("space") << Gesture::Space << 0 << QList<int> { 0, 3 } << true;
        QTest::newRow("ctrl+a") << Gesture::SelectAll << 0 << QList<int> { 0, 3 } << true;
    }
    // Under "选中的单词" the marks reach the store; the editor's word is saved into its own row.
    void onlyAClickMovesTheEditorOrAMark()
    {
        QFETCH(Gesture, gesture);
        QFETCH(int, shown);
        QFETCH(QList<int>, marked);
        QFETCH(bool, asked);
        SessionFixture fixture(SessionFixture::WordStore);
        // With this setting stored before start, the list's marks are tied to the selected column
        // that is filled in just below.
        fixture.storeSettings({ { u"WordSelect"_qs, u"2"_qs } });
        QStringList words { u"apple"_qs, u"pear"_qs, u"plum"_qs, u"zebra"_qs };
        {
            // The four words are seeded straight into the store before the window opens; apple (id
            // 1) and zebra (id 4) get selected=1, which is why rows 0 and 3 start out marked.
            RecordStore store;
            QVERIFY(store.open(
                fixture.folders.wordStore(), SettingsStore::defaultText(Setting::StorePassword)));
            for (int i = 0; i < words.size(); ++i)
                QVERIFY(store.execute(u"INSERT INTO word (id, word, selected) VALUES (?,?,?)"_qs,
                    { i + 1, words[i], i == 0 || i == 3 ? 1 : 0 }));
        }
        StartedWindow session(fixture);
        QVERIFY(session.started);
        brisvane::Form1 &window = session.window;
        BrisvaneCore &core = session.parts.core;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *list = window.findChild<QListWidget *>(u"List1"_qs);
        auto *word = window.findChild<QLineEdit *>(u"Text1"_qs);
        const auto at
            = [list](int line) { return list->visualItemRect(list->item(line)).center(); };
        QCOMPARE(markedLines(list), (QList<int> { 0, 3 }));
        QCOMPARE(word->text(), u"apple"_qs);

        // apple is being edited when the gesture comes.
        session.parts.prompt.setDefaultAnswer(PromptAnswer::No);
        // end(false) puts the cursor after the last character without selecting, so typing "s"
        // turns apple into an unsaved "apples".
        word->end(false);
        QTest::keyClicks(word, u"s"_qs);
        // The list gets the focus so the key gestures reach it and not the word box.
        list->setFocus();
        switch (gesture) {
        case Gesture::PressHereReleaseThere:
            QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at(1));
            QTest::mouseMove(list->viewport(), at(2));
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at(2));
            break;
        case Gesture::RightClick:
            QTest::mouseClick(list->viewport(), Qt::RightButton, {}, at(2));
            break;
        case Gesture::TypeALineNumber:
            QTest::keyClicks(list, u"3"_qs);
            break;
        case Gesture::Space:
            QTest::keyClick(list, Qt::Key_Space);
            break;
        case Gesture::SelectAll:
            QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
            break;
        }
        // The same three facts, the question count, the current row and the editor's index, are
        // checked for every gesture, so a gesture that moved only one of them fails here.
        QCOMPARE(session.parts.prompt.questions().size(), asked ? 1 : 0);
        QCOMPARE(list->currentRow(), shown);
        QCOMPARE(int(core.state().EditorIndex), shown);
        QCOMPARE(markedLines(list), marked);

        // The word shown is edited and saved with "Modify".
        word->end(false);
        QTest::keyClicks(word, u"x"_qs);
        QTest::mouseClick(window.findChild<QPushButton *>(u"Command8"_qs), Qt::LeftButton);
        // Unless the question dropped it, apple's first edit is saved with the second.
        if (!asked)
            words[0] += u"s"_qs;
        words[shown] += u"x"_qs;
        QStringList expectedLines;
        for (int i = 0; i < words.size(); ++i)
            expectedLines << u"%1  %2"_qs.arg(i + 1).arg(words[i]);
        QCOMPARE(lines(list), expectedLines);
        // A saved line is marked.
        if (!marked.contains(shown))
            marked << shown;
        // savecheck is called before the rows are read back, because the selected column is
        // expected to match the marks from here on.
        core.words().list.savecheck();
        QStringList rows;
        QStringList expectedRows;
        {
            std::unique_ptr<RecordSet> set
                = core.wordStore().openRecordSet(u"Select * from word order by id"_qs);
            QVERIFY(set);
            // Each row becomes "id word selected", for example "2 pearx 1" in the press row.
            for (; !set->Eof(); set->MoveNext())
                rows << u"%1 %2 %3"_qs.arg(
                    set->text(u"id"_qs), set->text(u"word"_qs), set->text(u"selected"_qs));
        }
        for (int i = 0; i < words.size(); ++i)
            expectedRows << u"%1 %2 %3"_qs.arg(i + 1).arg(words[i]).arg(marked.contains(i) ? 1 : 0);
        QCOMPARE(rows, expectedRows);
        window.close();
    }

    // Times New Roman bold (Liberation Serif stands in for it) with Han characters from the
    // Simplified Chinese font; 23 whole lines in view, whatever the lines hold.
    void listFontAndTwentyThreeLines()
    {
        // The list gets 43 lines: apple, a Han line, a long Latin line ending in one Han
        // character, and 40 lines that alternate between Latin (even i) and Han (odd i).
        SessionFixture fixture(SessionFixture::WordStore);
        {
            RecordStore store;
            QVERIFY(store.open(
                fixture.folders.wordStore(), SettingsStore::defaultText(Setting::StorePassword)));
            auto rows = store.openRecordSet(u"Select * from word"_qs);
            QVERIFY(rows);
            // A Latin line first: the height of the Chinese lines must not depend on it.
            QStringList words { u"apple"_qs, u"汉字"_qs, QString(80, u'w') + u" 长"_qs };
            for (int i = 0; i < 40; ++i)
                words << (i % 2 ? u"词%1"_qs.arg(i) : u"word%1"_qs.arg(i));
            for (const QString &text : std::as_const(words)) {
                QVERIFY(rows->AddNew());
                QVERIFY(rows->setField(u"word"_qs, text));
            }
            // Update writes all the added rows; the store then closes at the brace, before the
            // window opens it.
            QVERIFY(rows->Update());
        }
        // The window is built straight from the parts here, so start() must succeed before it is
        // shown.
        SessionFixture::Parts parts(fixture.folders);
        brisvane::Form1 window(parts.core, nullptr, nullptr);
        QVERIFY(window.start());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *list = window.findChild<QListWidget *>(u"List1"_qs);
        // 3 fixed words plus the 40 generated ones give 43 lines.
        QCOMPARE(list->count(), 43);

        const QFontInfo latin(list->font());
        QCOMPARE(latin.family(), u"Liberation Serif"_qs);
        QVERIFY(latin.bold());
        // A single Han character is laid out with the list's font, and the family of its glyph run
        // shows which fallback font really draws Chinese in the list.
        QTextLayout layout(u"汉"_qs, list->font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QCOMPARE(layout.glyphRuns().value(0).rawFont().familyName(), u"Noto Sans CJK SC"_qs);
        const QFontInfo popup(window.findChild<QLabel *>(u"MeaningPopupText"_qs)->font());
        QCOMPARE(popup.family(), u"Liberation Serif"_qs);

        // Every line as tall as the Chinese glyphs need, the list 23 of them tall.
        QFont chinese(u"Noto Sans CJK SC"_qs);
        chinese.setPointSizeF(list->font().pointSizeF());
        chinese.setBold(true);
        const int row = list->visualItemRect(list->item(0)).height();
        QVERIFY2(row >= QFontMetrics(chinese).height(), qPrintable(QString::number(row)));
        // Row 1 holds Han text and row 0 holds Latin text; equal heights mean that no line's
        // height depends on what it holds.
        QCOMPARE(list->visualItemRect(list->item(1)).height(), row);
        // The integer division gives 23, and the bottom pixel falling in row 22 means the viewport
        // ends before a 24th row starts, so it holds exactly 23 whole rows, with no partial line.
        QCOMPARE(list->viewport()->height() / row, 23);
        QCOMPARE(list->indexAt(QPoint(2, list->viewport()->height() - 1)).row(), 22);
        window.close();
    }

    // With the preview on, "Load" shows what the file gives before it stores anything: "取消"
    // stores nothing, a shape that does not fit cannot be confirmed, "确定" imports.
    void loadShowsThePreviewFirst()
    {
        SessionFixture fixture(SessionFixture::WordStore);
        StartedWindow session(fixture);
        QVERIFY(session.started);
        brisvane::Form1 &window = session.window;
        // The preview is turned on before Load, so the import stops at the dialog first.
        window.setImportPreviewShown(true);
        auto *list = window.findChild<QListWidget *>(u"List1"_qs);
        const QString file = fixture.folders.app() + u"/list.txt"_qs;
        QVERIFY(AnsiText::writeText(file,
            u"A\r\nabandon [ə'bændən] vt. 放弃\r\nabsorb vt. 吸收\r\naccess\r\nadd v. 加\r\n"_qs));

        // The dialog is read from a timer callback, where a QCOMPARE would only return from that
        // callback, so what it shows is recorded here and checked once the click returns.
        struct Shown
        {
            QString title;
            QString found;
            QStringList choices;
            QStringList rows;
            QString summary;
            QString unread;
            QString refusal;
            // Starting at true means that if the dialog never appeared, the later check on this
            // field fails.
            bool refusalAcceptable = true;
        };
        // Answers the dialog from inside its own event loop: picks `choice` (-1: none) and
        // presses `button`; the other steps only look.
        const auto answer = [&window](Shown *shown, int choice, const char *button) {
            // The timer is set before the click because the click does not return until the modal
            // dialog closes; the callback runs once that dialog's event loop processes events.
            QTimer::singleShot(0, &window, [shown, choice, button] {
                QWidget *modal = QApplication::activeModalWidget();
                auto *dialog = qobject_cast<brisvane::ImportPreviewDialog *>(modal);
                // Any other modal window is closed so the test cannot hang on it; the record then
                // keeps its defaults and the checks below fail.
                if (!dialog) {
                    if (modal)
                        modal->close();
                    return;
                }
                auto *format = dialog->findChild<QComboBox *>(u"FormatChoice"_qs);
                auto *rows = dialog->findChild<QTableWidget *>(u"Rows"_qs);
                auto *accept = dialog->findChild<QPushButton *>(u"Accept"_qs);
                shown->title = dialog->windowTitle();
                shown->found = dialog->findChild<QLabel *>(u"FoundFormat"_qs)->text();
                for (int i = 0; i < format->count(); ++i)
                    shown->choices << format->itemText(i);
                // Each row is joined from its first three columns with "|", for example
                // "absorb||vt. 吸收", whose middle column is empty.
                for (int row = 0; row < rows->rowCount(); ++row)
                    shown->rows << rows->item(row, 0)->text() + u'|' + rows->item(row, 1)->text()
                            + u'|' + rows->item(row, 2)->text();
                shown->summary = dialog->findChild<QLabel *>(u"Summary"_qs)->text();
                auto *unread = dialog->findChild<QPlainTextEdit *>(u"UnreadLines"_qs);
                shown->unread = unread->isVisibleTo(dialog) ? unread->toPlainText() : QString();
                format->setCurrentIndex(2); // tab-separated: no line has a tab
                shown->refusal = dialog->findChild<QLabel *>(u"Summary"_qs)->text();
                // The refusal counts as final only if Accept is disabled and the table is empty at
                // the same time.
                shown->refusalAcceptable = accept->isEnabled() || rows->rowCount() > 0;
                // A choice of -1 returns the box to index 0 before the button is pressed.
                format->setCurrentIndex(choice < 0 ? 0 : choice);
                QTest::mouseClick(
                    dialog->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
            });
        };

        Shown cancelled;
        session.parts.prompt.queueChoice(file);
        answer(&cancelled, -1, "Cancel");
        QTest::mouseClick(window.findChild<QPushButton *>(u"Command6"_qs), Qt::LeftButton);
        QCOMPARE(cancelled.title, u"导入单词：list.txt"_qs);
        QCOMPARE(cancelled.found, u"自动识别的格式：每行一词（音标、词性）"_qs);
        QCOMPARE(cancelled.choices,
            (QStringList { u"自动"_qs, u"每行：单词=词意--例句"_qs, u"制表符分隔"_qs,
                u"逗号分隔（CSV）"_qs, u"每行一词（音标、词性）"_qs, u"Markdown 表格"_qs,
                u"JSON"_qs }));
        QCOMPARE(cancelled.rows,
            (QStringList {
                u"abandon|ə'bændən|vt. 放弃"_qs, u"absorb||vt. 吸收"_qs, u"add||v. 加"_qs }));
        // The counts, and the line that will not be stored, before anything is stored.
        QCOMPARE(cancelled.summary,
            u"将导入 3 个单词；跳过 1 行标题；1 行没有读懂，不会导入（见下方）。"_qs);
        QCOMPARE(cancelled.unread, u"第 4 行没有导入：没有中文词意：access"_qs);
        QVERIFY(cancelled.refusal.startsWith(u"词表不是“制表符分隔”格式，没有导入任何单词。\n"_qs));
        QVERIFY(!cancelled.refusalAcceptable);
        // Cancelling stored nothing, and Load is enabled again for the next try.
        QCOMPARE(list->count(), 0);
        QVERIFY(window.findChild<QPushButton *>(u"Command6"_qs)->isEnabled());

        Shown accepted;
        session.parts.prompt.queueChoice(file);
        // Index 4 is the fifth entry of the format list, the same one auto-detection named above;
        // choosing it by hand and accepting imports the three words.
        answer(&accepted, 4, "Accept");
        QTest::mouseClick(window.findChild<QPushButton *>(u"Command6"_qs), Qt::LeftButton);
        QCOMPARE(accepted.rows.size(), 3);
        QCOMPARE(lines(list), (QStringList { u"1  abandon"_qs, u"2  absorb"_qs, u"3  add"_qs }));
        QCOMPARE(session.parts.core.words().import.lastFormat(), WordListFormat::Line);
        // Accepting asked nothing through the prompt.
        QVERIFY(session.parts.prompt.questions().isEmpty());
    }

    void closingDuringAnImportKeepsItsRows()
    {
        SessionFixture fixture(SessionFixture::WordStore);
        StartedWindow session(fixture);
        QVERIFY(session.started);
        brisvane::Form1 &window = session.window;
        // 500 lines of the form "w0=m" are written as raw bytes, enough that the import is still
        // running when the close arrives.
        QByteArray text;
        for (int i = 0; i < 500; ++i)
            text += "w" + QByteArray::number(i) + "=m\r\n";
        const QString file = fixture.folders.app() + u"/list.txt"_qs;
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text);
        out.close();
        session.parts.prompt.queueChoice(file);
        // The close arrives while the import handles its events.
        QTimer::singleShot(0, &window, &QWidget::close);
        QTest::mouseClick(window.findChild<QPushButton *>(u"Command6"_qs), Qt::LeftButton);
        // The core must have exited even though the import was interrupted.
        QVERIFY(session.parts.core.hasExited());
        RecordStore store;
        QVERIFY(store.open(
            fixture.folders.wordStore(), SettingsStore::defaultText(Setting::StorePassword)));
        std::unique_ptr<RecordSet> rows = store.openRecordSet(u"Select * from word"_qs);
        QVERIFY(rows);
        // Between 1 and 499 rows means the rows imported before the close were kept, and the
        // import stopped before it reached the end.
        QVERIFY(rows->RecordCount() > 0);
        QVERIFY(rows->RecordCount() < 500);
    }
};

// QTEST_MAIN creates the application object and runs every private slot; the included moc file
// supplies the meta-object that a Q_OBJECT class declared in a .cpp file needs.
QTEST_MAIN(WordWindowTest)
#include "test_word_window.moc"

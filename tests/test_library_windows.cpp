// Quorlen's browser and search windows offscreen over a library made by the test: browse,
// correct and delete through the widgets, rename a lesson, search and open the lesson scope.

#include "ManagerFixture.h"
#include "TestTexts.h"

#include "base/LessonFilter.h"
#include "manager/widgets/Form2.h"
#include "manager/widgets/Form3.h"
#include "manager/widgets/Form41.h"
#include "sentences/SentenceLibrary.h"
#include "sentences/widgets/Form4.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>

namespace {

// The one recording shared by all three lesson-one sentences, so selecting lesson One lists
// exactly this path.
const QString A = u"/lessons/one/a.mp3"_qs;

// Matches the visible text exactly, spaces included. It keeps only a button whose top-level window
// is the given one, so a same-labelled button in a child window such as the rename dialog is not
// taken. Returns nullptr when nothing matches.
QPushButton *button(QWidget &window, const QString &text)
{
    for (QPushButton *candidate : window.findChildren<QPushButton *>()) {
        if (candidate->text() == text && candidate->window() == &window)
            return candidate;
    }
    return nullptr;
}

// Clicks the centre of the row's rectangle in viewport coordinates, so selection goes through the
// list's own mouse handling as a user click would. The row must exist and be visible.
void clickItem(QListWidget *list, int row)
{
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// Sentences get ids in this order, which both tests rely on: id 1 is "Hello there.", id 2 "How are
// you?", id 4 the only lesson-two sentence. The third holds double quotes, so deleting it
// exercises quoted text.
void smallLibrary(ManagerFixture &fixture)
{
    fixture.addLessons({ u"One"_qs, u"Two"_qs });
    fixture.addSentences({ { 1, u"Hello there."_qs, A, 0, 1.5 },
        { 1, u"How are you?"_qs, A, 1.5, 3.25 }, { 1, u"Fine, \"thanks\"."_qs, A, 3.25, 0 },
        { 2, u"Other lesson."_qs, u"/lessons/two/c.mp3"_qs, 0, 2 } });
}

} // namespace

// Each private slot runs as a separate test with its own fixture, so no library state carries over
// between them.
class LibraryWindowsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One continuous walk: each step starts from the state the previous one left, e.g. the button
    // delete removes the row that the Ctrl+X delete made current.
    void browseModifyDelete()
    {
        ManagerFixture fixture;
        smallLibrary(fixture);
        quorlen::Form2 window(fixture.library, fixture.prompt, &fixture.player);
        // Attached before opening, so the single closed signal at the end is counted.
        QSignalSpy closed(&window, &quorlen::Form2::closed);
        window.open();
        QCOMPARE(window.windowTitle(), u"语音文件管理"_qs);
        QVERIFY(window.splitter() && window.splitter()->count() == 2);
        QVERIFY(!window.splitter()->childrenCollapsible());

        auto *lessons = window.findChild<QListWidget *>(u"List1"_qs);
        auto *recordings = window.findChild<QListWidget *>(u"List2"_qs);
        auto *sentences = window.findChild<QListWidget *>(u"List3"_qs);
        auto *text = window.findChild<QPlainTextEdit *>(u"Text1"_qs);
        auto *start = window.findChild<QLineEdit *>(u"Text2"_qs);
        // Row 0 is the all-recordings entry, so lesson rows start at 1 and show "id name".
        QCOMPARE(lines(lessons), (QStringList { u"(全部语音文件)"_qs, u"1 One"_qs, u"2 Two"_qs }));
        // Choosing lesson One fills the recordings and sentences, makes sentence row 0 current and
        // loads its text.
        clickItem(lessons, 1);
        QCOMPARE(lines(recordings), QStringList { A });
        QCOMPARE(sentences->count(), 3);
        QCOMPARE(sentences->currentRow(), 0);
        QCOMPARE(text->toPlainText(), u"Hello there."_qs);

        // Modify: the typed text and start time reach the row and the line.
        clickItem(sentences, 1);
        // The start field follows the current sentence: 1.5 for the second one.
        QCOMPARE(start->text(), u"1.5"_qs);
        text->setPlainText(u"How old are you?"_qs);
        start->setText(u"1.6"_qs);
        // Modify asks a question, so a Yes is queued before the click; without it the change would
        // not reach the row or the table.
        fixture.prompt.queueAnswer(PromptAnswer::Yes);
        QTest::mouseClick(button(window, u"Modify"_qs), Qt::LeftButton);
        QCOMPARE(sentences->item(1)->text(), u"How old are you?"_qs);
        QCOMPARE(fixture.column(u"Select * from ludra where id=2"_qs, u"starttime"_qs),
            QStringList { u"1.6"_qs });

        // Ctrl+X while typing in the sentence box deletes without a question.
        fixture.prompt.clear();
        // Only a key release is sent; the sentence box must act on that release.
        text->setFocus();
        QTest::keyRelease(text, Qt::Key_X, Qt::ControlModifier);
        // No recorded prompt proves the delete asked nothing.
        QVERIFY(fixture.prompt.records().isEmpty());
        QCOMPARE(lines(sentences), (QStringList { u"Hello there."_qs, u"Fine, \"thanks\"."_qs }));
        // After removing row 1 of three, the row that moves into position 1 becomes current and
        // its text loads.
        QCOMPARE(sentences->currentRow(), 1);
        QCOMPARE(text->toPlainText(), u"Fine, \"thanks\"."_qs);

        // The button asks; the sentence with double quotes leaves the library.
        fixture.prompt.queueAnswer(PromptAnswer::Yes);
        QTest::mouseClick(button(window, u"删除当前例句（Ctrl+X）"_qs), Qt::LeftButton);
        QCOMPARE(fixture.prompt.questions().size(), 1);
        QCOMPARE(lines(sentences), QStringList { u"Hello there."_qs });
        // The stored list spans every lesson, so lesson two's sentence is still present.
        QCOMPARE(
            fixture.storedSentences(), (QStringList { u"Hello there."_qs, u"Other lesson."_qs }));

        // A double-click on a lesson renames it; the browser waits meanwhile.
        const QPoint second = lessons->visualItemRect(lessons->item(2)).center();
        // The first click makes row 2 current; the double-click on the same point then opens the
        // rename.
        QTest::mouseClick(lessons->viewport(), Qt::LeftButton, {}, second);
        QTest::mouseDClick(lessons->viewport(), Qt::LeftButton, {}, second);
        quorlen::Form41 &rename = window.renameWindow();
        QVERIFY(rename.isVisible());
        QCOMPARE(rename.windowTitle(), u"课程改名"_qs);
        // While the rename window is shown, the browser is disabled.
        QVERIFY(!window.isEnabled());
        auto *name = rename.findChild<QLineEdit *>(u"Text1"_qs);
        QCOMPARE(name->text(), u"Two"_qs);
        name->clear();
        // The typed name ends in a space; the list and the book table both show it without one.
        QTest::keyClicks(name, u"Lesson B "_qs);
        QTest::mouseClick(button(rename, u"更    改"_qs), Qt::LeftButton);
        QVERIFY(!rename.isVisible());
        QVERIFY(window.isEnabled());
        QCOMPARE(lessons->item(2)->text(), u"2 Lesson B"_qs);
        QCOMPARE(fixture.column(u"Select * from book where id=2"_qs, u"name"_qs),
            QStringList { u"Lesson B"_qs });
        // The browser stays on the renamed lesson, also when its list takes the focus back.
        window.activateWindow();
        lessons->setFocus(Qt::ActiveWindowFocusReason);
        QCOMPARE(lessons->currentRow(), 2);
        QCOMPARE(lines(recordings), QStringList { u"/lessons/two/c.mp3"_qs });
        QCOMPARE(text->toPlainText(), u"Other lesson."_qs);

        // Deleting the lesson empties the lists below it and the edit area.
        fixture.prompt.queueAnswer(PromptAnswer::Yes);
        // Deletes lesson 2, the current one, after the queued Yes.
        QTest::mouseClick(button(window, u"删除课文"_qs), Qt::LeftButton);
        QCOMPARE(lines(lessons), (QStringList { u"(全部语音文件)"_qs, u"1 One"_qs }));
        QCOMPARE(recordings->count(), 0);
        QCOMPARE(sentences->count(), 0);
        QCOMPARE(text->toPlainText(), QString());
        QCOMPARE(start->text(), QString());
        // Text3 is cleared together with the sentence text and start fields.
        QCOMPARE(window.findChild<QLineEdit *>(u"Text3"_qs)->text(), QString());

        window.close();
        QCOMPARE(closed.count(), 1);
    }

    // Walks the search window through searching, a prompt-free delete, the lesson scope window and
    // a reopen.
    void searchWindow()
    {
        ManagerFixture fixture;
        smallLibrary(fixture);
        LessonFilter filter;
        // The filter is filled from the library before the window receives it.
        SentenceLibrary::BuildLessonFilter(fixture.library, filter);
        quorlen::Form3 window(fixture.library, filter, fixture.prompt, &fixture.player);
        QSignalSpy closed(&window, &quorlen::Form3::closed);
        window.open();
        QCOMPARE(window.windowTitle(), u"例句管理"_qs);
        auto *results = window.findChild<QListWidget *>(u"List1"_qs);
        // With no search typed, all four sentences are listed.
        QCOMPARE(results->count(), 4);
        QCOMPARE(results->currentRow(), 0);
        auto *fuzzy = window.findChild<QCheckBox *>(u"Check1"_qs);
        auto *keyWord = window.findChild<QCheckBox *>(u"Check2"_qs);
        // KeyWord Match is enabled only while Fuzzy Search is checked; Check4 starts checked.
        QVERIFY(!fuzzy->isChecked() && !keyWord->isEnabled());
        QVERIFY(window.findChild<QCheckBox *>(u"Check4"_qs)->isChecked());
        fuzzy->click();
        QVERIFY(keyWord->isEnabled());
        // Unchecking "Fuzzy Search" disables "KeyWord Match" but leaves its check mark, which
        // the search still obeys: "how is" is found through its key word "how" alone.
        keyWord->click();
        fuzzy->click();
        QVERIFY(keyWord->isChecked() && !keyWord->isEnabled());
        window.findChild<QCheckBox *>(u"Check3"_qs)->click();

        auto *search = window.findChild<QLineEdit *>(u"Text1"_qs);
        QTest::keyClicks(search, u"how is"_qs);
        QTest::keyClick(search, Qt::Key_Return);
        // Results read "id : text"; only sentence 2 matches.
        QCOMPARE(lines(results), QStringList { u"2 : How are you?"_qs });
        QCOMPARE(
            window.findChild<QPlainTextEdit *>(u"Text2"_qs)->toPlainText(), u"How are you?"_qs);
        // Ctrl+X in the search box.
        QTest::keyRelease(search, Qt::Key_X, Qt::ControlModifier);
        // Ctrl+X in the search box empties the results and removes sentence 2 from the library, 4
        // down to 3, without a question.
        QCOMPARE(results->count(), 0);
        QCOMPARE(fixture.storedSentences().size(), 3);

        // The Course Select button shows the lesson scope window.
        QTest::mouseClick(button(window, u"Course Select"_qs), Qt::LeftButton);
        QVERIFY(window.lessonScopeWindow().isVisible());
        QCOMPARE(window.lessonScopeWindow().windowTitle(), u"课文选择"_qs);
        window.lessonScopeWindow().close();
        // Check4 is unchecked before closing, so the reopen below shows it restored.
        window.findChild<QCheckBox *>(u"Check4"_qs)->click();
        window.close();
        QCOMPARE(closed.count(), 1);

        // Opened again, the window starts afresh, without the sentence deleted meanwhile.
        QVERIFY(fixture.library.execute(u"DELETE FROM ludra WHERE id=1"_qs));
        // Reopening clears the search text and check boxes and reloads the results: only ids 3 and
        // 4 remain, since 2 went by Ctrl+X and 1 by SQL.
        window.open();
        QVERIFY(search->text().isEmpty());
        QVERIFY(!fuzzy->isChecked() && !keyWord->isChecked() && !keyWord->isEnabled());
        QVERIFY(window.findChild<QCheckBox *>(u"Check4"_qs)->isChecked());
        QCOMPARE(
            lines(results), (QStringList { u"3 : Fine, \"thanks\"."_qs, u"4 : Other lesson."_qs }));
        QCOMPARE(results->currentRow(), 0);
        QCOMPARE(window.findChild<QPlainTextEdit *>(u"Text2"_qs)->toPlainText(),
            u"Fine, \"thanks\"."_qs);
        window.close();
        // The whole search test ran without a single question.
        QVERIFY(fixture.prompt.records().isEmpty());
    }
};

// QTEST_MAIN creates the application object the widgets need.
QTEST_MAIN(LibraryWindowsTest)
#include "test_library_windows.moc"

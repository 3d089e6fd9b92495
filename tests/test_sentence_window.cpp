// "S" on the real main window, offscreen: the panel and the controls during the lookup, the
// list and the editor after it.

#include "SessionFixture.h"

#include "platform/AnsiText.h"
#include "settings/SettingsStore.h"
#include "shell/widgets/BrisvaneWindows.h"
#include "store/RecordStore.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class SentenceWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void searchButtonLooksUpSentences()
    {
        // Both stores exist, so the lookup has a word store to fill and a library to search.
        SessionFixture fixture(SessionFixture::WordStore | SessionFixture::SentenceLibrary);
        {
            // The inner block lets these stores go out of scope before the window opens the same
            // files.
            const QString password = SettingsStore::defaultText(Setting::StorePassword);
            RecordStore library;
            QVERIFY(library.open(fixture.folders.sentenceLibrary(), password));
            // One library sentence and two words without a sentence; after the lookup, "walk" gets
            // "He walked home.".
            QVERIFY(library.execute(u"INSERT INTO ludra (book, sentence, file) VALUES "
                                    u"(1, 'He walked home.', '/l/1.mp3')"_qs));
            RecordStore words;
            QVERIFY(words.open(fixture.folders.wordStore(), password));
            QVERIFY(
                words.execute(u"INSERT INTO word (id, word) VALUES (1, 'zebra'), (2, 'walk')"_qs));
        }
        SessionFixture::Parts parts(fixture.folders);
        brisvane::Form1 window(parts.core, nullptr, nullptr);
        QVERIFY(window.start());
        window.show();
        // The button the file's heading calls "S".
        auto *search = window.findChild<QPushButton *>(u"Command11"_qs);
        auto *panel = window.findChild<QFrame *>(u"ImportPanel"_qs);
        QVERIFY(search->isEnabled());

        // What the window shows while the lookup handles its events.
        bool panelShown = false;
        // Each flag starts at the opposite of the expected value, so a timer that never fired
        // fails the checks.
        bool loadEnabled = true;
        bool wordLabelShown = true;
        QString caption;
        // A zero-delay timer fires only when events are processed. That happens inside the click
        // while the lookup runs, so the lambda records the window in the middle of the lookup.
        QTimer::singleShot(0, &window, [&] {
            panelShown = panel->isVisible();
            loadEnabled = window.findChild<QPushButton *>(u"Command6"_qs)->isEnabled();
            wordLabelShown = window.findChild<QLabel *>(u"ImportWord"_qs)->isVisible();
            caption = window.findChild<QLabel *>(u"ImportCaption"_qs)->text();
        });
        QTest::mouseClick(search, Qt::LeftButton);
        QVERIFY(panelShown);
        QVERIFY(!loadEnabled);
        QVERIFY(!wordLabelShown);
        QCOMPARE(caption, u"为无例句单词查找例句，请稍候......"_qs);

        // When the click returns, the lookup is over: the panel is hidden and the button is usable
        // again.
        QVERIFY(!panel->isVisible());
        QVERIFY(search->isEnabled());
        auto *list = window.findChild<QListWidget *>(u"List1"_qs);
        // Both words are listed as id, two spaces and word.
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), u"1  zebra"_qs);
        QCOMPARE(list->item(1)->text(), u"2  walk"_qs);
        // The row is made current before the click on its centre, which is what loads the editor.
        list->setCurrentRow(1);
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        QCOMPARE(window.findChild<QLineEdit *>(u"Text3"_qs)->text(), u"He walked home."_qs);
        // The whole lookup ran without a message box.
        QVERIFY(parts.prompt.records().isEmpty());
    }

    // A word's sentence chosen by hand: import, "S", "...", a row, "选择", then "Modify".
    void chosenSentenceReachesTheWordRow()
    {
        SessionFixture fixture(SessionFixture::WordStore | SessionFixture::SentenceLibrary);
        // An empty file is created here so the second sentence's recording exists, unlike
        // '/missing/1.mp3' of the first.
        const QString recording = fixture.folders.app() + u"/lesson1.mp3"_qs;
        const QString password = SettingsStore::defaultText(Setting::StorePassword);
        {
            QFile(recording).open(QIODevice::WriteOnly);
            RecordStore library;
            QVERIFY(library.open(fixture.folders.sentenceLibrary(), password));
            QVERIFY(library.execute(u"INSERT INTO book (name) VALUES ('One')"_qs));
            // Two candidates: one with zero times and a recording that is not there, and one with
            // times 1.5 to 3.25 and the real file.
            QVERIFY(library.execute(
                u"INSERT INTO ludra (book, sentence, starttime, endtime, file) VALUES "
                u"(1, 'They walk far.', 0, 0, '/missing/1.mp3'), "
                u"(1, 'He walked home.', 1.5, 3.25, ?)"_qs,
                { recording }));
        }
        SessionFixture::Parts parts(fixture.folders);
        brisvane::BrisvaneWindows windows(parts.core, nullptr, nullptr);
        brisvane::Form1 &window = windows.mainWindow();
        QVERIFY(windows.start());
        window.show();

        const QString file = fixture.folders.app() + u"/list.txt"_qs;
        // The word list is "word=meaning" lines with CRLF endings, written through AnsiText.
        QVERIFY(AnsiText::writeText(file, u"walk=走\r\nzebra=斑马\r\n"_qs));
        // Answers the file choice the load button asks for.
        parts.prompt.queueChoice(file);
        QTest::mouseClick(window.findChild<QPushButton *>(u"Command6"_qs), Qt::LeftButton);
        QTest::mouseClick(window.findChild<QPushButton *>(u"Command11"_qs), Qt::LeftButton);
        auto *list = window.findChild<QListWidget *>(u"List1"_qs);
        // "S" leaves the words without a sentence first.
        QCOMPARE(list->count(), 2);
        // After "S" the list keeps two lines, and "walk" is row 1 with id 1.
        QCOMPARE(list->item(1)->text(), u"1  walk"_qs);
        list->setCurrentRow(1);
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        QCOMPARE(window.findChild<QLineEdit *>(u"Text1"_qs)->text(), u"walk"_qs);

        // The meaning popup of a hovered line does not stay over the list the chooser disables.
        auto *popup = window.findChild<QFrame *>(u"MeaningPopup"_qs);
        // Hovering row 0 shows the popup. QTRY_VERIFY polls because it appears only after the move
        // is handled.
        QTest::mouseMove(list->viewport(), list->visualItemRect(list->item(0)).center());
        QTRY_VERIFY(popup->isVisible());
        QTest::mouseClick(window.findChild<QPushButton *>(u"Command10"_qs), Qt::LeftButton);
        brisvane::Form3 &chooser = windows.chooserWindow();
        QVERIFY(chooser.isVisible());
        // The chooser disables the main window and hides the popup with it.
        QVERIFY(!window.isEnabled());
        QVERIFY(!popup->isVisible());
        QCOMPARE(chooser.windowTitle(), u"walk -- 扩展真人语音例句选择"_qs);
        QVERIFY(chooser.findChild<QCheckBox *>(u"Check1"_qs)->isChecked());
        auto *candidates = chooser.findChild<QListWidget *>(u"List1"_qs);
        // Both library sentences are offered, including the one whose recording is not found.
        QCOMPARE(candidates->count(), 2);

        // "Set" opens the lesson scope beside the chooser.
        QTest::mouseClick(chooser.findChild<QPushButton *>(u"Command3"_qs), Qt::LeftButton);
        brisvane::Form4 &scope = windows.lessonScopeWindow();
        QVERIFY(scope.isVisible());
        QCOMPARE(scope.windowTitle(), u"例句搜索课文"_qs);
        // A lesson line is id, one space and name.
        QCOMPARE(scope.findChild<QListWidget *>(u"List1"_qs)->item(0)->text(), u"1 One"_qs);
        // Each heading stands right above its list.
        for (const auto &[heading, list] :
            { std::pair { u"Label1"_qs, u"List1"_qs }, std::pair { u"Label2"_qs, u"List2"_qs } }) {
            const QRect above = scope.findChild<QLabel *>(heading)->geometry();
            const QRect below = scope.findChild<QListWidget *>(list)->geometry();
            // A gap of at most 12 pixels between a heading's bottom and its list's top; a failure
            // prints both edges.
            QVERIFY2(below.top() - above.bottom() <= 12,
                qPrintable(u"%1 %2"_qs.arg(above.bottom()).arg(below.top())));
        }
        scope.close();

        candidates->setCurrentRow(1);
        // Making a candidate current fills Text2 with that sentence's recording path.
        QCOMPARE(chooser.findChild<QLineEdit *>(u"Text2"_qs)->text(), recording);
        QTest::mouseClick(chooser.findChild<QPushButton *>(u"Command4"_qs), Qt::LeftButton);
        QVERIFY(!chooser.isVisible());
        QVERIFY(window.isEnabled());
        QCOMPARE(window.findChild<QLineEdit *>(u"Text3"_qs)->text(), u"He walked home."_qs);
        QCOMPARE(window.findChild<QLineEdit *>(u"Text9"_qs)->text(), u"1.5"_qs);
        // Nothing is stored yet: the chosen sentence sits only in the editor, which is marked
        // dirty.
        QVERIFY(parts.core.state().EditorDirty);

        // "Modify" writes the editor to the word's row: sentence, recording, times 1.5 and 3.25,
        // and matchclass 1000.
        QTest::mouseClick(window.findChild<QPushButton *>(u"Command8"_qs), Qt::LeftButton);
        RecordStore words;
        QVERIFY(words.open(fixture.folders.wordStore(), password));
        auto row = words.openRecordSet(u"Select * from word where word=?"_qs, { u"walk"_qs });
        QVERIFY(row && !row->Eof());
        QCOMPARE(row->text(u"sample"_qs), u"He walked home."_qs);
        QCOMPARE(row->text(u"samplesound"_qs), recording);
        QCOMPARE(row->Fields(u"starttime"_qs).toDouble(), 1.5);
        QCOMPARE(row->Fields(u"endtime"_qs).toDouble(), 3.25);
        QCOMPARE(row->Fields(u"matchclass"_qs).toInt(), 1000);
        // No question was asked along the way.
        QVERIFY(parts.prompt.questions().isEmpty());
    }
};

// A full application is needed because real windows are shown offscreen.
QTEST_MAIN(SentenceWindowTest)
#include "test_sentence_window.moc"

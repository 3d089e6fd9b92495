// Quorlen's browser by lesson and recording and its course rename, over a library made by the
// test: the cascade of choices, the three deletions with their questions and the current line
// after each, "Modify", playing a sentence's stretch, and renaming a lesson.

#include "ManagerFixture.h"

#include "manager/CourseRename.h"
#include "manager/LibraryBrowser.h"

#include <QTest>

using namespace quorlen;

namespace {

// Recording paths: A and B belong to lesson 1, C to lesson 2, and the browser lists them as
// recording entries in this order.
const QString A = u"/lessons/one/a.mp3"_qs;
const QString B = u"/lessons/one/b.mp3"_qs;
const QString C = u"/lessons/two/c.mp3"_qs;
// Both sentence deletion and recording deletion must ask this exact question; checkQuestion
// compares it character for character.
const QString DeleteSentenceText = u"真的要删除例句吗？\n\n删除确认"_qs;

// Lesson 1 has the recordings A (two sentences) and B, lesson 2 the recording C.
void twoLessons(ManagerFixture &fixture)
{
    // The tests count on the lessons getting ids 1 and 2 in list order, so the browser shows them
    // as "1 One" and "2 Two".
    fixture.addLessons({ u"One"_qs, u"Two"_qs });
    // Each row gives lesson id, text, recording, start and end. Rows get ids 1 to 4 in this order,
    // and later tests rely on that. B's sentence has end 0, which the playback test treats as
    // "play to the end".
    fixture.addSentences(
        { { 1, u"Hello there."_qs, A, 0, 1.5 }, { 1, u"How are you?"_qs, A, 1.5, 3.25 },
            { 1, u"Fine."_qs, B, 0, 0 }, { 2, u"Other lesson."_qs, C, 0, 2 } });
}

// Exactly one question must have been recorded since the prompt was last cleared. Callers that
// answer twice must therefore call clear() in between.
void checkQuestion(const ScriptedPrompt &prompt, const QString &text)
{
    QCOMPARE(prompt.questions().size(), 1);
    QCOMPARE(prompt.questions().first().text, text);
    QCOMPARE(prompt.questions().first().title, u"确认"_qs);
    QCOMPARE(prompt.questions().first().buttons, PromptButtons::YesNo);
}

} // namespace

// Each slot builds its own ManagerFixture, so no library state carries over from one test to the
// next.
class LibraryBrowserTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Lesson index 0 is the all-recordings entry, so list index n stands for lesson id n here.
    // Right after open() nothing is chosen: current is -1 and the lower lists are empty.
    void choicesCascade()
    {
        ManagerFixture fixture;
        twoLessons(fixture);
        LibraryBrowser browser(fixture.library, fixture.prompt, &fixture.player);
        QVERIFY(browser.open());
        QCOMPARE(browser.lessons().entries(),
            (QStringList { u"(全部语音文件)"_qs, u"1 One"_qs, u"2 Two"_qs }));
        QCOMPARE(browser.lessons().current(), -1);
        QVERIFY(browser.recordings().isEmpty());

        // The all-recordings entry lists the recordings of every lesson, A, B and C.
        browser.chooseLesson(0);
        QCOMPARE(browser.recordings().entries(), (QStringList { A, B, C }));
        // Choosing a lesson also picks its first recording and first sentence and fills the boxes,
        // without any further call.
        browser.chooseLesson(1);
        QCOMPARE(browser.recordings().entries(), (QStringList { A, B }));
        QCOMPARE(browser.recordings().current(), 0);
        QCOMPARE(browser.sentences().entries(),
            (QStringList { u"Hello there."_qs, u"How are you?"_qs }));
        QCOMPARE(browser.sentences().current(), 0);
        QCOMPARE(browser.boxes().sentence, u"Hello there."_qs);

        browser.chooseSentence(1);
        QCOMPARE(browser.boxes().sentence, u"How are you?"_qs);
        // Times show without trailing zeros: 1.5 and 3.25, not 1.50 or 3.250.
        QCOMPARE(browser.boxes().starttime, u"1.5"_qs);
        QCOMPARE(browser.boxes().endtime, u"3.25"_qs);
        // Changing the recording rebuilds the sentence list and the boxes. B's end time 0 then
        // shows as "0".
        browser.chooseRecording(1);
        QCOMPARE(browser.sentences().entries(), QStringList { u"Fine."_qs });
        QCOMPARE(browser.boxes().endtime, u"0"_qs);

        // A lesson without sentences shows no sentence of the lesson chosen before it.
        fixture.addLessons({ u"Empty"_qs });
        // open() is called again so the list shows "Empty" at index 3. Lesson 1 is chosen first so
        // that the lists are full before the empty lesson replaces them.
        browser.open();
        browser.chooseLesson(1);
        browser.chooseLesson(3);
        QVERIFY(browser.recordings().isEmpty());
        QVERIFY(browser.sentences().isEmpty());
        QVERIFY(fixture.prompt.records().isEmpty());
    }

    // Columns: the texts cut from A, the row to delete, the list left on show, the current index
    // after deletion, and the texts that stay stored for A.
    void deleteSentence_data()
    {
        QTest::addColumn<QStringList>("sentences");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("stored");

        const QStringList abc { u"a"_qs, u"b"_qs, u"c"_qs };
        // After deletion the next line becomes current; at the end it is the line before; when no
        // line is left, current is -1.
        QTest::newRow("only line")
            << QStringList { u"a"_qs } << 0 << QStringList() << -1 << QStringList();
        QTest::newRow("middle line, the next is current")
            << abc << 1 << QStringList { u"a"_qs, u"c"_qs } << 1
            << QStringList { u"a"_qs, u"c"_qs };
        QTest::newRow("last line, the one before is current")
            << abc << 2 << QStringList { u"a"_qs, u"b"_qs } << 1
            << QStringList { u"a"_qs, u"b"_qs };
        QTest::newRow("first of two") << QStringList { u"a"_qs, u"b"_qs } << 0
                                      << QStringList { u"b"_qs } << 0 << QStringList { u"b"_qs };
        // The same sentence cut twice from one recording goes from the library at once; the
        // other line stays on show until the list is read again.
        QTest::newRow("identical sentences")
            << QStringList { u"a"_qs, u"same"_qs, u"b"_qs, u"Same"_qs } << 1
            << QStringList { u"a"_qs, u"b"_qs, u"Same"_qs } << 1
            << QStringList { u"a"_qs, u"b"_qs };
        // An LRC file ending in a time tag leaves a sentence without text.
        QTest::newRow("empty text")
            << QStringList { u"a"_qs, QString(), u"b"_qs } << 1 << QStringList { u"a"_qs, u"b"_qs }
            << 1 << QStringList { u"a"_qs, u"b"_qs };
        QTest::newRow("double quote") << QStringList { u"He said \"no\"."_qs, u"b"_qs } << 0
                                      << QStringList { u"b"_qs } << 0 << QStringList { u"b"_qs };
    }
    // Every row is added to lesson 1. The extra B row has the deleted text, so the test can show
    // that deletion keeps to the chosen recording.
    void deleteSentence()
    {
        QFETCH(QStringList, sentences);
        QFETCH(int, row);
        ManagerFixture fixture;
        fixture.addLessons({ u"One"_qs });
        QList<LibrarySentence> rows;
        for (const QString &sentence : std::as_const(sentences))
            rows.append({ 1, sentence, A });
        // Another recording's sentence of the same text stays.
        rows.append({ 1, sentences.at(row), B });
        fixture.addSentences(rows);
        LibraryBrowser browser(fixture.library, fixture.prompt, &fixture.player);
        browser.open();
        browser.chooseLesson(1);
        browser.chooseSentence(row);

        // With the answer No, the list stays as it was. The prompt is cleared so that
        // checkQuestion later sees only the second question.
        fixture.prompt.queueAnswer(PromptAnswer::No);
        browser.deleteSentence();
        QCOMPARE(browser.sentences().entries(), sentences);
        fixture.prompt.clear();

        fixture.prompt.queueAnswer(PromptAnswer::Yes);
        browser.deleteSentence();
        checkQuestion(fixture.prompt, DeleteSentenceText);
        QTEST(browser.sentences().entries(), "lines");
        QTEST(browser.sentences().current(), "current");
        // Binds A to the placeholder and reads the sentence column of the rows that remain, in
        // stored order.
        QTEST(fixture.column(u"Select * from ludra where file=?"_qs, u"sentence"_qs, { A }),
            "stored");
        // B's copy of the same text survives even when A's copies go.
        QCOMPARE(fixture.column(u"Select * from ludra where file=?"_qs, u"sentence"_qs, { B }),
            QStringList { sentences.at(row) });
        // The edit area shows the current line, or nothing when no line is left.
        QFETCH(int, current);
        // When current is -1 this relies on at() giving an empty string, and that must match an
        // empty sentence box.
        QCOMPARE(browser.boxes().sentence, browser.sentences().at(current));
        // Once no line is left, both time boxes must also be empty; "" plus "" is the only way to
        // get an empty sum.
        if (current < 0)
            QCOMPARE(browser.boxes().starttime + browser.boxes().endtime, QString());
    }

    // Choosing lesson 1 makes "Hello there." current. That line is removed from the list and from
    // storage with no question.
    void ctrlXDeletesWithoutAsking()
    {
        ManagerFixture fixture;
        twoLessons(fixture);
        LibraryBrowser browser(fixture.library, fixture.prompt, &fixture.player);
        browser.open();
        browser.chooseLesson(1);
        browser.deleteSentenceWithoutAsking();
        QVERIFY(fixture.prompt.records().isEmpty());
        QCOMPARE(browser.sentences().entries(), QStringList { u"How are you?"_qs });
        QCOMPARE(fixture.storedSentences(),
            (QStringList { u"How are you?"_qs, u"Fine."_qs, u"Other lesson."_qs }));
    }

    // Recording deletion asks the sentence question and removes every stored sentence of that
    // recording.
    void deleteRecording()
    {
        ManagerFixture fixture;
        twoLessons(fixture);
        LibraryBrowser browser(fixture.library, fixture.prompt, &fixture.player);
        browser.open();
        browser.chooseLesson(1);
        fixture.prompt.queueAnswer(PromptAnswer::Yes);
        browser.deleteRecording();
        checkQuestion(fixture.prompt, DeleteSentenceText);
        // After A goes, B moves to index 0 and its only sentence becomes current.
        QCOMPARE(browser.recordings().entries(), QStringList { B });
        QCOMPARE(browser.recordings().current(), 0);
        QCOMPARE(browser.sentences().entries(), QStringList { u"Fine."_qs });
        QCOMPARE(browser.sentences().current(), 0);
        QCOMPARE(fixture.storedSentences(), (QStringList { u"Fine."_qs, u"Other lesson."_qs }));

        // The last recording: its sentences leave the list with it.
        fixture.prompt.clear();
        fixture.prompt.queueAnswer(PromptAnswer::Yes);
        // Deleting B leaves lesson 1 with no recording, and lesson 2's sentence stays stored.
        browser.deleteRecording();
        QVERIFY(browser.recordings().isEmpty());
        QVERIFY(browser.sentences().isEmpty());
        QCOMPARE(fixture.storedSentences(), QStringList { u"Other lesson."_qs });

        // Nothing to delete: no question.
        fixture.prompt.clear();
        // No answer is queued, so any question here would have shown up in records().
        browser.deleteRecording();
        QVERIFY(fixture.prompt.records().isEmpty());
    }

    // Lesson deletion removes the book row and all its sentences. The lesson choice then drops to
    // -1, and every list and box below it is cleared.
    void deleteLesson()
    {
        ManagerFixture fixture;
        twoLessons(fixture);
        LibraryBrowser browser(fixture.library, fixture.prompt, &fixture.player);
        browser.open();

        // All recordings are no lesson to delete.
        browser.chooseLesson(0);
        // Index 0 is not a lesson, so nothing is asked.
        browser.deleteLesson();
        QVERIFY(fixture.prompt.records().isEmpty());

        browser.chooseLesson(1);
        fixture.prompt.queueAnswer(PromptAnswer::No);
        // After the answer No, all four sentences are still stored.
        browser.deleteLesson();
        QCOMPARE(fixture.storedSentences().size(), 4);
        fixture.prompt.clear();

        fixture.prompt.queueAnswer(PromptAnswer::Yes);
        browser.deleteLesson();
        checkQuestion(fixture.prompt, u"真的要删除课文吗？\n\n删除确认"_qs);
        QCOMPARE(browser.lessons().entries(), (QStringList { u"(全部语音文件)"_qs, u"2 Two"_qs }));
        QCOMPARE(browser.lessons().current(), -1);
        QVERIFY(browser.recordings().isEmpty());
        QVERIFY(browser.sentences().isEmpty());
        // Nothing of the deleted lesson stays in the edit area.
        QCOMPARE(browser.boxes().sentence, QString());
        QCOMPARE(browser.boxes().starttime, QString());
        QCOMPARE(browser.boxes().endtime, QString());
        QCOMPARE(fixture.storedSentences(), QStringList { u"Other lesson."_qs });
        QCOMPARE(fixture.column(u"Select * from book"_qs, u"name"_qs), QStringList { u"Two"_qs });
    }

    // modify() writes the boxes into the current sentence's row, which here is id 2 ("How are
    // you?").
    void modifyWritesTheRow()
    {
        ManagerFixture fixture;
        twoLessons(fixture);
        LibraryBrowser browser(fixture.library, fixture.prompt, &fixture.player);
        browser.open();
        browser.chooseLesson(1);
        browser.chooseSentence(1);

        // An empty text asks nothing and writes nothing.
        browser.setBoxes({ u"  "_qs, u"1"_qs, u"2"_qs });
        browser.modify();
        QVERIFY(fixture.prompt.records().isEmpty());

        // Text is stored untrimmed. The start "1.75s" is stored as 1.75, and the end "x" as 0.
        browser.setBoxes({ u" How old are you? "_qs, u"1.75s"_qs, u"x"_qs });
        fixture.prompt.queueAnswer(PromptAnswer::No);
        // Answering No writes nothing: stored row 1 keeps its old text.
        browser.modify();
        QCOMPARE(fixture.storedSentences().at(1), u"How are you?"_qs);
        fixture.prompt.clear();

        fixture.prompt.queueAnswer(PromptAnswer::Yes);
        browser.modify();
        checkQuestion(fixture.prompt, u"真的要修改例句吗"_qs);
        auto row = fixture.library.openRecordSet(u"Select * from ludra where id=2"_qs);
        QVERIFY(row && !row->Eof());
        QCOMPARE(row->text(u"sentence"_qs), u" How old are you? "_qs);
        QCOMPARE(row->Fields(u"starttime"_qs).toDouble(), 1.75);
        QCOMPARE(row->Fields(u"endtime"_qs).toDouble(), 0.0);
        row.reset();
        // The list line is updated in place with the untrimmed text, and the same line stays
        // current.
        QCOMPARE(browser.sentences().at(1), u" How old are you? "_qs);
        QCOMPARE(browser.sentences().current(), 1);
        // The line keeps what the boxes showed when it is chosen again.
        browser.chooseSentence(0);
        // Choosing the line again shows the typed "1.75s", not the stored 1.75.
        browser.chooseSentence(1);
        QCOMPARE(browser.boxes().starttime, u"1.75s"_qs);
    }

    // Times late in a long lesson show with all their digits and keep them through a correction
    // of the text alone.
    void longTimesKeepTheirValue()
    {
        // The default six-significant-digit form of QString::number would show 12345.7 and
        // 12349.1. The boxes must show every digit, or a text-only modify would write the rounded
        // values back.
        ManagerFixture fixture;
        fixture.addLessons({ u"Long"_qs });
        fixture.addSentences({ { 1, u"Late line."_qs, A, 12345.67, 12349.123456 } });
        LibraryBrowser browser(fixture.library, fixture.prompt, &fixture.player);
        browser.open();
        browser.chooseLesson(1);
        QCOMPARE(browser.boxes().starttime, u"12345.67"_qs);
        QCOMPARE(browser.boxes().endtime, u"12349.123456"_qs);
        SentenceBoxes boxes = browser.boxes();
        boxes.sentence = u"Late lines."_qs;
        browser.setBoxes(boxes);
        fixture.prompt.queueAnswer(PromptAnswer::Yes);
        browser.modify();
        auto row = fixture.library.openRecordSet(u"Select * from ludra where id=1"_qs);
        QVERIFY(row && !row->Eof());
        QCOMPARE(row->text(u"sentence"_qs), u"Late lines."_qs);
        QCOMPARE(row->Fields(u"starttime"_qs).toDouble(), 12345.67);
        QCOMPARE(row->Fields(u"endtime"_qs).toDouble(), 12349.123456);
    }

    // Row 1 is "How are you?" (1.5 to 3.25). Row 2 stands for B's only sentence, whose end is 0.
    void playStopsAtTheEndTime_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("start");
        QTest::addColumn<bool>("timed");

        QTest::newRow("stretch with an end") << 1 << 1.5 << true;
        QTest::newRow("end 0 plays to the end") << 2 << 0.0 << false;
    }
    // Each row starts another stretch first. The test then checks that the second play replaces
    // its stop time, or switches the timer off.
    void playStopsAtTheEndTime()
    {
        QFETCH(int, row);
        QFETCH(double, start);
        QFETCH(bool, timed);
        ManagerFixture fixture;
        twoLessons(fixture);
        LibraryBrowser browser(fixture.library, fixture.prompt, &fixture.player);
        browser.open();
        browser.chooseLesson(1);
        // Another sentence's stretch first: its stop time must not cut this one.
        browser.playSentence(0);
        QVERIFY(browser.playback().stopTimerActive());
        if (row == 2)
            browser.chooseRecording(1);
        // For the end-0 case, recording B is chosen first and its sentence 0 is played.
        browser.playSentence(row == 2 ? 0 : row);
        FakePlayer &player = fixture.player;
        QCOMPARE(player.played, row == 2 ? B : A);
        QCOMPARE(player.at, start);
        // An end of 0 leaves no timer, so playback runs to the recording's end.
        QCOMPARE(browser.playback().stopTimerActive(), timed);
        if (!timed)
            return;
        QCOMPARE(browser.playback().stopTime(), 3.25);
        QCOMPARE(player.end, 3.25);
        // At 3.2, before the stop time, a tick keeps both playback and the timer going.
        player.at = 3.2;
        browser.playback().stopTick();
        QVERIFY(player.playing);
        QVERIFY(browser.playback().stopTimerActive());
        // Reaching exactly 3.25 stops the player and the timer alike.
        player.at = 3.25;
        browser.playback().stopTick();
        QVERIFY(!player.playing);
        QVERIFY(!browser.playback().stopTimerActive());
    }

    // Columns: the typed name, the name expected in book row 2, and whether that row is deleted
    // before the change.
    void renameKeepsTheId_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("deletedMeanwhile");

        QTest::newRow("trimmed") << u"  Lesson B  "_qs << u"Lesson B"_qs << false;
        // A name of spaces is trimmed to an empty name and still stored.
        QTest::newRow("empty name is stored") << u" "_qs << u""_qs << false;
        // With the row gone, change() still succeeds and updates the list, and nothing is stored.
        QTest::newRow("lesson deleted meanwhile") << u"Gone"_qs << QString() << true;
    }
    void renameKeepsTheId()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, deletedMeanwhile);
        ManagerFixture fixture;
        twoLessons(fixture);
        LibraryBrowser browser(fixture.library, fixture.prompt, &fixture.player);
        CourseRename rename(fixture.library, browser, fixture.prompt);
        browser.open();
        browser.chooseLesson(2);
        QList<QPair<int, QString>> requests;
        connect(
            &browser, &LibraryBrowser::renameRequested, this, [&](int index, const QString &entry) {
                requests.append({ index, entry });
            });
        // Double-clicking the all-recordings entry asks for no rename.
        browser.lessonDoubleClicked(0);
        QVERIFY(requests.isEmpty());
        browser.lessonDoubleClicked(2);
        QCOMPARE(requests.size(), 1);

        // open() splits the entry "2 Two" into the id text "2 " and the name "Two".
        rename.open(requests.first().first, requests.first().second);
        QCOMPARE(rename.name(), u"Two"_qs);
        QCOMPARE(rename.idText(), u"2 "_qs);
        if (deletedMeanwhile)
            QVERIFY(fixture.library.execute(u"DELETE FROM book WHERE id=2"_qs));
        int finished = 0;
        connect(&rename, &CourseRename::finished, this, [&] { ++finished; });
        rename.setName(typed);
        // change() returns true and emits finished once, and no question is asked at any point.
        QVERIFY(rename.change());
        QCOMPARE(finished, 1);
        // The entry keeps its id prefix, followed by the trimmed name, e.g. "2 " + "Lesson B".
        QCOMPARE(browser.lessons().at(2), u"2 "_qs + typed.trimmed());
        // The renamed lesson stays current; the recording and sentence lists keep what they
        // showed.
        QCOMPARE(browser.lessons().current(), 2);
        QCOMPARE(browser.recordings().entries(), QStringList { C });
        QCOMPARE(fixture.column(u"Select * from book where id=2"_qs, u"name"_qs),
            deletedMeanwhile ? QStringList() : QStringList { stored });
        // The lesson's sentence stays under book 2, so renaming keeps the id instead of making a
        // new lesson.
        QCOMPARE(fixture.column(u"Select * from ludra where book=2"_qs, u"sentence"_qs),
            QStringList { u"Other lesson."_qs });
        QVERIFY(fixture.prompt.records().isEmpty());
    }

    // cancel() closes the rename and drops the typed name. Both the list entry and the stored name
    // keep "One".
    void renameClosedWithoutTheButtonStoresNothing()
    {
        ManagerFixture fixture;
        twoLessons(fixture);
        LibraryBrowser browser(fixture.library, fixture.prompt, &fixture.player);
        CourseRename rename(fixture.library, browser, fixture.prompt);
        browser.open();
        rename.open(1, browser.lessons().at(1));
        rename.setName(u"Changed"_qs);
        rename.cancel();
        QVERIFY(!rename.isOpen());
        QCOMPARE(browser.lessons().at(1), u"1 One"_qs);
        QCOMPARE(fixture.column(u"Select * from book where id=1"_qs, u"name"_qs),
            QStringList { u"One"_qs });
    }
};

// Runs the slots under a QCoreApplication, so nothing tested here may need a GUI application.
QTEST_GUILESS_MAIN(LibraryBrowserTest)
#include "test_library_browser.moc"

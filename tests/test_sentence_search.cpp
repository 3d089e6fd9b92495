// Quorlen's sentence search over a library made by the test: the match list of the searched
// lessons through `search2`, the full list with "Search Next", the id prefix, "Modify", the
// deletion by id, and playing a line.

#include "ManagerFixture.h"

#include "base/LessonFilter.h"
#include "manager/SentenceSearch.h"
#include "sentences/SentenceLibrary.h"

#include <QTest>

using namespace quorlen;

namespace {

// Each sentence stores one of these recording paths; playRow later checks that the player got A,
// the recording of the sentences of lesson one.
const QString A = u"/lessons/one/a.mp3"_qs;
const QString C = u"/lessons/two/c.mp3"_qs;

// Lesson 1 is searched, lesson 2 (sentence 3) left out.
void library(ManagerFixture &fixture)
{
    fixture.addLessons({ u"One"_qs, u"Two"_qs }, { 2 });
    // Each tuple is lesson, text, recording, start and end, and the sentences get ids 1 to 7 in
    // this order, which every expected id list relies on: id 3 is lesson two's "Walk with me.", id
    // 5 ends at 0, and id 7 holds a double quote.
    fixture.addSentences({ { 1, u"He walked home."_qs, A, 0, 1 },
        { 1, u"Take good care of it."_qs, A, 1, 2 }, { 2, u"Walk with me."_qs, C, 0, 0 },
        { 1, u"They walk far."_qs, A, 2, 3.5 }, { 1, u"I walk daily."_qs, A, 3.5, 0 },
        { 1, u"She looks after her brother."_qs, A, 4, 5 },
        { 1, u"He said \"stop\"."_qs, A, 5, 6 } });
}

// The ids of the lines, in list order.
QList<int> ids(SentenceSearch &search)
{
    QList<int> result;
    // Reads the rows the search keeps, so the check covers the list as the search holds it.
    for (const SearchRow &row : search.rows())
        result.append(row.id);
    return result;
}

// Maps the current list index to that line's id, and gives 0 when no line is current (index -1),
// which is what the "no match" steps expect.
int currentId(SentenceSearch &search)
{
    const int row = search.results().current();
    return row < 0 ? 0 : search.rows().at(row).id;
}

// Members are built in declaration order, so fixture and filter exist before search takes
// references to them. The sentences and the filter are only filled in the constructor body, after
// search is built, so open() has to come last for the list to see them.
struct OpenSearch
{
    OpenSearch()
    {
        library(fixture);
        // Builds the filter of searched lessons from the lessons just stored; the search reads it
        // through its reference.
        SentenceLibrary::BuildLessonFilter(fixture.library, filter);
        search.open();
    }
    ManagerFixture fixture;
    LessonFilter filter;
    SentenceSearch search { fixture.library, filter, fixture.prompt, &fixture.player };
};

} // namespace

class SentenceSearchTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Opening must show only the searched lessons (no id 3), make the first line current, fill the
    // edit boxes from it and ask nothing.
    void openingListsTheSearchedLessons()
    {
        OpenSearch open;
        QCOMPARE(ids(open.search), (QList<int> { 1, 2, 4, 5, 6, 7 }));
        // A line is the id, " : " and the sentence.
        QCOMPARE(open.search.results().at(0), u"1 : He walked home."_qs);
        QCOMPARE(open.search.results().current(), 0);
        QCOMPARE(open.search.boxes().sentence, u"He walked home."_qs);
        // The stored end time 1 comes back as the text "1".
        QCOMPARE(open.search.boxes().endtime, u"1"_qs);
        QVERIFY(open.fixture.prompt.records().isEmpty());
    }

    // Expected ids: " walk " as an exact word finds 4 and 5 but not "walked" (1) or the left-out
    // 3. Fuzzy adds 1. "take care of" in "Take good care of it." needs the phrase box because
    // "good" sits between the words, and the match ignores case. "look after" reaches "looks
    // after" only with the keyword rule.
    void newSearchMatches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fuzzy");
        QTest::addColumn<bool>("phraseFuzzy");
        QTest::addColumn<bool>("keyWord");
        QTest::addColumn<QList<int>>("expected");

        QTest::newRow("exact word")
            << u" walk "_qs << false << false << false << QList<int> { 4, 5 };
        QTest::newRow("fuzzy word")
            << u"walk"_qs << true << false << false << QList<int> { 1, 4, 5 };
        QTest::newRow("phrase, no fuzzy box")
            << u"take care of"_qs << false << false << false << QList<int>();
        QTest::newRow("phrase box")
            << u"take care of"_qs << false << true << false << QList<int> { 2 };
        // "KeyWord Match" is disabled without "Fuzzy Search", and still obeyed.
        QTest::newRow("keyword rule while disabled")
            << u"look after"_qs << false << true << true << QList<int> { 6 };
        QTest::newRow("no keyword rule")
            << u"look after"_qs << false << true << false << QList<int>();
    }
    void newSearchMatches()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, expected);
        OpenSearch open;
        SentenceSearch &search = open.search;
        // Fuzzy is turned on first so the keyword box is enabled when its value is set. Fuzzy is
        // then set per row, which may disable the box again while its value stays.
        search.setFuzzySearch(true);
        QVERIFY(search.keyWordMatchEnabled());
        QFETCH(bool, keyWord);
        search.setKeyWordMatch(keyWord);
        QFETCH(bool, fuzzy);
        search.setFuzzySearch(fuzzy);
        QFETCH(bool, phraseFuzzy);
        search.setFuzzySearchForPhrase(phraseFuzzy);
        search.setSearchText(text);
        search.newSearch();
        QCOMPARE(ids(search), expected);
        // After a search the first match is current, or -1 when nothing matched.
        QCOMPARE(search.results().current(), expected.isEmpty() ? -1 : 0);
    }

    // The first step is the line current right after switching to the full list, and each further
    // value is the line current after one more "Search Next". The "word" row also shows that
    // matching ignores case, since "Walk with me." (id 3) comes first.
    void fullListSearchNext_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fuzzy");
        QTest::addColumn<QList<int>>("steps");

        // The full list holds the left-out lesson's sentence 3 too; "Search Next" stays on the
        // last match.
        QTest::newRow("word") << u"walk"_qs << false << QList<int> { 3, 4, 5, 5 };
        // Unlike the match list, a single word is found only whole, fuzzy or not.
        QTest::newRow("fuzzy word") << u"walk"_qs << true << QList<int> { 3, 4, 5, 5 };
        // A word of the phrase that touches a boundary on one side counts.
        QTest::newRow("phrase") << u"walk home"_qs << true << QList<int> { 1, 1 };
        // The id in front of the sentence is part of the line.
        QTest::newRow("id prefix") << u"4"_qs << false << QList<int> { 4, 4 };
        QTest::newRow("no match") << u"zebra"_qs << false << QList<int> { 0, 0 };
    }
    void fullListSearchNext()
    {
        QFETCH(QString, text);
        QFETCH(bool, fuzzy);
        QFETCH(QList<int>, steps);
        OpenSearch open;
        SentenceSearch &search = open.search;
        search.setFuzzySearch(fuzzy);
        search.setSearchText(text);
        // Switching to the full list already moves to the first match, so the first step needs no
        // searchNext.
        search.setDisplayMatchOnly(false);
        QCOMPARE(ids(search), (QList<int> { 1, 2, 3, 4, 5, 6, 7 }));
        QCOMPARE(currentId(search), steps.first());
        for (qsizetype step = 1; step < steps.size(); ++step) {
            search.searchNext();
            QCOMPARE(currentId(search), steps.at(step));
        }
        // Checked again: the matches of the searched lessons.
        search.setDisplayMatchOnly(true);
        // Id 3 drops out again, while the search text stays set.
        QVERIFY(!ids(search).contains(3));
    }

    // A sentence the browser deleted meanwhile is not written back: no row comes back to life,
    // and its line stays as it was.
    void modifyWritesTheRow_data()
    {
        QTest::addColumn<bool>("deletedMeanwhile");
        QTest::newRow("sentence there") << false;
        QTest::newRow("deleted meanwhile") << true;
    }
    void modifyWritesTheRow()
    {
        QFETCH(bool, deletedMeanwhile);
        OpenSearch open;
        SentenceSearch &search = open.search;
        // Row 1 of the match list {1, 2, 4, ...} is id 2, "Take good care of it.".
        search.chooseRow(1);
        if (deletedMeanwhile)
            QVERIFY(open.fixture.library.execute(u"DELETE FROM ludra WHERE id=2"_qs));
        // The boxes are sentence, start and end, given as text.
        search.setBoxes({ u"Take care."_qs, u"1.25"_qs, u"2.5"_qs });
        open.fixture.prompt.queueAnswer(PromptAnswer::Yes);
        search.modify();
        // One confirmation is asked in both cases, before the row's existence matters.
        QCOMPARE(open.fixture.prompt.records().size(), 1);
        QCOMPARE(open.fixture.prompt.questions().first().text, u"真的要修改例句吗"_qs);
        QCOMPARE(open.fixture.prompt.questions().first().title, u"确认"_qs);
        QCOMPARE(search.results().current(), 1);
        if (deletedMeanwhile) {
            QCOMPARE(search.results().at(1), u"2 : Take good care of it."_qs);
            QCOMPARE(search.rows().at(1).endtime, u"2"_qs);
            // Six of seven stored and none with the new text, so no row was inserted.
            QCOMPARE(open.fixture.storedSentences().size(), 6);
            QVERIFY(!open.fixture.storedSentences().contains(u"Take care."_qs));
            return;
        }
        QCOMPARE(search.results().at(1), u"2 : Take care."_qs);
        auto row = open.fixture.library.openRecordSet(u"Select * from ludra where id=2"_qs);
        QVERIFY(row && !row->Eof());
        QCOMPARE(row->text(u"sentence"_qs), u"Take care."_qs);
        // Start and end are stored as numbers parsed from the box texts "1.25" and "2.5".
        QCOMPARE(row->Fields(u"starttime"_qs).toDouble(), 1.25);
        QCOMPARE(row->Fields(u"endtime"_qs).toDouble(), 2.5);
    }

    // Row is the list index to delete. In "double quote" row 5 is id 7, 'He said "stop".'; after
    // the last line goes, the previous one, id 6, becomes current. In "middle line" row 1 is id 2,
    // and id 4 takes its index. In "deleted meanwhile" row 0 is id 1, already gone from the store,
    // and id 2 follows it.
    void deleteById_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("ask");
        QTest::addColumn<bool>("deletedMeanwhile");
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<int>("current");

        QTest::newRow("double quote, last line")
            << 5 << true << false << QList<int> { 1, 2, 4, 5, 6 } << 6;
        QTest::newRow("middle line, Ctrl+X")
            << 1 << false << false << QList<int> { 1, 4, 5, 6, 7 } << 4;
        QTest::newRow("deleted meanwhile")
            << 0 << true << true << QList<int> { 2, 4, 5, 6, 7 } << 2;
    }
    void deleteById()
    {
        QFETCH(int, row);
        QFETCH(bool, ask);
        QFETCH(QList<int>, lines);
        OpenSearch open;
        SentenceSearch &search = open.search;
        search.chooseRow(row);
        // The id is read before deleting because the rows shift afterwards.
        const int id = search.rows().at(row).id;
        QFETCH(bool, deletedMeanwhile);
        if (deletedMeanwhile)
            QVERIFY(open.fixture.library.execute(u"DELETE FROM ludra WHERE id=?"_qs, { id }));
        if (ask) {
            // The first answer is No: nothing is removed and all six lines stay.
            open.fixture.prompt.queueAnswer(PromptAnswer::No);
            search.deleteSentence();
            QCOMPARE(search.rows().size(), 6);
            // Clears the records so the next check counts only the second question.
            open.fixture.prompt.clear();
            open.fixture.prompt.queueAnswer(PromptAnswer::Yes);
            search.deleteSentence();
            QCOMPARE(open.fixture.prompt.questions().size(), 1);
            QCOMPARE(
                open.fixture.prompt.questions().first().text, u"真的要删除例句吗？\n\n删除确认"_qs);
            QCOMPARE(open.fixture.prompt.questions().first().title, u"确认"_qs);
        } else {
            // This path deletes without recording any prompt.
            search.deleteSentenceWithoutAsking();
            QVERIFY(open.fixture.prompt.records().isEmpty());
        }
        QCOMPARE(ids(search), lines);
        QTEST(currentId(search), "current");
        // No row with that id is left in the store.
        QCOMPARE(open.fixture.column(u"Select * from ludra where id=?"_qs, u"id"_qs, { id }),
            QStringList());
        // Seven minus one in all three cases, whether the search or the direct delete removed the
        // row.
        QCOMPARE(open.fixture.storedSentences().size(), 6);
    }

    void playUsesTheLineRecording()
    {
        OpenSearch open;
        SentenceSearch &search = open.search;
        // Row 2 is id 4: recording A from 2 to 3.5.
        search.playRow(2);
        FakePlayer &player = open.fixture.player;
        QCOMPARE(player.played, A);
        QCOMPARE(player.at, 2.0);
        // A nonzero end starts the stop timer. Once the player reports 3.5, the next tick stops
        // playback.
        QVERIFY(search.playback().stopTimerActive());
        player.at = 3.5;
        search.playback().stopTick();
        QVERIFY(!player.playing);
        search.playRow(3); // end 0: to the end of the recording
        QVERIFY(!search.playback().stopTimerActive());
        QVERIFY(player.playing);
    }
};

// Runs the slots without a GUI application, since the search is driven without widgets.
QTEST_GUILESS_MAIN(SentenceSearchTest)
#include "test_sentence_search.moc"

// The matchers: `fullword`, Brisvane's `search` with its settings and state, Quorlen's `search2`.

#include "sentences/SentenceMatcher.h"
#include "sentences/SentenceMatching.h"
#include "settings/SettingsStore.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The switches that steer `search`, as one row of a table sets them.
struct Switches
{
    // A default-constructed value is the plain fuzzy setup: fuzzy search and the phrase rule on,
    // everything else off.
    bool fuzzy = true;
    bool phraseFuzzy = true;
    bool keyWordMatch = false;
    bool chooserShowing = false;
    bool importExact = false;
};

} // namespace

// Lets `Switches` serve as a QTest column type.
Q_DECLARE_METATYPE(Switches)

class SentenceMatchingTest : public QObject
{
    Q_OBJECT
private:
    // Holds the temporary configuration folder that the settings store is opened in.
    QTemporaryDir m_config;
    std::unique_ptr<SettingsStore> m_settings;

    // Writes three switches into the one shared settings store, so each call overwrites the
    // previous row's values. The chooser and import switches are set directly on the matcher.
    SentenceMatcher matcherWith(const Switches &switches)
    {
        m_settings->setOn(Setting::FuzzySearch, switches.fuzzy);
        m_settings->setOn(Setting::PhraseAutoFuzzy, switches.phraseFuzzy);
        m_settings->setOn(Setting::KeyWordMatch, switches.keyWordMatch);
        SentenceMatcher matcher(*m_settings);
        matcher.chooserShowing = switches.chooserShowing;
        matcher.ImportExactMatch = switches.importExact;
        return matcher;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Must come before `openUserStore`, so that the store is created under the temporary
        // folder.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        m_settings = SettingsStore::openUserStore();
    }

    void fullwordCountsBoundaries_data()
    {
        // `position` is 1-based, with 0 meaning the word was not found. The result counts the
        // word's sides that touch a boundary or the end of the text: 2, 1 or 0.
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("result");
        QTest::newRow("absent") << 0 << u"WALK"_qs << u"RUN"_qs << 0;
        QTest::newRow("whole text") << 1 << u"WALK"_qs << u"WALK"_qs << 2;
        QTest::newRow("letter after") << 1 << u"WALKED"_qs << u"WALK"_qs << 1;
        QTest::newRow("letter before") << 5 << u"SIDEWALK"_qs << u"WALK"_qs << 1;
        QTest::newRow("letters both sides") << 5 << u"SIDEWALKS"_qs << u"WALK"_qs << 0;
        QTest::newRow("digit and apostrophe") << 2 << u"2WALK'S"_qs << u"WALK"_qs << 2;
        // A lower-case letter is not a boundary, so only the text end after the word counts.
        QTest::newRow("lower-case letter") << 2 << u"aWALK"_qs << u"WALK"_qs << 1;
        // The underscore and the Chinese character both count as boundaries.
        QTest::newRow("codes 91 to 96 and non-ASCII") << 2 << u"_WALK中"_qs << u"WALK"_qs << 2;
    }
    void fullwordCountsBoundaries()
    {
        QFETCH(int, position);
        QFETCH(QString, sentence);
        QFETCH(QString, word);
        QFETCH(int, result);
        QCOMPARE(fullword(position, sentence, word), result);
    }

    void searchGradesMatches_data()
    {
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<Switches>("switches");
        QTest::addColumn<int>("matchClass");

        // `chooser` needs both the key-word switch and the chooser shown. The two boxes below each
        // lack one of the two conditions, fuzzy search or the shown chooser, and both grade 0.
        const Switches fuzzy;
        Switches chooser;
        chooser.chooserShowing = true;
        chooser.keyWordMatch = true;
        Switches exactOnly;
        exactOnly.fuzzy = false;
        Switches importing = exactOnly;
        importing.importExact = true;
        Switches noPhraseRule = exactOnly;
        noPhraseRule.phraseFuzzy = false;
        Switches keyWordBoxDisabled = chooser;
        keyWordBoxDisabled.fuzzy = false;
        Switches keyWordBoxHidden;
        keyWordBoxHidden.keyWordMatch = true;

        // "walked" has a boundary on one side only, which grades 1. "Sidewalks" has none, which
        // grades 0.
        QTest::newRow("one side only") << u"walk"_qs << u"He walked home."_qs << fuzzy << 1;
        QTest::newRow("inside a word") << u"walk"_qs << u"Sidewalks are wide."_qs << fuzzy << 0;
        QTest::newRow("exact phrase")
            << u"look after"_qs << u"Look after yourself."_qs << fuzzy << 1000;
        QTest::newRow("key word alone")
            << u"look after"_qs << u"She looks after her brother."_qs << fuzzy << 0;
        QTest::newRow("three words found")
            << u"take care of"_qs << u"Take good care of it."_qs << fuzzy << 23;
        // The key-word rule lets "looks after" through with 7, but only when the chooser is shown
        // and key-word matching is on.
        QTest::newRow("keyword rule")
            << u"look after"_qs << u"She looks after her brother."_qs << chooser << 7;
        QTest::newRow("keyword box disabled without fuzzy search")
            << u"look after"_qs << u"She looks after her brother."_qs << keyWordBoxDisabled << 0;
        QTest::newRow("keyword box while the chooser is hidden")
            << u"look after"_qs << u"She looks after her brother."_qs << keyWordBoxHidden << 0;
        QTest::newRow("exact only: single word")
            << u"walk"_qs << u"He walked home."_qs << exactOnly << 0;
        QTest::newRow("exact only: whole word")
            << u"Walk"_qs << u"I WALK home."_qs << exactOnly << 1000;
        QTest::newRow("exact only: phrase rule")
            << u"take care of"_qs << u"Take good care of it."_qs << exactOnly << 23;
        // With fuzzy search off, the import's exact match turns the phrase rule off as well. With
        // fuzzy search on, shown further down, the phrase still grades 23.
        QTest::newRow("exact only: importing")
            << u"take care of"_qs << u"Take good care of it."_qs << importing << 0;
        QTest::newRow("exact only: phrase box off")
            << u"take care of"_qs << u"Take good care of it."_qs << noPhraseRule << 0;
        Switches importingFuzzy;
        importingFuzzy.importExact = true;
        QTest::newRow("importing with fuzzy search")
            << u"take care of"_qs << u"Take good care of it."_qs << importingFuzzy << 23;
        // The first "walk" sits inside "Sidewalks", so the later whole word is never reached.
        QTest::newRow("only the first occurrence is tested")
            << u"walk"_qs << u"Sidewalks: walk on."_qs << exactOnly << 0;
        QTest::newRow("digit and apostrophe are boundaries")
            << u"walk"_qs << u"2walk's"_qs << exactOnly << 1000;
        QTest::newRow("double quote")
            << u"say \"cheese\""_qs << u"Now say \"cheese\"!"_qs << exactOnly << 1000;

        // An empty phrase grades 1 under fuzzy search, 0 with exact matching only, and 0 against
        // an empty sentence.
        QTest::newRow("empty phrase, fuzzy") << QString() << u"Anything."_qs << fuzzy << 1;
        QTest::newRow("empty phrase, exact only") << QString() << u"Anything."_qs << exactOnly << 0;
        QTest::newRow("empty phrase, empty sentence") << QString() << QString() << fuzzy << 0;

        // Six words (n = 5) need three found; five words (n = 4) two.
        const QString six = u"alpha bravo charlie delta echo foxtrot"_qs;
        // Two of six words falls short of the threshold of three and grades 0. The key-word clause
        // lifts the same sentence to 12.
        QTest::newRow("six words, two found") << six << u"Charlie met alpha."_qs << fuzzy << 0;
        QTest::newRow("six words, two found, keyword clause")
            << six << u"Charlie met alpha."_qs << chooser << 12;
        QTest::newRow("six words, three found")
            << six << u"Charlie, alpha and bravo."_qs << fuzzy << 23;
        // Five words need only two found, so the same sentence grades 12 without the chooser.
        QTest::newRow("five words, two found")
            << u"alpha bravo charlie delta echo"_qs << u"Charlie met alpha."_qs << fuzzy << 12;
        // The key word is the first of the longest words, CHARLIE: FOXTROT counts as another
        // whole word. With FOXTROT as key word nothing else would be whole.
        QTest::newRow("key word is the first longest")
            << u"charlie foxtrot"_qs << u"Foxtrot and charlies."_qs << fuzzy << 12;
    }
    void searchGradesMatches()
    {
        QFETCH(QString, phrase);
        QFETCH(QString, sentence);
        QFETCH(Switches, switches);
        QFETCH(int, matchClass);
        SentenceMatcher matcher = matcherWith(switches);
        // Starting at 99 proves that `search` writes the class even when it grades 0. `search`
        // returns 1 exactly when the class is above 0.
        matcher.CurrentMatchClass = 99;
        QCOMPARE(matcher.search(sentence, phrase), matchClass > 0 ? 1 : 0);
        QCOMPARE(int(matcher.CurrentMatchClass), matchClass);
    }

    void phraseIsSplitAtSpaces_data()
    {
        // `splitCount` is one less than the number of words. The threshold is 2 for up to 5 words,
        // 3 for 6 or 7, 4 for 8 to 13 and 5 for 14. The key word is the first of the longest
        // words, in upper case.
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<int>("splitCount");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<QString>("keyWord");
        QTest::newRow("one word") << u"walk"_qs << 0 << 2 << u"WALK"_qs;
        QTest::newRow("five words") << u"a b c d e"_qs << 4 << 2 << u"A"_qs;
        QTest::newRow("six words") << u"a b c d e ff"_qs << 5 << 3 << u"FF"_qs;
        QTest::newRow("seven words") << u"a b c d e f g"_qs << 6 << 3 << u"A"_qs;
        QTest::newRow("eight words") << u"a b c d e f g h"_qs << 7 << 4 << u"A"_qs;
        QTest::newRow("thirteen words") << u"a b c d e f g h i j k l m"_qs << 12 << 4 << u"A"_qs;
        QTest::newRow("fourteen words") << u"a b c d e f g h i j k l m n"_qs << 13 << 5 << u"A"_qs;
        // Blanks around a part are trimmed away, other white space stays.
        QTest::newRow("several spaces, tab") << u"look   \tafter"_qs << 1 << 2 << u"\tAFTER"_qs;
    }
    void phraseIsSplitAtSpaces()
    {
        QFETCH(QString, phrase);
        QFETCH(int, splitCount);
        QFETCH(int, threshold);
        QFETCH(QString, keyWord);
        const SearchPhrase split(phrase);
        QCOMPARE(split.splitCount(), splitCount);
        QCOMPARE(split.MatchWords().size(), splitCount + 1);
        QCOMPARE(split.threshold(), threshold);
        QCOMPARE(split.keyWord(), keyWord);
    }

    void splitKeepsRoomFor102Words()
    {
        QStringList words;
        for (int i = 0; i < 110; ++i)
            words << u"w%1"_qs.arg(i);
        const SearchPhrase split(words.join(u' '));
        // Splitting stops at 101 spaces, so MatchWords holds 102 entries.
        QCOMPARE(split.splitCount(), 101);
        QCOMPARE(split.MatchWords().size(), 102);
        QCOMPARE(split.MatchWords().at(100), u"W100"_qs);
        // What follows the 101st space is lost; its entry stays empty.
        QCOMPARE(split.MatchWords().at(101), QString());
        // w10 to w99 have three characters, and W100 is the only four-character word kept, so it
        // is the key word.
        QCOMPARE(split.keyWord(), u"W100"_qs);
    }

    // Quorlen's boxes in place of Brisvane's settings, the chooser and the import.
    void search2FollowsTheSearchWindowsBoxes_data()
    {
        // The three boxes come straight from the row through `Search2Boxes`, with no settings
        // store or matcher state involved.
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<bool>("fuzzy");
        QTest::addColumn<bool>("phraseFuzzy");
        QTest::addColumn<bool>("keyWordMatch");
        QTest::addColumn<int>("result");
        QTest::newRow("all boxes off: exact only")
            << u"walk"_qs << u"He walked home."_qs << false << false << false << 0;
        QTest::newRow("all boxes off: exact")
            << u"Walk"_qs << u"walk on"_qs << false << false << false << 1;
        QTest::newRow("fuzzy") << u"walk"_qs << u"He walked home."_qs << true << false << false
                               << 1;
        QTest::newRow("phrase box")
            << u"take care of"_qs << u"Take good care of it."_qs << false << true << false << 1;
        QTest::newRow("phrase box, single word")
            << u"walk"_qs << u"He walked home."_qs << false << true << false << 0;
        QTest::newRow("keyword box without a chooser")
            << u"look after"_qs << u"She looks after her brother."_qs << true << false << true << 1;
        // Unlike `search`, the key-word box matches here with fuzzy search off and no chooser.
        QTest::newRow("keyword box with fuzzy search off")
            << u"look after"_qs << u"She looks after her brother."_qs << false << true << true << 1;
        // Without the key-word box, "looks after" is not accepted even with fuzzy search and the
        // phrase box on.
        QTest::newRow("no keyword box")
            << u"look after"_qs << u"She looks after her brother."_qs << true << true << false << 0;
    }
    void search2FollowsTheSearchWindowsBoxes()
    {
        QFETCH(QString, phrase);
        QFETCH(QString, sentence);
        QFETCH(bool, fuzzy);
        QFETCH(bool, phraseFuzzy);
        QFETCH(bool, keyWordMatch);
        QFETCH(int, result);
        QCOMPARE(
            search2(sentence, phrase, Search2Boxes { fuzzy, phraseFuzzy, keyWordMatch }), result);
    }
};

QTEST_GUILESS_MAIN(SentenceMatchingTest)
#include "test_sentence_matching.moc"

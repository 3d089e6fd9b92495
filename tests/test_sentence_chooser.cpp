// The sentence chooser and the lesson scope over a started core and a real sentence library,
// without windows: the moves between the lesson lists, the chooser's ways in and out, searching
// again, playing a candidate's stretch, and the start of the library manager.

#include "FakePlayer.h"
#include "SessionFixture.h"

#include "platform/MediaPlayer.h"
#include "platform/ProgramStarter.h"
#include "sentences/LessonScope.h"
#include "sentences/SentenceChooser.h"

#include <QFile>
#include <QMap>
#include <QTest>

#include <optional>

namespace {

// Records the program and arguments of the last start instead of starting anything, and returns
// `starts`, so a test can make the start fail.
class FakeStarter final : public ProgramStarter
{
public:
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        this->program = program;
        this->arguments = arguments;
        return starts;
    }
    bool starts = true;
    QString program;
    QStringList arguments;
};

// A started core over a library the test filled first.
struct StartedCore
{
    // `programs`: where the program files lie, when apart from the application folder.
    template <typename Fill>
    StartedCore(Fill fill, const QString &programs = {})
        : fixture(SessionFixture::WordStore | SessionFixture::SentenceLibrary)
    {
        {
            // The inner block ends this RecordStore's life before the core below is built and
            // started over the same library file.
            RecordStore library;
            if (!library.open(fixture.folders.sentenceLibrary(),
                    SettingsStore::defaultText(Setting::StorePassword)))
                qFatal("sentence library");
            // Fillers get the application folder too, to create recordings there and store their
            // paths.
            fill(library, fixture.folders.app());
        }
        // Kept in an optional so the core is built only after the library is filled; an empty
        // `programs` leaves the program files in the application folder, as libraryManagerStart
        // expects.
        parts.emplace(WorkFolders(fixture.folders.app(), programs));
        parts->attachHeadless(steps, &player);
        started = parts->core.start();
    }

    BrisvaneCore &core() { return parts->core; }
    ScriptedPrompt &prompt() { return parts->prompt; }
    // A new LessonScope each call, over the core's own connection, LessonFilter and prompt, so
    // whatever a scope changes shows in core().state() and in the prompt's records.
    LessonScope scope()
    {
        return LessonScope(
            core().sentenceLibraryConnection(), core().state().LessonFilter, prompt());
    }
    // Lesson flags in row order, as "0,1,...".
    QString flags()
    {
        QStringList values;
        // Reads the NoSearch column of every book row as text; after threeLessons it gives
        // "0,0,1", lesson C being left out.
        auto rows = core().sentenceLibraryConnection().openRecordSet(u"Select * from book"_qs);
        for (; rows && !rows->Eof(); rows->MoveNext())
            values.append(rows->text(u"NoSearch"_qs));
        return values.join(u',');
    }

    SessionFixture fixture;
    FakePlayer player;
    SessionSteps steps;
    std::optional<SessionFixture::Parts> parts;
    bool started = false;
};

// Lessons A and B are searched and C is left out (NoSearch 1), so a loaded scope lists A and B as
// searched and C as left out.
void threeLessons(RecordStore &library, const QString &)
{
    QVERIFY(library.execute(u"INSERT INTO book (name, NoSearch) VALUES ('Lesson A', 0), "
                            u"('Lesson B', 0), ('Lesson C', 1)"_qs));
}

// Lesson 1's sentences have a recording in the application folder, lesson 2's has none; the
// dictionary has one sentence for "walk" whose recording lies in the main voice folder. The first
// sentence's start takes seven digits, late in a long lesson.
void walkSentences(RecordStore &library, const QString &app)
{
    // Opening for writing creates an empty file; only its existence matters, and the temporary
    // QFile closes it at the end of the statement.
    QFile(app + u"/lesson1.mp3"_qs).open(QIODevice::WriteOnly);
    QFile(app + u"/walk.mp3"_qs).open(QIODevice::WriteOnly);
    QVERIFY(library.execute(u"INSERT INTO book (name) VALUES ('One'), ('Two')"_qs));
    // The two ? bind the first and third rows' file to lesson1.mp3; the second row's file does not
    // exist and its end time is 0. "No match here." lacks "walk", so an extended search for it
    // finds two rows.
    QVERIFY(library.execute(u"INSERT INTO ludra (book, sentence, starttime, endtime, file) VALUES "
                            u"(1, 'He walked home.', 1234.567, 1236.25, ?), (2, 'They walk far.', "
                            u"2, 0, '/missing/2.mp3'), "
                            u"(1, 'No match here.', 0, 0, ?)"_qs,
        { app + u"/lesson1.mp3"_qs, app + u"/lesson1.mp3"_qs }));
    // With the main voice folder set to the application folder, the dictionary's relative
    // "walk.mp3" is expected back as the application folder plus "/walk.mp3".
    QVERIFY(library.execute(u"UPDATE maindir SET maindir=?"_qs, { app }));
    QVERIFY(library.execute(
        u"INSERT INTO longman (word, sentence, soundfile) VALUES ('walk', 'A long walk.', "
        u"'walk.mp3')"_qs));
}

// Lesson 1 holds an exact example of "look after", one that only the keyword rule accepts, and
// one of "walk"; lesson 2 another example of "walk".
void afterSentences(RecordStore &library, const QString &app)
{
    const QString recording = app + u"/lesson1.mp3"_qs;
    QFile(recording).open(QIODevice::WriteOnly);
    QVERIFY(library.execute(u"INSERT INTO book (name) VALUES ('One'), ('Two')"_qs));
    // Row order sets list order: the exact example comes before the keyword one; lesson 1's rows
    // use the recording created above, while lesson 2's row points to a path that does not exist.
    QVERIFY(library.execute(u"INSERT INTO ludra (book, sentence, starttime, endtime, file) VALUES "
                            u"(1, 'Look after yourself.', 1, 2, ?), "
                            u"(1, 'She looks after her brother.', 2, 3, ?), "
                            u"(1, 'They walk far.', 3, 4, ?), "
                            u"(2, 'Walk with me.', 0, 0, '/l/2.mp3')"_qs,
        { recording, recording, recording }));
}

// What the chooser window shows, as the logic last set it.
class ShownChooser final : public SentenceChooserView
{
public:
    void setCaption(const QString &text) override { caption = text; }
    void setSearchText(const QString &text) override { search = text; }
    QString searchText() const override { return search; }
    void setCandidates(const QStringList &sentences) override { lines = sentences; }
    void setVoiceFile(const QString &path) override { voiceFile = path; }
    void setDictionaryLayout(bool on) override { dictionary = on; }
    void showMatchBoxes(bool fuzzy, bool keyWord, bool keyWordEnabled, bool phraseFuzzy) override
    {
        // Four digits in argument order, e.g. fuzzy on, keyword off, keyword enabled, phrase fuzzy
        // on gives "1011".
        boxes = u"%1%2%3%4"_qs.arg(int(fuzzy))
                    .arg(int(keyWord))
                    .arg(int(keyWordEnabled))
                    .arg(int(phraseFuzzy));
    }
    void showWindow() override { shown = true; }
    void hideWindow() override { shown = false; }

    QString caption;
    QString search;
    QStringList lines;
    QString voiceFile;
    bool dictionary = false;
    // "Fuzzy Search", "KeyWord Match" checked, enabled, "Fuzzy Search for Phrase ", as 0 and 1.
    QString boxes;
    bool shown = false;
};

// Wires a SentenceChooser to the recording view and to the core's connection, state, settings,
// prompt, matcher and the fake player.
struct Chooser
{
    explicit Chooser(StartedCore &started)
        : logic(started.core().sentenceLibraryConnection(), started.core().state(),
            started.core().settings(), started.prompt(), started.core().sentenceLookup().matcher(),
            &started.player)
    {
        logic.setView(&view);
        // Keeps the last choice; it stays empty when the window closes without one.
        logic.chosen = [this](const ChosenSentence &choice) { chosen = choice; };
        // Each show or hide is appended, so { true, false } means opened once and closed once.
        logic.showingChanged = [this](bool showing) { shows.append(showing); };
    }
    SentenceChooser logic;
    ShownChooser view;
    std::optional<ChosenSentence> chosen;
    QList<bool> shows;
};

} // namespace

class SentenceChooserTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Actions: "L<n>"/"R<n>" select an entry of the left/right list, ">" is "->", "<" is "<-".
    void scopeMoves_data()
    {
        // searchedSelection is the index selected in the searched list after all actions, -1 for
        // none; filter is the LessonFilter text and flags the NoSearch column per row.
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("searched");
        QTest::addColumn<QStringList>("leftOut");
        QTest::addColumn<int>("searchedSelection");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("flags");

        // Entries are shown as the lesson id, a blank and the lesson name.
        const QString a = u"1 Lesson A"_qs, b = u"2 Lesson B"_qs, c = u"3 Lesson C"_qs;
        // A, selected at 0, goes after C in the left-out list; B moves up to index 0 and stays
        // selected, the filter names only book 2 and A's flag becomes 1.
        QTest::newRow("leave out the first")
            << QStringList { u"L0"_qs, u">"_qs } << QStringList { b } << QStringList { c, a } << 0
            << u" where book=2 "_qs << u"1,0,1"_qs;
        // Leaving out B at index 1 leaves one entry, so the selection moves up to 0.
        QTest::newRow("leave out the last: selection moves up")
            << QStringList { u"L1"_qs, u">"_qs } << QStringList { a } << QStringList { c, b } << 0
            << u" where book=1 "_qs << u"0,1,1"_qs;
        // The second -> would leave out B, the only searched lesson: it stays, and filter and
        // flags are as after the first move.
        QTest::newRow("the last searched lesson stays, flags still written")
            << QStringList { u"L0"_qs, u">"_qs, u"L0"_qs, u">"_qs } << QStringList { b }
            << QStringList { c, a } << 0 << u" where book=2 "_qs << u"1,0,1"_qs;
        // The rebuilt filter has two blanks before each "or", unlike the single-blank text in the
        // last row, which shows a rebuild happened.
        QTest::newRow("-> without selection moves nothing but rebuilds")
            << QStringList { u">"_qs } << QStringList { a, b } << QStringList { c } << 0
            << u" where book=1  or book=2 "_qs << u"0,0,1"_qs;
        // R0 selects C in the left-out list; <- brings it back last, clears every flag and leaves
        // no searched selection.
        QTest::newRow("search again")
            << QStringList { u"R0"_qs, u"<"_qs } << QStringList { a, b, c } << QStringList {} << -1
            << u" where book=1  or book=2  or book=3 "_qs << u"0,0,0"_qs;
        // The filter keeps its single-blank form, unlike a rebuilt one, so nothing was written.
        QTest::newRow("<- without selection changes nothing")
            << QStringList { u"<"_qs } << QStringList { a, b } << QStringList { c } << -1
            << u" where book=1 or book=2"_qs << u"0,0,1"_qs;
    }
    void scopeMoves()
    {
        QFETCH(QStringList, actions);
        StartedCore started(threeLessons);
        QVERIFY(started.started);
        LessonScope scope = started.scope();
        QVERIFY(scope.load());
        // Actions run in order, so a selection made by one applies to the move after it.
        for (const QString &action : std::as_const(actions)) {
            if (action == u">")
                scope.leaveOut();
            else if (action == u"<")
                scope.searchAgain();
            else if (action.startsWith(u'L'))
                scope.selectSearched(action.mid(1).toInt());
            else
                scope.selectLeftOut(action.mid(1).toInt());
        }
        QTEST(scope.searched(), "searched");
        QTEST(scope.leftOut(), "leftOut");
        QTEST(scope.searchedSelection(), "searchedSelection");
        QTEST(started.core().state().LessonFilter.text, "filter");
        QTEST(started.flags(), "flags");
        // None of these moves shows a prompt.
        QVERIFY(started.prompt().records().isEmpty());
    }

    void scopeSkipsDeletedLessonsAndKeepsOneSearched()
    {
        StartedCore started(threeLessons);
        LessonScope scope = started.scope();
        QVERIFY(scope.load());
        // The manager deleted lesson 3 meanwhile: searching it again writes and adds nothing.
        QVERIFY(
            started.core().sentenceLibraryConnection().execute(u"DELETE FROM book WHERE id=3"_qs));
        // Index 0 of the left-out list is lesson 3, now deleted; searching it again leaves the
        // filter and its lessons at 1 and 2.
        scope.selectLeftOut(0);
        scope.searchAgain();
        QCOMPARE(started.core().state().LessonFilter.text, u" where book=1  or book=2 "_qs);
        QCOMPARE(started.core().state().LessonFilter.lessons, (QList<qint32> { 1, 2 }));

        // A library whose lessons are all left out: every move ends with the reminder.
        QVERIFY(
            started.core().sentenceLibraryConnection().execute(u"UPDATE book SET NoSearch=1"_qs));
        // Reloaded so the scope sees every lesson flagged as left out.
        QVERIFY(scope.load());
        const QString before = started.core().state().LessonFilter.text;
        // With nothing searchable the move only shows the reminder; filter and flags stay, "1,1"
        // for the two lessons left after the deletion.
        scope.leaveOut();
        QCOMPARE(started.prompt().records().size(), 1);
        QCOMPARE(started.prompt().last()->text, u"无可搜索课文，无法设置"_qs);
        QCOMPARE(started.prompt().last()->title, u"提醒"_qs);
        QCOMPARE(started.core().state().LessonFilter.text, before);
        QCOMPARE(started.flags(), u"1,1"_qs);
    }

    // What each way out writes into the editor's boxes.
    void waysOut_data()
    {
        QTest::addColumn<bool>("dictionary");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("recording");
        QTest::addColumn<QString>("starttime");
        QTest::addColumn<QString>("endtime");

        // Times are compared as text, so 1234.567 must come back with all seven digits, unrounded.
        QTest::newRow("choose a row with its recording")
            << false << 0 << u"choose"_qs << u"He walked home."_qs << u"/lesson1.mp3"_qs
            << u"1234.567"_qs << u"1236.25"_qs;
        QTest::newRow("double-click a row")
            << false << 0 << u"double-click"_qs << u"He walked home."_qs << u"/lesson1.mp3"_qs
            << u"1234.567"_qs << u"1236.25"_qs;
        // Row 1 is lesson 2's sentence, whose file does not exist: the sentence still goes out,
        // with no recording and no times.
        QTest::newRow("recording missing: no recording, no times")
            << false << 1 << u"choose"_qs << u"They walk far."_qs << QString() << QString()
            << QString();
        // With no row selected, choosing sends empty text in every box.
        QTest::newRow("no current row empties sentence and voice")
            << false << -1 << u"choose"_qs << QString() << QString() << QString() << QString();
        // The dictionary recording is the main voice folder joined with its file name; dictionary
        // rows carry no times.
        QTest::newRow("dictionary: full path, no times")
            << true << 0 << u"choose"_qs << u"A long walk."_qs << u"/walk.mp3"_qs << QString()
            << QString();
    }
    void waysOut()
    {
        QFETCH(bool, dictionary);
        QFETCH(int, row);
        QFETCH(QString, way);
        QFETCH(QString, recording);
        StartedCore started(walkSentences);
        QVERIFY(started.started);
        Chooser chooser(started);
        SentenceMatcher &matcher = started.core().sentenceLookup().matcher();
        // The extended search finds the two lesson rows holding "walk"; the dictionary holds one.
        QVERIFY(dictionary ? chooser.logic.openDictionary(u"walk"_qs)
                           : chooser.logic.openExtended(u"walk"_qs));
        QCOMPARE(chooser.logic.candidates().size(), dictionary ? 1 : 2);
        // The matcher knows the chooser is showing until a way out clears it, as checked below.
        QVERIFY(matcher.chooserShowing);
        if (way == u"double-click") {
            chooser.logic.rowDoubleClicked(row);
        } else {
            chooser.logic.selectRow(row);
            chooser.logic.choose();
        }
        QVERIFY(chooser.chosen);
        QTEST(chooser.chosen->sentence, "sentence");
        // Expected paths are given relative to the application folder, which is known only once
        // the fixture exists.
        if (!recording.isEmpty())
            recording.prepend(started.fixture.folders.app());
        QCOMPARE(chooser.chosen->recording, recording);
        QTEST(chooser.chosen->starttime, "starttime");
        QTEST(chooser.chosen->endtime, "endtime");
        // One show on opening and one hide when the choice closes the window.
        QCOMPARE(chooser.shows, (QList<bool> { true, false }));
        QVERIFY(!chooser.logic.isOpen());
        QVERIFY(!matcher.chooserShowing);
        QVERIFY(started.prompt().records().isEmpty());
    }

    // Every way out stops the candidate still playing; closing the window writes nothing.
    void waysOutStopThePlayer_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("window closed") << u"close"_qs;
        QTest::newRow("choose") << u"choose"_qs;
        QTest::newRow("double-click") << u"double-click"_qs;
    }
    void waysOutStopThePlayer()
    {
        QFETCH(QString, way);
        StartedCore started(walkSentences);
        Chooser chooser(started);
        QVERIFY(chooser.logic.openExtended(u"walk"_qs));
        chooser.logic.selectRow(0);
        // Playing starts the fake player and the stop timer, so each way out has both to stop.
        chooser.logic.play();
        QVERIFY(started.player.playing);
        QVERIFY(chooser.logic.stopTimerActive());
        if (way == u"close")
            chooser.logic.windowClosed();
        else if (way == u"choose")
            chooser.logic.choose();
        else
            chooser.logic.rowDoubleClicked(0);
        QVERIFY(!started.player.playing);
        QVERIFY(!chooser.logic.stopTimerActive());
        // Closing gives no choice; choose and double-click both give one.
        QCOMPARE(chooser.chosen.has_value(), way != u"close");
        QCOMPARE(chooser.shows, (QList<bool> { true, false }));
        QVERIFY(!chooser.view.shown);
    }

    void nothingToChooseFrom_data()
    {
        QTest::addColumn<bool>("dictionary");
        QTest::addColumn<QString>("message");
        QTest::newRow("no lesson sentence") << false << u"无扩展例句"_qs;
        QTest::newRow("no dictionary sentence") << true << u"无longman例句"_qs;
    }
    void nothingToChooseFrom()
    {
        QFETCH(bool, dictionary);
        // An empty library, so both kinds of search find nothing.
        StartedCore started([](RecordStore &, const QString &) {});
        Chooser chooser(started);
        // Opening fails, the window never shows, and one prompt names what was not found.
        QVERIFY(!(dictionary ? chooser.logic.openDictionary(u"walk"_qs)
                             : chooser.logic.openExtended(u"walk"_qs)));
        QVERIFY(chooser.shows.isEmpty());
        QCOMPARE(started.prompt().records().size(), 1);
        QTEST(started.prompt().last()->text, "message");
        QCOMPARE(started.prompt().last()->title, u"没有"_qs);
    }

    // Values go to the library bound, so a double quote is a character like any other.
    void doubleQuotesInWordAndSentence()
    {
        // Quotes sit in the stored text of both tables and in the dictionary word itself.
        StartedCore started([](RecordStore &library, const QString &) {
            QVERIFY(library.execute(u"INSERT INTO ludra (book, sentence) VALUES "
                                    u"(0, 'He said \"hi\" twice.')"_qs));
            QVERIFY(library.execute(u"INSERT INTO longman (word, sentence) VALUES "
                                    u"('say \"hi\"', 'Say \"hi\" to her.')"_qs));
        });
        Chooser chooser(started);
        QVERIFY(chooser.logic.openDictionary(u"say \"hi\""_qs));
        QCOMPARE(chooser.logic.candidates().value(0).sentence, u"Say \"hi\" to her."_qs);
        // Closed between the two opens, so the second starts from a closed chooser.
        chooser.logic.windowClosed();
        // The quoted sentence is found by a plain word in it.
        QVERIFY(chooser.logic.openExtended(u"twice"_qs));
        QCOMPARE(chooser.logic.candidates().size(), 1);
        chooser.logic.selectRow(0);
        chooser.logic.choose();
        QCOMPARE(chooser.chosen->sentence, u"He said \"hi\" twice."_qs);
    }

    // The first list is made before the window shows, so the keyword rule takes no part in it;
    // "NewSearch" then searches for the search box's text, trimmed, under the rule when
    // "KeyWord Match" is checked and enabled. The caption stays the opening word's.
    void newSearchRefillsTheList_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<QString>("searchText");
        QTest::addColumn<QStringList>("found");

        const QString exact = u"Look after yourself."_qs;
        const QString keyword = u"She looks after her brother."_qs;
        // The padded word matches only once trimmed: with both fuzzy boxes off the blanks would
        // have to stand in the sentence.
        QTest::newRow("trimmed, exact matching only")
            << QStringList { u"FuzzySearch=0"_qs, u"PhraseAutoFuzzy=0"_qs } << u"0000"_qs
            << u"  walk  "_qs << QStringList { u"They walk far."_qs, u"Walk with me."_qs };
        // Both fuzzy settings stay as they were, so all four boxes read 1 once KeyWordMatch is on;
        // the blanks around the phrase are trimmed before searching.
        QTest::newRow("keyword rule once showing")
            << QStringList { u"KeyWordMatch=1"_qs } << u"1111"_qs << u" look after "_qs
            << QStringList { exact, keyword };
        // With no setting changed the boxes read "1011": keyword unchecked but enabled; without
        // the rule only the exact example is found.
        QTest::newRow("keyword box unchecked")
            << QStringList() << u"1011"_qs << u"look after"_qs << QStringList { exact };
        // Fuzzy search off disables the keyword box, so its check has no effect: "0101".
        QTest::newRow("keyword box checked but disabled without fuzzy search")
            << QStringList { u"FuzzySearch=0"_qs, u"KeyWordMatch=1"_qs } << u"0101"_qs
            << u"look after"_qs << QStringList { exact };
    }
    void newSearchRefillsTheList()
    {
        QFETCH(QStringList, settings);
        QFETCH(QString, searchText);
        StartedCore started(afterSentences);
        // Maps each "Name=0" or "Name=1" entry to its Setting; the value is on only when the entry
        // ends with "=1".
        const QMap<QString, Setting> names { { u"FuzzySearch"_qs, Setting::FuzzySearch },
            { u"KeyWordMatch"_qs, Setting::KeyWordMatch },
            { u"PhraseAutoFuzzy"_qs, Setting::PhraseAutoFuzzy } };
        for (const QString &setting : std::as_const(settings))
            started.core().settings().setOn(
                names.value(setting.section(u'=', 0, 0)), setting.endsWith(u"=1"_qs));
        Chooser chooser(started);
        // The search box starts with the opening word as given.
        QVERIFY(chooser.logic.openExtended(u"look after"_qs));
        QTEST(chooser.view.boxes, "boxes");
        QCOMPARE(chooser.view.search, u"look after"_qs);
        QCOMPARE(chooser.view.lines, QStringList { u"Look after yourself."_qs });
        chooser.logic.selectRow(0);
        // Selecting a row fills the voice file, so the checks below show newSearch clearing it.
        QVERIFY(!chooser.view.voiceFile.isEmpty());

        chooser.view.search = searchText;
        chooser.logic.newSearch();
        QTEST(chooser.view.lines, "found");
        // A new list has no current row and no voice file.
        QCOMPARE(chooser.logic.currentRow(), -1);
        QCOMPARE(chooser.view.voiceFile, QString());
        QCOMPARE(chooser.view.caption, u"look after -- 扩展真人语音例句选择"_qs);
        QVERIFY(chooser.logic.isOpen());
        QVERIFY(started.prompt().records().isEmpty());
    }

    // "Set" changes the lessons searched; the next "NewSearch" walks only those.
    void newSearchFollowsTheLessonScope()
    {
        StartedCore started(walkSentences);
        Chooser chooser(started);
        QVERIFY(chooser.logic.openExtended(u"walk"_qs));
        // Lesson One's sentence, then lesson Two's.
        QCOMPARE(chooser.view.lines, (QStringList { u"He walked home."_qs, u"They walk far."_qs }));
        LessonScope scope = started.scope();
        QVERIFY(scope.load());
        scope.selectSearched(0);
        // Lesson One is left out; the shown list keeps its two rows until newSearch runs.
        scope.leaveOut();
        QCOMPARE(chooser.view.lines.size(), 2);
        chooser.logic.newSearch();
        QCOMPARE(chooser.view.lines, QStringList { u"They walk far."_qs });
    }

    // A word that no sentence matches still opens the window, with an empty list; a "NewSearch"
    // that finds no sentence at all in the searched lessons tells so and leaves the window open
    // with an empty list.
    void emptyListsKeepTheWindow()
    {
        StartedCore started(walkSentences);
        Chooser chooser(started);
        // No sentence contains "zebra"; the window still opens.
        QVERIFY(chooser.logic.openExtended(u"zebra"_qs));
        QVERIFY(chooser.logic.candidates().isEmpty());
        QVERIFY(chooser.view.lines.isEmpty());
        QVERIFY(chooser.view.shown);
        QCOMPARE(chooser.view.caption, u"zebra -- 扩展真人语音例句选择"_qs);
        QCOMPARE(chooser.shows, QList<bool> { true });
        QVERIFY(started.prompt().records().isEmpty());

        chooser.view.search = u"walk"_qs;
        chooser.logic.newSearch();
        QCOMPARE(chooser.view.lines.size(), 2);
        // With every sentence deleted the next newSearch finds nothing in the searched lessons.
        QVERIFY(started.core().sentenceLibraryConnection().execute(u"DELETE FROM ludra"_qs));
        chooser.logic.newSearch();
        QCOMPARE(started.prompt().records().size(), 1);
        QCOMPARE(started.prompt().last()->text, u"无扩展例句"_qs);
        QCOMPARE(started.prompt().last()->title, u"没有"_qs);
        // The prompt has only an OK button; the window stays open and shown, and no second show is
        // recorded.
        QCOMPARE(started.prompt().last()->buttons, PromptButtons::Ok);
        QVERIFY(chooser.view.lines.isEmpty());
        QVERIFY(chooser.logic.isOpen());
        QVERIFY(chooser.view.shown);
        QCOMPARE(chooser.shows, QList<bool> { true });
    }

    void playStopsAtTheCurrentRowsEnd()
    {
        StartedCore started(walkSentences);
        Chooser chooser(started);
        FakePlayer &player = started.player;
        QVERIFY(chooser.logic.openExtended(u"walk"_qs));
        chooser.logic.selectRow(0);
        chooser.logic.play();
        // Play starts row 0's recording at its stored start time.
        QCOMPARE(player.played, started.fixture.folders.app() + u"/lesson1.mp3"_qs);
        QCOMPARE(player.at, 1234.567);
        QVERIFY(chooser.logic.stopTimerActive());
        // At 1236.2, before the row's end at 1236.25, a tick leaves it playing.
        player.at = 1236.2;
        chooser.logic.stopTick();
        QVERIFY(player.playing);
        // Reaching the end, the tick stops both the player and the timer.
        player.at = 1236.25;
        chooser.logic.stopTick();
        QVERIFY(!player.playing);
        QVERIFY(!chooser.logic.stopTimerActive());

        // The player stops by itself at the end it was given; the timer then stops too.
        chooser.logic.play();
        // A second play hands the row's end to the player as well.
        QCOMPARE(player.end, 1236.25);
        // The player has stopped by itself, so the next tick only has the timer left to stop.
        player.playing = false;
        chooser.logic.stopTick();
        QVERIFY(!chooser.logic.stopTimerActive());

        // A row whose end time is 0 plays to the end of its recording.
        chooser.logic.selectRow(1);
        chooser.logic.play();
        // End 0 reaches the player unchanged and no stop timer runs.
        QCOMPARE(player.end, 0.0);
        QVERIFY(!chooser.logic.stopTimerActive());
    }

    void libraryManagerStart_data()
    {
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QString>("programs");
        QTest::newRow("started") << true << QString();
        // The fake starter reports failure, as when the program file is not there.
        QTest::newRow("program missing") << false << QString();
        // The installed programs: Quorlen lies beside Brisvane, not in the user's folder.
        QTest::newRow("installed") << true << u"/usr/lib/brisvane"_qs;
    }
    void libraryManagerStart()
    {
        QFETCH(bool, starts);
        QFETCH(QString, programs);
        StartedCore started([](RecordStore &, const QString &) {}, programs);
        FakeStarter starter;
        starter.starts = starts;
        // The result is the starter's own; the program is tried either way.
        QCOMPARE(started.core().startLibraryManager(starter), starts);
        // The program lies in `programs` when given, else in the application folder.
        const QString program
            = (programs.isEmpty() ? started.fixture.folders.app() : programs) + u"/quorlen"_qs;
        QCOMPARE(starter.program, program);
        QCOMPARE(starter.arguments, QStringList { u"按例句管理"_qs });
        if (starts) {
            QVERIFY(started.prompt().records().isEmpty());
            return;
        }
        // A failed start shows one question prompt naming the full program path and asking to run
        // the manager by hand.
        QCOMPARE(started.prompt().records().size(), 1);
        QCOMPARE(started.prompt().last()->text,
            u"未找到例句管理程序："_qs + program + u"\n请手动运行例句库管理程序"_qs);
        QCOMPARE(started.prompt().last()->title, u"问题"_qs);
    }
};

QTEST_MAIN(SentenceChooserTest)
#include "test_sentence_chooser.moc"

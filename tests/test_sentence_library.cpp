// The sentence library: lesson filter and sentence query, the lookups over a real sample.mdb
// (lessons first, then the dictionary), "S" through the word list logic, a library that fails,
// and the index against the plain walk.

#include "SessionFixture.h"
#include "WordFixture.h"

#include "sentences/SentenceLibrary.h"
#include "sentences/SentenceMatcher.h"
#include "shell/LibrarySentenceLookup.h"

#include "TestFiles.h"

#include <QRandomGenerator>

namespace {

// A sentence library in a temporary folder.
class Library
{
public:
    // Creates a sample store in the temporary folder, then opens it with the same default
    // password. Every add* helper and query below writes through this open `store`.
    Library()
    {
        const QString password = SettingsStore::defaultText(Setting::StorePassword);
        QString error;
        QVERIFY2(RecordStore::create(path(u"sample.mdb"_qs), password, StoreKind::Sample, &error),
            qPrintable(error));
        QVERIFY(store.open(path(u"sample.mdb"_qs), password));
    }

    QString path(const QString &name) const { return m_folder.filePath(name); }

    // Adds a lesson row and returns its id. A `noSearch` of 1 marks the lesson to be left out of
    // searches, as the filter tests show. Returns 0 when the id query gives no record set.
    qint32 addLesson(int noSearch = 0)
    {
        // QVERIFY returns from the function it sits in, which only compiles inside a void
        // function. The lambda gives it one, so a failed insert ends the lambda and `addLesson`
        // still goes on to return a value.
        [&] {
            QVERIFY(store.execute(
                u"INSERT INTO book (name, NoSearch) VALUES (?, ?)"_qs, { u"课文"_qs, noSearch }));
        }();
        // Takes the largest id as the new row's, so this relies on each insert getting a larger id
        // than every earlier row.
        std::unique_ptr<RecordSet> rows = store.openRecordSet(u"SELECT max(id) AS id FROM book"_qs);
        return rows ? qint32(rows->Fields(u"id"_qs).toInt()) : 0;
    }
    // Values are bound in column order: book, sentence, start, end, file. Nothing checks that
    // `book` names an existing lesson row, and several tests add sentences to lessons that have
    // none.
    void addSentence(qint32 book, const QString &sentence, const QString &file = {},
        double start = 0, double end = 0)
    {
        QVERIFY2(store.execute(u"INSERT INTO ludra (book, sentence, starttime, endtime, file) "
                               u"VALUES (?, ?, ?, ?, ?)"_qs,
                     { book, sentence, start, end, file }),
            qPrintable(store.errorMessage()));
    }
    // Adds a dictionary row. The lookups find it by `word` without regard to letter case.
    void addLongman(const QString &word, const QString &sentence, const QString &soundfile)
    {
        QVERIFY(
            store.execute(u"INSERT INTO longman (word, sentence, soundfile) VALUES (?, ?, ?)"_qs,
                { word, sentence, soundfile }));
    }
    // Returns the sentences in the order `searchableSentences` yields them. A failed query gives
    // the single entry "FAILED", so a comparison against an expected list shows the failure
    // instead of passing as an empty result.
    QStringList sentencesOf(const LessonFilter &filter)
    {
        QStringList texts;
        const std::optional<QList<SentenceRecord>> rows
            = SentenceLibrary::searchableSentences(store, filter);
        if (!rows)
            return { u"FAILED"_qs };
        for (const SentenceRecord &row : *rows)
            texts << row.sentence;
        return texts;
    }

private:
    // Declared before `store`, so the folder is created first and removed only after the store has
    // been destroyed.
    QTemporaryDir m_folder;

public:
    RecordStore store;
};

// A word list over a real library: WordFixture's list and editor, the library's lookups.
struct LibraryWords
{
    // Connects the lookup to the word fixture, marks the library in use and makes the library's
    // temporary folder the voice folder, with a trailing slash.
    LibraryWords()
    {
        f.useSentenceLookup(lookup);
        f.state.LibraryInUse = true;
        f.state.MainVoiceFolder = library.path(QString()) + u'/';
    }
    WordFixture f;
    Library library;
    // `f` and `library` are declared earlier and so are built first; the lookup takes references
    // to their state, settings, store and prompt.
    LibrarySentenceLookup lookup { f.state, *f.settings, library.store, f.prompt };
};

// One `addludra` result, reduced to what can be compared with == and printed when a QCOMPARE
// fails.
struct FoundSentence
{
    bool found = false;
    QString sentence;
    QString recording;
    int matchClass = 0;

    bool operator==(const FoundSentence &) const = default;
};

// QTest finds this overload for QCOMPARE failure output because it sits in the same namespace as
// `FoundSentence`. For example: `found "He walked home." /l/1.mp3 class 1`.
char *toString(const FoundSentence &found)
{
    return QTest::toString(
        u"%1 \"%2\" %3 class %4"_qs
            .arg(found.found ? u"found"_qs : u"none"_qs, found.sentence, found.recording)
            .arg(found.matchClass));
}

} // namespace

class SentenceLibraryTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lessonFilterNamesTheSearchedLessons_data()
    {
        // `noSearch` holds one flag per lesson, added in order, so the lessons get ids 1, 2, 3.
        // For example, { 0, 1, 0 } leaves lesson 2 out and gives " where book=1 or book=3".
        QTest::addColumn<QList<int>>("noSearch");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("sentences");
        QTest::newRow("no lesson")
            << QList<int> {} << QString() << QStringList { u"one"_qs, u"two"_qs, u"three"_qs };
        QTest::newRow("all searched")
            << QList<int> { 0, 0, 0 } << u" where book=1 or book=2 or book=3"_qs
            << QStringList { u"one"_qs, u"two"_qs, u"three"_qs };
        QTest::newRow("one left out") << QList<int> { 0, 1, 0 } << u" where book=1 or book=3"_qs
                                      << QStringList { u"one"_qs, u"three"_qs };
        // With every lesson left out, the filter is a bare " where " and no sentence is returned.
        // With no lesson rows at all, the filter is empty and every sentence is returned.
        QTest::newRow("all left out") << QList<int> { 1, 1, 1 } << u" where "_qs << QStringList {};
    }
    void lessonFilterNamesTheSearchedLessons()
    {
        QFETCH(QList<int>, noSearch);
        QFETCH(QString, filter);
        QFETCH(QStringList, sentences);
        Library library;
        for (const int flag : noSearch)
            library.addLesson(flag);
        // Sentences of lessons 1 to 3, whether or not their lesson rows exist.
        library.addSentence(1, u"one"_qs);
        library.addSentence(2, u"two"_qs);
        library.addSentence(3, u"three"_qs);

        LessonFilter built;
        // The stale text proves that `BuildLessonFilter` replaces the filter instead of appending
        // to it.
        built.text = u"stale"_qs;
        QVERIFY(SentenceLibrary::BuildLessonFilter(library.store, built));
        QCOMPARE(built.text, filter);
        // The query is the fixed table select with the filter text appended as it stands.
        QCOMPARE(SentenceQuery(built).text(), u"Select * from ludra "_qs + filter);
        QCOMPARE(library.sentencesOf(built), sentences);
    }

    void coreBuildsTheFilterAtStart()
    {
        SessionFixture fixture(SessionFixture::WordStore | SessionFixture::SentenceLibrary);
        {
            Library library;
            Q_UNUSED(library);
        }
        // Lesson 'a' (id 1) is left out and 'b' (id 2) is searched. The store is closed again
        // before the core starts, so the core opens it on its own.
        RecordStore store;
        QVERIFY(store.open(
            fixture.folders.sentenceLibrary(), SettingsStore::defaultText(Setting::StorePassword)));
        QVERIFY(store.execute(u"INSERT INTO book (name, NoSearch) VALUES ('a', 1), ('b', 0)"_qs));
        QVERIFY(store.execute(u"INSERT INTO ludra (book, sentence) VALUES (1, 'I walk.'), "
                              u"(2, 'We walk.')"_qs));
        store.close();

        SessionFixture::Parts parts(fixture.folders);
        SessionSteps steps;
        parts.attachHeadless(steps);
        QVERIFY(parts.core.start());
        QCOMPARE(parts.core.state().LessonFilter.text, u" where book=2"_qs);
        // The left-out lesson's sentence comes first in the table but never reaches the matcher.
        const std::optional<SentenceMatch> found = parts.core.sentenceLookup().addludra(u"walk"_qs);
        QVERIFY(found);
        QCOMPARE(found->sentence, u"We walk."_qs);
        // 1000 is the grade for the phrase standing as a whole word, as in "We walk.".
        QCOMPARE(int(found->matchClass), 1000);
    }

    void lookupPrefersLessonSentencesWithRecordings_data()
    {
        // `recordingExists` decides whether lesson.mp3 is written, `checkFile` turns on the check
        // for it, and `dictionary` decides whether the dictionary row exists. The two use* columns
        // pick the sources.
        QTest::addColumn<bool>("recordingExists");
        QTest::addColumn<bool>("checkFile");
        QTest::addColumn<bool>("dictionary");
        QTest::addColumn<bool>("useLessons");
        QTest::addColumn<bool>("useDictionary");
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("recording");
        QTest::addColumn<int>("matchClass");
        QTest::addColumn<double>("start");

        const QString lesson = u"He walked home."_qs;
        const QString dictionary = u"Let's \"walk\" together."_qs;
        // "Sidewalks are wide." comes first but grades 0, because "walk" is inside a word. "He
        // walked home." grades 1, with its stretch 2.5 to 4, and then the dictionary is not
        // consulted.
        QTest::newRow("recorded lesson sentence, dictionary not asked")
            << true << true << true << true << true << lesson << u"lesson.mp3"_qs << 1 << 2.5;
        QTest::newRow("recording not checked")
            << false << false << true << true << true << lesson << u"lesson.mp3"_qs << 1 << 2.5;
        QTest::newRow("missing recording: the dictionary's sentence")
            << false << true << true << true << true << dictionary << u"walk.mp3"_qs << 1000 << 0.0;
        // With the recording missing and no dictionary row, the lesson sentence is stored anyway,
        // without a recording and with class 0.
        QTest::newRow("missing recording, no dictionary row")
            << false << true << false << true << true << lesson << QString() << 0 << 0.0;
        QTest::newRow("dictionary only")
            << true << true << true << false << true << dictionary << u"walk.mp3"_qs << 1000 << 0.0;
        QTest::newRow("neither source")
            << true << true << true << false << false << QString() << QString() << 0 << 0.0;
        QTest::newRow("nothing found")
            << true << true << false << false << true << QString() << QString() << 0 << 0.0;
    }
    void lookupPrefersLessonSentencesWithRecordings()
    {
        QFETCH(bool, recordingExists);
        QFETCH(bool, checkFile);
        QFETCH(bool, dictionary);
        QFETCH(bool, useLessons);
        QFETCH(bool, useDictionary);
        QFETCH(QString, sample);
        QFETCH(QString, recording);
        QFETCH(int, matchClass);
        QFETCH(double, start);

        LibraryWords w;
        const QString lessonFile = w.library.path(u"lesson.mp3"_qs);
        if (recordingExists)
            writeFile(lessonFile, "mp3");
        // The dictionary's recording always exists; only the lesson recording varies by row.
        writeFile(w.library.path(u"walk.mp3"_qs), "mp3");
        const qint32 book = w.library.addLesson();
        w.library.addSentence(book, u"Sidewalks are wide."_qs, lessonFile, 1, 2);
        w.library.addSentence(book, u"He walked home."_qs, lessonFile, 2.5, 4);
        if (dictionary)
            w.library.addLongman(u"WALK"_qs, u"Let's \"walk\" together."_qs, u"walk.mp3"_qs);
        w.f.settings->setOn(Setting::CheckFile, checkFile);
        w.f.settings->setOn(Setting::UseExtSample, useLessons);
        w.f.settings->setOn(Setting::UseLongmanSample, useDictionary);
        w.f.addWords({ u"walk"_qs });
        w.f.start();

        w.f.workspace->autoLookup.searchWordsWithoutSentence();
        const WordRecord row = w.f.rows().first();
        QCOMPARE(row.sample, sample);
        // The stored recording is the full path inside the library folder.
        QCOMPARE(row.samplesound, recording.isEmpty() ? QString() : w.library.path(recording));
        QCOMPARE(int(row.matchclass), matchClass);
        QCOMPARE(row.starttime, start);
        // The end time of 4 comes only with the lesson sentence; every other outcome leaves both
        // times at 0.
        QCOMPARE(row.endtime, start > 0 ? 4.0 : 0.0);
        // No row of this table shows a prompt.
        QVERIFY(w.f.prompt.records().isEmpty());
    }

    void searchButtonLooksUpWordsWithoutSentence()
    {
        LibraryWords w;
        const qint32 book = w.library.addLesson();
        w.library.addSentence(book, u"He walked home."_qs, u"/l/1.mp3"_qs);
        w.library.addSentence(book, u"Take good care of it."_qs, u"/l/1.mp3"_qs);
        w.library.addSentence(book, u"Look after yourself."_qs, u"/l/1.mp3"_qs);
        QList<WordRecord> rows;
        for (const QString &word :
            { u"walk"_qs, u"apple"_qs, u"zebra"_qs, u"look after"_qs, u"take care of"_qs }) {
            WordRecord row;
            row.id = int(rows.size()) + 1;
            row.word = word;
            rows << row;
        }
        // Apple already has a sentence with class 1000, so the batch must not touch it.
        rows[1].sample = u"An apple a day."_qs; // has a sentence: left alone
        rows[1].matchclass = 1000;
        w.f.addRows(rows);
        w.f.start();
        // Selects zebra (index 2) and edits its meaning, so the batch first asks whether to save.
        // The queued No discards the edit, which is why the editor is clean afterwards.
        w.f.click(2);
        w.f.editor.setText(EditorBox::Meaning, u"斑马"_qs);
        w.f.prompt.queueAnswer(PromptAnswer::No);

        w.f.workspace->autoLookup.searchWordsWithoutSentence();
        QCOMPARE(w.f.prompt.last()->text, u"单词：3  zebra 已修改，是否保存修改？"_qs);
        QCOMPARE(w.f.window.captions.last(), u"为无例句单词查找例句，请稍候......"_qs);
        QCOMPARE(w.f.window.progress, (QList<int> { 0, 0, 20, 40, 60 }));
        QVERIFY(!w.f.window.panelShown);
        QVERIFY(!w.f.window.wordLabelVisible);
        QVERIFY(w.f.window.importControlsEnabled);
        QVERIFY(!w.f.window.listBusy);
        QVERIFY(w.f.state.TrackEdits);
        QVERIFY(!w.f.state.EditorDirty);

        // By match class, the words without sentence first; the store's order within a class.
        QCOMPARE(w.f.lineTexts(),
            (QStringList { u"3  zebra"_qs, u"1  walk"_qs, u"5  take care of"_qs, u"2  apple"_qs,
                u"4  look after"_qs }));
        QCOMPARE(w.f.workspace->list.runOrder(), RunOrder::ByWord);
        QCOMPARE(w.f.list.currentIndex(), 0);
        QCOMPARE(w.f.editor.text(EditorBox::Word), u"zebra"_qs);
        QCOMPARE(w.f.rows().at(1).sample, u"An apple a day."_qs);
        QCOMPARE(w.f.rows().at(4).sample, u"Take good care of it."_qs);
    }

    // A sentence whose stretch ends where it starts (or before) has nothing to cut: neither the
    // batch lookup nor the single one gives it, the next match is taken.
    void sentencesWithAnEmptyStretchAreNeverGiven()
    {
        LibraryWords w;
        const qint32 book = w.library.addLesson();
        // A stretch from 28.08 to 28.08 is empty, and one from 31 to 30 runs backwards; both are
        // skipped for the third sentence.
        w.library.addSentence(book, u"I walk to school."_qs, u"/l/1.mp3"_qs, 28.08, 28.08);
        w.library.addSentence(book, u"We walk home."_qs, u"/l/1.mp3"_qs, 31, 30);
        w.library.addSentence(book, u"He walked home."_qs, u"/l/1.mp3"_qs, 2.5, 4);
        w.f.addWords({ u"walk"_qs });
        w.f.start();
        const std::optional<SentenceMatch> single = w.lookup.addludra(u"walk"_qs);
        QVERIFY(single);
        QCOMPARE(single->sentence, u"He walked home."_qs);
        w.f.workspace->autoLookup.searchWordsWithoutSentence();
        QCOMPARE(w.f.rows().first().sample, u"He walked home."_qs);
        QCOMPARE(w.f.rows().first().starttime, 2.5);
    }

    // A library that fails every query is shown once per batch, not once for each word and
    // source; a single lookup outside a batch shows it each time.
    void libraryFailureIsShownOncePerBatch()
    {
        LibraryWords w;
        w.f.addWords({ u"walk"_qs, u"apple"_qs, u"zebra"_qs });
        w.f.start();
        // The tables are dropped after the fixture has started, so only the lookups meet the
        // failure.
        QVERIFY(w.library.store.execute(u"DROP TABLE ludra"_qs));
        QVERIFY(w.library.store.execute(u"DROP TABLE longman"_qs));

        for (int batch = 1; batch <= 2; ++batch) {
            w.f.workspace->autoLookup.searchWordsWithoutSentence();
            // The prompt count grows by one per batch, to 1 and then 2, however many words and
            // sources the batch tries.
            QCOMPARE(w.f.prompt.records().size(), batch);
            QCOMPARE(w.f.prompt.last()->title, u"Error"_qs);
            QCOMPARE(w.f.prompt.last()->icon, PromptIcon::Critical);
            // The cause, not the general message: the read's own transaction keeps it.
            QCOMPARE(w.f.prompt.last()->text, u"找不到输入表或查询 'ludra'。"_qs);
        }
        // A failed batch keeps every word and writes no sentence.
        QCOMPARE(w.f.storedWords(), (QStringList { u"walk"_qs, u"apple"_qs, u"zebra"_qs }));
        for (const WordRecord &row : w.f.rows())
            QCOMPARE(row.sample, QString());

        w.f.prompt.clear();
        QVERIFY(!w.lookup.addludra(u"walk"_qs));
        QVERIFY(!w.lookup.longmanSentence(u"walk"_qs));
        // Outside a batch, each failing call shows its own prompt: two calls give two prompts.
        QCOMPARE(w.f.prompt.records().size(), 2);
    }

    void nothingIsLookedUpWithoutTheLibrary()
    {
        LibraryWords w;
        // The sentence would match, so an empty result below can only come from the library being
        // switched off.
        w.library.addSentence(1, u"I walk."_qs);
        w.f.addWords({ u"walk"_qs });
        w.f.start();
        // Switched off after start, so the flag is read at lookup time.
        w.f.state.LibraryInUse = false;
        w.f.workspace->autoLookup.searchWordsWithoutSentence();
        QVERIFY(w.f.window.captions.isEmpty());
        QCOMPARE(w.f.rows().first().sample, QString());
        QVERIFY(!w.lookup.addludra(u"walk"_qs));
        QVERIFY(!w.lookup.longmanSentence(u"walk"_qs));
    }

    void valuesHoldingQuotesAreBound_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("found");
        // The dictionary lookup ignores letter case, but it matches whole values only: "apples"
        // does not find "apple".
        QTest::newRow("letter case") << u"apple"_qs << u"Apple"_qs << true;
        QTest::newRow("double quote") << u"say \"hi\""_qs << u"SAY \"HI\""_qs << true;
        QTest::newRow("quote and apostrophe") << u"\"o'clock\""_qs << u"\"o'clock\""_qs << true;
        QTest::newRow("other word") << u"apple"_qs << u"apples"_qs << false;
    }
    void valuesHoldingQuotesAreBound()
    {
        QFETCH(QString, stored);
        QFETCH(QString, asked);
        QFETCH(bool, found);
        Library library;
        library.addLongman(stored, u"A \"quoted\" sentence."_qs, u"s.mp3"_qs);
        const qint32 book = library.addLesson();
        library.addSentence(book, u"She said \"hi\" and left."_qs, u"/x/\"odd\".mp3"_qs);

        bool ok = false;
        const std::optional<LongmanRecord> entry
            = SentenceLibrary::longmanSentence(library.store, asked, &ok);
        // `ok` reports that the query ran, separately from whether a row was found, so it is true
        // in the "other word" row too.
        QVERIFY(ok);
        QCOMPARE(entry.has_value(), found);
        if (found)
            QCOMPARE(entry->sentence, u"A \"quoted\" sentence."_qs);

        // The recording path holds double quotes, and the sentence differs from the stored one
        // only in letter case. One row is still found, so both values are bound and the sentence
        // comparison ignores case.
        std::unique_ptr<RecordSet> rows
            = library.store.openRecordSet(LibraryQuery::SentenceOfRecording,
                { u"/x/\"odd\".mp3"_qs, u"she said \"HI\" and left."_qs });
        QVERIFY(rows);
        QCOMPARE(rows->RecordCount(), 1);
    }

    // The index finds what the plain walk of SentenceQuery finds, for every kind of phrase and
    // every setting that changes the matcher, on a library made at random (fixed seed).
    void indexFindsWhatTheWalkFinds()
    {
        LibraryWords w;
        // A fixed seed gives the same library and phrases on every run.
        QRandomGenerator random(20240611);
        const QStringList vocabulary = { u"walk"_qs, u"walked"_qs, u"sidewalk"_qs, u"look"_qs,
            u"after"_qs, u"take"_qs, u"care"_qs, u"of"_qs, u"a"_qs, u"an"_qs, u"the"_qs, u"run"_qs,
            u"runner"_qs, u"don't"_qs, u"café"_qs, u"x2"_qs, u"book"_qs, u"keep"_qs, u"up"_qs,
            u"with"_qs, u"go"_qs, u"on"_qs, u"home"_qs, u"Apple"_qs, u"中文"_qs, u"say"_qs,
            u"\"cheese\""_qs, u"it's"_qs, u"up-to-date"_qs, u"straße"_qs };
        // The plain space appears three times, so it is picked for three of every nine separators.
        const QStringList separators = { u" "_qs, u" "_qs, u" "_qs, u", "_qs, u"-"_qs, u"'"_qs,
            u"2"_qs, u". "_qs, u"  "_qs };
        const auto pick = [&random](const QStringList &list) {
            return list.at(int(random.bounded(quint32(list.size()))));
        };
        const auto cased = [&random](const QString &word) {
            // Values 0 and 1 give upper case and a capital first letter; 2 and 3 leave the word as
            // it is, so half the words keep their spelling.
            switch (random.bounded(4)) {
            case 0:
                return word.toUpper();
            case 1:
                return word.left(1).toUpper() + word.mid(1);
            default:
                return word;
            }
        };

        const qint32 searched = w.library.addLesson();
        const qint32 leftOut = w.library.addLesson(1);
        const qint32 alsoSearched = w.library.addLesson();
        // Lesson 99 has no lesson row. Each sentence goes to one of the four books with equal
        // chance, so the lesson filter matters.
        const QList<qint32> books = { searched, leftOut, alsoSearched, 99 };
        // One transaction around the 300 inserts.
        QVERIFY(w.library.store.execute(u"BEGIN"_qs));
        for (int i = 0; i < 300; ++i) {
            QString sentence;
            // A sentence has 0 to 10 words, so empty sentences occur. Its stretch, i to i + 1, is
            // never empty.
            const int words = int(random.bounded(11));
            for (int k = 0; k < words; ++k)
                sentence += (k ? pick(separators) : QString()) + cased(pick(vocabulary));
            w.library.addSentence(
                books.at(int(random.bounded(4))), sentence, u"/l/%1.mp3"_qs.arg(i), i, i + 1);
        }
        QVERIFY(w.library.store.execute(u"COMMIT"_qs));
        // Built after the sentences are in, into the state the lookup reads.
        QVERIFY(SentenceLibrary::BuildLessonFilter(w.library.store, w.f.state.LessonFilter));

        // Fixed edge cases come first: an empty or blank phrase, part of a word, a single letter,
        // an absent word, trailing spaces, an apostrophe, non-ASCII letters, and "STRASSE" against
        // the stored "straße".
        QStringList phrases = { QString(), u" "_qs, u"wal"_qs, u"e"_qs, u"zzz"_qs, u"Walk  "_qs,
            u"don't"_qs, u"café"_qs, u"STRASSE"_qs };
        while (phrases.size() < 120) {
            QStringList words;
            // Half the phrases have 1 or 2 words; the rest have 1 to 7.
            const int count = 1 + int(random.bounded(random.bounded(2) ? 2 : 7));
            for (int k = 0; k < count; ++k)
                words << cased(pick(vocabulary));
            phrases << words.join(u' ');
        }

        const auto find = [&w](const QString &phrase) {
            // Setting 77 first means that a lookup which leaves the class unchanged can be told
            // apart from one that sets it.
            w.lookup.setCurrentMatchClass(77);
            const std::optional<SentenceMatch> match = w.lookup.addludra(phrase);
            FoundSentence found;
            found.found = match.has_value();
            if (match) {
                found.sentence = match->sentence;
                found.recording = match->recording;
            }
            found.matchClass = w.lookup.currentMatchClass();
            return found;
        };
        int matches = 0;
        int misses = 0;
        // Bit 1 turns on fuzzy search, bit 2 turns on key-word matching with the chooser shown,
        // and bit 4 turns on the import's exact match. Each of the 8 combinations runs the 120
        // phrases, first one by one, then inside a batch, so 960 comparisons feed the two counts.
        for (int combination = 0; combination < 8; ++combination) {
            w.f.settings->setOn(Setting::FuzzySearch, combination & 1);
            w.f.settings->setOn(Setting::KeyWordMatch, combination & 2);
            w.lookup.matcher().chooserShowing = combination & 2;
            w.lookup.setImportExactMatch(combination & 4);

            QList<FoundSentence> walked;
            for (const QString &phrase : std::as_const(phrases))
                walked << find(phrase);
            w.lookup.beginBatch();
            for (qsizetype i = 0; i < phrases.size(); ++i) {
                QCOMPARE(find(phrases.at(i)), walked.at(i));
                (walked.at(i).found ? matches : misses) += 1;
            }
            w.lookup.endBatch();
        }
        // Enough of both outcomes to mean something.
        QVERIFY2(matches > 100 && misses > 100, qPrintable(u"%1 %2"_qs.arg(matches).arg(misses)));
    }
};

QTEST_GUILESS_MAIN(SentenceLibraryTest)
#include "test_sentence_library.moc"

// Speed of "S": words without sentences looked up in a library of lesson sentences, by the
// indexed lookup of the program and by the plain walk (one run of the sentence query and one
// scan with `search` per word). Both must give every word the same sentence and class. The
// library is made up: a few thousand invented words with a Zipf-like frequency, sentences of
// 6 to 15 words; some lookup words occur early, some only near the end, some never, and some
// are phrases. Run by hand; prints seconds.
//   bench_sentence_lookup [words [sentences]]   (default 2000 and 100000)

#include "ScriptedPrompt.h"
#include "base/EditorBoxes.h"
#include "base/MemoryAidLookup.h"
#include "base/ProgramState.h"
#include "base/WordRecord.h"
#include "sentences/SentenceLibrary.h"
#include "sentences/SentenceMatcher.h"
#include "settings/SettingsStore.h"
#include "shell/LibrarySentenceLookup.h"
#include "shell/WordListView.h"
#include "shell/WordListWindow.h"
#include "shell/WordWorkspace.h"
#include "store/RecordStore.h"
#include "voice/RealVoiceLibrary.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Size of the Zipf vocabulary. m_cumulative gets one entry per rank, and zipfWord clamps the rank
// it finds to VocabularySize - 1.
constexpr int VocabularySize = 4000;
// Number of book rows. fillLibrary spreads the sentences evenly over them, so 100000 sentences
// give each lesson 2500 consecutive sentences.
constexpr int Lessons = 40;
// The only lesson stored with NoSearch true. BuildLessonFilter reads these flags into
// state.LessonFilter, and the walk is given that filter.
constexpr int LeftOutLesson = 7;

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// All text comes from one generator with a fixed seed. The same arguments and the same order of
// calls therefore give the same library and lookup words on each run. The constructor fills the
// word lists and weights that sentence and lookupWords draw from.
class TextMaker
{
public:
    explicit TextMaker(int sentences)
        : m_sentences(sentences)
    {
        // One taken set is shared by the three distinctWords calls, so vocabulary, late words and
        // never words have no word in common. Because sentence draws only from the vocabulary, the
        // late words and numbers, a never word stands in no sentence.
        QSet<QString> taken;
        m_vocabulary = distinctWords(VocabularySize, &taken);
        m_lateWords = distinctWords(300, &taken);
        m_neverWords = distinctWords(300, &taken);
        // Running sum of 1/(rank+1)^1.05. Rank 0 has weight 1 and rank 1 about 0.483, so
        // m_cumulative starts 1, 1.483 and rank 0 is drawn most often.
        double sum = 0;
        for (int rank = 0; rank < VocabularySize; ++rank) {
            sum += 1.0 / std::pow(rank + 1, 1.05);
            m_cumulative.push_back(sum);
        }
    }

    QString sentence(int index)
    {
        // bounded(10) gives 0..9, so a sentence has 6 to 15 words.
        const int length = 6 + int(m_random.bounded(10));
        QStringList words;
        for (int i = 0; i < length; ++i)
            words << zipfWord();
        // The late words occur only in the last tenth of the library.
        if (index >= m_sentences * 9 / 10 && m_random.bounded(100) < 3)
            words[int(m_random.bounded(length))] = pick(m_lateWords);
        // In about 5 of 100 sentences one word becomes a number from 0 to 99, which is never a
        // lookup word.
        if (m_random.bounded(100) < 5)
            words[int(m_random.bounded(length))] = QString::number(m_random.bounded(100));
        // Only the first letter of the first word is raised to upper case, so that word differs in
        // case from its vocabulary entry.
        QString text = words.at(0).left(1).toUpper() + words.at(0).mid(1);
        // About 8 in 100 gaps get a comma, which lookupWords strips again from phrases cut out of
        // sentences.
        for (int i = 1; i < length; ++i)
            text += (m_random.bounded(100) < 8 ? QStringLiteral(", ") : QStringLiteral(" "))
                + words.at(i);
        // "." is listed twice, so about half the sentences end in a period and a quarter each in
        // "?" and "!".
        static const QStringList ends = { QStringLiteral("."), QStringLiteral("."),
            QStringLiteral("?"), QStringLiteral("!") };
        return text + pick(ends);
    }

    // Single words (common, rare, late, never) and phrases, mixed.
    QStringList lookupWords(int count, const QStringList &sentences)
    {
        QStringList words;
        for (int i = 0; i < count; ++i) {
            // In each block of 20 words, kinds 0..7 give 8 vocabulary words, 8..10 give 3 late
            // words, 11..13 give 3 never words, 14..17 give 4 made-up phrases and 18..19 give 2
            // phrases cut from sentences.
            const int kind = i % 20;
            if (kind < 8) {
                words << pick(m_vocabulary);
            } else if (kind < 11) {
                words << pick(m_lateWords);
            } else if (kind < 14) {
                words << pick(m_neverWords);
            } else if (kind < 18) {
                QStringList phrase;
                // Phrase length is 2 to 4. Even positions are Zipf-weighted and odd positions
                // uniform over the vocabulary.
                const int length = 2 + int(m_random.bounded(3));
                for (int k = 0; k < length; ++k)
                    phrase << (k % 2 ? pick(m_vocabulary) : zipfWord());
                words << phrase.join(u' ');
            } else {
                // Two or three words as they stand in some sentence.
                QStringList inSentence = pick(sentences).split(u' ');
                // The length is at most the number of space-separated tokens, and is 2 or 3
                // otherwise.
                const int length = std::min(int(inSentence.size()), 2 + int(m_random.bounded(2)));
                // The start is 0..size-length, so the slice stays inside the sentence. For
                // example, 10 tokens and length 3 give a start from 0 to 7.
                const int from = int(m_random.bounded(int(inSentence.size()) - length + 1));
                // Commas are removed and the phrase is lowered. A slice that reaches the sentence
                // end keeps the final ".", "?" or "!".
                words << inSentence.mid(from, length).join(u' ').remove(u',').toLower();
            }
        }
        // The shuffle uses the same seeded generator, so the kinds are mixed, not in a cycle of
        // 20. The ids given in fillWords follow this shuffled order.
        std::shuffle(words.begin(), words.end(), m_random);
        return words;
    }

private:
    QString madeUpWord()
    {
        // 2 + 0..3 + 0..4 gives 2 to 9 letters, with middle lengths more likely than the extremes.
        const int length = 2 + int(m_random.bounded(4)) + int(m_random.bounded(5));
        QString word;
        for (int i = 0; i < length; ++i)
            word += QChar(u'a' + int(m_random.bounded(26)));
        return word;
    }
    // Draws words until count of them are not yet in taken, adding each to taken so later calls
    // skip it too.
    QStringList distinctWords(int count, QSet<QString> *taken)
    {
        QStringList words;
        while (words.size() < count) {
            const QString word = madeUpWord();
            if (!taken->contains(word)) {
                taken->insert(word);
                words << word;
            }
        }
        return words;
    }
    // A uniform value below the total weight is mapped by upper_bound to the first rank whose
    // running sum exceeds it. For example, 1.2 lies between 1 and 1.483 and gives rank 1.
    QString zipfWord()
    {
        const double wanted = m_random.generateDouble() * m_cumulative.back();
        const auto rank = std::upper_bound(m_cumulative.cbegin(), m_cumulative.cend(), wanted)
            - m_cumulative.cbegin();
        return m_vocabulary.at(std::min(int(rank), VocabularySize - 1));
    }
    QString pick(const QStringList &list)
    {
        // bounded gives 0..size-1, so the list must not be empty.
        return list.at(int(m_random.bounded(quint32(list.size()))));
    }

    // Total sentence count, used only for the last-tenth cutoff in sentence.
    int m_sentences;
    QRandomGenerator m_random { 20240611 };
    QStringList m_vocabulary;
    QStringList m_lateWords;
    QStringList m_neverWords;
    std::vector<double> m_cumulative;
};

// Members are built in declaration order. memoryAids takes noMemoryAids, which is declared before
// it. The constructor builds lookup and words after settings and stores are open. Since words is
// declared last, it is destroyed first, before the lookup, voices and stores it refers to.
struct Bench
{
    QTemporaryDir config;
    QTemporaryDir app;
    std::unique_ptr<SettingsStore> settings;
    RecordStore wordStore;
    RecordStore library;
    ProgramState state;
    ScriptedPrompt prompt;
    PlainWordListView list;
    PlainEditorBoxes editor;
    WordListWindow window;
    // Not opened by this code; the memory aid lookup is built over it as it stands.
    RecordStore noMemoryAids;
    MemoryAidLookup memoryAids { noMemoryAids };
    std::unique_ptr<RealVoiceLibrary> voices;
    std::unique_ptr<LibrarySentenceLookup> lookup;
    std::unique_ptr<WordWorkspace> words;

    Bench()
    {
        // Must happen before openUserStore on the next line, so the settings are looked up under
        // the temporary config folder.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        settings = SettingsStore::openUserStore();
        const QString password = settings->text(Setting::StorePassword);
        // Both stores are created and opened with the same password from the settings.
        const QList<QPair<StoreKind, RecordStore *>> stores
            = { { StoreKind::Word, &wordStore }, { StoreKind::Sample, &library } };
        for (const auto &[kind, store] : stores) {
            const QString path = app.filePath(storeFileName(kind));
            QString error;
            // Create, then open. If either fails, qFatal ends the run with the path and error
            // text.
            if (!RecordStore::create(path, password, kind, &error) || !store->open(path, password))
                qFatal("cannot make %s: %s", qPrintable(path), qPrintable(error));
        }
        voices = std::make_unique<RealVoiceLibrary>(*settings);
        lookup = std::make_unique<LibrarySentenceLookup>(state, *settings, library, prompt);
        // The workspace is given lookup, so the timed "S" goes through the library store.
        words = std::make_unique<WordWorkspace>(WordListContext { state, *settings, prompt,
            wordStore, memoryAids, *voices, list, editor, *lookup, window });
    }

    QStringList fillLibrary(TextMaker &maker, int count)
    {
        // One transaction around all inserts, committed after the last sentence.
        library.execute(QStringLiteral("BEGIN"));
        for (int lesson = 1; lesson <= Lessons; ++lesson) {
            library.execute(QStringLiteral("INSERT INTO book (name, NoSearch) VALUES (?, ?)"),
                { QStringLiteral("Lesson %1").arg(lesson), lesson == LeftOutLesson });
        }
        QStringList sentences;
        for (int i = 0; i < count; ++i) {
            // lesson = 1 + i*40/count. With 100000 sentences, i 0..2499 is lesson 1 and i 99999 is
            // lesson 40. The late-word sentences, from i 90000, fall in lessons 37 to 40.
            const int lesson = 1 + i * Lessons / count;
            sentences << maker.sentence(i);
            // Sentences are timed back to back at 2.5 s each; sentence i runs from i*2.5 to
            // i*2.5+2.5.
            if (!library.execute(QStringLiteral("INSERT INTO ludra (book, sentence, starttime, "
                                                "endtime, file) VALUES (?, ?, ?, ?, ?)"),
                    { lesson, sentences.last(), i * 2.5, i * 2.5 + 2.5,
                        QStringLiteral("/lessons/%1.mp3").arg(lesson) }))
                qFatal("cannot add a sentence: %s", qPrintable(library.errorMessage()));
        }
        library.execute(QStringLiteral("COMMIT"));
        return sentences;
    }

    // Ids 1..n follow the shuffled order. Every word has the same meaning and no sample yet.
    void fillWords(const QStringList &lookupWords)
    {
        wordStore.execute(QStringLiteral("BEGIN"));
        for (int i = 0; i < lookupWords.size(); ++i) {
            wordStore.execute(QStringLiteral("INSERT INTO word (id, word, mean) VALUES (?, ?, ?)"),
                { i + 1, lookupWords.at(i), QStringLiteral("意思") });
        }
        wordStore.execute(QStringLiteral("COMMIT"));
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // toInt gives 0 for text that is not a number, which the next check rejects with exit code 2.
    const int wordCount = args.size() > 1 ? args.at(1).toInt() : 2000;
    const int sentenceCount = args.size() > 2 ? args.at(2).toInt() : 100000;
    if (wordCount <= 0 || sentenceCount <= 0) {
        err() << "usage: bench_sentence_lookup [words [sentences]]\n";
        return 2;
    }

    Bench bench;
    TextMaker maker(sentenceCount);
    // The library is filled first because lookupWords cuts phrases from the returned sentences.
    const QStringList sentences = bench.fillLibrary(maker, sentenceCount);
    bench.fillWords(maker.lookupWords(wordCount, sentences));
    // Reads the book rows just written, so it must follow fillLibrary.
    if (!SentenceLibrary::BuildLessonFilter(bench.library, bench.state.LessonFilter))
        qFatal("cannot read the lessons");
    bench.state.LibraryInUse = true;
    bench.state.ListEventsSuppressed = true;
    // The list is filled while list events are suppressed. Edit tracking is switched on only
    // afterwards, before the timed run.
    bench.words->list.listword();
    bench.state.ListEventsSuppressed = false;
    bench.state.TrackEdits = true;
    out() << wordCount << " words without sentence, " << sentenceCount << " sentences in "
          << Lessons << " lessons (one left out)\n";
    out().flush();

    QElapsedTimer timer;
    timer.start();
    // The timed indexed run. Its sentence, class and sound per word are read back from the word
    // store below.
    bench.words->autoLookup.searchWordsWithoutSentence();
    const double fastSeconds = timer.nsecsElapsed() / 1e9;
    out() << "\"S\" with the index: " << fastSeconds << " s\n";
    out().flush();

    // Read after the timed run, so each row carries what the index stored.
    QList<WordRecord> rows;
    {
        // The record set lives only in this block and is closed before the walk starts.
        std::unique_ptr<RecordSet> set
            = bench.wordStore.openRecordSet(QStringLiteral("Select * from word"));
        for (; set && !set->Eof(); set->MoveNext())
            rows << WordRecord::read(*set);
    }

    // One matcher for every word. CurrentMatchClass is read right after each walk, so it belongs
    // to that word.
    SentenceMatcher matcher(*bench.settings);
    int mismatches = 0;
    int found = 0;
    double walkSeconds = 0;
    // Only firstMatchByWalk is timed. Comparison and printing stay outside walkSeconds.
    for (int i = 0; i < rows.size(); ++i) {
        const WordRecord &row = rows.at(i);
        timer.restart();
        const std::optional<SentenceRecord> walked = SentenceLibrary::firstMatchByWalk(
            bench.library, bench.state.LessonFilter, row.word, matcher);
        walkSeconds += timer.nsecsElapsed() / 1e9;
        const QString sentence = walked ? walked->sentence : QString();
        // With no match, both the sentence and the class count as empty, so the index must leave
        // the sample empty and the class 0 as well.
        const int matchClass = walked ? matcher.CurrentMatchClass : 0;
        found += walked ? 1 : 0;
        // A word mismatches on a different sentence or class. When the walk found a sentence, the
        // sound file must also match.
        if (sentence != row.sample || matchClass != row.matchclass
            || (walked && walked->file != row.samplesound)) {
            // Every mismatch is counted, but only the first 10 are printed.
            if (++mismatches <= 10)
                err() << "MISMATCH " << row.word << ": walk \"" << sentence << "\" " << matchClass
                      << ", index \"" << row.sample << "\" " << row.matchclass << "\n";
        }
        // Progress goes to stderr every 100 words, so stdout keeps only the results.
        if ((i + 1) % 100 == 0) {
            err() << "walk: " << i + 1 << " words, " << walkSeconds << " s\n";
            err().flush();
        }
    }

    out() << "plain walk: " << walkSeconds << " s\n";
    out() << "found a sentence for " << found << " of " << rows.size() << " words\n";
    out() << "index is " << walkSeconds / fastSeconds << " times faster; "
          << (mismatches == 0 ? QStringLiteral("same sentence and class for every word")
                              : QStringLiteral("%1 MISMATCHES").arg(mismatches))
          << "\n";
    // Exit code 1 on any mismatch.
    return mismatches == 0 ? 0 : 1;
}

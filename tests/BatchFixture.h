/*
 * Builds a batch-run test bed on top of AudioFixture: the constructor creates and opens a word
 * store and a memory-aid store, marks both as usable in the program state, registers one catch-all
 * speech clip and only then makes the BatchRun over the shared context. Tests fill the word table
 * with addWord or addWords, pass options(n) to the run, and inspect the output folder, the
 * temporary folder or the run's own file list.
 */
#pragma once

// A word store, a memory-aid store and a batch run over the audio fixture's fake speech engine,
// whose every clip is a quarter second of tone.
#include "AudioFixture.h"
#include "TestTexts.h"

#include "audio/BatchRun.h"
#include "base/MemoryAidLookup.h"
#include "base/WordRecord.h"
#include "platform/AnsiText.h"
#include "store/RecordStore.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace batchfixture {

// A short tone: something the encoder has to work on.
inline QByteArray tone(int sampleCount)
{
    // 4000 samples of a 440 Hz sine at amplitude 8000 over 16000 samples a second, e.g. sample 10
    // is about 8000 × sin(1.728) ≈ 7903.
    QByteArray data(sampleCount * 2, '\0');
    for (int i = 0; i < sampleCount; ++i)
        qToLittleEndian<qint16>(
            qint16(8000 * std::sin(i * 2 * M_PI * 440 / 16000)), data.data() + 2 * i);
    return data;
}

inline QString numbered(int i)
{
    // Zero-padded to two digits, e.g. 3 gives "w03", so names up to 99 sort in number order.
    return u"w%1"_s.arg(i, 2, 10, QLatin1Char('0'));
}

inline QStringList lrcLines(const QString &path)
{
    QStringList lines;
    AnsiText::readLines(path, &lines);
    return lines;
}

} // namespace batchfixture

using namespace batchfixture;

class BatchFixture : public AudioFixture
{
public:
    BatchFixture()
    {
        const QString password = settings->text(Setting::StorePassword);
        QString error;
        // QVERIFY returns from the constructor on failure, so every later step, the run included,
        // is then left undone.
        QVERIFY2(RecordStore::create(folders.wordStore(), password, StoreKind::Word, &error),
            qPrintable(error));
        QVERIFY(wordStore.open(folders.wordStore(), password));
        QVERIFY2(RecordStore::create(folders.memoryAidStore(), password, StoreKind::MemAid, &error),
            qPrintable(error));
        QVERIFY(memoryAidStore.open(folders.memoryAidStore(), password));
        state.MemAidAvailable = true;
        // As after start-up: the user's edits count.
        state.TrackEdits = true;
        // Every markup starts with a rate tag: one clip of a quarter second for all of them.
        FakeSpeechEngine::Clip clip { u"<rate"_s, u"x"_s, tone(4000) };
        speech.clips.append(clip);
        // Made last, once both stores are open and the clip is registered; memoryAids already
        // wraps memoryAidStore, being declared after it.
        run = std::make_unique<BatchRun>(*context, wordStore, memoryAids);
    }

    void addWord(const QString &word, int selected = 1, int matchclass = 0, double sort = 0,
        const QString &mean = u"n. 意思"_s)
    {
        // The sample column is always left empty; selected, matchclass and sort take the given
        // values.
        QVERIFY2(wordStore.execute(u"INSERT INTO word (word, mean, sample, selected, matchclass, "
                                   u"sort) VALUES (?,?,?,?,?,?)"_s,
                     { word, mean, QString(), selected, matchclass, sort }),
            qPrintable(wordStore.errorMessage()));
    }
    void setPhonetic(const QString &word, const QString &phonetic)
    {
        QVERIFY2(
            wordStore.execute(u"UPDATE word SET phonetic=? WHERE word=?"_s, { phonetic, word }),
            qPrintable(wordStore.errorMessage()));
    }
    void addWords(int count, int selected = 1)
    {
        for (int i = 1; i <= count; ++i)
            addWord(numbered(i), selected);
    }

    BatchRunOptions options(int mergeCount) const
    {
        BatchRunOptions result;
        result.outputFolder = folders.output();
        result.mergeCount = mergeCount;
        return result;
    }

    QStringList outputNames() const
    {
        return QDir(folders.output()).entryList(QDir::Files, QDir::Name);
    }
    QStringList tmpNames() const
    {
        // Hidden files are listed too, so dot-named leftovers in the temporary folder are seen.
        return QDir(folders.tmp()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QStringList fileNames() const
    {
        QStringList names;
        for (const BatchFile &file : run->files())
            names << QFileInfo(file.mp3).completeBaseName();
        return names;
    }

    RecordStore wordStore;
    RecordStore memoryAidStore;
    MemoryAidLookup memoryAids { memoryAidStore };
    std::unique_ptr<BatchRun> run;
};

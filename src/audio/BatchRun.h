#pragma once

#include "audio/AudioWorkContext.h"
#include "audio/EncoderPool.h"
#include "audio/LrcWriter.h"
#include "audio/RunOrder.h"
#include "audio/WordAssembly.h"
#include "audio/WordWork.h"

#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class MemoryAidLookup;
class RecordSet;
class RecordStore;

// What one run is asked to do. Unset values come from the live settings.
struct BatchRunOptions
{
    QString outputFolder;
    std::optional<int> mergeCount; // words per file, 1 to 999
    std::optional<int> wordSelect; // 1 all words, 2 marked, 3 unmarked
    std::optional<int> kilobitsPerSecond; // MP3 bit rate
    std::optional<bool> mp3Tags; // ID3 tag with the lines in every MP3
    std::optional<LrcWriter::Encoding> lrcEncoding;
    // Encoder threads; by default one per processor beyond the one building the words' audio.
    std::optional<int> encoders;
    // The word list's order when the run starts from the main window; store order otherwise.
    RunOrder order = RunOrder::Store;
};

// One MP3 file and its LRC file, as the run wrote them.
struct BatchFile
{
    QString mp3;
    QString lrc;
    int words = 0;
    // The words that were left over after the last full batch.
    bool lastBatch = false;
};

// The run behind "Do!": walks the chosen words of the word store in the list's order, builds each
// word's audio, joins the words of each batch of MergeNum words into one file, encodes it as MP3
// into the output folder and writes the LRC file beside it. Finished batches are encoded by a
// pool of worker threads while the next words are built; each MP3 gets its name when it is
// complete, and its LRC file right after. The caller confirms unsaved edits before and keeps one
// instance for the program's life (the MP3 choice is remembered in it).
class BatchRun final
{
public:
    // The context, the stores and what they refer to must outlive the run object.
    BatchRun(
        const AudioWorkContext &context, RecordStore &wordStore, const MemoryAidLookup &memoryAids);

    // True when every chosen word was done without an error; false after an error (reported,
    // titled "Error in " and the step label), when the program is ending, or when another run
    // holds the application folder (the user is told, nothing is touched). Only one run at a
    // time works in an application folder: the lock tmp/~run.lock is held for the run, and a
    // lock left by a run that was killed is taken over. `beforeRun` is called once the lock is
    // held, before anything else. The display's controls are back as before the run in every
    // case but the program's end.
    bool run(const BatchRunOptions &options, const std::function<void()> &beforeRun = {});

    // What went wrong in the last run: the words whose audio could not be built completely
    // (each told to the user), and the MP3 files that were not made because their join, encoding
    // or LRC file failed.
    int failedWords() const { return m_failedWords; }
    int failedFiles() const { return m_failedFiles; }
    // The message of a run refused because another one holds the application folder.
    static QString busyMessage();

    bool RunInProgress() const { return m_running; }
    // The files of the last run, in the order of their words.
    const QList<BatchFile> &files() const { return m_files; }
    // Called with the word record set when the run opens it and with nullptr when it lets it
    // go, so that the program's exit can release it during a run.
    void setRecordSetObserver(std::function<void(RecordSet *)> observer)
    {
        m_recordSetObserver = std::move(observer);
    }

    // "Select * from word" with the filter's condition and the ordering of `order`.
    static QString wordQuery(int wordSelect, RunOrder order);
    // The bit rate of an entry of the bit-rate list (Mp3Rate).
    static int kilobitsPerSecond(int rateIndex);
    // The meaning with the word's memory aids, as the run reads it.
    QString meaningWithMemoryAids(const QString &word, const QString &mean) const;

    const WordAssembly &assembly() const { return m_assembly; }

    // Removes the clips and batch files a run keeps in tmp/. A run stopped because the program
    // is ending leaves them to the exit, which calls this.
    void removeTemporaryFiles();

private:
    bool runWords(const BatchRunOptions &options, QString &stepLabel);
    WordWork loadEntry(const RecordSet &row) const;
    void writeOneWordFile(WordWork &entry, bool lastBatch);
    void writeBatchFile(int count, bool lastBatch);
    QString lrcText(std::span<const WordWork> entries) const;
    // Hands a finished WAV to the encoders, once one of them can take it soon.
    void startEncoding(
        const QString &wav, const QString &name, QString lrcText, int words, bool lastBatch);
    // Writes the LRC files of the MP3 files that are complete; throws when one could not be
    // made (after dealing with every finished file).
    void collectEncoded();
    // Waits for every file with the encoders, then as collectEncoded.
    void finishEncoding();
    // Drops the files no encoder has started, waits for the others and keeps those that were
    // made, without a word about any failure.
    void abandonEncoding();
    QByteArray mp3Tag(const QString &mp3, const QString &lrcText) const;
    bool stopping() const;

    const AudioWorkContext &m_context;
    RecordStore &m_wordStore;
    const MemoryAidLookup &m_memoryAids;
    WordAssembly m_assembly;
    std::function<void(RecordSet *)> m_recordSetObserver;
    std::vector<WordWork> m_entries;
    QString m_outputFolder;
    int m_kilobitsPerSecond = 32;
    bool m_running = false;
    QList<BatchFile> m_files;
    int m_batches = 0;
    int m_failedWords = 0;
    int m_failedFiles = 0;

    bool m_mp3Tags = true;
    LrcWriter::Encoding m_lrcEncoding = LrcWriter::Encoding::Gbk;

    // A file with the encoders, whose LRC file is written once the MP3 is complete.
    struct Encoding
    {
        QString wav;
        BatchFile file;
        QString lrcText;
    };
    std::unique_ptr<EncoderPool> m_encoders;
    std::map<int, Encoding> m_encoding;
    // The batch number of each of m_files, which are kept in the order of their words.
    QList<int> m_fileBatches;
};

/*
 * Runs one batch: runWords reads the chosen word rows, loads each into a slot of m_entries, has
 * m_assembly build its audio clip, and after every mergeCount words joins the clips into one
 * scratch WAV that startEncoding hands to the encoder pool. collectEncoded picks up finished MP3s,
 * writes their LRC files and inserts them into m_files by batch number, so the file order follows
 * the word order even when encoders finish out of order. A second record set walks ahead of the
 * main one so that speech for upcoming words is prepared on other cores. run wraps all of this
 * with a folder lock, the display's running state, error prompts and removal of scratch files.
 */
#include "audio/BatchRun.h"

#include "audio/BatchRunDisplay.h"
#include "audio/LrcWriter.h"
#include "audio/Mp3Tags.h"
#include "audio/WavClips.h"
#include "base/FileError.h"
#include "base/Helpers.h"
#include "base/MemoryAidLookup.h"
#include "base/PauseEditTracking.h"
#include "base/ProgramState.h"
#include "base/WordRecord.h"
#include "base/WorkFolders.h"
#include "platform/Prompt.h"
#include "platform/SpeechEngine.h"
#include "settings/SettingsStore.h"
#include "store/RecordSet.h"
#include "store/RecordStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace {

const QString Program = QStringLiteral("Brisvane");
// Upper bound of words per file; runWords clamps the requested merge count into 1..999.
constexpr int MaxMergeCount = 999;
// How many words ahead of the one being put together are spoken: enough to keep every core busy,
// few enough that their clips held in memory stay small.
constexpr int WordsSpokenAhead = 8;

// Every text field loadEntry reads passes through here, e.g. "a [b]" becomes "a (b)", so the texts
// written into LRC lines hold no square brackets, which LRC uses for its time tags.
QString roundBrackets(QString text)
{
    return text.replace(u'[', u'(').replace(u']', u')');
}

} // namespace

BatchRun::BatchRun(
    const AudioWorkContext &context, RecordStore &wordStore, const MemoryAidLookup &memoryAids)
    : m_context(context)
    , m_wordStore(wordStore)
    , m_memoryAids(memoryAids)
    , m_assembly(context)
{ }

// Selection 2 keeps marked rows and 3 unmarked ones; any other value adds no condition. Store
// order adds no ORDER BY. For example, (2, ByWord) gives "Select * from word where selected=1
// ORDER BY word".
QString BatchRun::wordQuery(int wordSelect, RunOrder order)
{
    QString query = QStringLiteral("Select * from word");
    if (wordSelect == 2)
        query += QStringLiteral(" where selected=1 ");
    else if (wordSelect == 3)
        query += QStringLiteral(" where selected=0 ");
    switch (order) {
    case RunOrder::Store:
        break;
    case RunOrder::ByWord:
        query += QStringLiteral(" ORDER BY word");
        break;
    case RunOrder::ByWordDescending:
        query += QStringLiteral(" ORDER BY word DESC");
        break;
    case RunOrder::ByShuffleKey:
        query += QStringLiteral(" ORDER BY sort");
        break;
    }
    return query;
}

int BatchRun::kilobitsPerSecond(int rateIndex)
{
    // The index is clamped into the table: a negative index gives the first rate and one past the
    // end gives the last, so a bad Mp3Rate setting still yields a listed rate.
    return Mp3Bitrates[std::size_t(qBound(0, rateIndex, int(Mp3Bitrates.size()) - 1))];
}

QString BatchRun::meaningWithMemoryAids(const QString &word, const QString &mean) const
{
    const MemoryAidChoice choice { m_context.settings.isOn(Setting::MemAid),
        m_context.settings.isOn(Setting::MemRoot) };
    std::optional<MemoryAid> aid;
    // A lookup failure is rethrown as an AudioStepError titled "RecordStore", so run reports it
    // like any other step error.
    try {
        aid = m_memoryAids.findChosen(word, choice, m_context.state.MemAidAvailable);
    } catch (const MemoryAidLookup::Failure &failure) {
        throw AudioStepError { failure.message, QStringLiteral("RecordStore") };
    }
    // Without an aid the meaning is returned unchanged, with no added full stop.
    if (!aid)
        return mean;
    // The hint part and the root part are appended independently; the root part needs both the
    // setting and a root on the aid.
    QString text = mean + QStringLiteral("。");
    if (choice.hint)
        text += QStringLiteral("助记：") + aid->memorization + QStringLiteral("。");
    if (choice.root && aid->root)
        text += QStringLiteral("词根：") + aid->root->root + QStringLiteral("，")
            + aid->root->rootChinese;
    return text;
}

WordWork BatchRun::loadEntry(const RecordSet &row) const
{
    // The memory-aid lookup uses the record's raw word, before its brackets are rounded; sound
    // paths, id and times are copied as stored.
    const WordRecord record = WordRecord::read(row);
    WordWork entry;
    entry.word = roundBrackets(record.word);
    entry.phonetic = roundBrackets(record.phonetic);
    entry.mean = roundBrackets(meaningWithMemoryAids(record.word, record.mean));
    entry.sample = roundBrackets(record.sample);
    entry.wordsound = record.wordsound;
    entry.meansound = record.meansound;
    entry.samplesound = record.samplesound;
    entry.samplesoundcn = record.samplesoundcn;
    entry.id = record.id;
    entry.starttime = record.starttime;
    entry.endtime = record.endtime;
    return entry;
}

bool BatchRun::stopping() const
{
    return m_context.display.stopRequested();
}

QByteArray BatchRun::mp3Tag(const QString &mp3, const QString &lrcText) const
{
    // With tags switched off, an empty byte array is passed to the encoder. Otherwise the title is
    // the MP3 name without its extension and the album is the output folder's name.
    if (!m_mp3Tags)
        return {};
    Mp3TagText text;
    text.title = QFileInfo(mp3).completeBaseName();
    text.album = QFileInfo(m_outputFolder).fileName();
    text.artist = Program;
    text.lyrics = lrcText;
    text.lines = Mp3Tags::timedLines(lrcText);
    return Mp3Tags::render(text);
}

void BatchRun::startEncoding(
    const QString &wav, const QString &name, QString lrcText, int words, bool lastBatch)
{
    // The words go on only while the encoders keep up: at most a few batch files wait.
    collectEncoded();
    while (!m_encoders->hasRoom()) {
        // Each round waits at most 15 ms and then pumps events, so the window stays responsive
        // while the pool is full.
        m_encoders->waitForResult(std::chrono::milliseconds(15));
        m_context.display.processEvents();
        collectEncoded();
    }
    const QString mp3 = name + QStringLiteral(".mp3");
    // The caller has already counted this file in m_batches, so its index is m_batches - 1. The
    // job and its m_encoding entry share that index, which collectEncoded uses to match results.
    const int batch = m_batches - 1;
    m_encoders->submit({ batch, wav, mp3, m_kilobitsPerSecond, mp3Tag(mp3, lrcText) });
    m_encoding[batch]
        = { wav, { mp3, name + QStringLiteral(".lrc"), words, lastBatch }, std::move(lrcText) };
}

void BatchRun::collectEncoded()
{
    // Before the first run there is no pool, so there is nothing to collect.
    if (!m_encoders)
        return;
    std::optional<AudioStepError> failure;
    for (EncoderPool::Result &result : m_encoders->takeFinished()) {
        const auto found = m_encoding.find(result.index);
        // Results whose entry was erased, for example by abandonEncoding, are ignored.
        if (found == m_encoding.end())
            continue;
        const Encoding encoding = std::move(found->second);
        m_encoding.erase(found);
        // The scratch WAV is removed whatever the outcome, before success or failure is looked at.
        QFile::remove(encoding.wav);
        if (!result.encoded) {
            ++m_failedFiles;
            // Only the first failure is kept and thrown, after every finished result has been
            // handled, so files that succeeded still get their LRC file and their place in
            // m_files.
            if (!failure)
                failure = AudioStepError { result.error, QStringLiteral("Mp3Encoder") };
            continue;
        }
        m_context.display.setWordProgress(100);
        QString error;
        if (!LrcWriter::writeFile(encoding.file.lrc, encoding.lrcText, m_lrcEncoding, &error)) {
            ++m_failedFiles;
            if (!failure)
                failure = AudioStepError {
                    QStringLiteral("无法写入文件 %1（%2）").arg(encoding.file.lrc, error), Program
                };
            continue;
        }
        // The files stay in the order of their words, whichever encoder finished first.
        const auto place
            = std::upper_bound(m_fileBatches.begin(), m_fileBatches.end(), result.index);
        const qsizetype at = place - m_fileBatches.begin();
        m_fileBatches.insert(at, result.index);
        m_files.insert(at, encoding.file);
    }
    if (failure)
        throw *failure;
}

void BatchRun::finishEncoding()
{
    if (!m_encoders)
        return;
    // collectEncoded may throw from inside this loop. Jobs still outstanding are then left to
    // abandonEncoding in runWords' catch.
    while (m_encoders->outstanding() > 0) {
        m_encoders->waitForResult(std::chrono::milliseconds(15));
        m_context.display.processEvents();
        collectEncoded();
    }
}

void BatchRun::abandonEncoding()
{
    if (!m_encoders)
        return;
    // Jobs no encoder has started are returned by dropWaiting: their WAVs are deleted and their
    // entries erased, so they are never collected.
    for (const EncoderPool::Job &job : m_encoders->dropWaiting()) {
        QFile::remove(job.wav);
        m_encoding.erase(job.index);
    }
    // Jobs already running are waited for without processing events. Their failures are still
    // counted in m_failedFiles by collectEncoded.
    while (m_encoders->outstanding() > 0) {
        m_encoders->waitForResult(std::chrono::milliseconds(15));
        try {
            collectEncoded();
        } catch (const AudioStepError &) {
            // Counted; the run already ends with a message of its own or for the program's end.
        }
    }
    // Drops any entry whose result never arrived.
    m_encoding.clear();
}

QString BatchRun::lrcText(std::span<const WordWork> entries) const
{
    // The clip format's bytes per second let the writer turn each word's byte lengths into LRC
    // times; NoSampleLRC is passed along to it.
    const LrcWriter writer(
        m_context.wavClips.BytesPerSecond(), m_context.settings.isOn(Setting::NoSampleLRC));
    return writer.fileText(entries);
}

void BatchRun::writeOneWordFile(WordWork &entry, bool lastBatch)
{
    // The clip path depends on the entry's word, id and slot, the same path the assembly wrote to.
    const QString wav = m_assembly.wordClipPath(entry);
    // A word whose audio could not be built (its message was shown) gets no files.
    if (entry.totalLength <= 0) {
        QFile::remove(wav);
        return;
    }
    if (!lastBatch)
        m_context.display.setWordProgress(90);
    // Counted before startEncoding, which reads m_batches - 1 as this file's index.
    ++m_batches;
    startEncoding(wav, m_outputFolder + u'/' + WordWork::fileNameStem({ entry.word }),
        lrcText(std::span(&entry, 1)), 1, lastBatch);
}

void BatchRun::writeBatchFile(int count, bool lastBatch)
{
    m_context.display.setStatusText(QStringLiteral("(Merge Word)"));
    // The file is named after the first and last words of the batch, entries 0 and count - 1.
    const QString name = m_outputFolder + u'/'
        + WordWork::fileNameStem({ m_entries.front().word, m_entries[size_t(count - 1)].word });
    // A name of its own: earlier batch files may still be with the encoders.
    const QString batch
        = m_context.folders.inScratch(QStringLiteral("~batch%1.wav").arg(m_batches++));
    QFile::remove(batch);

    // The total includes every entry's length. A batch whose words all lack sound ends with total
    // <= 0 and is not encoded.
    qint64 total = 0;
    bool joined = true;
    for (int i = 0; i < count; ++i) {
        const QString wav = m_assembly.wordClipPath(m_entries[size_t(i)]);
        total += m_entries[size_t(i)].totalLength;
        // A word whose assembly failed may have no file, or one without sound; it adds nothing.
        if (m_entries[size_t(i)].totalLength <= 0) {
            QFile::remove(wav);
            continue;
        }
        if (!FileExists(wav))
            continue;
        if (!FileExists(batch)) {
            // The first word's file becomes the batch file: moved, not copied.
            QFile file(wav);
            if (!file.rename(batch))
                throw AudioStepError { QStringLiteral("无法移动文件 %1 到 %2（%3）")
                                           .arg(wav, batch, describeFileError(file)),
                    Program };
            continue;
        }
        // A failed join was shown; the words after it would land at the wrong LRC times.
        joined = joined && m_context.wavClips.LinkWav(batch, wav);
        QFile::remove(wav);
    }
    if (!joined)
        ++m_failedFiles;
    // A discarded batch leaves no MP3 and no LRC file. Only a failed join counts as a failed file
    // here; a stop or a soundless batch does not.
    if (!joined || stopping() || total <= 0 || !FileExists(batch)) {
        QFile::remove(batch);
        return;
    }
    startEncoding(
        batch, name, lrcText(std::span(m_entries.data(), size_t(count))), count, lastBatch);
}

void BatchRun::removeTemporaryFiles()
{
    // Clip names include the slot, so every slot's path is removed, whatever word last used it.
    for (const WordWork &entry : m_entries)
        QFile::remove(m_assembly.wordClipPath(entry));
    for (const QString &name : { QStringLiteral("~meantmp.wav"), QStringLiteral("~sampletmp.wav"),
             QStringLiteral("~samplecn.wav"), QStringLiteral("~tmp.mp3"),
             QStringLiteral("~chang~") })
        QFile::remove(m_context.folders.inScratch(name));
    const QDir scratch(m_context.folders.scratch());
    // Batch files are numbered, so they are matched by pattern; hidden files are included.
    for (const QString &name :
        scratch.entryList({ QStringLiteral("~batch*.wav") }, QDir::Files | QDir::Hidden))
        QFile::remove(scratch.filePath(name));
}

bool BatchRun::runWords(const BatchRunOptions &options, QString &stepLabel)
{
    const SettingsStore &settings = m_context.settings;
    BatchRunDisplay &display = m_context.display;

    // The caller's settings-independent options are resolved here; unset ones fall back to the
    // live settings below.
    m_outputFolder = QDir::cleanPath(options.outputFolder);
    // The folder itself is made, its parents are not: a mistyped path writes nothing.
    if (!FolderExists(m_outputFolder) && !QDir().mkdir(m_outputFolder))
        throw AudioStepError { QStringLiteral("无法创建输出文件夹：") + m_outputFolder, Program };
    if (!QFileInfo(m_outputFolder).isWritable())
        throw AudioStepError { QStringLiteral("输出文件夹不能写入：") + m_outputFolder, Program };

    const int wordSelect = options.wordSelect.value_or(settings.integer(Setting::WordSelect));
    std::unique_ptr<RecordSet> rows
        = m_wordStore.openRecordSet(wordQuery(wordSelect, options.order));
    if (!rows)
        throw AudioStepError { m_wordStore.errorMessage(), QStringLiteral("RecordStore") };
    // The observer is told about the main record set only, not the look-ahead one.
    if (m_recordSetObserver)
        m_recordSetObserver(rows.get());
    // The destructor runs on every way out of runWords, including thrown errors and stop returns,
    // and hands the observer nullptr.
    struct Release
    {
        BatchRun &run;
        ~Release()
        {
            // Also when stopping: the exit may run after the run has let go of its rows.
            if (run.m_recordSetObserver)
                run.m_recordSetObserver(nullptr);
        }
    } release { *this };
    // The record count feeds both the "n/total" text and the overall percentage.
    const int total = rows->RecordCount();

    // Errors thrown after this point are titled "Error in Doing"; folder and query errors before
    // it get an empty step label.
    stepLabel = QStringLiteral("Doing");
    // For example, a merge setting of 0 becomes 1, and 5000 becomes 999.
    const int mergeCount = qBound(
        1, options.mergeCount.value_or(settings.integer(Setting::MergeNum)), MaxMergeCount);
    m_kilobitsPerSecond
        = options.kilobitsPerSecond.value_or(kilobitsPerSecond(settings.integer(Setting::Mp3Rate)));
    m_mp3Tags = options.mp3Tags.value_or(settings.isOn(Setting::Mp3Tags));
    m_lrcEncoding = options.lrcEncoding.value_or(
        settings.lrcInUtf8() ? LrcWriter::Encoding::Utf8 : LrcWriter::Encoding::Gbk);
    m_encoders = std::make_unique<EncoderPool>(
        options.encoders.value_or(EncoderPool::workersForThisMachine()));
    m_encoding.clear();
    m_fileBatches.clear();
    // m_entries holds mergeCount empty slots. count indexes the slot of the current word and
    // returns to 0 after each full batch.
    m_entries.assign(size_t(mergeCount), WordWork());
    m_batches = 0;
    display.setOverallProgress(0);
    int count = 0;
    int processed = 0;
    // The clips of the next words are spoken on the other cores meanwhile, read through rows of
    // their own. Should the rows change under the run, a clip made ahead goes unused.
    m_context.speech.setClipCache(
        settings.isOn(Setting::ClipCache) ? m_context.folders.speechClips() : QString());
    // The look-ahead set uses the same query as the main set, so it visits the same rows in the
    // same order. If it cannot be opened, prepareAhead does nothing.
    std::unique_ptr<RecordSet> ahead
        = m_wordStore.openRecordSet(wordQuery(wordSelect, options.order));
    // prepareAhead prepares speech for up to `words` rows and advances the look-ahead set past
    // them.
    const auto prepareAhead = [&](int words) {
        for (; ahead && words > 0 && !ahead->Eof(); --words, ahead->MoveNext())
            m_context.speech.prepare(
                m_assembly.preparation().spokenMarkups(loadEntry(*ahead)).all());
    };
    // The destructor clears prepared speech on every exit from runWords.
    struct ForgetPrepared
    {
        SpeechEngine &speech;
        ~ForgetPrepared() { speech.forgetPrepared(); }
    } forget { m_context.speech };
    // The look-ahead starts WordsSpokenAhead rows ahead. One more row per main row keeps that
    // distance until the set's end.
    prepareAhead(WordsSpokenAhead);
    try {
        for (; !rows->Eof(); rows->MoveNext()) {
            prepareAhead(1);
            display.setWordProgress(0);
            WordWork &entry = m_entries[size_t(count)];
            entry = loadEntry(*rows);
            // The slot number makes clip names differ within a batch, even for equal words.
            entry.slot = count;
            display.setCountText(QStringLiteral("%1/%2").arg(processed + 1).arg(total));
            display.setStatusText(entry.word);
            m_assembly.assemble(entry);
            if (entry.failed)
                ++m_failedWords;
            // A stop is checked right after assembly, before any file of this word is written.
            if (stopping()) {
                abandonEncoding();
                return false;
            }
            // Example with mergeCount 3: the first two words raise count to 1 and 2; the third
            // arrives at count 2 == mergeCount - 1, so three entries are joined and count returns
            // to 0.
            if (mergeCount == 1) {
                writeOneWordFile(entry, false);
            } else if (count == mergeCount - 1) {
                writeBatchFile(count + 1, false);
                count = 0;
            } else {
                ++count;
            }
            if (stopping()) {
                abandonEncoding();
                return false;
            }
            ++processed;
            // Integer percent, e.g. 7 of 30 words gives 23. A run with no rows shows 100.
            display.setOverallProgress(total > 0 ? processed * 100 / total : 100);
        }
        // Leftover words after the last full batch. For example, 7 words with mergeCount 3 leave
        // count 1, so slot 0 is written alone; a count of 2 makes a two-word batch.
        if (count > 0) {
            display.setStatusText(QStringLiteral("(Merge Word)"));
            if (count == 1)
                writeOneWordFile(m_entries.front(), true);
            else
                writeBatchFile(count, true);
            count = 0;
        }
        finishEncoding();
    } catch (...) {
        abandonEncoding();
        removeTemporaryFiles();
        throw;
    }
    if (stopping()) {
        abandonEncoding();
        return false;
    }
    return true;
}

QString BatchRun::busyMessage()
{
    return QStringLiteral("另一个生成任务正在使用此程序文件夹，请等它结束后再试。");
}

bool BatchRun::run(const BatchRunOptions &options, const std::function<void()> &beforeRun)
{
    // The window keeps handling events during a run; a second start meanwhile is refused.
    if (m_running)
        return false;
    m_files.clear();
    m_fileBatches.clear();
    m_failedWords = 0;
    m_failedFiles = 0;

    // One run at a time in an application folder: two would write the same output files. The
    // lock names the process holding it; one whose process is gone is taken over, however old.
    QLockFile lock(m_context.folders.runLock());
    lock.setStaleLockTime(0);
    // tryLock(0) does not wait. LockFailedError means another process holds the lock; any other
    // error is reported with the file name and errno.
    if (!lock.tryLock(0)) {
        const QString text = lock.error() == QLockFile::LockFailedError
            ? busyMessage()
            : QStringLiteral("无法创建文件：%1（%2）")
                  .arg(m_context.folders.runLock(), describeFileError(errno));
        m_context.prompt.ask(text, Program, PromptButtons::Ok, PromptIcon::Warning);
        return false;
    }
    // Called only once the lock is held, so a refused run never calls it.
    if (beforeRun)
        beforeRun();

    ProgramState &state = m_context.state;
    BatchRunDisplay &display = m_context.display;
    const PauseEditTracking paused(state);
    display.setRunning(true);
    m_running = true;

    QString stepLabel;
    bool completed = false;
    try {
        completed = runWords(options, stepLabel);
    } catch (const AudioStepError &error) {
        m_context.prompt.ask(error.message(), QStringLiteral("Error in ") + stepLabel,
            PromptButtons::Ok, PromptIcon::Critical);
    }
    // The pool is destroyed after every outcome, so the next run builds a fresh one. m_running is
    // cleared before the stop check, so a later run is accepted.
    m_encoders.reset();
    m_running = false;
    // When the program is ending, the scratch files and the display are left as they are, for the
    // exit to handle.
    if (stopping())
        return false;
    removeTemporaryFiles();
    display.setRunning(false);
    if (completed) {
        display.setStatusText(QStringLiteral("(Finished)"));
        display.setOverallProgress(100);
    }
    // A completed run still reports false when any word or file failed along the way.
    return completed && m_failedWords == 0 && m_failedFiles == 0;
}

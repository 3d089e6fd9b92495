// Speed and memory of the batch run. Run by hand:
//   bench_batch_run              100 words with the default settings (order 4, every item on,
//                                counts 1, 32 kbit/s, merge 25, MP3 tags and matched loudness on)
//                                through the run, then again (every clip from the spoken-clip
//                                cache); then runs with the tags and the loudness
//                                matching on and off in turn; then the floor (speaking the same
//                                markup and one encode of the same length of audio), then the
//                                same words through a pipeline of espeak-ng and lame processes
//                                per clip, then through a pipeline of flite (English, voice slt)
//                                and espeak-ng (Chinese) processes per clip, sox processes that
//                                bring each clip to 16 kHz mono and join, and lame per batch
//   bench_batch_run 1000 run     1000 words through the run only; prints the peak memory
//   bench_batch_run 1000 run 999 the same in files of 999 words (about 4 hours of audio each)

#include "ScriptedPrompt.h"
#include "audio/BatchRun.h"
#include "audio/BatchRunDisplay.h"
#include "audio/LetterClips.h"
#include "audio/Mp3Encoder.h"
#include "audio/WavClips.h"
#include "audio/WordAssembly.h"
#include "base/MemoryAidLookup.h"
#include "base/ProgramState.h"
#include "base/WavHeader.h"
#include "base/WordRecord.h"
#include "base/WorkFolders.h"
#include "platform/AnsiText.h"
#include "platform/Mp3Length.h"
#include "platform/SpeechEngines.h"
#include "settings/SettingsStore.h"
#include "shell/WordListImport.h"
#include "store/RecordSet.h"
#include "store/RecordStore.h"
#include "wordlists/TextEntryReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Notes every markup the run speaks, so that the floor speaks exactly the same.
class RecordingSpeech final : public SpeechEngine
{
public:
    // Wraps another engine, which must outlive this object. Every call is passed straight through,
    // and only speakToFile is also noted.
    explicit RecordingSpeech(SpeechEngine &engine)
        : m_engine(engine)
    { }
    QList<SpeechVoice> voices() override { return m_engine.voices(); }
    QString defaultEnglishVoice() override { return m_engine.defaultEnglishVoice(); }
    QString defaultChineseVoice() override { return m_engine.defaultChineseVoice(); }
    void speak(const QString &markup) override { m_engine.speak(markup); }
    bool speakToFile(const QString &markup, const QString &path, QString *error) override
    {
        // Noted before the call is passed on, so markups that fail to speak are listed too.
        markups << markup;
        return m_engine.speakToFile(markup, path, error);
    }
    void prepare(const QStringList &markups) override { m_engine.prepare(markups); }
    void forgetPrepared() override { m_engine.forgetPrepared(); }
    void setClipCache(const QString &folder) override { m_engine.setClipCache(folder); }
    // Markups in the order they were spoken, duplicates kept, across every run that uses this
    // object.
    QStringList markups;

private:
    SpeechEngine &m_engine;
};

// Reads the Linux per-process status file. VmHWM is the peak resident memory, returned as the text
// after the label, for example "123456 kB". Returns "?" when the file cannot be opened or has no
// such line.
QString peakMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return QString::fromLatin1(line.mid(6).trimmed());
    }
    return QStringLiteral("?");
}

double seconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// Waits with no time limit. It is true only for a normal exit with code 0, so a program that
// cannot start or that crashes counts as a failure.
bool runProcess(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // A word count that is not a number reads as 0, which inserts no words.
    const int wordCount = args.size() > 1 ? args.at(1).toInt() : 100;
    const bool runOnly = args.size() > 2 && args.at(2) == u"run";
    // The merge count stays text, because it is stored with setText.
    const QString mergeCount = args.size() > 3 ? args.at(3) : QStringLiteral("25");

    QTemporaryDir config, folder;
    // Must come before openUserStore below, so that the user store opens in an empty folder and
    // every setting has its default value.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    const WorkFolders folders(folder.path());
    for (const QString &path : { folders.letter(), folders.output(), folders.tmp() })
        QDir().mkpath(path);
    SpeechEngines &engine = SpeechEngines::instance();
    // The letter clips are made here, before any run. The run may need them, and both process
    // pipelines below take their spelling clips from this folder by LetterClips::clipPath.
    if (!engine.isAvailable() || !LetterClips::make(engine, folders.letter())) {
        std::fprintf(stderr, "speech engine or letter clips failed\n");
        return 1;
    }

    // A fresh settings folder: every setting has its default value.
    std::unique_ptr<SettingsStore> settings = SettingsStore::openUserStore();
    settings->setText(Setting::MergeNum, mergeCount);

    const QString password = settings->text(Setting::StorePassword);
    QString error;
    RecordStore store;
    // Only create fills in error. If create succeeds but open fails, an empty message is printed.
    if (!RecordStore::create(folders.wordStore(), password, StoreKind::Word, &error)
        || !store.open(folders.wordStore(), password)) {
        std::fprintf(stderr, "word store: %s\n", qPrintable(error));
        return 1;
    }
    QStringList lines;
    AnsiText::readLines(QStringLiteral(DEMO_WORDS), &lines);
    QList<ImportEntry> demo;
    TextEntryReader reader;
    for (const QString &line : std::as_const(lines)) {
        // Lines that give no entry are skipped.
        if (auto entry = reader.line(line))
            demo << *entry;
    }
    // The demo entries are inserted in order and then repeated until wordCount rows exist.
    for (int i = 0; i < wordCount; ++i) {
        const ImportEntry &entry = demo.at(i % demo.size());
        store.execute(QStringLiteral("INSERT INTO word (word, mean, sample) VALUES (?,?,?)"),
            { entry.word, entry.meaning, entry.sentence });
    }

    ProgramState state;
    ScriptedPrompt prompt;
    BatchRunDisplay display;
    WavClips wavClips(prompt);
    RecordingSpeech speech(engine);
    // The recording wrapper stands in for the engine, so that every markup the run speaks is noted
    // for the floor measurement.
    const AudioWorkContext context { folders, *settings, state, prompt, speech, wavClips, display };
    // This store is never opened.
    RecordStore noMemoryAids;
    const MemoryAidLookup memoryAids(noMemoryAids);
    BatchRun run(context, store, memoryAids);
    BatchRunOptions options;
    // Only the output folder is set; every other option keeps its default.
    options.outputFolder = folders.output();

    QElapsedTimer timer;
    timer.start();
    const bool completed = run.run(options);
    const double runSeconds = seconds(timer);
    double audioSeconds = 0;
    // The audio length comes from the last line of each LRC file. For example, "[03:25.40]" is cut
    // to "03:25.40", which gives 3·60 + 25.40 = 205.4 s. An empty file gives an empty string and
    // adds 0.
    for (const BatchFile &file : run.files()) {
        QStringList lrc;
        AnsiText::readLines(file.lrc, &lrc);
        const QString end = lrc.value(lrc.size() - 1);
        const QString tag = end.mid(1, end.size() - 2);
        audioSeconds += tag.section(u':', 0, 0).toDouble() * 60 + tag.section(u':', 1).toDouble();
    }
    std::printf("run: %d words, %lld files, %.1f s of audio in %.2f s (%s), %d messages, "
                "%d encoder threads\n",
        wordCount, qlonglong(run.files().size()), audioSeconds, runSeconds,
        completed ? "completed" : "FAILED", int(prompt.records().size()),
        EncoderPool::workersForThisMachine());
    {
        // The same words again: every clip is in the spoken-clip cache now.
        BatchRun second(context, store, memoryAids);
        BatchRunOptions each;
        // A separate output folder, so the first run's files are left as they were. The
        // first/second time ratio shows what the spoken-clip cache saves.
        each.outputFolder = folders.inScratch(QStringLiteral("second"));
        QDir().mkpath(each.outputFolder);
        timer.restart();
        second.run(each);
        const double secondSeconds = seconds(timer);
        std::printf("second run over the same words: %.2f s, first / second = %.2f (target "
                    "at least 3)\n",
            secondSeconds, runSeconds / secondSeconds);
    }
    // With "run" the bench stops here, after the peak memory and the total MP3 length. The exit
    // code reflects only the first run.
    if (runOnly) {
        std::printf("peak memory (VmHWM): %s\n", qPrintable(peakMemory()));
        double mp3Seconds = 0;
        for (const BatchFile &file : run.files())
            mp3Seconds += Mp3Length::seconds(file.mp3).value_or(0);
        std::printf("MP3 files: %.1f s of audio\n", mp3Seconds);
        return completed ? 0 : 1;
    }

    // What the tags and the loudness matching cost: runs with both on and both off in turn,
    // the best of three each, so that a stray slow run of either does not decide.
    {
        // The markups noted so far are saved and put back at the end of this block, so that the
        // six runs below add nothing to what the floor speaks.
        const QStringList spoken = speech.markups;
        BatchRun again(context, store, memoryAids);
        // The flag is used as the index: best[0] holds tags and loudness off, best[1] holds them
        // on. Odd rounds switch them on, so the six rounds alternate off, on and give three runs
        // each.
        double best[2] = { 1e9, 1e9 };
        for (int round = 0; round < 6; ++round) {
            const bool extras = round % 2 == 1;
            settings->setOn(Setting::Mp3Tags, extras);
            settings->setOn(Setting::MatchLoudness, extras);
            BatchRunOptions each;
            each.outputFolder = folders.inScratch(QStringLiteral("extras%1").arg(round));
            timer.restart();
            again.run(each);
            best[extras] = std::min(best[extras], seconds(timer));
        }
        // Both settings go back to their default of on.
        settings->setOn(Setting::Mp3Tags, true);
        settings->setOn(Setting::MatchLoudness, true);
        speech.markups = spoken;
        std::printf("tags and loudness: on %.2f s, off %.2f s, on / off = %.3f (target at most "
                    "1.10)\n",
            best[1], best[0], best[1] / best[0]);
    }

    // The floor: the same markup spoken (none of it from the cache), and one encode of the same
    // audio.
    engine.setClipCache({});
    const QString spokenFolder = folders.inScratch(QStringLiteral("floor"));
    QDir().mkpath(spokenFolder);
    timer.restart();
    // The engine is called directly, not the recording wrapper. Going through the wrapper would
    // append to speech.markups while this loop walks over it.
    for (qsizetype i = 0; i < speech.markups.size(); ++i)
        engine.speakToFile(speech.markups.at(i), spokenFolder + QStringLiteral("/%1.wav").arg(i));
    const double speakSeconds = seconds(timer);
    // The run's audio, built again word by word (not timed) and joined into one file.
    const QString whole = folders.inScratch(QStringLiteral("floor.wav"));
    {
        ScriptedPrompt quiet;
        WavClips joins(quiet);
        BatchRunDisplay nothing;
        // Uses the bare engine and a prompt that is never shown, so the rebuild neither notes
        // markups nor adds to the run's messages.
        const AudioWorkContext again { folders, *settings, state, quiet, engine, joins, nothing };
        WordAssembly assembly(again);
        std::unique_ptr<RecordSet> rows = store.openRecordSet(QStringLiteral("Select * from word"));
        // A null record set means the loop does nothing.
        for (; rows && !rows->Eof(); rows->MoveNext()) {
            const WordRecord record = WordRecord::read(*rows);
            WordWork entry;
            // Square brackets in the word are turned into parentheses before assembly.
            entry.word = QString(record.word).replace(u'[', u'(').replace(u']', u')');
            entry.mean = record.mean;
            entry.sample = record.sample;
            entry.id = record.id;
            assembly.assemble(entry);
            const QString wav = assembly.wordClipPath(entry);
            // The first word clip is renamed to become the whole file, and later clips are
            // appended to it. The remove after the rename finds nothing to delete.
            if (!QFile::exists(whole))
                QFile::rename(wav, whole);
            else
                joins.LinkWav(whole, wav);
            QFile::remove(wav);
        }
    }
    timer.restart();
    Mp3Encoder::encode(whole, folders.inScratch(QStringLiteral("floor.mp3")), 32);
    const double encodeSeconds = seconds(timer);
    const double floorSeconds = speakSeconds + encodeSeconds;
    // 32000 bytes per second is 16000 samples of 2 bytes. For example, 3,200,000 data bytes make
    // 100.0 s.
    std::printf("floor audio: %.1f s\n", (QFileInfo(whole).size() - WavHeader::Size) / 32000.0);
    std::printf("floor: speaking %lld markups %.2f s + one encode %.2f s = %.2f s\n",
        qlonglong(speech.markups.size()), speakSeconds, encodeSeconds, floorSeconds);
    std::printf("run / floor = %.2f (target at most 1.2)\n", runSeconds / floorSeconds);

    // The pipeline of the original design: a speech process, an encode and a decode process per
    // clip, joins in place, one encoder process per batch.
    const QString espeak = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    const QString lame = QStandardPaths::findExecutable(QStringLiteral("lame"));
    if (espeak.isEmpty() || lame.isEmpty()) {
        std::printf("process pipelines: skipped (espeak-ng or lame not installed)\n");
        return completed ? 0 : 1;
    }
    // Index of the first character between U+3000 and U+9FFF, the CJK symbol and ideograph blocks,
    // or −1 if there is none. The sentence is split at this index into its English and Chinese
    // parts.
    const auto chineseStart = [](const ImportEntry &entry) {
        return entry.sentence.indexOf(QRegularExpression(QStringLiteral("[\\x{3000}-\\x{9fff}]")));
    };
    const QString naive = folders.inScratch(QStringLiteral("naive"));
    QDir().mkpath(naive);
    // Three processes per clip. espeak-ng writes a WAV. lame downmixes it to mono and encodes it
    // at a constant 32 kbit/s, resampled to 16 kHz, into a shared ~tmp.mp3. lame then decodes that
    // back to WAV. Exit statuses are ignored, and the WAV path is returned whether or not it was
    // made.
    const auto clip = [&](const QString &voice, const QString &text, const QString &name) {
        const QString raw = naive + u'/' + name + QStringLiteral("-raw.wav");
        const QString mp3 = naive + QStringLiteral("/~tmp.mp3");
        const QString wav = naive + u'/' + name + QStringLiteral(".wav");
        runProcess(espeak, { QStringLiteral("-v"), voice, QStringLiteral("-w"), raw, text });
        runProcess(lame,
            { QStringLiteral("--silent"), QStringLiteral("-a"), QStringLiteral("--cbr"),
                QStringLiteral("-b"), QStringLiteral("32"), QStringLiteral("--resample"),
                QStringLiteral("16"), raw, mp3 });
        runProcess(lame, { QStringLiteral("--silent"), QStringLiteral("--decode"), mp3, wav });
        return wav;
    };
    ScriptedPrompt naivePrompt;
    WavClips joins(naivePrompt);
    timer.restart();
    QStringList batch;
    int batchNumber = 0;
    // The first word file is renamed to batch.wav and the rest are appended. One lame process then
    // writes batch1.mp3, batch2.mp3 and so on, and the list is emptied for the next batch.
    const auto encodeBatch = [&] {
        const QString file = naive + QStringLiteral("/batch.wav");
        QFile::remove(file);
        QFile::rename(batch.first(), file);
        for (qsizetype i = 1; i < batch.size(); ++i)
            joins.LinkWav(file, batch.at(i));
        runProcess(lame,
            { QStringLiteral("--silent"), QStringLiteral("-a"), QStringLiteral("--cbr"),
                QStringLiteral("-b"), QStringLiteral("32"), QStringLiteral("--resample"),
                QStringLiteral("16"), file,
                naive + QStringLiteral("/batch%1.mp3").arg(++batchNumber) });
        batch.clear();
    };
    for (int i = 0; i < wordCount; ++i) {
        const ImportEntry &entry = demo.at(i % demo.size());
        const qsizetype chinese = chineseStart(entry);
        const QString word
            = clip(QStringLiteral("en-us"), entry.word, QStringLiteral("w%1").arg(i));
        const QString mean
            = clip(QStringLiteral("cmn-latn-pinyin"), entry.meaning, QStringLiteral("m"));
        const QString sentence
            = clip(QStringLiteral("en-us"), entry.sentence.left(chinese), QStringLiteral("s"));
        const QString translation = clip(
            QStringLiteral("cmn-latn-pinyin"), entry.sentence.mid(chinese), QStringLiteral("t"));
        // A copy of the word taken before the spelling is appended, so that the word can be heard
        // again after its letters.
        const QString copy = naive + QStringLiteral("/word2.wav");
        joins.setGapSeconds(1);
        joins.LinkWav(word, QString());
        QFile::remove(copy);
        QFile::copy(word, copy);
        const QString trimmed = entry.word.trimmed();
        for (qsizetype c = 0; c < trimmed.size(); ++c) {
            // Only ASCII letters are spelled. The last character is flagged with c + 1 ==
            // trimmed.size().
            if (trimmed.at(c).isLetter() && trimmed.at(c).unicode() < 128)
                joins.LinkWav(word,
                    LetterClips::clipPath(
                        folders.letter(), trimmed.at(c), c + 1 == trimmed.size()));
        }
        joins.LinkWav(word, QString());
        joins.LinkWav(word, copy);
        joins.LinkWav(word, mean);
        joins.LinkWav(word, QString());
        joins.LinkWav(sentence, QString());
        joins.LinkWav(sentence, translation);
        joins.LinkWav(word, sentence);
        joins.setGapSeconds(2);
        joins.LinkWav(word, QString());
        batch << word;
        // Fixed at 25 words per batch, whatever merge count was given on the command line.
        if (batch.size() == 25)
            encodeBatch();
    }
    if (!batch.isEmpty())
        encodeBatch();
    const double naiveSeconds = seconds(timer);
    std::printf("process pipeline: %.2f s; run is %.1f times faster (target at least 6)\n",
        naiveSeconds, naiveSeconds / runSeconds);

    // The same words as a quick script would make them with flite: a speech process per clip
    // (flite speaks English only, so the Chinese clips stay with espeak-ng), a sox process per
    // clip to bring it to 16 kHz mono, one sox process per word joining its clips and gaps, one
    // per batch joining its words, and lame per batch file.
    const QString flite = QStandardPaths::findExecutable(QStringLiteral("flite"));
    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    if (flite.isEmpty() || sox.isEmpty()) {
        std::printf("flite process pipeline: skipped (%s not installed)\n",
            flite.isEmpty() ? (sox.isEmpty() ? "flite and sox" : "flite") : "sox");
        return completed ? 0 : 1;
    }
    const QString quick = folders.inScratch(QStringLiteral("flite"));
    QDir().mkpath(quick);
    bool quickFailed = false;
    // Runs one process of this pipeline; the first one that fails is named on stderr.
    const auto step = [&](const QString &program, const QStringList &stepArgs) {
        if (runProcess(program, stepArgs))
            return true;
        if (!quickFailed)
            std::fprintf(
                stderr, "failed: %s %s\n", qPrintable(program), qPrintable(stepArgs.join(u' ')));
        quickFailed = true;
        return false;
    };
    // The output path is appended as the last argument of the speech command, after flite's -o or
    // espeak-ng's -w. The sox conversion to 16 kHz, mono, 16-bit runs only when speaking
    // succeeded. The path is returned either way.
    const auto run16k = [&](const QString &program, const QStringList &speak, const QString &name) {
        const QString raw = quick + QStringLiteral("/~raw.wav");
        const QString wav = quick + u'/' + name + QStringLiteral(".wav");
        if (step(program, speak + QStringList { raw }))
            step(sox,
                { raw, QStringLiteral("-r"), QStringLiteral("16000"), QStringLiteral("-c"),
                    QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"), wav });
        return wav;
    };
    const auto english = [&](const QString &text, const QString &name) {
        return run16k(flite,
            { QStringLiteral("-voice"), QStringLiteral("slt"), QStringLiteral("-t"), text,
                QStringLiteral("-o") },
            name);
    };
    const auto chinese = [&](const QString &text, const QString &name) {
        return run16k(espeak,
            { QStringLiteral("-v"), QStringLiteral("cmn-latn-pinyin"), text, QStringLiteral("-w") },
            name);
    };
    const auto soxRun = [&](const QStringList &soxArgs) { step(sox, soxArgs); };
    timer.restart();
    QStringList gaps;
    // Two silences of 1 s and 2 s, made by sox from its null input and trimmed to length. They are
    // made once and reused by every word.
    for (int gap = 1; gap <= 2; ++gap) {
        gaps << quick + QStringLiteral("/gap%1.wav").arg(gap);
        soxRun({ QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("16000"),
            QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"),
            gaps.last(), QStringLiteral("trim"), QStringLiteral("0"), QString::number(gap) });
    }
    QStringList words;
    int quickBatch = 0;
    // A single sox call given several inputs concatenates them into batch.wav. lame then encodes
    // that the same way as the first pipeline.
    const auto encodeWords = [&] {
        const QString file = quick + QStringLiteral("/batch.wav");
        soxRun(words + QStringList { file });
        step(lame,
            { QStringLiteral("--silent"), QStringLiteral("-a"), QStringLiteral("--cbr"),
                QStringLiteral("-b"), QStringLiteral("32"), QStringLiteral("--resample"),
                QStringLiteral("16"), file,
                quick + QStringLiteral("/batch%1.mp3").arg(++quickBatch) });
        words.clear();
    };
    for (int i = 0; i < wordCount; ++i) {
        const ImportEntry &entry = demo.at(i % demo.size());
        const qsizetype start = chineseStart(entry);
        const QString word = english(entry.word, QStringLiteral("w"));
        const QString mean = chinese(entry.meaning, QStringLiteral("m"));
        const QString sentence = english(entry.sentence.left(start), QStringLiteral("s"));
        const QString translation = chinese(entry.sentence.mid(start), QStringLiteral("t"));
        // The same order as the first pipeline: word, gap, letters, gap, word, meaning, gap,
        // sentence, gap, translation, then the 2 s gap.
        QStringList parts { word, gaps.at(0) };
        const QString trimmed = entry.word.trimmed();
        for (qsizetype c = 0; c < trimmed.size(); ++c) {
            if (trimmed.at(c).isLetter() && trimmed.at(c).unicode() < 128)
                parts << LetterClips::clipPath(
                    folders.letter(), trimmed.at(c), c + 1 == trimmed.size());
        }
        parts << gaps.at(0) << word << mean << gaps.at(0) << sentence << gaps.at(0) << translation
              << gaps.at(1);
        words << quick + QStringLiteral("/word%1.wav").arg(i);
        // One sox process per word joins its parts into word<i>.wav.
        soxRun(parts + QStringList { words.last() });
        if (words.size() == 25)
            encodeWords();
    }
    if (!words.isEmpty())
        encodeWords();
    const double quickSeconds = seconds(timer);
    std::printf("flite process pipeline: %.2f s%s; run / flite pipeline = %.3f (run is %.1f times "
                "faster)\n",
        quickSeconds, quickFailed ? " (some processes FAILED)" : "", runSeconds / quickSeconds,
        quickSeconds / runSeconds);
    return completed ? 0 : 1;
}

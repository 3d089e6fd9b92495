// How far apart the loudness of the clips of a word is, before and after matching. Run by hand:
//   bench_loudness [LESSON_FOLDER]
// prepares the clips of every demo word (all spoken: word, meaning, sentence, translation) and the
// sentences of the demo lesson (cut from its MP3 recordings at the times of their LRC files;
// default: the application folder's demo-lesson), once with MatchLoudness off and once on, and
// prints the spread of the integrated loudness (LUFS; differences in LU) of every measurable
// clip, and the time the matching itself takes.

#include "ScriptedPrompt.h"
#include "audio/AudioWorkContext.h"
#include "audio/BatchRunDisplay.h"
#include "audio/ClipPreparation.h"
#include "audio/LoudnessMatch.h"
#include "audio/WavClips.h"
#include "base/ProgramState.h"
#include "base/WavHeader.h"
#include "base/WorkFolders.h"
#include "platform/AnsiText.h"
#include "platform/EspeakSpeechEngine.h"
#include "settings/SettingsStore.h"
#include "wordlists/TextEntryReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// Skips a fixed WavHeader::Size bytes and reads the rest as little-endian 16-bit samples. A file
// that cannot be opened gives an empty vector, and an odd trailing byte is dropped.
std::vector<qint16> clipSamples(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll().mid(WavHeader::Size);
    std::vector<qint16> samples(size_t(data.size() / 2));
    qFromLittleEndian<qint16>(data.constData(), qsizetype(samples.size()), samples.data());
    return samples;
}

struct Measure
{
    std::vector<double> loudness; // LUFS of the measurable clips
    int unmeasurable = 0;
    // Counts clips more than 0.5 LU under the target. With a target T, a clip at T − 0.6 counts
    // and one at T − 0.4 does not.
    int belowTarget = 0; // raised only as far as the peak ceiling let them

    void add(const QString &clip)
    {
        const std::vector<qint16> samples = clipSamples(clip);
        const auto value
            = LoudnessMatch::integratedLoudness(samples, int(WavHeader::ClipSampleRate));
        // A clip with no loudness value counts only as unmeasurable; it is left out of both the
        // spread and the under-target count.
        if (!value) {
            ++unmeasurable;
            return;
        }
        loudness.push_back(*value);
        if (*value < LoudnessMatch::TargetLufs - 0.5)
            ++belowTarget;
    }
    // Prints range and population standard deviation (dividing by n). For example, −20, −18 and
    // −16 LUFS give mean −18, variance (4 + 0 + 4) / 3 ≈ 2.67, sd 1.6 LU and max−min 4.0 LU.
    void print(const char *label) const
    {
        if (loudness.empty()) {
            std::printf("  %-28s no measurable clip (%d not measurable)\n", label, unmeasurable);
            return;
        }
        const auto [low, high] = std::minmax_element(loudness.begin(), loudness.end());
        double mean = 0;
        for (const double value : loudness)
            mean += value;
        mean /= double(loudness.size());
        double variance = 0;
        for (const double value : loudness)
            variance += (value - mean) * (value - mean);
        variance /= double(loudness.size());
        std::printf("  %-28s %4zu clips  min %6.1f  max %6.1f  max-min %5.1f LU  sd %4.1f LU"
                    "  (%d not measurable, %d under target-0.5)\n",
            label, loudness.size(), *low, *high, *high - *low, std::sqrt(variance), unmeasurable,
            belowTarget);
    }
};

// Demo words have an empty group and are grouped by clip kind. Lesson sentences are marked
// sentenceOnly and all share one group.
struct Entry
{
    QString group;
    WordWork work;
    bool sentenceOnly = false;
};

// Each timed line of the lesson's LRC files as a sentence cut from its MP3, up to the next line.
QList<Entry> lessonEntries(const QString &folder)
{
    // Matches a leading [mm:ss] or [mm:ss.xx] tag. For example, "[01:02.5]Hello" gives 62.5 s, and
    // lines without a tag are skipped.
    static const QRegularExpression tag(QStringLiteral("^\\[(\\d+):(\\d+(?:\\.\\d+)?)\\](.*)$"));
    QList<Entry> entries;
    const QStringList lrcFiles = QDir(folder).entryList({ QStringLiteral("*.lrc") }, QDir::Files);
    for (const QString &name : lrcFiles) {
        const QString lrc = folder + u'/' + name;
        // The recording is the MP3 with the same base name as the LRC file.
        const QString mp3 = lrc.left(lrc.size() - 4) + QStringLiteral(".mp3");
        QStringList lines;
        AnsiText::readLines(lrc, &lines);
        QList<double> starts;
        for (const QString &line : std::as_const(lines)) {
            const QRegularExpressionMatch match = tag.match(line.trimmed());
            if (match.hasMatch())
                starts << match.captured(1).toDouble() * 60 + match.captured(2).toDouble();
        }
        for (qsizetype i = 0; i < starts.size(); ++i) {
            Entry entry { QStringLiteral("lesson sentence"), {}, true };
            entry.work.word = QStringLiteral("lesson");
            entry.work.samplesound = mp3;
            // A start of 0 becomes 0.01. Each sentence ends where the next timed line starts, and
            // the last one in a file gets an end time of 0.
            entry.work.starttime = std::max(starts.at(i), 0.01);
            entry.work.endtime = i + 1 < starts.size() ? starts.at(i + 1) : 0;
            // Numbered from 0 within the lesson list, separately from the demo words.
            entry.work.id = int(entries.size());
            entries << entry;
        }
    }
    return entries;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString lessonFolder = args.size() > 1 ? args.at(1) : QStringLiteral(DEMO_LESSON);

    QTemporaryDir config, folder;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    const WorkFolders folders(folder.path());
    QDir().mkpath(folders.tmp());
    EspeakSpeechEngine &engine = EspeakSpeechEngine::instance();
    if (!engine.isAvailable()) {
        std::fprintf(stderr, "speech engine not available\n");
        return 1;
    }
    std::unique_ptr<SettingsStore> settings = SettingsStore::openUserStore();
    settings->setText(Setting::ReadSampleCN, QStringLiteral("1"));

    QList<Entry> entries;
    QStringList lines;
    AnsiText::readLines(QStringLiteral(DEMO_WORDS), &lines);
    TextEntryReader reader;
    for (const QString &line : std::as_const(lines)) {
        if (const auto imported = reader.line(line)) {
            Entry entry { QString(), {}, false };
            entry.work.word = imported->word;
            entry.work.mean = imported->meaning;
            entry.work.sample = imported->sentence;
            entry.work.id = int(entries.size());
            entries << entry;
        }
    }
    // The number of demo words is kept before the lesson sentences are appended, so that the two
    // can be reported apart.
    const qsizetype wordCount = entries.size();
    entries << lessonEntries(lessonFolder);
    std::printf("%lld demo words, %lld lesson sentences from %s\n", qlonglong(wordCount),
        qlonglong(entries.size() - wordCount), qPrintable(lessonFolder));
    std::printf("target %.1f LUFS, peak ceiling %.1f dBFS\n", LoudnessMatch::TargetLufs,
        LoudnessMatch::PeakCeilingDbfs);

    ProgramState state;
    ScriptedPrompt prompt;
    BatchRunDisplay display;
    WavClips wavClips(prompt);
    const AudioWorkContext context { folders, *settings, state, prompt, engine, wavClips, display };

    double matchSeconds = 0;
    qint64 matchedSamples = 0;
    // Two passes over the same entries, first with matching off and then on. MatchLoudness is
    // stored as the text "0" or "1".
    for (const bool match : { false, true }) {
        settings->setText(
            Setting::MatchLoudness, match ? QStringLiteral("1") : QStringLiteral("0"));
        std::map<QString, Measure> groups;
        Measure all;
        QString label;
        // A new preparation for each pass, made after MatchLoudness has been set.
        ClipPreparation preparation(context, label);
        for (const Entry &entry : std::as_const(entries)) {
            WordWork work = entry.work;
            PreparedClips clips;
            // Any step error stops the bench with exit code 1.
            try {
                clips = preparation.prepare(work);
            } catch (const AudioStepError &error) {
                std::fprintf(
                    stderr, "%s: %s\n", qPrintable(work.word), qPrintable(error.message()));
                return 1;
            }
            const std::pair<QString, QString> named[]
                = { { QStringLiteral("word (spoken)"), clips.word },
                      { QStringLiteral("meaning (spoken)"), clips.meaning },
                      { QStringLiteral("sentence (spoken)"), clips.sentence },
                      { QStringLiteral("translation (spoken)"), clips.translation } };
            for (const auto &[group, clip] : named) {
                // Clips that were not made are skipped. Lesson entries keep only their sentence
                // clip.
                if (clip.isEmpty() || (entry.sentenceOnly && clip != clips.sentence))
                    continue;
                const QString name = entry.sentenceOnly ? entry.group : group;
                groups[name].add(clip);
                all.add(clip);
                // The matching is timed only in the unmatched pass, and on a copy, so the clip
                // just measured stays as it was.
                if (!match) {
                    // The matching alone, on a copy of the unmatched clip.
                    const QString copy = folders.inScratch(QStringLiteral("~bench.wav"));
                    QFile::remove(copy);
                    QFile::copy(clip, copy);
                    QElapsedTimer timer;
                    timer.start();
                    LoudnessMatch::matchClip(copy, nullptr);
                    matchSeconds += double(timer.nsecsElapsed()) / 1e9;
                    // Samples are counted on the copy after matching, and turned into seconds at
                    // ClipSampleRate when printed.
                    matchedSamples += qint64(clipSamples(copy).size());
                }
            }
        }
        std::printf("%s:\n", match ? "after matching" : "before matching");
        for (const auto &[name, measure] : groups)
            measure.print(qPrintable(name));
        all.print("all clips");
    }
    // For example, 120 ms of matching for 60 s of clips prints 2.00 ms per second of audio.
    std::printf("matching alone: %.1f ms for %.1f s of clips (%.2f ms per second of audio)\n",
        matchSeconds * 1000, double(matchedSamples) / WavHeader::ClipSampleRate,
        matchSeconds * 1000 / (double(matchedSamples) / WavHeader::ClipSampleRate));
    return 0;
}

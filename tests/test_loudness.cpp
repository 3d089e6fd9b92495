#include "AudioFixture.h"
#include "FileFaults.h"

#include "audio/ClipPreparation.h"
#include "audio/LoudnessMatch.h"
#include "audio/Mp3Encoder.h"
#include "platform/EspeakSpeechEngine.h"

#include <QtEndian>

#include <ebur128.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The level the README promises for every clip of a word, in LUFS. Written out rather than taken
// from LoudnessMatch, so that a changed target shows here before it reaches the users.
constexpr double DocumentedTargetLufs = -20.0;

struct Wav
{
    WavHeader header;
    std::vector<qint16> samples;
};

Wav readWav(const QString &path)
{
    const QByteArray bytes = readFile(path);
    Wav wav { WavHeader::fromBytes(bytes), {} };
    wav.samples.resize(size_t(bytes.size() - WavHeader::Size) / 2);
    qFromLittleEndian<qint16>(
        bytes.constData() + WavHeader::Size, qsizetype(wav.samples.size()), wav.samples.data());
    return wav;
}

void writeWav(
    const QString &path, quint32 rate, quint16 channels, const std::vector<qint16> &samples)
{
    QByteArray data(qsizetype(samples.size()) * 2, Qt::Uninitialized);
    qToLittleEndian<qint16>(samples.data(), qsizetype(samples.size()), data.data());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(WavHeader::pcm(rate, channels, 16, quint32(data.size())).toBytes() + data);
}

// Integrated loudness in LUFS of a plain 16-bit WAV file, measured here on its own terms;
// -inf when nothing is measurable.
double loudnessOf(const QString &path)
{
    const Wav wav = readWav(path);
    struct Deleter
    {
        void operator()(ebur128_state *state) const { ebur128_destroy(&state); }
    };
    std::unique_ptr<ebur128_state, Deleter> state(
        ebur128_init(wav.header.channels, wav.header.sampleRate, EBUR128_MODE_I));
    ebur128_add_frames_short(
        state.get(), wav.samples.data(), wav.samples.size() / wav.header.channels);
    double loudness = -HUGE_VAL;
    ebur128_loudness_global(state.get(), &loudness);
    return loudness;
}

int peakOf(const std::vector<qint16> &samples)
{
    int peak = 0;
    for (const qint16 s : samples)
        peak = std::max(peak, std::abs(int(s)));
    return peak;
}

// `seconds` of a sine of `amplitude` (fraction of full scale) at 16 kHz.
std::vector<qint16> tone(double seconds, double amplitude, double hertz = 440)
{
    std::vector<qint16> samples(size_t(seconds * 16000));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i]
            = qint16(std::lround(32767 * amplitude * std::sin(2 * M_PI * hertz * i / 16000)));
    return samples;
}

} // namespace

class LoudnessTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A word whose recording is 20 dB quieter than the engine's speech, and a meaning the engine
    // speaks: after the preparation both are about equally loud, and without the match they are
    // not.
    void recordingAndSpeechAreMatched_data()
    {
        QTest::addColumn<bool>("asMp3");
        QTest::addColumn<bool>("match");
        QTest::newRow("44.1 kHz stereo WAV, matched") << false << true;
        QTest::newRow("MP3, matched") << true << true;
        QTest::newRow("44.1 kHz stereo WAV, match off") << false << false;
    }
    void recordingAndSpeechAreMatched()
    {
        QFETCH(bool, asMp3);
        QFETCH(bool, match);
        EspeakSpeechEngine &engine = EspeakSpeechEngine::instance();
        QVERIFY(engine.isAvailable());
        QCOMPARE(engine.sampleRate(), 22050);
        AudioFixture f;
        f.set(match ? u"MatchLoudness=1"_s : u"MatchLoudness=0"_s);
        const AudioWorkContext context { f.folders, *f.settings, f.state, f.prompt, engine,
            f.wavClips, f.display };

        // A recording of the user's: spoken, doubled in rate by linear steps, on both channels
        // and 20 dB down.
        const std::vector<qint16> spoken
            = engine.synthesize(u"An apple a day keeps the doctor away."_s);
        QVERIFY(spoken.size() > 22050);
        std::vector<qint16> recording;
        for (size_t i = 0; i < spoken.size(); ++i) {
            const double next = i + 1 < spoken.size() ? spoken[i + 1] : 0;
            for (const double value : { double(spoken[i]), (spoken[i] + next) / 2 }) {
                const auto sample = qint16(std::lround(value * 0.1));
                recording.insert(recording.end(), { sample, sample });
            }
        }
        QString wordsound = f.path(u"apple.wav"_s);
        writeWav(wordsound, 44100, 2, recording);
        if (asMp3) {
            const QString mp3 = f.path(u"apple.mp3"_s);
            QString error;
            QVERIFY2(Mp3Encoder::encode(wordsound, mp3, 64, AudioDecoder::Kind::Wav, &error),
                qPrintable(error));
            wordsound = mp3;
        }
        const QByteArray userFile = readFile(wordsound);

        WordWork entry;
        entry.word = u"apple"_s;
        entry.wordsound = wordsound;
        entry.mean = u"n. 苹果，一种常见的水果"_s;
        entry.id = 3;
        QString label;
        ClipPreparation preparation(context, label);
        const PreparedClips clips = preparation.prepare(entry);

        QVERIFY(!clips.meaning.isEmpty());
        const double word = loudnessOf(clips.word), meaning = loudnessOf(clips.meaning);
        QVERIFY2(std::isfinite(word) && std::isfinite(meaning),
            qPrintable(u"%1 / %2 LUFS"_s.arg(word).arg(meaning)));
        const QString measured = u"word %1 LUFS, meaning %2 LUFS"_s.arg(word).arg(meaning);
        if (match) {
            QVERIFY2(std::abs(word - meaning) < 1.0, qPrintable(measured));
            QVERIFY2(std::abs(word - DocumentedTargetLufs) < 1.0, qPrintable(measured));
        } else {
            QVERIFY2(meaning - word > 10.0, qPrintable(measured));
        }
        QCOMPARE(readFile(wordsound), userFile);
        QCOMPARE(f.prompt.records().size(), 0);
    }

    // Clips without a measurable loudness keep every byte, and so does a quiet clip whose peak
    // already stands above the ceiling: a raise is capped, never turned into a cut.
    void clipsKeptAsTheyAre_data()
    {
        QTest::addColumn<int>("milliseconds");
        QTest::addColumn<double>("amplitude");
        QTest::addColumn<double>("clickAmplitude");
        QTest::newRow("shorter than a gating block") << 350 << 0.01 << 0.0;
        QTest::newRow("silence") << 2000 << 0.0 << 0.0;
        // About -40 LUFS, 20 LU under the target; one sample at -0.5 dBFS.
        QTest::newRow("quiet, with a peak above the ceiling") << 2000 << 0.01 << 0.944;
    }
    void clipsKeptAsTheyAre()
    {
        QFETCH(int, milliseconds);
        QFETCH(double, amplitude);
        QFETCH(double, clickAmplitude);
        AudioFixture f;
        const QString recording = f.path(u"short.wav"_s);
        std::vector<qint16> clip = tone(milliseconds / 1000.0, amplitude);
        if (clickAmplitude > 0)
            clip[clip.size() / 2] = qint16(std::lround(32767 * clickAmplitude));
        writeWav(recording, 16000, 1, clip);
        WordWork entry;
        entry.word = u"go"_s;
        entry.wordsound = recording;
        QString label;
        ClipPreparation preparation(*f.context, label);
        const PreparedClips clips = preparation.prepare(entry);
        QCOMPARE(readFile(clips.word), readFile(recording));
    }

    // Raising a quiet clip with sharp peaks stops short of full scale; a loud one is lowered to
    // the target. Either way the clip is only scaled, never clipped or bent.
    void gainKeepsPeaksBelowFullScale_data()
    {
        QTest::addColumn<double>("toneAmplitude");
        QTest::addColumn<double>("clickAmplitude");
        QTest::addColumn<bool>("reachesTarget");
        QTest::newRow("quiet tone with loud clicks: raise capped") << 0.01 << 0.7 << false;
        QTest::newRow("full-scale tone: lowered") << 1.0 << 0.0 << true;
    }
    void gainKeepsPeaksBelowFullScale()
    {
        QFETCH(double, toneAmplitude);
        QFETCH(double, clickAmplitude);
        QFETCH(bool, reachesTarget);
        AudioFixture f;
        std::vector<qint16> before = tone(3, toneAmplitude);
        for (size_t i = 4000; i < before.size(); i += 8000)
            before[i] = qint16(std::lround(32767 * clickAmplitude));
        const QString clip = f.folders.inScratch(u"~meantmp.wav"_s);
        writeWav(clip, 16000, 1, before);

        double gain = 0;
        QString error;
        QVERIFY2(LoudnessMatch::matchClip(clip, &error, &gain), qPrintable(error));
        const Wav after = readWav(clip);
        QCOMPARE(after.header, WavHeader::clip(quint32(before.size() * 2)));
        QVERIFY(gain != 0);

        const double ceiling = 32768 * std::pow(10, LoudnessMatch::PeakCeilingDbfs / 20);
        QVERIFY2(peakOf(after.samples) <= std::lround(ceiling),
            qPrintable(QString::number(peakOf(after.samples))));
        const double factor = std::pow(10, gain / 20);
        for (size_t i = 0; i < before.size(); ++i) {
            if (std::abs(after.samples[i] - before[i] * factor) > 0.5 + 1e-9)
                QFAIL(qPrintable(
                    u"sample %1: %2 from %3"_s.arg(i).arg(after.samples[i]).arg(before[i])));
        }
        const double loudness = loudnessOf(clip);
        if (reachesTarget)
            QVERIFY2(std::abs(loudness - DocumentedTargetLufs) < 0.5,
                qPrintable(QString::number(loudness)));
        else
            QVERIFY2(loudness < DocumentedTargetLufs - 3, qPrintable(QString::number(loudness)));
    }

    // A clip that cannot be read or written fails with the cause and stays as it was; the
    // preparation shows that as the error of the word.
    void faultsKeepTheClip_data()
    {
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<QString>("message");
        QTest::newRow("cannot be read") << true << u"无法读取声音文件 "_s;
        QTest::newRow("cannot be written") << false << u"无法写入文件 "_s;
    }
    void faultsKeepTheClip()
    {
        QFETCH(bool, unreadable);
        QFETCH(QString, message);
        AudioFixture f;
        const QString clip = f.folders.inScratch(u"~sampletmp.wav"_s);
        writeWav(clip, 16000, 1, tone(2, 0.01));
        const QByteArray bytes = readFile(clip);

        QString error;
        bool matched = true;
        if (unreadable) {
            QVERIFY(QFile::setPermissions(clip, QFileDevice::WriteOwner));
            PermissionsApply permissions;
            matched = LoudnessMatch::matchClip(clip, &error);
            QVERIFY(QFile::setPermissions(clip, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        } else {
            FileSizeLimit limit(1000);
            matched = LoudnessMatch::matchClip(clip, &error);
        }
        QVERIFY(!matched);
        QVERIFY2(error.startsWith(message + clip + u"（"_s), qPrintable(error));
        QCOMPARE(readFile(clip), bytes);
        QCOMPARE(QDir(f.folders.tmp()).entryList(QDir::Files), QStringList { u"~sampletmp.wav"_s });
    }

    // The spoken word cannot be rewritten (its folder takes no new file): the word fails with
    // the cause, named as the loudness step.
    void failedMatchIsTheWordsError()
    {
        AudioFixture f;
        std::vector<qint16> spoken = tone(1, 0.01);
        QByteArray data(qsizetype(spoken.size()) * 2, Qt::Uninitialized);
        qToLittleEndian<qint16>(spoken.data(), qsizetype(spoken.size()), data.data());
        f.speech.clips.append({ u"go"_s, u"w"_s, data });
        WordWork entry;
        entry.word = u"go"_s;
        entry.id = 7;
        QString label;
        ClipPreparation preparation(*f.context, label);
        const QString clip = preparation.wordClipPath(entry);
        writeClip(clip, {});
        QVERIFY(
            QFile::setPermissions(f.folders.tmp(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        std::optional<AudioStepError> failure;
        {
            PermissionsApply permissions;
            try {
                preparation.prepare(entry);
            } catch (const AudioStepError &error) {
                failure = error;
            }
        }
        QVERIFY(QFile::setPermissions(f.folders.tmp(),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QVERIFY(failure);
        QVERIFY2(failure->description.startsWith(u"无法写入文件 "_s + clip + u"（"_s),
            qPrintable(failure->description));
        QCOMPARE(failure->component, u"LoudnessMatch"_s);
        QCOMPARE(label, u"match loudness"_s);
        QCOMPARE(readFile(clip).mid(WavHeader::Size), data);
    }
};

QTEST_GUILESS_MAIN(LoudnessTest)
#include "test_loudness.moc"

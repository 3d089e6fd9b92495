/*
 * Checks that ClipNormalizer turns WAV files of many sample formats, and MP3s, into 16-bit clips
 * at 16 000 samples a second, and that Mp3Encoder writes MP3s that decode back to the clip's
 * length. sineWav builds every input as a 440 Hz tone in the first channel, so a result can be
 * judged by its sample count and RMS level alone. Where ffmpeg and ffprobe are both on the path,
 * initTestCase notes it once; they then make the MP3 input and give an outside reading of encoded
 * files, and the tests that need them skip otherwise. The failure rows check that the error names
 * the input and that a target already on disk keeps its bytes.
 */
#include "audio/ClipNormalizer.h"
#include "audio/Mp3Encoder.h"
#include "base/WavHeader.h"

#include "FileFaults.h"
#include "TestFiles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;

// A WAV of `seconds` of a 440 Hz sine at `amplitude` in the first channel and silence in the
// others, in the given sample format (format code 1 = integer PCM, 3 = float).
QByteArray sineWav(quint32 rate, quint16 channels, quint16 bits, quint16 formatCode, double seconds,
    double amplitude = 0.5)
{
    // Rounded, not truncated: 1.5 s at 44.1 kHz gives exactly 66150 frames, and 0.3 s at 16 kHz
    // gives 4800.
    const int frames = int(std::lround(rate * seconds));
    const int bytesPerSample = bits / 8;
    // Frames times channels times bytes per sample; the stereo 16-bit row of wavBecomesClip needs
    // 66150 * 2 * 2 = 264600 bytes.
    QByteArray data(frames * channels * bytesPerSample, '\0');
    char *out = data.data();
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            // Only channel 0 carries the tone. The phase comes from the frame index over the rate,
            // so every rate gives 440 cycles a second and a peak of `amplitude`.
            const double v = c == 0 ? amplitude * std::sin(2 * Pi * 440 * f / rate) : 0.0;
            // The float test comes first, so 32-bit float rows never reach the integer branches.
            // 8-bit PCM is unsigned with 128 as silence: a peak of 0.5 gives lround(63.5) + 128 =
            // 192.
            if (formatCode == 3) {
                qToLittleEndian<float>(float(v), out);
            } else if (bits == 8) {
                *out = char(quint8(std::lround(v * 127) + 128));
            } else if (bits == 16) {
                // Scaled by 32767 so that +1 and -1 both fit; a peak of 0.5 becomes
                // lround(16383.5) = 16384.
                qToLittleEndian<qint16>(qint16(std::lround(v * 32767)), out);
            } else if (bits == 24) {
                // The 24-bit full scale is 8388607 (2^23 - 1). The value is held in 32 bits and
                // its low three bytes are written below.
                const qint32 s = qint32(std::lround(v * 8388607));
                // Least significant byte first, as WAV requires. For a negative sample the shifted
                // value keeps its sign bits, so -1 is written as 0xFF in all three bytes.
                out[0] = char(s & 0xFF);
                out[1] = char((s >> 8) & 0xFF);
                out[2] = char((s >> 16) & 0xFF);
            }
            // Samples are interleaved: each frame writes all channels in turn before moving on.
            out += bytesPerSample;
        }
    }
    // The header is built as integer PCM and then retagged, so float data keeps the sizes that
    // pcm() works out from 32 bits but carries format code 3.
    WavHeader header = WavHeader::pcm(rate, channels, bits, quint32(data.size()));
    header.formatCode = formatCode;
    return header.toBytes() + data;
}

// ffprobe's view of a file's first audio stream, or an empty object when ffprobe is absent.
QJsonObject probe(const QString &path)
{
    QProcess process;
    process.start(
        u"ffprobe"_qs, { u"-v"_qs, u"error"_qs, u"-show_streams"_qs, u"-of"_qs, u"json"_qs, path });
    // A failure to start, a run past 30 s or a nonzero exit all give an empty object, as does
    // output with no "streams" array.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    const auto streams = QJsonDocument::fromJson(process.readAllStandardOutput())
                             .object()
                             .value(u"streams"_qs)
                             .toArray();
    // Only the first stream is returned; the files probed here hold a single audio stream.
    return streams.isEmpty() ? QJsonObject() : streams.first().toObject();
}

// The number of samples ffmpeg decodes from a file (mono, at the file's rate); -1 on failure.
qint64 ffmpegSampleCount(const QString &path)
{
    QProcess process;
    process.start(u"ffmpeg"_qs,
        { u"-v"_qs, u"error"_qs, u"-i"_qs, path, u"-f"_qs, u"s16le"_qs, u"-ac"_qs, u"1"_qs,
            u"-"_qs });
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return -1;
    // -ac 1 mixes the output to mono and s16le takes two bytes a sample, so half the byte count is
    // the sample count. Without -ar the file's own rate is kept.
    return process.readAllStandardOutput().size() / 2;
}

} // namespace

class EncoderTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // m_dir lives for the whole test object, so its files outlast each test. Rows that reuse a
    // name overwrite the previous row's file.
    QString path(const QString &name) const { return m_dir.filePath(name); }
    bool m_haveFfmpeg = false;

private Q_SLOTS:
    void initTestCase()
    {
        // Both tools are required, because probe runs ffprobe and the other helpers run ffmpeg.
        m_haveFfmpeg = !QStandardPaths::findExecutable(u"ffmpeg"_qs).isEmpty()
            && !QStandardPaths::findExecutable(u"ffprobe"_qs).isEmpty();
    }

    void wavBecomesClip_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("formatCode");
        QTest::addColumn<double>("expectedRms");
        // A 0.5 sine has RMS 0.354; averaged with a silent channel it halves.
        QTest::newRow("stereo 44.1 kHz 16-bit") << 44100 << 2 << 16 << 1 << 0.177;
        QTest::newRow("mono 8 kHz 8-bit") << 8000 << 1 << 8 << 1 << 0.354;
        QTest::newRow("mono 48 kHz 24-bit") << 48000 << 1 << 24 << 1 << 0.354;
        QTest::newRow("stereo 22.05 kHz float") << 22050 << 2 << 32 << 3 << 0.177;
        // With four channels the tone is one quarter of the mix: 0.354 / 4 ≈ 0.088.
        QTest::newRow("four channels 16 kHz") << 16000 << 4 << 16 << 1 << 0.088;
    }
    void wavBecomesClip()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(int, bits);
        QFETCH(int, formatCode);
        QFETCH(double, expectedRms);
        const QString source = path(u"in.wav"_qs);
        const QString target = path(u"out.wav"_qs);
        // Every row feeds in 1.5 s, so every row expects 24000 clip samples.
        writeFile(source,
            sineWav(quint32(rate), quint16(channels), quint16(bits), quint16(formatCode), 1.5));
        QString error;
        QVERIFY2(ClipNormalizer::normalize(source, target, AudioDecoder::Kind::Wav, &error),
            qPrintable(error));

        const QByteArray clip = readFile(target);
        const QList<qint16> samples = clipSamples(clip);
        // The header must equal a clip header for exactly the bytes that were read back, so a
        // header that disagrees with its own data fails here.
        QCOMPARE(WavHeader::fromBytes(clip), WavHeader::clip(quint32(samples.size() * 2)));
        // 1.5 s at 16 kHz is 24000 samples. The count may differ by at most 2 after resampling.
        QVERIFY2(
            std::abs(samples.size() - 24000) <= 2, qPrintable(QString::number(samples.size())));
        QVERIFY2(
            std::abs(rms(samples) - expectedRms) < 0.01, qPrintable(QString::number(rms(samples))));
    }

    void clipFormatPassesThroughUnchanged()
    {
        const QString source = path(u"clip.wav"_qs);
        // Already in clip form (16 kHz, mono, 16-bit, 12000 samples), at a high 0.9 peak, so any
        // resampling or rescaling would change bytes.
        const QByteArray original = sineWav(16000, 1, 16, 1, 0.75, 0.9);
        writeFile(source, original);
        // Normalized into itself, as the clip preparation does with spoken files.
        QVERIFY(ClipNormalizer::normalize(source, source, AudioDecoder::Kind::Wav));
        // The file must match byte for byte, even though source and target are the same path.
        QCOMPARE(readFile(source), original);
    }

    void mp3BecomesClip()
    {
        if (!m_haveFfmpeg)
            QSKIP("ffmpeg is not installed");
        const QString wav = path(u"for-mp3.wav"_qs);
        const QString mp3 = path(u"lesson.mp3"_qs);
        // A 2 s stereo tone at 44.1 kHz, so the MP3 path must both resample and mix down.
        writeFile(wav, sineWav(44100, 2, 16, 1, 2.0));
        QProcess ffmpeg;
        ffmpeg.start(u"ffmpeg"_qs,
            { u"-v"_qs, u"error"_qs, u"-y"_qs, u"-i"_qs, wav, u"-b:a"_qs, u"128k"_qs, mp3 });
        // A failed ffmpeg run stops the test here, before the normalizer is blamed.
        QVERIFY(ffmpeg.waitForFinished(30000) && ffmpeg.exitCode() == 0);

        const QString target = path(u"from-mp3.wav"_qs);
        QString error;
        QVERIFY2(ClipNormalizer::normalize(mp3, target, AudioDecoder::Kind::Mp3, &error),
            qPrintable(error));
        const QByteArray clip = readFile(target);
        // 2 s at 16 kHz is 32000 samples. The tolerance of 80 samples is 5 ms.
        const QList<qint16> samples = clipSamples(clip);
        QCOMPARE(WavHeader::fromBytes(clip), WavHeader::clip(quint32(samples.size() * 2)));
        // The LAME tag lets the decoder drop the encoder delay: within a few ms of 2 s.
        QVERIFY2(
            std::abs(samples.size() - 32000) <= 80, qPrintable(QString::number(samples.size())));
        // One silent channel out of two halves the 0.354 RMS of the tone, as in wavBecomesClip.
        QVERIFY2(std::abs(rms(samples) - 0.177) < 0.01, qPrintable(QString::number(rms(samples))));
    }

    void undecodableInputIsAClearError_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("asMp3");
        // A fixed seed gives the same garbage on every run, so a failing row can be reproduced.
        QRandomGenerator random(1234);
        QByteArray garbage(50000, '\0');
        for (char &byte : garbage)
            byte = char(random.bounded(256));
        // A null array means no file is written at all; QByteArray("") is empty but not null, so
        // the "empty MP3" row writes a file of zero bytes.
        QTest::newRow("missing WAV") << QByteArray() << false;
        QTest::newRow("missing MP3") << QByteArray() << true;
        QTest::newRow("empty MP3") << QByteArray("") << true;
        QTest::newRow("garbage as MP3") << garbage << true;
        QTest::newRow("garbage as WAV") << garbage << false;
        QTest::newRow("text as MP3")
            << QByteArray("ID3 is not enough, this is text\r\n").repeated(50) << true;
        QTest::newRow("WAV without samples") << WavHeader::clip(0).toBytes() << false;
        QTest::newRow("truncated WAV header") << WavHeader::clip(0).toBytes().left(30) << false;
        // A header that says 1 Hz: 800 bytes would be 200 s, a clip of 6.4 MB, and a larger file
        // would fill the disk.
        QTest::newRow("WAV at 1 Hz")
            << WavHeader::pcm(1, 2, 16, 800).toBytes() + QByteArray(800, '\x11') << false;
        // Just under 4000 Hz, and also expected to be refused.
        QTest::newRow("WAV at 3999 Hz")
            << WavHeader::pcm(3999, 1, 16, 800).toBytes() + QByteArray(800, '\x11') << false;
    }
    void undecodableInputIsAClearError()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, asMp3);
        const QString source = path(asMp3 ? u"bad.mp3"_qs : u"bad.wav"_qs);
        // The file is removed first, so a "missing" row is not served by the file that an earlier
        // row left.
        QFile::remove(source);
        if (!bytes.isNull())
            writeFile(source, bytes);
        const QString target = path(u"kept.wav"_qs);
        // The target is filled beforehand, so the two comparisons below show that a failure leaves
        // it untouched.
        writeFile(target, "previous clip");
        const auto kind = asMp3 ? AudioDecoder::Kind::Mp3 : AudioDecoder::Kind::Wav;

        QString error;
        QVERIFY(!ClipNormalizer::normalize(source, target, kind, &error));
        QVERIFY2(error.contains(source), qPrintable(error));
        QCOMPARE(readFile(target), QByteArray("previous clip"));

        error.clear();
        // The same input must also fail the encoder at 32 kbps, with the same demand that the
        // error names the source.
        QVERIFY(!Mp3Encoder::encode(source, target, 32, kind, &error));
        QVERIFY2(error.contains(source), qPrintable(error));
        QCOMPARE(readFile(target), QByteArray("previous clip"));
    }

    void encodedMp3DecodesToTheClipLength_data()
    {
        QTest::addColumn<int>("kilobits");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<bool>("tagged");
        // Below 40 kbps a 16 kHz frame is too small for the LAME tag, so decoders cannot drop
        // the encoder delay (1105 samples, about 70 ms) and the padding of the last frame.
        QTest::newRow("32 kbps, no tag") << 32 << 2.5 << false;
        // 0.3 s is 4800 samples, so an untagged decode must give at least 4800 + 1105 = 5905 and
        // fewer than 6481 samples.
        QTest::newRow("16 kbps, short, no tag") << 16 << 0.3 << false;
        QTest::newRow("64 kbps") << 64 << 7.0 << true;
        QTest::newRow("128 kbps") << 128 << 1.0 << true;
    }
    void encodedMp3DecodesToTheClipLength()
    {
        QFETCH(int, kilobits);
        QFETCH(double, seconds);
        QFETCH(bool, tagged);
        const QString clip = path(u"batch.wav"_qs);
        const QString mp3 = path(u"batch.mp3"_qs);
        writeFile(clip, sineWav(16000, 1, 16, 1, seconds));
        QString error;
        QVERIFY2(Mp3Encoder::encode(clip, mp3, kilobits, AudioDecoder::Kind::Wav, &error),
            qPrintable(error));
        // The length of the source clip: 16000 * 2.5 = 40000 samples for the first row.
        const qint64 pcm = qint64(std::lround(16000 * seconds));
        const auto decodesToLength = [&](qint64 decoded) {
            if (tagged)
                return std::abs(decoded - pcm) <= 16;
            // Untagged, the delay is always present and less than one 576-sample frame of padding
            // is added. For 2.5 s that is at least 41105 and below 41681.
            const qint64 delayed = pcm + 1105;
            return decoded >= delayed && decoded < delayed + 576;
        };

        // Our own decoder reads it back.
        const QString back = path(u"back.wav"_qs);
        QVERIFY2(ClipNormalizer::normalize(mp3, back, AudioDecoder::Kind::Mp3, &error),
            qPrintable(error));
        const QList<qint16> samples = clipSamples(readFile(back));
        // Checked with the program's own decoder first, so this part runs without ffmpeg.
        QVERIFY2(decodesToLength(samples.size()), qPrintable(QString::number(samples.size())));
        // The sine's energy survives, spread over whatever lead-in the decoder shows.
        const double meanSquare = std::pow(rms(samples), 2) * double(samples.size()) / double(pcm);
        // The squared RMS times the decoded count is the total energy; dividing by the source
        // length undoes the dilution from extra lead-in and padding. A 0.5 sine has a mean square
        // of 0.25 / 2 = 0.125.
        QVERIFY2(std::abs(meanSquare - 0.125) < 0.02, qPrintable(QString::number(meanSquare)));

        // The skip comes after the own-decoder checks, so only the ffmpeg half is lost when the
        // tools are absent.
        if (!m_haveFfmpeg)
            QSKIP("ffmpeg is not installed");
        const QJsonObject stream = probe(mp3);
        QCOMPARE(stream.value(u"codec_name"_qs).toString(), u"mp3"_qs);
        QCOMPARE(stream.value(u"sample_rate"_qs).toString(), u"16000"_qs);
        QCOMPARE(stream.value(u"channels"_qs).toInt(), 1);
        // ffprobe reports bit_rate as a string in bits per second, so 32 kbps must read "32000".
        QCOMPARE(stream.value(u"bit_rate"_qs).toString().toInt(), kilobits * 1000);
        const qint64 decoded = ffmpegSampleCount(mp3);
        QVERIFY2(decodesToLength(decoded), qPrintable(QString::number(decoded)));
    }

    // A full disk is a failed encode, and the MP3 that was there stays whole.
    void shortWriteFailsAndKeepsTheTarget()
    {
        const QString clip = path(u"long.wav"_qs);
        const QString mp3 = path(u"long.mp3"_qs);
        // 30 s at 32 kbps is about 120000 bytes of MP3, far past the 20000-byte limit below.
        writeFile(clip, sineWav(16000, 1, 16, 1, 30.0));
        writeFile(mp3, "previous mp3");
        QString error;
        {
            // The braces confine the limit to the encode, so the checks below run without it.
            const FileSizeLimit limit(20000);
            QVERIFY(!Mp3Encoder::encode(clip, mp3, 32, AudioDecoder::Kind::Wav, &error));
        }
        QVERIFY2(error.contains(mp3), qPrintable(error));
        // The cause in words, not Qt's "Unknown error" for a short write.
        QVERIFY2(error.contains(u"文件太大：File too large"_qs), qPrintable(error));
        QCOMPARE(readFile(mp3), QByteArray("previous mp3"));
    }

    // The encoder's own check of itself must pass on the machine that runs the tests.
    void encoderWorks() { QVERIFY(Mp3Encoder::works()); }
};

QTEST_GUILESS_MAIN(EncoderTest)
#include "test_encoder.moc"

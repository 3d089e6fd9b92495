// The recorder's sound files, and one recording from a real audio input: a null input of a sound
// server the test starts for itself.

#include "base/WavHeader.h"
#include "platform/RecordedSound.h"
#include "platform/widgets/QtSoundRecorder.h"

#include "PrivateSoundServer.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// Builds a PCM header, then overwrites its format code, so headers for float (3) or a-law (6) can
// be written with the same fields.
QByteArray header(
    quint16 formatCode, quint16 channels, quint32 rate, quint16 bits, quint32 dataSize)
{
    WavHeader result = WavHeader::pcm(rate, channels, bits, dataSize);
    result.formatCode = formatCode;
    return result.toBytes();
}

// Writes each value as two little-endian bytes: {1, 2, 3} gives the 6 bytes 01 00 02 00 03 00.
QByteArray samples16(std::initializer_list<qint16> values)
{
    QByteArray data;
    for (qint16 value : values) {
        char bytes[2];
        qToLittleEndian(value, bytes);
        data.append(bytes, 2);
    }
    return data;
}

} // namespace

class SoundRecorderTest : public QObject
{
    Q_OBJECT

private:
    // One temporary folder serves every case and is removed with the test object. Cases reuse file
    // names and overwrite them.
    QTemporaryDir m_dir;

private Q_SLOTS:
    void soundKeepsItsFormat_data()
    {
        QTest::addColumn<int>("formatCode");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("bits");
        QTest::newRow("16 kHz 16-bit mono") << 1 << 1 << 16000 << 16;
        QTest::newRow("22.05 kHz 8-bit stereo") << 1 << 2 << 22050 << 8;
        QTest::newRow("48 kHz 32-bit stereo") << 1 << 2 << 48000 << 32;
        // Format code 3 with 32 bits is the float row; the others are PCM.
        QTest::newRow("44.1 kHz float mono") << 3 << 1 << 44100 << 32;
    }
    // The opened file's format is the saved file's; only whole frames are written.
    void soundKeepsItsFormat()
    {
        QFETCH(int, formatCode);
        QFETCH(int, channels);
        QFETCH(int, rate);
        QFETCH(int, bits);
        // Bytes per frame: 2 channels × 8 bits / 8 = 2, and 2 × 32 / 8 = 8.
        const int frame = channels * bits / 8;
        // The data is exactly ten whole frames of 0x11.
        const QByteArray data(frame * 10, '\x11');
        const QString source = m_dir.filePath(u"source.wav"_qs);
        writeFile(source,
            header(quint16(formatCode), quint16(channels), quint32(rate), quint16(bits),
                quint32(data.size()))
                + data);
        std::optional<RecordedSound> sound = RecordedSound::load(source);
        QVERIFY(sound);
        QCOMPARE(sound->data, data);
        // For 48 kHz 32-bit stereo this is 48000 × 8 = 384000.
        QCOMPARE(sound->bytesPerSecond(), qint64(rate) * frame);
        // One whole frame plus one stray byte is appended. Saving drops the stray byte, so the
        // expected data gains just frame bytes of 0x22.
        sound->data += QByteArray(frame + 1, '\x22');

        const QString saved = m_dir.filePath(u"saved.wav"_qs);
        QVERIFY(sound->save(saved));
        const QByteArray expectedData = data + QByteArray(frame, '\x22');
        // The saved header repeats the loaded format code, channels, rate and bits, with the data
        // size updated.
        QCOMPARE(readFile(saved),
            header(quint16(formatCode), quint16(channels), quint32(rate), quint16(bits),
                quint32(expectedData.size()))
                + expectedData);
    }

    void unusableFilesDoNotOpen_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text") << QByteArray("not a sound at all, just some text to read here");
        // An a-law code, 24 bits and zero channels are each refused even with a well-formed
        // header. The text row is not a RIFF file at all.
        QTest::newRow("a-law") << header(6, 1, 8000, 8, 0);
        QTest::newRow("24-bit") << header(1, 1, 16000, 24, 0);
        QTest::newRow("no channels") << header(1, 0, 16000, 16, 0);
    }
    void unusableFilesDoNotOpen()
    {
        QFETCH(QByteArray, content);
        const QString path = m_dir.filePath(u"unusable.wav"_qs);
        writeFile(path, content);
        QString error;
        QVERIFY(!RecordedSound::load(path, &error));
        // A refused file fills in the error text.
        QVERIFY(!error.isEmpty());
        // A missing file also fails, here without an error pointer.
        QVERIFY(!RecordedSound::load(m_dir.filePath(u"missing.wav"_qs)));
    }

    void saveNeverLeavesAHalfFile()
    {
        RecordedSound sound;
        sound.data = samples16({ 1, 2, 3 });
        // Saving into a folder that does not exist fails.
        QVERIFY(!sound.save(m_dir.filePath(u"no/such/folder/x.wav"_qs)));
        const QString target = m_dir.filePath(u"kept.wav"_qs);
        writeFile(target, "old");
        QVERIFY(sound.save(target));
        // The old three-byte file is replaced whole: the header plus 3 samples × 2 bytes.
        QCOMPARE(readFile(target).size(), WavHeader::Size + 6);
    }

    void peakLevel_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("level");
        QTest::newRow("silence") << samples16({ 0, 0, 0 }) << 0;
        // The peak ignores sign: |-16384| / 32768 = 50 %, and 100 and 200 are smaller.
        QTest::newRow("half") << samples16({ 100, -16384, 200 }) << 50;
        // The largest negative sample, -32768, gives exactly 100.
        QTest::newRow("full") << samples16({ -32768 }) << 100;
    }
    void peakLevel()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, level);
        QCOMPARE(RecordedSound().peakLevel(data), level);
    }

    // Records from the default input of a sound server whose only source is a null input, and
    // saves a WAV file of the template's format.
    void recordsFromTheDefaultInput()
    {
        if (!PrivateSoundServer::available())
            QSKIP(
                "pulseaudio, pactl and parec (pulseaudio-utils) are needed for a null audio input");
        PrivateSoundServer server;
        // start() returns an error text, empty when the server is up.
        const QString refused = server.start();
        QVERIFY2(refused.isEmpty(), qPrintable(refused));

        const QString recorderTemplate = m_dir.filePath(u"recorder.wav"_qs);
        // The template has a clip header with zero data. The recorder takes its format from this
        // file.
        writeFile(recorderTemplate, WavHeader::clip(0).toBytes());
        QtSoundRecorder recorder;
        recorder.setFileName(recorderTemplate);
        QVERIFY(recorder.open());
        QVERIFY(recorder.canRecord());
        QVERIFY2(recorder.record(), qPrintable(recorder.errorText()));
        QCOMPARE(recorder.state(), SoundRecorder::State::Recording);
        // Waits up to 20 seconds for at least 300 ms of sound.
        QTRY_VERIFY_WITH_TIMEOUT(recorder.lengthMilliseconds() >= 300, 20000);
        recorder.stop();
        QCOMPARE(recorder.state(), SoundRecorder::State::Stopped);

        const QString saved = m_dir.filePath(u"apple.wav"_qs);
        // Saving goes to a new name after stop, so the template file keeps its contents.
        recorder.setFileName(saved);
        QVERIFY2(recorder.save(), qPrintable(recorder.errorText()));
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const std::optional<WavDataLayout> layout = WavDataLayout::scan(file);
        QVERIFY(layout);
        QVERIFY(layout->header.isClipFormat());
        QVERIFY(layout->isPlain());
        // A clip is 16 kHz mono 16-bit, so 32 bytes per millisecond: 300 ms needs at least 9600
        // bytes.
        QVERIFY(layout->dataBytes >= 300 * 32);
        // An even byte count means only whole 16-bit samples were written.
        QCOMPARE(layout->dataBytes % 2, 0);
        // The template itself is left as it was.
        QCOMPARE(readFile(recorderTemplate), WavHeader::clip(0).toBytes());

        // The recording plays through the default output.
        QVERIFY2(recorder.play(), qPrintable(recorder.errorText()));
        recorder.close();
        QCOMPARE(recorder.state(), SoundRecorder::State::Closed);
    }
};

QTEST_MAIN(SoundRecorderTest)
#include "test_sound_recorder.moc"

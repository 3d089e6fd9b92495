#include "base/WavHeader.h"
#include "platform/widgets/QtMediaPlayer.h"

#include "PrivateSoundServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace {

// Sends this process's standard error into a file while it lives (GStreamer writes its
// warnings there directly, past Qt's message handler).
class StandardErrorCapture
{
public:
    explicit StandardErrorCapture(const QString &path)
    {
        std::fflush(stderr);
        m_saved = ::dup(2);
        m_file = std::fopen(QFile::encodeName(path).constData(), "w");
        if (m_file)
            ::dup2(::fileno(m_file), 2);
    }
    ~StandardErrorCapture() { restore(); }
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
        if (m_file)
            std::fclose(m_file);
        m_file = nullptr;
    }

private:
    int m_saved = -1;
    std::FILE *m_file = nullptr;
};

struct Heard
{
    double lowest = 1e9;
    double highest = -1;
};

} // namespace

class MediaPlayerTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_clip;

private Q_SLOTS:
    void initTestCase()
    {
        // Four seconds of a quiet 440 Hz tone.
        const int samples = 4 * 16000;
        QByteArray data(samples * 2, '\0');
        for (int i = 0; i < samples; ++i)
            qToLittleEndian<qint16>(
                qint16(1000 * std::sin(2 * 3.14159265 * 440 * i / 16000)), data.data() + 2 * i);
        m_clip = m_dir.filePath(u"tone.wav"_qs);
        QFile file(m_clip);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(WavHeader::clip(quint32(data.size())).toBytes() + data);
    }

    void playsFromTheStartWithFullVolume()
    {
        QtMediaPlayer player;
        QCOMPARE(player.volume(), 100);
        QCOMPARE(player.openState(), MediaPlayer::OpenState::Closed);
        player.play(m_clip);
        QTRY_COMPARE_WITH_TIMEOUT(player.openState(), MediaPlayer::OpenState::Open, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(player.isPlaying() && player.position() > 0, 10000);
        QVERIFY(player.position() < 2.0);
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(player.duration() - 4.0) < 0.05, 5000);
        player.setVolume(30);
        QCOMPARE(player.volume(), 30);
        player.stop();
        QVERIFY(!player.isPlaying());
    }

    void positionSetAtOnceIsAppliedWhenPlaybackBegins()
    {
        QtMediaPlayer player;
        player.play(m_clip);
        player.setPosition(3.0);
        QCOMPARE(player.position(), 3.0);
        // Once playing, the position runs on from 3 s rather than from the start.
        QTRY_VERIFY_WITH_TIMEOUT(player.isPlaying() && player.position() > 3.05, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!player.isPlaying(), 10000);
    }

    void seekWhilePlaying()
    {
        QtMediaPlayer player;
        player.play(m_clip);
        QTRY_VERIFY_WITH_TIMEOUT(player.isPlaying() && player.position() > 0.05, 10000);
        player.setPosition(2.5);
        QTRY_VERIFY_WITH_TIMEOUT(player.position() >= 2.5, 5000);
        player.stop();
    }

    // A sentence's stretch of an MP3 lesson recording through a real sound server: the first
    // press after start, one right after a stretch has ended and one while another still
    // plays each play from the start time and stop within 0.1 s of the end time.
    void stretchesPlayFromStartToEnd()
    {
        if (!PrivateSoundServer::available())
            QSKIP("pulseaudio, pactl and parec (pulseaudio-utils) are needed for a sound server");
        const QString lame = QStandardPaths::findExecutable(u"lame"_qs);
        if (lame.isEmpty())
            QSKIP("lame is needed to make an MP3 recording");
        // Eight seconds: the tone twice over, as a 32 kbit/s mono MP3 like a lesson's.
        const QString wav = m_dir.filePath(u"lesson.wav"_qs);
        {
            QFile source(m_clip);
            QVERIFY(source.open(QIODevice::ReadOnly));
            const QByteArray data = source.readAll().mid(WavHeader::Size);
            QFile file(wav);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(WavHeader::clip(quint32(2 * data.size())).toBytes() + data + data);
        }
        const QString mp3 = m_dir.filePath(u"lesson.mp3"_qs);
        QCOMPARE(QProcess::execute(
                     lame, { u"--quiet"_qs, u"-b"_qs, u"32"_qs, u"-m"_qs, u"m"_qs, wav, mp3 }),
            0);

        PrivateSoundServer server;
        const QString refused = server.start();
        QVERIFY2(refused.isEmpty(), qPrintable(refused));

        const QString errors = m_dir.filePath(u"stderr.txt"_qs);
        StandardErrorCapture capture(errors);
        QtMediaPlayer player;
        struct Press
        {
            double start;
            double end;
            double cutAt; // the next press comes at this position; 0: once this one has ended
        };
        const Press presses[] = { { 4.0, 5.5, 0 }, { 1.0, 2.0, 0 }, { 6.0, 7.5, 6.4 },
            { 2.5, 3.5, 0 }, { 2.5, 3.5, 0 } };
        QList<Heard> heard;
        for (const Press &press : presses) {
            player.play(mp3);
            player.setPosition(press.start);
            player.setEndPosition(press.end);
            Heard stretch;
            QElapsedTimer waited;
            waited.start();
            while (player.isPlaying() && waited.elapsed() < 20000) {
                const double at = player.position();
                stretch.lowest = qMin(stretch.lowest, at);
                stretch.highest = qMax(stretch.highest, at);
                if (press.cutAt > 0 && at >= press.cutAt)
                    break;
                QTest::qWait(5);
            }
            heard << stretch;
        }
        capture.restore();

        for (qsizetype i = 0; i < heard.size(); ++i) {
            const Press &press = presses[i];
            const QByteArray where = "press " + QByteArray::number(i + 1) + ": "
                + QByteArray::number(heard[i].lowest) + " to "
                + QByteArray::number(heard[i].highest);
            QVERIFY2(heard[i].lowest >= press.start - 0.01, where.constData());
            if (press.cutAt > 0) {
                QVERIFY2(heard[i].highest >= press.cutAt, where.constData());
            } else {
                QVERIFY2(std::abs(heard[i].highest - press.end) <= 0.1, where.constData());
            }
        }
        QFile log(errors);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray written = log.readAll();
        QVERIFY2(!written.contains("GStreamer-CRITICAL"), written.constData());
    }

    void unplayableFileFails()
    {
        const QString bad = m_dir.filePath(u"bad.mp3"_qs);
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4000, 'x'));
        file.close();
        QtMediaPlayer player;
        player.play(bad);
        QTRY_COMPARE_WITH_TIMEOUT(player.openState(), MediaPlayer::OpenState::Failed, 10000);
        QVERIFY(!player.isPlaying());
    }
};

QTEST_MAIN(MediaPlayerTest)
#include "test_speech_player.moc"

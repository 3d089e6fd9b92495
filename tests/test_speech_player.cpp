#include "base/WavHeader.h"
#include "platform/widgets/QtMediaPlayer.h"
#include "platform/widgets/SoundFilePlayer.h"

#include "PrivateSoundServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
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

// The lesson recording is a tone whose pitch rises steadily, so that its pitch tells where in
// the recording it is: PitchAtStart hertz at the start, PitchPerSecond more each second.
constexpr double PitchAtStart = 300;
constexpr double PitchPerSecond = 200;
constexpr double ToneLevel = 8000;

// A stretch of sound the server's output played: where in the recording it began (from its
// pitch) and how long it lasted, in seconds.
struct Stretch
{
    double from = 0;
    double length = 0;
};

// The pitch of samples [begin, end): upward zero crossings, placed between samples, counted
// over the time from the first to the last. 0 when there are too few.
double pitchOf(const qint16 *samples, qsizetype begin, qsizetype end)
{
    double first = -1;
    double last = -1;
    int crossings = 0;
    for (qsizetype i = begin + 1; i < end; ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            const double at
                = double(i - 1) + double(-samples[i - 1]) / (samples[i] - samples[i - 1]);
            if (first < 0)
                first = at;
            last = at;
            ++crossings;
        }
    }
    return crossings >= 2 ? (crossings - 1) * double(PrivateSoundServer::HeardRate) / (last - first)
                          : 0.0;
}

// The stretches of sound in what the private sound server's output played (from byte `from` of
// its recording on): a stretch ends at 50 ms of silence or where the pitch jumps (the next
// stretch followed at once).
QList<Stretch> playedStretches(const QString &path, qint64 from)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(from))
        return {};
    const QByteArray bytes = file.readAll();
    const auto *samples = reinterpret_cast<const qint16 *>(bytes.constData());
    const qsizetype count = bytes.size() / 2;
    constexpr int Window = PrivateSoundServer::HeardRate / 100; // 10 ms
    QList<double> loudness; // root mean square of each window
    QList<double> pitch;
    for (qsizetype at = 0; at + Window <= count; at += Window) {
        double sum = 0;
        for (int i = 0; i < Window; ++i)
            sum += double(samples[at + i]) * samples[at + i];
        loudness << std::sqrt(sum / Window);
        pitch << pitchOf(samples, at, at + Window);
    }
    const double threshold = ToneLevel / 4;
    constexpr int SilentWindows = 5;
    // A jump of a third of a second or more in the recording.
    constexpr double PitchJump = PitchPerSecond / 3;
    QList<Stretch> stretches;
    qsizetype begin = -1;
    qsizetype lastLoud = -1;
    const auto close = [&] {
        // A few windows across a jump are not a stretch of their own.
        if (lastLoud - begin + 1 < 5)
            return;
        Stretch stretch;
        stretch.length = double(lastLoud - begin + 1) / 100.0;
        // The pitch from 20 to 60 ms in, at 40 ms in.
        const qsizetype to = qMin(begin + 6, lastLoud + 1);
        const double hertz = pitchOf(samples, (begin + 2) * Window, to * Window);
        stretch.from = (hertz - PitchAtStart) / PitchPerSecond - 0.04;
        stretches << stretch;
    };
    for (qsizetype w = 0; w < loudness.size(); ++w) {
        if (loudness[w] < threshold)
            continue;
        if (begin >= 0
            && (w - lastLoud > SilentWindows || std::abs(pitch[w] - pitch[lastLoud]) > PitchJump)) {
            close();
            begin = -1;
        }
        if (begin < 0)
            begin = w;
        lastLoud = w;
    }
    if (begin >= 0)
        close();
    return stretches;
}

} // namespace

class MediaPlayerTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_clip;
    // Every test plays through it when this machine can run one (Qt's audio devices connect to
    // the server once, at their first use).
    std::unique_ptr<PrivateSoundServer> m_server;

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
        file.close();

        if (PrivateSoundServer::available()) {
            m_server = std::make_unique<PrivateSoundServer>();
            const QString refused = m_server->start();
            QVERIFY2(refused.isEmpty(), qPrintable(refused));
        }
    }

    // A sentence's stretch of an MP3 lesson recording through a real sound server: the first
    // press after the server started (the first test to play), one right after a stretch has ended
    // and one while another still plays each play from the start time and stop within 0.1 s of the
    // end time, by the player's position and by what the server's output played.
    void stretchesPlayFromStartToEnd()
    {
        if (!m_server)
            QSKIP("pulseaudio, pactl and parec (pulseaudio-utils) are needed for a sound server");
        const QString lame = QStandardPaths::findExecutable(u"lame"_qs);
        if (lame.isEmpty())
            QSKIP("lame is needed to make an MP3 recording");
        // Eight seconds of the rising tone; a 32 kbit/s mono MP3 like a lesson's.
        const QString wav = m_dir.filePath(u"lesson.wav"_qs);
        {
            const int samples = 8 * 16000;
            QByteArray data(samples * 2, '\0');
            for (int i = 0; i < samples; ++i) {
                const double t = double(i) / 16000;
                const double phase
                    = 2 * 3.14159265 * (PitchAtStart * t + PitchPerSecond * t * t / 2);
                qToLittleEndian<qint16>(qint16(ToneLevel * std::sin(phase)), data.data() + 2 * i);
            }
            QFile file(wav);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(WavHeader::clip(quint32(data.size())).toBytes() + data);
        }
        const QString mp3 = m_dir.filePath(u"lesson.mp3"_qs);
        QCOMPARE(QProcess::execute(
                     lame, { u"--quiet"_qs, u"-b"_qs, u"32"_qs, u"-m"_qs, u"m"_qs, wav, mp3 }),
            0);

        // What earlier tests played has been written out by now.
        QTest::qWait(500);
        const qint64 heardBefore = QFileInfo(m_server->heardPath()).size() & ~qint64(1);
        const QString errors = m_dir.filePath(u"stderr.txt"_qs);
        StandardErrorCapture capture(errors);
        SoundFilePlayer player;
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
        // Let the listener write out the last of what it heard.
        player.stop();
        QTest::qWait(500);
        capture.restore();
        const QList<Stretch> played = playedStretches(m_server->heardPath(), heardBefore);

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
        QByteArray heardStretches = "played:";
        for (const Stretch &stretch : played)
            heardStretches += " from about " + QByteArray::number(stretch.from) + " for "
                + QByteArray::number(stretch.length) + " s;";
        QVERIFY2(played.size() == qsizetype(std::size(presses)), heardStretches.constData());
        for (qsizetype i = 0; i < played.size(); ++i) {
            const Press &press = presses[i];
            const QByteArray where = "press " + QByteArray::number(i + 1) + " played from about "
                + QByteArray::number(played[i].from) + " for "
                + QByteArray::number(played[i].length) + " s";
            QVERIFY2(std::abs(played[i].from - press.start) <= 0.2, where.constData());
            if (press.cutAt > 0) {
                QVERIFY2(played[i].length >= press.cutAt - press.start - 0.1, where.constData());
            } else {
                QVERIFY2(std::abs(played[i].length - (press.end - press.start)) <= 0.1,
                    where.constData());
            }
        }
        QFile log(errors);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray written = log.readAll();
        QVERIFY2(!written.contains("GStreamer-CRITICAL"), written.constData());
    }

    void playsFromTheStartWithFullVolume()
    {
        SoundFilePlayer player;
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
        SoundFilePlayer player;
        player.play(m_clip);
        player.setPosition(3.0);
        QCOMPARE(player.position(), 3.0);
        // Once playing, the position runs on from 3 s rather than from the start.
        QTRY_VERIFY_WITH_TIMEOUT(player.isPlaying() && player.position() > 3.05, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!player.isPlaying(), 10000);
    }

    void seekWhilePlaying()
    {
        SoundFilePlayer player;
        player.play(m_clip);
        QTRY_VERIFY_WITH_TIMEOUT(player.isPlaying() && player.position() > 0.05, 10000);
        player.setPosition(2.5);
        QTRY_VERIFY_WITH_TIMEOUT(player.position() >= 2.5, 5000);
        player.stop();
    }

    // Recordings the player does not decode itself go to the media framework.
    void otherFilesPlayThroughTheMediaFramework()
    {
        const QString other = m_dir.filePath(u"tone.wave"_qs);
        QVERIFY(QFile::copy(m_clip, other));
        SoundFilePlayer player;
        player.play(other);
        QTRY_COMPARE_WITH_TIMEOUT(player.openState(), MediaPlayer::OpenState::Open, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(player.isPlaying() && player.position() > 0.05, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(player.duration() - 4.0) < 0.05, 5000);
        player.stop();
        QVERIFY(!player.isPlaying());
    }

    void unplayableFileFails()
    {
        const QString bad = m_dir.filePath(u"bad.mp3"_qs);
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4000, 'x'));
        file.close();
        SoundFilePlayer player;
        player.play(bad);
        QTRY_COMPARE_WITH_TIMEOUT(player.openState(), MediaPlayer::OpenState::Failed, 10000);
        QVERIFY(!player.isPlaying());
    }
};

QTEST_MAIN(MediaPlayerTest)
#include "test_speech_player.moc"

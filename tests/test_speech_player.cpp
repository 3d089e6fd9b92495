#include "base/WavHeader.h"
#include "platform/widgets/QtMediaPlayer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>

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

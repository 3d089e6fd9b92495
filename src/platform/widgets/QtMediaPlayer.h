#pragma once

#include "platform/MediaPlayer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

class QAudioOutput;
class QMediaPlayer;

// MediaPlayer over QMediaPlayer with Qt's GStreamer backend (Qt 6.4). That backend seeks with
// the segment's stop set to the duration it queries at that moment: before the duration is
// known the query gives 0, GStreamer refuses the seek ("start <= stop") and playback runs from
// the file's start. A player reused after stop() also now and then stops again right after
// play() or stalls for good after a seek. So every play() gets a fresh QMediaPlayer (one that
// reports the end of the file before playing any of it is replaced again), and a
// position asked for before playback has really begun (position moving, duration known) is
// held back, with the output muted, until it has. The end position is watched here, every
// WatchMilliseconds, so that a stretch ends close to its end time whatever the caller's timer.
// With PulseAudio the pipeline's position moves in steps of up to about 150 ms; between steps
// the position runs on with the clock (never more than a step beyond the last one).
class QtMediaPlayer final : public QObject, public MediaPlayer
{
    Q_OBJECT

public:
    static constexpr int WatchMilliseconds = 10;

    explicit QtMediaPlayer(QObject *parent = nullptr);
    ~QtMediaPlayer() override;

    void play(const QString &path) override;
    void stop() override;
    bool isPlaying() const override;
    double position() const override;
    void setPosition(double seconds) override;
    void setEndPosition(double seconds) override;
    int volume() const override;
    void setVolume(int volume) override;
    double duration() const override;
    OpenState openState() const override;

private:
    void startPlayer();
    void endReached();
    void watch();
    bool canSeek() const;
    void applyVolume();
    qint64 playedMilliseconds() const;
    void forgetStep();

    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QAudioOutput> m_output;
    QTimer m_watch;
    QString m_path;
    int m_restarts = 0;
    bool m_restartPending = false;
    int m_volume = 100;
    std::optional<qint64> m_pendingPosition; // milliseconds
    // A seek made but not yet seen in the position: checked again until it shows.
    std::optional<qint64> m_seekTarget; // milliseconds
    int m_seekChecks = 0;
    std::optional<qint64> m_endPosition; // milliseconds
    // The pipeline's last position step and when it was first seen.
    qint64 m_lastStep = -1;
    QElapsedTimer m_sinceStep;
};

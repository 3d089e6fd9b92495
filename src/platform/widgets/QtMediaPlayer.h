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
// held back, with the output muted, until it has.
//
// The pipeline's own position follows what the sound server has taken from it, and a server
// that takes sound in large blocks (a PulseAudio null sink that nobody asks for a short latency)
// leaves it standing for a second or more and then jumps it ahead by hundreds of milliseconds.
// Once the position is seen moving from where playback was meant to start, the player keeps that
// moment and place as its anchor: the position runs on with the clock from there, though never
// more than MostAheadOfPipeline milliseconds past the pipeline's own position (a pipeline that
// stands still longer has stalled and plays nothing meanwhile); the pipeline's position becomes
// the anchor again when it is ahead of the clock, or moves again after falling behind. The end
// position is a deadline on that clock, kept by a precise timer as well as by a check every
// WatchMilliseconds.
class QtMediaPlayer final : public QObject, public MediaPlayer
{
    Q_OBJECT

public:
    static constexpr int WatchMilliseconds = 10;
    static constexpr qint64 MostAheadOfPipeline = 150;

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
    void forgetAnchor();
    void anchor(qint64 position);
    void keepEndDeadline();
    void deadlineReached();

    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QAudioOutput> m_output;
    QTimer m_watch;
    QTimer m_deadline;
    QString m_path;
    int m_restarts = 0;
    bool m_restartPending = false;
    int m_volume = 100;
    std::optional<qint64> m_pendingPosition; // milliseconds
    // A seek made but not yet seen in the position: checked again until it shows.
    std::optional<qint64> m_seekTarget; // milliseconds
    int m_seekChecks = 0;
    std::optional<qint64> m_endPosition; // milliseconds
    // The pipeline's position at the last check while waiting for it to move.
    qint64 m_lastSeen = -1;
    // Where playback was seen playing (milliseconds) and the clock from then; invalid until it
    // has been.
    qint64 m_anchorPosition = 0;
    QElapsedTimer m_sinceAnchor;
};

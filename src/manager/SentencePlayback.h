#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class MediaPlayer;

namespace quorlen {

// Plays the stretch of a lesson recording that one sentence covers: from its start time, and
// up to its end time when that is not 0 (0: up to the end of the recording). A timer compares
// the player's position with the end time every 100 ms and stops the player there.
class SentencePlayback final : public QObject
{
    Q_OBJECT
public:
    static constexpr int StopMilliseconds = 100;

    // `player` may be null: nothing plays then.
    explicit SentencePlayback(MediaPlayer *player, QObject *parent = nullptr);

    // Times in seconds. A new stretch replaces the stop time of the one before it, so a
    // sentence that plays to the end of its recording is not cut at an earlier sentence's end.
    void play(const QString &file, double start, double end);
    // The stop timer's tick; public so that tests can drive it.
    void stopTick();
    // Stops the timer, and the player when it plays (the window closes).
    void stop();

    bool stopTimerActive() const { return m_stopTimer.isActive(); }
    double stopTime() const { return m_stopTime; }

private:
    MediaPlayer *m_player;
    QTimer m_stopTimer;
    double m_stopTime = 0;
};

} // namespace quorlen

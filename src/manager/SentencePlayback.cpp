/*
 * Starts the player on a stretch and uses a QTimer tick to stop it at the end time: play arms the
 * timer, stopTick checks the position and stop ends both.
 */
#include "manager/SentencePlayback.h"

#include "platform/MediaPlayer.h"

namespace quorlen {

SentencePlayback::SentencePlayback(MediaPlayer *player, QObject *parent)
    : QObject(parent)
    , m_player(player)
{
    m_stopTimer.setInterval(StopMilliseconds);
    connect(&m_stopTimer, &QTimer::timeout, this, &SentencePlayback::stopTick);
}

void SentencePlayback::play(const QString &file, double start, double end)
{
    if (!m_player)
        return;
    // Stopping first keeps a tick from the earlier stretch from cutting this one before its new
    // end is set.
    m_stopTimer.stop();
    m_player->play(file);
    m_player->setPosition(start);
    m_player->setEndPosition(end);
    // With end 0 the timer stays off, and m_stopTime keeps its old value unused.
    if (end != 0) {
        m_stopTime = end;
        m_stopTimer.start();
    }
}

void SentencePlayback::stopTick()
{
    if (!m_player || !m_player->isPlaying()) {
        // The player stopped by itself at the end time (or the end of the recording).
        m_stopTimer.stop();
        return;
    }
    // Stops once the position reaches the end: with end 12.5, a tick at 12.52 stops the player,
    // while at 12.4 playing goes on.
    if (!(m_stopTime > m_player->position())) {
        m_player->stop();
        m_stopTimer.stop();
    }
}

void SentencePlayback::stop()
{
    m_stopTimer.stop();
    if (m_player && m_player->isPlaying())
        m_player->stop();
}

} // namespace quorlen

#include "platform/widgets/QtMediaPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

qint64 milliseconds(double seconds)
{
    return std::isfinite(seconds) ? qMax<qint64>(0, std::llround(seconds * 1000)) : 0;
}

// A seek shows in the position within a few watch ticks; one that has not after this many is
// taken as lost and made again.
constexpr int SeekChecks = 30;
// A seek has taken once the pipeline's position is at its target or this little beyond it (a
// position further on is still the one from before the seek).
constexpr qint64 SeekShowsWithin = 1000;
// An end of the file reported this far (milliseconds) or more before its length is too early.
constexpr qint64 EarlyEndMargin = 300;
constexpr int MostRestarts = 3;

} // namespace

QtMediaPlayer::QtMediaPlayer(QObject *parent)
    : QObject(parent)
{
    m_watch.setInterval(WatchMilliseconds);
    m_watch.setTimerType(Qt::PreciseTimer);
    connect(&m_watch, &QTimer::timeout, this, &QtMediaPlayer::watch);
    m_deadline.setSingleShot(true);
    m_deadline.setTimerType(Qt::PreciseTimer);
    connect(&m_deadline, &QTimer::timeout, this, &QtMediaPlayer::deadlineReached);
}

QtMediaPlayer::~QtMediaPlayer()
{
    if (m_player)
        m_player->stop();
}

void QtMediaPlayer::play(const QString &path)
{
    m_pendingPosition.reset();
    m_seekTarget.reset();
    m_endPosition.reset();
    m_path = path;
    m_restarts = 0;
    m_restartPending = false;
    startPlayer();
}

void QtMediaPlayer::startPlayer()
{
    forgetAnchor();
    if (m_player)
        m_player->stop();
    m_player = std::make_unique<QMediaPlayer>();
    m_output = std::make_unique<QAudioOutput>();
    m_player->setAudioOutput(m_output.get());
    applyVolume();
    QMediaPlayer *player = m_player.get();
    connect(player, &QMediaPlayer::mediaStatusChanged, this,
        [this, player](QMediaPlayer::MediaStatus status) {
            // A file that cannot be played leaves the player nominally playing.
            if (status == QMediaPlayer::InvalidMedia)
                player->stop();
            else if (status == QMediaPlayer::EndOfMedia)
                endReached();
        });
    m_player->setSource(QUrl::fromLocalFile(m_path));
    m_player->play();
    m_watch.start();
}

void QtMediaPlayer::endReached()
{
    // A fresh pipeline now and then reports the end of the file at once, before playing any
    // of it: play it again from where it was meant to play.
    const qint64 length = m_player->duration();
    const qint64 reached = qMax(m_lastSeen, m_player->position());
    // A clip shorter than the margin may well end before its position was ever seen.
    const bool early = reached <= 0 ? length <= 0 || length > EarlyEndMargin
                                    : length > 0 && reached < length - EarlyEndMargin;
    if (!early || m_restarts >= MostRestarts)
        return;
    ++m_restarts;
    if (!m_pendingPosition)
        m_pendingPosition = m_seekTarget.value_or(qMax<qint64>(0, reached));
    m_seekTarget.reset();
    m_restartPending = true;
    applyVolume();
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_restartPending)
                return;
            m_restartPending = false;
            startPlayer();
        },
        Qt::QueuedConnection);
}

void QtMediaPlayer::stop()
{
    m_restartPending = false;
    m_pendingPosition.reset();
    m_seekTarget.reset();
    m_endPosition.reset();
    m_watch.stop();
    forgetAnchor();
    if (m_player)
        m_player->stop();
    applyVolume();
}

bool QtMediaPlayer::isPlaying() const
{
    if (m_restartPending)
        return true;
    return m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
}

double QtMediaPlayer::position() const
{
    if (m_pendingPosition)
        return double(*m_pendingPosition) / 1000.0;
    return double(playedMilliseconds()) / 1000.0;
}

qint64 QtMediaPlayer::playedMilliseconds() const
{
    if (!m_player)
        return 0;
    const qint64 pipeline = m_player->position();
    if (!m_sinceAnchor.isValid() || !isPlaying())
        return pipeline;
    qint64 clock = m_anchorPosition + m_sinceAnchor.elapsed();
    if (const qint64 length = m_player->duration(); length > 0)
        clock = qMin(clock, length);
    return qMax(pipeline, qMin(clock, pipeline + MostAheadOfPipeline));
}

bool QtMediaPlayer::canSeek() const
{
    return isPlaying() && m_player->position() > 0 && m_player->duration() > 0;
}

void QtMediaPlayer::setPosition(double seconds)
{
    const qint64 target = milliseconds(seconds);
    if (canSeek()) {
        m_pendingPosition.reset();
        m_player->setPosition(target);
        forgetAnchor();
        m_seekTarget = target;
        m_seekChecks = 0;
        applyVolume();
    } else {
        m_pendingPosition = target;
        m_seekTarget.reset();
        applyVolume();
    }
}

void QtMediaPlayer::setEndPosition(double seconds)
{
    if (seconds > 0)
        m_endPosition = milliseconds(seconds);
    else
        m_endPosition.reset();
    keepEndDeadline();
}

void QtMediaPlayer::forgetAnchor()
{
    m_lastSeen = -1;
    m_sinceAnchor.invalidate();
    m_deadline.stop();
}

void QtMediaPlayer::anchor(qint64 position)
{
    m_anchorPosition = position;
    m_sinceAnchor.start();
    keepEndDeadline();
}

void QtMediaPlayer::keepEndDeadline()
{
    if (!m_endPosition || !m_sinceAnchor.isValid() || m_seekTarget || m_pendingPosition) {
        m_deadline.stop();
        return;
    }
    const qint64 left = *m_endPosition - playedMilliseconds();
    m_deadline.start(int(std::clamp<qint64>(left, 0, 1 << 30)));
}

void QtMediaPlayer::deadlineReached()
{
    if (!m_endPosition || !m_player || m_player->playbackState() != QMediaPlayer::PlayingState)
        return;
    if (playedMilliseconds() >= *m_endPosition) {
        m_endPosition.reset();
        m_player->stop();
    } else {
        // Woken early (or the pipeline stalled): wait out the rest.
        const qint64 left = *m_endPosition - playedMilliseconds();
        m_deadline.start(int(std::clamp<qint64>(left, WatchMilliseconds / 2, 1 << 30)));
    }
}

void QtMediaPlayer::watch()
{
    if (m_restartPending)
        return;
    if (!m_player || m_player->playbackState() == QMediaPlayer::StoppedState) {
        m_watch.stop();
        m_pendingPosition.reset();
        m_seekTarget.reset();
        applyVolume();
        return;
    }
    if (m_pendingPosition) {
        if (canSeek())
            setPosition(double(*m_pendingPosition) / 1000.0);
        return;
    }
    const qint64 pipeline = m_player->position();
    if (m_seekTarget) {
        // At the target: the seek has taken. Still short of it after a while: lost.
        if (pipeline >= *m_seekTarget && pipeline < *m_seekTarget + SeekShowsWithin) {
            m_seekTarget.reset();
            m_lastSeen = pipeline;
        } else if (++m_seekChecks >= SeekChecks) {
            m_player->setPosition(*m_seekTarget);
            m_seekChecks = 0;
        }
        return;
    }
    const bool moved = m_lastSeen >= 0 && pipeline > m_lastSeen;
    m_lastSeen = pipeline;
    if (!m_sinceAnchor.isValid()) {
        // The pipeline stands at its start for a while before sound flows: the clock starts
        // once its position moves.
        if (moved)
            anchor(pipeline);
    } else {
        // Ahead of the clock, or moving again after a stall that left it behind: the clock
        // starts again from the pipeline's position.
        const qint64 clock = m_anchorPosition + m_sinceAnchor.elapsed();
        if (pipeline > clock || (moved && clock - pipeline > MostAheadOfPipeline))
            anchor(pipeline);
    }
    if (m_endPosition && playedMilliseconds() >= *m_endPosition) {
        m_endPosition.reset();
        m_deadline.stop();
        m_player->stop();
    }
}

void QtMediaPlayer::applyVolume()
{
    // Silent while waiting to seek, so that the file's start is never heard.
    if (m_output)
        m_output->setVolume(m_pendingPosition ? 0.0f : float(m_volume) / 100.0f);
}

int QtMediaPlayer::volume() const
{
    return m_volume;
}

void QtMediaPlayer::setVolume(int volume)
{
    m_volume = qBound(0, volume, 100);
    applyVolume();
}

double QtMediaPlayer::duration() const
{
    return m_player ? double(m_player->duration()) / 1000.0 : 0.0;
}

MediaPlayer::OpenState QtMediaPlayer::openState() const
{
    if (!m_player)
        return OpenState::Closed;
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::NoMedia:
        return OpenState::Closed;
    case QMediaPlayer::LoadingMedia:
        return OpenState::Opening;
    case QMediaPlayer::InvalidMedia:
        return OpenState::Failed;
    default:
        return OpenState::Open;
    }
}

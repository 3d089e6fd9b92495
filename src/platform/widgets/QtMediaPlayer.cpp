#include "platform/widgets/QtMediaPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

#include <cmath>

QtMediaPlayer::QtMediaPlayer(QObject *parent)
    : QObject(parent)
    , m_player(new QMediaPlayer(this))
    , m_output(new QAudioOutput(this))
{
    m_player->setAudioOutput(m_output);
    m_output->setVolume(1.0f);
    connect(m_player, &QMediaPlayer::positionChanged, this, &QtMediaPlayer::positionMoved);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this,
        [this](QMediaPlayer::PlaybackState state) {
            if (state == QMediaPlayer::StoppedState)
                m_begun = false;
        });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this,
        [this](QMediaPlayer::MediaStatus status) {
            // A file that cannot be played leaves the player nominally playing.
            if (status == QMediaPlayer::InvalidMedia)
                m_player->stop();
        });
}

QtMediaPlayer::~QtMediaPlayer() = default;

void QtMediaPlayer::play(const QString &path)
{
    m_pendingPosition.reset();
    m_begun = false;
    m_player->stop();
    m_player->setSource(QUrl::fromLocalFile(path));
    m_player->play();
}

void QtMediaPlayer::stop()
{
    m_pendingPosition.reset();
    m_player->stop();
}

bool QtMediaPlayer::isPlaying() const
{
    return m_player->playbackState() == QMediaPlayer::PlayingState;
}

double QtMediaPlayer::position() const
{
    return double(m_pendingPosition.value_or(m_player->position())) / 1000.0;
}

void QtMediaPlayer::setPosition(double seconds)
{
    const qint64 milliseconds
        = std::isfinite(seconds) ? qMax<qint64>(0, std::llround(seconds * 1000)) : 0;
    if (m_begun)
        m_player->setPosition(milliseconds);
    else
        m_pendingPosition = milliseconds;
}

void QtMediaPlayer::positionMoved(qint64 milliseconds)
{
    if (m_begun || milliseconds <= 0 || !isPlaying())
        return;
    m_begun = true;
    if (m_pendingPosition) {
        const qint64 target = *m_pendingPosition;
        m_pendingPosition.reset();
        m_player->setPosition(target);
    }
}

int QtMediaPlayer::volume() const
{
    return int(std::lround(m_output->volume() * 100));
}

void QtMediaPlayer::setVolume(int volume)
{
    m_output->setVolume(float(qBound(0, volume, 100)) / 100.0f);
}

double QtMediaPlayer::duration() const
{
    return double(m_player->duration()) / 1000.0;
}

MediaPlayer::OpenState QtMediaPlayer::openState() const
{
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

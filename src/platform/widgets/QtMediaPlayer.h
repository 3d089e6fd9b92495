#pragma once

#include "platform/MediaPlayer.h"

#include <QObject>

#include <optional>

class QAudioOutput;
class QMediaPlayer;

// MediaPlayer over QMediaPlayer with Qt's GStreamer backend. With PulseAudio the position stands
// still for about a second after play() and a seek made then is lost, so a position set before
// the position has first moved is held back until it does.
class QtMediaPlayer final : public QObject, public MediaPlayer
{
    Q_OBJECT

public:
    explicit QtMediaPlayer(QObject *parent = nullptr);
    ~QtMediaPlayer() override;

    void play(const QString &path) override;
    void stop() override;
    bool isPlaying() const override;
    double position() const override;
    void setPosition(double seconds) override;
    int volume() const override;
    void setVolume(int volume) override;
    double duration() const override;
    OpenState openState() const override;

private:
    void positionMoved(qint64 milliseconds);

    QMediaPlayer *m_player;
    QAudioOutput *m_output;
    bool m_begun = false;
    std::optional<qint64> m_pendingPosition; // milliseconds
};

#pragma once

#include "platform/MediaPlayer.h"

#include <functional>
#include <memory>

// A media player made only when something is first played. Making the real one connects to
// the sound server and, on a first run, has the media framework scan its plug-ins, which may
// take seconds: no window should wait for that before it shows. Until then the player is
// closed and silent, and keeps the volume it is given for the real one.
class LazyMediaPlayer final : public MediaPlayer
{
public:
    using Factory = std::function<std::unique_ptr<MediaPlayer>()>;
    explicit LazyMediaPlayer(Factory make)
        : m_make(std::move(make))
    { }

    bool isMade() const { return m_player != nullptr; }

    void play(const QString &path) override { made().play(path); }
    void stop() override
    {
        if (m_player)
            m_player->stop();
    }
    bool isPlaying() const override { return m_player && m_player->isPlaying(); }
    double position() const override { return m_player ? m_player->position() : 0; }
    void setPosition(double seconds) override
    {
        if (m_player)
            m_player->setPosition(seconds);
    }
    void setEndPosition(double seconds) override
    {
        if (m_player)
            m_player->setEndPosition(seconds);
    }
    int volume() const override { return m_player ? m_player->volume() : m_volume; }
    void setVolume(int volume) override
    {
        m_volume = volume;
        if (m_player)
            m_player->setVolume(volume);
    }
    double duration() const override { return m_player ? m_player->duration() : 0; }
    OpenState openState() const override
    {
        return m_player ? m_player->openState() : OpenState::Closed;
    }

private:
    MediaPlayer &made()
    {
        if (!m_player) {
            m_player = m_make();
            m_player->setVolume(m_volume);
        }
        return *m_player;
    }

    Factory m_make;
    std::unique_ptr<MediaPlayer> m_player;
    int m_volume = 100;
};

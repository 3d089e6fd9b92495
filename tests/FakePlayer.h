#pragma once

#include "platform/MediaPlayer.h"

#include <QString>

// A player that plays nothing: it remembers what it was asked to play and where, and its
// position moves only when a test sets it.
class FakePlayer final : public MediaPlayer
{
public:
    void play(const QString &path) override
    {
        played = path;
        playing = true;
        at = 0;
        end = 0;
    }
    void stop() override { playing = false; }
    bool isPlaying() const override { return playing; }
    double position() const override { return at; }
    void setPosition(double seconds) override { at = seconds; }
    void setEndPosition(double seconds) override { end = seconds; }
    int volume() const override { return 100; }
    void setVolume(int) override { }
    double duration() const override { return 0; }
    OpenState openState() const override { return OpenState::Open; }

    QString played;
    bool playing = false;
    double at = 0;
    double end = 0;
};

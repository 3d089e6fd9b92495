#pragma once

#include <QString>

// Plays recordings in the previews, the sentence chooser and the library windows. A sentence's
// stretch of a recording: play(), setPosition(start), setEndPosition(end).
class MediaPlayer
{
public:
    enum class OpenState { Closed, Opening, Open, Failed };

    virtual ~MediaPlayer() = default;

    // Plays the file from its start.
    virtual void play(const QString &path) = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;

    // Seconds from the start of the file. A position set before playback has really begun is
    // applied once it has (and is what position() reports until then).
    virtual double position() const = 0;
    virtual void setPosition(double seconds) = 0;
    // Playback stops by itself once the position reaches this; 0 (and every play()) means the
    // end of the file. Callers that also poll position() with a timer should stop the timer
    // when the player no longer plays.
    virtual void setEndPosition(double seconds) = 0;

    // 0 to 100.
    virtual int volume() const = 0;
    virtual void setVolume(int volume) = 0;

    // Seconds; 0 until the file has been opened.
    virtual double duration() const = 0;
    virtual OpenState openState() const = 0;
};

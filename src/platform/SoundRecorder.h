#pragma once

#include <QString>

// A sound recorder driven by commands, one open sound at a time: name a WAV file, open it (its
// format becomes the format of everything recorded until the next open, its samples are what
// play() plays), record, play and stop, and save the sound under a name. A failed command leaves
// a reason in errorText().
class SoundRecorder
{
public:
    enum class State { Closed, Stopped, Recording, Playing };

    virtual ~SoundRecorder() = default;

    // Stops and forgets the open sound; nothing is written.
    virtual void close() = 0;
    virtual void setFileName(const QString &path) = 0;
    virtual QString fileName() const = 0;
    // Reads the named WAV file: false when it is missing or not a PCM WAV file the recorder can
    // take, and nothing is open then.
    virtual bool open() = 0;
    // Whether the machine has an input to record from.
    virtual bool canRecord() const = 0;

    // Records from the default input, appending to the open sound.
    virtual bool record() = 0;
    // Plays the open sound from its start.
    virtual bool play() = 0;
    virtual void stop() = 0;
    // Stops, then writes the open sound to the named file as a WAV file of its format. The file
    // is replaced only by a complete one.
    virtual bool save() = 0;

    virtual QString errorText() const = 0;

    virtual State state() const = 0;
    // Milliseconds of sound held, and the playing position (the end of the sound while recording).
    virtual qint64 lengthMilliseconds() const = 0;
    virtual qint64 positionMilliseconds() const = 0;
    // The peak of the latest samples recorded or played, 0 to 100.
    virtual int level() const = 0;
};

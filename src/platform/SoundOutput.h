#pragma once

#include <QByteArray>

// Plays synthesised speech. The windows give the speech engine a QAudioSink-backed one; without
// one the engine speaks into files only.
class SoundOutput
{
public:
    virtual ~SoundOutput() = default;
    // 16-bit mono native-endian samples at `sampleRate`. Returns at once and cuts off whatever
    // was still playing.
    virtual void play(const QByteArray &samples, int sampleRate) = 0;
    virtual void stop() = 0;
};

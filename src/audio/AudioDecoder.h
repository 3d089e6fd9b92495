#pragma once

#include <QString>

#include <memory>

// Decodes a sound file block by block into mono float samples (-1 to 1) at the file's own rate:
// any WAV that libsndfile reads (8/16/24/32-bit, float, any channel count) or an MP3 through
// libmpg123. Multi-channel sound is mixed down by averaging the channels.
class AudioDecoder final
{
public:
    enum class Kind { Wav, Mp3 };

    // Sample rates below this (in Hz) come from a broken header, not from a recording: at 1 Hz a
    // few hundred bytes would stand for minutes of sound, and the clip made of them would be
    // 16000 times their size.
    static constexpr int LowestSampleRate = 4000;

    AudioDecoder();
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder &) = delete;
    AudioDecoder &operator=(const AudioDecoder &) = delete;

    // False, with errorString() set, when the file cannot be opened or decoded, or its sample
    // rate is below LowestSampleRate.
    bool open(const QString &path, Kind kind);
    int sampleRate() const;

    // Up to `capacity` mono samples; 0 at the end, -1 on a decoding error.
    qsizetype read(float *samples, qsizetype capacity);

    QString errorString() const { return m_error; }

    // Whether an MP3 file is MPEG audio from its first frame to its last, read frame by frame
    // without decoding (far faster than decoding): other data that happens to hold a few
    // frame-like headers (a program file, say) loses the frames within the file. False, with
    // the reason in `error` (English, from the decoder), when the file cannot be opened, holds
    // no frame, or stops being MPEG audio part-way.
    static bool isMp3Throughout(const QString &path, QString *error = nullptr);

private:
    class Source;
    class SndfileSource;
    class Mpg123Source;

    std::unique_ptr<Source> m_source;
    QString m_error;
};

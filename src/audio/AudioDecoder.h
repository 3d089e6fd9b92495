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

    AudioDecoder();
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder &) = delete;
    AudioDecoder &operator=(const AudioDecoder &) = delete;

    // False, with errorString() set, when the file cannot be opened or decoded.
    bool open(const QString &path, Kind kind);
    int sampleRate() const;

    // Up to `capacity` mono samples; 0 at the end, -1 on a decoding error.
    qsizetype read(float *samples, qsizetype capacity);

    QString errorString() const { return m_error; }

private:
    class Source;
    class SndfileSource;
    class Mpg123Source;

    std::unique_ptr<Source> m_source;
    QString m_error;
};

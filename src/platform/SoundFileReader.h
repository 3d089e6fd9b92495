#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// Reads a recording as 16-bit native-endian PCM, its own rate and channels, from any frame on:
// MP3 (and the other MPEG audio layers) by libmpg123, gapless, and WAV files of the formats
// RecordedSound reads. Positions and lengths are in frames (one sample of every channel).
class SoundFileReader final
{
public:
    SoundFileReader();
    ~SoundFileReader();
    SoundFileReader(const SoundFileReader &) = delete;
    SoundFileReader &operator=(const SoundFileReader &) = delete;

    // Whether a file of this name is one the reader is made for (by its extension, any case).
    static bool handles(const QString &path);

    // False when the file cannot be opened or holds no sound the reader can decode.
    bool open(const QString &path);
    bool isOpen() const;

    int sampleRate() const;
    int channels() const;
    qint64 lengthFrames() const;
    double lengthSeconds() const;

    // Moves to `frame` (clamped to the sound); false when the file cannot be read there.
    bool seek(qint64 frame);
    qint64 frame() const;
    // Up to `frames` frames from the current one on; fewer at the end of the sound, none after.
    QByteArray read(qint64 frames);

private:
    struct Source;
    struct Mp3Source;
    struct WavSource;
    std::unique_ptr<Source> m_source;
};

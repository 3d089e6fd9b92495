#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// The sound a recorder holds: the format of the WAV file it was opened from and its samples.
// Integer PCM of 8, 16 or 32 bits and 32-bit float, any rate, any number of channels.
struct RecordedSound
{
    static constexpr quint16 IntegerFormat = 1;
    static constexpr quint16 FloatFormat = 3;

    quint16 formatCode = IntegerFormat;
    quint16 channels = 1;
    quint32 sampleRate = 16000;
    quint16 bitsPerSample = 16;
    QByteArray data;

    // Nothing when the file cannot be read or holds no sound of a format above; `error` says why.
    static std::optional<RecordedSound> load(const QString &path, QString *error = nullptr);
    // A WAV file with a 44-byte header of this format and the whole frames of `data`. The file is
    // replaced only by a complete one.
    bool save(const QString &path, QString *error = nullptr) const;

    int bytesPerFrame() const { return channels * (bitsPerSample / 8); }
    qint64 bytesPerSecond() const { return qint64(sampleRate) * bytesPerFrame(); }
    qint64 milliseconds(qint64 bytes) const;
    // The peak of the samples in `bytes` (whole samples of this format), 0 to 100.
    int peakLevel(QByteArrayView bytes) const;
};

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <array>
#include <optional>

class QIODevice;

// The 44-byte header of a clip: RIFF, WAVE, a 16-byte "fmt " chunk and the "data" chunk header,
// little-endian. The clips of the audio work are 16 kHz, 16-bit mono PCM (32000 bytes per second).
struct WavHeader
{
    static constexpr int Size = 44;
    static constexpr quint32 ClipSampleRate = 16000;
    static constexpr quint32 ClipBytesPerSecond = 32000;

    std::array<char, 4> chunkTag {};
    quint32 riffSize = 0;
    std::array<char, 4> formTag {};
    std::array<char, 4> formatTag {};
    quint32 formatChunkSize = 0;
    quint16 formatCode = 0;
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint32 byteRate = 0;
    quint16 blockAlign = 0;
    quint16 bitsPerSample = 0;
    std::array<char, 4> dataTag {};
    quint32 dataSize = 0;

    // Bytes missing at the end count as zero.
    static WavHeader fromBytes(QByteArrayView bytes);
    QByteArray toBytes() const;

    // A plain PCM header whose data follow it directly.
    static WavHeader pcm(
        quint32 sampleRate, quint16 channels, quint16 bitsPerSample, quint32 dataSize);
    static WavHeader clip(quint32 dataSize) { return pcm(ClipSampleRate, 1, 16, dataSize); }

    void setDataSize(quint32 bytes)
    {
        dataSize = bytes;
        riffSize = bytes + 36;
    }
    bool isClipFormat() const;

    bool operator==(const WavHeader &) const = default;
};

// Where the sample data of a WAV file really are. Files with extra chunks, a "fmt " chunk longer
// than 16 bytes or a data size that claims more than the file holds are read correctly here:
// dataBytes never reaches past the end of the file.
struct WavDataLayout
{
    WavHeader header; // the plain 44-byte equivalent; its data size is dataBytes
    qint64 dataOffset = 0;
    qint64 dataBytes = 0;
    qint64 fileSize = 0;

    // Whether the data run to the end of the file, so that samples can be appended in place.
    bool dataAtEnd() const { return dataOffset + dataBytes == fileSize; }
    bool isPlain() const { return dataOffset == WavHeader::Size && dataAtEnd(); }

    // Nothing when the device does not hold a RIFF WAVE file with a "fmt " and a "data" chunk.
    static std::optional<WavDataLayout> scan(QIODevice &device);
};

/*
 * Converts clip headers between their 44-byte little-endian form and a WavHeader, builds plain PCM
 * headers, and finds the real format and data of any RIFF WAVE file. fromBytes and toBytes use the
 * same fixed offsets, which together cover all 44 bytes, so a header read from 44 bytes writes
 * back to the same 44 bytes. scan walks the chunks of a QIODevice and fills a WavDataLayout whose
 * header is rebuilt in the plain 44-byte shape.
 */
#include "base/WavHeader.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

template <typename T> T readLittle(const char *bytes)
{
    return qFromLittleEndian<T>(bytes);
}

// Copies exactly four bytes, so `text` must hold at least four characters; the terminating zero of
// a four-letter literal is left out.
std::array<char, 4> tag(const char *text)
{
    std::array<char, 4> result {};
    std::memcpy(result.data(), text, 4);
    return result;
}

bool isTag(const char *bytes, const char *text)
{
    return std::memcmp(bytes, text, 4) == 0;
}

constexpr quint16 ExtensibleFormat = 0xFFFE;

} // namespace

WavHeader WavHeader::fromBytes(QByteArrayView bytes)
{
    // Shorter input leaves the rest of this zeroed buffer, so a 10-byte view yields fields that
    // are 0 from offset 10 on; longer input is cut at 44 bytes.
    char raw[Size] = {};
    // An empty view may hold no pointer at all, which memcpy must not be given.
    if (!bytes.isEmpty())
        std::memcpy(raw, bytes.data(), size_t(std::min<qsizetype>(bytes.size(), Size)));
    WavHeader h;
    std::memcpy(h.chunkTag.data(), raw, 4);
    h.riffSize = readLittle<quint32>(raw + 4);
    std::memcpy(h.formTag.data(), raw + 8, 4);
    std::memcpy(h.formatTag.data(), raw + 12, 4);
    h.formatChunkSize = readLittle<quint32>(raw + 16);
    h.formatCode = readLittle<quint16>(raw + 20);
    h.channels = readLittle<quint16>(raw + 22);
    h.sampleRate = readLittle<quint32>(raw + 24);
    h.byteRate = readLittle<quint32>(raw + 28);
    h.blockAlign = readLittle<quint16>(raw + 32);
    h.bitsPerSample = readLittle<quint16>(raw + 34);
    std::memcpy(h.dataTag.data(), raw + 36, 4);
    h.dataSize = readLittle<quint32>(raw + 40);
    return h;
}

QByteArray WavHeader::toBytes() const
{
    QByteArray out(Size, '\0');
    char *raw = out.data();
    std::memcpy(raw, chunkTag.data(), 4);
    qToLittleEndian<quint32>(riffSize, raw + 4);
    std::memcpy(raw + 8, formTag.data(), 4);
    std::memcpy(raw + 12, formatTag.data(), 4);
    qToLittleEndian<quint32>(formatChunkSize, raw + 16);
    qToLittleEndian<quint16>(formatCode, raw + 20);
    qToLittleEndian<quint16>(channels, raw + 22);
    qToLittleEndian<quint32>(sampleRate, raw + 24);
    qToLittleEndian<quint32>(byteRate, raw + 28);
    qToLittleEndian<quint16>(blockAlign, raw + 32);
    qToLittleEndian<quint16>(bitsPerSample, raw + 34);
    std::memcpy(raw + 36, dataTag.data(), 4);
    qToLittleEndian<quint32>(dataSize, raw + 40);
    return out;
}

WavHeader WavHeader::pcm(
    quint32 sampleRate, quint16 channels, quint16 bitsPerSample, quint32 dataSize)
{
    WavHeader h;
    h.chunkTag = tag("RIFF");
    h.formTag = tag("WAVE");
    h.formatTag = tag("fmt ");
    h.formatChunkSize = 16;
    h.formatCode = 1;
    h.channels = channels;
    h.sampleRate = sampleRate;
    // Bytes per sample frame, with the sample width rounded up to whole bytes: 2 channels at 24
    // bits give 2 * 3 = 6, and a clip gives 1 * 2 = 2.
    h.blockAlign = quint16(channels * ((bitsPerSample + 7) / 8));
    // For a clip this is 16000 * 2 = 32000, matching ClipBytesPerSecond.
    h.byteRate = sampleRate * h.blockAlign;
    h.bitsPerSample = bitsPerSample;
    h.dataTag = tag("data");
    // Also sets riffSize to dataSize + 36, the bytes after the RIFF size field of a 44-byte file.
    h.setDataSize(dataSize);
    return h;
}

bool WavHeader::isClipFormat() const
{
    // Format code 1 is plain PCM; byteRate and blockAlign are not checked.
    return formatCode == 1 && channels == 1 && sampleRate == ClipSampleRate && bitsPerSample == 16;
}

std::optional<WavDataLayout> WavDataLayout::scan(QIODevice &device)
{
    const qint64 fileSize = device.size();
    char riff[12];
    if (!device.seek(0) || device.read(riff, 12) != 12 || !isTag(riff, "RIFF")
        || !isTag(riff + 8, "WAVE"))
        return std::nullopt;

    WavDataLayout layout;
    layout.fileSize = fileSize;
    bool haveFormat = false;
    bool haveData = false;
    qint64 position = 12;
    // Every step moves forward by at least 8 bytes, so this ends on any file.
    while (position + 8 <= fileSize && !(haveFormat && haveData)) {
        char chunk[8];
        if (!device.seek(position) || device.read(chunk, 8) != 8)
            return std::nullopt;
        // Read as unsigned 32 bits into a 64-bit value, so a huge size cannot wrap the position
        // arithmetic below.
        const qint64 chunkSize = readLittle<quint32>(chunk + 4);
        const qint64 body = position + 8;
        // Only the first "fmt " and "data" chunks count; later duplicates are skipped like any
        // other chunk.
        if (isTag(chunk, "fmt ") && !haveFormat) {
            if (chunkSize < 16)
                return std::nullopt;
            // The device stands at the chunk body here; at most 40 bytes are read, enough for the
            // sub-format code at offset 24.
            const QByteArray format = device.read(std::min<qint64>(chunkSize, 40));
            if (format.size() < 16)
                return std::nullopt;
            WavHeader &h = layout.header;
            h.formatCode = readLittle<quint16>(format.constData());
            h.channels = readLittle<quint16>(format.constData() + 2);
            h.sampleRate = readLittle<quint32>(format.constData() + 4);
            h.byteRate = readLittle<quint32>(format.constData() + 8);
            h.blockAlign = readLittle<quint16>(format.constData() + 12);
            h.bitsPerSample = readLittle<quint16>(format.constData() + 14);
            // WAVE_FORMAT_EXTENSIBLE: the real format code opens the sub-format GUID.
            if (h.formatCode == ExtensibleFormat && format.size() >= 26)
                h.formatCode = readLittle<quint16>(format.constData() + 24);
            haveFormat = true;
        } else if (isTag(chunk, "data") && !haveData) {
            layout.dataOffset = body;
            // A data chunk that claims 1000 bytes with only 500 left in the file gives 500.
            layout.dataBytes = std::min(chunkSize, fileSize - body);
            haveData = true;
        }
        // Chunk bodies are padded to even length: a 5-byte body moves the position on by 8 + 5 +
        // 1.
        position = body + chunkSize + (chunkSize & 1);
    }
    if (!haveFormat || !haveData)
        return std::nullopt;

    // Keeps the fields read from "fmt " but uses a 16-byte format chunk and the clamped data size,
    // describing the data as if they followed a plain 44-byte header.
    WavHeader &h = layout.header;
    h.chunkTag = tag("RIFF");
    h.formTag = tag("WAVE");
    h.formatTag = tag("fmt ");
    h.formatChunkSize = 16;
    h.dataTag = tag("data");
    h.setDataSize(quint32(layout.dataBytes));
    return layout;
}

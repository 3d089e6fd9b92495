/*
 * Reads and writes the WAV files a recorder works on, and measures their samples. load() scans the
 * file with WavDataLayout, keeps the format only when isSupported() accepts it, and copies the
 * data chunk's bytes untouched. save() writes a header of that same format, then the whole frames
 * of the data, through a ReplacingFile. milliseconds() and peakLevel() read byte counts and
 * samples in the format the struct holds, so callers must pass bytes of that format.
 */
#include "platform/RecordedSound.h"

#include "base/ReplacingFile.h"
#include "base/WavHeader.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

bool isSupported(quint16 formatCode, quint16 bitsPerSample)
{
    // Integer PCM of 24 bits, and any other format code, is refused; float is taken only at 32
    // bits.
    if (formatCode == RecordedSound::IntegerFormat)
        return bitsPerSample == 8 || bitsPerSample == 16 || bitsPerSample == 32;
    return formatCode == RecordedSound::FloatFormat && bitsPerSample == 32;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

std::optional<RecordedSound> RecordedSound::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, file.errorString());
        return std::nullopt;
    }
    const std::optional<WavDataLayout> layout = WavDataLayout::scan(file);
    if (!layout) {
        setError(error, QStringLiteral("not a WAV file"));
        return std::nullopt;
    }
    const WavHeader &header = layout->header;
    // A zero channel count or rate is refused, so bytesPerFrame() and bytesPerSecond() are never
    // zero for a loaded sound.
    if (!isSupported(header.formatCode, header.bitsPerSample) || header.channels == 0
        || header.sampleRate == 0) {
        setError(error, QStringLiteral("unsupported WAV format"));
        return std::nullopt;
    }
    RecordedSound sound;
    sound.formatCode = header.formatCode;
    sound.channels = header.channels;
    sound.sampleRate = header.sampleRate;
    sound.bitsPerSample = header.bitsPerSample;
    if (!file.seek(layout->dataOffset)) {
        setError(error, file.errorString());
        return std::nullopt;
    }
    sound.data = file.read(layout->dataBytes);
    // A short read, such as a header claiming more data bytes than the file holds, fails the load
    // instead of keeping a cut sound.
    if (sound.data.size() != layout->dataBytes) {
        setError(error, file.errorString());
        return std::nullopt;
    }
    return sound;
}

bool RecordedSound::save(const QString &path, QString *error) const
{
    const qsizetype frame = bytesPerFrame();
    // Drops a trailing partial frame: 1001 bytes of 16-bit stereo (4-byte frames) are saved as
    // 1000.
    const qsizetype size = frame > 0 ? data.size() - data.size() % frame : 0;
    WavHeader header = WavHeader::pcm(sampleRate, channels, bitsPerSample, quint32(size));
    // The header takes the sound's own format code, so a float sound is written as float.
    header.formatCode = formatCode;
    ReplacingFile file(path);
    if (!file.open()) {
        setError(error, file.errorString());
        return false;
    }
    if (file.device().write(header.toBytes()) != WavHeader::Size
        || file.device().write(data.constData(), size) != size || !file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

qint64 RecordedSound::milliseconds(qint64 bytes) const
{
    const qint64 rate = bytesPerSecond();
    // Example: 32000 bytes of 16 kHz 16-bit mono (32000 bytes a second) give 1000 ms; a format
    // with no frame size gives 0.
    return rate > 0 ? bytes * 1000 / rate : 0;
}

int RecordedSound::peakLevel(QByteArrayView bytes) const
{
    const int width = bitsPerSample / 8;
    if (width <= 0)
        return 0;
    double peak = 0; // 0 to 1 of full scale
    const char *p = bytes.data();
    for (qsizetype i = 0; i + width <= bytes.size(); i += width) {
        double value = 0;
        if (formatCode == FloatFormat)
            value = std::fabs(qFromLittleEndian<float>(p + i));
        else if (width == 1)
            value = std::abs(int(quint8(p[i])) - 128) / 128.0;
        else if (width == 2)
            value = std::abs(int(qFromLittleEndian<qint16>(p + i))) / 32768.0;
        else
            value = std::fabs(double(qFromLittleEndian<qint32>(p + i))) / 2147483648.0;
        peak = std::max(peak, value);
    }
    // Float samples louder than 1 are held to 100.
    return int(std::lround(std::min(peak, 1.0) * 100));
}

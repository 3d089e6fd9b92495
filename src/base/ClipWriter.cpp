/*
 * Streams 16-bit PCM into a ReplacingFile. open() writes a header with zero length, each write()
 * appends little-endian samples and adds to the byte count, and commit() seeks back to rewrite the
 * header with that count before the file replaces its target. The calls must come in that order,
 * and a failure keeps its cause through noteFailure().
 */
#include "base/ClipWriter.h"

#include "base/WavHeader.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

bool ClipWriter::open()
{
    m_bytes = 0;
    if (!m_file.open())
        return false;
    if (m_file.device().write(WavHeader::clip(0).toBytes()) == WavHeader::Size)
        return true;
    m_file.noteFailure();
    return false;
}

std::vector<qint16> ClipWriter::converted(const float *samples, qsizetype count)
{
    std::vector<qint16> out(static_cast<size_t>(std::max<qsizetype>(count, 0)));
    for (qsizetype i = 0; i < count; ++i) {
        const float sample = std::isnan(samples[i]) ? 0.0f : samples[i];
        // Scales to the 16-bit range with round-to-nearest: 0.5 gives 16384, -1 gives -32768, and
        // 1 gives 32768, which the clamp brings down to 32767.
        const float scaled = std::nearbyint(sample * 32768.0f);
        out[size_t(i)] = qint16(std::clamp(scaled, -32768.0f, 32767.0f));
    }
    return out;
}

bool ClipWriter::write(const float *samples, qsizetype count)
{
    return write(converted(samples, count).data(), count);
}

bool ClipWriter::write(const qint16 *samples, qsizetype count)
{
    if (count <= 0)
        return true;
    QByteArray bytes(count * 2, Qt::Uninitialized);
    qToLittleEndian<qint16>(samples, count, bytes.data());
    if (m_file.device().write(bytes) != bytes.size()) {
        m_file.noteFailure();
        return false;
    }
    m_bytes += bytes.size();
    return true;
}

bool ClipWriter::commit()
{
    if (m_bytes + 36 > 0xFFFFFFFFLL)
        return false;
    QFile &file = m_file.device();
    if (!file.seek(0)
        || file.write(WavHeader::clip(quint32(m_bytes)).toBytes()) != WavHeader::Size) {
        m_file.noteFailure();
        return false;
    }
    return m_file.commit();
}

/*
 * Reads WAV layouts and performs the two byte-level edits the batch needs. LinkWav appends the
 * second clip's sample data to the first clip in place and rewrites its two size fields; with no
 * second clip it appends a run of zero bytes as a gap. CutWavRange copies a time range of a clip's
 * data into a new plain WAV that replaces the target. Each failed layout read and each failed join
 * is reported through the Prompt, and a failed join first puts back the first file's length and
 * size fields. m_bytesPerSecond comes from the first clip joined while it is still 0, and it sets
 * every gap's length.
 */
#include "audio/WavClips.h"

#include "base/FileError.h"
#include "base/ReplacingFile.h"

#include "platform/Prompt.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>

#include <cmath>

namespace {

// Copies run in 1 MiB pieces.
constexpr qint64 CopyBlock = 1 << 20;
// The RIFF size field holds 32 bits, so a join that would pass this limit is refused.
constexpr qint64 MaxRiffSize = 0xFFFFFFFFLL;

// Cuts and joins keep whole sample frames: offsets are multiples of the block alignment, and
// always even, as the 16-bit clips need.
qint64 frameUnit(const WavHeader &header)
{
    const qint64 align = header.blockAlign >= 2 ? header.blockAlign : 2;
    // A block alignment of 2 or 4 is used as is, 3 becomes 6, and 0 or 1 falls back to 2.
    return align % 2 == 0 ? align : align * 2;
}

QByteArray littleEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint32>(value, bytes.data());
    return bytes;
}

} // namespace

std::optional<WavDataLayout> WavClips::readLayout(const QString &path)
{
    QFile file(path);
    std::optional<WavDataLayout> layout;
    // A file that cannot be opened has no layout and gets the same error prompt.
    if (file.open(QIODevice::ReadOnly))
        layout = WavDataLayout::scan(file);
    if (!layout)
        m_prompt.ask(
            u"Read WAV head Error! "_qs + path, QString(), PromptButtons::Ok, PromptIcon::Critical);
    return layout;
}

WavHeader WavClips::ReadWavHeader(const QString &path)
{
    const auto layout = readLayout(path);
    return layout ? layout->header : WavHeader();
}

void WavClips::reportJoinError(const QString &stepLabel, const QString &cause)
{
    m_prompt.ask(cause.isEmpty() ? u"合并WAV文件时出错"_qs : u"合并WAV文件时出错\n"_qs + cause,
        stepLabel, PromptButtons::Ok, PromptIcon::Critical);
}

bool WavClips::LinkWav(const QString &first, const QString &second)
{
    const auto firstLayout = readLayout(first);
    // Set only while still 0, so the first readable clip fixes the rate for all later gaps.
    if (firstLayout && m_bytesPerSecond == 0)
        m_bytesPerSecond = firstLayout->header.byteRate;

    std::optional<WavDataLayout> secondLayout;
    qint64 appendBytes = 0;
    if (!second.isEmpty()) {
        secondLayout = readLayout(second);
        if (secondLayout)
            appendBytes = secondLayout->dataBytes
                - secondLayout->dataBytes % qMax<qint64>(1, secondLayout->header.blockAlign);
    } else {
        // The gap is all zero bytes; at 32000 bytes per second and 1 s, that is 32000 bytes. A
        // rate still at 0 gives 0 bytes, and the join is refused below.
        appendBytes = qint64(m_bytesPerSecond) * m_gapSeconds;
    }

    QCoreApplication::processEvents();

    // A header that could not be read counts as zeros here, so an unreadable clip beside a
    // readable one is also reported as a format difference.
    if (!second.isEmpty()) {
        const WavHeader h1 = firstLayout ? firstLayout->header : WavHeader();
        const WavHeader h2 = secondLayout ? secondLayout->header : WavHeader();
        // Only a warning: the join still goes ahead.
        if (h1.sampleRate != h2.sampleRate || h1.bitsPerSample != h2.bitsPerSample)
            m_prompt.ask(
                first + u" 和 "_qs + second + u"的文件格式不一样，生成后可能导致速度异常"_qs,
                u"麻烦了，请反馈此信息"_qs, PromptButtons::Ok, PromptIcon::Warning);
    }

    // The first clip must end with its data, or appending would put samples behind another chunk.
    if (!firstLayout || !firstLayout->dataAtEnd() || appendBytes <= 0) {
        reportJoinError(QString());
        return false;
    }
    const WavDataLayout &target = *firstLayout;
    const qint64 keptBytes
        = target.dataBytes - target.dataBytes % qMax<qint64>(1, target.header.blockAlign);
    const qint64 appendAt = target.dataOffset + keptBytes;
    const qint64 newDataBytes = keptBytes + appendBytes;
    // The RIFF size counts everything after its own 8-byte field. With data at 44, 32000 kept and
    // 16000 appended bytes, it is 44 + 32000 + 16000 - 8 = 48036.
    const qint64 newRiffSize = appendAt + appendBytes - 8;
    if (newRiffSize > MaxRiffSize) {
        reportJoinError(QString());
        return false;
    }

    QFile source(second);
    // The source is opened only for a second clip; a gap reads nothing.
    if (secondLayout
        && (!source.open(QIODevice::ReadOnly) || !source.seek(secondLayout->dataOffset))) {
        reportJoinError(u"Reading No2 WAV file"_qs);
        return false;
    }

    // Unbuffered: a write the disk refuses fails where it happens, and no buffered remainder is
    // written over the restored header when the file is closed.
    QFile out(first);
    if (!out.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        reportJoinError(u"Write Merge Head of WAV file"_qs, describeFileError(out));
        return false;
    }
    const qint64 originalSize = out.size();
    // The data chunk's size field is the 4 bytes just before its data.
    const qint64 dataSizeField = target.dataOffset - 4;
    QByteArray originalRiffField, originalDataField;
    // The old size fields are saved before any write, so the fail path can restore them.
    if (out.seek(4))
        originalRiffField = out.read(4);
    if (out.seek(dataSizeField))
        originalDataField = out.read(4);
    const auto fail = [&](const QString &stepLabel, const QString &cause = QString()) {
        // Put the first clip back as it was: its old length and its old size fields.
        out.resize(originalSize);
        if (originalRiffField.size() == 4 && out.seek(4))
            out.write(originalRiffField);
        if (originalDataField.size() == 4 && out.seek(dataSizeField))
            out.write(originalDataField);
        out.close();
        reportJoinError(stepLabel, cause);
    };
    if (originalRiffField.size() != 4 || originalDataField.size() != 4) {
        fail(u"Write Merge Head of WAV file"_qs);
        return false;
    }

    // Truncation also removes a cut partial frame or bytes past the data; it is skipped when the
    // data already ends the file.
    if ((appendAt != originalSize && !out.resize(appendAt)) || !out.seek(appendAt)) {
        fail(u"Seek to End"_qs, describeFileError(out));
        return false;
    }

    // The block starts zeroed; for a gap it is never read into, so those zeros are the silence
    // written.
    QByteArray block(qMin(CopyBlock, appendBytes), '\0');
    for (qint64 remaining = appendBytes; remaining > 0;) {
        const qint64 n = qMin(remaining, qint64(block.size()));
        if (secondLayout && source.read(block.data(), n) != n) {
            fail(u"Reading No2 WAV file"_qs);
            return false;
        }
        if (out.write(block.constData(), n) != n) {
            fail(u"Append No2 WAV file to No1 WAV file"_qs, describeFileError(out));
            return false;
        }
        remaining -= n;
    }

    // The size fields are written only after all data is appended, so every earlier failure leaves
    // fields that the fail path can restore.
    if (!out.seek(4) || out.write(littleEndian32(quint32(newRiffSize))) != 4
        || !out.seek(dataSizeField) || out.write(littleEndian32(quint32(newDataBytes))) != 4
        || !out.flush()) {
        fail(u"Write Merge Head of WAV file"_qs, describeFileError(out));
        return false;
    }
    out.close();
    return true;
}

bool WavClips::CutWavRange(const QString &source, const QString &target, double start, double end)
{
    const auto layout = readLayout(source);
    // Non-finite times are refused before any arithmetic.
    if (!layout || !std::isfinite(start) || !std::isfinite(end))
        return false;
    WavHeader header = layout->header;
    const double byteRate = header.byteRate;
    const double unit = double(frameUnit(header));
    // The small allowance keeps decimal times such as 2.05 s from landing one frame short
    // through rounding error in the product.
    const auto offsetOf
        = [&](double seconds) { return std::floor(seconds * byteRate / unit + 1e-6) * unit; };
    // An end of 0 means the end of the data.
    const double e = end == 0 ? double(layout->dataBytes) : offsetOf(end);
    const double s = offsetOf(start);
    // The range must lie inside the data and be non-empty; otherwise nothing is written.
    if (!(e <= double(layout->dataBytes) && s >= 0 && s < e))
        return false;
    const qint64 from = qint64(s);
    const qint64 length = qint64(e) - from;

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly) || !in.seek(layout->dataOffset + from))
        return false;
    ReplacingFile replacing(target);
    if (!replacing.open())
        return false;
    QFile &out = replacing.device();
    // The output gets the source header with only its data size changed, so the copied bytes start
    // right after WavHeader::Size.
    header.setDataSize(quint32(length));
    if (out.write(header.toBytes()) != WavHeader::Size)
        return false;
    QByteArray block(qMin(CopyBlock, length), '\0');
    for (qint64 remaining = length; remaining > 0;) {
        const qint64 n = qMin(remaining, qint64(block.size()));
        if (in.read(block.data(), n) != n || out.write(block.constData(), n) != n)
            return false;
        remaining -= n;
    }
    // The target is replaced only through this commit, after every block has been copied.
    return replacing.commit();
}

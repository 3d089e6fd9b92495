/*
 * Measures a 16-bit clip's integrated loudness with libebur128, works out a gain toward a target,
 * and rescales the samples in place. A raise is capped so the sample peak stays at or under the
 * ceiling; a cut is never capped. matchClip chains these steps: it reads the whole WAV into
 * memory, requires a plain 16 kHz mono clip, decodes the little-endian data, measures it, and
 * writes the scaled samples back into the same byte array. It then replaces the file through
 * ReplacingFile. A clip without measurable loudness, or needing only a negligible gain, is left
 * untouched and still counts as success.
 */
#include "audio/LoudnessMatch.h"

#include "base/FileError.h"
#include "base/ReplacingFile.h"
#include "base/WavHeader.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct StateDeleter
{
    // ebur128_destroy takes the address of a pointer, so the deleter passes the address of its own
    // copy.
    void operator()(ebur128_state *state) const { ebur128_destroy(&state); }
};
using LoudnessState = std::unique_ptr<ebur128_state, StateDeleter>;

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

double fromDb(double db)
{
    return std::pow(10.0, db / 20.0);
}

} // namespace

std::optional<double> LoudnessMatch::integratedLoudness(
    std::span<const qint16> samples, int sampleRate, int channels)
{
    if (samples.empty() || sampleRate <= 0 || channels <= 0)
        return std::nullopt;
    LoudnessState state(
        ebur128_init(unsigned(channels), static_cast<unsigned long>(sampleRate), EBUR128_MODE_I));
    if (!state)
        return std::nullopt;
    // Integer division drops a trailing partial frame: 7 samples in 2 channels give 3 frames.
    const size_t frames = samples.size() / size_t(channels);
    if (ebur128_add_frames_short(state.get(), samples.data(), frames) != EBUR128_SUCCESS)
        return std::nullopt;
    double loudness = -HUGE_VAL;
    // A clip with no gated block does not yield a finite value, and that is reported as no
    // loudness.
    if (ebur128_loudness_global(state.get(), &loudness) != EBUR128_SUCCESS
        || !std::isfinite(loudness))
        return std::nullopt;
    return loudness;
}

double LoudnessMatch::samplePeak(std::span<const qint16> samples)
{
    // The work is done in int because the magnitude of -32768 does not fit in qint16; that sample
    // gives exactly 1.0.
    int peak = 0;
    for (const qint16 sample : samples)
        peak = std::max(peak, std::abs(int(sample)));
    return peak / 32768.0;
}

double LoudnessMatch::gainDb(double loudnessLufs, double peak, double targetLufs)
{
    const double wanted = targetLufs - loudnessLufs;
    if (wanted <= 0 || peak <= 0)
        return wanted;
    // The headroom is the distance from the peak to the ceiling: a peak of 0.5 is -6.02 dBFS,
    // which leaves 5.02 dB. A clip at -30 LUFS that wants +10 dB therefore gets 5.02. A peak
    // already above the ceiling gives negative headroom, which is held at 0.
    const double headroom = PeakCeilingDbfs - 20.0 * std::log10(peak);
    return std::min(wanted, std::max(0.0, headroom));
}

void LoudnessMatch::applyGain(std::span<qint16> samples, double gainDb)
{
    const double factor = fromDb(gainDb);
    for (qint16 &sample : samples) {
        // Rounds under the current rounding mode, then clamps to 16 bits. For example, 20000
        // raised by 6 dB gives about 39905, which is stored as 32767.
        const double scaled = std::nearbyint(sample * factor);
        sample = qint16(std::clamp(scaled, -32768.0, 32767.0));
    }
}

bool LoudnessMatch::matchClip(
    const QString &path, QString *error, double *appliedGainDb, double targetLufs)
{
    // Cleared first, so every early return reports that no gain was applied.
    if (appliedGainDb)
        *appliedGainDb = 0;
    const auto unreadable = [&](const QString &cause) {
        return fail(error, u"无法读取声音文件 %1（%2）"_qs.arg(path, cause));
    };

    QByteArray bytes;
    {
        // Scoped so the read handle is closed before the file is replaced at the end.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return unreadable(describeFileError(file));
        bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return unreadable(describeFileError(file));
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const std::optional<WavDataLayout> layout = WavDataLayout::scan(buffer);
    buffer.close();
    // A plain clip-format header is required, because the sample data is then taken to start right
    // after WavHeader::Size bytes.
    if (!layout || !layout->isPlain() || !layout->header.isClipFormat())
        return unreadable(u"不是16 kHz 16位单声道的Wav片段"_qs);

    std::vector<qint16> samples(size_t(layout->dataBytes / 2));
    // Points into the read bytes. The scaled samples are written back here, so the header bytes
    // stay as they were read.
    char *data = bytes.data() + WavHeader::Size;
    qFromLittleEndian<qint16>(data, qsizetype(samples.size()), samples.data());

    const std::optional<double> loudness
        = integratedLoudness(samples, int(WavHeader::ClipSampleRate));
    if (!loudness)
        return true;
    const double gain = gainDb(*loudness, samplePeak(samples), targetLufs);
    if (std::abs(gain) < NegligibleGainDb)
        return true;
    applyGain(samples, gain);
    qToLittleEndian<qint16>(samples.data(), qsizetype(samples.size()), data);

    ReplacingFile out(path);
    const auto unwritable
        = [&] { return fail(error, u"无法写入文件 %1（%2）"_qs.arg(path, out.errorString())); };
    if (!out.open())
        return unwritable();
    if (out.device().write(bytes) != bytes.size()) {
        out.noteFailure();
        return unwritable();
    }
    if (!out.commit())
        return unwritable();
    // The gain is reported only after the commit succeeded.
    if (appliedGainDb)
        *appliedGainDb = gain;
    return true;
}

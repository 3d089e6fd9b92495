/*
 * Brings samples to the clip rate with libsoxr: they become floats by dividing by 32768, are
 * resampled at high quality in one call, and are turned back into 16-bit samples by
 * ClipWriter::converted; equal rates and empty input come back unchanged.
 */
#include "platform/ClipResampler.h"

#include "base/ClipWriter.h"
#include "base/WavHeader.h"

#include <soxr.h>

#include <algorithm>

std::vector<qint16> atClipRate(const std::vector<qint16> &samples, int fromRate)
{
    constexpr int toRate = int(WavHeader::ClipSampleRate);
    if (fromRate == toRate || samples.empty())
        return samples;
    std::vector<float> input(samples.size());
    std::transform(samples.cbegin(), samples.cend(), input.begin(),
        [](qint16 s) { return float(s) / 32768.0f; });
    // Room for the expected count plus one: 44100 samples from 44100 Hz to 16000 Hz give 16001
    // slots; `produced` tells how many were filled.
    std::vector<float> output(size_t(double(input.size()) * toRate / fromRate) + 1);
    size_t produced = 0;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    // A non-null soxr error yields an empty vector.
    if (soxr_oneshot(fromRate, toRate, 1, input.data(), input.size(), nullptr, output.data(),
            output.size(), &produced, &io, &quality, nullptr))
        return {};
    return ClipWriter::converted(output.data(), qsizetype(produced));
}

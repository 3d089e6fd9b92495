/*
 * Converts any WAV or MP3 recording into a clip-format file. The decoder is read in blocks of
 * BlockSamples; the samples go through a libsoxr resampler only when the source rate differs from
 * the clip rate, and otherwise straight into ClipWriter. The writer's commit is the last step, so
 * the target exists only after a complete, non-empty clip. Every failure returns false with a
 * message in `error`.
 */
#include "audio/ClipNormalizer.h"

#include "base/ClipWriter.h"
#include "base/WavHeader.h"

#include <soxr.h>

#include <memory>
#include <vector>

namespace {

constexpr qsizetype BlockSamples = 16384;

// Stores the message only when the caller asked for one, and always returns false, so that `return
// fail(...)` both reports and fails.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

struct SoxrDeleter
{
    void operator()(soxr_t resampler) const { soxr_delete(resampler); }
};
using Resampler = std::unique_ptr<std::remove_pointer_t<soxr_t>, SoxrDeleter>;

} // namespace

bool ClipNormalizer::normalize(
    const QString &source, const QString &target, AudioDecoder::Kind kind, QString *error)
{
    AudioDecoder decoder;
    if (!decoder.open(source, kind))
        return fail(error, u"无法读取声音文件 %1（%2）"_qs.arg(source, decoder.errorString()));

    Resampler resampler;
    const double inputRate = decoder.sampleRate();
    const double outputRate = WavHeader::ClipSampleRate;
    // Mono 32-bit float in and out, high quality, with no resampler at all when the rates already
    // match.
    if (decoder.sampleRate() != int(WavHeader::ClipSampleRate)) {
        soxr_error_t soxrError = nullptr;
        const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
        resampler.reset(soxr_create(inputRate, outputRate, 1, &soxrError, &io, &quality, nullptr));
        if (!resampler)
            return fail(
                error, u"无法转换采样率 %1（%2）"_qs.arg(source, QString::fromLatin1(soxrError)));
    }

    ClipWriter writer(target);
    if (!writer.open())
        return fail(error, u"无法写入文件 %1（%2）"_qs.arg(target, writer.errorString()));

    std::vector<float> input(BlockSamples);
    // Holds the output of one full input block after the rate change, plus a margin. For example,
    // 44100 Hz to 16000 Hz gives 16384 * 16000 / 44100 ≈ 5944, plus 64.
    std::vector<float> output(size_t(BlockSamples * outputRate / inputRate) + 64);
    const auto writeFailed = [&] {
        return fail(error, u"无法写入文件 %1（%2）"_qs.arg(target, writer.errorString()));
    };
    // Feeds `count` samples (nullptr: the end of input) through the resampler into the clip.
    const auto resample = [&](const float *samples, qsizetype count) {
        // With samples, this loops until the whole block is consumed. With nullptr, it repeats
        // until soxr produces nothing more, which flushes its buffered tail.
        size_t used = 0;
        do {
            size_t consumed = 0, produced = 0;
            if (soxr_process(resampler.get(), samples ? samples + used : nullptr,
                    size_t(count) - used, &consumed, output.data(), output.size(), &produced))
                return false;
            used += consumed;
            if (!writer.write(output.data(), qsizetype(produced)))
                return false;
            if (produced == 0 && (!samples || consumed == 0))
                return true;
        } while (!samples || used < size_t(count));
        return true;
    };

    qint64 decoded = 0;
    for (;;) {
        const qsizetype count = decoder.read(input.data(), BlockSamples);
        if (count < 0)
            return fail(error, u"无法读取声音文件 %1（%2）"_qs.arg(source, decoder.errorString()));
        if (count == 0)
            break;
        decoded += count;
        if (resampler ? !resample(input.data(), count) : !writer.write(input.data(), count))
            return writeFailed();
    }
    if (resampler && !resample(nullptr, 0))
        return writeFailed();
    // A source that decodes to nothing, or a conversion that writes nothing, fails before commit,
    // so no empty clip is left behind.
    if (decoded == 0 || writer.sampleCount() == 0)
        return fail(error, u"声音文件里没有声音 %1"_qs.arg(source));
    if (!writer.commit())
        return writeFailed();
    return true;
}

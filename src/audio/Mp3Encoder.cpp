/*
 * Encodes any decodable sound file into a mono 16 kHz constant-bit-rate MP3 with libmp3lame. Audio
 * streams block by block from AudioDecoder into a QSaveFile. The write order is fixed: the leading
 * tag, then each block's frames, then the flushed remainder. Last, the LAME tag frame is written
 * back over the placeholder frame that directly follows the leading tag, and only then is the save
 * file committed. Any failure returns before the commit, with a message naming the source or the
 * target. works builds and exercises an encoder in the same way as a start-up check.
 */
#include "audio/Mp3Encoder.h"

#include "base/FileError.h"

#include <QSaveFile>

#include <lame.h>

#include <memory>
#include <vector>

namespace {

// The number of float samples decoded and encoded per round; it also sizes both buffers.
constexpr int BlockSamples = 8192;
constexpr int OutputRate = 16000;

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

struct LameDeleter
{
    void operator()(lame_global_flags *flags) const { lame_close(flags); }
};
using Lame = std::unique_ptr<lame_global_flags, LameDeleter>;

Lame makeEncoder(int inputRate, int kilobitsPerSecond)
{
    Lame lame(lame_init());
    if (!lame)
        return nullptr;
    lame_set_in_samplerate(lame.get(), inputRate);
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    // The output rate is fixed whatever the input rate, so LAME resamples any other source rate.
    lame_set_out_samplerate(lame.get(), OutputRate);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_brate(lame.get(), kilobitsPerSecond);
    // Reserves the first frame for the LAME tag even at a constant bit rate; encode fills that
    // frame in at the end.
    lame_set_bWriteVbrTag(lame.get(), 1);
    // On failure the returned null lets the deleter close the half-set-up encoder.
    if (lame_init_params(lame.get()) < 0)
        return nullptr;
    return lame;
}

// The worst case output size of one block, from lame.h.
constexpr int outputCapacity(int samples)
{
    // For a block of 8192 samples: 8192 * 5 / 4 + 7200 = 17440 bytes.
    return samples * 5 / 4 + 7200;
}

} // namespace

bool Mp3Encoder::encode(const QString &source, const QString &target, int kilobitsPerSecond,
    AudioDecoder::Kind kind, QString *error, const QByteArray &leadingTag)
{
    AudioDecoder decoder;
    if (!decoder.open(source, kind))
        return fail(error, u"无法读取声音文件 %1（%2）"_qs.arg(source, decoder.errorString()));
    Lame lame = makeEncoder(decoder.sampleRate(), kilobitsPerSecond);
    if (!lame)
        return fail(
            error, u"MP3 编码器无法按 %1 kbps 编码 %2"_qs.arg(kilobitsPerSecond).arg(source));

    // Unbuffered, as for text files, so that a short write (a full disk) is seen where it happens.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(error, u"无法写入文件 %1（%2）"_qs.arg(target, describeFileError(out)));
    const auto writeFailed = [&] {
        return fail(error, u"无法写入文件 %1（%2）"_qs.arg(target, describeFileError(out)));
    };
    // The tag's length is also the offset of the placeholder frame that the LAME tag overwrites
    // later.
    if (out.write(leadingTag) != leadingTag.size())
        return writeFailed();

    std::vector<float> samples(BlockSamples);
    std::vector<unsigned char> encoded(outputCapacity(BlockSamples));
    qint64 decoded = 0;
    for (;;) {
        // A negative count is a decoder error, and 0 is the end of the source.
        const qsizetype count = decoder.read(samples.data(), BlockSamples);
        if (count < 0)
            return fail(error, u"无法读取声音文件 %1（%2）"_qs.arg(source, decoder.errorString()));
        if (count == 0)
            break;
        decoded += count;
        // A null right channel, since the encoder is set to one channel.
        const int bytes = lame_encode_buffer_ieee_float(
            lame.get(), samples.data(), nullptr, int(count), encoded.data(), int(encoded.size()));
        if (bytes < 0)
            return fail(error, u"MP3 编码出错 %1（%2）"_qs.arg(source).arg(bytes));
        if (out.write(reinterpret_cast<const char *>(encoded.data()), bytes) != bytes)
            return writeFailed();
    }
    // A source with no samples is refused before anything is flushed, and the target is not
    // committed.
    if (decoded == 0)
        return fail(error, u"声音文件里没有声音 %1"_qs.arg(source));
    // Emits the frames still buffered inside the encoder, including its final padding.
    const int bytes = lame_encode_flush(lame.get(), encoded.data(), int(encoded.size()));
    if (bytes < 0)
        return fail(error, u"MP3 编码出错 %1（%2）"_qs.arg(source).arg(bytes));
    if (out.write(reinterpret_cast<const char *>(encoded.data()), bytes) != bytes)
        return writeFailed();

    // LAME left an empty first frame (after the ID3 tag) for its own tag, which now knows the
    // length and the padding.
    const size_t tagBytes = lame_get_lametag_frame(lame.get(), encoded.data(), encoded.size());
    // A result larger than the buffer is the size LAME would need, not a count of bytes written.
    if (tagBytes > encoded.size())
        return fail(error, u"MP3 编码出错 %1（LAME tag）"_qs.arg(source));
    // Seeks back over the encoded audio to the reserved frame right after the leading tag.
    if (tagBytes > 0
        && (!out.seek(leadingTag.size())
            || out.write(reinterpret_cast<const char *>(encoded.data()), qint64(tagBytes))
                != qint64(tagBytes)))
        return writeFailed();
    if (!out.commit())
        return writeFailed();
    return true;
}

bool Mp3Encoder::works()
{
    // Passes only when encoding a short block of silence succeeds and the flush yields at least
    // one byte.
    Lame lame = makeEncoder(OutputRate, 32);
    if (!lame)
        return false;
    std::vector<float> silence(1152, 0.0f);
    std::vector<unsigned char> encoded(outputCapacity(int(silence.size())));
    return lame_encode_buffer_ieee_float(lame.get(), silence.data(), nullptr, int(silence.size()),
               encoded.data(), int(encoded.size()))
        >= 0
        && lame_encode_flush(lame.get(), encoded.data(), int(encoded.size())) > 0;
}

QString Mp3Encoder::libraryVersion()
{
    return QString::fromLatin1(get_lame_version());
}

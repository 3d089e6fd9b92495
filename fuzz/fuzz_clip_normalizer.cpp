// The clip normalizer on any recording: WAV through libsndfile or MP3 through libmpg123, mixed
// down, resampled and written as a plain 16 kHz 16-bit mono clip. The first byte picks the kind.
#include "FuzzCheck.h"

#include "audio/ClipNormalizer.h"
#include "base/WavHeader.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const AudioDecoder::Kind kind = data[0] & 1 ? AudioDecoder::Kind::Mp3 : AudioDecoder::Kind::Wav;
    const QString source = fuzz::writeScratchFile(
        kind == AudioDecoder::Kind::Mp3 ? QStringLiteral("in.mp3") : QStringLiteral("in.wav"),
        fuzz::bytesOf(data + 1, size - 1));
    const QString target = fuzz::scratchFolder() + QStringLiteral("/out.wav");
    QFile::remove(target);
    QString error;
    if (!ClipNormalizer::normalize(source, target, kind, &error)) {
        FUZZ_CHECK(!error.isEmpty());
        FUZZ_CHECK(!QFile::exists(target));
        return 0;
    }
    // What joins and cuts rely on: the plain header of the clip format, data to the end.
    QFile clip(target);
    FUZZ_CHECK(clip.open(QIODevice::ReadOnly));
    const std::optional<WavDataLayout> layout = WavDataLayout::scan(clip);
    FUZZ_CHECK(layout.has_value());
    FUZZ_CHECK(layout->isPlain());
    FUZZ_CHECK(layout->header.isClipFormat());
    FUZZ_CHECK(layout->dataBytes > 0 && layout->dataBytes % 2 == 0);
    return 0;
}

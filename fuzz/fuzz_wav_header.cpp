// The WAV header reader: the plain 44-byte header and the chunk scan that finds the real data.
#include "FuzzCheck.h"

#include "base/WavHeader.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = fuzz::bytesOf(data, size);
    const WavHeader header = WavHeader::fromBytes(bytes);
    const QByteArray written = header.toBytes();
    // Whatever the input, even one shorter than Size bytes, toBytes gives exactly Size bytes, and
    // reading those back gives an equal header.
    FUZZ_CHECK(written.size() == WavHeader::Size);
    FUZZ_CHECK(WavHeader::fromBytes(written) == header);
    // With at least Size bytes of input, the header must write back byte for byte as the first
    // Size bytes.
    if (bytes.size() >= WavHeader::Size)
        FUZZ_CHECK(written == bytes.left(WavHeader::Size));

    QBuffer device(&bytes);
    FUZZ_CHECK(device.open(QIODevice::ReadOnly));
    // The scan reads the same bytes through a read-only QBuffer. When it finds a layout, the data
    // it names must lie inside the file, and its length must match the header's dataSize.
    if (const std::optional<WavDataLayout> layout = WavDataLayout::scan(device)) {
        FUZZ_CHECK(layout->fileSize == bytes.size());
        FUZZ_CHECK(layout->dataOffset >= 12 && layout->dataOffset <= layout->fileSize);
        FUZZ_CHECK(layout->dataBytes >= 0);
        FUZZ_CHECK(layout->dataOffset + layout->dataBytes <= layout->fileSize);
        FUZZ_CHECK(qint64(layout->header.dataSize) == layout->dataBytes);
        FUZZ_CHECK(WavHeader::fromBytes(layout->header.toBytes()) == layout->header);
    }
    return 0;
}

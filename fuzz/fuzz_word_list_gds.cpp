// The binary GDS word-list reader: record count and every record's word and meaning.
#include "FuzzCheck.h"

#include "wordlists/GdsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const int records = GdsFile::recordCount(bytes);
    FUZZ_CHECK(records >= 0);
    // Only whole records after the header count.
    FUZZ_CHECK(records == 0
        || qint64(GdsFile::HeaderSize) + qint64(records) * GdsFile::RecordSize <= bytes.size());
    for (int i = 0; i < records; ++i) {
        const ImportEntry entry = GdsFile::record(bytes, i);
        // A field of n bytes never decodes to more than n UTF-16 units.
        FUZZ_CHECK(entry.word.size() <= 30);
        FUZZ_CHECK(entry.meaning.size() <= 40);
        FUZZ_CHECK(entry.sentence.isEmpty());
    }
    return 0;
}

// The text word-list reader: decoding in the detected encoding, line splitting and the entry
// reader that "Load" feeds line by line.
#include "FuzzCheck.h"

#include "platform/AnsiText.h"
#include "shell/WordListImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QStringList lines = AnsiText::splitLines(AnsiText::decode(bytes));
    TextEntryReader reader;
    for (const QString &line : lines) {
        FUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n'));
        if (const std::optional<ImportEntry> entry = reader.line(line)) {
            // An entry is only ever given for a word, and the reader trims what it gives.
            FUZZ_CHECK(!entry->word.isEmpty());
            FUZZ_CHECK(entry->word == entry->word.trimmed());
        }
    }
    return 0;
}

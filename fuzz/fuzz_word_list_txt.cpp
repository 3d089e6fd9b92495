// The text word-list reader: decoding in the detected encoding, line splitting, the entry
// reader that "Load" feeds line by line, and the reading of the whole file in each shape.
#include "FuzzCheck.h"

#include "platform/AnsiText.h"
#include "shell/WordListImport.h"
#include "shell/WordListReader.h"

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

    for (const WordListFormat format :
        { WordListFormat::Auto, WordListFormat::Text, WordListFormat::Tab, WordListFormat::Line }) {
        const WordListReading reading = WordListReader::read(lines, format);
        FUZZ_CHECK(reading.format != WordListFormat::Auto);
        FUZZ_CHECK(format == WordListFormat::Auto || reading.format == format);
        if (!reading.fits()) {
            // A misfit names a line of the file and stores nothing.
            FUZZ_CHECK(reading.misfitLine >= 1 && reading.misfitLine <= lines.size());
            FUZZ_CHECK(!WordListReader::refusal(reading, format).isEmpty());
            continue;
        }
        for (const ImportEntry &entry : reading.entries) {
            FUZZ_CHECK(!entry.word.isEmpty());
            FUZZ_CHECK(entry.word == entry.word.trimmed());
            // The new shapes never give a word that holds Chinese or a tab.
            if (reading.format != WordListFormat::Text) {
                for (const uint c : entry.word.toUcs4())
                    FUZZ_CHECK(QChar::script(c) != QChar::Script_Han && c != u'\t');
            }
        }
    }
    return 0;
}

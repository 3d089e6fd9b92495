// The text word-list reader: decoding line by line on the evidence of the file, line splitting, the
// entry reader that "Load" feeds line by line, and the reading of the whole file in each shape.
#include "FuzzCheck.h"

#include "platform/AnsiText.h"
#include "wordlists/TextEntryReader.h"
#include "wordlists/WordListReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const AnsiText::DecodedLines decoded = AnsiText::decodeLines(bytes);
    const QStringList &lines = decoded.lines;
    TextEntryReader reader;
    for (const QString &line : lines) {
        FUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n'));
        if (const std::optional<ImportEntry> entry = reader.line(line)) {
            // An entry is only ever given for a word, and the reader trims what it gives.
            FUZZ_CHECK(!entry->word.isEmpty());
            FUZZ_CHECK(entry->word == entry->word.trimmed());
        }
    }

    for (const WordListFormat format : WordListReader::textFormats()) {
        const WordListReading reading = WordListReader::read(lines, format);
        FUZZ_CHECK(reading.format != WordListFormat::Auto);
        FUZZ_CHECK(format == WordListFormat::Auto || reading.format == format);
        // Every line not read is named by a line of the file.
        for (const UnreadLine &unread : reading.notUnderstood)
            FUZZ_CHECK(unread.line >= 0 && unread.line <= lines.size());
        if (!reading.fits()) {
            FUZZ_CHECK(!WordListReader::refusal(reading, format).isEmpty());
            continue;
        }
        for (const ImportEntry &entry : reading.entries) {
            FUZZ_CHECK(!entry.word.isEmpty());
            FUZZ_CHECK(entry.word == entry.word.trimmed());
            FUZZ_CHECK(entry.line >= 0 && entry.line <= lines.size());
            // No shape gives a word that holds Chinese or a tab.
            for (const uint c : entry.word.toUcs4())
                FUZZ_CHECK(QChar::script(c) != QChar::Script_Han && c != u'\t');
        }
    }
    return 0;
}

/*
 * Reads words and meanings out of the fixed-size records of a binary GDS word list held whole in
 * memory. recordCount and record locate the fields by offset past the header. field cuts each one
 * at its first zero byte, decodes it as GB18030 and cleans it. recordsAreText checks the same byte
 * ranges record by record.
 */
#include "wordlists/GdsFile.h"

#include "wordlists/EnglishText.h"

#include <QStringDecoder>

namespace GdsFile {

namespace {

QString field(const QByteArray &file, qsizetype offset, qsizetype length)
{
    // mid clips at the end of the array, so a short file yields a shorter or empty field.
    QByteArray bytes = file.mid(offset, length);
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    // A fresh decoder for each field keeps a partial byte sequence from carrying over into the
    // next one.
    QStringDecoder decoder("GB18030");
    const QString text = decoder.decode(bytes);
    return EnglishText::withTabsAsBlanks(text).trimmed();
}

bool fieldIsText(const QByteArray &file, qsizetype offset, qsizetype length)
{
    // The scan stops at the first zero byte; the padding behind it is not checked.
    for (qsizetype i = offset; i < offset + length && i < file.size(); ++i) {
        const auto byte = static_cast<unsigned char>(file[i]);
        if (byte == 0)
            return true;
        if ((byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n') || byte == 0x7F)
            return false;
    }
    return true;
}

} // namespace

int recordCount(const QByteArray &file)
{
    // A file of 290 + 2 * 128 + 50 bytes gives 2; one of 290 bytes or fewer gives 0.
    return file.size() <= HeaderSize ? 0 : int((file.size() - HeaderSize) / RecordSize);
}

ImportEntry record(const QByteArray &file, int index)
{
    // The multiplication is done in qsizetype, so a large index does not overflow int.
    const qsizetype start = HeaderSize + qsizetype(index) * RecordSize;
    ImportEntry entry;
    entry.word = field(file, start, 30);
    entry.meaning = field(file, start + 60, 40);
    return entry;
}

bool recordsAreText(const QByteArray &file)
{
    const int records = recordCount(file);
    for (int i = 0; i < records; ++i) {
        const qsizetype start = HeaderSize + qsizetype(i) * RecordSize;
        if (!fieldIsText(file, start, 30) || !fieldIsText(file, start + 60, 40))
            return false;
    }
    return true;
}

} // namespace GdsFile

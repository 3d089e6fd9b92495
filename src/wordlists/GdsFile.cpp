#include "wordlists/GdsFile.h"

#include <QStringDecoder>

namespace {

// Word-list files from the wild hold binary junk now and then. Control characters have no place
// in a word (it becomes part of file names) nor in a meaning: tabs count as blanks, the others
// are dropped.
QString withoutControlCharacters(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\t')
            kept.append(u' ');
        else if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            kept.append(c);
    }
    return kept;
}

} // namespace

namespace GdsFile {

namespace {

QString field(const QByteArray &file, qsizetype offset, qsizetype length)
{
    QByteArray bytes = file.mid(offset, length);
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    QStringDecoder decoder("GB18030");
    return withoutControlCharacters(decoder.decode(bytes)).trimmed();
}

bool fieldIsText(const QByteArray &file, qsizetype offset, qsizetype length)
{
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
    return file.size() <= HeaderSize ? 0 : int((file.size() - HeaderSize) / RecordSize);
}

ImportEntry record(const QByteArray &file, int index)
{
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

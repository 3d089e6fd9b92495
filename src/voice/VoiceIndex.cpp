#include "voice/VoiceIndex.h"

#include "base/ReplacingFile.h"
#include "platform/AnsiText.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

namespace VoiceIndex {

namespace {

// The parsed entries of one file: lower-case section -> lower-case key -> value. Only the first
// section of a name and the first entry of a key in it are kept.
using Entries = QHash<QString, QHash<QString, QString>>;

struct CachedFile
{
    QDateTime modified;
    qint64 size = -1;
    Entries entries;
};

// Import looks up three indexes for every word of a list; reading each file once, and again
// only when it changed on disk, keeps that fast.
QHash<QString, CachedFile> &cache()
{
    static QHash<QString, CachedFile> files;
    return files;
}

// The section name of a "[name]" line, or nothing for any other line.
std::optional<QString> sectionName(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    return trimmed.mid(1, close - 1).trimmed();
}

// Splits "key = value" into its trimmed parts; false for a line without "=".
bool splitEntry(const QString &line, QString *key, QString *value)
{
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return false;
    *key = line.left(equals).trimmed();
    *value = line.mid(equals + 1).trimmed();
    return true;
}

// One line of an index file as it stands in the file: its bytes and the bytes that end it
// (CR LF, LF, CR, or nothing for a last line without an end).
struct RawLine
{
    QByteArray bytes;
    QByteArray end;
};

// The file's lines as bytes, so that an edit can leave every other line exactly as it was. A
// UTF-8 byte-order mark is taken off into `bom`; the rest is read in the Chinese code page.
struct RawFile
{
    QByteArray bom;
    AnsiText::Encoding encoding = AnsiText::Encoding::Gb18030;
    QList<RawLine> lines;

    static RawFile split(const QByteArray &bytes)
    {
        RawFile file;
        qsizetype start = 0;
        if (bytes.startsWith("\xEF\xBB\xBF")) {
            file.bom = bytes.left(3);
            file.encoding = AnsiText::Encoding::Utf8WithBom;
            start = 3;
        }
        for (qsizetype i = start; i < bytes.size(); ++i) {
            const char c = bytes.at(i);
            if (c != '\r' && c != '\n')
                continue;
            const qsizetype endSize
                = c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n' ? 2 : 1;
            file.lines.append({ bytes.mid(start, i - start), bytes.mid(i, endSize) });
            i += endSize - 1;
            start = i + 1;
        }
        if (start < bytes.size())
            file.lines.append({ bytes.mid(start), QByteArray() });
        return file;
    }

    QString text(qsizetype line) const { return AnsiText::decode(lines.at(line).bytes, encoding); }
    QByteArray encoded(const QString &text) const
    {
        return AnsiText::encodeContinuation(text, encoding);
    }
    // New lines end as the file's lines do; a new file's end in CR LF.
    QByteArray lineEnd() const
    {
        for (const RawLine &line : lines) {
            if (!line.end.isEmpty())
                return line.end;
        }
        return QByteArrayLiteral("\r\n");
    }
    QByteArray join() const
    {
        QByteArray bytes = bom;
        for (const RawLine &line : lines)
            bytes += line.bytes + line.end;
        return bytes;
    }
};

Entries parse(const RawFile &file)
{
    Entries entries;
    QHash<QString, QString> *current = nullptr;
    for (qsizetype i = 0; i < file.lines.size(); ++i) {
        const QString line = file.text(i);
        if (const std::optional<QString> name = sectionName(line)) {
            const QString folded = name->toLower();
            current = entries.contains(folded) ? nullptr : &entries[folded];
            continue;
        }
        QString key;
        QString value;
        if (current != nullptr && splitEntry(line, &key, &value) && !key.isEmpty()) {
            const QString folded = key.toLower();
            if (!current->contains(folded))
                current->insert(folded, value);
        }
    }
    return entries;
}

bool readBytes(const QString &path, QByteArray *bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

const Entries *entriesOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return nullptr;
    CachedFile &cached = cache()[info.absoluteFilePath()];
    const QDateTime modified = info.lastModified();
    if (cached.size != info.size() || cached.modified != modified) {
        QByteArray bytes;
        if (!readBytes(path, &bytes)) {
            cache().remove(info.absoluteFilePath());
            return nullptr;
        }
        cached.entries = parse(RawFile::split(bytes));
        cached.modified = modified;
        cached.size = info.size();
    }
    return &cached.entries;
}

bool holdsLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

std::optional<QString> valueOf(const Entries &entries, const QString &section, const QString &key)
{
    const auto sectionEntries = entries.constFind(section.trimmed().toLower());
    if (sectionEntries == entries.cend())
        return std::nullopt;
    const QString value = sectionEntries->value(key.trimmed().toLower());
    if (value.isEmpty())
        return std::nullopt;
    return value.left(MaxValueLength);
}

} // namespace

std::optional<QString> lookup(const QString &indexPath, const QString &section, const QString &key)
{
    if (indexPath.isEmpty() || key.trimmed().isEmpty())
        return std::nullopt;
    const Entries *entries = entriesOf(indexPath);
    if (entries == nullptr)
        return std::nullopt;
    return valueOf(*entries, section, key);
}

std::optional<QString> lookupIn(
    const QByteArray &indexFile, const QString &section, const QString &key)
{
    if (key.trimmed().isEmpty())
        return std::nullopt;
    return valueOf(parse(RawFile::split(indexFile)), section, key);
}

bool add(const QString &indexPath, const QString &section, const QString &key, const QString &value)
{
    const QString name = section.trimmed();
    const QString entryKey = key.trimmed();
    if (indexPath.isEmpty() || name.isEmpty() || entryKey.isEmpty() || entryKey.contains(u'=')
        || entryKey.startsWith(u'[') || name.contains(u']') || holdsLineBreak(name)
        || holdsLineBreak(entryKey) || holdsLineBreak(value))
        return false;

    QByteArray bytes;
    if (QFileInfo(indexPath).isFile() && !readBytes(indexPath, &bytes))
        return false;
    RawFile file = RawFile::split(bytes);
    const QByteArray end = file.lineEnd();
    const QByteArray entry = file.encoded(entryKey + u'=' + value.trimmed());
    // A last line without its end gets one before anything follows it.
    const auto endLastLine = [&file, &end] {
        if (!file.lines.isEmpty() && file.lines.last().end.isEmpty())
            file.lines.last().end = end;
    };

    qsizetype sectionLine = -1;
    for (qsizetype i = 0; i < file.lines.size(); ++i) {
        const std::optional<QString> found = sectionName(file.text(i));
        if (found && found->compare(name, Qt::CaseInsensitive) == 0) {
            sectionLine = i;
            break;
        }
    }

    if (sectionLine < 0) {
        endLastLine();
        file.lines.append({ file.encoded(u'[' + name + u']'), end });
        file.lines.append({ entry, end });
    } else {
        // The entry goes after the section's last entry, before any blank lines that end it.
        qsizetype insertAt = sectionLine + 1;
        bool replaced = false;
        for (qsizetype i = sectionLine + 1; i < file.lines.size(); ++i) {
            const QString line = file.text(i);
            if (sectionName(line))
                break;
            QString lineKey;
            QString lineValue;
            if (splitEntry(line, &lineKey, &lineValue)
                && lineKey.compare(entryKey, Qt::CaseInsensitive) == 0) {
                file.lines[i].bytes = entry;
                replaced = true;
                break;
            }
            if (!line.trimmed().isEmpty())
                insertAt = i + 1;
        }
        if (!replaced) {
            if (insertAt == file.lines.size())
                endLastLine();
            file.lines.insert(insertAt, { entry, end });
        }
    }

    ReplacingFile out(indexPath);
    const QByteArray written = file.join();
    const bool ok = out.open() && out.device().write(written) == written.size() && out.commit();
    cache().remove(QFileInfo(indexPath).absoluteFilePath());
    return ok;
}

} // namespace VoiceIndex

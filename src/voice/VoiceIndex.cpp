#include "voice/VoiceIndex.h"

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

Entries parse(const QStringList &lines)
{
    Entries entries;
    QHash<QString, QString> *current = nullptr;
    for (const QString &line : lines) {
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

const Entries *entriesOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return nullptr;
    CachedFile &cached = cache()[info.absoluteFilePath()];
    const QDateTime modified = info.lastModified();
    if (cached.size != info.size() || cached.modified != modified) {
        QStringList lines;
        if (!AnsiText::readLines(path, &lines)) {
            cache().remove(info.absoluteFilePath());
            return nullptr;
        }
        cached.entries = parse(lines);
        cached.modified = modified;
        cached.size = info.size();
    }
    return &cached.entries;
}

bool holdsLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

} // namespace

std::optional<QString> lookup(const QString &indexPath, const QString &section,
                              const QString &key)
{
    if (indexPath.isEmpty() || key.trimmed().isEmpty())
        return std::nullopt;
    const Entries *entries = entriesOf(indexPath);
    if (entries == nullptr)
        return std::nullopt;
    const auto sectionEntries = entries->constFind(section.trimmed().toLower());
    if (sectionEntries == entries->cend())
        return std::nullopt;
    const QString value = sectionEntries->value(key.trimmed().toLower());
    if (value.isEmpty())
        return std::nullopt;
    return value.left(MaxValueLength);
}

bool add(const QString &indexPath, const QString &section, const QString &key,
         const QString &value)
{
    const QString name = section.trimmed();
    const QString entryKey = key.trimmed();
    if (indexPath.isEmpty() || name.isEmpty() || entryKey.isEmpty() || entryKey.contains(u'=')
        || entryKey.startsWith(u'[') || name.contains(u']') || holdsLineBreak(name)
        || holdsLineBreak(entryKey) || holdsLineBreak(value))
        return false;

    QStringList lines;
    AnsiText::Encoding encoding = AnsiText::Encoding::Gb18030;
    if (QFileInfo(indexPath).isFile() && !AnsiText::readLines(indexPath, &lines, &encoding))
        return false;

    const QString entry = entryKey + u'=' + value.trimmed();
    qsizetype sectionLine = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<QString> found = sectionName(lines.at(i));
        if (found && found->compare(name, Qt::CaseInsensitive) == 0) {
            sectionLine = i;
            break;
        }
    }

    if (sectionLine < 0) {
        lines << u'[' + name + u']' << entry;
    } else {
        // The entry goes after the section's last entry, before any blank lines that end it.
        qsizetype insertAt = sectionLine + 1;
        bool replaced = false;
        for (qsizetype i = sectionLine + 1; i < lines.size(); ++i) {
            if (sectionName(lines.at(i)))
                break;
            QString lineKey;
            QString lineValue;
            if (splitEntry(lines.at(i), &lineKey, &lineValue)
                && lineKey.compare(entryKey, Qt::CaseInsensitive) == 0) {
                lines[i] = entry;
                replaced = true;
                break;
            }
            if (!lines.at(i).trimmed().isEmpty())
                insertAt = i + 1;
        }
        if (!replaced)
            lines.insert(insertAt, entry);
    }

    const bool written = AnsiText::writeLines(indexPath, lines, encoding);
    cache().remove(QFileInfo(indexPath).absoluteFilePath());
    return written;
}

} // namespace VoiceIndex

#include "platform/IniSettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace {

// Backslash, CR, LF and NUL are escaped so that every value stays on one line; ";", "=" and
// blanks need no escape because only the first "=" of a line ends the name.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += u"\\\\";
            break;
        case u'\n':
            out += u"\\n";
            break;
        case u'\r':
            out += u"\\r";
            break;
        case u'\0':
            out += u"\\0";
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString unescaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text.at(++i);
        switch (next.unicode()) {
        case u'\\':
            out += u'\\';
            break;
        case u'n':
            out += u'\n';
            break;
        case u'r':
            out += u'\r';
            break;
        case u'0':
            out += QChar(u'\0');
            break;
        default:
            out += c;
            out += next; // not ours: keep it as it stands
        }
    }
    return out;
}

// The name of a "name=value" line, or an empty view for comments, section headers and garbage.
QStringView lineName(QStringView line)
{
    const QStringView trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#')
        || trimmed.startsWith(u'['))
        return {};
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return {};
    return line.left(equals).trimmed();
}

QStringView lineValue(QStringView line)
{
    return line.mid(line.indexOf(u'=') + 1);
}

// The file's lines, or nothing when it exists but cannot be read. A missing file has no lines.
std::optional<QStringList> readLines(const QString &filePath)
{
    QFile file(filePath);
    if (!file.exists())
        return QStringList();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString content = QString::fromUtf8(file.readAll());
    if (content.startsWith(QChar(0xFEFF)))
        content.remove(0, 1);
    QStringList lines = content.split(u'\n');
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return lines;
}

} // namespace

IniSettingsFile::IniSettingsFile(const QString &filePath, Access access)
    : m_filePath(filePath)
    , m_access(access)
{
    if (access == Access::ReadOnly) {
        QFile file(filePath);
        m_open = !file.exists() || file.open(QIODevice::ReadOnly);
        return;
    }
    const QFileInfo info(filePath);
    if (!QDir().mkpath(info.absolutePath()))
        return;
    QFile file(filePath);
    // A file we may only read is still open for reading; its writes will fail one by one.
    m_open = file.exists() ? file.open(QIODevice::ReadOnly) : file.open(QIODevice::WriteOnly);
}

QString IniSettingsFile::configFolder()
{
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!configHome.isEmpty() && QDir::isAbsolutePath(configHome))
        return QDir::cleanPath(configHome);
    return QDir::homePath() + QStringLiteral("/.config");
}

std::unique_ptr<IniSettingsFile> IniSettingsFile::openMainKey(Access access)
{
    return std::make_unique<IniSettingsFile>(
        configFolder() + QStringLiteral("/Veskel/Tarnwick.conf"), access);
}

std::unique_ptr<IniSettingsFile> IniSettingsFile::openMakerKey(Access access)
{
    return std::make_unique<IniSettingsFile>(
        configFolder() + QStringLiteral("/Veskel/Veskel.conf"), access);
}

std::optional<QString> IniSettingsFile::read(const QString &name) const
{
    if (!m_open)
        return std::nullopt;
    const std::optional<QStringList> lines = readLines(m_filePath);
    if (!lines)
        return std::nullopt;
    // Blanks around the name do not count, as write() and the file's own lines have them trimmed.
    const QStringView wanted = QStringView(name).trimmed();
    for (const QString &line : *lines) {
        const QStringView lineNameView = lineName(line);
        if (!lineNameView.isEmpty() && lineNameView.compare(wanted, Qt::CaseInsensitive) == 0)
            return unescaped(lineValue(line));
    }
    return std::nullopt;
}

bool IniSettingsFile::write(const QString &name, const QString &text)
{
    const QString trimmedName = name.trimmed();
    const QString newLine = trimmedName + u'=';
    // A name that would not read back as one (empty, holding "=" or a line break, looking like
    // a comment or section header, or starting with a byte-order mark, which the first line of
    // the file loses when it is read) is refused.
    if (!m_open || m_access == Access::ReadOnly || trimmedName.isEmpty()
        || trimmedName.contains(u'=') || trimmedName.contains(u'\n') || trimmedName.contains(u'\r')
        || trimmedName.startsWith(QChar(0xFEFF)) || lineName(newLine) != trimmedName)
        return false;

    // Read again so that values written by another process since our last look survive.
    std::optional<QStringList> lines = readLines(m_filePath);
    if (!lines)
        return false; // never replace a file we could not read
    bool replaced = false;
    for (QString &line : *lines) {
        const QStringView lineNameView = lineName(line);
        if (!lineNameView.isEmpty()
            && lineNameView.compare(trimmedName, Qt::CaseInsensitive) == 0) {
            line = lineNameView.toString() + u'=' + escaped(text); // the first spelling stays
            replaced = true;
            break;
        }
    }
    if (!replaced)
        lines->append(newLine + escaped(text));

    if (!QDir().mkpath(QFileInfo(m_filePath).absolutePath()))
        return false;
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray content = (lines->join(u'\n') + u'\n').toUtf8();
    if (file.write(content) != content.size())
        return false;
    return file.commit();
}

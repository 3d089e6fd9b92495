#include "splitter/LrcSplitter.h"

#include "base/Helpers.h"
#include "base/LrcTimeTag.h"
#include "platform/Mp3Length.h"
#include "platform/Prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Times read from a tag are not exact in binary (5.10 s lies just below 5.1), and the tag cuts its
// hundredths: without this allowance a line that is only copied would come back a hundredth
// earlier, and again on every later run. Seconds.
constexpr double tagAllowance = 1e-6;

QString tagOf(double seconds)
{
    return LrcTimeTag::format(seconds + tagAllowance);
}

qsizetype characterCount(QStringView text)
{
    qsizetype count = 0;
    for (const QChar ch : text)
        count += ch.isLowSurrogate() ? 0 : 1;
    return count;
}

QString trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.mid(begin, end - begin);
}

QString mp3Beside(const QString &lrcPath)
{
    if (lrcPath.size() < 4)
        return {};
    const QFileInfo mp3(lrcPath.chopped(4) + u".mp3"_s);
    if (mp3.isFile())
        return mp3.filePath();
    // Windows found "Lesson1.MP3" for "lesson1.lrc" too.
    const QDir folder = mp3.dir();
    const QStringList names = folder.entryList(QDir::Files);
    for (const QString &name : names) {
        if (name.compare(mp3.fileName(), Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    }
    return {};
}

// Where the new text is written before it is renamed over the file, and where a backup that has
// to be copied is made before it gets its name. A run that was stopped may leave either behind.
QString newTextOf(const QString &path)
{
    return path + u".splitting"_s;
}

QString backupOf(const QString &path)
{
    return path + u".bak"_s;
}

QString backupCopyOf(const QString &path)
{
    return backupOf(path) + u".copying"_s;
}

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString errorText(const std::error_code &error)
{
    return QString::fromStdString(error.message());
}

// Whether deleting the backup loses nothing: it is the file itself (a hard link, as a stopped
// split leaves it) or holds the same bytes.
bool backupIsTheFile(const QString &path, const QString &backup)
{
    std::error_code error;
    if (std::filesystem::equivalent(fsPath(path), fsPath(backup), error))
        return true;
    const QFileInfo file(path);
    const QFileInfo copy(backup);
    if (!file.isFile() || !copy.isFile() || file.size() != copy.size())
        return false;
    QFile a(path);
    QFile b(backup);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 chunk = 1 << 16;
    while (!a.atEnd()) {
        const QByteArray bytes = a.read(chunk);
        if (bytes.isEmpty() || bytes != b.read(chunk))
            return false;
    }
    return b.atEnd();
}

// Writes the bytes to a new file and makes sure they are on the disk before it is renamed.
bool writeDurably(const QString &path, const QByteArray &bytes, QString *error)
{
    QFile file(path);
    // Unbuffered, so that a short write (disk full, file too large) shows in write()'s count.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        *error = file.errorString();
        return false;
    }
    if (::fsync(file.handle()) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

// The backup as a hard link to the file, or, where the file system has none, as a copy that gets
// the backup's name only once it is complete.
bool linkOrCopy(const QString &path, const QString &backup, QString *error)
{
    std::error_code linkError;
    std::filesystem::create_hard_link(fsPath(path), fsPath(backup), linkError);
    if (!linkError)
        return true;
    const QString copy = backupCopyOf(path);
    std::error_code copyError;
    std::filesystem::copy_file(
        fsPath(path), fsPath(copy), std::filesystem::copy_options::overwrite_existing, copyError);
    if (!copyError)
        std::filesystem::rename(fsPath(copy), fsPath(backup), copyError);
    if (copyError) {
        QFile::remove(copy);
        *error = errorText(copyError);
        return false;
    }
    return true;
}

} // namespace

LrcSplitter::LrcSplitter(Prompt &prompt)
    : m_prompt(prompt)
{ }

std::optional<int> LrcSplitter::parseCharactersPerPiece(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value <= 0)
        return std::nullopt;
    return value;
}

std::optional<double> LrcSplitter::parseSpeed(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0.0)
        return std::nullopt;
    return value;
}

QStringList LrcSplitter::lrcFiles(const QString &folder)
{
    const QDir dir(folder);
    // FIFOs, devices and broken links are listed too, so that each is named and refused rather
    // than silently left out.
    QStringList names
        = dir.entryList({ u"*.lrc"_s }, QDir::Files | QDir::System, QDir::Name | QDir::IgnoreCase);
    // A backup whose file is gone: a run was stopped between the two renames of an older Morvane.
    const QStringList backups = dir.entryList({ u"*.lrc.bak"_s }, QDir::Files);
    bool restoring = false;
    for (const QString &backup : backups) {
        const QString name = backup.chopped(4);
        if (!names.contains(name) && !QFileInfo(dir.filePath(name)).isSymLink()
            && !QFileInfo::exists(dir.filePath(name))) {
            names << name;
            restoring = true;
        }
    }
    if (restoring) {
        std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
    }
    QStringList paths;
    for (const QString &name : names)
        paths << dir.filePath(name);
    return paths;
}

QList<SplitResult> LrcSplitter::doFiles(
    const QStringList &paths, const QString &charactersText, const QString &speedText)
{
    const std::optional<int> characters = parseCharactersPerPiece(charactersText);
    if (!characters) {
        m_prompt.inform(u"拆分字母数必须是大于0的整数"_s, QString(), PromptIcon::Warning);
        return {};
    }
    const std::optional<double> speed = parseSpeed(speedText);
    if (!speed) {
        m_prompt.inform(u"语速必须是大于0的数字"_s, QString(), PromptIcon::Warning);
        return {};
    }
    m_charactersPerPiece = *characters;
    m_speed = *speed;

    QList<SplitResult> results;
    QStringList restored;
    QStringList failures;
    for (const QString &path : paths) {
        results << splitFile(path);
        if (results.last().restored)
            restored << QFileInfo(path).fileName();
        if (results.last().outcome == SplitResult::Outcome::Failed)
            failures << QFileInfo(path).fileName() + u"："_s + failureText(results.last());
    }
    QString message = u"完成了"_s;
    if (!restored.isEmpty())
        message += u"\n\n以下文件只剩备份文件（上次拆分被中断），已从备份文件恢复：\n"_s
            + restored.join(u'\n');
    if (!failures.isEmpty())
        message += u"\n\n以下文件没有拆分：\n"_s + failures.join(u'\n');
    m_prompt.inform(
        message, QString(), failures.isEmpty() ? PromptIcon::Information : PromptIcon::Warning);
    return results;
}

SplitResult LrcSplitter::splitFile(const QString &path)
{
    SplitResult result;
    result.path = path;
    // What a stopped run may have left of its work on this file.
    QFile::remove(newTextOf(path));
    QFile::remove(backupCopyOf(path));
    const QString backup = backupOf(path);
    if (!QFileInfo(path).isSymLink() && !QFileInfo::exists(path) && QFileInfo(backup).isFile()) {
        std::error_code error;
        std::filesystem::rename(fsPath(backup), fsPath(path), error);
        if (error) {
            result.failure = SplitResult::Failure::CannotRestore;
            result.systemError = errorText(error);
            return result;
        }
        result.restored = true;
    }
    AnsiText::Encoding encoding = AnsiText::Encoding::Gb18030;
    if (!readlrc(path, &result, &encoding))
        return result;
    splitlines();
    if (!outputTimesFit()) {
        result.failure = SplitResult::Failure::TimeOutOfRange;
        return result;
    }
    if (!backupMayGo(path, &result))
        return result;
    write(path, encoding, &result);
    return result;
}

int LrcSplitter::issign(char32_t character)
{
    const bool wordCharacter = (character >= U'A' && character <= U'Z')
        || (character >= U'a' && character <= U'z') || (character >= U'0' && character <= U'9')
        || character == U'\'';
    return wordCharacter ? 0 : 1;
}

QStringList LrcSplitter::splite(const QString &text) const
{
    const std::size_t n = std::size_t(std::max(m_charactersPerPiece, 1));
    std::u32string rest = text.toStdU32String();
    QStringList pieces;
    while (rest.size() > n) {
        std::size_t cut = n;
        if (!issign(rest[n - 1]) && !issign(rest[n])) {
            // Back to the last separator before the head's last character; a word longer than
            // the head is cut where the head ends.
            for (std::size_t i = n - 1; i-- > 0;) {
                if (issign(rest[i])) {
                    cut = i + 1;
                    break;
                }
            }
        }
        pieces << QString::fromStdU32String(rest.substr(0, cut));
        rest.erase(0, cut);
    }
    pieces << QString::fromStdU32String(rest);
    return pieces;
}

bool LrcSplitter::readTimedLines(QStringView text, QStringList *lines, QList<double> *times)
{
    QString tag;
    QString line;
    bool inTag = false;
    // Called at every "[" and at the end: the tag collected last and the text after it.
    const auto takeTag = [&]() {
        if (tag.isEmpty() || tag[0] < u'0' || tag[0] > u'9')
            return true;
        const qsizetype colon = tag.indexOf(u':');
        if (colon < 0)
            return false;
        *times << 60.0 * splitterTagNumber(QStringView(tag).left(colon))
                + splitterTagNumber(tagSecondsText(QStringView(tag).mid(colon + 1)));
        *lines << line;
        return true;
    };
    for (const QChar ch : text) {
        if (ch == u'[') {
            if (!takeTag())
                return false;
            tag.clear();
            line.clear();
            inTag = true;
        } else if (inTag) {
            if (ch == u']')
                inTag = false;
            else
                tag += ch;
        } else {
            line += ch;
        }
    }
    return takeTag();
}

bool LrcSplitter::readlrc(const QString &path, SplitResult *result, AnsiText::Encoding *encoding)
{
    m_sourceLines.clear();
    m_sourceTimes.clear();

    QString text;
    AnsiText::ReadFailure failure = AnsiText::ReadFailure::None;
    if (!AnsiText::readText(path, &text, encoding, &result->systemError, &failure)) {
        switch (failure) {
        case AnsiText::ReadFailure::NotRegularFile:
            result->failure = SplitResult::Failure::NotRegularFile;
            break;
        case AnsiText::ReadFailure::TooLarge:
            result->failure = SplitResult::Failure::TooLarge;
            break;
        case AnsiText::ReadFailure::NotText:
            result->failure = SplitResult::Failure::NotText;
            break;
        case AnsiText::ReadFailure::CannotRead:
        case AnsiText::ReadFailure::None:
            result->failure = SplitResult::Failure::CannotRead;
            break;
        }
        if (result->failure != SplitResult::Failure::CannotRead)
            result->systemError.clear(); // the failure says it all
        return false;
    }

    // Line ends are dropped: an untimed line joins the timed line before it without a blank.
    const QString joined = AnsiText::splitLines(text).join(QString());
    if (!readTimedLines(joined, &m_sourceLines, &m_sourceTimes)) {
        result->failure = SplitResult::Failure::BadTimeTag;
        m_sourceLines.clear();
        m_sourceTimes.clear();
        return false;
    }
    if (!m_sourceLines.isEmpty() && !m_sourceLines.last().isEmpty())
        m_sourceTimes << endOfLastLine(path);
    return true;
}

bool LrcSplitter::outputTimesFit() const
{
    const auto fits = [](double seconds) { return LrcTimeTag::fits(seconds + tagAllowance); };
    return std::all_of(m_outputTimes.cbegin(), m_outputTimes.cend(), fits)
        && (m_sourceTimes.isEmpty() || fits(m_sourceTimes.last()));
}

// The question about an old backup. A backup that is the file itself was left by a split that was
// stopped, and goes without asking.
bool LrcSplitter::backupMayGo(const QString &path, SplitResult *result)
{
    const QString backup = backupOf(path);
    const QFileInfo backupInfo(backup);
    if (!backupInfo.exists() && !backupInfo.isSymLink())
        return true;
    if (m_replacesBackups || backupIsTheFile(path, backup))
        return true;
    const PromptAnswer answer = m_prompt.ask(
        u"备份文件：*.lrc.bak 已存在，是否删除？"_s, QString(), PromptButtons::YesNo);
    if (answer != PromptAnswer::Yes) {
        m_replacesBackups = false;
        result->outcome = SplitResult::Outcome::Declined;
        return false;
    }
    m_replacesBackups = true;
    return true;
}

double LrcSplitter::endOfLastLine(const QString &path) const
{
    const QString mp3 = mp3Beside(path);
    if (!mp3.isEmpty()) {
        if (const std::optional<double> length = Mp3Length::seconds(mp3))
            return *length;
    }
    return m_sourceTimes.last() + double(characterCount(m_sourceLines.last())) / m_speed;
}

void LrcSplitter::splitlines()
{
    m_outputLines.clear();
    m_outputTimes.clear();
    const qsizetype n = m_charactersPerPiece;
    for (qsizetype i = 0; i < m_sourceLines.size(); ++i) {
        const QString &line = m_sourceLines[i];
        const double start = m_sourceTimes[i];
        const qsizetype length = characterCount(line);
        if (length <= n) {
            m_outputLines << line;
            m_outputTimes << start;
            continue;
        }
        const double next = i + 1 < m_sourceTimes.size() ? m_sourceTimes[i + 1]
                                                         : start + double(length) / m_speed;
        const double span = next - start;
        qsizetype before = 0;
        const QStringList pieces = splite(line);
        for (const QString &piece : pieces) {
            m_outputLines << piece;
            m_outputTimes << start + span * double(before) / double(length);
            before += characterCount(piece);
        }
    }
}

void LrcSplitter::write(const QString &path, AnsiText::Encoding encoding, SplitResult *result)
{
    QStringList lines;
    for (qsizetype i = 0; i < m_outputLines.size(); ++i)
        lines << tagOf(m_outputTimes[i]) + trimBlanks(m_outputLines[i]);
    // Without any time tag there is no end to write: the new file is empty.
    if (!m_sourceTimes.isEmpty())
        lines << tagOf(m_sourceTimes.last());

    // The new text is complete on the disk before the old backup goes and the new one is made;
    // only then does it take the file's name, in one rename.
    const QString newText = newTextOf(path);
    const auto fail = [&](SplitResult::Failure failure, const QString &error) {
        QFile::remove(newText);
        result->failure = failure;
        result->systemError = error;
    };
    QString error;
    if (!writeDurably(newText, AnsiText::encode(AnsiText::joinLines(lines), encoding), &error))
        return fail(SplitResult::Failure::CannotWrite, error);
    QFile::setPermissions(newText, QFile::permissions(path));

    const QString backup = backupOf(path);
    const QFileInfo backupInfo(backup);
    if (backupInfo.exists() || backupInfo.isSymLink()) {
        QFile oldBackup(backup);
        if (!oldBackup.remove())
            return fail(SplitResult::Failure::BackupNotRemoved, oldBackup.errorString());
    }
    if (!linkOrCopy(path, backup, &error))
        return fail(SplitResult::Failure::CannotBackup, error);

    std::error_code renameError;
    std::filesystem::rename(fsPath(newText), fsPath(path), renameError);
    if (renameError)
        return fail(SplitResult::Failure::CannotWrite, errorText(renameError));
    result->outcome = SplitResult::Outcome::Split;
    result->linesWritten = int(lines.size());
}

QString LrcSplitter::failureText(const SplitResult &result)
{
    switch (result.failure) {
    case SplitResult::Failure::BackupNotRemoved:
        return u"无法删除旧的备份文件"_s;
    case SplitResult::Failure::CannotRead:
        return u"无法读取"_s;
    case SplitResult::Failure::CannotRestore:
        return u"只有备份文件，无法恢复原文件名"_s;
    case SplitResult::Failure::CannotBackup:
        return u"无法建立备份文件"_s;
    case SplitResult::Failure::NotRegularFile:
        return AnsiText::failureReason(AnsiText::ReadFailure::NotRegularFile);
    case SplitResult::Failure::TooLarge:
        return AnsiText::failureReason(AnsiText::ReadFailure::TooLarge);
    case SplitResult::Failure::NotText:
        return AnsiText::failureReason(AnsiText::ReadFailure::NotText);
    case SplitResult::Failure::BadTimeTag:
        return u"时间标签有误"_s;
    case SplitResult::Failure::TimeOutOfRange:
        return u"时间超出了时间标签能表示的范围"_s;
    case SplitResult::Failure::CannotWrite:
        return u"无法写入，原文件未改动"_s;
    case SplitResult::Failure::None:
        break;
    }
    return QString();
}

#include "base/ApplicationFolder.h"

#include "base/WavHeader.h"
#include "base/WorkFolders.h"
#include "store/RecordStore.h"
#include "store/StoreSchema.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

QString canonical(const QString &path)
{
    const QString found = QFileInfo(path).canonicalFilePath();
    return found.isEmpty() ? QDir::cleanPath(QDir(path).absolutePath()) : found;
}

// True when the marker beside the programs names the folder they lie in.
bool installedIn(const QString &programFolder)
{
    QFile marker(programFolder + u'/' + ApplicationFolder::markerName());
    if (!marker.open(QIODevice::ReadOnly))
        return false;
    const QString named = QString::fromUtf8(marker.read(4096)).trimmed();
    return !named.isEmpty() && QDir::isAbsolutePath(named)
        && canonical(named) == canonical(programFolder);
}

// $XDG_DATA_HOME, or ~/.local/share when it is unset, empty or not an absolute path (the base
// directory rules take a relative one as unset); empty when neither it nor HOME names a folder.
QString userDataFolder(const QProcessEnvironment &environment)
{
    const QString dataHome = environment.value(u"XDG_DATA_HOME"_s);
    if (!dataHome.isEmpty() && QDir::isAbsolutePath(dataHome))
        return QDir::cleanPath(dataHome);
    const QString home = environment.value(u"HOME"_s);
    if (home.isEmpty() || !QDir::isAbsolutePath(home))
        return {};
    return QDir::cleanPath(home + u"/.local/share"_s);
}

bool failWith(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// Copies the files of `from` and the folders below it into `to`; a missing `from` is copied as
// an empty folder.
bool copyFolder(const QString &from, const QString &to, QString *error)
{
    if (!QDir().mkpath(to))
        return failWith(error, u"无法创建文件夹："_s + to);
    QDirIterator files(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
        QDirIterator::Subdirectories);
    const QDir source(from);
    while (files.hasNext()) {
        const QFileInfo file = files.nextFileInfo();
        const QString target = to + u'/' + source.relativeFilePath(file.filePath());
        if (file.isDir()) {
            if (!QDir().mkpath(target))
                return failWith(error, u"无法创建文件夹："_s + target);
        } else if (!QFile::exists(target) && !QFile::copy(file.filePath(), target)) {
            return failWith(error, u"无法复制文件："_s + file.filePath() + u" → "_s + target);
        }
    }
    return true;
}

} // namespace

QString ApplicationFolder::markerName()
{
    return u"installed-programs"_s;
}

QString ApplicationFolder::userFolderName()
{
    return u"brisvane"_s;
}

ApplicationFolder ApplicationFolder::choose(
    const QString &programFolder, const QProcessEnvironment &environment)
{
    ApplicationFolder chosen;
    chosen.m_programs = QDir::cleanPath(QDir(programFolder).absolutePath());
    chosen.m_perUser = installedIn(chosen.m_programs);
    if (!chosen.m_perUser) {
        chosen.m_folder = chosen.m_programs;
    } else {
        const QString data = userDataFolder(environment);
        if (!data.isEmpty())
            chosen.m_folder = data + u'/' + userFolderName();
    }
    return chosen;
}

bool ApplicationFolder::needsLayOut() const
{
    return m_perUser && (m_folder.isEmpty() || !QFileInfo::exists(m_folder));
}

bool ApplicationFolder::layOut(const QString &folder, const QString &password, QString *error)
{
    const WorkFolders folders(folder);
    for (const QString &path :
        { folders.app(), folders.letter(), folders.output(), folders.tmp() }) {
        if (!QDir().mkpath(path))
            return failWith(error, u"无法创建文件夹："_s + path);
    }
    const QList<QPair<StoreKind, QString>> stores = {
        { StoreKind::Word, folders.wordStore() },
        { StoreKind::Sample, folders.sentenceLibrary() },
        { StoreKind::MemAid, folders.memoryAidStore() },
    };
    for (const auto &[kind, path] : stores) {
        if (!QFileInfo::exists(path) && !RecordStore::create(path, password, kind, error))
            return false;
    }
    // Recordings take the template's format: 16 kHz, 16-bit mono, as every clip of the audio
    // work. A user's own template stays.
    const QString recorderTemplate = folders.recorderTemplate();
    if (!QFileInfo::exists(recorderTemplate)) {
        QFile file(recorderTemplate);
        const QByteArray header = WavHeader::clip(0).toBytes();
        if (!file.open(QIODevice::WriteOnly) || file.write(header) != header.size()
            || !file.flush())
            return failWith(error, u"无法写入文件："_s + recorderTemplate);
    }
    return true;
}

bool ApplicationFolder::prepare(const QString &password, QString *error) const
{
    if (!needsLayOut())
        return true;
    const auto fail = [this, error](const QString &detail) {
        return failWith(error, u"无法创建应用程序文件夹："_s + m_folder + u'\n' + detail);
    };
    if (m_folder.isEmpty()) {
        return failWith(
            error, u"无法确定应用程序文件夹的位置：环境变量 XDG_DATA_HOME 和 HOME 都没有设置。"_s);
    }
    const QString parent = QFileInfo(m_folder).absolutePath();
    if (!QDir().mkpath(parent))
        return fail(u"无法创建文件夹："_s + parent);
    // Made under another name beside its place and renamed when complete.
    QTemporaryDir staging(parent + u"/."_s + userFolderName() + u"-XXXXXX"_s);
    if (!staging.isValid())
        return fail(staging.errorString());
    QString detail;
    const WorkFolders shipped(m_programs);
    const WorkFolders made(staging.path());
    if (!layOut(staging.path(), password, &detail)
        || !copyFolder(shipped.letter(), made.letter(), &detail)
        || !copyFolder(m_programs + u"/demo-lesson"_s, staging.path() + u"/demo-lesson"_s, &detail))
        return fail(detail);
    if (!QDir().rename(staging.path(), m_folder)) {
        // Another program of the user's, started at the same moment, was quicker.
        if (QFileInfo(m_folder).isDir())
            return true;
        return fail(u"无法将 "_s + staging.path() + u" 改名"_s);
    }
    staging.setAutoRemove(false);
    return true;
}

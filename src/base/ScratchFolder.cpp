#include "base/ScratchFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

namespace {

const QString Prefix = QStringLiteral("~work-");
const QString LockSuffix = QStringLiteral(".lock");

// A lock that a live program holds is never taken; one whose program has gone is taken
// however old it is (a long run keeps its lock file unchanged for hours).
std::unique_ptr<QLockFile> takeLock(const QString &folder)
{
    auto lock = std::make_unique<QLockFile>(folder + LockSuffix);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

} // namespace

ScratchFolder::ScratchFolder() = default;

ScratchFolder::~ScratchFolder()
{
    remove();
}

bool ScratchFolder::create(const QString &tmp)
{
    remove();
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString folder = tmp + u'/' + Prefix
            + QString::number(QCoreApplication::applicationPid()) + u'-'
            + QString::number(QRandomGenerator::global()->generate(), 16);
        // The lock comes first: a cleaner that sees the folder then always finds it held.
        auto lock = takeLock(folder);
        if (!lock)
            continue;
        if (QFileInfo::exists(folder) || !QDir().mkdir(folder))
            continue;
        m_path = folder;
        m_lock = std::move(lock);
        return true;
    }
    return false;
}

void ScratchFolder::remove()
{
    if (!m_path.isEmpty())
        QDir(m_path).removeRecursively();
    m_path.clear();
    m_lock.reset();
}

void ScratchFolder::removeLeftovers(const QString &tmp)
{
    const QDir folder(tmp);
    const QStringList names
        = folder.entryList({ Prefix + u'*' }, QDir::Dirs | QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        const QString path = folder.filePath(name);
        if (name.endsWith(LockSuffix)) {
            // A lock without its folder: its program died between the two steps of create().
            // Taking and releasing it removes the file.
            if (const QString owned = path.chopped(LockSuffix.size()); !QFileInfo::exists(owned))
                takeLock(owned);
            continue;
        }
        if (const auto lock = takeLock(path))
            QDir(path).removeRecursively();
    }
}

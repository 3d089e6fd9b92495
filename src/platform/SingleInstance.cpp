#include "platform/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

SingleInstance::SingleInstance(const QString &lockFilePath)
    : m_lock(lockFilePath)
{
    // A held lock is never stale: the holder is alive as long as the lock file names its process.
    m_lock.setStaleLockTime(0);
}

QString SingleInstance::lockFileInRuntimeFolder(const QString &name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + u'/' + name;
}

bool SingleInstance::claim()
{
    return m_lock.isLocked() || m_lock.tryLock(0);
}

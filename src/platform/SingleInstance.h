#pragma once

#include <QLockFile>
#include <QString>

// Tells whether another run of the same program holds the program's lock: a lock file in the
// user's runtime folder. The lock is held from a successful claim() until the object is
// destroyed; a lock left behind by a program that crashed is taken over.
class SingleInstance final
{
public:
    explicit SingleInstance(const QString &lockFilePath);

    // The lock file `name` in the user's runtime folder.
    static QString lockFileInRuntimeFolder(const QString &name);

    // True when this run now holds the lock (or already held it); false when another holds it.
    bool claim();

private:
    QLockFile m_lock;
};

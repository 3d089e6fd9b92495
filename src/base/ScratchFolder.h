#pragma once

#include <QString>

#include <memory>

class QLockFile;

// A program's own folder under tmp/ for the clips, lesson copies and batch files of its runs.
// A lock file beside it ("<folder>.lock") names the program for as long as the folder is in use,
// so a program cleaning tmp/ removes only what a killed program left and never the files of one
// that is still working.
class ScratchFolder final
{
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    // Makes a new folder under `tmp`; false when it cannot be made or locked.
    bool create(const QString &tmp);
    // Removes the folder with everything in it and gives up its lock.
    void remove();
    const QString &path() const { return m_path; }

    // Removes the scratch folders under `tmp` whose program has gone, and their locks.
    static void removeLeftovers(const QString &tmp);

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

#pragma once

// A temporary settings folder: from its making on, XDG_CONFIG_HOME points at it, so the settings
// files the code opens are the test's own and start empty.

#include <QFile>
#include <QTemporaryDir>

class TemporaryConfigFolder
{
public:
    TemporaryConfigFolder() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path())); }
    TemporaryConfigFolder(const TemporaryConfigFolder &) = delete;
    TemporaryConfigFolder &operator=(const TemporaryConfigFolder &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // Where the main key's settings are expected.
    QString mainKeyFile() const { return filePath(QStringLiteral("Veskel/Tarnwick.conf")); }

private:
    QTemporaryDir m_dir;
};

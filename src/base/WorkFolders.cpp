/*
 * Both paths are stored absolute and cleaned; an empty program folder makes programs() return the
 * application folder.
 */
#include "base/WorkFolders.h"

#include <QDir>

WorkFolders::WorkFolders(const QString &applicationFolder, const QString &programFolder)
    : m_app(QDir::cleanPath(QDir(applicationFolder).absolutePath()))
    , m_programs(
          programFolder.isEmpty() ? m_app : QDir::cleanPath(QDir(programFolder).absolutePath()))
{ }

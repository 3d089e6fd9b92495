#include "base/WorkFolders.h"

#include <QDir>

WorkFolders::WorkFolders(const QString &applicationFolder)
    : m_app(QDir::cleanPath(QDir(applicationFolder).absolutePath()))
{ }

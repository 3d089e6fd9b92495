/*
 * Starts the program detached through QProcess, with arguments passed unchanged.
 */
#include "platform/QtProgramStarter.h"

#include <QProcess>

bool QtProgramStarter::startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

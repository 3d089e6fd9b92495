/*
 * Returns the BRISVANE_VERSION text the build defines, as a QString.
 */
#include "base/ProgramVersion.h"

QString programVersion()
{
    return QStringLiteral(BRISVANE_VERSION);
}

#pragma once

#include <QString>

class QFileDevice;

// The cause of a failed file operation as the user reads it: for a full disk, a missing
// permission and a read-only file system a short Chinese phrase, a colon and the system's text
// ("磁盘空间已满：No space left on device"), otherwise the system's text alone.
QString describeFileError(int errorNumber, const QString &systemText = QString());

// The same for a file whose last operation failed; call it at once after the failing write,
// flush or open, while errno still tells why. Qt reports a short write (the usual form of a full
// disk) as "Unknown error"; errno holds the real cause then.
QString describeFileError(const QFileDevice &file);

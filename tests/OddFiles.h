#pragma once

// Things that lie where a text file is expected: a link to a device, a FIFO, a folder, a file
// too large to be a text file.

#include "platform/AnsiText.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

#include <sys/stat.h>

// Makes `path` one of "device" (a symbolic link to /dev/zero, which never ends), "fifo" (no
// writer: opening it would block), "folder" or "too large" (a sparse file one byte over the
// limit, text at its start). False when it could not be made.
inline bool makeOddFile(const QString &path, const QString &kind)
{
    if (kind == u"device")
        return QFile::link(QStringLiteral("/dev/zero"), path);
    if (kind == u"fifo")
        return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
    if (kind == u"folder")
        return QDir().mkdir(path);
    if (kind == u"too large") {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("[00:00.00]x\r\n") > 0
            && file.resize(AnsiText::MaxOutsideFileSize + 1);
    }
    return false;
}

// The rows of a data function whose test writes to a path that is no regular file: a column
// "kind" for makeOddFile.
inline void addNoRegularFileRows()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO nobody reads") << QStringLiteral("fifo");
    QTest::newRow("folder") << QStringLiteral("folder");
    QTest::newRow("device") << QStringLiteral("device");
}

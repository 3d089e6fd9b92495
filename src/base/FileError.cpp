#include "base/FileError.h"

#include <QFileDevice>

#include <cerrno>
#include <cstring>

namespace {

QString causeInWords(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘空间已满");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入权限");
    case EROFS:
        return QStringLiteral("文件系统是只读的");
    case EFBIG:
        return QStringLiteral("文件太大");
    default:
        return QString();
    }
}

} // namespace

QString describeFileError(int errorNumber, const QString &systemText)
{
    const QString text = systemText.isEmpty() || systemText == u"Unknown error"
        ? (errorNumber != 0 ? QString::fromLocal8Bit(std::strerror(errorNumber)) : systemText)
        : systemText;
    const QString cause = causeInWords(errorNumber);
    if (cause.isEmpty())
        return text;
    return text.isEmpty() ? cause : cause + QStringLiteral("：") + text;
}

QString describeFileError(const QFileDevice &file)
{
    const int errorNumber = errno;
    // errno may be left over from an earlier call when Qt itself found the fault; it is only
    // trusted for the causes it names, and Qt's own text is kept when it has one.
    if (!causeInWords(errorNumber).isEmpty() || file.errorString() == u"Unknown error")
        return describeFileError(errorNumber, QString::fromLocal8Bit(std::strerror(errorNumber)));
    return file.errorString();
}

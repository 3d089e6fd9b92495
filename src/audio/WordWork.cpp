#include "audio/WordWork.h"

#include "base/WordRecord.h"

QString WordWork::fileNamePart(const QString &text)
{
    constexpr qsizetype MaxBytes = 100;
    QString name = CleanWordText(text);
    for (QChar &c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u',';
    }
    qsizetype bytes = 0;
    qsizetype keep = 0;
    while (keep < name.size()) {
        const bool pair = name.at(keep).isHighSurrogate() && keep + 1 < name.size();
        const qsizetype length = pair ? 2 : 1;
        const qsizetype size = name.mid(keep, length).toUtf8().size();
        if (bytes + size > MaxBytes)
            break;
        bytes += size;
        keep += length;
    }
    name.truncate(keep);
    return name;
}

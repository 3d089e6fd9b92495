#include "platform/widgets/SerifFont.h"

#include <QStringList>

QFont timesNewRomanFont(qreal pointSize)
{
    QFont font(QStringLiteral("Times New Roman"));
    // Qt takes the first installed family of the list for the Latin text; an alias that only
    // fontconfig resolves does not count, so the stand-in is named.
    font.setFamilies({ QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
        QStringLiteral("Noto Sans CJK SC") });
    font.setPointSizeF(pointSize);
    return font;
}

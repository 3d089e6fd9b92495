#pragma once

#include <QString>

// A number as the boxes show and hand it on: up to 15 significant digits, so that a time such as
// 12345.67 keeps its full value, and no needless fraction ("12.5", "0", "-3").
inline QString decimalText(double value)
{
    return QString::number(value, 'g', 15);
}

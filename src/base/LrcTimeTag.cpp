/*
 * Formats seconds as an LRC time tag after clamping them to the range 0 to MaxSeconds.
 */
#include "base/LrcTimeTag.h"

#include <cmath>

QString LrcTimeTag::format(double seconds)
{
    // The negated test also sends NaN to 0. Example: 3725.5 gives 62 minutes with 5.5 left over,
    // so "[62:05.50]".
    if (!(seconds > 0.0))
        seconds = 0.0;
    if (seconds > MaxSeconds)
        seconds = MaxSeconds;
    const double minutes = std::trunc(seconds / 60.0);
    const double rest = seconds - 60.0 * minutes;
    const double wholeSeconds = std::trunc(rest);
    const double hundredths = std::floor((rest - wholeSeconds) * 100.0);
    const QLatin1Char zero('0');
    return QStringLiteral("[%1:%2.%3]")
        .arg(qint64(minutes), 2, 10, zero)
        .arg(qint64(wholeSeconds), 2, 10, zero)
        .arg(qint64(hundredths), 2, 10, zero);
}

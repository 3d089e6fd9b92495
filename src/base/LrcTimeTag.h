#pragma once

#include <QString>

// The LRC time tag "[mm:ss.xx]" that Brisvane and Morvane write.
class LrcTimeTag final
{
public:
    // Minutes (two digits at least, more from 100 minutes on), seconds and hundredths. The
    // hundredths are cut from the double value, never rounded: 75.456 gives "[01:15.45]", and
    // 2.4, whose double lies just below 2.4, gives "[00:02.39]". Negative times are written as 0,
    // times beyond MaxSeconds (infinity too) as MaxSeconds, so that every part is a whole number.
    static QString format(double seconds);

    // A million minutes a million times over; far past any recording, exact in a double.
    static constexpr double MaxSeconds = 60.0 * 1e12;
};

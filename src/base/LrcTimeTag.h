#pragma once

#include <QString>

// The LRC time tag "[mm:ss.xx]" that Brisvane and Morvane write.
class LrcTimeTag final
{
public:
    // The end of what a tag is written for: a million minutes (almost two years). No recording
    // is that long, so a larger time comes from broken data; and below it a double holds a time
    // far more finely than the hundredths a tag shows. Seconds.
    static constexpr double MaxSeconds = 1'000'000 * 60.0;

    // True when format() writes the time as it is: a finite time below MaxSeconds (negative
    // times are written as 0). Times read from outside are checked with this before formatting.
    static bool fits(double seconds);

    // Minutes (two digits at least, more from 100 minutes on), seconds and hundredths. The
    // hundredths are cut from the double value, never rounded: 75.456 gives "[01:15.45]", and
    // 2.4, whose double lies just below 2.4, gives "[00:02.39]". Negative times and NaN are
    // written as 0; a time that does not fit is cut to the last hundredth below MaxSeconds.
    static QString format(double seconds);
};

#pragma once

#include <QString>
#include <QStringView>

// True when `path` names an existing folder; a file of that name does not count.
bool FolderExists(const QString &path);

// True when `path` names an existing normal file (not a folder).
bool FileExists(const QString &path);

// How often `find` occurs in `text`, ignoring letter case and searching on from one character
// after each hit, so overlapping hits count ("aaa" holds "aa" twice). -1 when either text is
// empty or `text` is shorter than `find`.
int CountOccurrences(const QString &text, const QString &find);

// The number at the start of `text`, read the way BASIC's Val reads it: blanks, tabs and line
// feeds are skipped wherever they stand, then an optional sign, digits, a "." fraction and an
// "e"/"d" exponent are taken up to the first character that cannot continue the number.
// "30.0" gives 30, "12abc" 12, "abc" 0, " -3" -3, ".5" 0.5. A number too large for a double
// gives 0.
double leadingNumber(const QString &text);

// The minutes or seconds of a time tag in a lesson's LRC file (Quorlen's import): leading blanks
// and tabs, a sign, digits and one "." are read; no exponent, no blanks inside; 0 when there is
// no number or it is too large for a double.
double lessonTagNumber(QStringView text);

// The seconds of a time tag (the text after its first ":") ready for lessonTagNumber or
// splitterTagNumber: published lessons write "05:360" for 5.360 s, so a ":" between two digits
// is read as the point ("05:36" is 5.36 s, "05:3" 5.3 s). Any other text is returned as it is.
QString tagSecondsText(QStringView text);

// The minutes or seconds of a time tag in the splitter's LRC file: leading spaces, a sign,
// digits and one "." are read; 0 when there is no digit. A number too large for a double is
// infinite, so that the tag is refused rather than read as 0.
double splitterTagNumber(QStringView text);

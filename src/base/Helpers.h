#pragma once

#include <QString>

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

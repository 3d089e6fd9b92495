#include "base/Helpers.h"

#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

bool FolderExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool FileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

int CountOccurrences(const QString &text, const QString &find)
{
    // The early -1 also keeps an empty `find` from matching at every position.
    if (text.isEmpty() || find.isEmpty() || text.size() < find.size())
        return -1;
    int count = 0;
    // Each search restarts one character past the last hit, so "aaaa" holds "aa" three times.
    for (qsizetype at = text.indexOf(find, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(find, at + 1, Qt::CaseInsensitive))
        ++count;
    return count;
}

double leadingNumber(const QString &text)
{
    QString packed;
    packed.reserve(text.size());
    // Blanks are dropped before scanning, so "1 2.5" is read as 12.5.
    for (QChar c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n')
            packed.append(c);
    }

    const auto isDigit = [&packed](qsizetype i) {
        return i < packed.size() && packed.at(i) >= u'0' && packed.at(i) <= u'9';
    };

    qsizetype end = 0;
    if (end < packed.size() && (packed.at(end) == u'+' || packed.at(end) == u'-'))
        ++end;
    bool anyDigit = false;
    while (isDigit(end)) {
        ++end;
        anyDigit = true;
    }
    if (end < packed.size() && packed.at(end) == u'.') {
        ++end;
        while (isDigit(end)) {
            ++end;
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return 0.0;

    // An exponent counts only when at least one digit follows its letter and sign.
    QString number = packed.left(end);
    if (end < packed.size()) {
        const QChar letter = packed.at(end).toLower();
        if (letter == u'e' || letter == u'd') {
            qsizetype digitsAt = end + 1;
            if (digitsAt < packed.size()
                && (packed.at(digitsAt) == u'+' || packed.at(digitsAt) == u'-'))
                ++digitsAt;
            qsizetype exponentEnd = digitsAt;
            while (isDigit(exponentEnd))
                ++exponentEnd;
            if (exponentEnd > digitsAt)
                number += u'e' + packed.mid(end + 1, exponentEnd - end - 1);
        }
    }

    bool ok = false;
    const double value = number.toDouble(&ok); // always the C locale's "."
    // Overflow such as "1e999" ends here as 0.
    if (!ok || !std::isfinite(value))
        return 0.0;
    return value == 0.0 ? 0.0 : value; // no "-0"
}

double lessonTagNumber(QStringView text)
{
    qsizetype at = 0;
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t'))
        ++at;
    const qsizetype start = at;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
        ++at;
    bool point = false;
    while (at < text.size()) {
        const QChar c = text[at];
        // A second point ends the number, so "1.2.3" is read as 1.2; a lone "." fails to parse and
        // gives 0.
        if (c == u'.' && !point)
            point = true;
        else if (c < u'0' || c > u'9')
            break;
        ++at;
    }
    bool ok = false;
    const double value = text.mid(start, at - start).toDouble(&ok);
    return ok ? value : 0.0;
}

QString tagSecondsText(QStringView text)
{
    QString seconds = text.toString();
    const qsizetype colon = seconds.indexOf(u':');
    const auto digitAt = [&seconds](qsizetype at) {
        return at >= 0 && at < seconds.size() && seconds[at] >= u'0' && seconds[at] <= u'9';
    };
    // Only the first colon is looked at, and only when digits stand on both sides of it: "05:360"
    // becomes "05.360".
    if (digitAt(colon - 1) && digitAt(colon + 1))
        seconds[colon] = u'.';
    return seconds;
}

double splitterTagNumber(QStringView text)
{
    qsizetype i = 0;
    // Only spaces are skipped here, unlike lessonTagNumber, which also skips tabs.
    while (i < text.size() && text[i] == u' ')
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    bool seenPoint = false;
    bool seenDigit = false;
    while (i < text.size()) {
        const QChar ch = text[i];
        if (ch == u'.' && !seenPoint)
            seenPoint = true;
        else if (ch < u'0' || ch > u'9')
            break;
        else
            seenDigit = true;
        ++i;
    }
    // The digit check also keeps `number` from being empty, so front() below always has a
    // character.
    if (!seenDigit)
        return 0.0;
    const std::string number = text.mid(start, i - start).toLatin1().toStdString();
    // from_chars takes no "+" and ignores the locale's decimal point.
    const char *first = number.data() + (number.front() == '+' ? 1 : 0);
    const char *last = number.data() + number.size();
    double value = 0.0;
    const std::from_chars_result parsed = std::from_chars(first, last, value);
    if (parsed.ec == std::errc::result_out_of_range) {
        // A whole part other than 0 overflowed; else the fraction was too small to hold.
        const bool huge = std::any_of(
            first, std::find(first, last, '.'), [](char c) { return c >= '1' && c <= '9'; });
        const double size = huge ? std::numeric_limits<double>::infinity() : 0.0;
        return number.front() == '-' ? -size : size;
    }
    return parsed.ec == std::errc() ? value : 0.0;
}

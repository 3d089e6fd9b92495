#include "base/Helpers.h"

#include <QFileInfo>

#include <cmath>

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
    if (text.isEmpty() || find.isEmpty() || text.size() < find.size())
        return -1;
    int count = 0;
    for (qsizetype at = text.indexOf(find, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(find, at + 1, Qt::CaseInsensitive))
        ++count;
    return count;
}

double leadingNumber(const QString &text)
{
    QString packed;
    packed.reserve(text.size());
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
    if (!ok || !std::isfinite(value))
        return 0.0;
    return value == 0.0 ? 0.0 : value; // no "-0"
}

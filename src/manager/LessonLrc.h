#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace quorlen {

// One timed line of a lesson LRC file: where it starts in the recording (seconds) and its text,
// as it stood between its time tag and the next "[" or the line's end, trimmed of blanks (tabs
// and full-width spaces too); may be empty.
struct LessonLine
{
    double starttime = 0;
    QString text;

    bool operator==(const LessonLine &) const = default;
};

// A lesson LRC file read by ParseLessonLrc: its timed lines in file order.
struct LessonLrc
{
    QList<LessonLine> lines;

    // Where line `index` ends: the start of the line after it; 0 (up to the end of the
    // recording) for the last line.
    double endtime(qsizetype index) const
    {
        return index + 1 < lines.size() ? lines[index + 1].starttime : 0.0;
    }
};

// The time of a tag text such as "01:02.50" (62.5 s): the number before the first ":" times 60
// plus the number after it, each read up to the first character that is not part of a decimal
// number; "01:02:50" is read as "01:02.50" (tagSecondsText). Nothing when the text has no ":".
std::optional<double> lessonTagTime(QStringView tagText);

// Reads the timed lines from the lines of an LRC file. A line without a time tag gives nothing,
// nor does text before a line's first time tag, nor a header tag such as [ti:...] with the text
// after it; of several time tags in a row all but the last give empty lines. Lines in a row
// under the same time are one line, their texts joined in order with a blank (a bilingual
// lesson's English line and its Chinese line). A "|" or "｜" between a line's English and its
// Chinese (Chinese after it, perhaps behind quotes or brackets, and none before it) is taken
// out, a blank left in its place. False, with `error` set, when a tag that begins with a digit
// has no ":" (its time cannot be read).
bool parseLessonText(const QStringList &fileLines, LessonLrc *lesson, QString *error = nullptr);

// `ParseLessonLrc`: reads a lesson LRC file in the encoding it was written in (a byte-order mark,
// else UTF-8 when it is valid UTF-8, else the Chinese code page). False, with `error` set in
// Chinese, when the file cannot be read, is no text file (binary, a device, over 16 MiB; see
// AnsiText::readText) or holds an unreadable time tag.
bool ParseLessonLrc(const QString &path, LessonLrc *lesson, QString *error = nullptr);

} // namespace quorlen

#pragma once

#include <QString>

class RecordSet;

// Column names of the word table, written once.
namespace WordColumn {
inline const QString id = QStringLiteral("id");
inline const QString word = QStringLiteral("word");
inline const QString mean = QStringLiteral("mean");
inline const QString sample = QStringLiteral("sample");
inline const QString wordsound = QStringLiteral("wordsound");
inline const QString meansound = QStringLiteral("meansound");
inline const QString samplesound = QStringLiteral("samplesound");
inline const QString samplesoundcn = QStringLiteral("samplesoundcn");
inline const QString starttime = QStringLiteral("starttime");
inline const QString endtime = QStringLiteral("endtime");
inline const QString matchclass = QStringLiteral("matchclass");
inline const QString selected = QStringLiteral("selected");
inline const QString sort = QStringLiteral("sort");
// The word's phonetics as its list gave them, without brackets; absent from older stores.
inline const QString phonetic = QStringLiteral("phonetic");
} // namespace WordColumn

// The word row of an id (one parameter).
inline const QString WordById = QStringLiteral("Select * from word where id=?");

// The display options of the word list, as the DispMode setting stores them.
enum class DisplayMode { Word = 1, Meaning = 2, WordAndMeaning = 3 };

// One row of the word table. Absent texts read as empty, numbers as 0.
struct WordRecord
{
    qint32 id = 0;
    QString word;
    QString mean;
    QString sample;
    QString wordsound;
    QString meansound;
    QString samplesound;
    QString samplesoundcn;
    double starttime = 0; // seconds
    double endtime = 0; // seconds; 0 means to the end of the recording
    qint16 matchclass = 0;
    qint16 selected = 0;
    float sort = 0;
    QString phonetic; // without brackets; empty when the list gave none

    // The row under the cursor of a word record set.
    static WordRecord read(const RecordSet &row);

    QString displayText(DisplayMode mode) const;
    // The word as it is shown where its phonetics are wanted: see wordWithPhonetic().
    QString wordWithPhonetic() const;
};

// "abandon [əˈbændən]": the word and, when there are any, its phonetics in brackets after it.
// The list itself shows the word alone, as the editor's word box holds it.
QString wordWithPhonetic(const QString &word, const QString &phonetic);

// The display mode the DispMode setting text names; anything else shows the word.
DisplayMode displayModeFromNumber(int number);

// A word list line: the id as decimal text, two spaces, the display text.
QString wordListLine(qint32 id, const QString &displayText);
// The id text of a line: everything before its first space.
QString lineIdText(const QString &line);
// The id of a line as a number; 0 when the line carries none.
qint32 lineId(const QString &line);

// Makes a word usable as part of a file name: each of / \ < > * : ? | and the double quote
// becomes ",".
QString CleanWordText(const QString &text);

// Reads a number column the way the word table holds it (absent reads as 0).
double numberField(const RecordSet &row, const QString &column);

#pragma once

#include "wordlists/ImportEntry.h"
#include "wordlists/WordListFormat.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A line of a word list that was not read into a word, with why.
struct UnreadLine
{
    int line = 0; // counted from 1
    QString reason; // Chinese: "没有中文词意", "单词含有汉字", ...
    QString text; // the line, simplified
};

// A text word list read in one shape: every line is accounted for, as part of an entry, as a
// heading or title skipped, or as a line not understood.
struct WordListReading
{
    WordListFormat format = WordListFormat::Text;
    QList<ImportEntry> entries;
    int headingLines = 0; // headings, titles, header rows, comments skipped
    QList<UnreadLine> notUnderstood; // lines that hold English but gave no entry
    // Set when the file is refused as a whole: it holds no word list, or most of its lines
    // were not understood. Nothing of it is stored.
    bool refused = false;

    bool fits() const { return !refused; }
};

// Reads a text word list in the shape asked for, or in the one the whole file shows (Auto):
// each candidate shape reads every line, and the shape that reads the most lines into plausible
// entries (an English headword, a Chinese meaning) takes the file; no single line decides. On a
// tie the program's own format comes first, so that a file in it reads exactly as it always did.
class WordListReader final
{
public:
    static WordListReading read(const QStringList &lines, WordListFormat format);
    // How well a reading took the file: plausible entries, a Chinese meaning counting double,
    // less every line that holds English and was not understood.
    static int score(const WordListReading &reading);

    // "auto", "txt", "tab", "csv", "line", "markdown", "json", "gds": the command line's names.
    static QString formatName(WordListFormat format);
    static std::optional<WordListFormat> formatFromName(const QString &name);
    // The Chinese name the user chooses by.
    static QString formatCaption(WordListFormat format);
    // The text shapes a user can choose, Auto first.
    static QList<WordListFormat> textFormats();
    // What the user is told when a file is refused; nothing is stored.
    static QString refusal(const WordListReading &reading, WordListFormat asked);
    // "第 12 行没有导入：没有中文词意：cage" for one line not read.
    static QString unreadLineText(const UnreadLine &line);
};

#pragma once

#include "shell/WordListFormat.h"
#include "shell/WordListImport.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Why a text file does not read in a shape.
enum class ShapeMisfit {
    None,
    NoTab, // a line that is neither a heading nor tab-separated
    NoWord, // a line that does not start with an English word
    NoMeaning, // no part of speech and no Chinese after the word
    TextAfterPhonetics, // something that is neither part of speech nor Chinese after phonetics
    WordHoldsChinese,
    WordHoldsPhonetics,
    ColumnHoldsPhonetics, // a column of a tab-separated line is phonetics
};

// A text word list read in one shape: its entries, or the first line that does not fit.
struct WordListReading
{
    WordListFormat format = WordListFormat::Text;
    QList<ImportEntry> entries;
    ShapeMisfit misfit = ShapeMisfit::None;
    int misfitLine = 0; // counted from 1
    QString misfitText; // that line, trimmed

    bool fits() const { return misfit == ShapeMisfit::None; }
};

// Reads the lines of a text word list in the shape asked for, or in the one the whole file
// shows (Auto):
// - a file with "=" or "--" in a word or meaning is the program's own format, read exactly as
//   TextEntryReader reads it;
// - else tab-separated when every line that is not a heading is, and no column holds phonetics;
// - else one word a line when every line that is not a heading reads as a word and a meaning;
// - else the program's own format, unless it would give words holding Chinese or phonetics: then
//   no shape fits, and the reading that got furthest names the line where it stopped.
// Headings (a lone letter, a line without English letters, a line ending in a number such as
// "Unit 3", a count in brackets, a "#" comment) are skipped in the tab and one-word shapes, and
// so are the English title lines before the first word of a one-word list.
class WordListReader final
{
public:
    static WordListReading read(const QStringList &lines, WordListFormat format);

    // One line of the tab and one-word shapes: an entry, a heading to skip, or a misfit.
    struct LineResult
    {
        std::optional<ImportEntry> entry;
        ShapeMisfit misfit = ShapeMisfit::None;
    };
    static LineResult tabLine(const QString &line);
    static LineResult wordLine(const QString &line);

    // "auto", "txt", "tab", "line", "gds": the command line's names.
    static QString formatName(WordListFormat format);
    static std::optional<WordListFormat> formatFromName(const QString &name);
    // The Chinese name the user chooses by.
    static QString formatCaption(WordListFormat format);
    // What the user is told when a file does not fit the shape asked for; nothing is stored.
    static QString refusal(const WordListReading &reading, WordListFormat asked);
};

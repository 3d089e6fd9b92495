#pragma once

#include "wordlists/WordListFormat.h"
#include "wordlists/WordListReader.h"

#include <QStringList>

// Word lists in columns: tab-separated exports (one tab a column, empty cells kept; runs of tabs
// as one in hand-made lists, whichever reads the file better), CSV with quoted fields, Markdown
// tables. A header row, in English or Chinese, names the columns; without one, what the cells
// hold does (the English words, the phonetics, the parts of speech, the Chinese meanings, the
// sentences and their translations).
namespace ColumnTable {

WordListReading read(const QStringList &lines, WordListFormat format);

// True when the line, split at tabs, commas or bars, is a header row naming its columns
// ("word,pos.,义", "单词<TAB>音标<TAB>释义").
bool isHeaderLine(const QString &line);

// The cells of one CSV line: commas outside double quotes separate, "" is a quote.
QStringList csvCells(const QString &line);

} // namespace ColumnTable

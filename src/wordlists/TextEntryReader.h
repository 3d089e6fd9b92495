#pragma once

#include "wordlists/ImportEntry.h"

#include <QString>

#include <optional>

// Reads the program's own text format line by line: "=" separates word and meaning, "--" the
// sentence, a lone line is a word and the next one its meaning, "\" lines continue a meaning,
// "&" writes the word waiting from earlier lines.
class TextEntryReader final
{
public:
    // The entry this line completes, if any.
    std::optional<ImportEntry> line(const QString &rawLine);
    // True while a word waits for its meaning.
    bool waiting() const { return !m_pending.word.isEmpty(); }

private:
    std::optional<ImportEntry> take();

    ImportEntry m_pending;
};

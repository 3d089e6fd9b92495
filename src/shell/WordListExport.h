#pragma once

#include "shell/WordListContext.h"

#include <QString>

class WordEditor;

// "Save": appends the words as "word=meaning" lines ("word [phonetics]=meaning" for a word with
// phonetics) to a text file, in the list's last ordering, in the format "Load" reads.
class WordListExport final
{
public:
    WordListExport(WordListContext &context, WordEditor &editor);

    // The whole button: offer to save edits, choose the file, export.
    void save();
    // Appends one line per word of ListQuery; false, with the user told, on a write or store
    // error (the lines written before it stay). Returns the number of lines in `written`.
    bool exportTo(const QString &path, int *written = nullptr);

private:
    WordListContext &m_context;
    WordEditor &m_editor;
};

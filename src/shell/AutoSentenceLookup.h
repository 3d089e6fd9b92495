#pragma once

#include "shell/WordListContext.h"

class RecordSet;
class WordEditor;
class WordList;

// The automatic sentence lookup: words without an example sentence get one from the library's
// lessons, else from its dictionary. "S" runs it over every word; an import runs it over the
// words it added.
class AutoSentenceLookup final
{
public:
    AutoSentenceLookup(WordListContext &context, WordList &list, WordEditor &editor);

    // `searchsamplea`: looks sentences up for the word rows after the first `first` rows of the
    // word store, in store order, on the import panel with its progress bar. The caller has set
    // the panel's caption.
    void searchsamplea(int first);

    // "S": every word without a sentence, then the list shown anew by match class.
    void searchWordsWithoutSentence();

private:
    // Looks up the word of the current row; false when the row could not be written.
    bool lookUp(RecordSet &row);

    WordListContext &m_context;
    WordList &m_list;
    WordEditor &m_editor;
};

#pragma once

#include "shell/WordListContext.h"

#include <QString>

// The memory-aid box under the meaning: the hint and the word root of the word in the editor,
// from MemAid.mdb. The box is shown only and never saved.
class MemoryAids final
{
public:
    explicit MemoryAids(WordListContext &context)
        : m_context(context)
    { }

    // `ShowMemoryAids`: rebuilds the box for the editor's word.
    void ShowMemoryAids();

    // The box text for a word, as ShowMemoryAids builds it; also what the batch run and the
    // meaning preview add to the spoken meaning.
    QString aidsFor(const QString &word, bool hint, bool root) const;

private:
    WordListContext &m_context;
};

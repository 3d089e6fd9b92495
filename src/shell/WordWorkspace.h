/*
 * Builds the word list parts over one context that the workspace owns, each part taking the
 * context and the parts built before it, in the order the initializer list shows.
 */
#pragma once

#include "shell/AutoSentenceLookup.h"
#include "shell/MemoryAids.h"
#include "shell/WordEditor.h"
#include "shell/WordList.h"
#include "shell/WordListContext.h"
#include "shell/WordListExport.h"
#include "shell/WordListImport.h"

// The word list parts wired together over one context; the main window and the command line
// each hold one.
class WordWorkspace final
{
public:
    // The context argument is copied into `m_context`, and the parts are given that member, not
    // the argument.
    explicit WordWorkspace(const WordListContext &context)
        : m_context(context)
        , memoryAids(m_context)
        , editor(m_context, memoryAids)
        , list(m_context, editor)
        , autoLookup(m_context, list, editor)
        , import(m_context, list, editor, autoLookup)
        , exporter(m_context, editor)
    { }
    // Copying is deleted because the parts are built over this object's own context and over each
    // other.
    WordWorkspace(const WordWorkspace &) = delete;
    WordWorkspace &operator=(const WordWorkspace &) = delete;

    WordListContext &context() { return m_context; }

private:
    // Declared before the public parts so it is initialized before any of them is built over it.
    WordListContext m_context;

public:
    MemoryAids memoryAids;
    WordEditor editor;
    WordList list;
    AutoSentenceLookup autoLookup;
    WordListImport import;
    WordListExport exporter;
};

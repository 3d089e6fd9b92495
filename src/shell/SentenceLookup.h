#pragma once

#include "sentences/LibraryRecords.h"
#include "sentences/SentenceMatch.h"

#include <QString>

#include <optional>

// The sentence library's lookups as the word list and the editor use them. A lookup gives its
// result; each caller puts it where it belongs (the editor's boxes, a word's row). While the
// library is not in use, or not open, nothing is found.
class SentenceLookup
{
public:
    virtual ~SentenceLookup() = default;

    // `addludra` for `word`: the first lesson sentence in table order that `search` accepts,
    // with its recording unless recordings are checked and the file is missing. Leaves the
    // match class as the matcher set it.
    virtual std::optional<SentenceMatch> addludra(const QString &word) = 0;
    // The dictionary lookup: the first `longman` row of the word (letter case ignored).
    virtual std::optional<LongmanRecord> longmanSentence(const QString &word) = 0;

    // Between these, addludra answers many words from the searchable sentences read once at
    // the first lookup; the lesson filter and the library are taken as they were then.
    virtual void beginBatch() { }
    virtual void endBatch() { }

    // `CurrentMatchClass`.
    virtual qint16 currentMatchClass() const = 0;
    virtual void setCurrentMatchClass(qint16 matchClass) = 0;
    // `ImportExactMatch`: on for the whole of a word list import when exact matching was asked for.
    virtual void setImportExactMatch(bool on) = 0;
};

// Opens a batch of lookups for a scope.
class SentenceLookupBatch final
{
public:
    explicit SentenceLookupBatch(SentenceLookup &lookup)
        : m_lookup(lookup)
    {
        m_lookup.beginBatch();
    }
    ~SentenceLookupBatch() { m_lookup.endBatch(); }
    SentenceLookupBatch(const SentenceLookupBatch &) = delete;
    SentenceLookupBatch &operator=(const SentenceLookupBatch &) = delete;

private:
    SentenceLookup &m_lookup;
};

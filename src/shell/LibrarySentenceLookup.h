#pragma once

#include "sentences/SentenceIndex.h"
#include "sentences/SentenceMatcher.h"
#include "shell/SentenceLookup.h"

#include <optional>

class Prompt;
class RecordStore;
class SettingsStore;
struct ProgramState;

// The lookups over Brisvane's sentence library connection, its lesson filter and its matcher.
// A single lookup walks SentenceQuery as `addludra` does; a batch reads the searchable
// sentences once and answers from their index, with the same results. A store failure is
// shown to the user (once per batch) and finds nothing.
class LibrarySentenceLookup final : public SentenceLookup
{
public:
    LibrarySentenceLookup(const ProgramState &state, const SettingsStore &settings,
        RecordStore &library, Prompt &prompt);

    std::optional<SentenceMatch> addludra(const QString &word) override;
    std::optional<LongmanRecord> longmanSentence(const QString &word) override;
    void beginBatch() override;
    void endBatch() override;
    qint16 currentMatchClass() const override { return m_matcher.CurrentMatchClass; }
    void setCurrentMatchClass(qint16 matchClass) override
    {
        m_matcher.CurrentMatchClass = matchClass;
    }
    void setImportExactMatch(bool on) override { m_matcher.ImportExactMatch = on; }

    // `search` with the program's settings; the sentence chooser shares it.
    SentenceMatcher &matcher() { return m_matcher; }

private:
    bool libraryOpen() const;
    const SentenceIndex *batchIndex();
    SentenceMatch matchFrom(const SentenceRecord &row) const;
    void reportFailure();

    const ProgramState &m_state;
    const SettingsStore &m_settings;
    RecordStore &m_library;
    Prompt &m_prompt;
    SentenceMatcher m_matcher;

    bool m_inBatch = false;
    // Read at the batch's first lookup.
    std::optional<SentenceIndex> m_index;
    bool m_batchFailed = false;
    bool m_failureShown = false;
};

/*
 * Answers sentence lookups for words from the sentence library in one of two ways. Outside a
 * batch, each lookup walks the library. Between beginBatch and endBatch, lookups use an index of
 * the searchable sentences, built at the batch's first lookup. Either way, matchFrom turns the
 * library row into a SentenceMatch and attaches the recording only when the file check is off or
 * the file exists. Store failures are shown to the user through the prompt, at most once per
 * batch.
 */
#include "shell/LibrarySentenceLookup.h"

#include "base/Helpers.h"
#include "base/ProgramState.h"
#include "platform/Prompt.h"
#include "sentences/SentenceLibrary.h"
#include "settings/SettingsStore.h"
#include "store/RecordStore.h"

LibrarySentenceLookup::LibrarySentenceLookup(
    const ProgramState &state, const SettingsStore &settings, RecordStore &library, Prompt &prompt)
    : m_state(state)
    , m_settings(settings)
    , m_library(library)
    , m_prompt(prompt)
    , m_matcher(settings)
{ }

// "UseSampleDB" may turn the library on while no file could be opened: it then has nothing.
bool LibrarySentenceLookup::libraryOpen() const
{
    return m_state.LibraryInUse && m_library.isOpen();
}

void LibrarySentenceLookup::beginBatch()
{
    m_inBatch = true;
    // Dropping the index at each begin makes every batch read the library afresh, so it sees
    // changes made since the last one.
    m_index.reset();
    m_batchFailed = false;
    // Both flags restart, so a batch that follows a failed one may read again and can show its own
    // failure once.
    m_failureShown = false;
}

void LibrarySentenceLookup::endBatch()
{
    m_inBatch = false;
    m_index.reset();
}

void LibrarySentenceLookup::reportFailure()
{
    // Outside a batch every failure is shown; inside one, only the first.
    if (m_inBatch && m_failureShown)
        return;
    m_failureShown = true;
    m_prompt.ask(m_library.failureMessage(), QStringLiteral("Error"), PromptButtons::Ok,
        PromptIcon::Critical);
}

const SentenceIndex *LibrarySentenceLookup::batchIndex()
{
    // m_batchFailed stops a failed read from being retried at every lookup of the same batch; the
    // rest of that batch finds nothing.
    if (!m_index && !m_batchFailed) {
        std::optional<QList<SentenceRecord>> sentences
            = SentenceLibrary::searchableSentences(m_library, m_state.LessonFilter);
        if (sentences) {
            // A sentence with nothing to cut is never given to a word.
            sentences->removeIf([](const SentenceRecord &row) { return row.hasEmptyRange(); });
            m_index.emplace(std::move(*sentences));
        } else {
            m_batchFailed = true;
            reportFailure();
        }
    }
    return m_index ? &*m_index : nullptr;
}

SentenceMatch LibrarySentenceLookup::matchFrom(const SentenceRecord &row) const
{
    SentenceMatch match;
    match.sentence = row.sentence;
    match.matchClass = m_matcher.CurrentMatchClass;
    // With the file check off, the recording is always attached. With it on, a missing file gives
    // only the sentence and the match class, and withRecording is not set here.
    if (!m_settings.isOn(Setting::CheckFile) || FileExists(row.file)) {
        match.withRecording = true;
        match.recording = row.file;
        match.starttime = row.starttime;
        match.endtime = row.endtime;
    }
    return match;
}

std::optional<SentenceMatch> LibrarySentenceLookup::addludra(const QString &word)
{
    if (!libraryOpen())
        return std::nullopt;

    if (m_inBatch) {
        const SentenceIndex *index = batchIndex();
        // Without sentences to walk the matcher is never called and its class stays.
        if (!index || index->isEmpty())
            return std::nullopt;
        const std::optional<SentenceIndex::Match> found
            = index->firstMatch(SearchPhrase(word), m_matcher.rules());
        // With no match, the class becomes NoMatchClass, so currentMatchClass does not keep the
        // previous word's class.
        m_matcher.CurrentMatchClass = found ? found->matchClass : NoMatchClass;
        if (!found)
            return std::nullopt;
        return matchFrom(index->row(found->row));
    }

    bool ok = true;
    const std::optional<SentenceRecord> row
        = SentenceLibrary::firstMatchByWalk(m_library, m_state.LessonFilter, word, m_matcher, &ok);
    // A failed walk is reported, and whatever row the walk returned is still used.
    if (!ok)
        reportFailure();
    if (!row)
        return std::nullopt;
    return matchFrom(*row);
}

std::optional<LongmanRecord> LibrarySentenceLookup::longmanSentence(const QString &word)
{
    if (!libraryOpen())
        return std::nullopt;
    bool ok = true;
    std::optional<LongmanRecord> found = SentenceLibrary::longmanSentence(m_library, word, &ok);
    if (!ok)
        reportFailure();
    return found;
}

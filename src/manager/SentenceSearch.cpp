/*
 * Drives the search window's list. Library rows become SearchRow values in m_rows, and setRows
 * builds their lines in m_results index for index. newSearch either filters the searched lessons
 * through search2, or in the full list moves the current line with FindInList and lineMatches.
 * chooseRow copies the current row into m_boxes, which play, modify and delete read; edits and
 * deletions go to the library and then patch the row and its line in place.
 */
#include "manager/SentenceSearch.h"

#include "base/DecimalText.h"
#include "base/Helpers.h"
#include "base/LessonFilter.h"
#include "manager/LibraryEdits.h"
#include "platform/Prompt.h"
#include "sentences/SentenceLibrary.h"
#include "store/RecordStore.h"

#include <algorithm>

namespace quorlen {

using namespace LibraryEdit;

namespace {

SearchRow searchRow(const SentenceRecord &record)
{
    return { record.id, record.sentence, decimalText(record.starttime), decimalText(record.endtime),
        record.file };
}

} // namespace

QString SearchRow::line() const
{
    // For id 42 and the text Hello the line reads "42 : Hello"; FindInList matches against this
    // whole line, id included.
    return QString::number(id) + QStringLiteral(" : ") + sentence;
}

SentenceSearch::SentenceSearch(RecordStore &library, const LessonFilter &filter, Prompt &prompt,
    MediaPlayer *player, QObject *parent)
    : QObject(parent)
    , m_library(library)
    , m_filter(filter)
    , m_prompt(prompt)
    , m_playback(player)
{ }

void SentenceSearch::open()
{
    // Every opening starts afresh: nothing of an earlier opening's search, boxes or list stays,
    // so sentences deleted meanwhile are gone from it.
    m_open = true;
    m_searchText.clear();
    m_matchBoxes = {};
    m_displayMatchOnly = true;
    m_boxes = {};
    setRows({});
    Q_EMIT boxesChanged();
    newSearch();
}

void SentenceSearch::close()
{
    m_open = false;
    m_playback.stop();
}

void SentenceSearch::newSearch()
{
    // In the full list the rows stay as they are; only the current line moves to the first match.
    if (!m_displayMatchOnly) {
        FindInList(0);
        return;
    }
    const std::optional<QList<SentenceRecord>> records
        = SentenceLibrary::searchableSentences(m_library, m_filter);
    if (!records) {
        setRows({});
        reportFailure();
        return;
    }
    const QString phrase = m_searchText.trimmed();
    QList<SearchRow> rows;
    for (const SentenceRecord &record : *records) {
        // An empty phrase keeps every sentence; otherwise only a search2 result of 1 adds the row.
        if (phrase.isEmpty() || search2(record.sentence, phrase, m_matchBoxes) == 1)
            rows.append(searchRow(record));
    }
    setRows(rows);
    if (!m_rows.isEmpty())
        chooseRow(0);
}

void SentenceSearch::searchNext()
{
    const int row = m_results.current();
    // Does nothing on the last line or when no line is current; the search does not wrap round.
    if (row >= 0 && row < m_results.size() - 1)
        FindInList(row + 1);
}

void SentenceSearch::setDisplayMatchOnly(bool checked)
{
    m_displayMatchOnly = checked;
    if (!checked) {
        // Every sentence of the library, whatever the lesson filter says.
        const std::optional<QList<SentenceRecord>> records
            = SentenceLibrary::searchableSentences(m_library, LessonFilter {});
        QList<SearchRow> rows;
        if (records) {
            for (const SentenceRecord &record : *records)
                rows.append(searchRow(record));
        }
        // The list is emptied on a failure too, before it is reported, so no stale rows remain.
        setRows(rows);
        if (!records) {
            reportFailure();
            return;
        }
    }
    newSearch();
}

void SentenceSearch::FindInList(int firstRow)
{
    const QString trimmed = m_searchText.trimmed();
    if (trimmed.isEmpty())
        return;
    const SearchPhrase phrase(trimmed);
    // The whole-phrase test uses the text as typed, untrimmed; the word tests use the trimmed
    // phrase.
    const QString exact = matchCase(m_searchText);
    for (int row = std::max(firstRow, 0); row < m_rows.size(); ++row) {
        if (lineMatches(matchCase(m_results.at(row)), exact, phrase)) {
            chooseRow(row);
            return;
        }
    }
}

bool SentenceSearch::lineMatches(
    const QString &line, const QString &exact, const SearchPhrase &phrase) const
{
    // A whole-word hit of the full text (boundaries on both sides, fullword 2) matches at once.
    if (fullword(firstPosition(line, exact), line, exact) == 2)
        return true;
    const int n = phrase.splitCount();
    int found = 0;
    double others = 0;
    bool keyFound = false;
    bool keyWhole = false;
    if (m_matchBoxes.fuzzySearch || (m_matchBoxes.fuzzySearchForPhrase && n > 0)) {
        // Covers words 0 to n, which is n+1 words; a firstPosition of 0 is taken as absent.
        for (int i = 0; i <= n; ++i) {
            const QString &word = phrase.MatchWords().at(i);
            const qsizetype position = firstPosition(line, word);
            if (position == 0)
                continue;
            ++found;
            const int boundaries = fullword(position, line, word);
            if (i == phrase.keyWordPosition()) {
                keyFound = true;
                keyWhole = boundaries == 2;
            } else if (boundaries > 0) {
                // Unlike `search2`, a word touching a boundary on one side counts.
                others += 1;
            }
        }
    }
    const bool keyWord = m_open && m_matchBoxes.keyWordMatch;
    // With key-word matching on, a whole key word alone scores 0.5, which is enough to pass the
    // others test below.
    if (keyWord && keyWordMatchEnabled() && keyWhole && others == 0)
        others = 0.5;
    // Example: three words (n 2) with fuzzy search on, the key word whole and one other word at a
    // boundary give others 1 and found 2. That line matches when the threshold is at most 2 or
    // key-word matching is on.
    return others > 0 && keyFound
        && (keyWord || (n == 0 && found == 1) || found >= phrase.threshold());
}

void SentenceSearch::chooseRow(int index)
{
    m_results.setCurrent(index);
    // Reads the current line back from the list, and leaves the boxes as they are when no line is
    // current.
    const int row = m_results.current();
    if (row < 0)
        return;
    const SearchRow &chosen = m_rows.at(row);
    m_boxes = { chosen.sentence, chosen.starttime, chosen.endtime };
    Q_EMIT boxesChanged();
}

void SentenceSearch::setBoxes(const SentenceBoxes &boxes)
{
    // Emits no boxesChanged, since the texts come from the edit area itself.
    m_boxes = boxes;
}

void SentenceSearch::play()
{
    const int row = m_results.current();
    if (row < 0)
        return;
    // Plays with the times in the boxes, so edited but unsaved times are heard before Modify.
    m_playback.play(
        m_rows.at(row).file, leadingNumber(m_boxes.starttime), leadingNumber(m_boxes.endtime));
}

void SentenceSearch::playRow(int index)
{
    chooseRow(index);
    play();
}

void SentenceSearch::modify()
{
    const int row = m_results.current();
    // An empty list, no current line or a blank sentence asks nothing and writes nothing.
    if (m_rows.isEmpty() || row < 0 || m_boxes.sentence.trimmed().isEmpty())
        return;
    if (m_prompt.ask(ModifyQuestion, Confirm, PromptButtons::YesNo) != PromptAnswer::Yes)
        return;
    bool found = false;
    QString stored;
    SearchRow changed = m_rows.at(row);
    if (!writeSentence(m_library, changed.id, m_boxes.sentence, m_boxes.starttime, m_boxes.endtime,
            &found, &stored)) {
        reportFailure();
        return;
    }
    if (!found)
        return;
    changed.sentence = stored;
    // The times keep the typed text, while the sentence takes what the store now holds.
    changed.starttime = m_boxes.starttime;
    changed.endtime = m_boxes.endtime;
    m_rows[row] = changed;
    m_results.replace(row, changed.line());
    m_results.setCurrent(row);
}

void SentenceSearch::deleteSentence()
{
    if (m_prompt.ask(DeleteSentenceQuestion, Confirm, PromptButtons::YesNo) != PromptAnswer::Yes)
        return;
    deleteSentenceWithoutAsking();
}

void SentenceSearch::deleteSentenceWithoutAsking()
{
    const int row = m_results.current();
    if (row < 0)
        return;
    // A sentence deleted meanwhile by the browser is simply not there; its line goes anyway.
    // A failing store keeps the line, as the sentence is still in the library.
    if (m_library.execute(DeleteSentence, { m_rows.at(row).id })) {
        m_rows.removeAt(row);
        m_results.remove(row);
    }
    // Runs after a failed delete too, so the boxes are filled again from whatever line is current.
    chooseRow(currentAfterRemoval(row, m_results.size()));
}

void SentenceSearch::setRows(const QList<SearchRow> &rows)
{
    // m_rows and the list lines are built in the same order; every index of m_results must name
    // the same entry of m_rows.
    m_rows = rows;
    QStringList lines;
    lines.reserve(rows.size());
    for (const SearchRow &row : rows)
        lines.append(row.line());
    m_results.reset(lines);
}

void SentenceSearch::reportFailure() const
{
    m_prompt.ask(m_library.failureMessage(), QStringLiteral("Error"), PromptButtons::Ok,
        PromptIcon::Critical);
}

} // namespace quorlen

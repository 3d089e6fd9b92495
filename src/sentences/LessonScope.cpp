/*
 * Keeps two lists of "id name" lesson entries, moves entries between them on the user's commands
 * and, after each move, writes every lesson's NoSearch flag and rebuilds the shared lesson filter
 * through ApplySearchScope. The store, filter and prompt are references held for the object's
 * lifetime, and load must run before any move.
 */
#include "sentences/LessonScope.h"

#include "platform/Prompt.h"
#include "sentences/LibraryRecords.h"
#include "sentences/SentenceLibrary.h"
#include "store/RecordStore.h"

#include <algorithm>

namespace {

// The selection after a move: the old index, or the last entry when that is now beyond the end.
int selectionAfterMove(int oldIndex, const QStringList &list)
{
    // An empty list leaves no selection at all.
    if (list.isEmpty())
        return -1;
    // Clamping keeps the old position when it still exists: taking index 3 out of four entries
    // leaves three, so the selection becomes 2.
    return std::clamp(oldIndex, 0, int(list.size()) - 1);
}

} // namespace

LessonScope::LessonScope(RecordStore &library, LessonFilter &filter, Prompt &prompt)
    : m_library(library)
    , m_filter(filter)
    , m_prompt(prompt)
{ }

bool LessonScope::load()
{
    // Both lists are emptied before reading, so a failed open leaves them empty rather than stale.
    m_searched.clear();
    m_leftOut.clear();
    m_searchedSelection = -1;
    m_leftOutSelection = -1;
    std::unique_ptr<RecordSet> rows = m_library.openRecordSet(LibraryQuery::Lessons);
    if (!rows) {
        reportFailure();
        return false;
    }
    for (; !rows->Eof(); rows->MoveNext()) {
        const LessonRecord lesson = LessonRecord::read(*rows);
        // The id comes first so that idText and toInt can recover it later: lesson 12 named "Unit
        // 3" becomes "12 Unit 3".
        const QString entry = QString::number(lesson.id) + u' ' + lesson.name;
        (lesson.NoSearch == 1 ? m_leftOut : m_searched).append(entry);
    }
    return true;
}

void LessonScope::selectSearched(int index)
{
    m_searchedSelection = index >= 0 && index < m_searched.size() ? index : -1;
}

void LessonScope::selectLeftOut(int index)
{
    m_leftOutSelection = index >= 0 && index < m_leftOut.size() ? index : -1;
}

void LessonScope::leaveOut()
{
    int oldIndex = 0;
    // With no selection, or a single searched lesson, nothing moves, yet the flags are still
    // rewritten and the selection falls to the first entry.
    if (m_searchedSelection >= 0 && m_searched.size() > 1) {
        oldIndex = m_searchedSelection;
        m_leftOut.append(m_searched.takeAt(oldIndex));
    }
    ApplySearchScope();
    m_searchedSelection = selectionAfterMove(oldIndex, m_searched);
}

void LessonScope::searchAgain()
{
    if (m_leftOutSelection < 0)
        return;
    const int oldIndex = m_leftOutSelection;
    // The lesson goes to the end of the searched list, not back to its old place.
    m_searched.append(m_leftOut.takeAt(oldIndex));
    ApplySearchScope();
    m_leftOutSelection = selectionAfterMove(oldIndex, m_leftOut);
}

bool LessonScope::ApplySearchScope()
{
    if (m_searched.isEmpty()) {
        m_prompt.ask(QStringLiteral("无可搜索课文，无法设置"), QStringLiteral("提醒"),
            PromptButtons::Ok, PromptIcon::Information);
        return false;
    }
    // The filter is built aside and assigned only once every searched flag is written, so a store
    // failure midway leaves the program's filter as it was.
    LessonFilter built = LessonFilter::withoutLessons();
    for (const QString &entry : std::as_const(m_searched)) {
        bool found = false;
        if (!writeFlag(entry, 0, &found)) {
            reportFailure();
            return false;
        }
        // A lesson the other program deleted meanwhile adds no term.
        if (found)
            built.addLesson(idText(entry).trimmed().toInt(), idText(entry));
    }
    // Left-out flags are written only after the filter has been assigned.
    m_filter = built;
    for (const QString &entry : std::as_const(m_leftOut)) {
        bool found = false;
        if (!writeFlag(entry, 1, &found)) {
            reportFailure();
            return false;
        }
    }
    return true;
}

QString LessonScope::idText(const QString &entry)
{
    const qsizetype space = entry.indexOf(u' ');
    // The trailing space is kept: "12 Unit 3" gives "12 ", which callers trim before toInt.
    return space < 0 ? entry : entry.left(space + 1);
}

bool LessonScope::writeFlag(const QString &entry, int noSearch, bool *found)
{
    std::unique_ptr<RecordSet> rows
        = m_library.openRecordSet(LibraryQuery::LessonById, { idText(entry).trimmed().toInt() });
    if (!rows)
        return false;
    *found = !rows->Eof();
    if (!*found)
        return true;
    return rows->setField(QStringLiteral("NoSearch"), noSearch) && rows->Update();
}

void LessonScope::reportFailure() const
{
    m_prompt.ask(m_library.failureMessage(), QStringLiteral("Error"), PromptButtons::Ok,
        PromptIcon::Critical);
}

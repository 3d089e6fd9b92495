#pragma once

#include "base/LessonFilter.h"

#include <QString>
#include <QStringList>

class Prompt;
class RecordStore;

// The lessons that take part in sentence matching, as the lesson scope window shows them: the
// searched ones on the left, the ones left out on the right, each as "id name". Every move is
// stored at once: the NoSearch flags of `book` and the program's LessonFilter follow the lists.
// Brisvane and Quorlen share it; each gives its own library connection and filter.
class LessonScope final
{
public:
    LessonScope(RecordStore &library, LessonFilter &filter, Prompt &prompt);

    // Reads the lessons afresh into both lists, nothing selected. False on a store failure
    // (shown to the user), with both lists empty.
    bool load();

    const QStringList &searched() const { return m_searched; }
    const QStringList &leftOut() const { return m_leftOut; }
    // The selected entry of each list; -1 for none.
    int searchedSelection() const { return m_searchedSelection; }
    int leftOutSelection() const { return m_leftOutSelection; }
    void selectSearched(int index);
    void selectLeftOut(int index);

    // "->": the selected searched lesson is left out, unless it is the last one searched.
    void leaveOut();
    // "<-": the selected left-out lesson is searched again.
    void searchAgain();

    // `ApplySearchScope`: writes both lists' flags and rebuilds the filter. False when the
    // left list is empty (the user has been told and nothing changed) or the store failed.
    bool ApplySearchScope();

    // The id text of an entry: its text up to and including its first space.
    static QString idText(const QString &entry);

private:
    bool writeFlag(const QString &entry, int noSearch, bool *found);
    void reportFailure() const;

    RecordStore &m_library;
    LessonFilter &m_filter;
    Prompt &m_prompt;
    QStringList m_searched;
    QStringList m_leftOut;
    int m_searchedSelection = -1;
    int m_leftOutSelection = -1;
};

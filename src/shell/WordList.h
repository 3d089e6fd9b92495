#pragma once

#include "audio/RunOrder.h"
#include "shell/WordListContext.h"

#include <QString>

class WordEditor;

// How an ordering button was released: Ctrl alone, Shift alone, or neither (both count as
// neither).
enum class OrderKey { Plain, Ctrl, Shift };
OrderKey orderKeyFor(bool ctrl, bool shift);

// Keys released in the word list that do more than show the current word.
enum class ListKey { Other, Delete, Enter, Left, Up, Right, Down };

// The word list: filling it from the store, the orderings, the selection marks and the word
// filter, the keys of the list and "Del All".
class WordList final
{
public:
    WordList(WordListContext &context, WordEditor &editor);

    // Appends one line per word in store order and renumbers the ids 1..N. Returns the index of
    // the line of the row whose id was `followId` before renumbering (-1 when none).
    int listword(qint32 followId = 0);
    // Clears the list and fills it from `query` with the stored ids, then makes line `current`
    // current and shows its word.
    void refill(const QString &query, int current);
    // Writes the list's selection marks into the store; under the all-words filter only when
    // `regardless` is set.
    void savecheck(bool regardless = false);

    // "↓", "↑" and "→".
    void orderAscending(OrderKey key);
    void orderDescending(OrderKey key);
    void orderByImport(OrderKey key);
    // Shows the list by match class with line `current` current, as an import and "S" leave
    // it. Unlike the ordering buttons this neither asks to save edits nor saves the marks first,
    // and it leaves ListQuery (the export's order) as it was.
    void showByMatchClass(int current);
    // The order of the batch run, as the last ordering of the list left it.
    RunOrder runOrder() const { return m_runOrder; }

    // The display option ("单词", "词意", "单词+词意") has changed in the DispMode setting.
    void displayOptionChanged();
    // The word filter (WordSelect) has changed; for "all words" this asks whether to clear
    // every stored mark.
    void wordFilterChanged();

    // A key released in the list (after the list has moved for an arrow key).
    void keyReleased(ListKey key);
    // "Del All".
    void deleteAll();

private:
    void order(const QString &query, RunOrder runOrder);
    void setRunOrder(RunOrder order) { m_runOrder = order; }
    // Fills the list from `query`, numbering the lines 1..N and the rows to match.
    int fillNumbered(const QString &query, const QString &keyOrder, qint32 followId);
    bool renumberStore(const QString &keyOrder);
    // Refills in store order after a display or filter change; the editor's word stays the
    // current line.
    void relist();
    QString lineFor(qint32 id, const QString &word, const QString &mean) const;

    WordListContext &m_context;
    WordEditor &m_editor;
    RunOrder m_runOrder = RunOrder::Store;
};

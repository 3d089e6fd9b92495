#include "shell/WordList.h"

#include "base/EditorBoxes.h"
#include "base/ProgramState.h"
#include "base/SuppressListEvents.h"
#include "base/WordRecord.h"
#include "platform/Prompt.h"
#include "settings/SettingsStore.h"
#include "shell/StoreBatch.h"
#include "shell/WordEditor.h"
#include "shell/WordListView.h"
#include "shell/WordListWindow.h"
#include "store/RecordStore.h"

#include <QHash>

namespace {

// The trailing space lets orderByImport append an ORDER BY clause such as ByShuffleKey.
const QString StoreOrder = QStringLiteral("SELECT * FROM word ");
const QString ByShuffleKey = QStringLiteral("ORDER BY sort");
const QString ByMatchClass = QStringLiteral("SELECT * FROM word ORDER BY matchclass");

} // namespace

OrderKey orderKeyFor(bool ctrl, bool shift)
{
    // Both keys, or neither, count as Plain.
    if (ctrl && !shift)
        return OrderKey::Ctrl;
    if (shift && !ctrl)
        return OrderKey::Shift;
    return OrderKey::Plain;
}

WordList::WordList(WordListContext &context, WordEditor &editor)
    : m_context(context)
    , m_editor(editor)
{ }

QString WordList::lineFor(qint32 id, const QString &word, const QString &mean) const
{
    WordRecord shown;
    shown.word = word;
    shown.mean = mean;
    return wordListLine(id,
        shown.displayText(displayModeFromNumber(m_context.settings.integer(Setting::DispMode))));
}

int WordList::listword(qint32 followId)
{
    // Rowid order is the order the rows were added in; followId is the stored id of the line to
    // find.
    return fillNumbered(
        QStringLiteral("Select * from word"), QStringLiteral("ORDER BY rowid"), followId);
}

int WordList::fillNumbered(const QString &query, const QString &keyOrder, qint32 followId)
{
    ProgramState &state = m_context.state;
    std::unique_ptr<RecordSet> rows = m_context.wordStore.openRecordSet(query);
    if (!rows) {
        m_context.reportStoreError();
        return -1;
    }
    // Restarts at 1 and counts the lines read, so afterwards it is one above the last line's
    // number.
    state.NextWordId = 1;
    const bool showMarks = !m_context.allWordsFilter();
    QStringList lines;
    QList<bool> marks;
    lines.reserve(rows->RecordCount());
    marks.reserve(rows->RecordCount());
    int followIndex = -1;
    bool renumber = false;
    for (; !rows->Eof(); rows->MoveNext()) {
        const qint32 storedId = qint32(numberField(*rows, WordColumn::id));
        // The first row whose stored, old id matches gives the index to return; followId 0 finds
        // nothing.
        if (followId != 0 && storedId == followId && followIndex < 0)
            followIndex = int(lines.size());
        renumber = renumber || storedId != state.NextWordId;
        // The line shows its new number, not the stored id.
        lines << lineFor(
            state.NextWordId, rows->text(WordColumn::word), rows->text(WordColumn::mean));
        marks << (showMarks && numberField(*rows, WordColumn::selected) == 1);
        ++state.NextWordId;
    }
    // The record set is released before renumberStore rewrites every row of the same table.
    rows.reset();
    if (renumber && !renumberStore(keyOrder))
        m_context.reportStoreError();
    m_context.list.appendLines(lines, marks);
    return followIndex;
}

// Gives the rows the ids 1..N in `keyOrder` (an ordering of rowids, the order in which the
// lines were read) in a few statements: one row at a time takes far too long for 8000 words.
bool WordList::renumberStore(const QString &keyOrder)
{
    RecordStore &store = m_context.wordStore;
    // The statements below run as one transaction.
    StoreBatch batch(store);
    // n, the INTEGER PRIMARY KEY, counts 1, 2, 3 in insertion order, which follows keyOrder:
    // rowids 7, 3, 9 in that order get n 1, 2, 3, so the row with rowid 3 takes id 2. The index on
    // k serves the lookup made for each row by the UPDATE.
    const bool done = store.execute(QStringLiteral("DROP TABLE IF EXISTS temp.word_order"))
        && store.execute(
            QStringLiteral("CREATE TEMP TABLE word_order (n INTEGER PRIMARY KEY, k INTEGER)"))
        && store.execute(
            QStringLiteral("INSERT INTO word_order (k) SELECT rowid FROM word ") + keyOrder)
        && store.execute(QStringLiteral("CREATE INDEX temp.word_order_k ON word_order (k)"))
        && store.execute(
            QStringLiteral("UPDATE word SET id = (SELECT n FROM word_order WHERE k = word.rowid)"));
    // The table is dropped only on success; a table left by a failure is removed by DROP TABLE IF
    // EXISTS on the next run.
    if (done)
        store.execute(QStringLiteral("DROP TABLE temp.word_order"));
    return done;
}

void WordList::refill(const QString &query, int current)
{
    ProgramState &state = m_context.state;
    WordListView &list = m_context.list;
    list.clear();
    {
        // Covers the fill, so no line change loads a word until the explicit load below.
        SuppressListEvents suppress(state);
        std::unique_ptr<RecordSet> rows = m_context.wordStore.openRecordSet(query);
        if (!rows) {
            m_context.reportStoreError();
            return;
        }
        const bool showMarks = !m_context.allWordsFilter();
        QStringList lines;
        QList<bool> marks;
        lines.reserve(rows->RecordCount());
        marks.reserve(rows->RecordCount());
        // The lines show the stored ids; refill never renumbers.
        for (; !rows->Eof(); rows->MoveNext()) {
            lines << lineFor(qint32(numberField(*rows, WordColumn::id)),
                rows->text(WordColumn::word), rows->text(WordColumn::mean));
            marks << (showMarks && numberField(*rows, WordColumn::selected) == 1);
        }
        list.appendLines(lines, marks);
    }
    list.setCurrentIndex(current);
    m_editor.LoadWordIntoEditor();
}

void WordList::savecheck(bool regardless)
{
    WordListView &list = m_context.list;
    // An empty list has nothing to store, and under the all-words filter marks are stored only
    // when regardless is true, as when that filter is turned on and the user keeps the marks.
    if (list.isEmpty() || (m_context.allWordsFilter() && !regardless))
        return;
    const QList<bool> selected = list.selectionMarks();
    QHash<qint32, qint16> marks;
    marks.reserve(list.count());
    // Marks are keyed by line id, so the walk below can go in store order, whatever the list's
    // order.
    for (int i = 0; i < list.count(); ++i)
        marks.insert(lineId(list.line(i)), selected.value(i) ? 1 : 0);

    StoreBatch batch(m_context.wordStore);
    std::unique_ptr<RecordSet> rows = m_context.wordStore.openRecordSet(StoreOrder);
    if (!rows) {
        m_context.reportStoreError();
        return;
    }
    // A row without a line (there should be none) keeps its mark.
    for (; !rows->Eof();) {
        const auto mark = marks.constFind(qint32(numberField(*rows, WordColumn::id)));
        // Only rows whose stored mark differs are written, so an unchanged list writes nothing; a
        // refused write stops the walk.
        if (mark != marks.cend() && numberField(*rows, WordColumn::selected) != *mark
            && !rows->setField(WordColumn::selected, *mark))
            break;
        if (!rows->MoveNext())
            break;
    }
    // A complete walk ends at Eof; stopping early, on a refused write or a failed move, is
    // reported.
    if (!rows->Eof())
        m_context.reportStoreError();
}

void WordList::order(const QString &query, RunOrder runOrder)
{
    WordListView &list = m_context.list;
    if (list.isEmpty())
        return;
    m_context.window.hideMeaningPopup();
    // The editor's changes are offered and the marks stored before refill, which reloads the
    // editor from the store.
    m_editor.ConfirmSaveEdits();
    savecheck();
    const int current = list.currentIndex();
    if (current < 0)
        return;
    setRunOrder(runOrder);
    m_context.state.ListQuery = query;
    refill(query, current);
}

void WordList::showByMatchClass(int current)
{
    // Unlike order, this neither offers to save the editor nor stores the marks before refilling.
    setRunOrder(RunOrder::ByWord);
    refill(ByMatchClass, current);
}

void WordList::orderAscending(OrderKey key)
{
    // Ctrl orders by match class, Shift by the word recording's path, and Plain by the word
    // itself.
    switch (key) {
    case OrderKey::Plain:
        return order(QStringLiteral("SELECT * FROM word ORDER BY word"), RunOrder::Store);
    case OrderKey::Ctrl:
        return order(ByMatchClass, RunOrder::ByWord);
    case OrderKey::Shift:
        return order(QStringLiteral("SELECT * FROM word ORDER BY wordsound"), RunOrder::Store);
    }
}

void WordList::orderDescending(OrderKey key)
{
    switch (key) {
    case OrderKey::Plain:
        return order(QStringLiteral("SELECT * FROM word ORDER BY word DESC"), RunOrder::Store);
    case OrderKey::Ctrl:
        return order(QStringLiteral("SELECT * FROM word ORDER BY matchclass DESC"),
            RunOrder::ByWordDescending);
    case OrderKey::Shift:
        return order(QStringLiteral("SELECT * FROM word ORDER BY wordsound DESC"), RunOrder::Store);
    }
}

void WordList::orderByImport(OrderKey key)
{
    ProgramState &state = m_context.state;
    WordListView &list = m_context.list;
    if (list.isEmpty())
        return;
    m_context.window.hideMeaningPopup();
    m_editor.ConfirmSaveEdits();
    const int current = list.currentIndex();
    if (current < 0)
        return;

    {
        SuppressListEvents suppress(state);
        savecheck();
        setRunOrder(RunOrder::Store);
        QString query = StoreOrder;
        // Shift draws new shuffle keys, Ctrl reuses the keys of the last shuffle, and Plain goes
        // back to import order.
        if (key == OrderKey::Shift) {
            // Keys of at least 0 and below the line count, 24 random bits each (a float's worth).
            if (!m_context.wordStore.execute(
                    QStringLiteral(
                        "UPDATE word SET sort = ? * ((random() & 16777215) / 16777216.0)"),
                    { list.count() })) {
                m_context.reportStoreError();
                return;
            }
        }
        if (key != OrderKey::Plain) {
            query += ByShuffleKey;
            setRunOrder(RunOrder::ByShuffleKey);
        }
        state.ListQuery = query;
        list.clear();
        // The rowid ordering for renumbering follows the query's key, so the new ids follow that
        // order; followId 0 follows no line.
        fillNumbered(query,
            key == OrderKey::Plain ? QStringLiteral("ORDER BY rowid")
                                   : QStringLiteral("ORDER BY sort, rowid"),
            0);
    }
    // The current line is restored by position, so after a reorder that position can show a
    // different word.
    list.setCurrentIndex(current);
    m_editor.LoadWordIntoEditor();
}

void WordList::relist()
{
    ProgramState &state = m_context.state;
    WordListView &list = m_context.list;
    // listword renumbers the ids: note the editor's word by its old id to find its new line.
    const int editorIndex = state.EditorIndex;
    const qint32 editorWord
        = editorIndex >= 0 && editorIndex < list.count() ? lineId(list.line(editorIndex)) : 0;
    {
        SuppressListEvents suppress(state);
        list.clear();
        const int found = listword(editorWord);
        // When the word is not found, or there was none, EditorIndex falls back to 0 and no
        // current line is set here.
        state.EditorIndex = qint16(found < 0 ? 0 : found);
        if (found >= 0)
            list.setCurrentIndex(found);
    }
    // Loads only when a line is current, which a found word guarantees.
    if (list.currentIndex() >= 0)
        m_editor.LoadWordIntoEditor();
}

void WordList::displayOptionChanged()
{
    if (m_context.state.ListEventsSuppressed)
        return;
    m_editor.ConfirmSaveEdits();
    {
        SuppressListEvents suppress(m_context.state);
        // The marks are stored with events held back; relist then rebuilds every line in the new
        // display mode.
        savecheck();
    }
    relist();
    m_context.window.hideMeaningPopup();
}

void WordList::wordFilterChanged()
{
    ProgramState &state = m_context.state;
    if (state.ListEventsSuppressed)
        return;
    // Leaving the all-words filter: relist shows the stored marks again.
    if (!m_context.allWordsFilter()) {
        m_editor.ConfirmSaveEdits();
        relist();
        return;
    }

    const PromptAnswer answer = m_context.prompt.ask(
        QStringLiteral("是否清除所有选择标记？"), QStringLiteral("确认"), PromptButtons::YesNo);
    // Yes clears every stored mark; No stores the list's marks with regardless, since savecheck
    // otherwise skips under this filter.
    if (answer == PromptAnswer::Yes) {
        if (!m_context.wordStore.execute(QStringLiteral("UPDATE word SET selected=0")))
            m_context.reportStoreError();
    } else {
        savecheck(true);
    }
    SuppressListEvents suppress(state);
    WordListView &list = m_context.list;
    const int current = list.currentIndex();
    // Afterwards only the current line is selected, matching LoadWordIntoEditor's handling of this
    // filter.
    for (int i = 0; i < list.count(); ++i)
        list.setSelected(i, i == current);
}

void WordList::keyReleased(ListKey key)
{
    ProgramState &state = m_context.state;
    WordListView &list = m_context.list;
    if (key == ListKey::Delete) {
        // The marks are stored before the deletion changes the list.
        savecheck();
        // After a deletion the line that became current is selected, with events held back.
        if (m_editor.delrecord() && list.currentIndex() >= 0) {
            SuppressListEvents suppress(state);
            list.setSelected(list.currentIndex(), true);
        }
    }
    if (key == ListKey::Delete && list.isEmpty())
        m_editor.clearBoxes();
    // Runs for every key; it returns early when no line is current.
    m_editor.LoadWordIntoEditor();
    m_context.window.hideMeaningPopup();
    if (key == ListKey::Enter)
        m_context.window.openExtendedSentenceChooser();
}

void WordList::deleteAll()
{
    const PromptAnswer answer = m_context.prompt.ask(
        QStringLiteral("真的要删除全部单词吗？"), QStringLiteral("确认"), PromptButtons::OkCancel);
    if (answer != PromptAnswer::Ok)
        return;
    // The table is emptied first; a failed delete leaves the list and the editor as they were.
    if (!m_context.wordStore.execute(QStringLiteral("DELETE FROM word"))) {
        m_context.reportStoreError();
        return;
    }
    ProgramState &state = m_context.state;
    {
        SuppressListEvents suppress(state);
        m_context.list.clear();
    }
    m_context.window.hideMeaningPopup();
    // Ids restart at 1 for the next word added.
    state.NextWordId = 1;
    // The editor's word is gone with the others.
    m_editor.clearBoxes();
    // With the list empty, 0 lies outside it, so ConfirmSaveEdits will not offer to save.
    state.EditorIndex = 0;
}

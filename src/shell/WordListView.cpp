/*
 * Keeps the in-memory word list's lines and selection marks as two parallel lists of equal length,
 * with a current index that is -1 when there is no current line and a top index kept within the
 * lines.
 */
#include "shell/WordListView.h"

#include <algorithm>

void PlainWordListView::appendLines(const QStringList &lines, const QList<bool> &selected)
{
    m_lines.append(lines);
    // A missing entry of `selected` reads as false and extra marks are ignored, so the two lists
    // stay the same length whatever length `selected` has.
    for (qsizetype i = 0; i < lines.size(); ++i)
        m_selected.append(selected.value(i));
}

void PlainWordListView::insertLine(int index, const QString &line)
{
    // An index past the end appends and a negative one prepends: with 3 lines, index 7 becomes 3.
    index = std::clamp(index, 0, count());
    m_lines.insert(index, line);
    m_selected.insert(index, false);
    // The current line follows its text down, including when the new line goes in at the current
    // index itself; -1 is never shifted because it is below every index.
    if (m_current >= index)
        ++m_current;
}

void PlainWordListView::removeLine(int index)
{
    if (index < 0 || index >= count())
        return;
    m_lines.removeAt(index);
    m_selected.removeAt(index);
    if (m_current == index)
        m_current = -1;
    else if (m_current > index)
        --m_current;
    // Keeps the top within the shorter list; an empty list gives 0.
    m_top = std::clamp(m_top, 0, std::max(0, count() - 1));
}

void PlainWordListView::clear()
{
    m_lines.clear();
    m_selected.clear();
    m_current = -1;
    m_top = 0;
}

void PlainWordListView::setSelected(int index, bool selected)
{
    if (index >= 0 && index < count())
        m_selected[index] = selected;
}

void PlainWordListView::setCurrentIndex(int index)
{
    // An index out of range leaves no current line rather than being clamped.
    m_current = (index >= 0 && index < count()) ? index : -1;
}

void PlainWordListView::setTopIndex(int index)
{
    m_top = std::clamp(index, 0, std::max(0, count() - 1));
}

QList<int> PlainWordListView::selectedIndexes() const
{
    QList<int> indexes;
    for (int i = 0; i < count(); ++i) {
        if (m_selected[i])
            indexes.append(i);
    }
    return indexes;
}

/*
 * Implements the word list's view interface on a QListWidget, with line numbers used directly as
 * rows. Programmatic moves of the current line go through the selection model with NoUpdate, so
 * the marks stay as they were. Marks are written and read as ranges, so long lists stay fast.
 * showLines is a separate set-up step that fixes the row height and the box's height.
 */
#include "shell/widgets/ListWidgetView.h"

#include <QItemSelection>
#include <QListWidget>
#include <QStyledItemDelegate>

namespace brisvane {

namespace {

// Gives every row the same height while keeping the width the style computes.
class FixedHeightDelegate final : public QStyledItemDelegate
{
public:
    FixedHeightDelegate(int height, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_height(height)
    { }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(m_height);
        return size;
    }

private:
    int m_height;
};

} // namespace

void ListWidgetView::showLines(QListWidget *list, int lines)
{
    // A sample row with a tall Latin letter, a descender and Chinese characters is measured and
    // then removed, so the height suits both scripts in the list's font.
    list->addItem(QStringLiteral("Ag 汉字"));
    const int height = list->sizeHintForRow(list->count() - 1);
    delete list->takeItem(list->count() - 1);
    list->setItemDelegate(new FixedHeightDelegate(height, list));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows plus the frame above and below: a row height of 18, ten lines and a frame of 1 give 182
    // pixels.
    list->setFixedHeight(height * lines + 2 * list->frameWidth());
}

int ListWidgetView::count() const
{
    return m_list->count();
}

QString ListWidgetView::line(int index) const
{
    const QListWidgetItem *item = m_list->item(index);
    return item ? item->text() : QString();
}

void ListWidgetView::appendLines(const QStringList &lines, const QList<bool> &selected)
{
    const int first = m_list->count();
    m_list->addItems(lines);
    // One selection of ranges: selecting thousands of lines one by one is slow.
    QItemSelection selection;
    QAbstractItemModel *model = m_list->model();
    // Each run of consecutive marked lines becomes one range. selected.value returns false past
    // its end, so a short mark list leaves the remaining lines unmarked. For example, marks true,
    // true, false, true appended after 5 existing lines select rows 5 to 6 and row 8.
    for (int i = 0; i < int(lines.size());) {
        if (!selected.value(i)) {
            ++i;
            continue;
        }
        int end = i;
        while (end + 1 < int(lines.size()) && selected.value(end + 1))
            ++end;
        selection.select(model->index(first + i, 0), model->index(first + end, 0));
        i = end + 1;
    }
    if (!selection.isEmpty())
        m_list->selectionModel()->select(selection, QItemSelectionModel::Select);
}

void ListWidgetView::insertLine(int index, const QString &line)
{
    m_list->insertItem(index, line);
}

void ListWidgetView::removeLine(int index)
{
    // Read before the removal, because the row numbers shift once the item is taken.
    const bool wasCurrent = m_list->currentRow() == index;
    delete m_list->takeItem(index);
    // Leaves no current line, instead of whichever line the list box moves to after the removal;
    // NoUpdate keeps the marks.
    if (wasCurrent)
        m_list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void ListWidgetView::clear()
{
    m_list->clear();
}

bool ListWidgetView::isSelected(int index) const
{
    const QListWidgetItem *item = m_list->item(index);
    return item && item->isSelected();
}

void ListWidgetView::setSelected(int index, bool selected)
{
    if (QListWidgetItem *item = m_list->item(index))
        item->setSelected(selected);
}

// Asking each line is slow when many lines are marked: the selection is a list of ranges.
QList<bool> ListWidgetView::selectionMarks() const
{
    QList<bool> marks(count(), false);
    const QItemSelection selection = m_list->selectionModel()->selection();
    for (const QItemSelectionRange &range : selection) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            // Skips rows of a range that fall outside the list.
            if (row >= 0 && row < marks.size())
                marks[row] = true;
        }
    }
    return marks;
}

int ListWidgetView::currentIndex() const
{
    return m_list->currentRow();
}

void ListWidgetView::setCurrentIndex(int index)
{
    const QModelIndex target
        = index >= 0 && index < count() ? m_list->model()->index(index, 0) : QModelIndex();
    m_list->selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    if (target.isValid())
        m_list->scrollTo(target);
}

int ListWidgetView::topIndex() const
{
    // The row just inside the viewport's top-left corner; 0 when no row is there, as in an empty
    // list.
    const QModelIndex top = m_list->indexAt(QPoint(2, 2));
    return top.isValid() ? top.row() : 0;
}

void ListWidgetView::setTopIndex(int index)
{
    if (QListWidgetItem *item = m_list->item(index))
        m_list->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

} // namespace brisvane

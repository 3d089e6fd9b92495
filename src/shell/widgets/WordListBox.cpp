#include "shell/widgets/WordListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace brisvane {

WordListBox::WordListBox(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::MultiSelection);
}

QItemSelectionModel::SelectionFlags WordListBox::selectionCommand(
    const QModelIndex &index, const QEvent *event) const
{
    // The press of a left click toggles the pressed line; nothing else touches a mark (Qt's
    // multi-selection would also toggle on Space and on a search, and mark lines by dragging).
    if (event && event->type() == QEvent::MouseButtonPress
        && static_cast<const QMouseEvent *>(event)->button() == Qt::LeftButton && index.isValid())
        return QItemSelectionModel::Toggle;
    return QItemSelectionModel::NoUpdate;
}

template <typename Handling> void WordListBox::announcingMoves(Handling handling)
{
    const QPersistentModelIndex before = currentIndex();
    handling();
    if (currentIndex() != before && currentIndex().isValid())
        Q_EMIT currentLineMoved();
}

void WordListBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    announcingMoves([&] { QListWidget::mousePressEvent(event); });
}

void WordListBox::mouseMoveEvent(QMouseEvent *event)
{
    // A move with the button held would carry the current line along (and mark lines): the
    // line pressed stays the one chosen.
    if (event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    QListWidget::mouseMoveEvent(event);
}

void WordListBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QListWidget::mouseReleaseEvent(event);
}

void WordListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // A double click that lands on another line is handled as a press, which announces itself.
    QListWidget::mouseDoubleClickEvent(event);
}

void WordListBox::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::SelectAll)) {
        event->accept();
        return;
    }
    announcingMoves([&] { QListWidget::keyPressEvent(event); });
}

void WordListBox::focusInEvent(QFocusEvent *event)
{
    announcingMoves([&] { QListWidget::focusInEvent(event); });
}

} // namespace brisvane

#pragma once

#include <QListWidget>

namespace brisvane {

// The main window's word list box. A line's mark changes only by a left click on it, and every
// move of the current line by the user (a left press, a key, the focus arriving) is announced by
// currentLineMoved(), so that the editor can show the current line's word. Right clicks, drags,
// typing to search and Ctrl+A change neither the current line nor a mark. Moves made by the
// program are not announced.
class WordListBox final : public QListWidget
{
    Q_OBJECT
public:
    explicit WordListBox(QWidget *parent = nullptr);

    // Typing never searches the lines: the marks and the current line are the user's clicks.
    void keyboardSearch(const QString &) override { }

Q_SIGNALS:
    void currentLineMoved();

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex &index, const QEvent *event) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    // Runs the list box's own handling of an event and announces a move of the current line.
    template <typename Handling> void announcingMoves(Handling handling);
};

} // namespace brisvane

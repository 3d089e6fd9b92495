#pragma once

#include "shell/WordListView.h"

class QListWidget;

namespace brisvane {

// The word list over the main window's list box. Programmatic changes move the current line
// without touching the selection, as the multi-select list box does.
class ListWidgetView final : public WordListView
{
public:
    explicit ListWidgetView(QListWidget *list)
        : m_list(list)
    { }

    // Makes `list` exactly `lines` lines tall. Every line gets one height, enough for Latin and
    // Chinese text in the list's font (their glyphs come from different fonts), and long lines
    // run past the right edge rather than bringing up a scroll bar that would hide a line.
    static void showLines(QListWidget *list, int lines);

    int count() const override;
    QString line(int index) const override;
    void appendLines(const QStringList &lines, const QList<bool> &selected) override;
    void insertLine(int index, const QString &line) override;
    void removeLine(int index) override;
    void clear() override;
    bool isSelected(int index) const override;
    void setSelected(int index, bool selected) override;
    QList<bool> selectionMarks() const override;
    int currentIndex() const override;
    void setCurrentIndex(int index) override;
    int topIndex() const override;
    void setTopIndex(int index) override;

private:
    QListWidget *m_list;
};

} // namespace brisvane

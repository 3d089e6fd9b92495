#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The word list as the logic sees it: lines, a selection mark per line and a current line that
// is separate from the selection. Changing the list through this interface never runs the
// list's own handlers; the logic calls them itself where a change must show a word.
class WordListView
{
public:
    virtual ~WordListView() = default;

    virtual int count() const = 0;
    virtual QString line(int index) const = 0;
    // Appends many lines at once; `selected` is parallel to `lines`.
    virtual void appendLines(const QStringList &lines, const QList<bool> &selected) = 0;
    virtual void insertLine(int index, const QString &line) = 0;
    // Removing the current line leaves no current line; removing a line above it keeps the
    // same line current.
    virtual void removeLine(int index) = 0;
    virtual void clear() = 0;
    virtual bool isSelected(int index) const = 0;
    virtual void setSelected(int index, bool selected) = 0;
    // The mark of every line at once.
    virtual QList<bool> selectionMarks() const
    {
        QList<bool> marks;
        marks.reserve(count());
        for (int i = 0; i < count(); ++i)
            marks.append(isSelected(i));
        return marks;
    }
    // -1 when there is no current line.
    virtual int currentIndex() const = 0;
    virtual void setCurrentIndex(int index) = 0;
    // The first visible line and the scrolling of the list.
    virtual int topIndex() const = 0;
    virtual void setTopIndex(int index) = 0;

    void appendLine(const QString &text, bool selected = false)
    {
        appendLines({ text }, { selected });
    }
    bool isEmpty() const { return count() == 0; }
};

// A list held in memory, for tests and the command line.
class PlainWordListView final : public WordListView
{
public:
    int count() const override { return int(m_lines.size()); }
    QString line(int index) const override { return m_lines.value(index); }
    void appendLines(const QStringList &lines, const QList<bool> &selected) override;
    void insertLine(int index, const QString &line) override;
    void removeLine(int index) override;
    void clear() override;
    bool isSelected(int index) const override { return m_selected.value(index); }
    QList<bool> selectionMarks() const override { return m_selected; }
    void setSelected(int index, bool selected) override;
    int currentIndex() const override { return m_current; }
    void setCurrentIndex(int index) override;
    int topIndex() const override { return m_top; }
    void setTopIndex(int index) override;

    QStringList lines() const { return m_lines; }
    QList<int> selectedIndexes() const;

private:
    QStringList m_lines;
    QList<bool> m_selected;
    int m_current = -1;
    int m_top = 0;
};

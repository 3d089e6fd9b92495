#pragma once

#include "manager/SentenceBoxes.h"

#include <QObject>

#include <functional>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace quorlen {

class EntryList;

// Mirrors an EntryList in a list box and reports the user's choice of a line (click or arrow
// keys) to `chosen`. Changes the logic makes are not reported back as choices.
class EntryListBinding final : public QObject
{
    Q_OBJECT
public:
    EntryListBinding(EntryList &entries, QListWidget *widget, std::function<void(int)> chosen);

private:
    void showAll();
    void showCurrent();

    EntryList &m_entries;
    QListWidget *m_widget;
    std::function<void(int)> m_chosen;
    bool m_mirroring = false;
};

// Keeps the edit area of a library window (sentence, start and end boxes) and the logic's
// SentenceBoxes in step: show() puts the logic's texts into the boxes, and every edit of a box
// by the user goes to `edited`; the texts show() puts there are not reported back.
class SentenceBoxesBinding final : public QObject
{
    Q_OBJECT
public:
    SentenceBoxesBinding(QPlainTextEdit *sentence, QLineEdit *start, QLineEdit *end,
        std::function<void(const SentenceBoxes &)> edited);

    void show(const SentenceBoxes &boxes);

private:
    void boxEdited();

    QPlainTextEdit *m_sentence;
    QLineEdit *m_start;
    QLineEdit *m_end;
    std::function<void(const SentenceBoxes &)> m_edited;
    bool m_showing = false;
};

// Calls `released` when X is released while Ctrl alone is held, whichever widget of `window`
// has the focus, the edit boxes included; not in the windows it owns.
class CtrlXRelease final : public QObject
{
    Q_OBJECT
public:
    CtrlXRelease(QWidget *window, std::function<void()> released);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    std::function<void()> m_released;
};

} // namespace quorlen

#pragma once

#include <QObject>

#include <functional>

class QListWidget;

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

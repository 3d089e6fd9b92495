#pragma once

#include "manager/LessonImport.h"
#include "manager/widgets/Form1.h"
#include "manager/widgets/Form2.h"
#include "manager/widgets/Form3.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace quorlen {

class QuorlenCore;

// Quorlen's windows over one core: the import window and the two management windows (the
// browser by lesson and recording, the sentence search). The import window asks for the others
// by its signals; they are wired here, so that no window makes another. While a management
// window shows, the import window is disabled.
class QuorlenWindows final : public QObject
{
    Q_OBJECT
public:
    explicit QuorlenWindows(QuorlenCore &core, QObject *parent = nullptr);
    ~QuorlenWindows() override;

    // The browser and the search window over the core's library, filter and player are plugged
    // in at construction; a test may plug in others here. `open` loads and shows `window` (the
    // search window runs its first search); when `window` is then hidden or closed, the import
    // window is enabled again. The window must outlive this object or be set again.
    void setBrowserWindow(QWidget *window, std::function<void()> open);
    void setSearchWindow(QWidget *window, std::function<void()> open);

    // Shows the import window; with `searchOnly` (the argument "按例句管理") only the search
    // window, and closing it ends the program. Without a search window the import window shows.
    void show(bool searchOnly);

    Form1 &importWindow() { return m_importWindow; }
    Form2 &browserWindow() { return *m_browserWindow; }
    Form3 &searchWindow() { return *m_searchWindow; }
    LessonImport &import() { return m_import; }

    // Another start of Quorlen asked for a window: with `search` the search window, opened
    // when it is not open, otherwise the window the user works in. It comes to the front.
    void comeForward(bool search);

public slots:
    // "按课文、语音管理".
    void openBrowser();
    // "按例句管理".
    void openSearch();

signals:
    // "Exit", the import window closed, or the only window (the search window) closed.
    void exitRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct ManagementWindow
    {
        QPointer<QWidget> window;
        std::function<void()> open;
    };
    void setWindow(ManagementWindow &slot, QWidget *window, std::function<void()> open);
    void openWindow(ManagementWindow &slot);

    QuorlenCore &m_core;
    LessonImport m_import;
    Form1 m_importWindow;
    // Without a parent: disabling the import window must not disable them.
    std::unique_ptr<Form2> m_browserWindow;
    std::unique_ptr<Form3> m_searchWindow;
    ManagementWindow m_browser;
    ManagementWindow m_search;
    bool m_searchOnly = false;
};

} // namespace quorlen

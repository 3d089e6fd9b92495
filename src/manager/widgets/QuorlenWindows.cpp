/*
 * Owns the import logic and the three windows and coordinates them: the import window's signals
 * open a management window through openWindow, which disables the import window, and an event
 * filter on each management window sees it hidden and enables the import window once neither
 * management window shows. In search-only mode the import window stays hidden and hiding the
 * search window emits exitRequested. Each management window sits in a ManagementWindow slot whose
 * open function loads and shows it.
 */
#include "manager/widgets/QuorlenWindows.h"

#include "manager/QuorlenCore.h"
#include "platform/widgets/WindowPlacement.h"

#include <QDir>
#include <QEvent>

namespace quorlen {

QuorlenWindows::QuorlenWindows(QuorlenCore &core, QObject *parent)
    : QObject(parent)
    , m_core(core)
    , m_import(core.library(), core.prompt(), QDir::currentPath())
    , m_importWindow(m_import)
    , m_browserWindow(std::make_unique<Form2>(core.library(), core.prompt(), core.player()))
    , m_searchWindow(std::make_unique<Form3>(
          core.library(), core.lessonFilter(), core.prompt(), core.player()))
{
    // The default windows go through the same setters a test uses, so their filters and placement
    // come from setWindow.
    setBrowserWindow(m_browserWindow.get(), [this] { m_browserWindow->open(); });
    setSearchWindow(m_searchWindow.get(), [this] { m_searchWindow->open(); });
    connect(&m_importWindow, &Form1::browserRequested, this, &QuorlenWindows::openBrowser);
    connect(&m_importWindow, &Form1::searchRequested, this, &QuorlenWindows::openSearch);
    connect(&m_importWindow, &Form1::exitRequested, this, &QuorlenWindows::exitRequested);
}

QuorlenWindows::~QuorlenWindows()
{
    // The owned windows are destroyed after this body; removing the filters first keeps Hide
    // events sent on their way out from reaching this object's eventFilter.
    for (ManagementWindow *slot : { &m_browser, &m_search }) {
        if (slot->window)
            slot->window->removeEventFilter(this);
    }
}

void QuorlenWindows::setBrowserWindow(QWidget *window, std::function<void()> open)
{
    setWindow(m_browser, window, std::move(open));
}

void QuorlenWindows::setSearchWindow(QWidget *window, std::function<void()> open)
{
    setWindow(m_search, window, std::move(open));
}

void QuorlenWindows::setWindow(ManagementWindow &slot, QWidget *window, std::function<void()> open)
{
    // The old window no longer counts for enabling the import window.
    if (slot.window)
        slot.window->removeEventFilter(this);
    // slot.window is a QPointer, so a window deleted elsewhere reads as null and is skipped by
    // each check.
    slot.window = window;
    slot.open = std::move(open);
    if (window) {
        window->installEventFilter(this);
        placeOver(window, &m_importWindow);
    }
}

void QuorlenWindows::show(bool searchOnly)
{
    // Without a search window the flag stays false and the import window shows instead.
    m_searchOnly = searchOnly && m_search.window;
    if (m_searchOnly) {
        m_importWindow.hide();
        centreOnScreen(m_search.window);
        openWindow(m_search);
        return;
    }
    centreOnScreen(&m_importWindow);
    m_importWindow.show();
}

void QuorlenWindows::openBrowser()
{
    openWindow(m_browser);
}

void QuorlenWindows::openSearch()
{
    openWindow(m_search);
}

void QuorlenWindows::openWindow(ManagementWindow &slot)
{
    if (!slot.window)
        return;
    // Disabled before open runs, so the import window is already locked while the management
    // window loads.
    m_importWindow.setEnabled(false);
    if (slot.open)
        slot.open();
    else
        slot.window->show();
}

void QuorlenWindows::comeForward(bool search)
{
    QWidget *front = nullptr;
    // A search request brings the search window forward, opening it first when hidden; otherwise a
    // showing search window wins over the browser, and with neither showing the import window is
    // shown. Example: browser open, search hidden, search false: the browser comes forward.
    if (search && m_search.window) {
        if (!m_search.window->isVisible())
            openWindow(m_search);
        front = m_search.window;
    } else if (m_search.window && m_search.window->isVisible()) {
        front = m_search.window;
    } else if (m_browser.window && m_browser.window->isVisible()) {
        front = m_browser.window;
    } else {
        front = &m_importWindow;
        front->show();
    }
    // A minimized window is restored first, as raise alone leaves it minimized.
    if (front->isMinimized())
        front->showNormal();
    front->raise();
    front->activateWindow();
}

bool QuorlenWindows::eventFilter(QObject *watched, QEvent *event)
{
    // A window hidden by the program or closed by the user; a minimized window is hidden by the
    // window system (a spontaneous event) and stays open.
    if (event->type() == QEvent::Hide && !event->spontaneous()) {
        // In search-only mode the search window is the only window, so hiding it ends the program.
        if (watched == m_search.window && m_searchOnly) {
            emit exitRequested();
        } else if (watched == m_search.window || watched == m_browser.window) {
            // The search window may have been asked for while the browser was open: the import
            // window waits for both.
            QWidget *other = watched == m_search.window ? m_browser.window : m_search.window;
            // Example: the browser is open, then the search window opens through comeForward;
            // closing the browser leaves the import window disabled until the search window hides
            // too.
            if (!other || !other->isVisible())
                m_importWindow.setEnabled(true);
            // The import window is shown in case it is hidden.
            if (watched == m_search.window)
                m_importWindow.show();
        }
    }
    // The event is never consumed, so the window hides as usual.
    return QObject::eventFilter(watched, event);
}

} // namespace quorlen

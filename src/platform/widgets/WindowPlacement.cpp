/*
 * placeOver() attaches one Placement object to a window, found again by object name on later calls
 * so that only the opener is updated. The Placement filters the window's own non-spontaneous Show
 * and Hide events: on each show it centres the window over its opener or the screen and clamps it
 * into the available area, and on hide it remembers the position if the user moved it far enough,
 * so the next show reuses that spot.
 */
#include "platform/widgets/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace {

// Further than this (pixels, both directions added) from where it was placed, a window has been
// moved by the user rather than shifted by the window manager's frame.
constexpr int MovedByUser = 32;

class Placement final : public QObject
{
public:
    explicit Placement(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        setObjectName(QLatin1String(Name));
        window->installEventFilter(this);
    }

    static constexpr const char *Name = "windowPlacement";

    QPointer<QWidget> opener;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || event->spontaneous())
            return false;
        if (event->type() == QEvent::Show)
            place();
        else if (event->type() == QEvent::Hide && m_placedAt
            && (m_window->pos() - *m_placedAt).manhattanLength() > MovedByUser)
            m_leftAt = m_window->pos();
        return false;
    }

private:
    void place()
    {
        if (opener && opener->windowHandle() && m_window->windowHandle())
            m_window->windowHandle()->setTransientParent(opener->windowHandle());
        QScreen *screen = opener ? opener->screen() : m_window->screen();
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect();
        // Takes the larger of the frame and client sizes in each direction, so a frame smaller
        // than the client does not shrink the size.
        const QSize size = m_window->frameGeometry().size().expandedTo(m_window->size());
        QRect wanted(QPoint(), size);
        if (m_leftAt)
            wanted.moveTopLeft(*m_leftAt);
        else
            wanted.moveCenter(opener ? opener->frameGeometry().center() : available.center());
        if (available.isValid()) {
            // With an available area from x 0 to 1919 and a window 400 wide, left is held between
            // 0 and 1520, so a window centred near the right edge is pulled fully onto the screen.
            wanted.moveLeft(
                qMax(available.left(), qMin(wanted.left(), available.right() - size.width() + 1)));
            wanted.moveTop(
                qMax(available.top(), qMin(wanted.top(), available.bottom() - size.height() + 1)));
        }
        m_window->move(wanted.topLeft());
        m_placedAt = wanted.topLeft();
    }

    QWidget *m_window;
    std::optional<QPoint> m_placedAt;
    std::optional<QPoint> m_leftAt;
};

} // namespace

void placeOver(QWidget *window, QWidget *opener)
{
    if (!window)
        return;
    // Found by name: without a meta-object of its own, every QObject child would pass a cast.
    auto *placement = static_cast<Placement *>(
        window->findChild<QObject *>(QLatin1String(Placement::Name), Qt::FindDirectChildrenOnly));
    if (!placement)
        placement = new Placement(window);
    placement->opener = opener;
}

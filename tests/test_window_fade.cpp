// The main window's fade-in on a real X server (run under xvfb-run): every step has to reach the
// server, not only the window's own opacity value.

#include "SessionFixture.h"

#include "shell/BrisvaneCore.h"
#include "shell/widgets/Form1.h"

#include <QGuiApplication>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// The window opacity that the X server holds for a window (its _NET_WM_WINDOW_OPACITY, as a
// compositing window manager reads it), over a connection of the test's own; 0 when the
// window has none.
class ServerOpacity
{
public:
    ServerOpacity()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        static const char name[] = "_NET_WM_WINDOW_OPACITY";
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, sizeof name - 1, name), nullptr);
        if (reply) {
            m_atom = reply->atom;
            std::free(reply);
        }
    }
    ~ServerOpacity() { xcb_disconnect(m_connection); }
    ServerOpacity(const ServerOpacity &) = delete;
    ServerOpacity &operator=(const ServerOpacity &) = delete;

    bool connected() const { return !xcb_connection_has_error(m_connection) && m_atom != 0; }

    quint32 of(WId window) const
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(m_connection,
            xcb_get_property(
                m_connection, 0, xcb_window_t(window), m_atom, XCB_ATOM_CARDINAL, 0, 1),
            nullptr);
        quint32 value = 0;
        if (reply && xcb_get_property_value_length(reply) == 4)
            value = *static_cast<const quint32 *>(xcb_get_property_value(reply));
        std::free(reply);
        return value;
    }

private:
    xcb_connection_t *m_connection;
    xcb_atom_t m_atom = 0;
};

} // namespace

class WindowFadeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fadeReachesTheServer()
    {
        if (QGuiApplication::platformName() != u"xcb"_qs)
            QSKIP("needs an X server");
        SessionFixture fixture(SessionFixture::WordStore);
        SessionFixture::Parts parts(fixture.folders);
        brisvane::Form1 window(parts.core, nullptr, nullptr);
        QVERIFY(window.start());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const ServerOpacity server;
        QVERIFY(server.connected());
        QTRY_COMPARE_WITH_TIMEOUT(window.windowOpacity(), 1.0, 5000);
        // Fully opaque on the server, without any event (a mouse move, a repaint) to carry the
        // last steps there.
        QTRY_COMPARE_WITH_TIMEOUT(server.of(window.winId()), 0xFFFFFFFFu, 2000);
        window.close();
    }
};

QTEST_MAIN(WindowFadeTest)
#include "test_window_fade.moc"

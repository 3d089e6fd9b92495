// Where secondary windows open: over their opener, wholly on its screen, and where the user
// left them once moved.

#include "platform/widgets/QtPrompt.h"
#include "platform/widgets/WindowPlacement.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

class WindowPlacementTest : public QObject
{
    Q_OBJECT

    static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

private Q_SLOTS:
    void opensCentredOverItsOpener_data()
    {
        QTest::addColumn<QPoint>("openerAt");
        QTest::addColumn<QSize>("windowSize");
        QTest::addColumn<bool>("centred"); // else pushed back onto the screen
        const QRect area = screenArea();
        QTest::newRow("opener in the middle")
            << area.center() - QPoint(200, 150) << QSize(300, 200) << true;
        QTest::newRow("opener at the top left") << area.topLeft() << QSize(300, 200) << true;
        QTest::newRow("window larger than its opener at the right edge")
            << QPoint(area.right() - 250, area.top() + 50) << QSize(500, 300) << false;
        QTest::newRow("opener near the bottom")
            << QPoint(area.left() + 100, area.bottom() - 120) << QSize(300, 400) << false;
    }
    void opensCentredOverItsOpener()
    {
        QFETCH(QPoint, openerAt);
        QFETCH(QSize, windowSize);
        QFETCH(bool, centred);
        QWidget opener;
        opener.setGeometry(QRect(openerAt, QSize(400, 300)));
        opener.show();
        QVERIFY(QTest::qWaitForWindowExposed(&opener));
        QWidget window(nullptr, Qt::Window);
        new QWidget(&window); // a window has children; the placement must tell itself from them
        window.resize(windowSize);
        placeOver(&window, &opener);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QVERIFY2(screenArea().contains(window.frameGeometry()),
            qPrintable(QStringLiteral("%1,%2 %3x%4")
                           .arg(window.x())
                           .arg(window.y())
                           .arg(window.width())
                           .arg(window.height())));
        const QPoint off = window.frameGeometry().center() - opener.frameGeometry().center();
        if (centred)
            QVERIFY2(
                off.manhattanLength() <= 4, qPrintable(QString::number(off.manhattanLength())));
        // The window manager is told which window it belongs to.
        QCOMPARE(window.windowHandle()->transientParent(), opener.windowHandle());
    }

    void withoutOpenerOpensCentredOnTheScreen()
    {
        QWidget window(nullptr, Qt::Window);
        window.resize(320, 240);
        centreOnScreen(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint off = window.frameGeometry().center() - screenArea().center();
        QVERIFY(off.manhattanLength() <= 4);
    }

    // Closed and opened again: centred on the opener's new place unless the user moved it,
    // then where the user left it.
    // A message box is never narrower than its title bar needs, also with a short text and an
    // empty title (which shows the program's name).
    void messageBoxIsWideEnoughForItsTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("empty") << QString();
        QTest::newRow("long") << u"未找到例句管理程序，请手动运行例句库管理程序"_qs;
    }
    void messageBoxIsWideEnoughForItsTitle()
    {
        QFETCH(QString, title);
        QGuiApplication::setApplicationDisplayName(u"Morvane"_qs);
        QtPrompt prompt;
        int width = 0;
        QTimer::singleShot(0, [&width] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                width = box->width();
                box->accept();
            }
        });
        prompt.inform(u"完成了"_qs, title);
        QVERIFY(QtPrompt::widthForTitle(title) > 140);
        QVERIFY2(width >= QtPrompt::widthForTitle(title), qPrintable(QString::number(width)));
    }

    void reopensWhereTheUserLeftIt()
    {
        QWidget opener;
        opener.setGeometry(QRect(screenArea().topLeft() + QPoint(20, 20), QSize(400, 300)));
        opener.show();
        QVERIFY(QTest::qWaitForWindowExposed(&opener));
        QWidget window(nullptr, Qt::Window);
        window.resize(200, 100);
        placeOver(&window, &opener);
        window.show();
        window.hide();
        opener.move(opener.pos() + QPoint(100, 80));
        window.show();
        QVERIFY(
            (window.frameGeometry().center() - opener.frameGeometry().center()).manhattanLength()
            <= 4);

        const QPoint left = window.pos() + QPoint(150, 120);
        window.move(left);
        window.hide();
        opener.move(opener.pos() - QPoint(100, 80));
        window.show();
        QCOMPARE(window.pos(), left);
    }
};

QTEST_MAIN(WindowPlacementTest)
#include "test_window_placement.moc"

/*
 * Opens the splitter window on a temporary folder and checks what it lists and which fields it
 * starts with. It then presses "do" and checks the finishing message and the backups. Widgets are
 * found by object name. A timer closes the modal message box that the click opens.
 */
#include "splitter/widgets/SplitterWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class SplitterWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showsTheFolderAndSplitsItsFilesOnDo()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QDir folder(dir.path());
        QVERIFY(folder.mkdir(u"sub"_s));
        // notes.txt holds a timed line too, but it is not an .lrc file. It must stay out of the
        // file list and must not be split.
        for (const QString &name : { u"a.lrc"_s, u"notes.txt"_s }) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[00:00.00]This is a very long sentence indeed.\r\n");
        }

        morvane::SplitterWindow window;
        window.setFolder(dir.path());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QCOMPARE(window.windowTitle(), u"Morvane"_s);
        // An equal minimum and maximum size means the window cannot be resized.
        QCOMPARE(window.minimumSize(), window.maximumSize());
        QVERIFY(window.findChild<QComboBox *>(u"drives"_s)->count() > 0);
        const auto *files = window.findChild<QListWidget *>(u"files"_s);
        QCOMPARE(files->count(), 1);
        QCOMPARE(files->item(0)->text(), u"a.lrc"_s);
        const auto *folders = window.findChild<QListWidget *>(u"folders"_s);
        QVERIFY(!folders->findItems(u"sub"_s, Qt::MatchEndsWith).isEmpty());

        auto *characters = window.findChild<QLineEdit *>(u"characters"_s);
        const auto *speed = window.findChild<QLineEdit *>(u"speed"_s);
        QCOMPARE(characters->text(), u"20"_s);
        QCOMPARE(characters->maxLength(), 3);
        QCOMPARE(speed->text(), u"11"_s);
        QCOMPARE(speed->maxLength(), 4);
        QStringList labels;
        const QList<QLabel *> labelWidgets = window.findChildren<QLabel *>();
        for (const QLabel *label : labelWidgets)
            labels << label->text();
        QVERIFY(labels.contains(u"拆分字母数"_s));
        QVERIFY(labels.contains(u"语速           字母/秒"_s));

        QString message;
        QTimer closer;
        // click() does not return until the modal box is closed. The timer therefore polls for the
        // active modal box every 20 ms, records its text and accepts it.
        connect(&closer, &QTimer::timeout, this, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                message = box->text();
                box->accept();
            }
        });
        closer.start(20);
        window.findChild<QPushButton *>(u"do"_s)->click();
        closer.stop();

        QCOMPARE(message, u"完成了"_s);
        QVERIFY(folder.exists(u"a.lrc.bak"_s));
        // Only the .lrc file got a backup.
        QVERIFY(!folder.exists(u"notes.txt.bak"_s));
    }
};

QTEST_MAIN(SplitterWindowTest)
#include "test_splitter_window.moc"

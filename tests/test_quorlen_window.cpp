/*
 * Drives quorlen's windows in this process: the import window, and the browser and search windows
 * it hands over to. WindowsFixture creates an empty sample library in a temporary application
 * folder, starts a QuorlenCore on it with a ScriptedPrompt that answers its choosers, and builds
 * QuorlenWindows on that core. The tests click buttons found by object name and then read lists,
 * window state and library rows. They check the import flow, that a management window disables the
 * import window until it closes, the single-instance hand-over of a later start, and the
 * exitRequested signal.
 */
#include "ConfigFolder.h"
#include "TestFiles.h"

#include "ScriptedPrompt.h"
#include "manager/QuorlenCore.h"
#include "manager/widgets/QuorlenWindows.h"
#include "settings/SettingsStore.h"
#include "store/RecordSet.h"
#include "store/StoreSchema.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// The visible texts of a list widget, top to bottom.
QStringList entries(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// The core on a temporary application folder with an empty library, and its windows.
class WindowsFixture
{
public:
    // The library must exist before the core starts, so it is created first at the path that
    // WorkFolders gives for the sentence library.
    WindowsFixture()
    {
        QString error;
        QVERIFY2(RecordStore::create(WorkFolders(m_app.path()).sentenceLibrary(),
                     SettingsStore::defaultText(Setting::StorePassword), StoreKind::Sample, &error),
            qPrintable(error));
        core = std::make_unique<quorlen::QuorlenCore>(
            WorkFolders(m_app.path()), SettingsStore::openUserStore(), prompt);
        QVERIFY(core->start());
        windows = std::make_unique<quorlen::QuorlenWindows>(*core);
    }

    quorlen::Form1 &window() { return windows->importWindow(); }
    // Buttons are found by an object name that equals their caption.
    void click(const QString &caption)
    {
        QPushButton *button = window().findChild<QPushButton *>(caption);
        QVERIFY2(button, qPrintable(caption));
        button->click();
    }
    // The folder's name is what the import window offers as the lesson name once the folder is
    // chosen.
    QString lessonFolder() const { return m_app.filePath(u"Unit 3"_s); }

    // Members are destroyed in reverse order, so windows, which refers to *core, goes before core,
    // and prompt outlives both.
    TemporaryConfigFolder config;
    ScriptedPrompt prompt;
    std::unique_ptr<quorlen::QuorlenCore> core;
    std::unique_ptr<quorlen::QuorlenWindows> windows;

private:
    QTemporaryDir m_app;
};

} // namespace

class QuorlenWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void importsThroughTheWindow()
    {
        WindowsFixture fixture;
        quorlen::Form1 &window = fixture.window();
        QCOMPARE(window.windowTitle(), u"Brisvane扩展例句添加"_s);
        auto *folderList = window.findChild<QListWidget *>(u"folderList"_s);
        auto *importList = window.findChild<QListWidget *>(u"importList"_s);
        auto *lessonName = window.findChild<QLineEdit *>(u"lessonName"_s);
        auto *skipFirstLine = window.findChild<QCheckBox *>(u"skipFirstLine"_s);
        QVERIFY(folderList && importList && lessonName && skipFirstLine);
        QCOMPARE(lessonName->maxLength(), 250);
        QVERIFY(!skipFirstLine->isChecked());

        QDir().mkpath(fixture.lessonFolder());
        writeFile(fixture.lessonFolder() + u"/a.lrc"_s, "[00:01.00]Hello\r\n[00:02.00]World");
        writeFile(fixture.lessonFolder() + u"/b.lrc"_s, "[00:01.00]One\r\n");
        // The queued path answers the folder chooser that the "选择目录" button opens.
        fixture.prompt.queueChoice(fixture.lessonFolder());
        fixture.click(u"选择目录"_s);
        QCOMPARE(entries(importList), (QStringList { u"a.lrc"_s, u"b.lrc"_s }));
        QCOMPARE(lessonName->text(), u"Unit 3"_s);

        // b back to the folder list, by the window's selection.
        importList->setCurrentRow(1);
        fixture.click(u"<-"_s);
        QCOMPARE(entries(folderList), QStringList { u"b.lrc"_s });
        QCOMPARE(entries(importList), QStringList { u"a.lrc"_s });

        lessonName->setText(u"第一课"_s);
        // Only a.lrc is left to import. Skipping its first line leaves the single sentence
        // "World", which the row checks below expect.
        skipFirstLine->setChecked(true);
        fixture.click(u"导入"_s);
        QCOMPARE(fixture.prompt.last()->text, u"例句添加完成！"_s);
        QVERIFY(importList->count() == 0);
        std::unique_ptr<RecordSet> rows
            = fixture.core->library().openRecordSet(u"Select * from ludra"_s);
        QVERIFY(rows && !rows->Eof());
        QCOMPARE(rows->RecordCount(), 1);
        QCOMPARE(rows->text(u"sentence"_s), u"World"_s);
        rows = fixture.core->library().openRecordSet(u"Select * from book"_s);
        QCOMPARE(rows->text(u"name"_s), u"第一课"_s);
    }

    void managementWindowsHoldTheImportWindow()
    {
        WindowsFixture fixture;
        quorlen::Form1 &window = fixture.window();
        // show(false) opens the import window. show(true), in the last test, opens the search
        // window alone.
        fixture.windows->show(false);
        QVERIFY(window.isVisible());

        // The real browser holds the import window until it closes.
        fixture.click(u"按课文、语音管理"_s);
        QWidget &realBrowser = fixture.windows->browserWindow();
        QVERIFY(realBrowser.isVisible());
        QVERIFY(!window.isEnabled());
        // Centred over the import window, as its transient, wholly on its screen.
        QCOMPARE(realBrowser.windowHandle()->transientParent(), window.windowHandle());
        QVERIFY(window.screen()->availableGeometry().contains(realBrowser.frameGeometry()));
        QVERIFY((realBrowser.frameGeometry().center() - window.frameGeometry().center())
                    .manhattanLength()
            <= 4);
        realBrowser.close();
        QVERIFY(window.isEnabled());

        QWidget browser;
        QWidget search;
        int searches = 0;
        // Plain widgets replace the real browser and search windows. The search callback counts
        // how often the search window was asked to open.
        fixture.windows->setBrowserWindow(&browser, {});
        fixture.windows->setSearchWindow(&search, [&] {
            ++searches;
            search.show();
        });

        fixture.click(u"按课文、语音管理"_s);
        QVERIFY(browser.isVisible());
        QVERIFY(!window.isEnabled());
        browser.close();
        QVERIFY(window.isEnabled());

        QSignalSpy exits(fixture.windows.get(), &quorlen::QuorlenWindows::exitRequested);
        fixture.click(u"按例句管理"_s);
        QCOMPARE(searches, 1);
        QVERIFY(!window.isEnabled());
        search.close();
        QVERIFY(window.isEnabled());
        QVERIFY(window.isVisible());
        // Closing the search window while the import window exists does not ask to exit; only the
        // Exit button does.
        QCOMPARE(exits.count(), 0);

        fixture.click(u"Exit"_s);
        QCOMPARE(exits.count(), 1);
    }

    // A later start of Quorlen (Brisvane's "M" while Quorlen runs) hands its wish to the
    // running one and ends: the search window opens over the import window, or comes forward.
    void aLaterStartBringsTheAskedWindowForward()
    {
        WindowsFixture fixture;
        QTemporaryDir runtime;
        const QString lock = runtime.filePath(u"quorlen.lock"_s);
        // This core holds the lock, so the later core's claim on the same lock fails and the later
        // core must hand over its request instead.
        QVERIFY(fixture.core->claimSingleInstance(lock));
        QVERIFY(fixture.core->listenForLaterRuns([&fixture](const QString &request) {
            fixture.windows->comeForward(request == quorlen::QuorlenCore::SearchWindowRequest);
        }));
        fixture.windows->show(false);
        quorlen::Form1 &window = fixture.window();
        QWidget &search = fixture.windows->searchWindow();

        ScriptedPrompt laterPrompt;
        quorlen::QuorlenCore later(
            fixture.core->folders(), SettingsStore::openUserStore(), laterPrompt);
        QVERIFY(!later.claimSingleInstance(lock));
        // The later run waits for the answer, which this run's event loop gives.
        const auto ask = [&later](const QString &request) {
            // handToRunningInstance waits for an answer that only this thread's event loop can
            // give. It therefore runs on its own thread while qWaitFor keeps processing events.
            // handed stays -1 until it returns, then becomes 1 or 0.
            std::atomic<int> handed = -1;
            std::thread sender([&] { handed = later.handToRunningInstance(request) ? 1 : 0; });
            (void)QTest::qWaitFor([&handed] { return handed != -1; }, 10000);
            sender.join();
            return handed == 1;
        };
        QVERIFY(ask(quorlen::QuorlenCore::SearchWindowRequest));
        QVERIFY(search.isVisible());
        QVERIFY(!window.isEnabled());
        // Asked again, or for the import window, the open search window stays in front.
        QVERIFY(ask(quorlen::QuorlenCore::ImportWindowRequest));
        QVERIFY(search.isVisible());
        QVERIFY(!window.isEnabled());
        search.close();
        QVERIFY(window.isEnabled());
        QVERIFY(ask(quorlen::QuorlenCore::ImportWindowRequest));
        QVERIFY(window.isVisible());
        QVERIFY(!search.isVisible());
        // The later start never used its prompt.
        QVERIFY(laterPrompt.records().isEmpty());
    }

    void theSearchWindowAloneEndsTheProgram()
    {
        WindowsFixture fixture;
        QWidget search;
        fixture.windows->setSearchWindow(&search, [&] { search.show(); });
        QSignalSpy exits(fixture.windows.get(), &quorlen::QuorlenWindows::exitRequested);
        // With the search window as the only window, closing it must emit exitRequested exactly
        // once, and the import window is never shown.
        fixture.windows->show(true);
        QVERIFY(search.isVisible());
        QVERIFY(!fixture.window().isVisible());
        // The only window: centred on the screen.
        const QRect screen = search.screen()->availableGeometry();
        QVERIFY((search.frameGeometry().center() - screen.center()).manhattanLength() <= 4);
        search.close();
        QCOMPARE(exits.count(), 1);
        QVERIFY(!fixture.window().isVisible());
    }
};

QTEST_MAIN(QuorlenWindowTest)
#include "test_quorlen_window.moc"

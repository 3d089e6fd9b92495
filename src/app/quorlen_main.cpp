// Quorlen, the sentence-library manager. With "--" options it imports lessons without a window.

#include "base/WorkFolders.h"
#include "manager/QuorlenCommandLine.h"
#include "manager/QuorlenCore.h"
#include "manager/widgets/QuorlenWindows.h"
#include "platform/LazyMediaPlayer.h"
#include "platform/widgets/QtPrompt.h"
#include "platform/widgets/SoundFilePlayer.h"
#include "platform/widgets/WindowStartup.h"
#include "settings/ProgramFolders.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    // The arguments are converted from raw argv because the choice between the command line and
    // the window has to be made before any application object exists.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    if (quorlen::QuorlenCommandLine::wanted(arguments)) {
        // No window and no display.
        QCoreApplication application(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Quorlen"));
        QTextStream out(stdout);
        QTextStream err(stderr);
        return quorlen::QuorlenCommandLine::run(QCoreApplication::arguments(), out, err);
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorlen"));
    setUpWindowTexts();

    QtPrompt prompt;
    const std::optional<WorkFolders> folders = runningProgramFolders(prompt);
    if (!folders)
        return 1;
    quorlen::QuorlenCore core(*folders, SettingsStore::openUserStore(), prompt);
    const QStringList given = QApplication::arguments();
    // The first argument after the program name picks the search window over the import window,
    // both at start and when handing over to a running instance.
    const bool searchOnly = given.size() > 1 && given[1] == QStringLiteral("按例句管理");
    // Another Quorlen already runs: it shows the window asked for, and this one ends.
    if (!core.claimSingleInstance()) {
        // When the running instance does not take the request, a warning is shown; either way this
        // process ends with status 0.
        if (!core.handToRunningInstance(searchOnly ? quorlen::QuorlenCore::SearchWindowRequest
                                                   : quorlen::QuorlenCore::ImportWindowRequest))
            prompt.ask(QStringLiteral("例句管理程序已在运行，但没有回应，无法显示它的窗口。\n"
                                      "请切换到已运行的例句管理程序，或将它关闭后再试。"),
                QStringLiteral("问题"), PromptButtons::Ok, PromptIcon::Warning);
        return 0;
    }
    // The single-instance claim comes before start(), so a second run hands over without starting
    // its own core.
    if (!core.start())
        return 1;
    // Made when something is first played, not on the way to the window.
    LazyMediaPlayer player([] { return std::make_unique<SoundFilePlayer>(); });
    core.setPlayer(&player);

    quorlen::QuorlenWindows windows(core);
    // The prompt's dialogs are parented to the import window.
    prompt.setParent(&windows.importWindow());
    QObject::connect(&windows, &quorlen::QuorlenWindows::exitRequested, &application,
        &QCoreApplication::quit, Qt::QueuedConnection);
    // Requests from later runs bring the windows forward: the search request picks the search
    // window, and any other string picks the import window.
    core.listenForLaterRuns([&windows](const QString &request) {
        windows.comeForward(request == quorlen::QuorlenCore::SearchWindowRequest);
    });
    windows.show(searchOnly);
    return QApplication::exec();
}

// Quorlen, the sentence-library manager. With "--" options it imports lessons without a window.

#include "base/WorkFolders.h"
#include "manager/QuorlenCommandLine.h"
#include "manager/QuorlenCore.h"
#include "manager/widgets/QuorlenWindows.h"
#include "platform/widgets/QtMediaPlayer.h"
#include "platform/widgets/QtPrompt.h"
#include "platform/widgets/WindowStartup.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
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
    quorlen::QuorlenCore core(
        WorkFolders(QApplication::applicationDirPath()), SettingsStore::openUserStore(), prompt);
    // Another Quorlen already runs: this one ends at once, without a word.
    if (!core.claimSingleInstance())
        return 0;
    if (!core.start())
        return 1;
    QtMediaPlayer player;
    core.setPlayer(&player);

    quorlen::QuorlenWindows windows(core);
    prompt.setParent(&windows.importWindow());
    QObject::connect(&windows, &quorlen::QuorlenWindows::exitRequested, &application,
        &QCoreApplication::quit, Qt::QueuedConnection);
    const QStringList given = QApplication::arguments();
    windows.show(given.size() > 1 && given[1] == QStringLiteral("按例句管理"));
    return QApplication::exec();
}

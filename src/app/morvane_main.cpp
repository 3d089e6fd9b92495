#include "platform/widgets/QtPrompt.h"
#include "platform/widgets/WindowPlacement.h"
#include "platform/widgets/WindowStartup.h"
#include "settings/ProgramFolders.h"
#include "splitter/SplitterCommandLine.h"
#include "splitter/widgets/SplitterWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    if (SplitterCommandLine::wanted(arguments)) {
        // No window and no display: the folder is split from the command line.
        QCoreApplication application(argc, argv);
        QCoreApplication::setApplicationName(u"Morvane"_s);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return SplitterCommandLine::run(QCoreApplication::arguments(), out, err);
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(u"Morvane"_s);
    setUpWindowTexts();
    // Morvane keeps nothing in the application folder, but started from the menu it lays that
    // folder out as the other programs do, so that whichever program a user starts first, the
    // folder is there.
    QtPrompt prompt;
    if (!runningProgramFolders(prompt))
        return 1;

    morvane::SplitterWindow window;
    centreOnScreen(&window);
    window.show();
    return application.exec();
}

// Brisvane's command-line front door, working on the application folder it lies in.

#include "shell/BrisvaneCommandLine.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return BrisvaneCommandLine::run(QCoreApplication::arguments(), out, err);
}

#pragma once

#include <QStringList>

class QTextStream;

// `morvane FOLDER [--chars N] [--speed N] [--replace-backups]`: splits the folder's LRC files
// without a window and prints one line per file. Nobody is asked anything: without
// --replace-backups a file whose backup already exists is skipped, its backup untouched.
// `--help` prints the usage and `--version` the program's name and version.
// Returns the exit code: 0, 1 when a file failed, 2 for a wrong command line.
class SplitterCommandLine final
{
public:
    // True when the arguments ask for this mode rather than the window.
    static bool wanted(const QStringList &arguments);
    static int run(const QStringList &arguments, QTextStream &out, QTextStream &err);
};

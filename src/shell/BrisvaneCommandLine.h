#pragma once

#include <QStringList>

class QTextStream;

// `brisvane-cli COMMAND`: Brisvane's core on the application folder the program lies in, without
// a window. The commands are self-check, list, lookup, import FILE, export FILE and run with its
// options (see the usage text); --help prints the usage and --version the program's name and
// version. Returns the exit status: 0; 1 when the command failed or showed an error or warning
// (on `err`), from start-up to exit; 2 for a wrong command line (what is wrong, then the usage,
// on `err`). The settings are read, never written. Unlike Quorlen's and Morvane's,
// this command line is a program of its own (no window to choose instead), so it has no `wanted`.
class BrisvaneCommandLine final
{
public:
    static int run(const QStringList &arguments, QTextStream &out, QTextStream &err);
};

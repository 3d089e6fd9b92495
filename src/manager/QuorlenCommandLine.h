#pragma once

#include <QStringList>

class QTextStream;

namespace quorlen {

// `quorlen --import FOLDER --lesson NAME [--skip-first-line]`: imports the folder's LRC files as
// one lesson without a window, as "A" and "导入" do: files whose recording the library already
// holds are skipped and listed, and a lesson of that name that exists takes the sentences. Prints
// what was added per file; works on the application folder the program lies in. A file whose MP3
// recording does not decode is listed on `err` and not imported. `--help` prints the usage and
// `--version` the program's name and version. Returns the exit code: 0, 1 on a failure, an
// unusable recording or after any error or warning (each on `err`), 2 for a wrong command line
// (what is wrong and the usage on `err`).
class QuorlenCommandLine final
{
public:
    // True when the arguments ask for this mode rather than the windows: any argument that
    // begins with "--" (Qt's own window options begin with one dash).
    static bool wanted(const QStringList &arguments);
    static int run(const QStringList &arguments, QTextStream &out, QTextStream &err);
};

} // namespace quorlen

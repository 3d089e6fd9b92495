// brisvane-make-letters APPDIR: speaks the spelling clips into APPDIR/letter.

#include "audio/LetterClips.h"
#include "platform/SpeechEngines.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: brisvane-make-letters APPLICATION_FOLDER\n");
        return 2;
    }
    SpeechEngines &engine = SpeechEngines::instance();
    if (!engine.isAvailable()) {
        std::fprintf(stderr, "brisvane-make-letters: espeak-ng could not be started\n");
        return 1;
    }
    QString error;
    // The clips go into the letter subfolder of the given folder, made absolute against the
    // current directory when the argument is relative.
    const QString folder = QDir(arguments.at(1)).absoluteFilePath(u"letter"_qs);
    // On failure make fills error, which is printed after the program name, and the exit status is
    // 1.
    if (!LetterClips::make(engine, folder, &error)) {
        std::fprintf(stderr, "brisvane-make-letters: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}

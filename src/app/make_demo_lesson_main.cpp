// brisvane-make-demo-lesson FOLDER: speaks the demo lesson (LRC and MP3 pairs) into FOLDER.

#include "audio/DemoLesson.h"
#include "platform/SpeechEngines.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // Exactly one argument, the target folder, is accepted. Anything else prints the usage and
    // returns 2, which is kept apart from the 1 of a failed run.
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: brisvane-make-demo-lesson FOLDER\n");
        return 2;
    }
    SpeechEngines &engine = SpeechEngines::instance();
    // The speech engine is checked before any file is made, so a missing engine gives its own
    // message.
    if (!engine.isAvailable()) {
        std::fprintf(stderr, "brisvane-make-demo-lesson: espeak-ng could not be started\n");
        return 1;
    }
    QString error;
    if (!DemoLesson::make(engine, arguments.at(1), &error)) {
        std::fprintf(stderr, "brisvane-make-demo-lesson: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}

/*
 * Starts the Brisvane window program: it finds the work folders, builds the core on the user's
 * settings store, the prompt and the speech engines, and opens the main window. SIGTERM, SIGINT
 * and SIGHUP are turned into a byte on a socket pair. A socket notifier owned by the main window
 * reads that byte in the event loop and closes the window, so the exit steps run as for an
 * ordinary close.
 */
#include "platform/LazyMediaPlayer.h"
#include "platform/SpeechEngines.h"
#include "platform/widgets/QtPrompt.h"
#include "platform/widgets/QtSoundOutput.h"
#include "platform/widgets/SoundFilePlayer.h"
#include "platform/widgets/WindowStartup.h"
#include "settings/ProgramFolders.h"
#include "settings/SettingsStore.h"
#include "shell/BrisvaneCore.h"
#include "shell/widgets/BrisvaneWindows.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The two ends of the socket pair: the signal handler writes to index 0 and the notifier watches
// index 1.
int terminationPipe[2] = { -1, -1 };

void onTerminationSignal(int)
{
    const char byte = 1;
    // Only write() runs in the handler, as it is async-signal-safe; its result is ignored because
    // nothing more can be done here.
    [[maybe_unused]] const ssize_t written = ::write(terminationPipe[0], &byte, 1);
}

// A session logout or `kill` closes the main window the ordinary way, so the exit steps run and
// the settings are saved.
void closeOnTermination(QWidget &window)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, terminationPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(terminationPipe[1], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window, notifier] {
        char byte;
        [[maybe_unused]] const ssize_t got = ::read(terminationPipe[1], &byte, 1);
        // Turned off after the first byte, so further signals do not close the window again.
        notifier->setEnabled(false);
        window.close();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls that the signal interrupts resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brisvane"));
    setUpWindowTexts();

    QtPrompt prompt;
    // Made when something is first played, not on the way to the window.
    LazyMediaPlayer player([] { return std::make_unique<SoundFilePlayer>(); });
    QtSoundOutput soundOutput;
    const std::optional<WorkFolders> folders = runningProgramFolders(prompt);
    if (!folders)
        return 1;
    BrisvaneCore core(*folders, SettingsStore::openUserStore(), prompt, SpeechEngines::instance());
    brisvane::BrisvaneWindows windows(core, &player, &soundOutput);
    brisvane::Form1 &window = windows.mainWindow();
    prompt.setParent(&window);
    window.setImportPreviewShown(true);
    if (!windows.start())
        return 1;
    // Queued, so quit runs only after every handler of the exited signal has returned.
    QObject::connect(
        &window, &brisvane::Form1::exited, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    closeOnTermination(window);
    window.show();
    return QApplication::exec();
}

// Lays out an application folder: letter/, output/, tmp/, the three empty stores and the
// recording template (as the installed programs' first start lays out a user's folder). Existing
// stores and an existing template are never touched, so running it again on a folder in use is
// safe.

#include "base/ApplicationFolder.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        err << "usage: brisvane-setup APPLICATION_FOLDER\n";
        return 2;
    }
    QString error;
    if (!ApplicationFolder::layOut(args[1],
            SettingsStore::openUserStoreForReading()->text(Setting::StorePassword), &error)) {
        err << error << "\n";
        return 1;
    }
    return 0;
}

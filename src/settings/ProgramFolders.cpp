#include "settings/ProgramFolders.h"

#include "base/ApplicationFolder.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

std::optional<WorkFolders> runningProgramFolders(QString *error)
{
    const ApplicationFolder chosen = ApplicationFolder::choose(
        QCoreApplication::applicationDirPath(), QProcessEnvironment::systemEnvironment());
    // The settings are read only when there is something to lay out.
    if (chosen.needsLayOut()
        && !chosen.prepare(
            SettingsStore::openUserStoreForReading()->text(Setting::StorePassword), error))
        return std::nullopt;
    return WorkFolders(chosen.folder(), chosen.programs());
}

QString programFoldersErrorTitle()
{
    return QStringLiteral("错误");
}

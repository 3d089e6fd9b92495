/*
 * Works out a program's work folders from its application folder, first laying that folder out
 * when ApplicationFolder says it needs it, and reports failure either through an error string or a
 * prompt.
 */
#include "settings/ProgramFolders.h"

#include "base/ApplicationFolder.h"
#include "platform/Prompt.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>

std::optional<WorkFolders> programFolders(
    const QString &programFolder, const QProcessEnvironment &environment, QString *error)
{
    const ApplicationFolder chosen = ApplicationFolder::choose(programFolder, environment);
    // The settings are read only when there is something to lay out.
    if (chosen.needsLayOut()
        && !chosen.prepare(
            SettingsStore::openUserStoreForReading()->text(Setting::StorePassword), error))
        return std::nullopt;
    // WorkFolders takes the chosen folder and its program list.
    return WorkFolders(chosen.folder(), chosen.programs());
}

std::optional<WorkFolders> programFolders(
    const QString &programFolder, const QProcessEnvironment &environment, Prompt &prompt)
{
    QString error;
    std::optional<WorkFolders> folders = programFolders(programFolder, environment, &error);
    // On failure the message goes to the user as a critical box with one button; the caller still
    // gets the empty result.
    if (!folders)
        prompt.ask(error, QStringLiteral("错误"), PromptButtons::Ok, PromptIcon::Critical);
    return folders;
}

std::optional<WorkFolders> runningProgramFolders(QString *error)
{
    // The program folder is the running executable's own folder.
    return programFolders(
        QCoreApplication::applicationDirPath(), QProcessEnvironment::systemEnvironment(), error);
}

std::optional<WorkFolders> runningProgramFolders(Prompt &prompt)
{
    return programFolders(
        QCoreApplication::applicationDirPath(), QProcessEnvironment::systemEnvironment(), prompt);
}

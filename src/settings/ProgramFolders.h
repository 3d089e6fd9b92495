#pragma once

#include "base/WorkFolders.h"

#include <QProcessEnvironment>
#include <QString>

#include <optional>

class Prompt;

// The folders of a program whose file lies in `programFolder`: the application folder that
// ApplicationFolder chooses for it and `environment`, laid out on the installed programs' first
// start with the store password of the user's settings. Empty when that folder cannot be made;
// the message for the user is then in `*error` (the command lines write it to stderr) or shown
// through `prompt` (the windows).
std::optional<WorkFolders> programFolders(
    const QString &programFolder, const QProcessEnvironment &environment, QString *error);
std::optional<WorkFolders> programFolders(
    const QString &programFolder, const QProcessEnvironment &environment, Prompt &prompt);

// The same for the running program and this process's environment.
std::optional<WorkFolders> runningProgramFolders(QString *error);
std::optional<WorkFolders> runningProgramFolders(Prompt &prompt);

#pragma once

#include "base/WorkFolders.h"

#include <QString>

#include <optional>

// The folders of the running program: the application folder that ApplicationFolder chooses for
// the folder of the program file and this process's environment, laid out on the installed
// programs' first start with the store password of the user's settings. Empty, with the message
// for the user in `*error`, when that folder cannot be made.
std::optional<WorkFolders> runningProgramFolders(QString *error);

// The title of the window that shows that message.
QString programFoldersErrorTitle();

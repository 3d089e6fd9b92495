#pragma once

#include "platform/ProgramStarter.h"

// ProgramStarter over QProcess::startDetached: the arguments go to the program as they are.
class QtProgramStarter final : public ProgramStarter
{
public:
    bool startDetached(const QString &program, const QStringList &arguments) override;
};

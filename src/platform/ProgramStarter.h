#pragma once

#include <QString>
#include <QStringList>

// Starts another program beside this one, without a shell and without waiting for it.
class ProgramStarter
{
public:
    virtual ~ProgramStarter() = default;
    // False when the program could not be started (absent, not executable).
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
};

#pragma once

// Runs one of our programs as a user would from a console without any window system: no display,
// no Qt platform named, its settings in `configFolder`.

#include <QProcess>
#include <QStringList>

struct HeadlessRun
{
    int exitCode = -1; // -1 when it crashed or did not end within a minute
    QString output;
    QString errors;

    // The non-empty lines of the output.
    QStringList lines() const { return output.split(u'\n', Qt::SkipEmptyParts); }
};

inline HeadlessRun runHeadless(
    const QString &program, const QStringList &arguments, const QString &configFolder)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    HeadlessRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

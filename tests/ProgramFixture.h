#pragma once

// Black-box runs of the built programs: a temporary application folder and a temporary settings
// folder, and a way to run a program with them.

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

class ProgramFixture
{
public:
    QTemporaryDir config;
    QTemporaryDir app;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

    // The exit code, or -1 when the program crashed or did not end within two minutes.
    int run(const QString &program, const QStringList &args, QString *output = nullptr,
            QString *errors = nullptr) const
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(program, args);
        if (!process.waitForFinished(120000))
            return -1;
        if (output)
            *output = QString::fromUtf8(process.readAllStandardOutput());
        if (errors)
            *errors = QString::fromUtf8(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // Lays out the application folder with the setup program and installs `program` in it;
    // returns the installed program's path, empty when the setup failed.
    QString layOutWith(const QString &setupProgram, const QString &program) const
    {
        if (run(setupProgram, {app.path()}) != 0)
            return {};
        return install(program);
    }

    // Copies a built program into `folder` (the application folder by default), where it takes
    // that folder as its own; returns the copy's path.
    QString install(const QString &program, const QString &folder = {}) const
    {
        const QString target = (folder.isEmpty() ? app.path() : folder) + u'/'
            + QFileInfo(program).fileName();
        QFile::copy(program, target);
        return target;
    }
};

// The application folder laid out with the command-line program installed in it, for the tests
// that drive that program.
class CliFixture : public ProgramFixture
{
public:
    QString cli;

    // False when the folder could not be laid out or the program not installed.
    bool layOut(const QString &setupProgram, const QString &cliProgram)
    {
        cli = layOutWith(setupProgram, cliProgram);
        return QFileInfo::exists(cli);
    }

    using ProgramFixture::run;
    int run(const QStringList &args, QString *output = nullptr, QString *errors = nullptr) const
    {
        return run(cli, args, output, errors);
    }
};

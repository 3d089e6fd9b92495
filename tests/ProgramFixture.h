#pragma once

// Black-box runs of the built programs: a temporary application folder and a temporary settings
// folder, and a way to run a program with them.

#include "base/WavHeader.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <cmath>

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
        if (run(setupProgram, { app.path() }) != 0)
            return {};
        return install(program);
    }

    // Copies a built program into `folder` (the application folder by default), where it takes
    // that folder as its own; returns the copy's path.
    QString install(const QString &program, const QString &folder = {}) const
    {
        const QString target
            = (folder.isEmpty() ? app.path() : folder) + u'/' + QFileInfo(program).fileName();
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

    // Short tones in the letter folder stand in for the spoken letters.
    bool writeToneLetters() const
    {
        QByteArray data(1600 * 2, '\0');
        for (int i = 0; i < 1600; ++i)
            qToLittleEndian<qint16>(qint16(5000 * std::sin(i * 0.2)), data.data() + 2 * i);
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            for (const char *suffix : { "1.wav", "2.wav" }) {
                QFile clip(app.filePath(
                    QStringLiteral("letter/") + QChar(letter) + QLatin1String(suffix)));
                if (!clip.open(QIODevice::WriteOnly)
                    || clip.write(WavHeader::clip(quint32(data.size())).toBytes() + data) < 0)
                    return false;
            }
        }
        return true;
    }

    using ProgramFixture::run;
    int run(const QStringList &args, QString *output = nullptr, QString *errors = nullptr) const
    {
        return run(cli, args, output, errors);
    }
};

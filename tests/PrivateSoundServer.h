#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A PulseAudio server of a test's own, its socket, state and settings in a temporary folder,
// with a null output (and a null input that records what the output plays). start() returns an
// empty text when the server runs and answers, else why not; Qt's audio devices connect to it
// from their first use after start().
class PrivateSoundServer
{
public:
    ~PrivateSoundServer()
    {
        if (m_server) {
            m_server->terminate();
            if (!m_server->waitForFinished(5000))
                m_server->kill();
        }
    }

    static bool available()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty()
            && !pactl().isEmpty();
    }

    QString start()
    {
        if (!m_folder.isValid())
            return QStringLiteral("no temporary folder");
        m_server = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : { "HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME" })
            environment.insert(QString::fromLatin1(name), m_folder.path());
        m_server->setProcessEnvironment(environment);
        m_server->setProcessChannelMode(QProcess::MergedChannels);
        m_server->start(QStandardPaths::findExecutable(QStringLiteral("pulseaudio")),
            { QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                QStringLiteral("--load=module-native-protocol-unix socket=")
                    + m_folder.filePath(QStringLiteral("native"))
                    + QStringLiteral(" auth-anonymous=1"),
                QStringLiteral("--load=module-null-sink sink_name=nullsink"),
                QStringLiteral(
                    "--load=module-remap-source master=nullsink.monitor source_name=nullmic") });
        if (!m_server->waitForStarted())
            return m_server->errorString();
        QElapsedTimer waited;
        waited.start();
        while (!answers()) {
            if (m_server->state() == QProcess::NotRunning || waited.elapsed() > 20000)
                return QString::fromLocal8Bit(m_server->readAll());
            QTest::qWait(100);
        }
        if (!pactlSucceeds({ QStringLiteral("set-default-source"), QStringLiteral("nullmic") })
            || !pactlSucceeds({ QStringLiteral("set-default-sink"), QStringLiteral("nullsink") }))
            return QStringLiteral("pactl could not choose the null devices");
        qputenv("PULSE_SERVER", address().toLocal8Bit());
        return QString();
    }

private:
    static QString pactl() { return QStandardPaths::findExecutable(QStringLiteral("pactl")); }
    QString address() const
    {
        return QStringLiteral("unix:") + m_folder.filePath(QStringLiteral("native"));
    }
    bool answers() const { return pactlSucceeds({ QStringLiteral("info") }); }
    bool pactlSucceeds(const QStringList &arguments) const
    {
        QProcess process;
        process.start(pactl(), QStringList { QStringLiteral("-s"), address() } + arguments);
        return process.waitForFinished(5000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
    }

    QTemporaryDir m_folder;
    std::unique_ptr<QProcess> m_server;
};

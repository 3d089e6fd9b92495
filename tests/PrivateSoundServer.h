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
//
// Left to itself a null output takes sound in blocks as long as the longest latency its players
// allow (hundreds of milliseconds with GStreamer), each one as soon as it is queued, so what it
// has played runs ahead of the clock by up to a block and then stands still. A sound card takes
// it in short periods as the clock runs; so does the null output here, by a listener on its
// monitor that asks for a 10 ms latency. The listener keeps what it hears in heardPath(), as
// 16-bit mono samples at HeardRate.
class PrivateSoundServer
{
public:
    static constexpr int HeardRate = 16000;

    ~PrivateSoundServer()
    {
        for (QProcess *process : { m_listener.get(), m_server.get() }) {
            if (!process)
                continue;
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
        }
    }

    static bool available()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty()
            && !pactl().isEmpty() && !parec().isEmpty();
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
        m_listener = std::make_unique<QProcess>();
        m_listener->setStandardOutputFile(heardPath());
        m_listener->start(parec(),
            { QStringLiteral("-s"), address(), QStringLiteral("--device=nullsink.monitor"),
                QStringLiteral("--latency-msec=10"), QStringLiteral("--format=s16ne"),
                QStringLiteral("--channels=1"),
                QStringLiteral("--rate=") + QString::number(HeardRate) });
        if (!m_listener->waitForStarted())
            return QStringLiteral("parec: ") + m_listener->errorString();
        waited.restart();
        while (pactlOutput(
            { QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("source-outputs") })
                   .trimmed()
                   .isEmpty()) {
            if (m_listener->state() == QProcess::NotRunning || waited.elapsed() > 20000)
                return QStringLiteral("parec did not connect to the null output");
            QTest::qWait(50);
        }
        qputenv("PULSE_SERVER", address().toLocal8Bit());
        return QString();
    }

    QString heardPath() const { return m_folder.filePath(QStringLiteral("heard.raw")); }

private:
    static QString pactl() { return QStandardPaths::findExecutable(QStringLiteral("pactl")); }
    static QString parec() { return QStandardPaths::findExecutable(QStringLiteral("parec")); }
    QString address() const
    {
        return QStringLiteral("unix:") + m_folder.filePath(QStringLiteral("native"));
    }
    bool answers() const { return pactlSucceeds({ QStringLiteral("info") }); }
    QByteArray pactlOutput(const QStringList &arguments) const
    {
        QProcess process;
        process.start(pactl(), QStringList { QStringLiteral("-s"), address() } + arguments);
        return process.waitForFinished(5000) ? process.readAllStandardOutput() : QByteArray();
    }
    bool pactlSucceeds(const QStringList &arguments) const
    {
        QProcess process;
        process.start(pactl(), QStringList { QStringLiteral("-s"), address() } + arguments);
        return process.waitForFinished(5000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
    }

    QTemporaryDir m_folder;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_listener;
};

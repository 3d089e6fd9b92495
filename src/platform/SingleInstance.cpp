/*
 * Keeps one running copy of the program per user with a QLockFile, and lets later copies pass it
 * one-line requests over a QLocalServer named by the lock path plus ".socket". The holder calls
 * claim() and then listen(); a run whose claim() fails calls send() instead. The exchange is one
 * UTF-8 line each way: the request, then Handled once the callback has returned.
 */
#include "platform/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace {

// The only reply that send() counts as success.
const QByteArray Handled = QByteArrayLiteral("ok\n");

} // namespace

SingleInstance::SingleInstance(const QString &lockFilePath)
    : m_socketName(lockFilePath + QStringLiteral(".socket"))
    , m_lock(lockFilePath)
{
    // A held lock is never stale: the holder is alive as long as the lock file names its process.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::lockFileInRuntimeFolder(const QString &name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + u'/' + name;
}

bool SingleInstance::claim()
{
    // tryLock(0) does not wait: it fails at once while another live process holds the lock.
    return m_lock.isLocked() || m_lock.tryLock(0);
}

bool SingleInstance::listen(std::function<void(const QString &request)> received)
{
    if (!m_lock.isLocked())
        return false;
    // A second call keeps the server already listening, with its first callback.
    if (m_server)
        return true;
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a run that crashed: the lock is ours, so nobody listens on it.
    QLocalServer::removeServer(m_socketName);
    if (!server->listen(m_socketName))
        return false;
    QLocalServer *listening = server.get();
    QObject::connect(listening, &QLocalServer::newConnection, listening, [listening, received] {
        while (QLocalSocket *socket = listening->nextPendingConnection()) {
            QObject::connect(
                socket, &QLocalSocket::disconnected, socket, &QLocalSocket::deleteLater);
            // Waits until a whole line has arrived; the reply is written only after received
            // returns, and that reply is what send() waits for.
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, received] {
                if (!socket->canReadLine())
                    return;
                const QString request = QString::fromUtf8(socket->readLine()).trimmed();
                if (received)
                    received(request);
                socket->write(Handled);
                socket->flush();
            });
        }
    });
    m_server = std::move(server);
    return true;
}

bool SingleInstance::send(const QString &request, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    // The run that holds the lock may still be starting: it listens once its windows exist.
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(m_socketName);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        // With less than one pause left, gives up rather than sleeping past the deadline.
        if (deadline.remainingTime() < 100)
            return false;
        QThread::msleep(100);
    }
    socket.write(request.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return false;
    QByteArray answer;
    // The reply may arrive in pieces, so reading goes on until a newline or until the deadline.
    while (!answer.endsWith('\n')) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
        answer += socket.readAll();
    }
    return answer == Handled;
}

#pragma once

#include <QLockFile>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

// Tells whether another run of the same program holds the program's lock: a lock file in the
// user's runtime folder. The lock is held from a successful claim() until the object is
// destroyed; a lock left behind by a program that crashed is taken over.
//
// The run that holds the lock can take requests from later runs: it listens on a local socket
// beside the lock file, and a later run, which must end, hands its request over instead.
class SingleInstance final
{
public:
    explicit SingleInstance(const QString &lockFilePath);
    ~SingleInstance();

    // The lock file `name` in the user's runtime folder.
    static QString lockFileInRuntimeFolder(const QString &name);

    // True when this run now holds the lock (or already held it); false when another holds it.
    bool claim();

    // After a successful claim: each request a later run sends is given to `received` on this
    // thread's event loop; the sender learns that it arrived once `received` has returned.
    // False when the socket cannot be set up (later runs then cannot reach this one).
    bool listen(std::function<void(const QString &request)> received);

    // From a run that could not claim the lock: hands `request` (one line of text) to the run
    // that holds it and waits, at most `timeoutMs`, until it has been handled there. False
    // when that run does not listen or does not answer in time.
    bool send(const QString &request, int timeoutMs = 3000) const;

private:
    QString m_socketName;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

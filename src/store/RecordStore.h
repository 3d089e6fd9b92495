#pragma once

#include "store/RecordSet.h"
#include "store/StoreSchema.h"

#include <QString>
#include <QVariantList>

#include <memory>

class StoreConnection;

// One connection to one password-protected store file (word.mdb, sample.mdb, MemAid.mdb).
// A program opens each file once and keeps the connection for its run; every operation opens
// its own record set on it and releases it before returning.
//
// SQL is SQLite's dialect; values go in as bound "?" parameters, in order, never pasted into
// the text. Text columns compare and sort without regard to (ASCII) letter case. Two programs
// may hold the same file open: writes wait up to the busy timeout for the other's lock.
class RecordStore final
{
public:
    RecordStore();
    ~RecordStore();
    RecordStore(const RecordStore &) = delete;
    RecordStore &operator=(const RecordStore &) = delete;

    // Opens an existing store file, never creating one, and checks the password against it.
    // A file whose permissions allow no writing is opened read-only: reading works, every
    // change fails with the read-only message.
    bool open(const QString &filePath, const QString &password);
    bool isOpen() const;
    bool isReadOnly() const;
    void close();
    QString filePath() const;
    // The last failure of this store or of a record set opened on it, in Chinese; empty after
    // an operation that succeeded.
    QString errorMessage() const;
    // errorMessage(), or a general one when the store recorded none: what to tell the user
    // after an operation failed.
    QString failureMessage() const;
    // How long a write waits for another program's lock, in milliseconds (default 5000).
    void setBusyTimeout(int milliseconds);

    // nullptr on failure, with errorMessage() set.
    std::unique_ptr<RecordSet> openRecordSet(const QString &sql, const QVariantList &values = {});
    // For statements that return no rows (UPDATE, DELETE, INSERT).
    bool execute(const QString &sql, const QVariantList &values = {});
    // Ends the transaction a "BEGIN" opened, as "COMMIT" does, but keeps errorMessage() as the
    // statements inside it left it when the end itself succeeds: the failure of a read wrapped
    // in a transaction stays what the user is told.
    bool commitKeepingError();

    // A write transaction takes the file's write lock as it begins (waiting up to the busy
    // timeout for another program's), so that what is read inside it stays true until it
    // commits: a check and the change it allows are one step for every program on the file.
    bool beginWrite();
    // A COMMIT that fails undoes the transaction; errorMessage() keeps the commit's failure.
    bool commit();
    // Undoes the open transaction, if any. The engine ends a transaction by itself after some
    // failures (a full disk); either way errorMessage() keeps the failure that led here.
    void rollback();
    bool inTransaction() const;

    // Setup only: makes a new, empty store of the given kind, encrypted with the password.
    // Refuses to touch an existing file; leaves no file behind when it fails.
    static bool create(
        const QString &filePath, const QString &password, StoreKind kind, QString *error);

private:
    std::shared_ptr<StoreConnection> m_connection;
    int m_busyTimeout = 5000;
};

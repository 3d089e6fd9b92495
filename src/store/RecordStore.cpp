#include "store/RecordStore.h"

#include "store/StoreConnection.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

namespace {

// Root may write anything, so access() says little; the permission bits say what the owner of
// the file meant. Either refusing makes the store read-only.
bool isWritableFile(const QFileInfo &info)
{
    const QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return info.isWritable() && (info.permissions() & anyWrite) != 0;
}

// Keys a fresh handle; the password's bytes are wiped from our copy at once.
int applyKey(sqlite3 *db, const QString &password)
{
    QByteArray key = password.toUtf8();
    const int rc = sqlite3_key(db, key.constData(), int(key.size()));
    key.fill('\0');
    return rc;
}

enum class Access { ReadWrite, ReadOnly, Immutable };

// Opens without ever creating, keys the handle and reads the schema, which is what proves the
// key: under a wrong one the file looks like noise. Leaves *db for the caller to close.
int openKeyed(const QString &filePath, const QString &password, Access access, int busyTimeout,
    sqlite3 **db, qint64 *schemaEntries)
{
    QByteArray name = QFile::encodeName(filePath);
    int flags = access == Access::ReadWrite ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    flags |= SQLITE_OPEN_NOMUTEX;
    if (access == Access::Immutable) {
        name = QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath()).toEncoded()
            + "?immutable=1";
        flags |= SQLITE_OPEN_URI;
    }
    int rc = sqlite3_open_v2(name.constData(), db, flags, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(*db, 1);
        sqlite3_busy_timeout(*db, busyTimeout);
        rc = applyKey(*db, password);
    }
    if (rc == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        rc = sqlite3_prepare_v2(*db, "SELECT count(*) FROM sqlite_master", -1, &statement, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW) {
                *schemaEntries = sqlite3_column_int64(statement, 0);
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(statement);
    }
    return rc;
}

} // namespace

RecordStore::RecordStore()
    : m_connection(std::make_shared<StoreConnection>(QString()))
{ }

RecordStore::~RecordStore()
{
    close();
}

bool RecordStore::open(const QString &filePath, const QString &password)
{
    close();
    // A fresh connection object: record sets of an earlier file keep the old, closed one.
    m_connection = std::make_shared<StoreConnection>(filePath);
    const QFileInfo info(filePath);
    if (!info.exists()) {
        m_connection->setError(StoreMessage::missingFile(filePath));
        return false;
    }
    if (!info.isFile()) {
        m_connection->setError(StoreMessage::cannotOpen(filePath));
        return false;
    }
    // A file we may write in a folder we may not is read only too: writing needs the journal
    // files beside it.
    const bool folderWritable = QFileInfo(info.absolutePath()).isWritable();
    const bool readOnly = !isWritableFile(info) || !folderWritable;

    sqlite3 *db = nullptr;
    qint64 schemaEntries = 0;
    int rc = openKeyed(filePath, password, readOnly ? Access::ReadOnly : Access::ReadWrite,
        m_busyTimeout, &db, &schemaEntries);
    if ((rc & 0xff) == SQLITE_CANTOPEN && readOnly) {
        // A file left in WAL mode needs its shared-memory file beside it; in a folder we may
        // not write to, it can only be read as unchanging.
        sqlite3_close(db);
        db = nullptr;
        rc = openKeyed(filePath, password, Access::Immutable, m_busyTimeout, &db, &schemaEntries);
    }
    if (rc != SQLITE_OK) {
        m_connection->fail(rc, db);
        if ((rc & 0xff) == SQLITE_CANTOPEN && readOnly)
            m_connection->setError(StoreMessage::readOnlyFolder(filePath));
        sqlite3_close(db);
        return false;
    }
    if (schemaEntries == 0) {
        // An empty file reads as an empty database under any key; it is no store of ours.
        m_connection->setError(StoreMessage::notAStore(filePath));
        sqlite3_close(db);
        return false;
    }
    // Pages are decrypted as they enter the cache; 16 MiB keeps a walk over a large table
    // from decrypting the same pages again and again.
    sqlite3_exec(db, "PRAGMA cache_size=-16384", nullptr, nullptr, nullptr);
    if (!readOnly) {
        // WAL lets the other program read while this one writes. If the other program holds
        // the file in a way that blocks the switch, the file keeps its mode and still works.
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    }
    m_connection->attach(db, readOnly);
    m_connection->clearError();
    return true;
}

bool RecordStore::isOpen() const
{
    return m_connection->isOpen();
}

bool RecordStore::isReadOnly() const
{
    return m_connection->isOpen() && m_connection->isReadOnly();
}

void RecordStore::close()
{
    m_connection->close();
}

QString RecordStore::filePath() const
{
    return m_connection->isOpen() ? m_connection->filePath() : QString();
}

QString RecordStore::errorMessage() const
{
    return m_connection->errorMessage();
}

QString RecordStore::failureMessage() const
{
    const QString message = errorMessage();
    return message.isEmpty() ? QStringLiteral("数据库操作失败。") : message;
}

void RecordStore::setBusyTimeout(int milliseconds)
{
    m_busyTimeout = milliseconds;
    if (m_connection->isOpen())
        sqlite3_busy_timeout(m_connection->handle(), milliseconds);
}

std::unique_ptr<RecordSet> RecordStore::openRecordSet(
    const QString &sql, const QVariantList &values)
{
    m_connection->clearError();
    if (!m_connection->isOpen()) {
        m_connection->setError(StoreMessage::storeClosed());
        return nullptr;
    }
    std::unique_ptr<RecordSet> set(new RecordSet(m_connection));
    if (!set->load(sql, values)) {
        const QString error = m_connection->errorMessage();
        set.reset();
        m_connection->setError(error);
        return nullptr;
    }
    return set;
}

bool RecordStore::execute(const QString &sql, const QVariantList &values)
{
    m_connection->clearError();
    sqlite3_stmt *statement = m_connection->prepare(sql, values);
    if (statement == nullptr)
        return false;
    const bool done = m_connection->run(statement);
    sqlite3_finalize(statement);
    return done;
}

bool RecordStore::commitKeepingError()
{
    const QString earlier = m_connection->errorMessage();
    if (!execute(QStringLiteral("COMMIT")))
        return false;
    m_connection->setError(earlier);
    return true;
}

bool RecordStore::beginWrite()
{
    return execute(QStringLiteral("BEGIN IMMEDIATE"));
}

bool RecordStore::commit()
{
    if (execute(QStringLiteral("COMMIT")))
        return true;
    rollback();
    return false;
}

void RecordStore::rollback()
{
    if (!inTransaction())
        return;
    const QString failure = m_connection->errorMessage();
    execute(QStringLiteral("ROLLBACK"));
    m_connection->setError(failure);
}

bool RecordStore::inTransaction() const
{
    return m_connection->isOpen() && sqlite3_get_autocommit(m_connection->handle()) == 0;
}

bool RecordStore::create(
    const QString &filePath, const QString &password, StoreKind kind, QString *error)
{
    const auto failWith = [error](const QString &message) {
        if (error != nullptr)
            *error = message;
        return false;
    };
    if (password.isEmpty())
        return failWith(StoreMessage::emptyPassword());
    {
        // NewOnly makes the existence check and the creation one step.
        QFile file(filePath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            return failWith(QFileInfo::exists(filePath) ? StoreMessage::alreadyExists(filePath)
                                                        : StoreMessage::cannotCreate(filePath));
        }
    }

    StoreConnection connection(filePath);
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(
        QFile::encodeName(filePath).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        rc = applyKey(db, password);
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    const QStringList statements = storeSchema(kind);
    for (qsizetype i = 0; rc == SQLITE_OK && i < statements.size(); ++i)
        rc = sqlite3_exec(db, statements.at(i).toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        connection.fail(rc, db);
    const int closeRc = sqlite3_close(db);
    if (rc == SQLITE_OK && closeRc != SQLITE_OK) {
        rc = closeRc;
        connection.setError(StoreMessage::cannotCreate(filePath));
    }
    if (rc != SQLITE_OK) {
        QFile::remove(filePath);
        QFile::remove(filePath + QStringLiteral("-journal"));
        return failWith(connection.errorMessage());
    }
    return true;
}

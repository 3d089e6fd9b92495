#include "store/RecordStore.h"

#include "store/StoreConnection.h"

#include <QFile>
#include <QFileInfo>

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

} // namespace

RecordStore::RecordStore()
    : m_connection(std::make_shared<StoreConnection>(QString()))
{
}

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
    const bool readOnly = !isWritableFile(info);

    sqlite3 *db = nullptr;
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(QFile::encodeName(filePath).constData(), &db, flags, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, m_busyTimeout);
        rc = applyKey(db, password);
    }
    // Reading the schema is what proves the key: a wrong one makes the file look like noise.
    qint64 schemaEntries = 0;
    if (rc == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &statement, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW) {
                schemaEntries = sqlite3_column_int64(statement, 0);
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(statement);
    }
    if (rc != SQLITE_OK) {
        m_connection->fail(rc, db);
        sqlite3_close(db);
        return false;
    }
    if (schemaEntries == 0) {
        // An empty file reads as an empty database under any key; it is no store of ours.
        m_connection->setError(StoreMessage::notAStore(filePath));
        sqlite3_close(db);
        return false;
    }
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

void RecordStore::setBusyTimeout(int milliseconds)
{
    m_busyTimeout = milliseconds;
    if (m_connection->isOpen())
        sqlite3_busy_timeout(m_connection->handle(), milliseconds);
}

std::unique_ptr<RecordSet> RecordStore::openRecordSet(const QString &sql, const QVariantList &values)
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

bool RecordStore::create(const QString &filePath, const QString &password, StoreKind kind,
                         QString *error)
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
    int rc = sqlite3_open_v2(QFile::encodeName(filePath).constData(), &db, SQLITE_OPEN_READWRITE,
                             nullptr);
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

#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// The texts of the store's failures, in the words of the engine the programs were written for.
// The password never appears in any of them.
namespace StoreMessage {
QString missingFile(const QString &path);
QString notAStore(const QString &path);
// The store could not be opened, and the folder that holds it (or the file) may not be written:
// a store in WAL mode needs to make its -shm file beside it.
QString readOnlyFolder(const QString &path);
QString cannotOpen(const QString &path);
QString alreadyExists(const QString &path);
QString cannotCreate(const QString &path);
QString emptyPassword();
QString readOnly();
QString locked();
QString storeClosed();
QString noCurrentRecord();
QString columnNotFound(const QString &column);
QString notUpdatableQuery();
QString rowDeleted();
QString typeMismatch(const QString &column);
QString overflow(const QString &column);
QString fieldNotUpdatable(const QString &column);
QString tooFewParameters(int expected);
QString tooManyParameters(int expected);
QString invalidStatement();
QString charactersAfterStatement();
} // namespace StoreMessage

// One open store file, shared by its RecordStore and every record set opened on it; the sets
// report their failures here, so the store's errorMessage() is the last failure of either.
// Internal to src/store.
class StoreConnection final
{
public:
    explicit StoreConnection(const QString &filePath);
    ~StoreConnection();
    StoreConnection(const StoreConnection &) = delete;
    StoreConnection &operator=(const StoreConnection &) = delete;

    void attach(sqlite3 *db, bool readOnly);
    void close();
    sqlite3 *handle() const { return m_db; }
    bool isOpen() const { return m_db != nullptr; }
    bool isReadOnly() const { return m_readOnly; }
    QString filePath() const { return m_filePath; }

    QString errorMessage() const { return m_error; }
    void clearError() { m_error.clear(); }
    void setError(const QString &message) { m_error = message; }
    // Records the message for a failed SQLite call on this file; always returns false.
    bool fail(int resultCode);
    bool fail(int resultCode, sqlite3 *db);

    // Prepares exactly one statement and binds values to its "?" in order. On failure the
    // error is recorded and nullptr returned; the caller finalizes a returned statement.
    sqlite3_stmt *prepare(const QString &sql, const QVariantList &values = {});
    bool bindAll(sqlite3_stmt *statement, const QVariantList &values);
    // Steps a statement that returns no rows to its end and resets it.
    bool run(sqlite3_stmt *statement);

    static int bind(sqlite3_stmt *statement, int index, const QVariant &value);
    static QVariant columnValue(sqlite3_stmt *statement, int column);

private:
    QString describe(int resultCode, const QString &detail) const;

    QString m_filePath;
    sqlite3 *m_db = nullptr;
    bool m_readOnly = false;
    QString m_error;
};

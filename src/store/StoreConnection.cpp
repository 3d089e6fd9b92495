/*
 * Wraps one SQLite handle for a store file: it prepares exactly one statement at a time, binds
 * QVariant values to its positional parameters, runs statements to their end and turns column
 * values back into QVariants. Failures go through fail(), which picks the most specific result
 * code and has describe() turn it into one of the Chinese messages kept in m_error. The
 * RecordStore and its record sets read that shared message. The StoreMessage functions hold the
 * fixed texts that describe() and the callers use. attach() must hand over an open handle first;
 * until then, and after close(), prepare() reports the store as closed.
 */
#include "store/StoreConnection.h"

#include <sqlite3.h>

#include <cerrno>
#include <limits>

namespace StoreMessage {

QString missingFile(const QString &path)
{
    return QStringLiteral("找不到文件 '%1'。").arg(path);
}

QString notAStore(const QString &path)
{
    // describe() uses this one message for SQLITE_NOTADB, which covers both a wrong password and a
    // file that is no database.
    return QStringLiteral("不是有效的密码，或文件不是有效的数据库 '%1'。").arg(path);
}

QString cannotOpen(const QString &path)
{
    return QStringLiteral(
        "不能打开文件 '%1'。它已经被别的程序以独占方式打开，或没有查看数据的权限。")
        .arg(path);
}

QString readOnlyFolder(const QString &path)
{
    return QStringLiteral("程序文件夹是只读的，无法打开数据库：%1").arg(path);
}

QString alreadyExists(const QString &path)
{
    return QStringLiteral("文件 '%1' 已存在。").arg(path);
}

QString cannotCreate(const QString &path)
{
    return QStringLiteral("不能创建文件 '%1'。").arg(path);
}

QString emptyPassword()
{
    return QStringLiteral("密码不能为空。");
}

QString readOnly()
{
    return QStringLiteral("不能更新。数据库或对象为只读。");
}

QString locked()
{
    return QStringLiteral("不能更新；当前被锁定。");
}

QString storeClosed()
{
    return QStringLiteral("对象关闭时，不允许操作。");
}

QString noCurrentRecord()
{
    return QStringLiteral(
        "BOF 或 EOF 中有一个是“真”，或者当前的记录已被删除，所需的操作要求一个当前的记录。");
}

QString columnNotFound(const QString &column)
{
    return QStringLiteral("在对应所需名称或序数的集合中，未找到项目 '%1'。").arg(column);
}

QString notUpdatableQuery()
{
    return QStringLiteral("操作必须使用一个可更新的查询。");
}

QString rowDeleted()
{
    return QStringLiteral("行句柄引用了一个已删除的行或被标记为删除的行。");
}

QString typeMismatch(const QString &column)
{
    return QStringLiteral("字段 '%1' 的数据类型不匹配。").arg(column);
}

QString overflow(const QString &column)
{
    return QStringLiteral("字段 '%1' 的数值溢出。").arg(column);
}

QString fieldNotUpdatable(const QString &column)
{
    return QStringLiteral("不能更新 '%1'；字段不可更新。").arg(column);
}

QString tooFewParameters(int expected)
{
    return QStringLiteral("参数不足，期待是 %1。").arg(expected);
}

QString tooManyParameters(int expected)
{
    return QStringLiteral("参数过多，期待是 %1。").arg(expected);
}

QString invalidStatement()
{
    return QStringLiteral("无效的 SQL 语句；期待 'DELETE'、'INSERT'、'SELECT' 或 'UPDATE'。");
}

QString charactersAfterStatement()
{
    return QStringLiteral("在 SQL 语句结尾之后找到字符。");
}

} // namespace StoreMessage

StoreConnection::StoreConnection(const QString &filePath)
    : m_filePath(filePath)
{ }

StoreConnection::~StoreConnection()
{
    close();
}

void StoreConnection::attach(sqlite3 *db, bool readOnly)
{
    // Closing first releases any handle attached before, so a second attach never leaks one.
    close();
    m_db = db;
    m_readOnly = readOnly;
}

void StoreConnection::close()
{
    if (m_db == nullptr)
        return;
    // Record sets finalize their statements when released; _v2 defers the close until then.
    sqlite3_close_v2(m_db);
    // With m_db cleared, a later close() and the destructor's close() do nothing.
    m_db = nullptr;
}

bool StoreConnection::fail(int resultCode)
{
    // The two-argument form takes a handle other than the attached one, or nullptr.
    return fail(resultCode, m_db);
}

bool StoreConnection::fail(int resultCode, sqlite3 *db)
{
    // Without a handle there is no engine text, so detail stays empty and the code passed in is
    // used as it is.
    const QString detail = db != nullptr ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    const int extended = db != nullptr ? sqlite3_extended_errcode(db) : resultCode;
    // The handle's extended code is kept only when its low byte matches the code passed in. For
    // SQLITE_CONSTRAINT (19) with SQLITE_CONSTRAINT_UNIQUE (2067), 2067 & 0xff is 19, so 2067 is
    // kept and the duplicate-value message follows.
    int code = (extended & 0xff) == (resultCode & 0xff) ? extended : resultCode;
    // A write the file system refused for want of room comes as an I/O error when nothing of
    // it could be written; it is a full disk all the same.
    if ((code & 0xff) == SQLITE_IOERR && db != nullptr) {
        // The operating system's error number from the failed I/O; EDQUOT is an exhausted quota.
        const int systemError = sqlite3_system_errno(db);
        if (systemError == ENOSPC || systemError == EDQUOT)
            code = SQLITE_FULL;
    }
    m_error = describe(code, detail);
    // Returning false lets a caller write "return fail(rc);".
    return false;
}

QString StoreConnection::describe(int resultCode, const QString &detail) const
{
    // The part of SQLite's message after "...: " names the table, column or constraint.
    const QString subject = detail.section(QStringLiteral(": "), 1).trimmed();
    // The outer switch looks at the primary code only. The inner constraint switch compares the
    // full code, so it matches only when fail() kept the extended one.
    switch (resultCode & 0xff) {
    case SQLITE_READONLY:
        return StoreMessage::readOnly();
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return StoreMessage::locked();
    case SQLITE_NOTADB:
        return StoreMessage::notAStore(m_filePath);
    case SQLITE_CORRUPT:
        return QStringLiteral("无法识别的数据库格式 '%1'。").arg(m_filePath);
    case SQLITE_CANTOPEN:
        return StoreMessage::cannotOpen(m_filePath);
    case SQLITE_FULL:
        return QStringLiteral("磁盘已满，不能写入 '%1'。").arg(m_filePath);
    case SQLITE_IOERR:
        return QStringLiteral("磁盘或网络错误。");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return StoreMessage::cannotOpen(m_filePath);
    case SQLITE_TOOBIG:
        return QStringLiteral("字段太小，不能接受所要添加的数据的数量。");
    case SQLITE_CONSTRAINT:
        switch (resultCode) {
        case SQLITE_CONSTRAINT_NOTNULL:
            return QStringLiteral("字段 '%1' 不能包含 Null 值。").arg(subject);
        case SQLITE_CONSTRAINT_CHECK:
            return QStringLiteral(
                "字段太小，不能接受所要添加的数据的数量。试着插入或粘贴较少的数据。");
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
            return QStringLiteral(
                "由于将在索引、主关键字、或关系中创建重复的值，请求对表的改变没有成功。");
        // A plain SQLITE_CONSTRAINT lands here, with the engine's own text in brackets.
        default:
            return QStringLiteral("违反了约束，不能更新（%1）。").arg(detail);
        }
    case SQLITE_ERROR:
        if (detail.startsWith(QLatin1String("no such table")))
            return QStringLiteral("找不到输入表或查询 '%1'。").arg(subject);
        if (detail.startsWith(QLatin1String("no such column")))
            return QStringLiteral("找不到字段 '%1'。").arg(subject);
        return QStringLiteral("SQL 语句错误（%1）。").arg(detail);
    default:
        return QStringLiteral("数据库操作失败（%1）。").arg(detail);
    }
}

sqlite3_stmt *StoreConnection::prepare(const QString &sql, const QVariantList &values)
{
    // Without a handle the engine is never called.
    if (m_db == nullptr) {
        m_error = StoreMessage::storeClosed();
        return nullptr;
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    const char *tail = nullptr;
    // The length is passed explicitly, and tail points into text, which must stay alive through
    // the loop below.
    const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &statement, &tail);
    if (rc != SQLITE_OK) {
        fail(rc);
        return nullptr;
    }
    // SQL that is empty or holds only comments prepares without error but yields no statement.
    if (statement == nullptr) {
        m_error = StoreMessage::invalidStatement();
        return nullptr;
    }
    // Only blanks, comments and semicolons may follow the one statement.
    const char *const end = text.constData() + text.size();
    // Each remaining piece is prepared in turn. A trailing ";" or comment yields no statement and
    // moves tail on, and a piece that yields a statement or fails to parse is a second statement.
    // If tail does not move, the loop stops.
    while (tail != nullptr && tail < end) {
        sqlite3_stmt *next = nullptr;
        const char *nextTail = nullptr;
        const int nextRc = sqlite3_prepare_v2(m_db, tail, int(end - tail), &next, &nextTail);
        if (nextRc != SQLITE_OK || next != nullptr) {
            // sqlite3_finalize on nullptr does nothing, so next may be empty here.
            sqlite3_finalize(next);
            sqlite3_finalize(statement);
            m_error = StoreMessage::charactersAfterStatement();
            return nullptr;
        }
        if (nextTail == tail)
            break;
        tail = nextTail;
    }
    if (!bindAll(statement, values)) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return statement;
}

bool StoreConnection::bindAll(sqlite3_stmt *statement, const QVariantList &values)
{
    const int expected = sqlite3_bind_parameter_count(statement);
    // The count must match exactly: a statement with two "?" and three values gives
    // tooManyParameters(2).
    if (values.size() < expected) {
        m_error = StoreMessage::tooFewParameters(expected);
        return false;
    }
    if (values.size() > expected) {
        m_error = StoreMessage::tooManyParameters(expected);
        return false;
    }
    for (int i = 0; i < expected; ++i) {
        // SQLite numbers its parameters from 1.
        const int rc = bind(statement, i + 1, values.at(i));
        if (rc != SQLITE_OK)
            return fail(rc);
    }
    return true;
}

bool StoreConnection::run(sqlite3_stmt *statement)
{
    int rc;
    // Any rows are stepped over and dropped, so a SELECT passed here runs but returns nothing.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) { }
    // The statement is reset before the result is checked, so it can be reused or finalized
    // whether or not the step failed; the reported code is the step's.
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE)
        return fail(rc);
    return true;
}

int StoreConnection::bind(sqlite3_stmt *statement, int index, const QVariant &value)
{
    // Both an invalid and a null QVariant bind as SQL NULL.
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong number = value.toULongLong();
        // A value above the 64-bit signed maximum cannot be an SQLite integer, so it goes in as a
        // double and loses precision: 2^63 becomes 9.223372036854775808e18.
        if (number > qulonglong(std::numeric_limits<qint64>::max()))
            return sqlite3_bind_double(statement, index, double(number));
        return sqlite3_bind_int64(statement, index, qint64(number));
    }
    case QMetaType::Float:
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because bytes is destroyed
        // when this function returns.
        return sqlite3_bind_blob(
            statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    default: {
        // Every other type goes in as UTF-8 text from QVariant::toString().
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text(
            statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

QVariant StoreConnection::columnValue(sqlite3_stmt *statement, int column)
{
    // The type is the storage class of this row's value, not the column's declared type: integers
    // come back as qlonglong, and NULL as an invalid QVariant.
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_TEXT:
        // The length comes from sqlite3_column_bytes, so text holding NUL characters is kept
        // whole.
        return QVariant(QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
            sqlite3_column_bytes(statement, column)));
    case SQLITE_BLOB:
        return QVariant(
            QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, column)),
                sqlite3_column_bytes(statement, column)));
    default:
        return QVariant();
    }
}

/*
 * Runs one query and walks its rows with a cursor, reading and changing them through a
 * StoreConnection it shares with other sets. load asks SelectShape whether the query covers one
 * table; if every result column is a plain column of that table, loadKeyed collects the rowids at
 * once and currentValues reads each row lazily by rowid through m_rowStatement, caching the row at
 * the cursor. Any other query goes through loadRows, which reads every row into m_staticRows when
 * the set opens. Edits gather in m_pending through setField and convertForColumn, and savePending
 * writes them as one INSERT or UPDATE through cachedStatement. Moving the cursor, AddNew and
 * release all call savePending first.
 */
#include "store/RecordSet.h"

#include "store/SelectShape.h"
#include "store/StoreConnection.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Doubles each embedded double quote and wraps the result in double quotes, so my"col becomes
// "my""col" and can be placed in SQL as an identifier.
QString quotedName(QString name)
{
    return u'"' + name.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Strings and byte arrays are trimmed and parsed, and other types are converted only if QVariant
// can convert them. Returns false for unparsable text and for infinite or NaN results; for example
// " 12.5 " gives 12.5, while "abc" is refused.
bool toNumber(const QVariant &value, double *number)
{
    bool ok = false;
    switch (value.typeId()) {
    case QMetaType::QString:
        *number = value.toString().trimmed().toDouble(&ok);
        break;
    case QMetaType::QByteArray:
        *number = value.toByteArray().trimmed().toDouble(&ok);
        break;
    default:
        if (value.canConvert<double>())
            *number = value.toDouble(&ok);
        break;
    }
    return ok && std::isfinite(*number);
}

} // namespace

// The connection is shared with the store, so closing or reopening the store makes usable() refuse
// this set.
RecordSet::RecordSet(std::shared_ptr<StoreConnection> connection)
    : m_connection(std::move(connection))
{ }

// Pending changes are saved here too, through release.
RecordSet::~RecordSet()
{
    release();
}

// Reads the connection's message, which is shared with the store and every set on it, so it shows
// the last failure of any of them.
QString RecordSet::errorMessage() const
{
    return m_connection->errorMessage();
}

// Errors are cleared only on success, so a failed load leaves its message for openRecordSet to
// pass on.
bool RecordSet::load(const QString &sql, const QVariantList &values)
{
    const SelectShape shape(sql);
    // Order of attempts: an editable keyed load, then the keyed query read as plain rows, then the
    // caller's SQL unchanged when the keyed query cannot even be prepared.
    if (shape.isSingleTable()) {
        switch (loadKeyed(shape, values)) {
        case KeyedLoad::Loaded:
            m_connection->clearError();
            return true;
        case KeyedLoad::Failed:
            return false;
        case KeyedLoad::NotKeyable:
            break;
        }
        // Not editable after all (an expression, an aggregate, a view): still keep the
        // added ordering so plain queries list rows in the order they were added.
        if (sqlite3_stmt *statement = m_connection->prepare(shape.keyedQuery(), values)) {
            // The keyed query's last column is the rowid; passing count minus one keeps it out of
            // the rows and out of m_columns.
            const bool loaded = loadRows(statement, sqlite3_column_count(statement) - 1);
            sqlite3_finalize(statement);
            if (loaded)
                m_connection->clearError();
            return loaded;
        }
    }
    sqlite3_stmt *statement = m_connection->prepare(sql, values);
    if (statement == nullptr)
        return false;
    const bool loaded = loadRows(statement, sqlite3_column_count(statement));
    sqlite3_finalize(statement);
    if (loaded)
        m_connection->clearError();
    return loaded;
}

// Prepares the row query directly rather than through the connection, so a failure here only means
// NotKeyable and is not reported. It must take exactly one parameter, which currentValues binds to
// a rowid. Failed is returned only when binding the caller's values or stepping the key query goes
// wrong.
RecordSet::KeyedLoad RecordSet::loadKeyed(const SelectShape &shape, const QVariantList &values)
{
    const QString rowSql = shape.rowQuery();
    sqlite3 *db = m_connection->handle();
    sqlite3_stmt *rowStatement = nullptr;
    const QByteArray rowText = rowSql.toUtf8();
    if (sqlite3_prepare_v2(db, rowText.constData(), int(rowText.size()), &rowStatement, nullptr)
            != SQLITE_OK
        || rowStatement == nullptr || sqlite3_bind_parameter_count(rowStatement) != 1) {
        sqlite3_finalize(rowStatement);
        return KeyedLoad::NotKeyable;
    }

    // Editable only when every column is a plain column of the one table.
    const int columnCount = sqlite3_column_count(rowStatement) - 1;
    QString table;
    for (int i = 0; i < columnCount; ++i) {
        const char *database = sqlite3_column_database_name(rowStatement, i);
        const char *tableName = sqlite3_column_table_name(rowStatement, i);
        const char *origin = sqlite3_column_origin_name(rowStatement, i);
        // A column with no origin (an expression such as a+1), a column from an attached database
        // or a column from a second table makes the whole set read-only.
        if (database == nullptr || tableName == nullptr || origin == nullptr
            || qstrcmp(database, "main") != 0
            || (i > 0 && table.compare(QString::fromUtf8(tableName), Qt::CaseInsensitive) != 0)) {
            sqlite3_finalize(rowStatement);
            return KeyedLoad::NotKeyable;
        }
        table = QString::fromUtf8(tableName);
    }
    // Zero columns leaves nothing to edit.
    if (columnCount <= 0) {
        sqlite3_finalize(rowStatement);
        return KeyedLoad::NotKeyable;
    }

    // The keys alone are quicker to get than the rows, when the query allows it.
    sqlite3_stmt *keyStatement = nullptr;
    // An empty key-only query means the shape has none; if one fails to prepare, the code falls
    // back silently to the keyed query.
    if (const QByteArray keyText = shape.keyOnlyQuery().toUtf8(); !keyText.isEmpty()) {
        if (sqlite3_prepare_v2(db, keyText.constData(), int(keyText.size()), &keyStatement, nullptr)
            != SQLITE_OK) {
            sqlite3_finalize(keyStatement);
            keyStatement = nullptr;
        }
    }
    if (keyStatement != nullptr) {
        // A bind failure here means the caller's values do not fit the query, so it is reported
        // rather than retried unkeyed.
        if (!m_connection->bindAll(keyStatement, values)) {
            sqlite3_finalize(keyStatement);
            sqlite3_finalize(rowStatement);
            return KeyedLoad::Failed;
        }
    } else {
        keyStatement = m_connection->prepare(shape.keyedQuery(), values);
    }
    if (keyStatement == nullptr) {
        // Let the query run unchanged, so its own error (if any) is the one reported.
        sqlite3_finalize(rowStatement);
        return KeyedLoad::NotKeyable;
    }
    // The rowid is read from the last column of either key statement.
    const int keyColumn = sqlite3_column_count(keyStatement) - 1;
    int rc;
    while ((rc = sqlite3_step(keyStatement)) == SQLITE_ROW)
        m_keys.push_back(sqlite3_column_int64(keyStatement, keyColumn));
    sqlite3_finalize(keyStatement);
    // A step error discards any keys already gathered, so the set never opens half-filled.
    if (rc != SQLITE_DONE) {
        m_connection->fail(rc);
        m_keys.clear();
        sqlite3_finalize(rowStatement);
        return KeyedLoad::Failed;
    }

    m_table = table;
    const QByteArray tableUtf8 = table.toUtf8();
    for (int i = 0; i < columnCount; ++i) {
        const char *origin = sqlite3_column_origin_name(rowStatement, i);
        const char *declared = sqlite3_column_decltype(rowStatement, i);
        // The autoincrement flag comes from the table's metadata for the source column; setField
        // uses it to refuse writes to that column.
        int autoIncrement = 0;
        sqlite3_table_column_metadata(db, "main", tableUtf8.constData(), origin, nullptr, nullptr,
            nullptr, nullptr, &autoIncrement);
        m_columns.append(QString::fromUtf8(sqlite3_column_name(rowStatement, i)));
        m_sourceColumns.append(QString::fromUtf8(origin));
        // A column with no declared type gets an empty string, which convertForColumn passes
        // through unconverted.
        m_declaredTypes.append(QString::fromUtf8(declared != nullptr ? declared : "").toUpper());
        m_autoIncrement.push_back(autoIncrement != 0);
    }
    // The set now owns the row statement; finalizeStatements releases it.
    m_rowStatement = rowStatement;
    m_keyed = true;
    m_editable = true;
    return KeyedLoad::Loaded;
}

// Reads every row at once; on a step error both the rows and the column names are emptied and the
// result of fail() is returned.
bool RecordSet::loadRows(sqlite3_stmt *statement, int columnCount)
{
    for (int i = 0; i < columnCount; ++i)
        m_columns.append(QString::fromUtf8(sqlite3_column_name(statement, i)));
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(columnCount);
        for (int i = 0; i < columnCount; ++i)
            row.append(StoreConnection::columnValue(statement, i));
        m_staticRows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        m_staticRows.clear();
        m_columns.clear();
        return m_connection->fail(rc);
    }
    return true;
}

// For keyed sets this includes an AddNew row that is not yet saved.
int RecordSet::RecordCount() const
{
    return int(m_keyed ? m_keys.size() : m_staticRows.size());
}

bool RecordSet::Eof() const
{
    // A deleted row is not Eof even when it was the last one: with 3 rows, deleting index 2 leaves
    // 2 keys and position 2, and only the following MoveNext reaches Eof.
    return !m_onDeletedRow && m_position >= RecordCount();
}

// Checks run in order: store closed, then read-only store, then a read-only query; with forChange
// false, only the first check applies. It is const but still sets the shared error.
bool RecordSet::usable(bool forChange) const
{
    if (m_released || !m_connection->isOpen()) {
        m_connection->setError(StoreMessage::storeClosed());
        return false;
    }
    if (forChange && m_connection->isReadOnly()) {
        m_connection->setError(StoreMessage::readOnly());
        return false;
    }
    if (forChange && !m_editable) {
        m_connection->setError(StoreMessage::notUpdatableQuery());
        return false;
    }
    return true;
}

// The cursor has no current row when it sits on a deleted row or at Eof.
bool RecordSet::hasCurrentRow() const
{
    return !m_onDeletedRow && m_position >= 0 && m_position < RecordCount();
}

bool RecordSet::hasPendingChanges() const
{
    return m_newRowUnsaved || !m_pending.isEmpty();
}

// On an empty set, position 0 equals RecordCount, so the set is at once at Eof.
bool RecordSet::MoveFirst()
{
    m_connection->clearError();
    if (!usable(false) || !savePending())
        return false;
    m_position = 0;
    m_onDeletedRow = false;
    return true;
}

bool RecordSet::MoveNext()
{
    m_connection->clearError();
    if (!usable(false))
        return false;
    if (m_onDeletedRow) {
        // Delete already left the cursor in front of the following row.
        m_onDeletedRow = false;
        return true;
    }
    // Moving past Eof fails.
    if (m_position >= RecordCount()) {
        m_connection->setError(StoreMessage::noCurrentRecord());
        return false;
    }
    if (!savePending())
        return false;
    ++m_position;
    return true;
}

// The target is computed in qint64 so that m_position plus a large rows value cannot overflow.
// Moving past the end is clamped to RecordCount, which is Eof.
bool RecordSet::Move(int rows)
{
    m_connection->clearError();
    if (!usable(false))
        return false;
    // Move(0) saves the current row's changes without moving.
    if (rows == 0) {
        if (!hasCurrentRow()) {
            m_connection->setError(StoreMessage::noCurrentRecord());
            return false;
        }
        return savePending();
    }
    if (Eof() && rows > 0) {
        m_connection->setError(StoreMessage::noCurrentRecord());
        return false;
    }
    // A deleted row sits between the rows at m_position - 1 and m_position.
    qint64 target = qint64(m_position) + rows;
    // After deleting row 2, m_position is 2: Move(1) targets 2, the row that followed, and
    // Move(-1) targets 1, the row before.
    if (m_onDeletedRow && rows > 0)
        target -= 1;
    if (target < 0) {
        m_connection->setError(StoreMessage::noCurrentRecord());
        return false;
    }
    if (!savePending())
        return false;
    m_position = int(std::min<qint64>(target, RecordCount()));
    m_onDeletedRow = false;
    return true;
}

bool RecordSet::MoveLast()
{
    m_connection->clearError();
    if (!usable(false))
        return false;
    // An empty set has no last row.
    if (RecordCount() == 0) {
        m_connection->setError(StoreMessage::noCurrentRecord());
        return false;
    }
    if (!savePending())
        return false;
    m_position = RecordCount() - 1;
    m_onDeletedRow = false;
    return true;
}

// Searches linearly and ignores letter case; with duplicate result names, the first one wins.
int RecordSet::columnIndex(const QString &column) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The caller must have checked hasCurrentRow. A keyed set reads at most one row per cursor
// position, and m_cachedPosition = -1 forces a reread. The statement is reset after each step so
// that it can be bound again.
const QVariantList &RecordSet::currentValues() const
{
    if (!m_keyed)
        return m_staticRows[size_t(m_position)];
    if (m_cachedPosition == m_position)
        return m_cachedValues;
    m_cachedPosition = m_position;
    m_cachedValues.clear();
    m_cachedRowMissing = false;
    // An unsaved AddNew row is always the last key and has nothing stored yet, so it reads as all
    // nulls.
    if (m_newRowUnsaved && m_position == RecordCount() - 1) {
        m_cachedValues.resize(m_columns.size());
        return m_cachedValues;
    }
    sqlite3_bind_int64(m_rowStatement, 1, m_keys[size_t(m_position)]);
    const int rc = sqlite3_step(m_rowStatement);
    if (rc == SQLITE_ROW) {
        for (int i = 0; i < m_columns.size(); ++i)
            m_cachedValues.append(StoreConnection::columnValue(m_rowStatement, i));
    } else {
        // Gone since the set opened (deleted through another set or program), or unreadable.
        m_cachedRowMissing = true;
        m_cachedValues.resize(m_columns.size());
        // On a real read error the cache is dropped, so the next call tries again instead of
        // returning nulls.
        if (rc != SQLITE_DONE) {
            m_connection->fail(rc);
            m_cachedPosition = -1;
        }
    }
    sqlite3_reset(m_rowStatement);
    return m_cachedValues;
}

QVariant RecordSet::Fields(const QString &column) const
{
    m_connection->clearError();
    if (!usable(false))
        return {};
    if (!hasCurrentRow()) {
        m_connection->setError(StoreMessage::noCurrentRecord());
        return {};
    }
    const int index = columnIndex(column);
    if (index < 0) {
        m_connection->setError(StoreMessage::columnNotFound(column));
        return {};
    }
    // A value set but not yet saved takes precedence, so a read after setField returns the
    // converted value.
    const auto pending = m_pending.constFind(index);
    if (pending != m_pending.constEnd())
        return pending.value();
    const QVariantList &values = currentValues();
    // The rowDeleted message is set only when the failed read did not already set its own error.
    if (m_keyed && m_cachedRowMissing) {
        if (m_connection->errorMessage().isEmpty())
            m_connection->setError(StoreMessage::rowDeleted());
        return {};
    }
    return values.at(index);
}

QString RecordSet::text(const QString &column) const
{
    const QVariant value = Fields(column);
    // Both the invalid QVariant of a failed Fields call and SQL NULL read as empty text.
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

// Matches substrings of the declared type, with INT checked first, so BIGINT and SMALLINT take the
// integer branch; NULL passes through for any column. For example, "2.5" in an INTEGER column is
// stored as 2, 40000 overflows a SMALLINT, -1 overflows a TINYINT, and 3e9 overflows a plain
// INTEGER, whose range is 32-bit.
bool RecordSet::convertForColumn(int column, const QVariant &value, QVariant *converted) const
{
    if (!value.isValid() || value.isNull()) {
        *converted = QVariant();
        return true;
    }
    const QString &type = m_declaredTypes.at(column);
    const QString &name = m_columns.at(column);
    if (type.contains(QLatin1String("INT"))) {
        double number = 0;
        if (!toNumber(value, &number)) {
            m_connection->setError(StoreMessage::typeMismatch(name));
            return false;
        }
        number = std::nearbyint(number); // halves to even, as the integer fields always did
        double low = std::numeric_limits<qint32>::min();
        double high = std::numeric_limits<qint32>::max();
        if (type.contains(QLatin1String("SMALLINT"))) {
            low = std::numeric_limits<qint16>::min();
            high = std::numeric_limits<qint16>::max();
        } else if (type.contains(QLatin1String("TINYINT"))) {
            low = 0;
            high = 255;
        } else if (type.contains(QLatin1String("BIGINT"))) {
            // These bounds stay inside the qint64 range, so the qlonglong cast below is always
            // defined.
            low = -9.2e18;
            high = 9.2e18;
        }
        if (number < low || number > high) {
            m_connection->setError(StoreMessage::overflow(name));
            return false;
        }
        *converted = QVariant(qlonglong(number));
        return true;
    }
    if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA"))
        || type.contains(QLatin1String("DOUB"))) {
        double number = 0;
        if (!toNumber(value, &number)) {
            m_connection->setError(StoreMessage::typeMismatch(name));
            return false;
        }
        *converted = QVariant(number);
        return true;
    }
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("TEXT"))
        || type.contains(QLatin1String("CLOB"))) {
        *converted = QVariant(value.toString());
        return true;
    }
    *converted = value;
    return true;
}

// Only the current row of an editable set can change. A later value for the same column replaces
// the earlier one in m_pending, and nothing reaches the store until savePending runs.
bool RecordSet::setField(const QString &column, const QVariant &value)
{
    m_connection->clearError();
    if (!usable(true))
        return false;
    if (!hasCurrentRow()) {
        m_connection->setError(StoreMessage::noCurrentRecord());
        return false;
    }
    const int index = columnIndex(column);
    if (index < 0) {
        m_connection->setError(StoreMessage::columnNotFound(column));
        return false;
    }
    if (m_autoIncrement[size_t(index)]) {
        m_connection->setError(StoreMessage::fieldNotUpdatable(m_columns.at(index)));
        return false;
    }
    QVariant converted;
    if (!convertForColumn(index, value, &converted))
        return false;
    m_pending.insert(index, converted);
    return true;
}

// Statements are cached by their SQL text; a reused one is reset and its bindings cleared before
// it is returned. The set owns them until finalizeStatements.
sqlite3_stmt *RecordSet::cachedStatement(const QString &sql)
{
    const auto found = m_statements.constFind(sql);
    if (found != m_statements.constEnd()) {
        sqlite3_reset(found.value());
        sqlite3_clear_bindings(found.value());
        return found.value();
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    const int rc = sqlite3_prepare_v2(
        m_connection->handle(), text.constData(), int(text.size()), &statement, nullptr);
    if (rc != SQLITE_OK) {
        m_connection->fail(rc);
        return nullptr;
    }
    m_statements.insert(sql, statement);
    return statement;
}

void RecordSet::finalizeStatements()
{
    for (sqlite3_stmt *statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
    m_statements.clear();
    sqlite3_finalize(m_rowStatement);
    m_rowStatement = nullptr;
}

// Columns are sorted so that the same set of changed columns always builds the same SQL text and
// reuses its cached statement. SQL uses the source column names, not result aliases. On failure,
// both m_pending and the unsaved-row flag stay as they were, so the save can be retried or
// cancelled.
bool RecordSet::savePending()
{
    if (!hasPendingChanges())
        return true;
    if (!usable(true))
        return false;

    QList<int> columns = m_pending.keys();
    std::sort(columns.begin(), columns.end());
    QStringList names;
    QVariantList values;
    for (int column : std::as_const(columns)) {
        names.append(quotedName(m_sourceColumns.at(column)));
        values.append(m_pending.value(column));
    }
    const QString table = quotedName(m_table);
    sqlite3 *db = m_connection->handle();

    if (m_newRowUnsaved) {
        QString sql;
        if (names.isEmpty()) {
            // An AddNew row with no fields set is inserted with the table's defaults.
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
        } else {
            QStringList marks;
            marks.fill(QStringLiteral("?"), names.size());
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, names.join(QStringLiteral(", ")),
                          marks.join(QStringLiteral(", ")));
        }
        sqlite3_stmt *statement = cachedStatement(sql);
        if (statement == nullptr || !m_connection->bindAll(statement, values)
            || !m_connection->run(statement))
            return false;
        // The placeholder key becomes the real rowid, so the row then reads back as stored,
        // defaults and autonumber included.
        m_keys.back() = sqlite3_last_insert_rowid(db);
        m_newRowUnsaved = false;
    } else {
        for (QString &name : names)
            name += QStringLiteral(" = ?");
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                .arg(table, names.join(QStringLiteral(", ")));
        // The rowid is bound last, matching the final ? after the SET list.
        values.append(QVariant(qlonglong(m_keys[size_t(m_position)])));
        sqlite3_stmt *statement = cachedStatement(sql);
        if (statement == nullptr || !m_connection->bindAll(statement, values)
            || !m_connection->run(statement))
            return false;
        // No row changed means the row was deleted elsewhere; the pending changes are kept.
        if (sqlite3_changes(db) == 0) {
            m_connection->setError(StoreMessage::rowDeleted());
            return false;
        }
    }
    m_pending.clear();
    // Drops the cached row, so the next read shows what the store now holds.
    m_cachedPosition = -1;
    return true;
}

// Only editable sets get this far, since usable(true) requires one. The placeholder key 0 marks
// the new row until savePending replaces it, and the earlier position is kept for CancelUpdate.
bool RecordSet::AddNew()
{
    m_connection->clearError();
    if (!usable(true) || !savePending())
        return false;
    m_positionBeforeAdd = m_position;
    m_keys.push_back(0);
    m_newRowUnsaved = true;
    m_position = RecordCount() - 1;
    m_onDeletedRow = false;
    m_cachedPosition = -1;
    return true;
}

bool RecordSet::Update()
{
    m_connection->clearError();
    // With nothing to save, Update only reports whether the set is open, so it succeeds on
    // read-only sets too.
    if (!hasPendingChanges())
        return usable(false);
    return savePending();
}

// With 5 rows and the cursor at 2, AddNew makes 6 keys at position 5, and CancelUpdate returns to
// 5 keys at position 2. The min keeps a position that was at Eof valid.
void RecordSet::CancelUpdate()
{
    m_pending.clear();
    if (m_newRowUnsaved) {
        m_keys.pop_back();
        m_newRowUnsaved = false;
        m_position = std::min(m_positionBeforeAdd, RecordCount());
        m_cachedPosition = -1;
    }
}

bool RecordSet::Delete()
{
    m_connection->clearError();
    if (!usable(true))
        return false;
    if (!hasCurrentRow()) {
        m_connection->setError(StoreMessage::noCurrentRecord());
        return false;
    }
    bool deleted = true;
    // An unsaved AddNew row has nothing in the store, so it is dropped without any SQL.
    if (m_newRowUnsaved) {
        m_newRowUnsaved = false;
    } else {
        sqlite3_stmt *statement = cachedStatement(
            QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quotedName(m_table)));
        if (statement == nullptr
            || !m_connection->bindAll(
                statement, { QVariant(qlonglong(m_keys[size_t(m_position)])) })
            || !m_connection->run(statement))
            return false;
        if (sqlite3_changes(m_connection->handle()) == 0) {
            m_connection->setError(StoreMessage::rowDeleted());
            deleted = false; // it is gone all the same
        }
    }
    // After the erase, m_position already indexes the row that followed, which is why MoveNext
    // only clears m_onDeletedRow.
    m_keys.erase(m_keys.begin() + m_position);
    m_pending.clear();
    m_onDeletedRow = true;
    m_cachedPosition = -1;
    return deleted;
}

// Runs only once: after it, usable() refuses the set as closed. The column names stay readable.
void RecordSet::release()
{
    if (m_released)
        return;
    // No clearing of the error here: the destructor runs this, and a caller may still want
    // the message of the failure that made it drop the set.
    if (hasPendingChanges() && !savePending())
        m_pending.clear(); // the store's errorMessage() tells what could not be saved
    finalizeStatements();
    m_keys.clear();
    m_staticRows.clear();
    m_cachedValues.clear();
    m_newRowUnsaved = false;
    m_released = true;
}

#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class SelectShape;
class StoreConnection;
struct sqlite3_stmt;

// The rows of one query, walked with a cursor. Method names follow the callers' usage.
//
// A query over one table (no join, grouping, DISTINCT or compound) whose columns are that
// table's own is editable; it is keyed by rowid: the set holds the keys from the moment it
// opens (RecordCount is exact at once) and reads a row's values when the cursor reaches it.
// Without an ordering clause its rows come in the order they were added. Any other query is
// read-only and its rows are read when it opens.
//
// Changes: setField changes the current row; the change is saved by Update, or when the
// cursor moves on (MoveFirst/MoveNext/Move/MoveLast), or by AddNew, or on release. AddNew
// appends a new current row, saved the same ways; once saved it reads back as stored,
// autonumber and defaults included. A failure returns false (a failed save leaves the
// cursor and the pending changes where they were) and sets the store's errorMessage().
class RecordSet final
{
public:
    ~RecordSet();
    RecordSet(const RecordSet &) = delete;
    RecordSet &operator=(const RecordSet &) = delete;

    int RecordCount() const;
    bool Eof() const;
    bool MoveFirst();
    bool MoveNext();
    // Moves rows forward (backward when negative) from the current row; past the last row
    // the set is at Eof. Moving before the first row fails and leaves the cursor.
    bool Move(int rows);
    bool MoveLast();

    // Column names ignore letter case. An unknown column, or no current row, gives an
    // invalid QVariant and sets errorMessage(). Numbers come as qlonglong or double.
    QVariant Fields(const QString &column) const;
    // The value as text; NULL, an unknown column and no current row read as empty.
    QString text(const QString &column) const;
    // True when the rows have this column (columns added in later versions may be absent).
    bool hasColumn(const QString &column) const { return columnIndex(column) >= 0; }
    // Numeric columns take numbers or numeric text (rounded to whole numbers for integer
    // columns, range-checked); anything else is refused with a type-mismatch message.
    bool setField(const QString &column, const QVariant &value);

    bool AddNew();
    bool Update();
    // Drops unsaved changes of the current row; an unsaved AddNew row disappears.
    void CancelUpdate();
    // Deletes the current row at once. The cursor stays on the deleted row until it moves:
    // MoveNext then lands on the row that followed it.
    bool Delete();

    // Saves pending changes and lets go of the rows. The destructor does the same.
    void release();

    bool isEditable() const { return m_editable; }
    QStringList columnNames() const { return m_columns; }
    QString errorMessage() const;

private:
    friend class RecordStore;
    explicit RecordSet(std::shared_ptr<StoreConnection> connection);
    bool load(const QString &sql, const QVariantList &values);
    enum class KeyedLoad { Loaded, NotKeyable, Failed };
    KeyedLoad loadKeyed(const SelectShape &shape, const QVariantList &values);
    bool loadRows(sqlite3_stmt *statement, int columnCount);

    bool usable(bool forChange) const;
    bool hasCurrentRow() const;
    bool hasPendingChanges() const;
    bool savePending();
    int columnIndex(const QString &column) const;
    const QVariantList &currentValues() const;
    bool convertForColumn(int column, const QVariant &value, QVariant *converted) const;
    sqlite3_stmt *cachedStatement(const QString &sql);
    void finalizeStatements();

    std::shared_ptr<StoreConnection> m_connection;
    bool m_released = false;
    bool m_editable = false;
    bool m_keyed = false;

    QStringList m_columns; // result column names as the query gives them
    QStringList m_sourceColumns; // the table column behind each result column (editable sets)
    QStringList m_declaredTypes; // upper case
    std::vector<bool> m_autoIncrement;
    QString m_table;

    std::vector<qint64> m_keys; // keyed sets: rowid of each row, in set order
    std::vector<QVariantList> m_staticRows; // read-only sets: the rows themselves
    int m_position = 0;
    bool m_onDeletedRow = false;
    bool m_newRowUnsaved = false; // the last key is an AddNew row not yet in the store
    int m_positionBeforeAdd = 0;
    QHash<int, QVariant> m_pending;

    sqlite3_stmt *m_rowStatement = nullptr;
    QHash<QString, sqlite3_stmt *> m_statements;
    mutable int m_cachedPosition = -1;
    mutable QVariantList m_cachedValues;
    mutable bool m_cachedRowMissing = false;
};

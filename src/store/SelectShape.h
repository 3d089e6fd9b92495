#pragma once

#include <QString>

// Reads the outline of a SELECT: whether it draws from one table alone (no join, grouping,
// DISTINCT or compound), and where its column list, table and ordering sit. A record set
// uses it to key such a query's rows by rowid. Strings, quoted names, comments and
// parenthesised subqueries are skipped over, so their contents never count.
class SelectShape final
{
public:
    explicit SelectShape(const QString &sql);

    bool isSingleTable() const { return m_singleTable; }

    // The query with "<table>.rowid" as an extra last column and as the last ordering term.
    // Rows that the query does not order therefore come back in the order they were added,
    // whatever index its WHERE clause uses. Empty when not single-table.
    QString keyedQuery() const;

    // Only the rowid column of keyedQuery(), so an index may answer alone. Empty when the
    // query has its own ordering, which might name a column alias of the left-out list.
    QString keyOnlyQuery() const;

    // The same columns for the one row whose rowid is bound to the single "?", rowid last.
    QString rowQuery() const;

private:
    QString m_sql;
    bool m_singleTable = false;
    qsizetype m_columnsBegin = 0; // just after SELECT [ALL]
    qsizetype m_fromBegin = 0; // at FROM
    qsizetype m_sourceBegin = 0; // the table name
    qsizetype m_sourceEnd = 0; // after the table name or its alias
    qsizetype m_tailEnd = 0; // before LIMIT, a final ";" or the end
    bool m_hasOrder = false;
    QString m_rowidName; // "<alias or table>.rowid"
};

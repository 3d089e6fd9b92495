/*
 * Splits a SELECT into tokens, keeps only those outside parentheses, and walks them to find where
 * the column list, the FROM source with its alias, and the tail before LIMIT or a trailing
 * semicolon begin and end. The constructor records these as offsets into the original text.
 * keyedQuery(), keyOnlyQuery() and rowQuery() then splice "<qualifier>.rowid" into slices of that
 * text. Any shape the walk cannot read leaves m_singleTable false, and all three builders then
 * return an empty string.
 */
#include "store/SelectShape.h"

#include <QList>

namespace {

// Quoted covers double-quoted, backquoted and bracketed names; String covers single-quoted
// literals only, so isName accepts the first but never the second.
enum class TokenKind { Word, Quoted, String, Symbol };

struct Token
{
    TokenKind kind;
    qsizetype begin;
    qsizetype end;
    int depth; // parentheses open before the token
};

bool isWordChar(QChar c)
{
    // Any non-ASCII character counts as part of a word, so a name in another script stays one
    // token.
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() > 0x7f;
}

// Returns false when a quote or comment is left open.
bool tokenize(const QString &sql, QList<Token> *tokens)
{
    const qsizetype n = sql.size();
    int depth = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            // The newline itself is left to be skipped as space; a comment on the last line simply
            // runs to the end.
            while (i < n && sql.at(i) != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            const qsizetype close = sql.indexOf(u"*/", i + 2);
            if (close < 0)
                return false;
            i = close + 2;
        } else if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            // A bracketed name closes at "]" and has no doubled form; in 'it''s' the second quote
            // is followed by a third, so j jumps past both and the string ends only at the last
            // one.
            const QChar closing = c == u'[' ? QChar(u']') : c;
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n)
                    return false;
                if (sql.at(j) == closing) {
                    // A doubled quote stands for itself inside the quotes.
                    if (closing != u']' && j + 1 < n && sql.at(j + 1) == closing) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // The token includes both quote characters.
            tokens->append({ c == u'\'' ? TokenKind::String : TokenKind::Quoted, i, j + 1, depth });
            i = j + 1;
        } else if (isWordChar(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(sql.at(j)))
                ++j;
            tokens->append({ TokenKind::Word, i, j, depth });
            i = j;
        } else {
            // Lowering before appending and raising after gives both parentheses of a pair the
            // depth outside them: in "count(*)" at top level, "(" and ")" are at 0 and "*" at 1.
            if (c == u')')
                --depth;
            tokens->append({ TokenKind::Symbol, i, i + 1, depth });
            if (c == u'(')
                ++depth;
            ++i;
        }
    }
    // Unbalanced parentheses make the shape unreadable, as an open quote does.
    return depth == 0;
}

} // namespace

SelectShape::SelectShape(const QString &sql)
    : m_sql(sql)
{
    QList<Token> all;
    if (!tokenize(sql, &all))
        return;
    // Dropping every nested token hides a FROM, comma or JOIN inside a subquery or a function's
    // arguments from the walk below.
    QList<Token> top;
    for (const Token &token : std::as_const(all)) {
        if (token.depth == 0)
            top.append(token);
    }
    // An index past the end gives an empty view, so every lookahead below compares false there.
    const auto text = [&](qsizetype index) {
        return index < top.size()
            ? QStringView(sql).sliced(top[index].begin, top[index].end - top[index].begin)
            : QStringView();
    };
    const auto isWord = [&](qsizetype index, QStringView word) {
        return index < top.size() && top[index].kind == TokenKind::Word
            && text(index).compare(word, Qt::CaseInsensitive) == 0;
    };
    const auto isAnyWord = [&](qsizetype index, std::initializer_list<QStringView> words) {
        for (QStringView word : words) {
            if (isWord(index, word))
                return true;
        }
        return false;
    };
    const auto isName = [&](qsizetype index) {
        return index < top.size()
            && (top[index].kind == TokenKind::Word || top[index].kind == TokenKind::Quoted);
    };

    if (!isWord(0, u"select"))
        return;
    qsizetype index = 1;
    // Adding a rowid column would make every row distinct, so DISTINCT is not keyed.
    if (isWord(index, u"distinct"))
        return;
    if (isWord(index, u"all"))
        ++index;
    m_columnsBegin = top[index - 1].end;

    qsizetype from = index;
    // The first FROM at depth 0; a FROM inside a parenthesised subquery never matches.
    while (from < top.size() && !isWord(from, u"from"))
        ++from;
    // A parenthesised source starts with a Symbol token, so isName refuses it.
    if (from >= top.size() || !isName(from + 1) || isWord(from + 1, u"select"))
        return;
    m_fromBegin = top[from].begin;
    m_sourceBegin = top[from + 1].begin;
    // The qualifier keeps the name as written, quotes included: "FROM [word list]" gives "[word
    // list].rowid".
    QString qualifier = text(from + 1).toString();
    index = from + 2;
    if (index < top.size() && text(index) == u".")
        return; // a schema-qualified name: not a form the callers send

    // Words that may follow the table and are not its alias.
    const std::initializer_list<QStringView> clauseWords = { u"where", u"order", u"limit", u"group",
        u"having", u"union", u"except", u"intersect", u"join", u"natural", u"left", u"right",
        u"full", u"inner", u"outer", u"cross", u"indexed", u"not", u"window", u"on", u"using" };
    // Both "FROM words AS w" and "FROM words w" make the qualifier "w"; in "FROM words WHERE ..."
    // the clause word is not taken as an alias.
    if (isWord(index, u"as")) {
        if (!isName(index + 1))
            return;
        qualifier = text(index + 1).toString();
        index += 2;
    } else if (isName(index) && !isAnyWord(index, clauseWords)) {
        qualifier = text(index).toString();
        ++index;
    }
    // rowQuery() copies only the text up to here, leaving out WHERE and everything after it.
    m_sourceEnd = top[index - 1].end;

    const std::initializer_list<QStringView> otherSources
        = { u"join", u"natural", u"left", u"right", u"full", u"inner", u"outer", u"cross", u"group",
              u"having", u"union", u"except", u"intersect", u"window", u"indexed" };
    // Anything after the last token is a comment; the added ordering must come before it.
    m_tailEnd = top.last().end;
    for (; index < top.size(); ++index) {
        // A top-level comma is a second table in the FROM list.
        if (top[index].kind == TokenKind::Symbol && text(index) == u",")
            return;
        if (isAnyWord(index, otherSources))
            return;
        if (isWord(index, u"order") && isWord(index + 1, u"by"))
            m_hasOrder = true;
        // LIMIT and any OFFSET stay in the tail, so the added ordering goes before them.
        if (isWord(index, u"limit")) {
            m_tailEnd = top[index].begin;
            break;
        }
        // A semicolon ends the query only when every remaining token is one; anything else is a
        // second statement.
        if (top[index].kind == TokenKind::Symbol && text(index) == u";") {
            for (qsizetype rest = index; rest < top.size(); ++rest) {
                if (text(rest) != u";")
                    return;
            }
            m_tailEnd = top[index].begin;
            break;
        }
    }
    m_rowidName = qualifier + QStringLiteral(".rowid");
    m_singleTable = true;
}

// For "SELECT a FROM t WHERE b = ? LIMIT 10" this gives "SELECT a , t.rowid FROM t WHERE b = ?
// ORDER BY t.rowid LIMIT 10"; with an existing ORDER BY the rowid becomes a further term after a
// comma, so it only settles ties.
QString SelectShape::keyedQuery() const
{
    if (!m_singleTable)
        return {};
    const QString body = m_sql.mid(m_fromBegin, m_tailEnd - m_fromBegin);
    return m_sql.left(m_fromBegin) + QStringLiteral(", ") + m_rowidName + u' ' + body
        + (m_hasOrder ? QStringLiteral(", ") : QStringLiteral(" ORDER BY ")) + m_rowidName + u' '
        + m_sql.mid(m_tailEnd);
}

QString SelectShape::keyOnlyQuery() const
{
    // For "SELECT a FROM t w WHERE b = ?" it gives "SELECT w.rowid FROM t w WHERE b = ? ORDER BY
    // w.rowid ", keeping the alias the WHERE may use.
    if (!m_singleTable || m_hasOrder)
        return {};
    return QStringLiteral("SELECT ") + m_rowidName + QStringLiteral(" FROM ")
        + m_sql.mid(m_sourceBegin, m_tailEnd - m_sourceBegin) + QStringLiteral(" ORDER BY ")
        + m_rowidName + u' ' + m_sql.mid(m_tailEnd);
}

QString SelectShape::rowQuery() const
{
    if (!m_singleTable)
        return {};
    // For "SELECT a, b FROM t WHERE c = ?" it gives "SELECT a, b , t.rowid FROM t WHERE t.rowid =
    // ?"; the original WHERE and its parameters are left out, so only the rowid is bound.
    return QStringLiteral("SELECT") + m_sql.mid(m_columnsBegin, m_fromBegin - m_columnsBegin)
        + QStringLiteral(", ") + m_rowidName + QStringLiteral(" FROM ")
        + m_sql.mid(m_sourceBegin, m_sourceEnd - m_sourceBegin) + QStringLiteral(" WHERE ")
        + m_rowidName + QStringLiteral(" = ?");
}

/*
 * Reads word lists laid out as tables (tab-separated, CSV, or Markdown with HTML rows inside it)
 * into import entries holding a word, phonetics, meaning and sentence. readTable splits each line
 * with cellsOf, or joins the lines of a quoted CSV field or an HTML row first. It takes column
 * roles from a first header row through headerRoles, or, when there is none or the rows outgrow
 * it, from what the cells hold through rolesFromCells, and then builds one entry per row. Lines
 * that are not rows are read as single entries through HeadwordLine, counted as headings or listed
 * as not understood. Both lists come back sorted by line number.
 */
#include "wordlists/ColumnTable.h"

#include "wordlists/EnglishText.h"
#include "wordlists/HeadwordLine.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <optional>

using namespace EnglishText;

namespace ColumnTable {

namespace {

// What a column holds. Ignore columns are split but dropped from the entry, and PartOfSpeech and
// Meaning cells both go into the meaning text.
enum class Role { Ignore, Word, Phonetics, PartOfSpeech, Meaning, Sentence, Translation };

// Header cells, lower case, in both languages.
Role headerRole(const QString &cell, bool *known)
{
    // Built once, on the first call, and shared by every later call. Because QHash::insert
    // replaces, a text listed twice keeps the role of its last insert.
    static const QHash<QString, Role> names = [] {
        QHash<QString, Role> table;
        const auto add = [&](Role role, std::initializer_list<const char16_t *> texts) {
            for (const char16_t *text : texts)
                table.insert(QString::fromUtf16(text), role);
        };
        add(Role::Word,
            { u"word", u"words", u"english", u"en", u"vocabulary", u"vocab", u"term", u"headword",
                u"head word", u"单词", u"英文", u"英语", u"词汇", u"词语", u"生词", u"front",
                u"expression", u"短语", u"英文单词", u"单词/短语", u"word/phrase" });
        add(Role::Phonetics,
            { u"phonetic", u"phonetics", u"pronunciation", u"ipa", u"symbol", u"音标", u"英音",
                u"美音", u"uk", u"us", u"发音", u"usphone", u"ukphone", u"phonetic symbol",
                u"英式音标", u"美式音标" });
        add(Role::PartOfSpeech, { u"pos", u"part of speech", u"词性", u"type", u"class" });
        add(Role::Meaning,
            { u"meaning", u"meanings", u"definition", u"definitions", u"translation", u"trans",
                u"chinese", u"cn", u"zh", u"中文", u"释义", u"词义", u"词意", u"意思", u"中文释义",
                u"解释", u"汉语", u"含义", u"back", u"mean", u"中文意思", u"翻译", u"中文翻译",
                u"词义/释义", u"汉语意思", u"义", u"意", u"中文意思" });
        add(Role::Sentence,
            { u"example", u"examples", u"sentence", u"sentences", u"例句", u"example sentence",
                u"eg", u"英文例句" });
        add(Role::Translation,
            { u"例句翻译", u"例句释义", u"sentence translation", u"example translation",
                u"例句中文", u"中文例句", u"例句意思" });
        add(Role::Ignore,
            { u"no", u"no.", u"id", u"#", u"序号", u"编号", u"rank", u"frequency", u"freq", u"词频",
                u"unit", u"单元", u"tags", u"tag", u"level", u"notes", u"note", u"备注", u"lesson",
                u"课", u"page", u"页码", u"star", u"星级", u"考频", u"频率", u"index", u"source",
                u"来源", u"count", u"次数" });
        return table;
    }();
    // Trailing colons (ASCII or full-width) and periods are chopped, so "Word:" and "WORD." both
    // find "word".
    QString key = simplified(cell).toLower();
    while (key.endsWith(u':') || key.endsWith(u'：') || key.endsWith(u'.'))
        key.chop(1);
    const auto found = names.constFind(key);
    *known = found != names.constEnd();
    if (*known)
        return *found;
    // "Chinese Meaning", "音标+释义", "例句翻译（中文）": what the name is about.
    const auto about = [&](std::initializer_list<const char16_t *> parts) {
        for (const char16_t *part : parts) {
            if (key.contains(QString::fromUtf16(part)))
                return true;
        }
        return false;
    };
    *known = true;
    if (about({ u"例句", u"example", u"sentence", u"_sen", u"sen_" }))
        return about({ u"翻译", u"trans", u"中文", u"释义", u"cn", u"zh", u"chinese" })
            ? Role::Translation
            : Role::Sentence;
    if (about({ u"释义", u"meaning", u"意思", u"translation", u"definition", u"词义", u"词意",
            u"中文", u"chinese" }))
        return Role::Meaning;
    if (about({ u"音标", u"phonetic", u"pronunciation" }))
        return Role::Phonetics;
    if (about({ u"单词", u"word", u"词汇" }))
        return Role::Word;
    if (about({ u"词性", u"part of speech" }))
        return Role::PartOfSpeech;
    *known = false;
    // An empty cell ends here too: its key matches no name and holds none of the parts.
    return Role::Ignore;
}

// The roles of a header row, when the row is one: every cell named, or all but one of three or
// more, and a word or meaning among them.
std::optional<QList<Role>> headerRoles(const QStringList &cells)
{
    QList<Role> roles;
    int known = 0;
    int filled = 0;
    bool wordOrMeaning = false;
    for (const QString &cell : cells) {
        bool isKnown = false;
        const Role role = headerRole(cell, &isKnown);
        roles << role;
        if (simplified(cell).isEmpty())
            continue;
        ++filled;
        known += isKnown;
        wordOrMeaning = wordOrMeaning || role == Role::Word || role == Role::Meaning;
    }
    // A row is rejected when it names neither a word nor a meaning, has no filled cell, names
    // fewer than half its filled cells, or has fewer than three filled cells and any of them
    // unnamed. For example, 3 named out of 4 filled passes (6 >= 4), but 1 named out of 2 fails.
    // Blank cells still get a role, so positions line up with the data cells.
    if (!wordOrMeaning || filled == 0 || known * 2 < filled || (filled < 3 && known < filled))
        return std::nullopt;
    // Only the first column named for the word holds it, and likewise for the sentence and its
    // translation ("word_sen", then "example").
    QSet<Role> seen;
    // A second Word, Sentence, Translation or Phonetics column becomes Ignore. Meaning and
    // PartOfSpeech columns may repeat, and all of them feed the meaning.
    for (Role &role : roles) {
        const bool single = role == Role::Word || role == Role::Sentence
            || role == Role::Translation || role == Role::Phonetics;
        if (single && seen.contains(role))
            role = Role::Ignore;
        seen.insert(role);
    }
    // A translation column before any sentence column is the word's meaning ("translation").
    bool sentenceSeen = false;
    bool meaningSeen = false;
    // A Meaning column becomes a Translation only after a sentence column and after an earlier
    // meaning. So "word, translation, example, translation" reads as Word, Meaning, Sentence,
    // Translation, while a lone meaning column placed after the sentence stays the meaning.
    for (Role &role : roles) {
        sentenceSeen = sentenceSeen || role == Role::Sentence;
        if (role == Role::Meaning && sentenceSeen && meaningSeen)
            role = Role::Translation;
        meaningSeen = meaningSeen || role == Role::Meaning;
    }
    return roles;
}

QString withoutBrackets(const QString &text)
{
    QString inner = simplified(text);
    // "英:/ðə/ 美:/ðiðə/", "UK [əˈbændən] US [əˈbændən]": the first transcription.
    static const QRegularExpression labelled(
        QStringLiteral("^(?:英|美|uk|us|bre|ame)\\s*[:：]?\\s*([\\[/][^\\]/]*[\\]/])"),
        QRegularExpression::CaseInsensitiveOption);
    // Example: "UK [əˈbændən] US [əˈbændən]" captures "[əˈbændən]", and the bracket step below
    // then leaves "əˈbændən".
    const QRegularExpressionMatch label = labelled.match(inner);
    if (label.hasMatch())
        inner = label.captured(1);
    // Only one matching pair is removed, so "[[x]]" comes out as "[x]".
    if (inner.size() >= 2
        && ((inner.front() == u'[' && inner.back() == u']')
            || (inner.front() == u'/' && inner.back() == u'/')))
        inner = inner.sliced(1, inner.size() - 2).trimmed();
    return inner;
}

bool isPhoneticsCell(const QString &cell)
{
    // There are three cases. If stripping changed the text, a label or brackets were present. If
    // brackets are still there, the cell had two layers, so it is stripped again. Otherwise only
    // the first space-separated token is tested, and the cell must hold no Han.
    const QString text = withoutBrackets(cell);
    if (text.isEmpty())
        return false;
    if (text != simplified(cell))
        return isPhoneticsText(text, true);
    if ((text.startsWith(u'[') && text.endsWith(u']'))
        || (text.startsWith(u'/') && text.endsWith(u'/')))
        return isPhoneticsText(withoutBrackets(text), true);
    return isBarePhonetics(text.split(u' ').constFirst()) && !holdsHan(text);
}

// "I ate an apple.", "I was--well--cold.": English with blanks, ending as sentences end or long.
bool isSentenceCell(const QString &cell)
{
    const QString text = simplified(cell);
    // A cell needs a blank, an English letter and no Han. After that it passes with at least three
    // blanks (four words), or when it ends in one of the marks below. So "Go away!" passes, and
    // "thank you" does not.
    if (holdsHan(text) || !holdsEnglishLetter(text) || !text.contains(u' '))
        return false;
    static const QString ends = QStringLiteral(".?!\"'”’");
    return text.count(u' ') >= 3 || ends.contains(text.back());
}

// Roles from what the cells of the data rows hold, for a table without a header row.
QList<Role> rolesFromCells(const QList<QStringList> &rows)
{
    // The width is that of the widest row; the missing cells of shorter rows are simply not
    // counted.
    qsizetype width = 0;
    for (const QStringList &row : rows)
        width = std::max(width, row.size());
    QList<Role> roles(width, Role::Ignore);
    struct Counts
    {
        int filled = 0, word = 0, han = 0, phonetics = 0, pos = 0, sentence = 0;
        QSet<QString> words;
    };
    QList<Counts> counts(width);
    for (const QStringList &row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            const QString cell = simplified(row.at(c));
            if (cell.isEmpty())
                continue;
            Counts &count = counts[c];
            ++count.filled;
            // Each cell counts once, in the first class it matches in this order. A bracketed
            // transcription is therefore never a word, and a cell holding Han is never a sentence.
            if (isPhoneticsCell(cell))
                ++count.phonetics;
            else if (holdsHan(cell))
                ++count.han;
            else if (isPartsOfSpeech(cell))
                ++count.pos;
            else if (isSentenceCell(cell))
                ++count.sentence;
            else if (isPlausibleHeadword(cell)) {
                ++count.word;
                count.words.insert(cell.toLower());
            }
        }
    }
    // At least 60 percent of the filled cells: 6 of 10 gives 60 >= 60 (true), while 5 of 9 gives
    // 50 >= 54 (false).
    const auto mostly = [](int part, int filled) { return filled > 0 && part * 10 >= filled * 6; };
    // The words are the column of the most different English words: a column of letter codes
    // ("A", "I", "J") holds English letters too.
    qsizetype wordColumn = -1;
    for (qsizetype c = 0; c < width; ++c) {
        const Counts &count = counts[c];
        // The column must also be filled in at least half the rows. Because the comparison is
        // strictly greater, a tie keeps the column further left.
        if (mostly(count.word, count.filled) && count.filled * 2 >= int(rows.size())
            && (wordColumn < 0 || count.words.size() > counts[wordColumn].words.size()))
            wordColumn = c;
    }
    if (wordColumn >= 0)
        roles[wordColumn] = Role::Word;
    // Phonetics is tested before part of speech, and several columns may become Phonetics;
    // readTable keeps the first non-empty one.
    for (qsizetype c = 0; c < width; ++c) {
        const Counts &count = counts[c];
        if (c == wordColumn)
            continue;
        if (mostly(count.phonetics, count.filled)) {
            roles[c] = Role::Phonetics;
        } else if (mostly(count.pos, count.filled)) {
            roles[c] = Role::PartOfSpeech;
        }
    }
    // With no word column, no meaning or sentence roles are given, and readTable treats every row
    // as lacking its word.
    if (wordColumn < 0)
        return roles;
    bool sentenceSeen = false;
    // Only columns right of the word can take these roles. The first column with at least half
    // sentences becomes the Sentence. Han columns with at least half Han cells are Meaning before
    // it and Translation after it: "word | 中文 | example | 中文翻译" reads as Word, Meaning, Sentence,
    // Translation.
    for (qsizetype c = wordColumn + 1; c < width; ++c) {
        const Counts &count = counts[c];
        if (roles[c] != Role::Ignore)
            continue;
        if (count.sentence * 2 >= count.filled && count.sentence > 0 && !sentenceSeen) {
            roles[c] = Role::Sentence;
            sentenceSeen = true;
        } else if (count.han > 0 && count.han * 2 >= count.filled) {
            roles[c] = sentenceSeen ? Role::Translation : Role::Meaning;
        }
    }
    return roles;
}

bool isMarkdownRule(const QString &line)
{
    // This matches separator rows such as "|---|:---:|": each cell has two or more dashes, with
    // optional colons.
    static const QRegularExpression rule(
        QStringLiteral("^\\|?\\s*:?-{2,}:?\\s*(\\|\\s*:?-{2,}:?\\s*)*\\|?$"));
    return rule.match(simplified(line)).hasMatch();
}

QStringList markdownCells(const QString &line)
{
    QString text = line.trimmed();
    if (text.startsWith(u'|'))
        text.remove(0, 1);
    // A trailing "\|" is an escaped pipe that belongs to the last cell, so it is kept. Example: "|
    // a | b\|c |" gives the cells " a " and " b|c ". Cells are not trimmed here; readTable
    // simplifies them.
    if (text.endsWith(u'|') && !text.endsWith(QStringLiteral("\\|")))
        text.chop(1);
    QStringList cells;
    QString cell;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u'|') {
            cell += u'|';
            ++i;
        } else if (text[i] == u'|') {
            cells << cell;
            cell.clear();
        } else {
            cell += text[i];
        }
    }
    cells << cell;
    // Markdown marks up what a list holds: "**apple**", "<br>".
    for (QString &each : cells) {
        // Only line breaks, bold marks and backticks are removed here; any other HTML in a cell
        // stays.
        each.replace(QStringLiteral("<br>"), QStringLiteral(" "), Qt::CaseInsensitive);
        each.replace(QStringLiteral("<br/>"), QStringLiteral(" "), Qt::CaseInsensitive);
        each.remove(QStringLiteral("**"));
        each.remove(u'`');
    }
    return cells;
}

QString withoutHtml(QString text)
{
    static const QRegularExpression br(
        QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    // "&amp;" is decoded last, so "&amp;lt;" becomes "&lt;" and not "<".
    text.replace(br, QStringLiteral(" "));
    text.remove(tag);
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    // Pictures among the text ("🔊" before a pronunciation link) are no part of it.
    QString kept;
    // Working on UCS-4 tests a character outside the BMP (stored as a surrogate pair) as one
    // character, not as two halves.
    for (const char32_t c : text.toUcs4()) {
        if (QChar::category(c) != QChar::Symbol_Other)
            kept.append(QString::fromUcs4(&c, 1));
    }
    return kept;
}

QStringList htmlCells(const QString &row)
{
    // The match is lazy and crosses line breaks, so each <td> or <th> gives one cell, in order. A
    // row without such tags gives no cells.
    static const QRegularExpression cell(QStringLiteral("<t[dh][^>]*>(.*?)</t[dh]>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QStringList cells;
    QRegularExpressionMatchIterator found = cell.globalMatch(row);
    while (found.hasNext())
        cells << withoutHtml(found.next().captured(1));
    return cells;
}

bool isHtmlTagsOnly(const QString &line)
{
    // Lines made only of tags, such as "<table>" or "</tbody>", carry no text; readTable counts
    // them as heading lines.
    static const QRegularExpression tags(QStringLiteral("^\\s*(?:</?[A-Za-z][^>]*>\\s*)+$"));
    return tags.match(line).hasMatch();
}

// The cells of a line in the shape; nothing when the line is not a row of it.
std::optional<QStringList> cellsOf(const QString &line, WordListFormat format, bool collapseTabs)
{
    // A line without the format's separator gives nothing, and readTable keeps it as a line
    // outside the table. With collapseTabs, blank cells are dropped, so "apple\t\t苹果" gives two
    // cells instead of three.
    switch (format) {
    case WordListFormat::Tab: {
        if (!line.contains(u'\t'))
            return std::nullopt;
        QStringList cells = line.split(u'\t');
        if (collapseTabs)
            cells.removeIf([](const QString &cell) { return simplified(cell).isEmpty(); });
        return cells;
    }
    case WordListFormat::Csv:
        if (!line.contains(u','))
            return std::nullopt;
        return csvCells(line);
    case WordListFormat::Markdown:
        if (!line.trimmed().startsWith(u'|'))
            return std::nullopt;
        return markdownCells(line);
    default:
        break;
    }
    return std::nullopt;
}

QString unquoted(const QString &cell)
{
    const QString text = cell.trimmed();
    // A cell that is not quoted is returned as it came, untrimmed; otherwise one surrounding pair
    // is removed and doubled quotes become single ones.
    if (text.size() < 2 || !text.startsWith(u'"') || !text.endsWith(u'"'))
        return cell;
    return text.sliced(1, text.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

WordListReading readTable(const QStringList &lines, WordListFormat format, bool collapseTabs)
{
    WordListReading reading;
    reading.format = format;
    struct Row
    {
        int index;
        QStringList cells;
    };
    // Each row keeps the index of its first line, which is used for the line numbers of entries
    // and messages.
    QList<Row> rows;
    // Lines that are not rows of the table: headings, or words written another way.
    QList<int> others;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString record = lines.at(i);
        const qsizetype first = i;
        // An HTML table in a Markdown file: a row from "<tr>" to "</tr>", over several lines.
        if (format == WordListFormat::Markdown
            && record.contains(QStringLiteral("<tr"), Qt::CaseInsensitive)) {
            // Each line is looked at once: a file that never closes its row stays linear.
            bool closed = record.contains(QStringLiteral("</tr>"), Qt::CaseInsensitive);
            // Joined lines are skipped by advancing i, so no line is read twice. The row is kept
            // even when it yields no cells.
            while (!closed && i + 1 < lines.size()) {
                record += u' ' + lines.at(++i);
                closed = lines.at(i).contains(QStringLiteral("</tr>"), Qt::CaseInsensitive);
            }
            rows.append({ int(first), htmlCells(record) });
            continue;
        }
        if (format == WordListFormat::Markdown && isHtmlTagsOnly(record)) {
            ++reading.headingLines;
            continue;
        }
        // A quoted CSV field may go over several lines (a flash-card export's sentences).
        if (format == WordListFormat::Csv) {
            qsizetype quotes = record.count(u'"');
            // An odd count of quotes means a quoted field is still open. Following lines are
            // joined with a space until the count is even or the lines run out: a line with one
            // quote followed by a line with one quote makes a single record.
            while (quotes % 2 != 0 && i + 1 < lines.size()) {
                record += u' ' + lines.at(++i);
                quotes += lines.at(i).count(u'"');
            }
        }
        const QString text = simplified(record);
        if (text.isEmpty())
            continue;
        // A line starting with '#' is a heading in every format, not only in Markdown.
        if (text.startsWith(u'#') || (format == WordListFormat::Markdown && isMarkdownRule(text))) {
            ++reading.headingLines;
            continue;
        }
        std::optional<QStringList> cells
            = cellsOf(withoutControlCharacters(record), format, collapseTabs);
        if (!cells) {
            others << int(first);
            continue;
        }
        for (QString &cell : *cells)
            cell = simplified(unquoted(cell));
        rows.append({ int(first), *cells });
    }

    std::optional<QList<Role>> header;
    qsizetype firstData = 0;
    // Only the first row is tested as the header; later rows that repeat it are skipped in the
    // loop below.
    if (!rows.isEmpty()) {
        header = headerRoles(rows.first().cells);
        if (header) {
            firstData = 1;
            ++reading.headingLines;
        }
    }
    QList<QStringList> data;
    for (qsizetype r = firstData; r < rows.size(); ++r)
        data << rows.at(r).cells;
    // A header whose rows hold more cells than it names no longer says which cell is which.
    int longer = 0;
    for (const QStringList &cells : std::as_const(data))
        longer += header && cells.size() > header->size() + 1;
    // A row counts as longer when it has at least two more cells than the header. For example,
    // with a three-cell header, six five-cell rows out of ten gives 12 > 10, so roles are taken
    // from the data cells instead.
    const bool ragged = longer * 2 > data.size();
    const QList<Role> roles = header && !ragged ? *header : rolesFromCells(data);
    const qsizetype wordColumn = roles.indexOf(Role::Word);

    // The lines outside the table that read as entries are entries; the others are headings
    // or not understood.
    const QString outsideReason = format == WordListFormat::Tab ? QStringLiteral("没有制表符")
        : format == WordListFormat::Csv ? QStringLiteral("没有逗号分隔")
                                        : QStringLiteral("不在表格中");
    QSet<int> outsideLines; // entries read from lines outside the table, by line number
    // An outside line that reads as an entry gets an empty sentence and a 1-based line number, and
    // is remembered in outsideLines. An unreadable line counts as a heading while no entry exists
    // yet.
    const auto lineOutside = [&](int index) {
        const QString text = simplified(lines.at(index));
        const HeadwordLine line = HeadwordLine::read(lines.at(index));
        if (line.kind == HeadwordLine::Kind::Entry && !isSectionHeading(text)) {
            reading.entries.append(
                { line.word, line.meaning, QString(), line.phonetics, index + 1 });
            outsideLines.insert(index + 1);
        } else if (isHeading(text) || !holdsEnglishLetter(text) || reading.entries.isEmpty()) {
            ++reading.headingLines;
        } else {
            reading.notUnderstood.append({ index + 1, outsideReason, text });
        }
    };
    qsizetype other = 0;
    // Outside lines are handled in file order, each just before the row that follows it. This
    // matters because both paths depend on whether entries is empty and on which entry is last.
    for (qsizetype r = firstData; r < rows.size(); ++r) {
        const Row &row = rows.at(r);
        while (other < others.size() && others.at(other) < row.index)
            lineOutside(others.at(other++));
        const QString lineText = simplified(lines.at(row.index));
        // A repeated header row is skipped only when the first row was taken as a header.
        if (header && headerRoles(row.cells)) {
            ++reading.headingLines; // a header repeated over each part of the list
            continue;
        }
        QStringList cells = row.cells;
        // Commas of an unquoted last column ("苹果,苹果树") split it into more cells.
        if (format == WordListFormat::Csv && header && cells.size() > roles.size()
            && !roles.isEmpty()) {
            const QStringList extra = cells.mid(roles.size() - 1);
            cells = cells.first(roles.size() - 1);
            cells << extra.join(u',');
        }
        ImportEntry entry;
        entry.line = row.index + 1;
        QStringList meaning;
        QString sentence;
        QString translation;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            const QString &cell = cells.at(c);
            if (cell.isEmpty())
                continue;
            // Cells beyond the roles count as Ignore. For Word, Sentence and Translation the last
            // non-empty cell wins; for Phonetics the first one does.
            switch (roles.value(c, Role::Ignore)) {
            case Role::Ignore:
                break;
            case Role::Word:
                entry.word = cell;
                break;
            case Role::Phonetics:
                if (entry.phonetics.isEmpty())
                    entry.phonetics = withoutBrackets(cell);
                break;
            case Role::PartOfSpeech:
            case Role::Meaning:
                meaning << cell;
                break;
            case Role::Sentence:
                sentence = cell;
                break;
            case Role::Translation:
                translation = cell;
                break;
            }
        }
        if (wordColumn < 0 || entry.word.isEmpty()) {
            // A row without its word continues the meaning above it (a spreadsheet's merged
            // cell); a row of a title ("Unit 1", "学校生活") heads what follows.
            if (isSectionHeading(lineText) || !holdsEnglishLetter(lineText)
                || reading.entries.isEmpty()) {
                // A wordless Han row after an entry, holding meaning cells, is appended to that
                // entry's meaning. Other rows that take this branch are counted as headings. A
                // wordless row with English letters after the first entry is reported as not
                // understood.
                if (!reading.entries.isEmpty() && !meaning.isEmpty() && !isSectionHeading(lineText)
                    && holdsHan(lineText)) {
                    ImportEntry &last = reading.entries.last();
                    last.meaning = (last.meaning + u' ' + meaning.join(u' ')).simplified();
                } else {
                    ++reading.headingLines;
                }
            } else {
                reading.notUnderstood.append(
                    { row.index + 1, QStringLiteral("没有英文单词"), lineText });
            }
            continue;
        }
        if (isSectionHeading(entry.word) || isSectionHeading(lineText)) {
            ++reading.headingLines;
            continue;
        }
        // The word's cell may hold its phonetics, a mark or a number: read it as a line.
        const HeadwordLine word = HeadwordLine::read(entry.word);
        // HeadwordLine may split phonetics and a meaning off the word's cell. When it cannot, its
        // own fault is reported, or the default reason when it gives none.
        if (word.word.isEmpty() || !isPlausibleHeadword(word.word)) {
            reading.notUnderstood.append({ row.index + 1,
                word.fault.isEmpty() ? QStringLiteral("开头不是英文单词") : word.fault, lineText });
            continue;
        }
        entry.word = word.word;
        if (entry.phonetics.isEmpty())
            entry.phonetics = word.phonetics;
        // Meaning taken from the word's cell goes before the meaning columns.
        if (!word.meaning.isEmpty())
            meaning.prepend(word.meaning);
        QString meaningText = meaning.join(u' ');
        if (entry.phonetics.isEmpty()
            && (meaningText.startsWith(u'[') || meaningText.startsWith(u'/'))) {
            // A dummy "x " headword lets HeadwordLine split a leading transcription off the
            // meaning. The result is used only when phonetics come out of it, and the dummy word
            // is thrown away.
            const HeadwordLine split = HeadwordLine::read(QStringLiteral("x ") + meaningText);
            if (!split.phonetics.isEmpty()) {
                entry.phonetics = split.phonetics;
                meaningText = split.meaning;
            }
        }
        entry.meaning = meaningText.simplified();
        // The sentence carries its translation behind it, as everywhere in the program.
        entry.sentence = (sentence + translation).trimmed();
        // A row is rejected when it has neither a meaning nor a sentence.
        if (entry.meaning.isEmpty() && entry.sentence.isEmpty()) {
            reading.notUnderstood.append({ row.index + 1, QStringLiteral("没有词意"), lineText });
            continue;
        }
        reading.entries << entry;
    }
    while (other < others.size())
        lineOutside(others.at(other++));
    // A file of few table rows among many lines written otherwise is not a table: its words are
    // lines the shape does not read.
    qsizetype outsideEntries = 0;
    for (const ImportEntry &entry : std::as_const(reading.entries))
        outsideEntries += outsideLines.contains(entry.line);
    // Example: 3 table entries and 5 outside entries gives 10 >= 8, so the 5 outside entries move
    // to notUnderstood and the 3 table entries stay.
    if (outsideEntries > 0 && outsideEntries * 2 >= reading.entries.size()) {
        QList<ImportEntry> kept;
        for (const ImportEntry &entry : std::as_const(reading.entries)) {
            if (!outsideLines.contains(entry.line)) {
                kept << entry;
                continue;
            }
            reading.notUnderstood.append(
                { entry.line, outsideReason, simplified(lines.at(entry.line - 1)) });
        }
        reading.entries = kept;
    }
    // Outside lines, rows and dropped entries are appended at different points, so both lists are
    // sorted back into line order.
    std::sort(reading.entries.begin(), reading.entries.end(),
        [](const ImportEntry &a, const ImportEntry &b) { return a.line < b.line; });
    std::sort(reading.notUnderstood.begin(), reading.notUnderstood.end(),
        [](const UnreadLine &a, const UnreadLine &b) { return a.line < b.line; });
    return reading;
}

} // namespace

QStringList csvCells(const QString &line)
{
    QStringList cells;
    QString cell;
    bool quoted = false;
    // A quote opens a field only while the cell so far is blank, so a quote inside text stays
    // literal. Inside a field, a doubled quote is one quote, and text after the closing quote
    // joins the same cell. Example: "\"a, b\",c" gives "a, b" and "c".
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                cell += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == u'"' && cell.trimmed().isEmpty()) {
            quoted = true;
            cell.clear();
        } else if (c == u',') {
            cells << cell;
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells << cell;
    return cells;
}

bool isHeaderLine(const QString &line)
{
    // The separators are tried in turn, with blank cells dropped. "Word | Meaning" passes on the
    // pipe: both of its two cells are named, and one is a word.
    for (const QChar separator : { u'\t', u',', u'|' }) {
        if (!line.contains(separator))
            continue;
        QStringList cells = line.split(separator);
        cells.removeIf([](const QString &cell) { return simplified(cell).isEmpty(); });
        if (cells.size() >= 2 && headerRoles(cells))
            return true;
    }
    return false;
}

WordListReading read(const QStringList &lines, WordListFormat format)
{
    // Only tab files are read twice. A tie goes to the strict reading, which keeps one tab per
    // column.
    if (format != WordListFormat::Tab)
        return readTable(lines, format, false);
    // One tab a column is what spreadsheets write; hand-made lists line columns up with runs of
    // tabs. The file shows which.
    WordListReading strict = readTable(lines, format, false);
    WordListReading collapsed = readTable(lines, format, true);
    return WordListReader::score(collapsed) > WordListReader::score(strict) ? collapsed : strict;
}

} // namespace ColumnTable

#include "shell/WordListReader.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

bool isHan(char32_t c)
{
    return QChar::script(c) == QChar::Script_Han;
}

// Letters of phonetic transcriptions: the IPA block and the spacing modifiers (ˈ ˌ ː), and the
// few Latin and Greek letters transcriptions borrow (æ ð ŋ θ).
bool isPhonetic(char32_t c)
{
    return (c >= 0x250 && c <= 0x2FF) || c == 0xE6 || c == 0xF0 || c == 0x14B || c == 0x3B8;
}

bool isEnglishLetter(char32_t c)
{
    return QChar::isLetter(c) && QChar::script(c) == QChar::Script_Latin && !isPhonetic(c);
}

template <typename Test> bool holds(const QString &text, Test test)
{
    const QList<uint> characters = text.toUcs4();
    return std::any_of(characters.begin(), characters.end(), test);
}

bool holdsHan(const QString &text)
{
    return holds(text, [](char32_t c) { return isHan(c); });
}

bool holdsDigit(const QString &text)
{
    return holds(text, [](char32_t c) { return QChar::isDigit(c); });
}

// Control characters have no place in a word or a meaning; tabs are kept, they separate columns.
QString withoutControlCharacters(const QString &line)
{
    QString kept;
    kept.reserve(line.size());
    for (const QChar c : line) {
        if (c == u'\t' || (c.unicode() >= 0x20 && c.unicode() != 0x7F))
            kept.append(c);
    }
    return kept;
}

// A line with tabs as blanks and runs of blanks as one.
QString blankSeparated(QString line)
{
    line.replace(u'\t', u' ');
    return line.simplified();
}

// What sits between brackets or slashes is phonetics when it holds a phonetic letter, or when it
// is made of English letters, stress marks and length marks only ("[ə'bændən]", "/ei/").
bool isPhoneticsText(const QString &inner)
{
    if (inner.trimmed().isEmpty() || holdsHan(inner))
        return false;
    if (holds(inner, [](char32_t c) { return isPhonetic(c); }))
        return true;
    return !holds(inner, [](char32_t c) {
        return !(c < 0x80 && (QChar::isLetter(c) || c == u'\'' || c == u':' || c == u' '));
    });
}

// "[...]" or "/.../" phonetics anywhere in a text.
const QRegularExpression &bracketedPart()
{
    static const QRegularExpression part(QStringLiteral("\\[([^\\[\\]]*)\\]|/([^/]*)/"));
    return part;
}

QString withoutPhonetics(const QString &text)
{
    QString kept;
    qsizetype from = 0;
    QRegularExpressionMatchIterator parts = bracketedPart().globalMatch(text);
    while (parts.hasNext()) {
        const QRegularExpressionMatch part = parts.next();
        const QString inner = part.hasCaptured(1) ? part.captured(1) : part.captured(2);
        if (!isPhoneticsText(inner))
            continue;
        kept += text.mid(from, part.capturedStart() - from);
        from = part.capturedEnd();
    }
    return (kept + text.mid(from)).simplified();
}

// A column that starts with phonetics, as a column-aligned list has them.
bool startsWithPhonetics(const QString &column)
{
    const QRegularExpressionMatch part = bracketedPart().match(column);
    if (part.hasMatch() && part.capturedStart() == 0)
        return isPhoneticsText(part.hasCaptured(1) ? part.captured(1) : part.captured(2));
    return (column.startsWith(u'[') || column.startsWith(u'/')) && isPhoneticsText(column.mid(1));
}

// Lines that head a list or a part of it rather than hold a word: "A", "- B -", "大学英语四级
// 大纲单词表", "(共 4615 词)", "Unit 3", "(4615 words)", "#separator:tab". `line` is
// blank-separated.
bool isHeading(const QString &line)
{
    if (line.startsWith(u'#'))
        return true;
    int letters = 0;
    bool han = false;
    for (const char32_t c : line.toUcs4()) {
        if (isEnglishLetter(c))
            ++letters;
        else if (isHan(c))
            han = true;
    }
    if (letters == 0)
        return true;
    if (han)
        return false;
    if (letters == 1 || line.back().isDigit())
        return true;
    static const QString openings = QStringLiteral("(（[【");
    static const QString closings = QStringLiteral(")）]】");
    return openings.contains(line.front()) && closings.contains(line.back()) && holdsDigit(line);
}

// What is wrong with a word the tab and text shapes read, if anything.
ShapeMisfit wordMisfit(const QString &word)
{
    if (holdsHan(word))
        return ShapeMisfit::WordHoldsChinese;
    if (word.contains(u'[') || word.contains(u']')
        || holds(word, [](char32_t c) { return isPhonetic(c); }))
        return ShapeMisfit::WordHoldsPhonetics;
    return ShapeMisfit::None;
}

// A part of speech ("n.", "vt.", "adj.", "n.&v.", "v.t.") where a meaning begins; not the start
// of an abbreviation such as "a.m.".
const QRegularExpression &partOfSpeech()
{
    static const QString one = QStringLiteral(
        "(?:adj|adv|art|aux|abbr|conj|interj|int|num|prep|pron|phr|pl|vt|vi|v\\.t|v\\.i|ad|a|n|v)"
        "\\.");
    static const QRegularExpression pattern(
        one + QStringLiteral("(?:\\s*[&/,，、]?\\s*") + one + QStringLiteral(")*(?![A-Za-z])"));
    return pattern;
}

bool partOfSpeechAt(const QString &text, qsizetype at)
{
    if (at > 0) {
        const QChar before = text.at(at - 1);
        if (isEnglishLetter(before.unicode()) || before == u'.' || before == u'\'')
            return false;
    }
    return partOfSpeech()
        .match(text, at, QRegularExpression::NormalMatch,
            QRegularExpression::AnchorAtOffsetMatchOption)
        .hasMatch();
}

// Where the meaning of a one-word line begins: at its part of speech or its first Chinese
// character, whichever comes first; -1 when it has neither. Phonetics in brackets are passed over.
qsizetype meaningStart(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'[') {
            const qsizetype close = text.indexOf(u']', i);
            if (close > i && isPhoneticsText(text.mid(i + 1, close - i - 1))) {
                i = close;
                continue;
            }
        }
        char32_t c = text.at(i).unicode();
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
        if (isHan(c) || partOfSpeechAt(text, i))
            return i;
        if (c > 0xFFFF)
            ++i;
    }
    return -1;
}

// The Tab and Line shapes: each line on its own, headings skipped.
WordListReading readEachLine(const QStringList &lines, WordListFormat format,
    WordListReader::LineResult (*readLine)(const QString &))
{
    WordListReading reading;
    reading.format = format;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const WordListReader::LineResult result = readLine(lines.at(i));
        // English title lines ("College English Word List") come before the first word; after
        // it, a line without a meaning is a word that lacks one.
        if (result.misfit == ShapeMisfit::NoMeaning && reading.entries.isEmpty())
            continue;
        if (result.misfit != ShapeMisfit::None) {
            reading.misfit = result.misfit;
            reading.misfitLine = int(i + 1);
            reading.misfitText = blankSeparated(lines.at(i));
            return reading;
        }
        if (result.entry)
            reading.entries << *result.entry;
    }
    return reading;
}

// True when the line's text before its first separator is a word the program's own format
// would read: it has a separator in its word or meaning (in a tab-separated line, sentences may
// hold "=" or "--" of their own) and no Chinese before it (a one-word line whose meaning says
// "(=give up)" is not of this format).
bool usesTextSeparator(const QString &line)
{
    const QString wordAndMeaning = line.section(u'\t', 0, 1);
    qsizetype separator = wordAndMeaning.indexOf(u'=');
    const qsizetype dashes = wordAndMeaning.indexOf(QStringLiteral("--"));
    if (separator < 0 || (dashes >= 0 && dashes < separator))
        separator = dashes;
    return separator >= 0 && !holdsHan(wordAndMeaning.left(separator));
}

bool usesTextSeparators(const QStringList &lines)
{
    return std::any_of(lines.begin(), lines.end(), usesTextSeparator);
}

// The program's own format, as the import has always read it. With `checkWords` a word holding
// Chinese or phonetics makes it a misfit, named by the line the word came from.
WordListReading readText(const QStringList &lines, bool checkWords)
{
    WordListReading reading;
    reading.format = WordListFormat::Text;
    TextEntryReader reader;
    qsizetype wordLine = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool waiting = reader.waiting();
        const std::optional<ImportEntry> entry = reader.line(lines.at(i));
        if (!entry) {
            if (!waiting && reader.waiting())
                wordLine = i;
            continue;
        }
        const QString line = lines.at(i).trimmed();
        const bool setsWord = !line.startsWith(u'&')
            && (line.contains(u'=') || line.contains(QStringLiteral("--")));
        const qsizetype from = setsWord ? i : wordLine;
        const ShapeMisfit wrong = checkWords ? wordMisfit(entry->word) : ShapeMisfit::None;
        if (wrong != ShapeMisfit::None) {
            reading.misfit = wrong;
            reading.misfitLine = int(from + 1);
            reading.misfitText = blankSeparated(lines.at(from));
            return reading;
        }
        reading.entries << *entry;
    }
    return reading;
}

QString unquoted(const QString &column)
{
    if (column.size() < 2 || !column.startsWith(u'"') || !column.endsWith(u'"'))
        return column;
    return column.mid(1, column.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

WordListReader::LineResult misfit(ShapeMisfit kind)
{
    return { std::nullopt, kind };
}

WordListReader::LineResult entry(
    const QString &word, const QString &meaning, const QString &sentence)
{
    return { ImportEntry { word, meaning, sentence }, ShapeMisfit::None };
}

} // namespace

WordListReader::LineResult WordListReader::tabLine(const QString &line)
{
    const QString text = withoutControlCharacters(line).trimmed();
    if (text.isEmpty())
        return {};
    if (!text.contains(u'\t'))
        return isHeading(blankSeparated(text)) ? LineResult() : misfit(ShapeMisfit::NoTab);
    // "#separator:tab" of a flash-card export, a header row such as "单词<TAB>词意".
    if (text.startsWith(u'#') || !holds(text, [](char32_t c) { return isEnglishLetter(c); }))
        return {};
    // Runs of tabs count as one: hand-made lists line their columns up with them.
    QStringList columns;
    for (const QString &part : text.split(u'\t')) {
        const QString column = unquoted(part.simplified()).simplified();
        if (!column.isEmpty())
            columns << column;
    }
    const QString &word = columns.first();
    // A title such as "Unit 1<TAB>学校生活".
    if (holdsDigit(word))
        return {};
    if (const ShapeMisfit wrong = wordMisfit(word); wrong != ShapeMisfit::None)
        return misfit(wrong);
    if (!holds(word, [](char32_t c) { return isEnglishLetter(c); }))
        return misfit(ShapeMisfit::NoWord);
    const qsizetype used = std::min<qsizetype>(columns.size(), 4);
    for (qsizetype i = 1; i < used; ++i) {
        if (startsWithPhonetics(columns.at(i)))
            return misfit(ShapeMisfit::ColumnHoldsPhonetics);
    }
    // The sentence carries its translation behind it, as everywhere in the program.
    return entry(word, columns.value(1), columns.value(2) + columns.value(3));
}

WordListReader::LineResult WordListReader::wordLine(const QString &line)
{
    const QString text = blankSeparated(withoutControlCharacters(line));
    if (text.isEmpty() || isHeading(text))
        return {};
    // A leading "*" (a word to know well) or number (its place in the list).
    static const QRegularExpression marks(
        QStringLiteral("^[*\\s]*(?:\\d+\\s*[.)、．:：]?)?[*\\s]*"));
    const QString body = text.mid(marks.match(text).capturedLength());
    qsizetype start = meaningStart(body);
    if (start < 0)
        return misfit(ShapeMisfit::NoMeaning);
    static const QString openings = QStringLiteral("(（[【〔<《");
    if (start > 0 && openings.contains(body.at(start - 1)))
        --start;

    QString word = body.left(start);
    qsizetype open = word.indexOf(u'[');
    qsizetype close = open >= 0 ? word.indexOf(u']', open) : -1;
    if (open < 0) {
        open = word.indexOf(u'/');
        close = open >= 0 ? word.indexOf(u'/', open + 1) : -1;
    }
    if (open >= 0 && close > open) {
        if (holds(word.mid(close + 1), [](char32_t c) { return QChar::isLetterOrNumber(c); }))
            return misfit(ShapeMisfit::TextAfterPhonetics);
        word.truncate(open);
    }
    // Separators some lists put between the word and its meaning.
    static const QRegularExpression trailing(QStringLiteral("(?:\\s+-|[\\s:：,，;；=])+$"));
    word.remove(trailing);
    word = word.trimmed();

    // A title such as "Unit 1 学校生活" or "CET-4 词汇".
    if (holdsDigit(word))
        return {};
    if (word.isEmpty())
        return misfit(ShapeMisfit::NoWord);
    if (const ShapeMisfit wrong = wordMisfit(word); wrong != ShapeMisfit::None)
        return misfit(wrong);
    const bool english = holds(word, [](char32_t c) { return isEnglishLetter(c); });
    const bool otherLetters
        = holds(word, [](char32_t c) { return QChar::isLetter(c) && !isEnglishLetter(c); });
    if (!english || otherLetters)
        return misfit(ShapeMisfit::NoWord);
    return entry(word, withoutPhonetics(body.mid(start)), QString());
}

WordListReading WordListReader::read(const QStringList &lines, WordListFormat format)
{
    switch (format) {
    case WordListFormat::Text:
        return readText(lines, !usesTextSeparators(lines));
    case WordListFormat::Tab:
        return readEachLine(lines, format, &WordListReader::tabLine);
    case WordListFormat::Line:
        return readEachLine(lines, format, &WordListReader::wordLine);
    case WordListFormat::Auto:
    case WordListFormat::Gds:
        break;
    }
    if (usesTextSeparators(lines))
        return readText(lines, false);
    const WordListReading tab = readEachLine(lines, WordListFormat::Tab, &WordListReader::tabLine);
    if (tab.fits() && !tab.entries.isEmpty())
        return tab;
    const WordListReading line
        = readEachLine(lines, WordListFormat::Line, &WordListReader::wordLine);
    if (line.fits() && !line.entries.isEmpty())
        return line;
    const WordListReading text = readText(lines, true);
    if (text.fits())
        return text;
    // No shape fits: the file is most like the one that read furthest into it.
    const WordListReading *furthest = &line;
    for (const WordListReading *other : { &tab, &text }) {
        if (other->misfitLine > furthest->misfitLine)
            furthest = other;
    }
    return *furthest;
}

QString WordListReader::formatName(WordListFormat format)
{
    switch (format) {
    case WordListFormat::Auto:
        return QStringLiteral("auto");
    case WordListFormat::Text:
        return QStringLiteral("txt");
    case WordListFormat::Tab:
        return QStringLiteral("tab");
    case WordListFormat::Line:
        return QStringLiteral("line");
    case WordListFormat::Gds:
        return QStringLiteral("gds");
    }
    return QString();
}

std::optional<WordListFormat> WordListReader::formatFromName(const QString &name)
{
    for (const WordListFormat format :
        { WordListFormat::Auto, WordListFormat::Text, WordListFormat::Tab, WordListFormat::Line }) {
        if (name == formatName(format))
            return format;
    }
    return std::nullopt;
}

QString WordListReader::formatCaption(WordListFormat format)
{
    switch (format) {
    case WordListFormat::Auto:
        return QStringLiteral("自动");
    case WordListFormat::Text:
        return QStringLiteral("每行：单词=词意--例句");
    case WordListFormat::Tab:
        return QStringLiteral("制表符分隔");
    case WordListFormat::Line:
        return QStringLiteral("每行一词（音标、词性）");
    case WordListFormat::Gds:
        return QStringLiteral("GDS");
    }
    return QString();
}

QString WordListReader::refusal(const WordListReading &reading, WordListFormat asked)
{
    QString why;
    switch (reading.misfit) {
    case ShapeMisfit::None:
        return QString();
    case ShapeMisfit::NoTab:
        why = QStringLiteral("没有制表符");
        break;
    case ShapeMisfit::NoWord:
        why = QStringLiteral("开头不是英文单词");
        break;
    case ShapeMisfit::NoMeaning:
        why = QStringLiteral("没有词性或中文词意");
        break;
    case ShapeMisfit::TextAfterPhonetics:
        why = QStringLiteral("音标后面不是词性或中文词意");
        break;
    case ShapeMisfit::WordHoldsChinese:
        why = QStringLiteral("的单词含有汉字");
        break;
    case ShapeMisfit::WordHoldsPhonetics:
        why = QStringLiteral("的单词含有音标");
        break;
    case ShapeMisfit::ColumnHoldsPhonetics:
        why = QStringLiteral("有一列是音标");
        break;
    }
    const QString where
        = QStringLiteral("第 %1 行%2：%3").arg(reading.misfitLine).arg(why, reading.misfitText);
    if (asked == WordListFormat::Auto || asked == WordListFormat::Gds)
        return QStringLiteral("无法识别词表格式，没有导入任何单词。\n按“%1”读取时，%2")
            .arg(formatCaption(reading.format), where);
    return QStringLiteral("词表不是“%1”格式，没有导入任何单词。\n%2")
        .arg(formatCaption(asked), where);
}

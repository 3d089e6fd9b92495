#include "wordlists/WordListReader.h"

#include "wordlists/ColumnTable.h"
#include "wordlists/EnglishText.h"
#include "wordlists/HeadwordLine.h"
#include "wordlists/JsonWordList.h"
#include "wordlists/TextEntryReader.h"

#include <QRegularExpression>

using namespace EnglishText;

namespace {

void refuseWhenMostlyNotUnderstood(WordListReading *reading)
{
    reading->refused
        = reading->entries.isEmpty() || reading->notUnderstood.size() > reading->entries.size();
}

// "apple [ˈæpl]": the program's own export writes the phonetics behind the word.
void splitPhoneticsFromWord(ImportEntry *entry)
{
    static const QRegularExpression trailing(QStringLiteral("\\s*[\\[/]([^\\[\\]/]*)[\\]/]\\s*$"));
    const QRegularExpressionMatch match = trailing.match(entry->word);
    if (!match.hasMatch() || match.capturedStart() == 0
        || !isPhoneticsText(match.captured(1), true))
        return;
    entry->phonetics = match.captured(1).simplified();
    entry->word.truncate(match.capturedStart());
}

// What is wrong with a word of the program's own format. Its words have always been taken as
// they stand ("record[n]" included); only Chinese or phonetic letters show that a line was not
// written in this format.
QString textWordFault(const QString &word)
{
    if (holdsHan(word))
        return QStringLiteral("单词含有汉字");
    if (holdsPhonetic(word))
        return QStringLiteral("单词含有音标");
    if (word.contains(QChar::ReplacementCharacter))
        return QStringLiteral("单词含有无法识别的字符");
    if (!holdsEnglishLetter(word) && !holdsDigit(word))
        return QStringLiteral("不是英文单词");
    return QString();
}

// The program's own format, read exactly as the import has always read it; a word that is no
// English headword is not understood, and so is a word line that never got its meaning.
WordListReading readText(const QStringList &lines)
{
    WordListReading reading;
    reading.format = WordListFormat::Text;
    TextEntryReader reader;
    int wordLine = 0;
    const auto lost = [&](int index, const QString &reason) {
        const QString text = simplified(lines.at(index));
        if (holdsEnglishLetter(text))
            reading.notUnderstood.append({ index + 1, reason, text });
        else
            ++reading.headingLines;
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = simplified(lines.at(i));
        const bool waiting = reader.waiting();
        const bool setsWord = !line.startsWith(u'&')
            && (line.contains(u'=') || line.contains(QStringLiteral("--")));
        // A separator line replaces a word waiting from the lines before it.
        if (waiting && setsWord)
            lost(wordLine, QStringLiteral("没有词意"));
        std::optional<ImportEntry> entry = reader.line(lines.at(i));
        if (!entry) {
            if (!waiting && reader.waiting())
                wordLine = int(i);
            else if (line.startsWith(u'&'))
                ++reading.headingLines;
            continue;
        }
        const int from = setsWord ? int(i) : wordLine;
        // A word line and a meaning line without separators: two lines of English prose are no
        // word and meaning.
        if (!setsWord && !holdsHan(entry->meaning)) {
            reading.notUnderstood.append(
                { from + 1, QStringLiteral("没有中文词意"), simplified(lines.at(from)) });
            continue;
        }
        splitPhoneticsFromWord(&*entry);
        entry->word = entry->word.trimmed();
        entry->line = from + 1;
        QString fault = textWordFault(entry->word);
        // "0001. horsepower-----n.[机]马力": dashes that pad a line are no sentence mark; a
        // sentence is English.
        static const QRegularExpression twoWords(QStringLiteral("[A-Za-z]{2,}\\W+[A-Za-z]{2,}"));
        if (fault.isEmpty() && !entry->sentence.isEmpty() && entry->meaning.isEmpty()
            && !entry->sentence.contains(twoWords))
            fault = QStringLiteral("例句不是英文");
        if (!fault.isEmpty()) {
            reading.notUnderstood.append({ from + 1, fault, simplified(lines.at(from)) });
            continue;
        }
        reading.entries << *entry;
    }
    if (reader.waiting())
        lost(wordLine, QStringLiteral("没有词意"));
    return reading;
}

// English title lines before a list: "College English Word List", "Words to know:".
bool looksLikeTitle(const QString &text)
{
    const qsizetype words = text.count(u' ') + 1;
    return words >= 3 || holdsDigit(text) || text.endsWith(u':') || text.endsWith(u'：')
        || (words >= 2 && text.front().isUpper()) || (text.size() >= 3 && text == text.toUpper());
}

// A meaning without a word after an entry is more of its meaning when it is indented, starts
// with a part of speech, a sense number or a bracket, or follows a meaning that breaks off
// ("放弃；"); a Chinese line of its own between entries ("名词") heads what follows.
bool continuesMeaning(const ImportEntry &last, const HeadwordLine &line, const QString &text)
{
    if (line.indented || !isHan(text.toUcs4().constFirst()))
        return true;
    static const QString breaks = QStringLiteral("；，、;,:：");
    return !last.meaning.isEmpty() && breaks.contains(last.meaning.back());
}

bool endsWithEnglishWord(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("(?:^|\\s)[A-Za-z][A-Za-z'-]+$"));
    return word.match(text).hasMatch();
}

// The next line that is not blank is a meaning without its word.
bool meaningFollows(const QStringList &lines, qsizetype index)
{
    for (qsizetype i = index + 1; i < lines.size(); ++i) {
        if (simplified(lines.at(i)).isEmpty())
            continue;
        // A sentence of prose ("…由新东方出版。") is no meaning.
        const QString text = simplified(lines.at(i));
        return HeadwordLine::read(lines.at(i)).kind == HeadwordLine::Kind::MeaningOnly
            && !(text.size() >= 12 && text.endsWith(u'。'));
    }
    return false;
}

// A word a line, with two-line entries and continuation lines.
WordListReading readLines(const QStringList &lines)
{
    WordListReading reading;
    reading.format = WordListFormat::Line;
    std::optional<HeadwordLine> waiting; // a word whose meaning may come on the next line
    int waitingLine = 0;
    bool lastIsEntry = false; // a continuation line joins the entry above

    const auto settleWaiting = [&]() {
        if (!waiting)
            return;
        const QString text = simplified(lines.at(waitingLine));
        if (isHeading(text) || (reading.entries.isEmpty() && looksLikeTitle(text)))
            ++reading.headingLines;
        else
            reading.notUnderstood.append({ waitingLine + 1, QStringLiteral("没有中文词意"), text });
        waiting.reset();
    };

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString text = simplified(lines.at(i));
        if (text.isEmpty())
            continue;
        // "word,pos.,义", "单词 | 释义": the header of a table written as lines.
        if (isSectionHeading(text)
            || (reading.entries.isEmpty() && ColumnTable::isHeaderLine(text))) {
            settleWaiting();
            lastIsEntry = false;
            ++reading.headingLines;
            continue;
        }
        const HeadwordLine line = HeadwordLine::read(lines.at(i));
        switch (line.kind) {
        case HeadwordLine::Kind::Blank:
            break;
        case HeadwordLine::Kind::Entry:
            settleWaiting();
            reading.entries.append(
                { line.word, line.meaning, QString(), line.phonetics, int(i + 1) });
            lastIsEntry = true;
            break;
        case HeadwordLine::Kind::WordOnly:
            settleWaiting();
            // "README", "Word List": titles of the prose before a list.
            if (reading.entries.isEmpty() && looksLikeTitle(text) && !meaningFollows(lines, i)) {
                ++reading.headingLines;
                lastIsEntry = false;
                break;
            }
            waiting = line;
            waitingLine = int(i);
            lastIsEntry = false;
            break;
        case HeadwordLine::Kind::MeaningOnly:
            if (waiting && line.meaning.isEmpty()) {
                // "abandon", "[ə'bændən]", "v. 放弃" on three lines.
                waiting->phonetics = (waiting->phonetics + u' ' + line.phonetics).simplified();
            } else if (waiting) {
                reading.entries.append({ waiting->word,
                    (waiting->meaning + u' ' + line.meaning).simplified(), QString(),
                    waiting->phonetics.isEmpty() ? line.phonetics : waiting->phonetics,
                    waitingLine + 1 });
                waiting.reset();
                lastIsEntry = true;
            } else if (lastIsEntry && continuesMeaning(reading.entries.last(), line, text)) {
                ImportEntry &last = reading.entries.last();
                last.meaning = (last.meaning + u' ' + line.meaning).simplified();
            } else if (endsWithEnglishWord(text)) {
                // "梨 pear": a word list written the other way round.
                reading.notUnderstood.append(
                    { int(i + 1), QStringLiteral("开头不是英文单词"), text });
            } else {
                ++reading.headingLines;
            }
            break;
        case HeadwordLine::Kind::Other:
            settleWaiting();
            lastIsEntry = false;
            if (isHeading(text)
                || (reading.entries.isEmpty() && !holdsHan(text) && looksLikeTitle(text)))
                ++reading.headingLines;
            else if (!holdsEnglishLetter(text))
                ++reading.headingLines;
            else
                reading.notUnderstood.append({ int(i + 1), line.fault, text });
            break;
        }
    }
    settleWaiting();
    return reading;
}

WordListReading readShape(const QStringList &lines, WordListFormat format)
{
    switch (format) {
    case WordListFormat::Text:
        return readText(lines);
    case WordListFormat::Line:
        return readLines(lines);
    case WordListFormat::Tab:
    case WordListFormat::Csv:
    case WordListFormat::Markdown:
        return ColumnTable::read(lines, format);
    case WordListFormat::Json:
        return JsonWordList::read(lines);
    case WordListFormat::Auto:
    case WordListFormat::Gds:
        break;
    }
    return readLines(lines);
}

} // namespace

int WordListReader::score(const WordListReading &reading)
{
    int points = 0;
    for (const ImportEntry &entry : reading.entries)
        points += holdsHan(entry.meaning) || holdsHan(entry.sentence) ? 2 : 1;
    return points - int(reading.notUnderstood.size());
}

QList<WordListFormat> WordListReader::textFormats()
{
    return { WordListFormat::Auto, WordListFormat::Text, WordListFormat::Tab, WordListFormat::Csv,
        WordListFormat::Line, WordListFormat::Markdown, WordListFormat::Json };
}

WordListReading WordListReader::read(const QStringList &lines, WordListFormat format)
{
    if (format != WordListFormat::Auto && format != WordListFormat::Gds) {
        WordListReading reading = readShape(lines, format);
        refuseWhenMostlyNotUnderstood(&reading);
        return reading;
    }
    // The order breaks ties: the program's own format first, then the shapes whose structure
    // is plain in the file, the free line last.
    std::optional<WordListReading> best;
    int bestScore = 0;
    for (const WordListFormat shape :
        { WordListFormat::Text, WordListFormat::Json, WordListFormat::Markdown, WordListFormat::Tab,
            WordListFormat::Csv, WordListFormat::Line }) {
        WordListReading reading = readShape(lines, shape);
        const int points = score(reading);
        // On a tie the shape that read words beats one that read nothing at all.
        if (!best || points > bestScore
            || (points == bestScore && best->entries.isEmpty() && !reading.entries.isEmpty())) {
            best = std::move(reading);
            bestScore = points;
        }
    }
    refuseWhenMostlyNotUnderstood(&*best);
    return *best;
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
    case WordListFormat::Csv:
        return QStringLiteral("csv");
    case WordListFormat::Line:
        return QStringLiteral("line");
    case WordListFormat::Markdown:
        return QStringLiteral("markdown");
    case WordListFormat::Json:
        return QStringLiteral("json");
    case WordListFormat::Gds:
        return QStringLiteral("gds");
    }
    return QString();
}

std::optional<WordListFormat> WordListReader::formatFromName(const QString &name)
{
    for (const WordListFormat format : textFormats()) {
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
    case WordListFormat::Csv:
        return QStringLiteral("逗号分隔（CSV）");
    case WordListFormat::Line:
        return QStringLiteral("每行一词（音标、词性）");
    case WordListFormat::Markdown:
        return QStringLiteral("Markdown 表格");
    case WordListFormat::Json:
        return QStringLiteral("JSON");
    case WordListFormat::Gds:
        return QStringLiteral("GDS");
    }
    return QString();
}

QString WordListReader::unreadLineText(const UnreadLine &line)
{
    return QStringLiteral("第 %1 行没有导入：%2：%3").arg(line.line).arg(line.reason, line.text);
}

QString WordListReader::refusal(const WordListReading &reading, WordListFormat asked)
{
    if (!reading.refused)
        return QString();
    if (reading.entries.isEmpty() && reading.notUnderstood.isEmpty())
        return QStringLiteral("文件中没有可导入的单词。");
    QString message = asked == WordListFormat::Auto || asked == WordListFormat::Gds
        ? QStringLiteral("无法识别词表格式，没有导入任何单词。")
        : QStringLiteral("词表不是“%1”格式，没有导入任何单词。").arg(formatCaption(asked));
    if (!reading.notUnderstood.isEmpty()) {
        message += QStringLiteral("\n按“%1”读取时，%2 行没有读懂，只读出 %3 个单词。")
                       .arg(formatCaption(reading.format))
                       .arg(reading.notUnderstood.size())
                       .arg(reading.entries.size());
        message += u'\n' + unreadLineText(reading.notUnderstood.first());
    }
    return message;
}

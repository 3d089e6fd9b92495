#include "wordlists/HeadwordLine.h"

#include "wordlists/EnglishText.h"

#include <QRegularExpression>

#include <algorithm>

using namespace EnglishText;

namespace {

char32_t codePointAt(QStringView text, qsizetype at)
{
    if (text[at].isHighSurrogate() && at + 1 < text.size())
        return QChar::surrogateToUcs4(text[at], text[at + 1]);
    return text[at].unicode();
}

// Chinese characters, and the full-width punctuation and quotation marks a Chinese meaning may
// start with: "（teach的过去式）", "“好的”".
bool startsChinese(char32_t c)
{
    return isHan(c) || (c >= 0x2E80 && c < 0xA000) || (c >= 0xFF01 && c <= 0xFF0F) || c == 0xFF5B
        || c == 0x201C || c == 0x2018 || c == 0x2026;
}

bool isSeparator(QChar c)
{
    static const QString separators = QStringLiteral(":：|｜=");
    return separators.contains(c);
}

bool isSoftSeparator(QChar c)
{
    static const QString separators = QStringLiteral(",，;；");
    return separators.contains(c);
}

// A sense number at the start of a meaning: "1.", "2)", "①".
qsizetype senseNumberLength(QStringView text, qsizetype at)
{
    static const QRegularExpression number(
        QStringLiteral("^(?:\\d{1,2}[.)、．](?!\\d)|[\\x{2460}-\\x{2473}])"));
    const QRegularExpressionMatch match = number.match(text.sliced(at).toString());
    return match.hasMatch() ? match.capturedLength() : 0;
}

// What a meaning may start with: Chinese, a part of speech, phonetics, a sense number.
bool meaningLikeAt(QStringView text, qsizetype at)
{
    while (at < text.size() && text[at] == u' ')
        ++at;
    if (at >= text.size())
        return false;
    const char32_t c = codePointAt(text, at);
    return startsChinese(c) || text[at] == u'[' || text[at] == u'/'
        || partOfSpeechLength(text, at) > 0 || senseNumberLength(text, at) > 0;
}

// The index of the bracket closing the one at `open`, or -1. The groups of a word's line are
// short: looking no further keeps a line of a million brackets from taking hours.
qsizetype closing(QStringView text, qsizetype open, QChar close)
{
    constexpr qsizetype LongestGroup = 256; // characters
    const QChar opening = text[open];
    int depth = 0;
    const qsizetype end = std::min(text.size(), open + LongestGroup);
    for (qsizetype i = open; i < end; ++i) {
        if (text[i] == opening && opening != close)
            ++depth;
        else if (text[i] == close && (opening == close ? i > open : --depth == 0))
            return i;
    }
    return -1;
}

// A group in round brackets that belongs to a headword: English words only ("(doing)", "(n)").
bool isWordGroup(QStringView inner)
{
    if (partOfSpeechLength(inner.trimmed(), 0) > 0)
        return false; // "(pl. businessmen)"
    // Not "(awoke, awoken)": forms of the word are part of what is said about it.
    static const QRegularExpression words(QStringLiteral("^[A-Za-z][A-Za-z .'’/-]*$"));
    return words.match(inner.trimmed().toString()).hasMatch();
}

struct Boundary
{
    qsizetype at = -1; // where the word ends
    qsizetype restFrom = -1; // where the phonetics or meaning begin
    bool equals = false; // the word and meaning are joined by "="
};

Boundary wordBoundary(QStringView body)
{
    // "v. 放弃", "n 笼": a meaning without its word.
    if (partOfSpeechLength(body, 0) > 0)
        return { 0, 0 };
    qsizetype tokenStart = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (c == u' ') {
            tokenStart = i + 1;
            continue;
        }
        const char32_t code = codePointAt(body, i);
        if (startsChinese(code)) {
            // "T-shirt T恤衫": the Latin letters before the Chinese belong to the meaning when
            // the word holds them; "abandon放弃", "vitamin C维生素C" split at the Chinese.
            qsizetype at = i;
            if (tokenStart > 0 && tokenStart < i) {
                const QStringView latin = body.sliced(tokenStart, i - tokenStart);
                if (body.first(tokenStart).contains(latin, Qt::CaseInsensitive))
                    at = tokenStart;
            }
            return { at, at };
        }
        if (c == u'[')
            return { i, i };
        if (c == u'/' && i == tokenStart) {
            const qsizetype close = closing(body, i, u'/');
            if (close > i && isPhoneticsText(body.sliced(i + 1, close - i - 1), true))
                return { i, i };
        }
        if (c == u'(') {
            const qsizetype close = closing(body, i, u')');
            if (close > i && isWordGroup(body.sliced(i + 1, close - i - 1))) {
                i = close;
                continue;
            }
            return { i, i }; // "(缩) =advertisement n.广告" is a meaning
        }
        if (isSeparator(c))
            return { i, i + 1, c == u'=' };
        // "pudding*n.布丁", "exact* /ɪgˈzækt/ a. 精确的": a star after the word.
        if (c == u'*' && i > 0 && (i + 1 == body.size() || meaningLikeAt(body, i + 1)))
            return { i, i + 1 };
        // "am/æm/": phonetics right behind the word.
        if (c == u'/' && i > 0) {
            const qsizetype close = closing(body, i, u'/');
            if (close > i && holdsPhonetic(body.sliced(i + 1, close - i - 1))
                && isPhoneticsText(body.sliced(i + 1, close - i - 1), true))
                return { i, i };
        }
        if (isSoftSeparator(c) && meaningLikeAt(body, i + 1))
            return { i, i + 1 };
        // "horsepower-----n.[机]马力": a run of dashes.
        if (c == u'-' && i > tokenStart && i + 1 < body.size() && body[i + 1] == u'-') {
            qsizetype end = i;
            while (end < body.size() && body[end] == u'-')
                ++end;
            // "best--seller" is a word typed with two hyphens.
            if (end - i >= 3 || meaningLikeAt(body, end))
                return { i, end };
        }
        if ((c == u'-' || c == u'—' || c == u'–') && i == tokenStart
            && (i + 1 == body.size() || body[i + 1] == u' ' || body[i + 1] == c))
            return { i, i + 1 };
        if (i == tokenStart && i > 0) {
            if (partOfSpeechLength(body, i) > 0 || senseNumberLength(body, i) > 0)
                return { i, i };
            const qsizetype end = body.indexOf(u' ', i);
            if (isBarePhonetics(body.sliced(i, (end < 0 ? body.size() : end) - i)))
                return { i, i };
        }
        if (code > 0xFFFF)
            ++i;
    }
    return {};
}

// Phonetics at the start of `rest`, taken out of it: "[ə'bændən]", "/əˈbɪləti/", "əˈbændən",
// and a second transcription right behind the first ("[UK] [US]").
QString takePhonetics(QString *rest)
{
    QStringList found;
    // Two transcriptions (British and American) at the most are what lists give.
    while (found.size() < 4) {
        const QString text = rest->trimmed();
        qsizetype end = -1;
        QString inner;
        if (text.startsWith(QStringLiteral("[]"))) {
            *rest = text.sliced(2); // a word whose phonetics the list left empty
            continue;
        }
        if (text.startsWith(u'[') || text.startsWith(u'/')) {
            end = closing(text, 0, text.startsWith(u'[') ? u']' : u'/');
            if (end < 0)
                break;
            inner = text.sliced(1, end - 1);
            if (!isPhoneticsText(inner, true))
                break;
            ++end;
        } else {
            end = text.indexOf(u' ');
            if (end < 0)
                end = text.size();
            inner = text.first(end);
            if (!isBarePhonetics(inner))
                break;
        }
        found << inner.simplified();
        *rest = text.sliced(end);
    }
    return found.join(u' ');
}

QString withoutLeadingSeparators(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("^[\\s:：|｜=,，;；—–-]+"));
    return QString(text).remove(separators);
}

} // namespace

HeadwordLine HeadwordLine::read(QStringView line)
{
    HeadwordLine result;
    const QString clean = withoutControlCharacters(line);
    result.indented
        = !clean.isEmpty() && (clean[0] == u' ' || clean[0] == u'\t' || clean[0] == QChar(0x3000));
    const QString text = simplified(clean);
    if (text.isEmpty())
        return result;

    // Marks of a word to learn well ("*", "△") and its number in the list.
    static const QRegularExpression marks(
        QStringLiteral("^(?:[*△▲★☆●◆■□◇○·•►▶√✓※#]+\\s*|[-+]\\s+|[(（]?\\d{1,5}\\s*[.)）、．:："
                       "]\\s*(?=[^\\d\\s])|\\d{1,5}\\s+(?=[A-Za-z*△▲]))+"));
    const QString body = text.sliced(marks.match(text).capturedLength());

    const Boundary boundary = wordBoundary(body);
    QString word = boundary.at < 0 ? body : body.first(boundary.at);
    static const QRegularExpression trailing(QStringLiteral("[\\s:：|｜=,，;；—–*△▲★☆-]+$"));
    word.remove(trailing);
    word = word.trimmed();
    QString rest = boundary.at < 0 ? QString() : body.sliced(boundary.restFrom);
    const bool crossReference = boundary.equals && holdsEnglishLetter(rest.left(2).trimmed());
    rest = withoutLeadingSeparators(rest);
    result.phonetics = takePhonetics(&rest);
    rest = withoutLeadingSeparators(rest).simplified();
    if (result.phonetics.isEmpty()) {
        // "bike = bicycle [baɪk] n. 自行车", "astonish vt.使惊讶 [əˈstɑːnɪʃ] 饿斯达尼诗":
        // phonetics after other parts of the line.
        static const QRegularExpression group(
            QStringLiteral("\\s*(?:\\[([^\\[\\]]*)\\]|/([^/]*)/)"));
        QRegularExpressionMatchIterator groups = group.globalMatch(rest);
        while (groups.hasNext()) {
            const QRegularExpressionMatch found = groups.next();
            const QString inner = found.hasCaptured(1) ? found.captured(1) : found.captured(2);
            if (!holdsPhonetic(inner) || holdsHan(inner))
                continue;
            result.phonetics = inner.simplified();
            rest.remove(found.capturedStart(), found.capturedLength());
            rest = rest.simplified();
            break;
        }
    }
    // "bike = bicycle": the sign says the meaning is another word's.
    result.meaning = crossReference ? QStringLiteral("= ") + rest : rest;

    if (word.isEmpty()) {
        // A sense number stays in front of its meaning: "2. 离开".
        if (result.phonetics.isEmpty())
            result.meaning
                = text.startsWith(QStringLiteral("[]")) ? text.sliced(2).trimmed() : text;
        // A line of phonetics alone ("[ə'bændən]") belongs to the word above it.
        const bool meaningLike = holdsHan(result.meaning) || meaningLikeAt(result.meaning, 0)
            || (result.meaning.isEmpty() && (!result.phonetics.isEmpty() || text == u"[]"));
        result.kind = meaningLike ? Kind::MeaningOnly : Kind::Other;
        if (result.kind == Kind::Other)
            result.fault = QStringLiteral("开头不是英文单词");
        return result;
    }
    result.word = word;
    result.fault = headwordFault(word);
    if (!result.fault.isEmpty()) {
        result.kind = Kind::Other;
        return result;
    }
    // "ballpoint = ballpoint pen", "arise (arose, arisen)" with the meaning on the next line.
    const bool meaningAhead = crossReference || result.meaning.startsWith(u'(');
    if (result.meaning.isEmpty() || (meaningAhead && !holdsHan(result.meaning))) {
        result.kind = Kind::WordOnly;
        return result;
    }
    if (!holdsHan(result.meaning)) {
        result.kind = Kind::Other;
        result.fault = QStringLiteral("没有中文词意");
        return result;
    }
    result.kind = Kind::Entry;
    return result;
}

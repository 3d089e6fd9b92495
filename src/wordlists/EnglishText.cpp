/*
 * Sorts the characters and stretches of a word-list line into Chinese, English, phonetics and
 * parts of speech, and cleans lines of control characters. The character tests feed the holds*
 * scans, which walk code points rather than UTF-16 units. Part-of-speech recognition goes through
 * one name table tried in order by onePartOfSpeech. Both partOfSpeechLength and isPartsOfSpeech
 * call it, first requiring the dot and then allowing it to be missing. The headword and heading
 * tests build on these, and no function keeps state beyond its function-local constant tables and
 * expressions.
 */
#include "wordlists/EnglishText.h"

#include <QRegularExpression>

#include <algorithm>

namespace EnglishText {

namespace {

// Converting to UCS-4 first hands a surrogate pair to the test as one code point; an empty text
// gives false.
template <typename Test> bool holds(QStringView text, Test test)
{
    const QList<uint> characters = text.toUcs4();
    return std::any_of(characters.begin(), characters.end(), test);
}

bool isAsciiLetter(QChar c)
{
    // ASCII only, since QChar::isLetter would also accept accented and other-script letters.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Parts of speech as lists write them, longest first where one starts another.
const QStringList &partsOfSpeech()
{
    // Matched case-insensitively as prefixes, and the first name that fits wins; the checks on the
    // character after a name keep a shorter one from matching inside a longer one: "ad" at "adj."
    // is skipped because "j" is neither a dot nor a non-letter.
    static const QStringList names = {
        QStringLiteral("adj"),
        QStringLiteral("adv"),
        QStringLiteral("art"),
        QStringLiteral("aux"),
        QStringLiteral("abbr"),
        QStringLiteral("conj"),
        QStringLiteral("interj"),
        QStringLiteral("int"),
        QStringLiteral("excl"),
        QStringLiteral("num"),
        QStringLiteral("prep"),
        QStringLiteral("pron"),
        QStringLiteral("phr"),
        QStringLiteral("pl"),
        QStringLiteral("vt"),
        QStringLiteral("vi"),
        QStringLiteral("v.t"),
        QStringLiteral("v.i"),
        QStringLiteral("det"),
        QStringLiteral("ad"),
        QStringLiteral("a"),
        QStringLiteral("n"),
        QStringLiteral("v"),
    };
    return names;
}

// The part of speech names that stand without their dot only before a meaning: "a" is left
// out, it is the article far more often ("give a hand 帮忙").
bool mayGoWithoutDot(const QString &name)
{
    // A name with an inner dot ("v.t") is never accepted dotless either.
    return name != u"a" && !name.contains(u'.');
}

// One part of speech at `at`, its length with the dot; 0 for none. `dotless` allows "n", "vt".
qsizetype onePartOfSpeech(QStringView text, qsizetype at, bool dotless)
{
    // Trace "n. 笼" at 0: "n" fits, a dot follows, a blank follows the dot, so 2 is returned. For
    // "a.m." the name "a" is followed by a dot and then "m", so it is skipped; no other name fits
    // and the result is 0.
    for (const QString &name : partsOfSpeech()) {
        if (!text.sliced(at).startsWith(name, Qt::CaseInsensitive))
            continue;
        const qsizetype end = at + name.size();
        // "n．", and "n。" as typed with a Chinese keyboard.
        if (end < text.size() && (text[end] == u'.' || text[end] == u'．' || text[end] == u'。')) {
            // "a.m.", "n.b.": a letter right after the dot makes it an abbreviation.
            if (end + 1 < text.size() && isAsciiLetter(text[end + 1]) && text[end + 1] != u'v'
                && text[end + 1] != u'n')
                continue;
            // A "v" or "n" right after the dot is let through, so "n.v." still counts as a part of
            // speech here.
            return name.size() + 1;
        }
        // Dotless, the name must end the text or be followed by a non-letter, so "nasty" never
        // reads as "n".
        if (dotless && mayGoWithoutDot(name) && (end == text.size() || !text[end].isLetter()))
            return name.size();
    }
    return 0;
}

} // namespace

bool isHan(char32_t c)
{
    return QChar::script(c) == QChar::Script_Han;
}

bool isPhonetic(char32_t c)
{
    // "∫" stands in for "ʃ" in lists typed without an IPA font.
    return (c >= 0x250 && c <= 0x2FF) || c == 0xE6 || c == 0xF0 || c == 0x14B || c == 0x3B8
        || c == 0x261 || c == 0x222B;
}

bool isEnglishLetter(char32_t c)
{
    // Latin letters that isPhonetic claims are excluded, so a transcription letter never counts as
    // English.
    return QChar::isLetter(c) && QChar::script(c) == QChar::Script_Latin && !isPhonetic(c);
}

bool holdsHan(QStringView text)
{
    return holds(text, [](char32_t c) { return isHan(c); });
}

bool holdsEnglishLetter(QStringView text)
{
    return holds(text, [](char32_t c) { return isEnglishLetter(c); });
}

bool holdsPhonetic(QStringView text)
{
    return holds(text, [](char32_t c) { return isPhonetic(c); });
}

bool holdsDigit(QStringView text)
{
    return holds(text, [](char32_t c) { return QChar::isDigit(c); });
}

// Keeps tab and drops the other C0 controls, DEL, U+FEFF and the private-use block; it works on
// UTF-16 units, and surrogate halves pass through intact.
QString withoutControlCharacters(QStringView text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        // Private-use characters are what a PDF's own fonts leave behind: no text.
        const bool privateUse = c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF;
        if (c == u'\t'
            || (c.unicode() >= 0x20 && c.unicode() != 0x7F && c != QChar(0xFEFF) && !privateUse))
            kept.append(c);
    }
    return kept;
}

// Unlike withoutControlCharacters, U+FEFF and private-use characters are kept here.
QString withTabsAsBlanks(QStringView text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\t')
            kept.append(u' ');
        else if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            kept.append(c);
    }
    return kept;
}

QString simplified(QStringView text)
{
    // Tabs survive the first step and only then become blanks, before QString::simplified
    // collapses the runs and trims.
    QString line = withoutControlCharacters(text);
    line.replace(u'\t', u' ');
    line.replace(QChar(0x3000), u' ');
    line.replace(QChar(0xA0), u' ');
    return line.simplified();
}

bool isPhoneticsText(QStringView inner, bool afterWord)
{
    const QString text = inner.trimmed().toString();
    if (text.isEmpty() || holdsHan(text))
        return false;
    if (holdsPhonetic(text))
        return !holds(text, [](char32_t c) { return QChar::isDigit(c); });
    const bool onlyTranscriptionLetters = !holds(text, [](char32_t c) {
        return !(c < 0x80 && (QChar::isLetter(c) || c == u'\'' || c == u':' || c == u' '));
    });
    // "['1b4k4s]": an old dictionary's font codes, stress mark and all.
    static const QRegularExpression fontCodes(QStringLiteral("^[a-z0-9':`]*[0-9][a-z0-9':`]*$"));
    if (afterWord && (text.contains(u'\'') || text.contains(u'`'))
        && fontCodes.match(text).hasMatch())
        return true;
    if (!onlyTranscriptionLetters)
        return false;
    // A stress or length mark among plain letters: "ei:".
    if (text.contains(u'\'') || text.contains(u':'))
        return true;
    // Trace "kat" after a word: letters only, no mark, three long, no blank, not a part of speech,
    // so true. "pl" is rejected because isPartsOfSpeech accepts it dotless, and "n" is too short.
    return afterWord && text.size() >= 2 && !text.contains(u' ') && !isPartsOfSpeech(text);
}

bool isBarePhonetics(QStringView token)
{
    // At least one phonetic letter is required, so plain "cable" fails; every character must then
    // be a phonetic letter, an ASCII letter or one of the listed marks.
    if (!holdsPhonetic(token) || holdsHan(token))
        return false;
    // The letters of a transcription, its stress, length and syllable marks, and the brackets of
    // optional sounds: "ə(ʊ)".
    return !holds(token, [](char32_t c) {
        return !(isPhonetic(c) || (c < 0x80 && QChar::isLetter(c)) || c == u'\'' || c == u':'
            || c == u'(' || c == u')' || c == u'.' || c == u',' || c == u'-' || c == 0x2019);
    });
}

qsizetype partOfSpeechLength(QStringView text, qsizetype at)
{
    // No part of speech starts inside a word or right after a dot, apostrophe or hyphen: the "n"
    // ending "vitamin" and the "m" of "a.m." give 0.
    if (at > 0) {
        const QChar before = text[at - 1];
        if (before.isLetterOrNumber() || before == u'.' || before == u'\'' || before == u'-')
            return 0;
    }
    // "modal v.", "aux. v."
    static const QRegularExpression twoWords(
        QStringLiteral("^(?:modal|aux\\.?)\\s+v(?:erb)?\\.?(?![A-Za-z])"),
        QRegularExpression::CaseInsensitiveOption);
    // The expression is anchored, so capturedLength counts from `at`; the lookahead rejects "modal
    // verbs".
    const QRegularExpressionMatch modal = twoWords.match(text.sliced(at).toString());
    if (modal.hasMatch())
        return modal.capturedLength();

    qsizetype length = onePartOfSpeech(text, at, false);
    bool dotless = false;
    // The dotless reading is tried only when no dotted name fits.
    if (length == 0) {
        length = onePartOfSpeech(text, at, true);
        dotless = true;
    }
    if (length == 0)
        return 0;
    // More parts joined: "n.&v.", "v./n.", "adj., adv."
    while (!dotless) {
        qsizetype next = at + length;
        while (next < text.size()
            && (text[next] == u' ' || text[next] == u'&' || text[next] == u'/' || text[next] == u','
                || text[next] == u'，' || text[next] == u'、'))
            ++next;
        // Nothing joins the parts, or the text ends: "n.v." is read as "n." alone.
        if (next == at + length || next >= text.size())
            break;
        const qsizetype more = onePartOfSpeech(text, next, false);
        if (more == 0)
            break;
        length = next + more - at;
    }
    if (!dotless)
        return length;
    // Without its dot a part of speech must be followed by a meaning: "cage n 笼", "n 笼".
    qsizetype after = at + length;
    while (after < text.size() && text[after] == u' ')
        ++after;
    if (after < text.size()) {
        // A surrogate pair is joined so that Han outside the basic plane is still recognised.
        const char32_t next = text[after].isHighSurrogate() && after + 1 < text.size()
            ? QChar::surrogateToUcs4(text[after], text[after + 1])
            : text[after].unicode();
        // "cage n 笼" at 5 gives 1; "n a" gives 0, since a dotless name needs Chinese or an opening
        // bracket behind it.
        if (isHan(next) || next == u'（' || next == u'(' || next == u'【' || next == u'[')
            return length;
    }
    return 0;
}

bool isPartsOfSpeech(QStringView text)
{
    const QString trimmed = text.trimmed().toString();
    if (trimmed.isEmpty())
        return false;
    qsizetype at = 0;
    while (at < trimmed.size()) {
        // Each step accepts a dotted or dotless name and skips the joiners; a spot that no name
        // fits makes the whole text false. This is looser than partOfSpeechLength, which needs a
        // meaning after a dotless name.
        qsizetype length = onePartOfSpeech(trimmed, at, false);
        if (length == 0)
            length = onePartOfSpeech(trimmed, at, true);
        if (length == 0)
            return false;
        at += length;
        while (at < trimmed.size()
            && (trimmed[at] == u' ' || trimmed[at] == u'&' || trimmed[at] == u'/'
                || trimmed[at] == u',' || trimmed[at] == u'，' || trimmed[at] == u'、'))
            ++at;
    }
    return true;
}

bool isPlausibleHeadword(QStringView word)
{
    return headwordFault(word).isEmpty();
}

QString headwordFault(QStringView word)
{
    // The checks run in order and the first that fails names the fault, so "abc好" reports Chinese
    // rather than other symbols.
    if (holdsHan(word))
        return QStringLiteral("单词含有汉字");
    if (holdsPhonetic(word) || word.contains(u'[') || word.contains(u']'))
        return QStringLiteral("单词含有音标");
    if (!holdsEnglishLetter(word))
        return QStringLiteral("不是英文单词");
    // Each character must be an English letter, a digit or one of the marks; letters of other
    // scripts and phonetic letters fail.
    const bool allowed = !holds(word, [](char32_t c) {
        if (QChar::isLetter(c))
            return !isEnglishLetter(c);
        if (QChar::isDigit(c))
            return false;
        static const QString marks = QStringLiteral(" -'’.()/&,!?~+");
        return !marks.contains(QChar(c));
    });
    if (!allowed)
        return QStringLiteral("单词含有其他符号");
    // Eight blanks mean nine words or more; "be fond of (doing) sth." has four.
    if (word.count(u' ') >= 8)
        return QStringLiteral("不像单词或短语");
    return QString();
}

bool isSectionHeading(QStringView line)
{
    if (line.startsWith(u'#') || line.startsWith(QStringLiteral("//")))
        return true;
    // A keyword must be followed by a number or Roman numeral, so "Unit 3" and "vol.2" match while
    // "unity" does not.
    static const QRegularExpression unit(
        QStringLiteral("^(?:(?:starter\\s+)?(?:unit|module|lesson|chapter|section|part|book|"
                       "grade|list|day|week|test|level|topic|theme|volume|vol\\.?|term|word list)"
                       "\\s*[0-9IVX]+\\b|starter\\s+unit\\b|第\\s*[0-9一二三四五六七八九十百]+\\s*"
                       "[单元课章节部分册天周模块组篇讲]|[（(【\\[]?共\\s*[0-9]+)"),
        QRegularExpression::CaseInsensitiveOption);
    return unit.match(line.toString()).hasMatch();
}

bool isHeading(QStringView line)
{
    if (isSectionHeading(line))
        return true;
    if (holdsHan(line))
        return false;
    int letters = 0;
    for (const char32_t c : line.toString().toUcs4()) {
        if (isEnglishLetter(c))
            ++letters;
    }
    // No English letter at all, as in a row of dashes; this also covers the empty line, so
    // line.back() below is never reached on an empty line.
    if (letters == 0)
        return true;
    // "A", "- B -", "Aa"
    static const QRegularExpression letterHeading(
        QStringLiteral("^[-—=*·•\\s]*(?:[A-Za-z]|([A-Z])(?i:\\1))[-—=*·•\\s]*$"));
    if (letterHeading.match(line.toString()).hasMatch())
        return true;
    // "CET-4 Vocabulary 2019", "(4615 words)"
    if (line.back().isDigit())
        return true;
    static const QString openings = QStringLiteral("(（[【");
    static const QString closings = QStringLiteral(")）]】");
    // A bracketed line holding a digit, such as "(4615 words)".
    return openings.contains(line.front()) && closings.contains(line.back()) && holdsDigit(line);
}

} // namespace EnglishText

#include "manager/LessonLrc.h"

#include "base/Helpers.h"
#include "platform/AnsiText.h"

#include <QStringList>

#include <algorithm>

namespace quorlen {

namespace {

bool beginsWithDigit(const QString &text)
{
    return !text.isEmpty() && text[0] >= u'0' && text[0] <= u'9';
}

bool isChineseCharacter(char32_t c)
{
    return QChar::script(c) == QChar::Script_Han;
}

bool holdsChinese(QStringView text)
{
    const QList<uint> characters = text.toUcs4();
    return std::any_of(characters.cbegin(), characters.cend(), isChineseCharacter);
}

// What may stand between the bar and the first Chinese character: “中文”, （中文）, "中文".
bool isBlankOrOpening(QChar c)
{
    const QChar::Category category = c.category();
    return c.isSpace() || category == QChar::Punctuation_Open
        || category == QChar::Punctuation_InitialQuote || c == u'"' || c == u'\'' || c == u'＂'
        || c == u'＇';
}

char32_t characterAt(const QString &text, qsizetype at)
{
    const QChar c = text.at(at);
    if (c.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(at + 1));
    return c.unicode();
}

// "English | 中文" as one line of a bilingual lesson: the bar and the blanks around it are only
// the separator, neither shown nor spoken; a blank stays between the halves. A bar with Chinese
// before it, or none after it, is the text's own.
QString withoutLanguageBar(const QString &text)
{
    for (qsizetype bar = 0; bar < text.size(); ++bar) {
        if (text.at(bar) != u'|' && text.at(bar) != u'｜')
            continue;
        qsizetype before = bar;
        while (before > 0 && text.at(before - 1).isSpace())
            --before;
        qsizetype after = bar + 1;
        while (after < text.size() && text.at(after).isSpace())
            ++after;
        qsizetype chinese = after;
        while (chinese < text.size() && isBlankOrOpening(text.at(chinese)))
            ++chinese;
        if (before > 0 && chinese < text.size() && isChineseCharacter(characterAt(text, chinese))
            && !holdsChinese(QStringView(text).left(before)))
            return text.left(before) + u' ' + text.mid(after);
    }
    return text;
}

// The texts of two lines under one time, in file order, a blank between them when neither
// has one at the join.
QString joinedLines(const QString &first, const QString &second)
{
    if (first.isEmpty() || second.isEmpty() || first.back().isSpace() || second.front().isSpace())
        return first + second;
    return first + u' ' + second;
}

} // namespace

std::optional<double> lessonTagTime(QStringView tagText)
{
    const qsizetype colon = tagText.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    return lessonTagNumber(tagText.left(colon)) * 60
        + lessonTagNumber(tagSecondsText(tagText.mid(colon + 1)));
}

bool parseLessonText(const QStringList &fileLines, LessonLrc *lesson, QString *error)
{
    LessonLrc parsed;
    QString tag;
    QString line;
    const auto emitLine = [&]() -> bool {
        if (!beginsWithDigit(tag))
            return true;
        const std::optional<double> time = lessonTagTime(tag);
        if (!time) {
            if (error)
                *error = QStringLiteral("时间标签 [") + tag + QStringLiteral("] 缺少“:”");
            return false;
        }
        const QString text = withoutLanguageBar(line).trimmed();
        // Lines under one time, such as an English line and its Chinese line, are one
        // sentence: apart, the first would have no time to be cut from.
        if (!parsed.lines.isEmpty() && parsed.lines.last().starttime == *time)
            parsed.lines.last().text = joinedLines(parsed.lines.last().text, text);
        else
            parsed.lines.append({ *time, text });
        return true;
    };
    // Each file line on its own: an untimed line (a site's advert, a note) is no part of the
    // timed line before it.
    for (const QString &fileLine : fileLines) {
        bool inTag = false;
        tag.clear();
        line.clear();
        for (const QChar c : fileLine) {
            if (c == u'[') {
                inTag = true;
                if (!emitLine())
                    return false;
                line.clear();
                tag.clear();
            }
            if (!inTag)
                line += c;
            else if (c != u'[' && c != u']')
                tag += c;
            if (c == u']')
                inTag = false;
        }
        if (!emitLine())
            return false;
    }
    *lesson = std::move(parsed);
    return true;
}

bool ParseLessonLrc(const QString &path, LessonLrc *lesson, QString *error)
{
    QStringList lines;
    QString reason;
    AnsiText::ReadFailure failure = AnsiText::ReadFailure::None;
    if (AnsiText::readLines(path, &lines, nullptr, &reason, &failure)
        && parseLessonText(lines, lesson, &reason))
        return true;
    if (error) {
        // A file that is no text, or too large, is named as such; the rest were unreadable.
        const bool notText = failure != AnsiText::ReadFailure::None
            && failure != AnsiText::ReadFailure::CannotRead;
        *error = notText ? AnsiText::failureMessage(failure, path, reason)
                         : QStringLiteral("无法读取课文文件：") + path + u'\n' + reason;
    }
    return false;
}

} // namespace quorlen

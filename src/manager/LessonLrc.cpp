#include "manager/LessonLrc.h"

#include "platform/AnsiText.h"

namespace quorlen {

namespace {

// A decimal number at the start of `text` ("." as the decimal mark, leading blanks and a sign
// allowed), ignoring what follows it; 0 when there is none.
double leadingNumber(QStringView text)
{
    qsizetype at = 0;
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t'))
        ++at;
    const qsizetype start = at;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
        ++at;
    bool point = false;
    while (at < text.size()) {
        const QChar c = text[at];
        if (c == u'.' && !point)
            point = true;
        else if (c < u'0' || c > u'9')
            break;
        ++at;
    }
    bool ok = false;
    const double value = text.mid(start, at - start).toDouble(&ok);
    return ok ? value : 0.0;
}

bool beginsWithDigit(const QString &text)
{
    return !text.isEmpty() && text[0] >= u'0' && text[0] <= u'9';
}

} // namespace

std::optional<double> lessonTagTime(QStringView tagText)
{
    const qsizetype colon = tagText.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    return leadingNumber(tagText.left(colon)) * 60 + leadingNumber(tagText.mid(colon + 1));
}

bool parseLessonText(QStringView joinedText, LessonLrc *lesson, QString *error)
{
    LessonLrc parsed;
    bool inTag = false;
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
        parsed.lines.append({ *time, line });
        return true;
    };
    for (const QChar c : joinedText) {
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
    *lesson = std::move(parsed);
    return true;
}

bool ParseLessonLrc(const QString &path, LessonLrc *lesson, QString *error)
{
    QStringList lines;
    QString reason;
    AnsiText::ReadFailure failure = AnsiText::ReadFailure::None;
    if (AnsiText::readLines(path, &lines, nullptr, &reason, &failure)
        && parseLessonText(lines.join(QString()), lesson, &reason))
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

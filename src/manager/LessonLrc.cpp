#include "manager/LessonLrc.h"

#include "base/Helpers.h"
#include "platform/AnsiText.h"

namespace quorlen {

namespace {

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
    return lessonTagNumber(tagText.left(colon)) * 60 + lessonTagNumber(tagText.mid(colon + 1));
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

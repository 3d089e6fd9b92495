#include "audio/WordWork.h"

#include "base/WordRecord.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

qsizetype utf8Bytes(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

qsizetype utf8Bytes(const QString &text)
{
    return text.toUtf8().size();
}

// The longest start of `text` that takes at most `bytes` bytes of UTF-8, cut between two
// characters.
QString utf8Start(const QString &text, qsizetype bytes)
{
    qsizetype used = 0;
    qsizetype keep = 0;
    while (keep < text.size()) {
        const bool pair = text.at(keep).isHighSurrogate() && keep + 1 < text.size()
            && text.at(keep + 1).isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text.at(keep), text.at(keep + 1))
                                : char32_t(text.at(keep).unicode());
        // A lone surrogate is written as U+FFFD, three bytes.
        const qsizetype size = utf8Bytes(c);
        if (used + size > bytes)
            break;
        used += size;
        keep += pair ? 2 : 1;
    }
    return text.left(keep);
}

} // namespace

QString WordWork::fileNamePart(const QString &text)
{
    QString name = CleanWordText(text);
    for (QChar &c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u',';
    }
    return name;
}

QString WordWork::fileNameStem(const QStringList &words, const QString &tail)
{
    QStringList parts;
    for (const QString &word : words)
        parts << fileNamePart(word);
    const qsizetype separators = parts.isEmpty() ? 0 : parts.size() - 1;
    qsizetype room = MaxFileNameBytes - SuffixBytes - utf8Bytes(tail) - separators;

    std::vector<qsizetype> sizes;
    for (const QString &part : std::as_const(parts))
        sizes.push_back(utf8Bytes(part));
    if (std::accumulate(sizes.begin(), sizes.end(), qsizetype(0)) > room) {
        // The shorter parts keep what they have where that is within an even share; the room
        // they leave goes to the longer ones.
        std::vector<qsizetype> order(parts.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
            [&sizes](qsizetype a, qsizetype b) { return sizes[a] < sizes[b]; });
        for (size_t i = 0; i < order.size(); ++i) {
            QString &part = parts[order[i]];
            const qsizetype share = std::max<qsizetype>(room, 0) / qsizetype(order.size() - i);
            if (sizes[order[i]] > share)
                part = utf8Start(part, share);
            room -= utf8Bytes(part);
        }
    }
    return parts.join(u'_') + tail;
}

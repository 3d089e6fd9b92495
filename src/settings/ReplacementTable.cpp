#include "settings/ReplacementTable.h"

#include "base/Helpers.h"

namespace {

constexpr QChar itemEnd = u';';

QString wrapped(const QString &text)
{
    return QChar(u'。') + text + QChar(u'。');
}

} // namespace

ReplacementTable ReplacementTable::parse(
    const QString &text, ReplacementKind kind, ParseMoment moment)
{
    ReplacementTable table;
    // An item is "find=replace" with a non-empty find text and at least `minimumAfter`
    // characters after its first "=".
    const auto take = [&table](const QString &item, qsizetype minimumAfter, bool wrap) {
        const qsizetype equals = item.indexOf(u'=');
        if (equals <= 0 || item.size() - equals - 1 < minimumAfter)
            return;
        const QString replace = item.mid(equals + 1);
        table.m_pairs.append({ item.left(equals), wrap ? wrapped(replace) : replace });
    };

    const qsizetype itemMinimum = moment == ParseMoment::Edit ? 2 : 1;
    const qsizetype tailMinimum = moment == ParseMoment::Save ? 1 : 2;
    const bool wrapItems = kind == ReplacementKind::PartOfSpeech;

    const int count = CountOccurrences(text, QString(itemEnd));
    qsizetype tailStart = 0;
    // A single ";" does not split the list: the text as a whole, ";" included, is the one item.
    if (count >= 2) {
        for (int i = 0; i < count; ++i) {
            const qsizetype end = text.indexOf(itemEnd, tailStart);
            take(text.mid(tailStart, end - tailStart), itemMinimum, wrapItems);
            tailStart = end + 1;
        }
    }
    take(text.mid(tailStart), tailMinimum, true);
    return table;
}

QString ReplacementTable::apply(const QString &text) const
{
    QString result = text;
    for (const auto &[find, replace] : m_pairs) {
        if (!find.isEmpty())
            result.replace(find, replace, Qt::CaseSensitive);
    }
    return result;
}

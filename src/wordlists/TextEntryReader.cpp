/*
 * Keeps one pending entry between calls. A line holding "=" or "--" fills it and hands it back at
 * once, while a lone line waits as a word for the line after it. take hands the pending entry out
 * and clears it, and gives nothing when no word waits.
 */
#include "wordlists/TextEntryReader.h"

#include "wordlists/EnglishText.h"

std::optional<ImportEntry> TextEntryReader::take()
{
    if (m_pending.word.isEmpty())
        return std::nullopt;
    ImportEntry entry = m_pending;
    m_pending = {};
    return entry;
}

std::optional<ImportEntry> TextEntryReader::line(const QString &rawLine)
{
    const QString text = EnglishText::withTabsAsBlanks(rawLine).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // "&" writes the waiting word even without a meaning; with none waiting it gives nothing.
    if (text.startsWith(u'&'))
        return take();

    const qsizetype equals = text.indexOf(u'=');
    const qsizetype dashes = text.indexOf(QStringLiteral("--"));
    // "=" before "--" reads word=meaning--sentence; "--" first reads word--sentence=meaning.
    // Either way a word waiting from earlier lines is replaced.
    if (equals >= 0 && dashes >= 0 && equals < dashes) {
        m_pending.word = text.left(equals).trimmed();
        m_pending.meaning = text.mid(equals + 1, dashes - equals - 1).trimmed();
        m_pending.sentence = text.mid(dashes + 2).trimmed();
        return take();
    }
    if (equals >= 0 && dashes >= 0) {
        m_pending.word = text.left(dashes).trimmed();
        m_pending.sentence = text.mid(dashes + 2, equals - dashes - 2).trimmed();
        m_pending.meaning = text.mid(equals + 1).trimmed();
        return take();
    }
    if (equals >= 0) {
        m_pending.word = text.left(equals).trimmed();
        m_pending.meaning = text.mid(equals + 1).trimmed();
        return take();
    }
    if (dashes >= 0) {
        m_pending.word = text.left(dashes).trimmed();
        m_pending.sentence = text.mid(dashes + 2).trimmed();
        return take();
    }
    if (m_pending.word.isEmpty()) {
        m_pending.word = text;
        return std::nullopt;
    }
    // A "\" line adds to the waiting meaning after a comma, and the word keeps waiting.
    if (text.startsWith(u'\\')) {
        m_pending.meaning += u',' + text.mid(1);
        return std::nullopt;
    }
    // Any other line after a waiting word is its meaning. It replaces what "\" lines gathered and
    // completes the entry.
    m_pending.meaning = text;
    return take();
}

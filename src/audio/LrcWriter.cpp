#include "audio/LrcWriter.h"

#include "base/FileError.h"
#include "base/LrcTimeTag.h"
#include "base/WordRecord.h"
#include "platform/AnsiText.h"

#include <cerrno>

namespace {

const QString LineEnd = QStringLiteral("\r\n");
const QString NoTag = QStringLiteral(" ");

} // namespace

QString LrcWriter::timeTag(qint64 bytes) const
{
    return LrcTimeTag::format(double(bytes) / double(m_bytesPerSecond));
}

QString LrcWriter::wordLines(const WordWork &entry, qint64 base, bool firstInFile) const
{
    const qint64 s2 = entry.secondOffset;
    const qint64 s3 = entry.thirdOffset;
    const qint64 total = entry.totalLength;

    const QString t1 = firstInFile ? QStringLiteral("[00:00.00]") : timeTag(base);
    QString t2 = s2 < s3 ? timeTag(base + s2) : NoTag;
    QString t3 = s3 < total ? timeTag(base + s3) : NoTag;
    if (t3 == t1 || t3 == t2)
        t3 = NoTag;
    if (t2 == t1)
        t2 = NoTag;

    // Phonetics between slashes: a "[" in a lyric line is where LRC readers (players, Morvane,
    // the lesson import) look for a time tag.
    const QString word = entry.phonetic.trimmed().isEmpty()
        ? entry.word
        : entry.word + QStringLiteral(" /") + entry.phonetic.trimmed() + u'/';
    QString line1, line2, line3;
    switch (entry.sequence) {
    case 1:
    case 3:
        line1 = word;
        line2 = entry.sample;
        line3 = entry.mean;
        break;
    case 5:
        line1 = entry.mean;
        line2 = word;
        line3 = entry.sample;
        break;
    default:
        line1 = word;
        line2 = entry.mean;
        line3 = entry.sample;
        break;
    }
    if (m_noSampleLrc) {
        if (entry.sequence == 1 || entry.sequence == 3) {
            t2.clear();
            line2.clear();
        } else {
            t3.clear();
            line3.clear();
        }
    }
    return t1 + line1 + LineEnd + t2 + line2 + LineEnd + t3 + line3;
}

QString LrcWriter::makelrc(const QString &text, double translationOffset)
{
    const qsizetype marker = text.indexOf(WordWork::TranslationMarker);
    if (marker < 0)
        return text;
    // The tag is the last one that starts a line: a word's phonetics stand in brackets too.
    qsizetype open = marker;
    do
        open = open > 0 ? text.lastIndexOf(u'[', open - 1) : -1;
    while (open > 0 && text[open - 1] != u'\n');
    const qsizetype close = open >= 0 ? text.indexOf(u']', open) : -1;
    double seconds = translationOffset;
    if (close >= 0 && close < marker) {
        const QString tag = text.mid(open + 1, close - open - 1);
        const qsizetype colon = tag.indexOf(u':');
        // Added in this order: the sum is cut to hundredths, and another grouping gives another
        // double, whose cut differs by a hundredth for some tags past the first minute.
        seconds = (translationOffset + 60.0 * tag.left(colon).toDouble())
            + tag.mid(colon + 1).toDouble();
    }
    QString result = text;
    return result.replace(WordWork::TranslationMarker, LineEnd + LrcTimeTag::format(seconds));
}

QString LrcWriter::fileText(std::span<const WordWork> entries) const
{
    QString text;
    qint64 base = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0)
            text += LineEnd;
        // The word's own first line always carries a tag, so the nearest tag before its marker
        // lies within its own lines.
        text += makelrc(wordLines(entries[i], base, i == 0), entries[i].translationOffset);
        base += entries[i].totalLength;
    }
    return text + LineEnd + timeTag(base) + LineEnd;
}

bool LrcWriter::writeFile(
    const QString &path, const QString &text, Encoding encoding, QString *error)
{
    if (AnsiText::writeText(path, text,
            encoding == Encoding::Utf8 ? AnsiText::Encoding::Utf8 : AnsiText::Encoding::Gb18030,
            error))
        return true;
    const int cause = errno;
    if (error)
        *error = describeFileError(cause, *error);
    return false;
}

/*
 * Reads word-table rows into WordRecord and supplies the text helpers of the word list: display
 * text, the word with its phonetics, and the id at the start of a list line. Numbers come through
 * numberField, so a null column reads as 0.
 */
#include "base/WordRecord.h"

#include "store/RecordSet.h"

WordRecord WordRecord::read(const RecordSet &row)
{
    WordRecord record;
    record.id = qint32(numberField(row, WordColumn::id));
    record.word = row.text(WordColumn::word);
    record.mean = row.text(WordColumn::mean);
    record.sample = row.text(WordColumn::sample);
    record.wordsound = row.text(WordColumn::wordsound);
    record.meansound = row.text(WordColumn::meansound);
    record.samplesound = row.text(WordColumn::samplesound);
    record.samplesoundcn = row.text(WordColumn::samplesoundcn);
    record.starttime = numberField(row, WordColumn::starttime);
    record.endtime = numberField(row, WordColumn::endtime);
    record.matchclass = qint16(numberField(row, WordColumn::matchclass));
    record.selected = qint16(numberField(row, WordColumn::selected));
    record.sort = float(numberField(row, WordColumn::sort));
    // Older stores have no phonetic column; the field then stays empty.
    if (row.hasColumn(WordColumn::phonetic))
        record.phonetic = row.text(WordColumn::phonetic);
    return record;
}

QString WordRecord::displayText(DisplayMode mode) const
{
    switch (mode) {
    case DisplayMode::Word:
        return word;
    case DisplayMode::Meaning:
        return mean;
    case DisplayMode::WordAndMeaning:
        return word + u'=' + mean;
    }
    // Reached only for a value outside the three named modes.
    return word;
}

QString WordRecord::wordWithPhonetic() const
{
    return ::wordWithPhonetic(word, phonetic);
}

QString wordWithPhonetic(const QString &word, const QString &phonetic)
{
    const QString trimmed = phonetic.trimmed();
    if (trimmed.isEmpty())
        return word;
    return word + QStringLiteral(" [") + trimmed + u']';
}

DisplayMode displayModeFromNumber(int number)
{
    switch (number) {
    case 2:
        return DisplayMode::Meaning;
    case 3:
        return DisplayMode::WordAndMeaning;
    default:
        // 1 and every other number, 0 included, give Word.
        return DisplayMode::Word;
    }
}

QString wordListLine(qint32 id, const QString &displayText)
{
    return QString::number(id) + QStringLiteral("  ") + displayText;
}

QString lineIdText(const QString &line)
{
    const qsizetype space = line.indexOf(u' ');
    // "12  abandon" gives "12"; a line with no space is returned whole, and one that opens with a
    // space gives empty text.
    return space < 0 ? line : line.left(space);
}

qint32 lineId(const QString &line)
{
    // Text that is not a whole number converts to 0, so "abc" gives 0.
    return lineIdText(line).trimmed().toInt();
}

QString CleanWordText(const QString &text)
{
    QString cleaned = text;
    for (const QChar c : { u'/', u'\\', u'<', u'>', u'*', u':', u'?', u'|', u'"' })
        cleaned.replace(c, u',');
    return cleaned;
}

double numberField(const RecordSet &row, const QString &column)
{
    const QVariant value = row.Fields(column);
    // A value that does not convert to a number also gives 0.
    return value.isNull() ? 0.0 : value.toDouble();
}

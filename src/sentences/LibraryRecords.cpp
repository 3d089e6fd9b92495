/*
 * Builds each record from the current row of a RecordSet, reading columns by name; numbers go
 * through numberField and are cast to the struct's integer widths, texts come from
 * RecordSet::text.
 */
#include "sentences/LibraryRecords.h"

#include "base/WordRecord.h"
#include "store/RecordSet.h"

LessonRecord LessonRecord::read(const RecordSet &row)
{
    LessonRecord lesson;
    lesson.id = qint32(numberField(row, QStringLiteral("id")));
    lesson.name = row.text(QStringLiteral("name"));
    lesson.NoSearch = qint16(numberField(row, QStringLiteral("NoSearch")));
    return lesson;
}

SentenceRecord SentenceRecord::read(const RecordSet &row)
{
    SentenceRecord sentence;
    sentence.id = qint32(numberField(row, QStringLiteral("id")));
    sentence.book = qint32(numberField(row, QStringLiteral("book")));
    sentence.sentence = row.text(QStringLiteral("sentence"));
    sentence.starttime = numberField(row, QStringLiteral("starttime"));
    sentence.endtime = numberField(row, QStringLiteral("endtime"));
    sentence.file = row.text(QStringLiteral("file"));
    return sentence;
}

LongmanRecord LongmanRecord::read(const RecordSet &row)
{
    // The braces follow the field order of LongmanRecord: word, sentence, soundfile.
    return { row.text(QStringLiteral("word")), row.text(QStringLiteral("sentence")),
        row.text(QStringLiteral("soundfile")) };
}

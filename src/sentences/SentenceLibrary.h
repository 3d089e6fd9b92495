#pragma once

#include "base/LessonFilter.h"
#include "sentences/LibraryRecords.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

class RecordSet;
class RecordStore;
class SentenceMatcher;

// The queries the programs send to the sentence library. Values go in as bound parameters, so
// a word or sentence holding a double quote is a value like any other; text equality ignores
// letter case, as the library's text columns do.
namespace LibraryQuery {
inline const QString Lessons = QStringLiteral("Select * from book");
inline const QString LessonById = QStringLiteral("Select * from book where id=?");
inline const QString Sentences = QStringLiteral("Select * from ludra");
inline const QString SentencesOfRecording = QStringLiteral("Select * from ludra where file=?");
inline const QString SentenceOfRecording
    = QStringLiteral("Select * from ludra where file=? and sentence=?");
inline const QString SentencesOfLesson = QStringLiteral("Select * from ludra where book=?");
inline const QString SentenceById = QStringLiteral("Select * from ludra where id=?");
inline const QString LongmanByWord = QStringLiteral("Select * from longman where word=?");
inline const QString MainFolder = QStringLiteral("Select * from maindir");
} // namespace LibraryQuery

// `SentenceQuery`: the sentences of the lessons the filter searches, in the order they were
// added. Shown as "Select * from ludra " followed by the filter's text; sent with the lesson
// ids bound.
class SentenceQuery final
{
public:
    explicit SentenceQuery(const LessonFilter &filter);

    QString text() const { return m_text; }
    const QString &sql() const { return m_sql; }
    const QVariantList &values() const { return m_values; }
    // nullptr on a store failure.
    std::unique_ptr<RecordSet> open(RecordStore &library) const;

private:
    QString m_text;
    QString m_sql;
    QVariantList m_values;
};

// Reads of the library. Each opens its own record set and releases it before it returns; a
// false `ok` (or a failed return) leaves the store's errorMessage() to report.
namespace SentenceLibrary {

// The main folder of the real-voice recordings, as stored (without a trailing separator).
std::optional<QString> readMainFolder(RecordStore &library);
// Stores the main folder in the first row of maindir (adding the row when the table has none).
bool writeMainFolder(RecordStore &library, const QString &folder);

// `BuildLessonFilter`: the lessons whose NoSearch is 0, in row order; an empty `book` table
// leaves the filter unrestricted. False on a store failure, with `filter` left as it was.
bool BuildLessonFilter(RecordStore &library, LessonFilter &filter);

// The first dictionary sentence of `word`; nothing when there is none or the query failed.
std::optional<LongmanRecord> longmanSentence(
    RecordStore &library, const QString &word, bool *ok = nullptr);

// Every sentence of SentenceQuery, in its order; nothing on a store failure.
std::optional<QList<SentenceRecord>> searchableSentences(
    RecordStore &library, const LessonFilter &filter);

// The plain walk of `addludra`: runs SentenceQuery and calls `search` on each row in order up
// to the first that matches, passing over rows with an empty stretch (hasEmptyRange). The matcher's
// CurrentMatchClass is as the last call left it (unchanged when the query gives no row).
std::optional<SentenceRecord> firstMatchByWalk(RecordStore &library, const LessonFilter &filter,
    const QString &phrase, SentenceMatcher &matcher, bool *ok = nullptr);

} // namespace SentenceLibrary

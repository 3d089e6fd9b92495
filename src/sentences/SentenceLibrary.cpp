#include "sentences/SentenceLibrary.h"

#include "sentences/SentenceMatcher.h"
#include "store/RecordSet.h"
#include "store/RecordStore.h"

namespace {

void setOk(bool *ok, bool value)
{
    if (ok)
        *ok = value;
}

// Walks of many rows run in one read transaction: the rows come from one state of the library,
// and the file is not locked anew for every row. A transaction that is already open is used.
class ReadTransaction final
{
public:
    explicit ReadTransaction(RecordStore &library)
        : m_library(library)
        , m_open(library.execute(QStringLiteral("BEGIN")))
    { }
    // A failed query inside keeps its message for the caller to show.
    ~ReadTransaction()
    {
        if (m_open)
            m_library.commitKeepingError();
    }
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;

private:
    RecordStore &m_library;
    bool m_open;
};

} // namespace

SentenceQuery::SentenceQuery(const LessonFilter &filter)
    : m_text(LibraryQuery::Sentences + u' ' + filter.text)
{
    if (!filter.restricted) {
        m_sql = LibraryQuery::Sentences;
    } else if (filter.lessons.isEmpty()) {
        // Every lesson left out: no sentence, where the text form would be no valid query.
        m_sql = LibraryQuery::Sentences + QStringLiteral(" where 0");
    } else {
        // The ids go in as one value (",1,4,"): a statement takes at most 999 bound values and
        // a library may hold more lessons.
        QString ids = QStringLiteral(",");
        for (const qint32 id : filter.lessons)
            ids += QString::number(id) + u',';
        m_sql = LibraryQuery::Sentences + QStringLiteral(" where instr(?, ',' || book || ',') > 0");
        m_values = { ids };
    }
}

std::unique_ptr<RecordSet> SentenceQuery::open(RecordStore &library) const
{
    return library.openRecordSet(m_sql, m_values);
}

namespace SentenceLibrary {

std::optional<QString> readMainFolder(RecordStore &library)
{
    std::unique_ptr<RecordSet> rows = library.openRecordSet(LibraryQuery::MainFolder);
    if (!rows)
        return std::nullopt;
    return rows->Eof() ? QString() : rows->text(QStringLiteral("maindir"));
}

bool writeMainFolder(RecordStore &library, const QString &folder)
{
    std::unique_ptr<RecordSet> rows = library.openRecordSet(LibraryQuery::MainFolder);
    if (!rows)
        return false;
    if (rows->Eof() && !rows->AddNew())
        return false;
    return rows->setField(QStringLiteral("maindir"), folder) && rows->Update();
}

bool BuildLessonFilter(RecordStore &library, LessonFilter &filter)
{
    std::unique_ptr<RecordSet> rows = library.openRecordSet(LibraryQuery::Lessons);
    if (!rows)
        return false;
    if (rows->Eof()) {
        filter = LessonFilter {};
        return true;
    }
    LessonFilter built = LessonFilter::withoutLessons();
    for (; !rows->Eof(); rows->MoveNext()) {
        const LessonRecord lesson = LessonRecord::read(*rows);
        if (lesson.NoSearch == 0)
            built.addLesson(lesson.id, QString::number(lesson.id));
    }
    filter = built;
    return true;
}

std::optional<LongmanRecord> longmanSentence(RecordStore &library, const QString &word, bool *ok)
{
    std::unique_ptr<RecordSet> rows = library.openRecordSet(LibraryQuery::LongmanByWord, { word });
    setOk(ok, rows != nullptr);
    if (!rows || rows->Eof())
        return std::nullopt;
    return LongmanRecord::read(*rows);
}

std::optional<QList<SentenceRecord>> searchableSentences(
    RecordStore &library, const LessonFilter &filter)
{
    const ReadTransaction transaction(library);
    std::unique_ptr<RecordSet> rows = SentenceQuery(filter).open(library);
    if (!rows)
        return std::nullopt;
    QList<SentenceRecord> sentences;
    sentences.reserve(rows->RecordCount());
    for (; !rows->Eof(); rows->MoveNext())
        sentences.append(SentenceRecord::read(*rows));
    return sentences;
}

std::optional<SentenceRecord> firstMatchByWalk(RecordStore &library, const LessonFilter &filter,
    const QString &phrase, SentenceMatcher &matcher, bool *ok)
{
    const ReadTransaction transaction(library);
    std::unique_ptr<RecordSet> rows = SentenceQuery(filter).open(library);
    setOk(ok, rows != nullptr);
    if (!rows)
        return std::nullopt;
    for (; !rows->Eof(); rows->MoveNext()) {
        SentenceRecord row = SentenceRecord::read(*rows);
        if (!row.hasEmptyRange() && matcher.search(row.sentence, phrase) == 1)
            return row;
    }
    return std::nullopt;
}

} // namespace SentenceLibrary

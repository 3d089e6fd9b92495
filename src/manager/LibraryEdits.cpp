/*
 * Runs the sentence library edits that the browser and the search share. It reads a sentence query
 * into records inside one transaction, takes the id out of a lesson entry and writes the edit
 * boxes back to one sentence row through an updatable record set.
 */
#include "manager/LibraryEdits.h"

#include "base/Helpers.h"
#include "sentences/LessonScope.h"
#include "sentences/SentenceLibrary.h"
#include "store/RecordSet.h"
#include "store/RecordStore.h"

namespace quorlen::LibraryEdit {

std::optional<QList<SentenceRecord>> readSentences(
    RecordStore &library, const QString &sql, const QVariantList &values)
{
    // One state of the library for the whole walk, locked once rather than for every row. An
    // open transaction is used as it is.
    const bool began = library.execute(QStringLiteral("BEGIN"));
    std::optional<QList<SentenceRecord>> sentences;
    // A failed open leaves the optional empty, which callers take as a store failure; a query
    // without rows gives an empty list.
    if (std::unique_ptr<RecordSet> rows = library.openRecordSet(sql, values)) {
        sentences.emplace();
        sentences->reserve(rows->RecordCount());
        for (; !rows->Eof(); rows->MoveNext())
            sentences->append(SentenceRecord::read(*rows));
    }
    if (began)
        library.execute(QStringLiteral("COMMIT"));
    return sentences;
}

qint32 lessonId(const QString &entry)
{
    // toInt gives 0 for text that is no whole number, so an entry without an id maps to 0.
    return LessonScope::idText(entry).trimmed().toInt();
}

bool writeSentence(RecordStore &library, qint32 id, const QString &sentence,
    const QString &startText, const QString &endText, bool *found, QString *stored)
{
    *found = false;
    std::unique_ptr<RecordSet> rows = library.openRecordSet(LibraryQuery::SentenceById, { id });
    if (!rows)
        return false;
    // No row means the sentence was deleted meanwhile. That is not a store failure, so the result
    // is true with found still false.
    if (rows->Eof())
        return true;
    *found = true;
    if (!rows->setField(QStringLiteral("sentence"), sentence)
        || !rows->setField(QStringLiteral("starttime"), leadingNumber(startText))
        || !rows->setField(QStringLiteral("endtime"), leadingNumber(endText)) || !rows->Update())
        return false;
    // Read back after Update, so the caller shows the text the row now holds.
    if (stored)
        *stored = rows->text(QStringLiteral("sentence"));
    return true;
}

} // namespace quorlen::LibraryEdit

#pragma once

#include "sentences/LibraryRecords.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

class RecordStore;

namespace quorlen {

// The changes the library windows make to the sentence library. Every value goes in bound, so
// a sentence or recording path holding a double quote is deleted like any other; text
// equality ignores letter case, as the library's text columns do.
namespace LibraryEdit {
inline const QString DeleteSentencesOfRecording = QStringLiteral("Delete from ludra where file=?");
inline const QString DeleteSentenceOfRecording
    = QStringLiteral("Delete from ludra where file=? and sentence=?");
inline const QString DeleteSentencesOfLesson = QStringLiteral("Delete from ludra where book=?");
inline const QString DeleteLesson = QStringLiteral("Delete from book where id=?");
inline const QString DeleteSentence = QStringLiteral("Delete from ludra where id=?");

// Questions of the library windows, all with the title Confirm.
inline const QString Confirm = QStringLiteral("确认");
inline const QString ModifyQuestion = QStringLiteral("真的要修改例句吗");
inline const QString DeleteSentenceQuestion = QStringLiteral("真的要删除例句吗？\n\n删除确认");
inline const QString DeleteLessonQuestion = QStringLiteral("真的要删除课文吗？\n\n删除确认");

// The rows of a sentence query in table order, read in one read transaction; nothing on a
// store failure.
std::optional<QList<SentenceRecord>> readSentences(
    RecordStore &library, const QString &sql, const QVariantList &values = {});

// The lesson id of a lesson entry "id name"; 0 when the entry holds none.
qint32 lessonId(const QString &entry);

// Writes the three edit boxes into the sentence `id`: the text as it stands, the times as the
// numbers the boxes begin with. `found` tells whether the sentence still exists; false on a
// store failure. `stored`, when given, receives the sentence as it now reads.
bool writeSentence(RecordStore &library, qint32 id, const QString &sentence,
    const QString &startText, const QString &endText, bool *found, QString *stored = nullptr);

} // namespace LibraryEdit
} // namespace quorlen

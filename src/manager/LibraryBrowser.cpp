/*
 * The library window's browsing logic, kept as three linked lists: lessons, the recordings their
 * sentences use, and the sentences of one recording. Each list holds entries and a current index.
 * Choosing a lesson reads its sentences, lists their recordings and chooses the first recording.
 * Choosing a recording reads its sentences into lists of ids and edit boxes that run alongside the
 * sentence list, then chooses the first sentence, whose boxes are shown. Edits and deletions are
 * confirmed through the prompt, written to the record store, and then applied to the lists in
 * place rather than read again.
 */
#include "manager/LibraryBrowser.h"

#include "base/DecimalText.h"
#include "base/Helpers.h"
#include "manager/LibraryEdits.h"
#include "platform/Prompt.h"
#include "sentences/LibraryRecords.h"
#include "sentences/SentenceLibrary.h"
#include "store/RecordSet.h"
#include "store/RecordStore.h"

#include <QSet>

namespace quorlen {

using namespace LibraryEdit;

// The first lesson entry. Index 0 stands for every sentence in the library, so real lessons start
// at index 1, which is why deleteLesson and lessonDoubleClicked pass over index 0.
const QString LibraryBrowser::AllRecordings = QStringLiteral("(全部语音文件)");

LibraryBrowser::LibraryBrowser(
    RecordStore &library, Prompt &prompt, MediaPlayer *player, QObject *parent)
    : QObject(parent)
    , m_library(library)
    , m_prompt(prompt)
    , m_playback(player)
{ }

bool LibraryBrowser::open()
{
    // Both lists below are emptied before the read, so a failed read leaves only the
    // all-recordings entry with nothing under it.
    m_recordings.reset({});
    clearSentences();
    QStringList entries { AllRecordings };
    std::unique_ptr<RecordSet> rows = m_library.openRecordSet(LibraryQuery::Lessons);
    if (!rows) {
        m_lessons.reset(entries);
        reportFailure();
        return false;
    }
    for (; !rows->Eof(); rows->MoveNext()) {
        const LessonRecord lesson = LessonRecord::read(*rows);
        // Entries read "id name", for example "12 Unit 3"; lessonId is later handed this entry
        // text to get the id for queries.
        entries.append(QString::number(lesson.id) + u' ' + lesson.name);
    }
    m_lessons.reset(entries);
    return true;
}

void LibraryBrowser::close()
{
    m_playback.stop();
}

void LibraryBrowser::chooseLesson(int index)
{
    m_lessons.setCurrent(index);
    if (m_lessons.current() < 0)
        return;
    // Index 0 reads every sentence; any other index reads only the sentences of the lesson whose
    // id begins the entry.
    const std::optional<QList<SentenceRecord>> rows = m_lessons.current() == 0
        ? readSentences(m_library, LibraryQuery::Sentences)
        : readSentences(
            m_library, LibraryQuery::SentencesOfLesson, { lessonId(m_lessons.currentEntry()) });
    if (!rows) {
        reportFailure();
        return;
    }
    // Each recording once, where it first appears; paths differing in letter case are two.
    QStringList files;
    QSet<QString> seen;
    for (const SentenceRecord &row : *rows) {
        if (!seen.contains(row.file)) {
            seen.insert(row.file);
            files.append(row.file);
        }
    }
    m_recordings.reset(files);
    if (files.isEmpty())
        clearSentences(); // no recording: no sentence of another lesson stays on show
    else
        chooseRecording(0);
}

void LibraryBrowser::chooseRecording(int index)
{
    m_recordings.setCurrent(index);
    if (m_recordings.current() < 0)
        return;
    // The sentences are cleared before the result is checked, so a failed read leaves an empty
    // list rather than the previous recording's sentences.
    const std::optional<QList<SentenceRecord>> rows = readSentences(
        m_library, LibraryQuery::SentencesOfRecording, { m_recordings.currentEntry() });
    clearSentences();
    if (!rows) {
        reportFailure();
        return;
    }
    QStringList texts;
    for (const SentenceRecord &row : *rows) {
        texts.append(row.sentence);
        m_sentenceIds.append(row.id);
        // Row i of m_sentenceIds, m_sentenceRows and m_sentences belongs to the same sentence;
        // modify and removeSentenceLine depend on this by indexing all three with one row.
        m_sentenceRows.append(
            { row.sentence, decimalText(row.starttime), decimalText(row.endtime) });
    }
    m_sentences.reset(texts);
    if (!texts.isEmpty())
        chooseSentence(0);
}

void LibraryBrowser::chooseSentence(int index)
{
    m_sentences.setCurrent(index);
    // No sentence current, no sentence to edit: the area shows none.
    showBoxes(
        m_sentences.current() >= 0 ? m_sentenceRows.at(m_sentences.current()) : SentenceBoxes());
}

void LibraryBrowser::setBoxes(const SentenceBoxes &boxes)
{
    // Stores the edited values without emitting boxesChanged; play and modify use these values, so
    // an edited time plays before it is saved.
    m_boxes = boxes;
}

void LibraryBrowser::play()
{
    const QString file = m_recordings.currentEntry();
    if (file.isEmpty())
        return;
    m_playback.play(file, leadingNumber(m_boxes.starttime), leadingNumber(m_boxes.endtime));
}

void LibraryBrowser::playSentence(int index)
{
    chooseSentence(index);
    play();
}

void LibraryBrowser::modify()
{
    const int row = m_sentences.current();
    // A blank sentence text is never written.
    if (m_sentences.isEmpty() || row < 0 || m_boxes.sentence.trimmed().isEmpty())
        return;
    if (m_prompt.ask(ModifyQuestion, Confirm, PromptButtons::YesNo) != PromptAnswer::Yes)
        return;
    bool found = false;
    if (!writeSentence(m_library, m_sentenceIds.at(row), m_boxes.sentence, m_boxes.starttime,
            m_boxes.endtime, &found)) {
        reportFailure();
        return;
    }
    // No row had that id any more, so the list keeps its old text.
    if (!found)
        return;
    m_sentenceRows[row] = m_boxes;
    m_sentences.replace(row, m_boxes.sentence);
    m_sentences.setCurrent(row);
}

void LibraryBrowser::deleteSentence()
{
    if (m_sentences.isEmpty() || m_sentences.current() < 0)
        return;
    if (m_prompt.ask(DeleteSentenceQuestion, Confirm, PromptButtons::YesNo) != PromptAnswer::Yes)
        return;
    deleteSentenceWithoutAsking();
}

void LibraryBrowser::deleteSentenceWithoutAsking()
{
    if (m_sentences.current() < 0)
        return;
    // Every sentence of this recording with this text goes, the same sentence cut twice
    // included. Failures are passed over: the line leaves the list all the same.
    m_library.execute(
        DeleteSentenceOfRecording, { m_recordings.currentEntry(), m_sentences.currentEntry() });
    removeSentenceLine();
}

void LibraryBrowser::removeSentenceLine()
{
    const int row = m_sentences.current();
    m_sentenceIds.removeAt(row);
    m_sentenceRows.removeAt(row);
    m_sentences.remove(row);
    // chooseSentence refreshes the boxes for the row that currentAfterRemoval picks, or clears
    // them when it picks none.
    chooseSentence(currentAfterRemoval(row, m_sentences.size()));
}

void LibraryBrowser::deleteRecording()
{
    const int index = m_recordings.current();
    if (m_recordings.isEmpty() || index < 0)
        return;
    if (m_prompt.ask(DeleteSentenceQuestion, Confirm, PromptButtons::YesNo) != PromptAnswer::Yes)
        return;
    // The recording leaves the list whatever the library reports, in the same way as a single
    // deleted sentence.
    m_library.execute(DeleteSentencesOfRecording, { m_recordings.currentEntry() });
    m_recordings.remove(index);
    const int next = currentAfterRemoval(index, m_recordings.size());
    // No recording is left, so nothing stays selected and the sentence area is emptied.
    if (next < 0) {
        m_recordings.setCurrent(-1);
        clearSentences(); // they are gone from the library
    } else {
        chooseRecording(next);
    }
}

void LibraryBrowser::deleteLesson()
{
    const int index = m_lessons.current();
    // 0 is the all-recordings entry, not a lesson, and -1 means nothing is selected.
    if (index <= 0)
        return;
    if (m_prompt.ask(DeleteLessonQuestion, Confirm, PromptButtons::YesNo) != PromptAnswer::Yes)
        return;
    // The lists below are emptied before the delete, so none of the lesson's sentences stay on
    // show even if the delete fails.
    m_recordings.reset({});
    clearSentences();
    const qint32 id = lessonId(m_lessons.currentEntry());
    // The sentences first: a lesson row never goes while sentences still name it.
    if (!m_library.execute(DeleteSentencesOfLesson, { id })
        || !m_library.execute(DeleteLesson, { id })) {
        reportFailure();
        return;
    }
    // The entry goes only after both deletes succeed, so a failure leaves the lesson listed.
    m_lessons.remove(index);
}

void LibraryBrowser::lessonDoubleClicked(int index)
{
    // Only an entry for a real lesson in range is offered for renaming; the new text comes back
    // through lessonRenamed.
    if (index > 0 && index < m_lessons.size())
        Q_EMIT renameRequested(index, m_lessons.at(index));
}

void LibraryBrowser::lessonRenamed(int index, const QString &entry)
{
    // The lesson stays current: the lists below still show its recordings and sentences.
    m_lessons.replace(index, entry);
}

void LibraryBrowser::showBoxes(const SentenceBoxes &boxes)
{
    m_boxes = boxes;
    // boxesChanged is emitted only from here, so the window's boxes follow selections and clears
    // but not setBoxes.
    Q_EMIT boxesChanged();
}

void LibraryBrowser::clearSentences()
{
    m_sentenceIds.clear();
    m_sentenceRows.clear();
    m_sentences.reset({});
    showBoxes({});
}

void LibraryBrowser::reportFailure() const
{
    // The message is the library's own failure text.
    m_prompt.ask(m_library.failureMessage(), QStringLiteral("Error"), PromptButtons::Ok,
        PromptIcon::Critical);
}

} // namespace quorlen

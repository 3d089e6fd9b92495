#pragma once

#include "manager/EntryList.h"
#include "manager/SentenceBoxes.h"
#include "manager/SentencePlayback.h"

#include <QList>
#include <QObject>
#include <QString>

class MediaPlayer;
class Prompt;
class RecordStore;

namespace quorlen {

// The browser of the sentence library by lesson and recording: the lessons, the recordings of
// the chosen lesson and the sentences cut from the chosen recording, each choice filling the
// next list. Plays a sentence, corrects its text and times, deletes single sentences, all
// sentences of a recording or a whole lesson. Every change goes straight to the library; the
// lists are read again only by a new choice.
class LibraryBrowser final : public QObject
{
    Q_OBJECT
public:
    // The first lesson entry: the recordings of every lesson.
    static const QString AllRecordings;

    // `player` may be null: "T" then plays nothing.
    LibraryBrowser(
        RecordStore &library, Prompt &prompt, MediaPlayer *player, QObject *parent = nullptr);

    // Lesson entries ("id name", after AllRecordings), recordings (full paths) and sentences.
    EntryList &lessons() { return m_lessons; }
    EntryList &recordings() { return m_recordings; }
    EntryList &sentences() { return m_sentences; }
    const SentenceBoxes &boxes() const { return m_boxes; }
    // The id of each sentence line.
    const QList<qint32> &sentenceIds() const { return m_sentenceIds; }
    SentencePlayback &playback() { return m_playback; }

    // Reads the lessons afresh; no lesson is chosen, the other lists are empty. False on a store
    // failure (shown to the user).
    bool open();
    // The window closes: playing stops.
    void close();

    void chooseLesson(int index);
    void chooseRecording(int index);
    void chooseSentence(int index);
    // The user typed into the edit area.
    void setBoxes(const SentenceBoxes &boxes);

    // "T", and a double-click on a sentence line (which chooses it first).
    void play();
    void playSentence(int index);
    // "Modify".
    void modify();
    // "删除当前例句（Ctrl+X）" asks first; Ctrl+X in the window does not.
    void deleteSentence();
    void deleteSentenceWithoutAsking();
    // "删除当前语音对应的全部例句".
    void deleteRecording();
    // "删除课文".
    void deleteLesson();

    // A double-click on a lesson entry: every entry but AllRecordings may be renamed.
    void lessonDoubleClicked(int index);
    // The rename window stored a new name: the entry at `index` reads `entry`; the current
    // lesson and the lists below it stay as they were.
    void lessonRenamed(int index, const QString &entry);

Q_SIGNALS:
    // The edit area shows other texts.
    void boxesChanged();
    // The rename window's turn for the lesson entry at `index`.
    void renameRequested(int index, const QString &entry);

private:
    void showBoxes(const SentenceBoxes &boxes);
    void clearSentences();
    void removeSentenceLine();
    void reportFailure() const;

    RecordStore &m_library;
    Prompt &m_prompt;
    SentencePlayback m_playback;
    EntryList m_lessons;
    EntryList m_recordings;
    EntryList m_sentences;
    QList<qint32> m_sentenceIds;
    // What each sentence line puts into the edit area.
    QList<SentenceBoxes> m_sentenceRows;
    SentenceBoxes m_boxes;
};

} // namespace quorlen

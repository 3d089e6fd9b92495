/*
 * Moves one word between the word list and the editor's boxes. LoadWordIntoEditor reads the row
 * named by the current line's id into the boxes, after ConfirmSaveEdits has offered to keep
 * changes to the word shown before; SaveEditorToWord writes the boxes back into a row, redraws the
 * editor's line and loads the next one. addNew gathers recordings and a sentence from the voice
 * index and the sentence library, then appends a new row and line; delrecord removes a row and its
 * line. EditorIndex in the shared state names the line the boxes show, and EditorDirty is set by
 * boxChanged only while TrackEdits is on, which PauseEditTracking turns off around the program's
 * own box writes.
 */
#include "shell/WordEditor.h"

#include "base/DecimalText.h"
#include "base/Helpers.h"
#include "base/PauseEditTracking.h"
#include "base/ProgramState.h"
#include "base/SuppressListEvents.h"
#include "base/WordRecord.h"
#include "platform/Prompt.h"
#include "sentences/SentenceMatching.h"
#include "settings/SettingsStore.h"
#include "shell/MemoryAids.h"
#include "shell/SentenceLookup.h"
#include "shell/WordListView.h"
#include "shell/WordListWindow.h"
#include "store/RecordStore.h"
#include "voice/RealVoiceLibrary.h"

#include <algorithm>

namespace {

const QString ConfirmTitle = QStringLiteral("确认");

// Puts what the boxes hold into the current row: the word, its texts, recordings and times.
// Saved by the caller's Update.
bool setFieldsFromBoxes(RecordSet &row, const EditorBoxes &editor)
{
    // The fields are chained with &&, so the first refused field stops the rest and the caller
    // cancels the whole update.
    return row.setField(WordColumn::word, editor.text(EditorBox::Word))
        && row.setField(WordColumn::mean, editor.text(EditorBox::Meaning))
        && row.setField(WordColumn::sample, editor.text(EditorBox::Sentence))
        && row.setField(WordColumn::wordsound, editor.text(EditorBox::WordVoice))
        && row.setField(WordColumn::meansound, editor.text(EditorBox::MeaningVoice))
        && row.setField(WordColumn::samplesound, editor.text(EditorBox::SentenceVoice))
        && row.setField(WordColumn::samplesoundcn, editor.text(EditorBox::SentenceMeaningVoice))
        && row.setField(WordColumn::starttime, leadingNumber(editor.text(EditorBox::StartTime)))
        && row.setField(WordColumn::endtime, leadingNumber(editor.text(EditorBox::EndTime)));
}

} // namespace

WordEditor::WordEditor(WordListContext &context, MemoryAids &memoryAids)
    : m_context(context)
    , m_memoryAids(memoryAids)
{ }

void WordEditor::boxChanged(EditorBox box)
{
    // Only boxes that countsAsEdit accepts make the editor dirty, and only while TrackEdits is on.
    if (countsAsEdit(box) && m_context.state.TrackEdits)
        m_context.state.EditorDirty = true;
}

void WordEditor::ConfirmSaveEdits()
{
    ProgramState &state = m_context.state;
    if (!state.EditorDirty)
        return;
    WordListView &list = m_context.list;
    const int editorIndex = state.EditorIndex;
    // An EditorIndex outside the list, such as 0 on an emptied list, drops the changes without
    // asking.
    if (editorIndex < 0 || editorIndex >= list.count()) {
        // The word is no longer in the list: there is nothing to save the changes into.
        state.EditorDirty = false;
        return;
    }
    const QString line = list.line(editorIndex);
    const PromptAnswer answer = m_context.prompt.ask(
        QStringLiteral("单词：") + line + QStringLiteral(" 已修改，是否保存修改？"), ConfirmTitle,
        PromptButtons::YesNo);
    // On Yes the boxes go into the row of the editor's line, and the list's current line is shown
    // next; on No the changes are dropped by clearing the flag alone.
    if (answer == PromptAnswer::Yes)
        SaveEditorToWord(lineIdText(line).trimmed(), list.currentIndex());
    else
        state.EditorDirty = false;
}

void WordEditor::LoadWordIntoEditor()
{
    ProgramState &state = m_context.state;
    WordListView &list = m_context.list;
    // Ignored while the program itself is filling or changing the list, and when no line is
    // current.
    if (state.ListEventsSuppressed || list.currentIndex() < 0)
        return;

    m_context.window.endHintAndKeyboardPopup();
    // The save offer must come before the boxes below are overwritten with the new word.
    ConfirmSaveEdits();
    PauseEditTracking paused(state);

    // Read again because the save offer may have saved, redrawn a line and moved the current line
    // since the check above.
    const int current = list.currentIndex();
    if (current < 0)
        return;
    WordRecord record;
    {
        std::unique_ptr<RecordSet> rows
            = m_context.wordStore.openRecordSet(WordById, { lineId(list.line(current)) });
        if (!rows)
            m_context.reportStoreError();
        // No row for the line (its word was deleted by other means): the boxes keep the word
        // shown before, and no change of theirs counts as an edit until a word is shown.
        if (!rows || rows->Eof()) {
            paused.leaveTrackingOff();
            return;
        }
        record = WordRecord::read(*rows);
    }

    EditorBoxes &editor = m_context.editor;
    editor.setText(EditorBox::Word, record.word);
    editor.setText(EditorBox::Meaning, record.mean);
    // Runs right after the word and meaning boxes are set, since the memory aids are built for the
    // editor's word.
    m_memoryAids.ShowMemoryAids();
    editor.setText(EditorBox::Sentence, record.sample);
    editor.setText(EditorBox::WordVoice, record.wordsound);
    editor.setText(EditorBox::MeaningVoice, record.meansound);
    editor.setText(EditorBox::SentenceVoice, record.samplesound);
    editor.setText(EditorBox::SentenceMeaningVoice, record.samplesoundcn);
    editor.setText(EditorBox::MatchClass, QString::number(record.matchclass));
    editor.setText(EditorBox::StartTime, decimalText(record.starttime));
    editor.setText(EditorBox::EndTime, decimalText(record.endtime));

    // Under the all-words filter the selection only follows the current line.
    if (m_context.allWordsFilter()) {
        const SuppressListEvents suppress(state);
        const int previous = state.EditorIndex;
        if (previous >= 0 && previous != current && previous < list.count())
            list.setSelected(previous, false);
        list.setSelected(current, true);
    }

    // Set last, so that ConfirmSaveEdits above still saw the line shown before.
    state.EditorIndex = qint16(current);
}

bool WordEditor::isVoiceFile(const QString &path) const
{
    // A path counts as a recording only when the file exists and ends in .wav or .mp3, in any
    // letter case.
    return FileExists(path)
        && (path.endsWith(QStringLiteral(".WAV"), Qt::CaseInsensitive)
            || path.endsWith(QStringLiteral(".MP3"), Qt::CaseInsensitive));
}

QString WordEditor::displayTextOfBoxes() const
{
    // Builds the line text the way WordList::lineFor does, from the word and meaning boxes alone,
    // in the display mode setting.
    WordRecord shown;
    shown.word = m_context.editor.text(EditorBox::Word);
    shown.mean = m_context.editor.text(EditorBox::Meaning);
    return shown.displayText(displayModeFromNumber(m_context.settings.integer(Setting::DispMode)));
}

void WordEditor::SaveEditorToWord(const QString &idText, int next)
{
    ProgramState &state = m_context.state;
    EditorBoxes &editor = m_context.editor;
    WordListView &list = m_context.list;
    const PauseEditTracking paused(state);

    // An empty word saves nothing; the row, the line and EditorDirty stay as they were.
    if (editor.text(EditorBox::Word).trimmed().isEmpty())
        return;
    // The cleaned word goes back into its box, so that the box and the stored word agree.
    editor.setText(EditorBox::Word, CleanWordText(editor.text(EditorBox::Word)));
    if (list.isEmpty())
        return;

    {
        std::unique_ptr<RecordSet> rows
            = m_context.wordStore.openRecordSet(WordById, { idText.toInt() });
        if (!rows) {
            m_context.reportStoreError();
            return;
        }
        // With no row for the id nothing is written, and the list is neither redrawn nor moved.
        if (rows->Eof())
            return;

        // A recording box that does not name an existing .wav or .mp3 file is emptied, so the row
        // never stores such a path.
        for (const EditorBox box : { EditorBox::WordVoice, EditorBox::MeaningVoice,
                 EditorBox::SentenceVoice, EditorBox::SentenceMeaningVoice }) {
            if (!isVoiceFile(editor.text(box)))
                editor.setText(box, QString());
        }

        bool written = setFieldsFromBoxes(*rows, editor);
        // Saving a row that has a sentence marks it as an exact match; an empty sentence keeps the
        // stored class.
        if (written && !editor.text(EditorBox::Sentence).isEmpty())
            written = rows->setField(WordColumn::matchclass, ExactMatchClass);
        if (written)
            written = rows->Update();
        // Any refused write cancels the pending edit, so the record set is not left in the middle
        // of an update.
        if (!written) {
            m_context.reportStoreError();
            rows->CancelUpdate();
            return;
        }
    }

    // The line redrawn is the editor's line; it matches the row written when the caller passes
    // that line's id, as ConfirmSaveEdits and modify do.
    const int editorIndex = state.EditorIndex;
    if (editorIndex >= 0 && editorIndex < list.count()) {
        // The id prefix is kept from the old line; only the display text is rebuilt from the
        // boxes.
        const QString prefix = lineIdText(list.line(editorIndex)) + u' ';
        list.removeLine(editorIndex);
        list.insertLine(editorIndex, prefix + u' ' + displayTextOfBoxes());
        list.setSelected(editorIndex, true);
    }
    // next is clamped to the last line, and LoadWordIntoEditor then shows that line's word.
    list.setCurrentIndex(std::min(next, list.count() - 1));
    LoadWordIntoEditor();
}

void WordEditor::clearBoxes()
{
    const PauseEditTracking paused(m_context.state);
    // Walks every box by its number, from 0 up to EditorBoxCount.
    for (int box = 0; box < EditorBoxCount; ++box)
        m_context.editor.setText(EditorBox(box), QString());
}

bool WordEditor::delrecord()
{
    ProgramState &state = m_context.state;
    WordListView &list = m_context.list;
    const int remembered = list.currentIndex();
    if (remembered < 0)
        return false;

    // List events are held back for the whole deletion, so removing the line and moving the
    // current index do not load a word on the way.
    const SuppressListEvents suppress(state);
    {
        std::unique_ptr<RecordSet> rows
            = m_context.wordStore.openRecordSet(WordById, { lineId(list.line(remembered)) });
        // A missing row counts as deleted, so a line whose word is already gone can still be
        // removed; only a failed query or a refused Delete stops here, with the list untouched.
        const bool deleted = rows && (rows->Eof() || rows->Delete());
        if (!deleted) {
            m_context.reportStoreError();
            return false;
        }
    }

    list.removeLine(remembered);
    // The line that moved up into the deleted place becomes current; deleting the last line makes
    // the new last line current, or -1 once the list is empty.
    list.setCurrentIndex(remembered < list.count() ? remembered : list.count() - 1);

    // The editor's line moves up with the lines below the deleted one; when the editor showed
    // the deleted word itself, its changes have nowhere to go.
    if (remembered == state.EditorIndex)
        state.EditorDirty = false;
    else if (remembered < state.EditorIndex)
        --state.EditorIndex;

    // NextWordId becomes one above the largest id left: with ids 1, 2, 5 and 6, deleting 6 gives
    // 6. An emptied list leaves it as it was.
    if (!list.isEmpty()) {
        qint32 largest = 0;
        for (int i = 0; i < list.count(); ++i)
            largest = std::max(largest, lineId(list.line(i)));
        state.NextWordId = largest + 1;
    }
    return true;
}

void WordEditor::addNew()
{
    ProgramState &state = m_context.state;
    EditorBoxes &editor = m_context.editor;
    SettingsStore &settings = m_context.settings;
    WordListView &list = m_context.list;

    const PauseEditTracking paused(state);

    // A new word gets times only from a lesson sentence that comes with its recording, so the
    // boxes start without any.
    editor.setText(EditorBox::StartTime, QString());
    editor.setText(EditorBox::EndTime, QString());
    editor.setText(EditorBox::Word, editor.text(EditorBox::Word).trimmed());
    if (editor.text(EditorBox::Word).isEmpty())
        return;
    editor.setText(EditorBox::Word, CleanWordText(editor.text(EditorBox::Word)));
    const QString word = editor.text(EditorBox::Word);

    // Sentence recording from the sentence index, only when that index file exists.
    editor.setText(EditorBox::SentenceVoice, QString());
    if (const std::optional<QString> found = m_context.voices.find(RealVoice::Sentence, word);
        found && FileExists(*found))
        editor.setText(EditorBox::SentenceVoice, *found);

    // A typed sentence is taken as it stands; otherwise the library is asked, lessons first.
    const bool typedSentence = !editor.text(EditorBox::Sentence).isEmpty();
    if (!typedSentence && state.LibraryInUse) {
        SentenceLookup &sentences = m_context.sentences;
        // A lesson lookup that finds nothing leaves the boxes alone: a recording from the
        // sentence index stays, as it does for an imported word.
        if (settings.isOn(Setting::UseExtSample)) {
            if (const std::optional<SentenceMatch> found = sentences.addludra(word)) {
                editor.setText(EditorBox::Sentence, found->sentence);
                // A sentence whose recording is missing comes without recording and times.
                editor.setText(EditorBox::SentenceVoice, found->recording);
                if (found->withRecording) {
                    editor.setText(EditorBox::StartTime, decimalText(found->starttime));
                    editor.setText(EditorBox::EndTime, decimalText(found->endtime));
                }
            }
        }
        // The dictionary is the fallback when the lesson lookup is off or found nothing, which
        // leaves the sentence box empty.
        if (editor.text(EditorBox::Sentence).isEmpty()
            && settings.isOn(Setting::UseLongmanSample)) {
            if (const std::optional<LongmanRecord> found = sentences.longmanSentence(word)) {
                editor.setText(EditorBox::Sentence, found->sentence);
                // The class is set on the lookup object so that currentMatchClass below reads it
                // for this word.
                sentences.setCurrentMatchClass(ExactMatchClass);
                // MainVoiceFolder ends in '/', so a sound file "a.mp3" becomes the main folder
                // followed by "/a.mp3"; the box changes only when the name is non-empty and that
                // file exists.
                const QString recording = state.MainVoiceFolder + found->soundfile;
                if (!found->soundfile.isEmpty() && FileExists(recording))
                    editor.setText(EditorBox::SentenceVoice, recording);
            }
        }
    }
    const QString sentence = editor.text(EditorBox::Sentence);

    // The box is emptied first, so a path left from the previous word does not survive when no
    // recording exists for this one.
    const auto lookupVoice = [&](EditorBox box, RealVoice voice) {
        editor.setText(box, QString());
        const std::optional<QString> found = m_context.voices.find(voice, word);
        if (found && FileExists(*found))
            editor.setText(box, *found);
    };
    lookupVoice(EditorBox::WordVoice, RealVoice::Word);
    lookupVoice(EditorBox::MeaningVoice, RealVoice::Meaning);
    // The sentence-meaning recording is only checked, never looked up; it is kept when it names an
    // existing voice file.
    if (!isVoiceFile(editor.text(EditorBox::SentenceMeaningVoice)))
        editor.setText(EditorBox::SentenceMeaningVoice, QString());

    // A sentence the user typed is exact; one found by a lookup has the class the lookup left;
    // no sentence has none, whatever an earlier lookup left behind.
    qint16 matchClass = 0;
    if (typedSentence)
        matchClass = ExactMatchClass;
    else if (!sentence.isEmpty())
        matchClass = m_context.sentences.currentMatchClass();

    // NextWordId is advanced only after the row is stored, so a failed write leaves the id for the
    // next attempt.
    const qint32 id = state.NextWordId;
    {
        std::unique_ptr<RecordSet> rows = m_context.wordStore.openRecordSet(WordById, { id });
        // The row is added through a record set opened on the new id and stored with selected 1,
        // so the new word starts marked.
        bool written = rows && rows->AddNew() && setFieldsFromBoxes(*rows, editor)
            && rows->setField(WordColumn::id, id)
            && rows->setField(WordColumn::matchclass, matchClass)
            && rows->setField(WordColumn::selected, 1) && rows->Update();
        if (!written) {
            m_context.reportStoreError();
            if (rows)
                rows->CancelUpdate();
            return;
        }
    }
    ++state.NextWordId;

    // Held back so that appending and selecting the line does not reload the word the boxes
    // already show.
    const SuppressListEvents suppress(state);
    // Under the all-words filter the previous current line loses its mark, leaving only the new
    // line selected.
    if (!list.isEmpty() && m_context.allWordsFilter() && list.currentIndex() >= 0)
        list.setSelected(list.currentIndex(), false);
    list.appendLine(wordListLine(id, displayTextOfBoxes()));
    const int last = list.count() - 1;
    list.setCurrentIndex(last);
    list.setSelected(last, true);
    // The new line becomes the editor's line; its boxes already hold the word.
    state.EditorIndex = qint16(last);
}

void WordEditor::modify()
{
    // The boxes hold the word of the editor's line: that is the row they go into, even when the
    // list's current line has moved without showing its own word.
    WordListView &list = m_context.list;
    const int current = list.currentIndex();
    const int shown = m_context.state.EditorIndex;
    // Saving needs a current line and an editor line that is still in the list.
    if (current >= 0 && shown >= 0 && shown < list.count())
        SaveEditorToWord(lineIdText(list.line(shown)).trimmed(), current);
    // Cleared in every case, so changes that could not be saved are dropped too.
    m_context.state.EditorDirty = false;
}

QString WordEditor::chooseOutputFolder(const QString &current)
{
    const QString chosen = m_context.prompt.chooseFolder(QStringLiteral("输出路径"), current);
    // An empty answer from the folder dialog keeps the current folder.
    return chosen.isEmpty() ? current : chosen;
}

#include "shell/AutoSentenceLookup.h"

#include "base/EditorBoxes.h"
#include "base/Helpers.h"
#include "base/PauseEditTracking.h"
#include "base/ProgramState.h"
#include "base/WordRecord.h"
#include "sentences/SentenceMatching.h"
#include "settings/SettingsStore.h"
#include "shell/SentenceLookup.h"
#include "shell/StoreBatch.h"
#include "shell/WordEditor.h"
#include "shell/WordList.h"
#include "shell/WordListWindow.h"
#include "store/RecordStore.h"

AutoSentenceLookup::AutoSentenceLookup(WordListContext &context, WordList &list, WordEditor &editor)
    : m_context(context)
    , m_list(list)
    , m_editor(editor)
{ }

bool AutoSentenceLookup::lookUp(RecordSet &row)
{
    const SettingsStore &settings = m_context.settings;
    SentenceLookup &sentences = m_context.sentences;
    const QString word = row.text(WordColumn::word);

    // The class stays 0 unless a source gives the word a sentence.
    qint16 matchClass = NoMatchClass;
    if (settings.isOn(Setting::UseExtSample)) {
        if (const std::optional<SentenceMatch> found = sentences.addludra(word)) {
            matchClass = found->matchClass;
            // Without its recording the sentence has no times either.
            const bool timed = found->withRecording;
            if (!row.setField(WordColumn::sample, found->sentence)
                || !row.setField(WordColumn::starttime, timed ? found->starttime : 0.0)
                || !row.setField(WordColumn::endtime, timed ? found->endtime : 0.0)
                || !row.setField(WordColumn::samplesound, found->recording))
                return false;
        }
    }
    // A lesson sentence with its recording is kept; one without gives way to the dictionary's,
    // and loses its class when the dictionary has none.
    if (settings.isOn(Setting::UseLongmanSample) && row.text(WordColumn::samplesound).isEmpty()) {
        if (const std::optional<LongmanRecord> entry = sentences.longmanSentence(word)) {
            matchClass = ExactMatchClass;
            if (!row.setField(WordColumn::sample, entry->sentence))
                return false;
            const QString recording = m_context.state.MainVoiceFolder + entry->soundfile;
            if ((!settings.isOn(Setting::CheckFile) || FileExists(recording))
                && !row.setField(WordColumn::samplesound, recording))
                return false;
        } else {
            matchClass = NoMatchClass;
        }
    }
    sentences.setCurrentMatchClass(matchClass);
    return row.setField(WordColumn::matchclass, matchClass);
}

void AutoSentenceLookup::searchsamplea(int first)
{
    if (!m_context.state.LibraryInUse)
        return;
    WordListWindow &window = m_context.window;
    window.showImportPanel();
    window.setImportWordVisible(false);
    window.setImportProgressVisible(true);
    window.setImportProgress(0);

    {
        const SentenceLookupBatch lookups(m_context.sentences);
        StoreBatch batch(m_context.wordStore);
        std::unique_ptr<RecordSet> rows
            = m_context.wordStore.openRecordSet(QStringLiteral("Select * from word"));
        bool failed = !rows;
        if (rows) {
            const int total = rows->RecordCount() - first;
            int looked = 0;
            if (first > 0 && !rows->Eof())
                failed = !rows->Move(first);
            while (!failed && !rows->Eof()) {
                window.processEvents();
                if (window.stopRequested())
                    break;
                if (rows->text(WordColumn::sample).isEmpty()) {
                    m_context.editor.setText(EditorBox::Word, rows->text(WordColumn::word));
                    window.setImportProgress(100 * looked / total);
                    ++looked;
                    if (!lookUp(*rows)) {
                        failed = true;
                        break;
                    }
                }
                // Moving on saves the row's changes.
                failed = !rows->MoveNext();
            }
        }
        if (failed) {
            // The rows written so far stay; the one that failed does not.
            m_context.reportStoreError();
            if (rows)
                rows->CancelUpdate();
        }
    }
    window.hideImportPanel();
}

void AutoSentenceLookup::searchWordsWithoutSentence()
{
    ProgramState &state = m_context.state;
    if (!state.LibraryInUse)
        return;
    WordListWindow &window = m_context.window;
    // The list is shown anew at the end: unsaved edits and marks would be lost otherwise.
    m_editor.ConfirmSaveEdits();
    m_list.savecheck();

    window.setListBusy(true);
    {
        // The words shown in the editor during the walk are no edits.
        const PauseEditTracking paused(state);
        window.setImportControlsEnabled(false);
        window.setImportCaption(QStringLiteral("为无例句单词查找例句，请稍候......"));
        searchsamplea(0);
        if (!window.stopRequested())
            m_list.showByMatchClass(0);
        window.setImportControlsEnabled(true);
    }
    window.setListBusy(false);
}

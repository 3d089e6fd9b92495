/*
 * Drives "Load". The user first settles pending edits and picks a file, and a text file goes
 * through a preview that picks its shape. ImportWordList then reads the whole file and writes one
 * row per entry inside a store batch, then offers the sentence lookup and reshows the list by
 * match class. writeEntry decides each row's outcome, and the loop in ImportWordList turns those
 * outcomes into a count or a stop. Each written row takes ProgramState's NextWordId and advances
 * it. The last format, reading and separately decoded lines are kept for callers to inspect after
 * the call.
 */
#include "shell/WordListImport.h"

#include "base/EditorBoxes.h"
#include "base/Helpers.h"
#include "base/PauseEditTracking.h"
#include "base/ProgramState.h"
#include "base/WordRecord.h"
#include "platform/AnsiText.h"
#include "platform/Prompt.h"
#include "settings/SettingsStore.h"
#include "shell/AutoSentenceLookup.h"
#include "shell/ImportPreview.h"
#include "shell/SentenceLookup.h"
#include "shell/StoreBatch.h"
#include "shell/WordEditor.h"
#include "shell/WordList.h"
#include "shell/WordListView.h"
#include "shell/WordListWindow.h"
#include "store/RecordStore.h"
#include "voice/RealVoiceLibrary.h"
#include "wordlists/GdsFile.h"
#include "wordlists/WordListReader.h"

#include <algorithm>

namespace {

const QString LoadTitle = QStringLiteral("导入单词表");

} // namespace

WordListImport::WordListImport(
    WordListContext &context, WordList &list, WordEditor &editor, AutoSentenceLookup &autoLookup)
    : m_context(context)
    , m_list(list)
    , m_editor(editor)
    , m_autoLookup(autoLookup)
{ }

void WordListImport::load()
{
    // The question about an unsaved edit comes before the file is chosen, while the user still
    // sees the word it is about.
    m_editor.ConfirmSaveEdits();
    WordListWindow &window = m_context.window;
    // The list stays busy for the whole button, cancel paths included, and is freed at the end
    // whether or not anything was imported.
    window.setListBusy(true);
    window.setImportProgressVisible(false);
    const QString path = m_context.prompt.chooseOpenFile(
        LoadTitle, QString(), QStringLiteral("TXT or GDS Files (*.txt *.gds)"));
    WordListFormat format = WordListFormat::Auto;
    // An empty path means the chooser was cancelled, and false means the preview was; either one
    // skips the import. Without a preview the format stays Auto.
    if (!path.isEmpty() && previewed(path, &format))
        importFile(path, format);
    window.setListBusy(false);
}

bool WordListImport::previewed(const QString &path, WordListFormat *format)
{
    // A GDS file has one shape; a file that cannot be read is left to the import, which says why.
    QByteArray bytes;
    // GDS files, unreadable files and non-text files skip the preview and return true, so that
    // ImportWordList is the one that reports why.
    if (path.endsWith(QStringLiteral(".GDS"), Qt::CaseInsensitive)
        || !AnsiText::readOutsideBytes(path, &bytes) || !AnsiText::looksLikeText(bytes))
        return true;
    const AnsiText::DecodedLines decoded = AnsiText::decodeLines(bytes);
    ImportPreview preview(path, decoded.lines, decoded.linesDecodedAlone);
    if (!m_context.window.previewImport(preview))
        return false;
    *format = preview.chosen();
    return true;
}

int WordListImport::importFile(const QString &path, WordListFormat format)
{
    // The list is shown anew at the end: unsaved edits and marks would be lost otherwise.
    m_editor.ConfirmSaveEdits();
    // Marks are saved before the import because the list is refilled at its end and would drop
    // them.
    m_list.savecheck();

    WordListWindow &window = m_context.window;
    window.showImportPanel();
    window.hideListHint();
    window.hideMeaningPopup();
    // Exact matching holds only for this import and is switched off again afterwards, even when
    // nothing was added.
    m_context.sentences.setImportExactMatch(m_context.settings.isOn(Setting::LoadAccurate));
    const int added = ImportWordList(path, format);
    m_context.sentences.setImportExactMatch(false);
    return added;
}

void WordListImport::lookUpVoices(RecordSet &rows, const QString &word)
{
    // Each voice library is paired with the column its file path goes into; a library without the
    // word leaves that column untouched.
    const QPair<RealVoice, const QString &> libraries[] = {
        { RealVoice::Sentence, WordColumn::samplesound },
        { RealVoice::Word, WordColumn::wordsound },
        { RealVoice::Meaning, WordColumn::meansound },
    };
    const bool checkFile = m_context.settings.isOn(Setting::CheckFile);
    for (const auto &[voice, column] : libraries) {
        const std::optional<QString> found = m_context.voices.find(voice, word);
        // With CheckFile on, a path the library names but that is missing on disk is not stored.
        if (found && (!checkFile || FileExists(*found)))
            rows.setField(column, *found);
    }
}

QString WordListImport::storedWord(const QString &word)
{
    // The "+" signs go after cleaning, so a word made only of "+" comes back empty and writeEntry
    // skips it.
    return CleanWordText(word).remove(u'+');
}

WordListImport::WriteResult WordListImport::writeEntry(RecordSet &rows, ImportEntry entry)
{
    ProgramState &state = m_context.state;
    const QString word = storedWord(entry.word);
    // A word made only of "+" signs would leave an empty word behind.
    if (word.trimmed().isEmpty())
        return WriteResult::Skipped;
    // Checked before AddNew, so no half-filled row is created. Example: with NextWordId at 7999
    // the entry is written and the counter becomes 8000, and the next entry gets LimitReached.
    if (state.NextWordId > MaxWordId) {
        m_context.prompt.ask(QStringLiteral("导入的单词太多了！"), QStringLiteral("不能再多了"),
            PromptButtons::Ok, PromptIcon::Warning);
        return WriteResult::LimitReached;
    }
    // From here on a failure leaves a new row unsaved, which ImportWordList drops with
    // CancelUpdate.
    if (!rows.AddNew() || !rows.setField(WordColumn::word, word))
        return WriteResult::StoreFailed;
    m_context.window.setImportWord(word);
    // A store that could not take the phonetics column still takes the word.
    if (!entry.phonetics.isEmpty() && rows.hasColumn(WordColumn::phonetic)
        && !rows.setField(WordColumn::phonetic, entry.phonetics))
        return WriteResult::StoreFailed;
    if (!rows.setField(WordColumn::mean, entry.meaning)
        || !rows.setField(WordColumn::sample, entry.sentence)
        || !rows.setField(WordColumn::samplesound, QString()))
        return WriteResult::StoreFailed;
    m_context.editor.setText(EditorBox::StartTime, QString());
    m_context.editor.setText(EditorBox::EndTime, QString());
    lookUpVoices(rows, word);
    // The id is set last, and NextWordId advances only after every field succeeded, so a failed
    // row does not use up an id.
    if (!rows.setField(WordColumn::id, state.NextWordId)
        || !rows.setField(WordColumn::matchclass, 0))
        return WriteResult::StoreFailed;
    ++state.NextWordId;
    return WriteResult::Written;
}

int WordListImport::ImportWordList(const QString &path, WordListFormat format)
{
    ProgramState &state = m_context.state;
    WordListWindow &window = m_context.window;
    // Kept alive until the function returns, on every path, while the import writes into the
    // editor's boxes.
    const PauseEditTracking paused(state);
    // Reset first, so a refused or unreadable file leaves lastFormat Auto and an empty reading.
    m_lastFormat = WordListFormat::Auto;
    m_lastReading = {};
    m_linesDecodedAlone.clear();

    // A GDS file is fixed-size records padded with NUL bytes: its text is in the records' fields.
    const bool gds = path.endsWith(QStringLiteral(".GDS"), Qt::CaseInsensitive);
    QByteArray bytes;
    AnsiText::ReadFailure failure = AnsiText::ReadFailure::None;
    QString error;
    // A failed read sets `failure` itself. A file that was read but is not text, judged by
    // GdsFile's record rules for GDS, becomes NotText.
    if (AnsiText::readOutsideBytes(path, &bytes, &failure, &error)
        && !(gds ? GdsFile::recordsAreText(bytes) : AnsiText::looksLikeText(bytes)))
        failure = AnsiText::ReadFailure::NotText;
    if (failure != AnsiText::ReadFailure::None) {
        window.hideImportPanel();
        // CannotRead gets a short message with the path; every other failure uses AnsiText's
        // message with the error detail.
        const QString message = failure == AnsiText::ReadFailure::CannotRead
            ? QStringLiteral("无法打开文件：") + path
            : AnsiText::failureMessage(failure, path, error);
        m_context.prompt.ask(message, LoadTitle, PromptButtons::Ok, PromptIcon::Warning);
        return 0;
    }
    // A text file is read whole first: when it does not fit, nothing is stored.
    WordListReading reading;
    if (!gds) {
        const AnsiText::DecodedLines decoded = AnsiText::decodeLines(bytes);
        m_linesDecodedAlone = decoded.linesDecodedAlone;
        reading = WordListReader::read(decoded.lines, format);
        m_lastReading = reading;
        if (!reading.fits()) {
            window.hideImportPanel();
            m_context.prompt.ask(WordListReader::refusal(reading, format), LoadTitle,
                PromptButtons::Ok, PromptIcon::Warning);
            return 0;
        }
    }
    // For a text file this is the shape actually read, which resolves an Auto request to the
    // detected one.
    m_lastFormat = gds ? WordListFormat::Gds : reading.format;

    window.setImportControlsEnabled(false);
    window.setImportCaption(QStringLiteral("正在导入单词，请稍候......"));

    int before = -1; // rows in the store before the import; -1 when they could not be read
    int added = 0;
    bool limitReached = false;
    bool failed = false;
    {
        // The batch holds the writes until commit; the inner scope closes the record set before
        // the commit.
        StoreBatch batch(m_context.wordStore);
        {
            std::unique_ptr<RecordSet> rows
                = m_context.wordStore.openRecordSet(QStringLiteral("Select * from word"));
            failed = !rows;
            // Returning false stops the loop on the limit, a store failure or the stop button.
            // processEvents after each entry lets the window repaint and take the stop request.
            const auto write = [&](const ImportEntry &entry) {
                switch (writeEntry(*rows, entry)) {
                case WriteResult::Written:
                    ++added;
                    break;
                case WriteResult::Skipped:
                    break;
                case WriteResult::LimitReached:
                    limitReached = true;
                    break;
                case WriteResult::StoreFailed:
                    failed = true;
                    break;
                }
                window.processEvents();
                return !limitReached && !failed && !window.stopRequested();
            };

            if (rows) {
                // Counted once the record set opens. If opening failed, `before` stays -1 and the
                // recount below is skipped.
                before = rows->RecordCount();
                if (gds) {
                    const int records = GdsFile::recordCount(bytes);
                    for (int i = 0; i < records; ++i) {
                        const ImportEntry entry = GdsFile::record(bytes, i);
                        // A GDS record reaches the editor boxes before the emptiness check, so
                        // skipped records pass through them too.
                        m_context.editor.setText(EditorBox::Word, entry.word);
                        m_context.editor.setText(EditorBox::Meaning, entry.meaning);
                        // Empty records and bare line breaks are skipped without being counted.
                        if (entry.word.isEmpty() || entry.word == u"\r\n")
                            continue;
                        if (!write(entry))
                            break;
                    }
                } else {
                    for (const ImportEntry &entry : std::as_const(reading.entries)) {
                        if (!write(entry))
                            break;
                    }
                }
                // Update runs only when a row was added; with none added there is nothing to save.
                if (!failed && added > 0 && !rows->Update())
                    failed = true;
            }
            if (failed) {
                // The rows written so far stay; an unsaved last row does not.
                m_context.reportStoreError();
                if (rows)
                    rows->CancelUpdate();
            }
        }
        // The rows reach the file only here; a full disk may refuse them all.
        QString commitError;
        // A commit error is reported only when no earlier failure was already reported, so the
        // user sees one message.
        if (!batch.commit(&commitError) && !failed) {
            failed = true;
            m_context.reportStoreError(commitError);
        }
    }
    // The store is recounted because rows written before a failure may or may not have been kept.
    // Example: before 100, 40 written, 130 stored gives qBound(0, 30, 40) = 30 added. A failed
    // count query falls back to `before`, which gives 0.
    if (failed && before >= 0) {
        // What a failed write left in the store, counted there: rows written before the
        // failure may or may not have reached the file.
        std::unique_ptr<RecordSet> count
            = m_context.wordStore.openRecordSet(QStringLiteral("Select count(*) AS n from word"));
        const int stored
            = count && !count->Eof() ? count->Fields(QStringLiteral("n")).toInt() : before;
        added = qBound(0, stored - before, added);
    }

    // A stopped import returns here, leaving the import panel, the disabled controls and the list
    // as they are.
    if (window.stopRequested())
        return added;

    // The sentence lookup is offered only after a complete import with a library in use; with
    // AutoSearch on it runs without asking.
    if (!limitReached && !failed && state.LibraryInUse) {
        const bool lookUp = m_context.settings.isOn(Setting::AutoSearch)
            || m_context.prompt.ask(
                   QStringLiteral("即将自动查找例句，这可能需要较长的时间。是否自动查找例句？"),
                   QStringLiteral("确定"), PromptButtons::YesNo)
                == PromptAnswer::Yes;
        window.setImportCaption(QStringLiteral("正在查找例句，请稍候......"));
        if (lookUp)
            m_autoLookup.searchsamplea(qMax(before, 0));
    }
    window.hideImportPanel();

    // The list is reshown unless NextWordId is still 1. A current line below 0 is clamped to the
    // first line.
    if (state.NextWordId != 1) {
        const int current = std::max(m_context.list.currentIndex(), 0);
        m_list.showByMatchClass(current);
    }
    window.setImportControlsEnabled(true);
    return added;
}

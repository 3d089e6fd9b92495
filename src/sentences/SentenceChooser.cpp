/*
 * Runs the sentence chooser through a SentenceChooserView: an opening fills m_candidates from the
 * library, show marks the chooser open and pushes the list, row clicks set the current row and
 * voice file, "T" plays it with a timer that stops playback at the row's end, and choose or
 * windowClosed ends in close, which clears the list. Only one opening at a time is allowed; the
 * matcher's chooserShowing and the showingChanged callback follow the open state.
 */
#include "sentences/SentenceChooser.h"

#include "base/DecimalText.h"
#include "base/Helpers.h"
#include "base/ProgramState.h"
#include "platform/MediaPlayer.h"
#include "platform/Prompt.h"
#include "sentences/SentenceLibrary.h"
#include "sentences/SentenceMatcher.h"
#include "settings/SettingsStore.h"
#include "store/RecordStore.h"

namespace {

// Caption of the "nothing found" prompts of both modes.
const QString NoneTitle = QStringLiteral("没有");

} // namespace

SentenceChooser::SentenceChooser(RecordStore &library, const ProgramState &state,
    SettingsStore &settings, Prompt &prompt, SentenceMatcher &matcher, MediaPlayer *player,
    QObject *parent)
    : QObject(parent)
    , m_library(library)
    , m_state(state)
    , m_settings(settings)
    , m_prompt(prompt)
    , m_matcher(matcher)
    , m_player(player)
{
    m_stopTimer.setInterval(StopMilliseconds);
    // The timer lets stopTick compare the player's position with the current row's end every 200
    // ms.
    connect(&m_stopTimer, &QTimer::timeout, this, &SentenceChooser::stopTick);
    // The main window's fuzzy box changes the same setting; the chooser's boxes follow it.
    connect(&m_settings, &SettingsStore::changed, this, [this](Setting setting) {
        // Only while open, and only for the three match settings; other settings leave the boxes
        // alone.
        if (m_open
            && (setting == Setting::FuzzySearch || setting == Setting::KeyWordMatch
                || setting == Setting::PhraseAutoFuzzy))
            showMatchBoxes();
    });
}

bool SentenceChooser::openExtended(const QString &word)
{
    // A second opening while the window shows is refused, so the candidates of the open window are
    // never replaced.
    if (!m_state.LibraryInUse || m_open)
        return false;
    m_mode = Mode::Extended;
    m_settings.readChooserSettings();
    // The search box gets the word before the list is filled, so a later NewSearch starts from it.
    if (m_view)
        m_view->setSearchText(word);
    // Not showing yet: the keyword rule takes no part in the first list.
    if (!fillExtended(word))
        return false;
    show(word, QStringLiteral("扩展真人语音例句选择"));
    return true;
}

bool SentenceChooser::openDictionary(const QString &word)
{
    if (!m_state.LibraryInUse || m_open)
        return false;
    m_mode = Mode::Dictionary;
    m_settings.readChooserSettings();
    std::unique_ptr<RecordSet> rows
        = m_library.openRecordSet(LibraryQuery::LongmanByWord, { word });
    if (!rows) {
        reportFailure();
        return false;
    }
    m_candidates.clear();
    // An empty answer is told to the user and the window stays shut.
    if (rows->Eof()) {
        m_prompt.ask(
            QStringLiteral("无longman例句"), NoneTitle, PromptButtons::Ok, PromptIcon::Information);
        return false;
    }
    for (; !rows->Eof(); rows->MoveNext()) {
        const LongmanRecord row = LongmanRecord::read(*rows);
        // Dictionary candidates carry no times; their recording is relative and is joined to the
        // main voice folder in selectRow.
        m_candidates.append({ row.sentence, row.soundfile, QString(), QString() });
    }
    // The record set is released before the window shows.
    rows.reset();
    show(word, QStringLiteral("longman真人语音例句选择"));
    return true;
}

bool SentenceChooser::fillExtended(const QString &phrase)
{
    m_candidates.clear();
    m_currentRow = -1;
    const std::optional<QList<SentenceRecord>> rows
        = SentenceLibrary::searchableSentences(m_library, m_state.LessonFilter);
    if (!rows) {
        reportFailure();
        return false;
    }
    if (rows->isEmpty()) {
        m_prompt.ask(
            QStringLiteral("无扩展例句"), NoneTitle, PromptButtons::Ok, PromptIcon::Information);
        return false;
    }
    for (const SentenceRecord &row : *rows) {
        // Only a search result of exactly 1 takes a sentence; its times are stored as decimal
        // text, the form the word editor's boxes hold.
        if (m_matcher.search(row.sentence, phrase) == 1)
            m_candidates.append(
                { row.sentence, row.file, decimalText(row.starttime), decimalText(row.endtime) });
    }
    return true;
}

void SentenceChooser::newSearch()
{
    if (!m_open || m_mode != Mode::Extended || !m_view)
        return;
    // fillExtended clears the list first, so a failed refill shows an empty list.
    fillExtended(m_view->searchText().trimmed());
    setVoiceFile(QString());
    m_view->setCandidates(candidateSentences());
}

QStringList SentenceChooser::candidateSentences() const
{
    QStringList sentences;
    for (const ChooserCandidate &candidate : m_candidates)
        sentences.append(candidate.sentence);
    return sentences;
}

void SentenceChooser::show(const QString &word, const QString &modeText)
{
    // Opening resets the row and voice file, so nothing from an earlier opening can be played or
    // chosen.
    m_currentRow = -1;
    m_open = true;
    m_matcher.chooserShowing = true;
    if (m_view) {
        m_view->setDictionaryLayout(m_mode == Mode::Dictionary);
        showMatchBoxes();
        m_view->setCandidates(candidateSentences());
        m_view->setCaption(word + QStringLiteral(" -- ") + modeText);
    }
    setVoiceFile(QString());
    if (m_view)
        m_view->showWindow();
    if (showingChanged)
        showingChanged(true);
}

void SentenceChooser::showMatchBoxes()
{
    if (!m_view)
        return;
    const bool fuzzy = m_settings.isOn(Setting::FuzzySearch);
    // "KeyWord Match" is enabled only while fuzzy search is on, hence fuzzy is passed twice; the
    // phrase box is checked for any stored text other than "0".
    m_view->showMatchBoxes(fuzzy, m_settings.isOn(Setting::KeyWordMatch), fuzzy,
        m_settings.text(Setting::PhraseAutoFuzzy) != QStringLiteral("0"));
}

void SentenceChooser::selectRow(int row)
{
    // An index outside the list clears the row; the voice file is cleared first in every case, so
    // a row whose recording is missing leaves none.
    m_currentRow = row >= 0 && row < m_candidates.size() ? row : -1;
    setVoiceFile(QString());
    if (m_currentRow < 0)
        return;
    // During a stretch the stop moves to this row's end (an end of 0 stops at the next tick).
    const double end = m_candidates[m_currentRow].endtime.toDouble();
    if (m_player && m_stopTimer.isActive() && end != 0)
        m_player->setEndPosition(end);
    const QString recording = m_candidates[m_currentRow].recording;
    // Extended recordings are full paths; a dictionary recording becomes the main voice folder's
    // text followed by its relative path.
    const QString path = m_mode == Mode::Extended ? recording : m_state.MainVoiceFolder + recording;
    // A recording that does not exist on disk leaves the voice file empty.
    if (!recording.isEmpty() && FileExists(path))
        setVoiceFile(path);
}

void SentenceChooser::setVoiceFile(const QString &path)
{
    m_voiceFile = path;
    if (m_view)
        m_view->setVoiceFile(path);
}

void SentenceChooser::play()
{
    if (!m_player)
        return;
    m_player->play(m_voiceFile);
    // Dictionary mode, or no current row, plays the whole file with no stretch.
    if (m_mode != Mode::Extended || m_currentRow < 0)
        return;
    const ChooserCandidate &row = m_candidates[m_currentRow];
    m_player->setPosition(row.starttime.toDouble());
    m_player->setEndPosition(row.endtime.toDouble());
    // An end of 0 plays to the end of the recording, so no timer is needed.
    if (row.endtime.toDouble() != 0)
        m_stopTimer.start();
}

void SentenceChooser::stopTick()
{
    // The row current now decides, so a click on another row during playback moves the stop.
    const double end = m_currentRow >= 0 ? m_candidates[m_currentRow].endtime.toDouble() : 0;
    // Playback that ended by itself stops the timer too.
    if (!m_player || !m_player->isPlaying()) {
        m_stopTimer.stop();
        return;
    }
    // With an end of 12.5 s, the tick that finds the position at 12.6 stops playback; an end of 0
    // stops at the first tick.
    if (end <= m_player->position()) {
        m_player->stop();
        m_stopTimer.stop();
    }
}

void SentenceChooser::choose()
{
    if (!m_open)
        return;
    ChosenSentence choice;
    // Without a row the sentence stays empty while the voice file is passed as it is.
    if (m_currentRow >= 0)
        choice.sentence = m_candidates[m_currentRow].sentence;
    choice.recording = m_voiceFile;
    // Times go back only with a recording in extended mode, so dictionary choices and rows without
    // a file leave the start and end boxes empty.
    if (m_mode == Mode::Extended && !m_voiceFile.isEmpty() && m_currentRow >= 0) {
        choice.starttime = m_candidates[m_currentRow].starttime;
        choice.endtime = m_candidates[m_currentRow].endtime;
    }
    // chosen runs before close, while the candidates and voice file still hold the choice.
    if (chosen)
        chosen(choice);
    close();
}

void SentenceChooser::rowDoubleClicked(int row)
{
    selectRow(row);
    choose();
}

void SentenceChooser::windowClosed()
{
    // Guards against a second close, which would report showingChanged(false) again.
    if (m_open)
        close();
}

void SentenceChooser::close()
{
    // Playback and its stop timer end with the window.
    m_stopTimer.stop();
    if (m_player && m_player->isPlaying())
        m_player->stop();
    m_open = false;
    m_matcher.chooserShowing = false;
    // The candidates are dropped on closing; the voice file stays until the next opening resets
    // it.
    m_candidates.clear();
    m_currentRow = -1;
    if (m_view)
        m_view->hideWindow();
    if (showingChanged)
        showingChanged(false);
}

void SentenceChooser::fuzzyClicked(bool checked)
{
    m_settings.setOn(Setting::FuzzySearch, checked);
    // Only the fuzzy box changes another box's state, the keyword box's enabled flag, so only it
    // refreshes the boxes.
    showMatchBoxes();
}

void SentenceChooser::keyWordClicked(bool checked)
{
    m_settings.setOn(Setting::KeyWordMatch, checked);
}

void SentenceChooser::phraseFuzzyClicked(bool checked)
{
    m_settings.setOn(Setting::PhraseAutoFuzzy, checked);
}

void SentenceChooser::reportFailure() const
{
    m_prompt.ask(m_library.failureMessage(), QStringLiteral("Error"), PromptButtons::Ok,
        PromptIcon::Critical);
}

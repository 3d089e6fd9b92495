/*
 * Keeps the voice settings window's state apart from its widgets. It fills the English and Chinese
 * voice lists from the speech engine, and it turns field edits, check boxes and choosers into
 * writes to the live SettingsStore. It also holds the main-folder box, which is no setting. Button
 * handlers either prompt the user or emit signals that the program answers. confirm saves what the
 * store writes on confirm; only while the sentence library is in use does it hand a trimmed,
 * existing main folder to storeMainFolder. A connection made in the constructor watches every
 * setting change, so switching off SplitSampleRapid deletes the decoded copies.
 */
#include "voice/VoiceSettings.h"

#include "base/Helpers.h"
#include "base/ProgramState.h"
#include "platform/Prompt.h"
#include "platform/SpeechEngine.h"
#include "settings/SettingsStore.h"
#include "settings/VoiceChoice.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString FolderSeparator = QStringLiteral("/");

// These are the four repetition counts, the only settings that edit forces to at least 1; pauses
// and every other setting fall to default and are stored as typed.
bool isRepetitionCount(Setting setting)
{
    switch (setting) {
    case Setting::WordTimes:
    case Setting::LetterTimes:
    case Setting::SampleTimes:
    case Setting::MeanTimes:
        return true;
    default:
        return false;
    }
}

// Chooses the warning that record shows when a library's index file is missing. The empty string
// after the switch is reached only by a value that none of the cases names.
QString missingIndexMessage(RealVoice voice)
{
    switch (voice) {
    case RealVoice::Word:
        return QStringLiteral("你指定的英语索引文件不存在，请重新选择！");
    case RealVoice::Meaning:
        return QStringLiteral("你指定的中文索引文件不存在，请重新选择！");
    case RealVoice::Sentence:
        return QStringLiteral("你指定的例句索引文件不存在，请重新选择！");
    }
    return {};
}

} // namespace

VoiceSettings::VoiceSettings(SettingsStore &settings, ProgramState &state, SpeechEngine &speech,
    Prompt &prompt, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_state(state)
    , m_speech(speech)
    , m_prompt(prompt)
{
    connect(&m_settings, &SettingsStore::changed, this, &VoiceSettings::settingChanged);
}

void VoiceSettings::load6()
{
    // The four lists are rebuilt from scratch on each call, so a second load6 leaves no stale
    // entries. Names and shown names are appended in step, so one position means the same voice in
    // both lists; this lets a combo box position index m_englishVoices directly.
    const QList<SpeechVoice> voices = m_speech.voices();
    m_englishVoices.clear();
    m_chineseVoices.clear();
    m_englishShown.clear();
    m_chineseShown.clear();
    for (const SpeechVoice &voice : voices) {
        if (VoiceChoice::isChinese(voice)) {
            m_chineseVoices.append(voice.name);
            m_chineseShown.append(voice.shownName());
        }
        // Chinese voices may read English too.
        m_englishVoices.append(voice.name);
        m_englishShown.append(voice.shownName());
    }
    // The no-Chinese-voice entry goes last, after the engine's voices, in both the name list and
    // the shown list.
    m_chineseVoices.append(VoiceChoice::NoChineseVoice);
    m_chineseShown.append(VoiceChoice::NoChineseVoice);

    // Writing the chosen voice back makes the live VOICE1 a listed name, so englishVoiceIndex can
    // find it after this call.
    m_settings.setText(Setting::VOICE1,
        VoiceChoice::englishVoice(
            voices, m_settings.text(Setting::VOICE1), m_speech.defaultEnglishVoice()));
    m_settings.setText(Setting::VOICEC,
        VoiceChoice::chineseVoice(
            voices, m_settings.text(Setting::VOICEC), m_speech.defaultChineseVoice()));
    emit voiceListsChanged();
}

int VoiceSettings::englishVoiceIndex() const
{
    // The stored name is trimmed, so stray spaces still match. indexOf gives -1 when the name is
    // not listed, which leaves the combo box blank.
    return int(m_englishVoices.indexOf(m_settings.text(Setting::VOICE1).trimmed()));
}

int VoiceSettings::chineseVoiceIndex() const
{
    return int(m_chineseVoices.indexOf(m_settings.text(Setting::VOICEC).trimmed()));
}

void VoiceSettings::chooseEnglishVoice(int index)
{
    // Positions outside the list, such as -1, are ignored, and the setting keeps its value.
    if (index >= 0 && index < m_englishVoices.size())
        m_settings.setText(Setting::VOICE1, m_englishVoices.at(index));
}

void VoiceSettings::chooseChineseVoice(int index)
{
    if (index >= 0 && index < m_chineseVoices.size())
        m_settings.setText(Setting::VOICEC, m_chineseVoices.at(index));
}

void VoiceSettings::edit(Setting setting, const QString &text)
{
    // A count such as "0" is stored as "1" and the typed text is dropped; the window re-reads the
    // setting afterwards, so the box shows "1".
    if (isRepetitionCount(setting) && leadingNumber(text) < 1) {
        m_settings.setText(setting, QStringLiteral("1"));
        return;
    }
    m_settings.setText(setting, text);
}

void VoiceSettings::setOption(Setting setting, bool on)
{
    m_settings.setOn(setting, on);
}

void VoiceSettings::chooseWordFilter(int choice)
{
    m_settings.setText(Setting::WordSelect, QString::number(choice));
    // The setting is written even while list events are suppressed; only the word list's refresh
    // is held back.
    if (!m_state.ListEventsSuppressed)
        emit wordFilterChanged();
}

void VoiceSettings::chooseIndexFile(RealVoice voice)
{
    const Setting setting = RealVoiceLibrary::indexSetting(voice);
    const QString current = m_settings.text(setting);
    // When the current path names no existing file, the dialog opens without a start folder.
    const QString startFolder = FileExists(current) ? QFileInfo(current).absolutePath() : QString();
    // The index files' filter comes first, so that the dialog opens on it.
    const QString chosen = m_prompt.chooseOpenFile(
        QString(), startFolder, QStringLiteral("Word Index Files(*.idx);;All Files (*.*)"));
    // An empty result means the dialog was cancelled, and the box keeps its text.
    if (!chosen.isEmpty())
        m_settings.setText(setting, chosen);
}

void VoiceSettings::showLibraryMainFolder(const QString &folder)
{
    // This is the only place that enables the box; editMainFolder never does.
    m_mainFolderEnabled = true;
    m_mainFolder = folder;
    emit mainFolderChanged();
}

void VoiceSettings::editMainFolder(const QString &folder)
{
    // Unchanged text emits nothing, which ends the round trip when the window echoes its own edit
    // back here.
    if (folder == m_mainFolder)
        return;
    m_mainFolder = folder;
    emit mainFolderChanged();
}

void VoiceSettings::chooseMainFolder()
{
    const QString chosen = m_prompt.chooseFolder(QString(), m_mainFolder);
    if (!chosen.isEmpty())
        editMainFolder(chosen);
}

void VoiceSettings::chooseLessons()
{
    emit lessonScopeRequested();
}

void VoiceSettings::startLibraryManager()
{
    emit libraryManagerRequested();
}

bool VoiceSettings::record(RealVoice voice)
{
    // The check runs on each press, so an index file removed after it was chosen is still caught.
    if (!FileExists(m_settings.text(RealVoiceLibrary::indexSetting(voice)))) {
        m_prompt.ask(missingIndexMessage(voice), QStringLiteral("文件错误"), PromptButtons::Ok,
            PromptIcon::Warning);
        emit indexBoxFocusRequested(voice);
        return false;
    }
    emit addVoiceWindowRequested(voice);
    return true;
}

void VoiceSettings::confirm()
{
    m_settings.saveOnConfirm();
    // The settings are saved first, whether or not a sentence library is open.
    if (!m_state.LibraryInUse)
        return;
    QString folder = m_mainFolder;
    // Only one trailing separator is removed: "D:/Voice/" becomes "D:/Voice", and the box is
    // updated to show that.
    if (folder.endsWith(FolderSeparator))
        folder.chop(1);
    editMainFolder(folder);
    // The folder must exist, a storer must be set, and the storer must report success. The null
    // test comes before the call. Example: once "D:/Voice" is stored, MainVoiceFolder becomes
    // "D:/Voice/".
    if (!FolderExists(folder) || !storeMainFolder || !storeMainFolder(folder))
        return;
    m_state.MainVoiceFolder = folder + FolderSeparator;
}

void VoiceSettings::settingChanged(Setting setting)
{
    // The hidden option "例句截取快速生成": turning it off forgets the lesson recordings decoded
    // so far. Their copies go too, as exit would have deleted them by these lists.
    if (setting == Setting::SplitSampleRapid && !m_settings.isOn(setting)) {
        // The copies are deleted by the file list first, and then both lists are emptied together.
        for (const QString &copy : std::as_const(m_state.TempFileList))
            QFile::remove(copy);
        m_state.TempSourceList.clear();
        m_state.TempFileList.clear();
    }
}

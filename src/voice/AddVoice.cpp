/*
 * Runs the add-voice window's state: a key text, a voice file and a recording panel, emitting
 * changed() so the widgets can refresh. The key and the voice file come from typing, the picker, a
 * file dialog or the recording panel. In the panel, prepareRecorder opens the recorder on the
 * template file, saveSound writes the recording, and m_panelFile carries the last opened or saved
 * file to confirmRecording. add() checks the key and the voice file, hands them to VoiceIndex::add
 * for the mode's index file and section, and reports the outcome through the prompt.
 */
#include "voice/AddVoice.h"

#include "platform/Prompt.h"
#include "platform/SoundRecorder.h"
#include "platform/SpeechEngine.h"
#include "settings/SettingsStore.h"
#include "settings/VoiceChoice.h"
#include "voice/VoiceIndex.h"

#include <QFileInfo>

namespace {

const QString CannotRecordTitle = QStringLiteral("不能录音");
// The recording panel's dialog: WAV files first.
const QString PanelFilter = QStringLiteral("声音(*.wav);;所有文件 (*)");

} // namespace

AddVoice::AddVoice(const WorkFolders &folders, SettingsStore &settings, Prompt &prompt,
    SpeechEngine &speech, SoundRecorder &recorder, SpeechPrefixes prefixes, QObject *parent)
    : QObject(parent)
    , m_folders(folders)
    , m_settings(settings)
    , m_prompt(prompt)
    , m_speech(speech)
    , m_recorder(recorder)
    , m_prefixes(std::move(prefixes))
{ }

QString AddVoice::caption(RealVoice mode)
{
    switch (mode) {
    case RealVoice::Word:
        return QStringLiteral("单词英语发音录音");
    case RealVoice::Meaning:
        return QStringLiteral("单词中文词意录音");
    case RealVoice::Sentence:
        return QStringLiteral("例句录音");
    }
    // Reached only for a value outside the three enumerators.
    return InitialCaption;
}

void AddVoice::setMode(RealVoice mode)
{
    // Unlike the other setters, this emits changed on every call, even when the mode is the same.
    m_mode = mode;
    m_caption = caption(mode);
    emit changed();
}

void AddVoice::setKeyText(const QString &text)
{
    // The same text emits nothing, so changed fires only on a real change.
    if (text == m_keyText)
        return;
    m_keyText = text;
    emit changed();
}

void AddVoice::takePickedText(const QString &text)
{
    // A 600-character pick keeps characters 0 to 498, while shorter text passes whole.
    setKeyText(text.left(PickedTextLength));
}

void AddVoice::setVoiceFile(const QString &path)
{
    if (path == m_voiceFile)
        return;
    m_voiceFile = path;
    emit changed();
}

void AddVoice::setRecorderShown(bool shown)
{
    if (shown == m_recorderShown)
        return;
    m_recorderShown = shown;
    emit changed();
}

void AddVoice::speakKey()
{
    // Speech is stopped first, so "T" with an empty key still silences whatever is being spoken.
    m_speech.stop();
    if (m_keyText.isEmpty())
        return;
    // Word and Sentence modes both use the English prefix. Only Meaning uses the Chinese voice,
    // and it stays silent when the trimmed VOICEC setting equals NoChineseVoice.
    if (m_mode != RealVoice::Meaning) {
        m_speech.speak(m_prefixes.english() + m_keyText);
        return;
    }
    if (m_settings.text(Setting::VOICEC).trimmed() == VoiceChoice::NoChineseVoice)
        return;
    m_speech.speak(m_prefixes.chinese() + m_keyText);
}

void AddVoice::chooseVoiceFile()
{
    const QString path = m_prompt.chooseOpenFile(
        QString(), QString(), QStringLiteral("Voice file(*.mp3 *.wav *.wma);;All Files (*)"));
    if (!path.isEmpty())
        setVoiceFile(path);
}

// Closes whatever was open and opens the template, whose format every recording takes.
bool AddVoice::prepareRecorder()
{
    m_recorder.close();
    const QString recorderTemplate = m_folders.recorderTemplate();
    // The file name is set before the existence check, so even on failure the recorder no longer
    // names a file opened earlier in the panel.
    m_recorder.setFileName(recorderTemplate);
    if (!QFileInfo::exists(recorderTemplate)) {
        m_prompt.ask(u"未找到录音模板文件："_qs + recorderTemplate + u"\r\n无法录音！"_qs,
            CannotRecordTitle, PromptButtons::Ok, PromptIcon::Critical);
        return false;
    }
    if (!m_recorder.open()) {
        m_prompt.ask(
            u"录音模板文件不是可用的WAV文件："_qs + recorderTemplate + u"\r\n无法录音！"_qs,
            CannotRecordTitle, PromptButtons::Ok, PromptIcon::Critical);
        return false;
    }
    if (!m_recorder.canRecord()) {
        // The template did open at this point, so it is closed again before the missing device is
        // reported.
        m_recorder.close();
        m_prompt.ask(QStringLiteral("系统中没有可用的录音设备，无法录音！"), CannotRecordTitle,
            PromptButtons::Ok, PromptIcon::Critical);
        return false;
    }
    return true;
}

bool AddVoice::startRecording()
{
    if (!prepareRecorder())
        return false;
    // The panel shows only once the recorder is ready; on failure its shown state is left as it
    // was.
    setRecorderShown(true);
    return true;
}

bool AddVoice::recordAgain()
{
    // Unlike startRecording, this leaves the panel's shown state alone whatever the result.
    return prepareRecorder();
}

void AddVoice::openSound()
{
    const QString path
        = m_prompt.chooseOpenFile(QStringLiteral("打开声音文件"), QString(), PanelFilter);
    if (path.isEmpty())
        return;
    // Set before the open, so "确定" takes this path even when the recorder could not open it.
    m_panelFile = path;
    // A file the recorder cannot take stays unopened; there is nothing more to say about it.
    m_recorder.close();
    m_recorder.setFileName(path);
    m_recorder.open();
}

bool AddVoice::saveSound()
{
    const QString path
        = m_prompt.chooseSaveFile(QStringLiteral("保存声音文件"), m_keyText, PanelFilter);
    if (path.isEmpty())
        return false;
    // The recorder takes the chosen path before saving, so after a failure it no longer names the
    // earlier file.
    m_recorder.setFileName(path);
    // A recording that did not reach its file must not become the voice file, neither now nor
    // by "确定": the file opened before is no longer in the recorder either.
    if (!m_recorder.save()) {
        m_panelFile.clear();
        m_prompt.ask(u"声音文件保存失败：\r\n"_qs + path, QStringLiteral("错误"), PromptButtons::Ok,
            PromptIcon::Critical);
        return false;
    }
    // On success the saved path becomes both the panel file and the voice file, and the panel
    // hides.
    m_panelFile = path;
    setRecorderShown(false);
    setVoiceFile(path);
    return true;
}

void AddVoice::confirmRecording()
{
    setRecorderShown(false);
    // An empty m_panelFile, when nothing was opened or the last save failed, clears the voice
    // file.
    setVoiceFile(m_panelFile);
}

void AddVoice::leaveRecording()
{
    setRecorderShown(false);
    // The voice file is left as it was.
    m_recorder.close();
}

bool AddVoice::add()
{
    const QString errorTitle = QStringLiteral("错误");
    // The line-break check here gives the user a precise message. VoiceIndex::add would also
    // refuse such a key, but only with the index-format message.
    if (m_keyText.isEmpty() || m_voiceFile.isEmpty()) {
        m_prompt.ask(QStringLiteral("单词和语音文件不能为空！"), errorTitle, PromptButtons::Ok,
            PromptIcon::Critical);
        return false;
    }
    // An index entry is one line: a key with a line break could never be looked up.
    if (m_keyText.contains(u'\n') || m_keyText.contains(u'\r')) {
        m_prompt.ask(QStringLiteral("单词或句子不能包含换行。"), errorTitle, PromptButtons::Ok,
            PromptIcon::Critical);
        return false;
    }
    // The index file as the settings name it now.
    const RealVoiceLibrary libraries(m_settings);
    // VoiceIndex::add also returns false when the file cannot be read or written, or when the
    // value holds a line break. All of these get the same index-format message.
    if (!VoiceIndex::add(libraries.indexFile(m_mode), RealVoiceLibrary::section(m_mode), m_keyText,
            m_voiceFile)) {
        m_prompt.ask(QStringLiteral("索引文件格式不符合要求，添加失败。\r\n请重新设置索引文件"),
            QStringLiteral("未能添加语音库"), PromptButtons::Ok, PromptIcon::Critical);
        return false;
    }
    m_prompt.ask(QStringLiteral("新语音文件添加成功！"), QStringLiteral("好了"), PromptButtons::Ok,
        PromptIcon::Information);
    return true;
}

void AddVoice::exit()
{
    setRecorderShown(false);
    emit returnToSettings();
    m_recorder.close();
    m_speech.stop();
}

void AddVoice::dismiss()
{
    setRecorderShown(false);
    m_recorder.close();
    m_speech.stop();
}

void AddVoice::closeWindow()
{
    // Unlike exit and dismiss, this resets every field but the mode. changed is emitted last, so
    // the widgets read the cleared values.
    emit returnToMain();
    m_recorder.close();
    m_speech.stop();
    // The window is discarded: its next opening starts afresh.
    m_keyText.clear();
    m_voiceFile.clear();
    m_panelFile.clear();
    m_recorderShown = false;
    m_caption = InitialCaption;
    emit changed();
}

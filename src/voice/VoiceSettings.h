#pragma once

#include "settings/SettingsCatalogue.h"
#include "voice/RealVoiceLibrary.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class Prompt;
class SettingsStore;
class SpeechEngine;
struct ProgramState;

// The voice settings window without its widgets: the voice lists, the edit rules of its fields,
// its choosers and buttons, and "确 定". Every field shows a live setting and changes it at
// once, so an edit reaches speech, assembly, LRC writing and the batch run whether or not it is
// confirmed; "确 定" only writes what the catalogue writes on confirm. The main-folder box is no
// setting: it lives here and reaches the sentence library on "确 定".
class VoiceSettings final : public QObject
{
    Q_OBJECT
public:
    VoiceSettings(SettingsStore &settings, ProgramState &state, SpeechEngine &speech,
        Prompt &prompt, QObject *parent = nullptr);

    SettingsStore &settings() { return m_settings; }
    const SettingsStore &settings() const { return m_settings; }

    // `load6`: the voice lists from the engine, in its order, and their selection. The voice
    // settings must have been read. The English list holds every voice, the Chinese list the
    // voices whose language contains "804" and last "(No Chinese Voice)". The live VOICE1 and
    // VOICEC are kept when listed, else the platform's default voice, else the first entry.
    void load6();
    const QStringList &englishVoices() const { return m_englishVoices; }
    const QStringList &chineseVoices() const { return m_chineseVoices; }
    // The same lists as the user reads them ("美国英语 女声 slt").
    const QStringList &englishVoicesShown() const { return m_englishShown; }
    const QStringList &chineseVoicesShown() const { return m_chineseShown; }
    // The list positions of the live VOICE1 and VOICEC; -1 when not listed.
    int englishVoiceIndex() const;
    int chineseVoiceIndex() const;
    void chooseEnglishVoice(int index);
    void chooseChineseVoice(int index);

    // A field's text changed: the live value takes it by the field's rule (a repetition count
    // below 1, blank or not a number becomes "1"; the word box re-parses the word table). The
    // field is to show settings().text(setting) afterwards.
    void edit(Setting setting, const QString &text);
    // A check box (a switch; written at once).
    void setOption(Setting setting, bool on);
    // "全部单词", "选中的单词", "未选中单词" (WordSelect 1, 2, 3): the word list follows, unless
    // list events are suppressed.
    void chooseWordFilter(int choice);

    // The "..." of an index box: the chosen file replaces the box's text.
    void chooseIndexFile(RealVoice voice);

    // The main folder of the dictionary sentence recordings, as its box shows it. The box can be
    // used only once the sentence library was opened at start-up, which fills it.
    const QString &mainFolder() const { return m_mainFolder; }
    bool mainFolderEnabled() const { return m_mainFolderEnabled; }
    void showLibraryMainFolder(const QString &folder);
    void editMainFolder(const QString &folder);
    void chooseMainFolder();

    // "课文选择" and "例句管理": the program opens the lesson scope window or starts the
    // library manager (see the signals).
    void chooseLessons();
    void startLibraryManager();
    // "英语录音", "中文录音", "例句录音": true when the library's index file exists and the
    // add-voice window was requested (this window then hides); otherwise the user was told and
    // the index box is to take the focus.
    bool record(RealVoice voice);

    // "确 定": writes the settings written on confirm and hands a main folder that exists to
    // storeMainFolder. The run's main folder changes only when that stored it.
    // The window hides afterwards.
    void confirm();

    // Stores a confirmed main folder in the sentence library; false when it was not stored
    // (the user has been told). Without it no folder is stored.
    std::function<bool(const QString &folder)> storeMainFolder;

signals:
    // load6 has filled the voice lists.
    void voiceListsChanged();
    void mainFolderChanged();
    // A recording button found its index file: the add-voice window opens in this mode
    // (English word, Chinese meaning or sentence).
    void addVoiceWindowRequested(RealVoice mode);
    // A recording button found no index file: its box takes the focus with its text selected.
    void indexBoxFocusRequested(RealVoice voice);
    // The live WordSelect has changed: the word list shows the new filter (for "全部单词" it
    // asks whether to clear every stored mark). Not emitted while list events are suppressed.
    void wordFilterChanged();
    // "课文选择": the lesson scope window, or the message that there is no sentence library.
    void lessonScopeRequested();
    // "例句管理": the library manager starts without arguments; the program does not wait.
    void libraryManagerRequested();

private:
    void settingChanged(Setting setting);

    SettingsStore &m_settings;
    ProgramState &m_state;
    SpeechEngine &m_speech;
    Prompt &m_prompt;
    QStringList m_englishVoices;
    QStringList m_chineseVoices;
    QStringList m_englishShown;
    QStringList m_chineseShown;
    QString m_mainFolder;
    bool m_mainFolderEnabled = false;
};

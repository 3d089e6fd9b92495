#pragma once

#include "base/WorkFolders.h"
#include "voice/RealVoiceLibrary.h"

#include <QObject>
#include <QString>

#include <functional>

class Prompt;
class SettingsStore;
class SoundRecorder;
class SpeechEngine;

// The voice prefixes of the speech markup (the rate and voice tags of the English and of the
// Chinese voice, from the live settings). Given by the owner of the markup, which sits above
// this folder.
struct SpeechPrefixes
{
    std::function<QString()> english;
    std::function<QString()> chinese;
};

// The add-voice window without its widgets: a key (word or sentence) and a voice file are added
// to the index file of one real-voice library; the voice file may be chosen, or recorded and
// saved with the sound recorder. The mode is the library: Word (English word recordings),
// Meaning (Chinese meaning recordings) or Sentence (example sentence recordings).
class AddVoice final : public QObject
{
    Q_OBJECT
public:
    // The caption before a mode is set.
    static inline const QString InitialCaption = QStringLiteral("添加真人语音");
    // A picked text is cut to this many characters.
    static constexpr int PickedTextLength = 499;

    AddVoice(const WorkFolders &folders, SettingsStore &settings, Prompt &prompt,
        SpeechEngine &speech, SoundRecorder &recorder, SpeechPrefixes prefixes,
        QObject *parent = nullptr);

    static QString caption(RealVoice mode);
    void setMode(RealVoice mode);
    RealVoice mode() const { return m_mode; }
    const QString &caption() const { return m_caption; }

    const QString &keyText() const { return m_keyText; }
    void setKeyText(const QString &text);
    // The text taken from a widget by the picker replaces the key.
    void takePickedText(const QString &text);
    const QString &voiceFile() const { return m_voiceFile; }
    void setVoiceFile(const QString &path);
    // Whether the recording panel shows (it covers the voice-file frame).
    bool recorderShown() const { return m_recorderShown; }

    SoundRecorder &recorder() { return m_recorder; }

    // "T": speaks the key with the mode's voice; an empty key only silences.
    void speakKey();
    // "...": an open-file dialog for the voice file.
    void chooseVoiceFile();
    // "录音 ●": prepares the recorder on the template and shows the recording panel. False (and
    // the user told) when it cannot record.
    bool startRecording();
    // "重录": prepares the recorder on the template again; the panel stays.
    bool recordAgain();
    // "打开": a sound file into the recorder, to be played.
    void openSound();
    // "保存": the recorded sound saved under a chosen name, which becomes the voice file.
    bool saveSound();
    // "确定": the file last opened or saved in the panel becomes the voice file.
    void confirmRecording();
    // "离开"
    void leaveRecording();
    // "添　加": the key and the voice file into the mode's index file. True when written.
    bool add();
    // "退　出": back to the settings window; the boxes keep their text.
    void exit();
    // The close box: back to the main window; the next opening starts with empty boxes.
    void closeWindow();
    // The program ends: the recorder is closed and the speech silenced, and nothing is shown.
    void dismiss();

signals:
    // The boxes, the panel or the caption changed by something other than their own widget.
    void changed();
    void returnToSettings();
    void returnToMain();

private:
    bool prepareRecorder();
    void setRecorderShown(bool shown);

    WorkFolders m_folders;
    SettingsStore &m_settings;
    Prompt &m_prompt;
    SpeechEngine &m_speech;
    SoundRecorder &m_recorder;
    SpeechPrefixes m_prefixes;
    RealVoice m_mode = RealVoice::Word;
    QString m_caption = InitialCaption;
    QString m_keyText;
    QString m_voiceFile;
    // The file last opened or saved through the recording panel's dialog.
    QString m_panelFile;
    bool m_recorderShown = false;
};

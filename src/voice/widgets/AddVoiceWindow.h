#pragma once

#include "platform/SoundRecorder.h"
#include "voice/AddVoice.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QStackedWidget;
class QTimer;

namespace brisvane {

// The add-voice window: the key box with its speak button and picker, the voice-file box with its
// chooser and the recording panel that covers it, "添　加" and "退　出". It wires the widgets to
// an AddVoice; everything it does is done there.
class AddVoiceWindow final : public QWidget
{
    Q_OBJECT
public:
    // `recorder` defaults to the recorder over the default audio input and output.
    AddVoiceWindow(const WorkFolders &folders, SettingsStore &settings, Prompt &prompt,
        SpeechEngine &speech, SpeechPrefixes prefixes, std::unique_ptr<SoundRecorder> recorder = {},
        QWidget *parent = nullptr);
    ~AddVoiceWindow() override;

    // Shows the window in a mode, with the mode's caption.
    void open(RealVoice mode);
    // The program ends: hidden with the recorder closed and the speech silenced; no other
    // window is shown.
    void dismiss();

    AddVoice &logic() { return *m_logic; }

signals:
    // "退　出": the settings window shows again.
    void returnToSettings();
    // The close box: the main window shows; the settings window stays hidden.
    void returnToMain();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showState();
    void showTransport();

    std::unique_ptr<SoundRecorder> m_recorder;
    std::unique_ptr<AddVoice> m_logic;
    QPlainTextEdit *m_key = nullptr;
    QLineEdit *m_voiceFile = nullptr;
    QStackedWidget *m_fileOrRecorder = nullptr;
    QLabel *m_position = nullptr;
    QProgressBar *m_progress = nullptr;
    QTimer *m_transportTimer = nullptr;
};

} // namespace brisvane

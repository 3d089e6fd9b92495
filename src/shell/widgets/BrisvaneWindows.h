#pragma once

#include "platform/ProgramStarter.h"
#include "sentences/SentenceChooser.h"
#include "sentences/widgets/Form3.h"
#include "sentences/widgets/Form4.h"
#include "shell/widgets/Form1.h"
#include "voice/widgets/AddVoiceWindow.h"
#include "voice/widgets/VoiceSettingsWindow.h"

#include <memory>

namespace brisvane {

// Brisvane's windows over one core: the main window, the sentence chooser, the lesson scope
// window, the voice settings window and the add-voice window. The main window asks for the others
// by its signals; they are wired here, so that no window makes another.
class BrisvaneWindows final : public QObject
{
    Q_OBJECT
public:
    // `player` and `soundOutput` may be null (tests); `starter` defaults to the real one.
    BrisvaneWindows(BrisvaneCore &core, MediaPlayer *player, SoundOutput *soundOutput,
        std::unique_ptr<ProgramStarter> starter = {}, QObject *parent = nullptr);
    ~BrisvaneWindows() override;

    // Runs the main window's start-up; false when the program must end.
    bool start();

    Form1 &mainWindow() { return m_main; }
    Form3 &chooserWindow() { return *m_chooserWindow; }
    Form4 &lessonScopeWindow() { return *m_scopeWindow; }
    SentenceChooser &chooser() { return *m_chooser; }
    // Loaded hidden at start-up and kept for the whole run.
    VoiceSettingsWindow &settingsWindow() { return *m_settingsWindow; }
    VoiceSettings &voiceSettings() { return *m_voiceSettings; }
    AddVoiceWindow &addVoiceWindow() { return *m_addVoiceWindow; }

    // The lesson scope window, freshly loaded; the way in of the chooser's "Set" and the
    // settings window's "课文选择".
    void openLessonScope();

private:
    void openChooser(SentenceChooser::Mode mode);
    void takeChoice(const ChosenSentence &choice);

    BrisvaneCore &m_core;
    std::unique_ptr<ProgramStarter> m_starter;
    Form1 m_main;
    std::unique_ptr<SentenceChooser> m_chooser;
    std::unique_ptr<Form3> m_chooserWindow;
    std::unique_ptr<Form4> m_scopeWindow;
    std::unique_ptr<VoiceSettings> m_voiceSettings;
    std::unique_ptr<VoiceSettingsWindow> m_settingsWindow;
    std::unique_ptr<AddVoiceWindow> m_addVoiceWindow;
};

} // namespace brisvane

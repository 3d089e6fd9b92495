/*
 * Builds the program's secondary windows around the main window and wires them together: the
 * sentence chooser, the lesson scope window, the voice settings window and the window for adding a
 * voice. The constructor creates each logic object and its window, places each window over the one
 * that opens it, and connects the main window's requests to them and their results back into the
 * core. A chosen sentence is written into the editor boxes, the main window is disabled while the
 * chooser shows, and closing the main window closes or dismisses the others.
 */
#include "shell/widgets/BrisvaneWindows.h"

#include "audio/SpeechMarkup.h"
#include "base/EditorBoxes.h"
#include "platform/Prompt.h"
#include "platform/QtProgramStarter.h"
#include "platform/widgets/WindowPlacement.h"
#include "shell/WordWorkspace.h"

namespace brisvane {

// With no starter given, a QtProgramStarter is used.
BrisvaneWindows::BrisvaneWindows(BrisvaneCore &core, MediaPlayer *player, SoundOutput *soundOutput,
    std::unique_ptr<ProgramStarter> starter, QObject *parent)
    : QObject(parent)
    , m_core(core)
    , m_starter(starter ? std::move(starter) : std::make_unique<QtProgramStarter>())
    , m_main(core, player, soundOutput)
{
    // The main window has given the core its player.
    m_chooser = std::make_unique<SentenceChooser>(core.sentenceLibraryConnection(), core.state(),
        core.settings(), core.prompt(), core.sentenceLookup().matcher(), core.player());
    m_chooserWindow = std::make_unique<Form3>(*m_chooser);
    m_scopeWindow = std::make_unique<Form4>(core.sentenceLibraryConnection(),
        core.state().LessonFilter, core.prompt(), QStringLiteral("例句搜索课文"));

    m_voiceSettings = std::make_unique<VoiceSettings>(
        core.settings(), core.state(), core.speech(), core.prompt());
    m_settingsWindow = std::make_unique<VoiceSettingsWindow>(*m_voiceSettings);
    SettingsStore &settings = core.settings();
    // Each prefix function builds a SpeechMarkup from the settings when it is called, so it gives
    // the prefix the settings hold at that moment, not at construction.
    m_addVoiceWindow
        = std::make_unique<AddVoiceWindow>(core.folders(), settings, core.prompt(), core.speech(),
            SpeechPrefixes { [&settings] { return SpeechMarkup(settings).englishPrefix(); },
                [&settings] { return SpeechMarkup(settings).chinesePrefix(); } });

    placeOver(m_chooserWindow.get(), &m_main);
    placeOver(m_settingsWindow.get(), &m_main);
    // The add-voice window is opened from the settings window, so it is placed over that window
    // rather than over the main window.
    placeOver(m_addVoiceWindow.get(), m_settingsWindow.get());
    placeOver(m_scopeWindow.get(), &m_main);

    m_chooser->chosen = [this](const ChosenSentence &choice) { takeChoice(choice); };
    // The main window waits while the chooser shows; the popup and the hint beside its list
    // would stand over the chooser's opener with nothing to answer them.
    m_chooser->showingChanged = [this](bool showing) {
        if (showing) {
            m_main.hideMeaningPopup();
            m_main.hideListHint();
        }
        m_main.setEnabled(!showing);
    };
    m_chooser->lessonScopeRequested = [this] { openLessonScope(); };

    connect(&m_main, &Form1::extendedSentenceChooserRequested, this,
        [this] { openChooser(SentenceChooser::Mode::Extended); });
    connect(&m_main, &Form1::dictionarySentenceChooserRequested, this,
        [this] { openChooser(SentenceChooser::Mode::Dictionary); });
    connect(&m_main, &Form1::libraryManagerRequested, this,
        [this] { m_core.startLibraryManager(*m_starter); });
    connect(
        &m_main, &Form1::settingsWindowLoadRequested, m_voiceSettings.get(), &VoiceSettings::load6);
    connect(&m_main, &Form1::mainVoiceFolderRead, m_voiceSettings.get(),
        &VoiceSettings::showLibraryMainFolder);
    connect(&m_main, &Form1::settingsWindowRequested, m_settingsWindow.get(),
        &VoiceSettingsWindow::open);
    // The recording buttons: the settings window has hidden itself; "退　出" brings it back,
    // the close box the main window.
    connect(m_voiceSettings.get(), &VoiceSettings::wordFilterChanged, this,
        [this] { m_core.words().list.wordFilterChanged(); });
    connect(m_voiceSettings.get(), &VoiceSettings::lessonScopeRequested, this,
        &BrisvaneWindows::openLessonScope);
    connect(m_voiceSettings.get(), &VoiceSettings::libraryManagerRequested, this,
        [this] { m_core.startLibraryManagerForImport(*m_starter); });
    m_voiceSettings->storeMainFolder
        = [this](const QString &folder) { return m_core.storeMainVoiceFolder(folder); };
    connect(m_voiceSettings.get(), &VoiceSettings::addVoiceWindowRequested, m_addVoiceWindow.get(),
        &AddVoiceWindow::open);
    connect(m_addVoiceWindow.get(), &AddVoiceWindow::returnToSettings, m_settingsWindow.get(),
        &VoiceSettingsWindow::open);
    connect(m_addVoiceWindow.get(), &AddVoiceWindow::returnToMain, this, [this] {
        m_main.show();
        m_main.raise();
        m_main.activateWindow();
    });
    // The chooser is told the window closed rather than being hidden, and the add-voice window is
    // dismissed.
    connect(&m_main, &Form1::exited, this, [this] {
        m_chooser->windowClosed();
        m_scopeWindow->hide();
        m_settingsWindow->hide();
        m_addVoiceWindow->dismiss();
    });
}

BrisvaneWindows::~BrisvaneWindows() = default;

bool BrisvaneWindows::start()
{
    return m_main.start();
}

void BrisvaneWindows::openLessonScope()
{
    // Without a sentence library in use, the user is told so and the scope window stays closed.
    if (!m_core.state().LibraryInUse) {
        m_core.prompt().ask(QStringLiteral("当前目录下未发现例句库:sample.mdb"),
            QStringLiteral("无例句库"), PromptButtons::Ok, PromptIcon::Information);
        return;
    }
    // Over the window it was asked from.
    QWidget *opener = &m_main;
    // When both are visible, the chooser counts as the opener before the settings window.
    if (m_chooserWindow->isVisible())
        opener = m_chooserWindow.get();
    else if (m_settingsWindow->isVisible())
        opener = m_settingsWindow.get();
    // Placed again on each opening because the opener can differ from the main window it was first
    // placed over.
    placeOver(m_scopeWindow.get(), opener);
    m_scopeWindow->open();
}

void BrisvaneWindows::openChooser(SentenceChooser::Mode mode)
{
    // The chooser opens on the text of the editor's Word box, which can be an edit that has not
    // been saved.
    const QString word = m_core.words().context().editor.text(EditorBox::Word);
    if (mode == SentenceChooser::Mode::Extended)
        m_chooser->openExtended(word);
    else
        m_chooser->openDictionary(word);
}

// The chosen sentence goes into the editor's boxes as an edit of the word; the word's row
// changes when the edit is saved.
void BrisvaneWindows::takeChoice(const ChosenSentence &choice)
{
    EditorBoxes &editor = m_core.words().context().editor;
    // The sentence, its recording and its start and end times are set together so the four boxes
    // describe the same choice.
    editor.setText(EditorBox::Sentence, choice.sentence);
    editor.setText(EditorBox::SentenceVoice, choice.recording);
    editor.setText(EditorBox::StartTime, choice.starttime);
    editor.setText(EditorBox::EndTime, choice.endtime);
}

} // namespace brisvane

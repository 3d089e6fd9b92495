#pragma once

#include "audio/AudioWorkContext.h"
#include "audio/BatchRun.h"
#include "audio/WavClips.h"
#include "base/MemoryAidLookup.h"
#include "base/ProgramState.h"
#include "base/ScratchFolder.h"
#include "base/WorkFolders.h"
#include "shell/LibrarySentenceLookup.h"
#include "shell/WordWorkspace.h"
#include "store/RecordStore.h"
#include "voice/RealVoiceLibrary.h"

#include <QObject>

#include <memory>

class BatchRunDisplay;
class EditorBoxes;
class MediaPlayer;
class ProgramStarter;
class Prompt;
class RecordSet;
class SettingsStore;
class SoundOutput;
class SpeechEngine;
class WordListView;
class VoicePreview;
class WordListWindow;

// What only a window does at start-up: the controls it enables and the boxes it fills. The
// command line has no window and leaves every step as it is.
class SessionSteps
{
public:
    virtual ~SessionSteps() = default;
    // Loads the settings window hidden.
    virtual void loadSettingsWindow() { }
    // The extended sentence "...", "M" and "S".
    virtual void enableLibraryControls(bool) { }
    // The settings window's main voice folder box shows the library's maindir.
    virtual void setMainVoiceFolderBox(const QString &) { }
    // "助记" and "词根".
    virtual void enableMemoryAidControls(bool) { }
    virtual void setOutputFolder(const QString &) { }
};

// What a front door brings: where the word list, the editor and the run are shown, what its
// window does at start-up, and the platform services it has. All of it must outlive the core.
struct BrisvaneFront
{
    WordListView &list;
    EditorBoxes &editor;
    WordListWindow &window;
    BatchRunDisplay &runDisplay;
    SessionSteps &steps;
    // The player of the previews and choosers; none on the command line.
    MediaPlayer *player = nullptr;
    // Speech aloud; without one the engine speaks into files only.
    SoundOutput *soundOutput = nullptr;
};

// Brisvane without a window: the application folder, the settings, the program-wide state, the
// three stores, the speech engine, the clip helpers, the memory-aid lookup, the real-voice
// libraries, the word list logic and the batch run, with start-up and exit. The main window and
// the command line each make one and attach their front before start().
class BrisvaneCore final : public QObject
{
    Q_OBJECT
public:
    BrisvaneCore(const WorkFolders &folders, std::unique_ptr<SettingsStore> settings,
        Prompt &prompt, SpeechEngine &speech, QObject *parent = nullptr);
    ~BrisvaneCore() override;

    // Builds the word list logic and the batch run over the front's views; once, before start().
    void attach(const BrisvaneFront &front);

    // Runs the start-up steps once. False means the program must end (the user has been told).
    bool start();
    // Runs the exit steps; later calls do nothing. Safe at any moment, also during start-up or
    // a batch run.
    void exit();
    bool hasExited() const { return m_exited; }

    // "Do!": unsaved edits and the list's marks reach the store first, so the run reads what
    // the user sees. True when every chosen word was done without an error. Refused, with a
    // message and nothing saved, while another run works in the application folder.
    bool runBatch(const BatchRunOptions &options);

    // "M": starts the library manager beside this program with its search-window argument and
    // does not wait for it. Tells the user when it cannot be started; false then.
    bool startLibraryManager(ProgramStarter &starter);
    // The settings window's "例句管理": starts the library manager without arguments (it opens
    // on its import window), whether or not the library is in use. Tells the user when it cannot
    // be started; false then.
    bool startLibraryManagerForImport(ProgramStarter &starter);
    // The settings window's main voice folder, confirmed: stored as the library's maindir.
    // False (and the user told) when the library is open and the store fails; false without a
    // word when no library is open.
    bool storeMainVoiceFolder(const QString &folder);

    const WorkFolders &folders() const { return m_folders; }
    ProgramState &state() { return m_state; }
    const ProgramState &state() const { return m_state; }
    SettingsStore &settings() { return *m_settings; }
    Prompt &prompt() { return m_prompt; }
    SpeechEngine &speech() { return m_speech; }
    // Null without a front that has one.
    MediaPlayer *player() { return m_front ? m_front->player : nullptr; }

    RecordStore &wordStore() { return *m_wordStore; }
    // Null when the file is absent or could not be opened.
    RecordStore *sentenceLibrary();
    // The library's connection whether open or not; the windows that use it open only while
    // LibraryInUse is on.
    RecordStore &sentenceLibraryConnection() { return *m_sentenceLibrary; }
    RecordStore *memoryAidStore();
    const MemoryAidLookup &memoryAids() const { return m_memoryAids; }
    const RealVoiceLibrary &voices() const { return m_voices; }
    LibrarySentenceLookup &sentenceLookup() { return m_sentenceLookup; }
    WavClips &wavClips() { return m_wavClips; }

    // Available once a front is attached.
    WordWorkspace &words() { return *m_words; }
    BatchRun &batchRun() { return *m_batchRun; }
    // The editor's "T" buttons and voice-file choosers.
    VoicePreview &preview() { return *m_preview; }

private:
    bool openLibrary();
    bool startManager(ProgramStarter &starter, const QStringList &arguments);
    bool openOptionalStore(RecordStore &store, const QString &path);
    void ensureFolder(const QString &path);
    bool showFirstWord();

    WorkFolders m_folders;
    // Where this program's runs keep their working files, set as m_folders' scratch at start.
    ScratchFolder m_scratch;
    std::unique_ptr<SettingsStore> m_settings;
    Prompt &m_prompt;
    SpeechEngine &m_speech;
    ProgramState m_state;
    // The connections stay for the program's life; the optional ones stay closed when their
    // file is absent or cannot be opened.
    std::unique_ptr<RecordStore> m_wordStore;
    std::unique_ptr<RecordStore> m_sentenceLibrary;
    std::unique_ptr<RecordStore> m_memoryAidStore;
    MemoryAidLookup m_memoryAids;
    RealVoiceLibrary m_voices;
    // One for the program's life: the LRC times rest on its BytesPerSecond, and the run
    // remembers the user's MP3 choice in it.
    WavClips m_wavClips;
    // Over the sentence library connection; finds nothing while the library is not in use.
    LibrarySentenceLookup m_sentenceLookup;

    std::unique_ptr<BrisvaneFront> m_front;
    std::unique_ptr<WordWorkspace> m_words;
    std::unique_ptr<AudioWorkContext> m_audioContext;
    std::unique_ptr<BatchRun> m_batchRun;
    std::unique_ptr<VoicePreview> m_preview;
    // The word result set a batch run keeps open while it runs; exit releases it.
    RecordSet *m_runRecordSet = nullptr;
    bool m_exited = false;
};

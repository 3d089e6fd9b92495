#pragma once

#include "base/ProgramState.h"
#include "base/WorkFolders.h"

#include <QObject>

#include <memory>

class Prompt;
class RecordSet;
class RecordStore;
class SettingsStore;

// What start-up and exit ask of the main window and of the parts built on top of the shell.
// The window implements it; tests implement it to see the order of the steps.
class SessionSteps
{
public:
    virtual ~SessionSteps() = default;
    virtual void setPreviewVolume(int percent) = 0;
    // Loads the settings window hidden; its load reads the voice settings.
    virtual void loadSettingsWindow() = 0;
    virtual void enableLibraryControls(bool enabled) = 0;
    // The settings window's main voice folder box shows the library's maindir.
    virtual void setMainVoiceFolderBox(const QString &folder) = 0;
    virtual void buildLessonFilter() = 0;
    virtual void enableMemoryAidControls(bool enabled) = 0;
    virtual void listword() = 0;
    virtual void setOutputFolder(const QString &folder) = 0;
    virtual void createSpeechVoice() = 0;
    // Makes line 0 current and shows its word; false when the list is empty.
    virtual bool showFirstWord() = 0;
    virtual void savecheck() = 0;
};

// Brisvane's life from start-up to exit: the working folders, the program-wide state, the
// settings and the three store connections.
class Session final : public QObject
{
    Q_OBJECT
public:
    Session(const WorkFolders &folders, SettingsStore &settings, Prompt &prompt,
            QObject *parent = nullptr);
    ~Session() override;

    // Runs the start-up steps once. False means the program must end (the user has been told).
    bool start(SessionSteps &steps);
    // Runs the exit steps; later calls do nothing. Safe at any moment, also during start-up or
    // a batch run.
    void exit(SessionSteps &steps);
    bool hasExited() const { return m_exited; }

    const WorkFolders &folders() const { return m_folders; }
    ProgramState &state() { return m_state; }
    const ProgramState &state() const { return m_state; }
    SettingsStore &settings() { return m_settings; }
    Prompt &prompt() { return m_prompt; }

    RecordStore &wordStore() { return *m_wordStore; }
    // Null when the file is absent or could not be opened.
    RecordStore *sentenceLibrary() { return m_sentenceLibrary.get(); }
    RecordStore *memoryAidStore() { return m_memoryAidStore.get(); }

    // The word result set a batch run keeps open while it runs; exit releases it.
    void setRunRecordSet(RecordSet *records) { m_runRecordSet = records; }

private:
    bool openLibrary(SessionSteps &steps);
    std::unique_ptr<RecordStore> openOptionalStore(const QString &path);
    void ensureFolder(const QString &path);

    WorkFolders m_folders;
    SettingsStore &m_settings;
    Prompt &m_prompt;
    ProgramState m_state;
    std::unique_ptr<RecordStore> m_wordStore;
    std::unique_ptr<RecordStore> m_sentenceLibrary;
    std::unique_ptr<RecordStore> m_memoryAidStore;
    RecordSet *m_runRecordSet = nullptr;
    bool m_exited = false;
};

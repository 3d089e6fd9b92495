/*
 * Runs the program's start-up and exit around its three stores. start checks the encoder and the
 * letter folder, reads the settings, opens the optional sentence library, the word store and the
 * optional memory-aid store, and then has the window list the words and show the first one,
 * handing each window-side step to SessionSteps in a fixed order. Only a missing encoder or letter
 * folder, or a word store that will not open, ends start-up; an optional store that fails is
 * reported and left null, so later code must test those pointers. exit runs once: it removes
 * temporary files, releases a batch run's record set, offers the mark save and closes the stores.
 */
#include "shell/Session.h"

#include "audio/Mp3Encoder.h"
#include "platform/Prompt.h"
#include "base/Helpers.h"
#include "store/RecordSet.h"
#include "store/RecordStore.h"
#include "voice/SettingsStore.h"

#include <QDir>
#include <QFile>


namespace {

const QString ErrorTitle = QStringLiteral("Error");

} // namespace


Session::Session(const WorkFolders &folders, SettingsStore &settings, Prompt &prompt,
                 QObject *parent)
    : QObject(parent), m_folders(folders), m_settings(settings), m_prompt(prompt),
      m_wordStore(std::make_unique<RecordStore>())
{
}

Session::~Session() = default;

bool Session::start(SessionSteps &steps)
{
    // Starts from a value-initialized state, so nothing left from an earlier start carries over;
    // every flag set below is set on top of it.
    m_state = ProgramState{};

    // Start-up stops here, before any setting is read or store opened.
    if (!Mp3Encoder::works() || !FolderExists(m_folders.letter())) {
        m_prompt.ask(QStringLiteral("Can't find lame.exe or subdir \\letter in ") + m_folders.app(),
                     ErrorTitle, PromptButtons::Ok, PromptIcon::Critical);
        return false;
    }

    steps.setPreviewVolume(100);

    m_settings.readMainWindowSettings();
    steps.loadSettingsWindow();
    m_settings.readReplacementLists();
    // The stored choice holds only while the library file is missing; openLibrary sets
    // LibraryInUse to true whenever the file opens, whatever the setting said.
    m_state.LibraryInUse = m_settings.readUseSampleDB();

    // The library controls start disabled and only openLibrary enables them, so a missing or
    // unopenable library leaves them off and no lesson filter is built.
    steps.enableLibraryControls(false);
    if (FileExists(m_folders.sentenceLibrary()) && openLibrary(steps))
        steps.buildLessonFilter();

    // Unlike the library and memory-aid stores, a word store that will not open ends start-up.
    if (!m_wordStore->open(m_folders.wordStore(), m_settings.text(Setting::StorePassword))) {
        m_prompt.ask(m_wordStore->errorMessage(), ErrorTitle, PromptButtons::Ok,
                     PromptIcon::Critical);
        return false;
    }

    if (FileExists(m_folders.memoryAidStore()))
        m_memoryAidStore = openOptionalStore(m_folders.memoryAidStore());
    m_state.MemAidAvailable = m_memoryAidStore != nullptr;
    steps.enableMemoryAidControls(m_state.MemAidAvailable);

    steps.listword();

    steps.setOutputFolder(m_folders.output());
    ensureFolder(m_folders.output());
    ensureFolder(m_folders.tmp());

    steps.createSpeechVoice();

    // LoadWordIntoEditor returns early while this flag is set, so it is cleared before the first
    // word is shown.
    m_state.ListEventsSuppressed = false;
    steps.showFirstWord();

    // Edit tracking begins only after the first word is in the boxes, and the dirty flag is
    // cleared, so filling the boxes at start-up does not count as a user edit.
    m_state.TrackEdits = true;
    m_state.EditorDirty = false;
    return true;
}

bool Session::openLibrary(SessionSteps &steps)
{
    m_sentenceLibrary = openOptionalStore(m_folders.sentenceLibrary());
    if (!m_sentenceLibrary)
        return false;
    QString mainFolder;
    {
        std::unique_ptr<RecordSet> rows =
            m_sentenceLibrary->openRecordSet(QStringLiteral("Select * from maindir"));
        if (rows && !rows->Eof())
            mainFolder = rows->text(QStringLiteral("maindir"));
    }
    steps.setMainVoiceFolderBox(mainFolder);
    // The trailing slash lets addNew append a recording's file name directly; with no maindir row
    // the folder is just "/".
    m_state.MainVoiceFolder = mainFolder + u'/';
    m_state.LibraryInUse = true;
    steps.enableLibraryControls(true);
    return true;
}

// A store that exists but cannot be opened is reported and then treated as absent: the program
// goes on without it rather than ending.
std::unique_ptr<RecordStore> Session::openOptionalStore(const QString &path)
{
    auto store = std::make_unique<RecordStore>();
    if (store->open(path, m_settings.text(Setting::StorePassword)))
        return store;
    m_prompt.ask(store->errorMessage(), ErrorTitle, PromptButtons::Ok, PromptIcon::Critical);
    return nullptr;
}

void Session::ensureFolder(const QString &path)
{
    // mkpath also creates missing parent folders; a failure is only a warning, and start-up goes
    // on.
    if (FolderExists(path) || QDir().mkpath(path))
        return;
    m_prompt.ask(QStringLiteral("无法创建文件夹：") + path, ErrorTitle, PromptButtons::Ok,
                 PromptIcon::Warning);
}

void Session::exit(SessionSteps &steps)
{
    if (m_exited)
        return;
    m_exited = true;

    m_settings.saveAtExit();

    for (const QString &file : std::as_const(m_state.TempFileList))
        QFile::remove(file);
    if (QFile::exists(m_folders.wordClipCopy()))
        QFile::remove(m_folders.wordClipCopy());

    if (m_runRecordSet) {
        m_runRecordSet->release();
        m_runRecordSet = nullptr;
    }

    // savecheck writes the list's marks into the word store, so it must run before the store
    // closes; it is skipped when the store never opened.
    if (m_wordStore->isOpen())
        steps.savecheck();

    m_memoryAidStore.reset();
    m_sentenceLibrary.reset();
    m_wordStore->close();
}

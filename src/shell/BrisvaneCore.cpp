#include "shell/BrisvaneCore.h"

#include "audio/BatchRunDisplay.h"
#include "audio/Mp3Encoder.h"
#include "base/Helpers.h"
#include "platform/MediaPlayer.h"
#include "platform/ProgramStarter.h"
#include "platform/Prompt.h"
#include "platform/SpeechEngine.h"
#include "sentences/SentenceLibrary.h"
#include "settings/SettingsStore.h"
#include "settings/VoiceChoice.h"
#include "shell/WordListView.h"
#include "store/RecordSet.h"
#include "voice/VoicePreview.h"

#include <QDir>
#include <QFile>

namespace {

const QString ErrorTitle = QStringLiteral("Error");

} // namespace

BrisvaneCore::BrisvaneCore(const WorkFolders &folders, std::unique_ptr<SettingsStore> settings,
    Prompt &prompt, SpeechEngine &speech, QObject *parent)
    : QObject(parent)
    , m_folders(folders)
    , m_settings(std::move(settings))
    , m_prompt(prompt)
    , m_speech(speech)
    , m_wordStore(std::make_unique<RecordStore>())
    , m_sentenceLibrary(std::make_unique<RecordStore>())
    , m_memoryAidStore(std::make_unique<RecordStore>())
    , m_memoryAids(*m_memoryAidStore)
    , m_voices(*m_settings)
    , m_wavClips(prompt)
    , m_sentenceLookup(m_state, *m_settings, *m_sentenceLibrary, prompt)
{ }

BrisvaneCore::~BrisvaneCore()
{
    if (m_front && m_front->soundOutput)
        m_speech.setSoundOutput(nullptr);
}

void BrisvaneCore::attach(const BrisvaneFront &front)
{
    Q_ASSERT(!m_front);
    m_front = std::make_unique<BrisvaneFront>(front);
    m_words = std::make_unique<WordWorkspace>(
        WordListContext { m_state, *m_settings, m_prompt, *m_wordStore, m_memoryAids, m_voices,
            front.list, front.editor, m_sentenceLookup, front.window });
    m_audioContext = std::make_unique<AudioWorkContext>(AudioWorkContext {
        m_folders, *m_settings, m_state, m_prompt, m_speech, m_wavClips, front.runDisplay });
    m_batchRun = std::make_unique<BatchRun>(*m_audioContext, *m_wordStore, m_memoryAids);
    m_batchRun->setRecordSetObserver([this](RecordSet *records) { m_runRecordSet = records; });
    const WordListContext &context = m_words->context();
    m_preview
        = std::make_unique<VoicePreview>(PreviewSources { context.editor, context.settings,
                                             context.state, context.memoryAids, context.prompt },
            m_speech, front.player);
}

RecordStore *BrisvaneCore::sentenceLibrary()
{
    return m_sentenceLibrary->isOpen() ? m_sentenceLibrary.get() : nullptr;
}

bool BrisvaneCore::startLibraryManager(ProgramStarter &starter)
{
    if (!m_state.LibraryInUse)
        return false;
    return startManager(starter, { QStringLiteral("按例句管理") });
}

bool BrisvaneCore::startLibraryManagerForImport(ProgramStarter &starter)
{
    return startManager(starter, {});
}

bool BrisvaneCore::startManager(ProgramStarter &starter, const QStringList &arguments)
{
    const QString program = m_folders.programs() + QStringLiteral("/quorlen");
    if (starter.startDetached(program, arguments))
        return true;
    m_prompt.ask(QStringLiteral("未找到例句管理程序：") + program
            + QStringLiteral("\n请手动运行例句库管理程序"),
        QStringLiteral("问题"), PromptButtons::Ok, PromptIcon::Warning);
    return false;
}

bool BrisvaneCore::storeMainVoiceFolder(const QString &folder)
{
    RecordStore *library = sentenceLibrary();
    if (!library)
        return false;
    if (SentenceLibrary::writeMainFolder(*library, folder))
        return true;
    m_prompt.ask(library->failureMessage(), ErrorTitle, PromptButtons::Ok, PromptIcon::Critical);
    return false;
}

RecordStore *BrisvaneCore::memoryAidStore()
{
    return m_memoryAidStore->isOpen() ? m_memoryAidStore.get() : nullptr;
}

bool BrisvaneCore::start()
{
    Q_ASSERT(m_front);
    SessionSteps &steps = m_front->steps;
    m_state = ProgramState {};

    if (!Mp3Encoder::works() || !FolderExists(m_folders.letter())) {
        m_prompt.ask(QStringLiteral("Can't find lame.exe or subdir \\letter in ") + m_folders.app(),
            ErrorTitle, PromptButtons::Ok, PromptIcon::Critical);
        return false;
    }

    if (MediaPlayer *player = m_front->player)
        player->setVolume(100);

    m_settings->readMainWindowSettings();
    // The sentence chooser loads with the main window's fuzzy box and reads its match settings.
    m_settings->readChooserSettings();
    // The settings window's load reads the voice settings.
    m_settings->readVoiceSettings();
    // Once for the run: the English and Chinese voices name voices the engine has, so that
    // the run, the previews and the command line never leave the choice to the engine.
    VoiceChoice::resolve(*m_settings, m_speech);
    // Previews find what runs spoke (a run sets it again from the setting as it starts).
    m_speech.setClipCache(
        m_settings->isOn(Setting::ClipCache) ? m_folders.speechClips() : QString());
    steps.loadSettingsWindow();
    m_settings->readReplacementLists();
    m_state.LibraryInUse = m_settings->readUseSampleDB();

    steps.enableLibraryControls(false);
    if (FileExists(m_folders.sentenceLibrary()))
        openLibrary();

    if (!m_wordStore->open(m_folders.wordStore(), m_settings->text(Setting::StorePassword))) {
        m_prompt.ask(
            m_wordStore->errorMessage(), ErrorTitle, PromptButtons::Ok, PromptIcon::Critical);
        return false;
    }

    // Word stores made before phonetics were kept lack their column; it is added to them, and
    // nothing else changes.
    if (!m_wordStore->execute(QStringLiteral("SELECT phonetic FROM word LIMIT 0")))
        m_wordStore->execute(
            QStringLiteral("ALTER TABLE word ADD COLUMN phonetic TEXT COLLATE NOCASE"));

    if (FileExists(m_folders.memoryAidStore()))
        openOptionalStore(*m_memoryAidStore, m_folders.memoryAidStore());
    m_state.MemAidAvailable = m_memoryAids.available();
    steps.enableMemoryAidControls(m_state.MemAidAvailable);

    m_words->list.listword();

    steps.setOutputFolder(m_folders.output());
    ensureFolder(m_folders.output());
    ensureFolder(m_folders.tmp());
    // Working files of programs killed earlier go; those of a program still at work stay.
    ScratchFolder::removeLeftovers(m_folders.tmp());
    if (m_scratch.create(m_folders.tmp()))
        m_folders.setScratch(m_scratch.path());

    // The speech voice: speaking aloud goes to the front's sound output.
    if (m_front->soundOutput)
        m_speech.setSoundOutput(m_front->soundOutput);

    m_state.ListEventsSuppressed = false;
    showFirstWord();

    m_state.TrackEdits = true;
    m_state.EditorDirty = false;
    return true;
}

bool BrisvaneCore::showFirstWord()
{
    WordListView &list = m_front->list;
    if (list.isEmpty())
        return false;
    list.setCurrentIndex(0);
    m_words->editor.LoadWordIntoEditor();
    return true;
}

bool BrisvaneCore::openLibrary()
{
    if (!openOptionalStore(*m_sentenceLibrary, m_folders.sentenceLibrary()))
        return false;
    const QString mainFolder
        = SentenceLibrary::readMainFolder(*m_sentenceLibrary).value_or(QString());
    m_front->steps.setMainVoiceFolderBox(mainFolder);
    m_state.MainVoiceFolder = mainFolder + u'/';
    m_state.LibraryInUse = true;
    m_front->steps.enableLibraryControls(true);
    // A library whose lessons cannot be read is searched whole.
    if (!SentenceLibrary::BuildLessonFilter(*m_sentenceLibrary, m_state.LessonFilter))
        m_prompt.ask(
            m_sentenceLibrary->errorMessage(), ErrorTitle, PromptButtons::Ok, PromptIcon::Critical);
    return true;
}

// A store that exists but cannot be opened is reported and then treated as absent: the program
// goes on without it rather than ending.
bool BrisvaneCore::openOptionalStore(RecordStore &store, const QString &path)
{
    if (store.open(path, m_settings->text(Setting::StorePassword)))
        return true;
    m_prompt.ask(store.errorMessage(), ErrorTitle, PromptButtons::Ok, PromptIcon::Critical);
    return false;
}

void BrisvaneCore::ensureFolder(const QString &path)
{
    if (FolderExists(path) || QDir().mkpath(path))
        return;
    m_prompt.ask(QStringLiteral("无法创建文件夹：") + path, ErrorTitle, PromptButtons::Ok,
        PromptIcon::Warning);
}

bool BrisvaneCore::runBatch(const BatchRunOptions &options)
{
    BatchRunOptions inListOrder = options;
    inListOrder.order = m_words->list.runOrder();
    return m_batchRun->run(inListOrder, [this] {
        m_words->editor.ConfirmSaveEdits();
        m_words->list.savecheck();
    });
}

void BrisvaneCore::exit()
{
    if (m_exited)
        return;
    m_exited = true;

    // A settings store opened for reading only (the command line's) leaves the file as it is.
    m_settings->saveAtExit();

    for (const QString &file : std::as_const(m_state.TempFileList))
        QFile::remove(file);
    if (QFile::exists(m_folders.wordClipCopy()))
        QFile::remove(m_folders.wordClipCopy());
    // A run stopped by the exit leaves its clips behind for this step.
    if (m_batchRun)
        m_batchRun->removeTemporaryFiles();
    m_scratch.remove();
    ScratchFolder::removeLeftovers(m_folders.tmp());

    if (m_runRecordSet) {
        m_runRecordSet->release();
        m_runRecordSet = nullptr;
    }

    if (m_wordStore->isOpen() && m_words)
        m_words->list.savecheck();

    m_memoryAidStore->close();
    m_sentenceLibrary->close();
    m_wordStore->close();
    m_state.MemAidAvailable = false;
}

// Brisvane's command-line front door, working on the application folder it lies in.

#include "audio/BatchRun.h"
#include "audio/BatchRunDisplay.h"
#include "audio/Mp3Encoder.h"
#include "audio/WavClips.h"
#include "platform/EspeakSpeechEngine.h"
#include "platform/Prompt.h"
#include "platform/ScriptedPrompt.h"
#include "shell/EditorBoxes.h"
#include "base/ProgramState.h"
#include "shell/Session.h"
#include "shell/SentenceLookup.h"
#include "base/Helpers.h"
#include "shell/WordListView.h"
#include "shell/WordListWindow.h"
#include "base/WordRecord.h"
#include "shell/WordWorkspace.h"
#include "base/WorkFolders.h"
#include "store/RecordSet.h"
#include "store/RecordStore.h"
#include "voice/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Opens a store and reports it; returns false when it cannot be opened.
bool checkStore(const QString &label, const QString &path, const QString &password,
                bool required, const QString &countQuery)
{
    if (!FileExists(path)) {
        out() << label << ": " << (required ? "MISSING " : "absent ") << path << "\n";
        return !required;
    }
    RecordStore store;
    if (!store.open(path, password)) {
        out() << label << ": FAILED " << store.errorMessage() << "\n";
        return false;
    }
    std::unique_ptr<RecordSet> rows = store.openRecordSet(countQuery);
    if (!rows) {
        out() << label << ": FAILED " << store.errorMessage() << "\n";
        return false;
    }
    out() << label << ": ok, " << rows->RecordCount() << " rows\n";
    return true;
}

int selfCheck(const WorkFolders &folders)
{
    std::unique_ptr<SettingsStore> settings = SettingsStore::openUserStore();
    const QString password = settings->text(Setting::StorePassword);
    bool ok = true;
    out() << "application folder: " << folders.app() << "\n";
    const bool letters = FolderExists(folders.letter());
    out() << "letter folder: " << (letters ? "ok" : "MISSING") << "\n";
    const bool encoder = Mp3Encoder::works();
    out() << "MP3 encoder: " << (encoder ? "ok" : "FAILED") << "\n";
    ok = letters && encoder;
    ok &= checkStore(QStringLiteral("word store"), folders.wordStore(), password, true,
                     QStringLiteral("Select * from word"));
    ok &= checkStore(QStringLiteral("sentence library"), folders.sentenceLibrary(), password,
                     false, QStringLiteral("Select * from book"));
    ok &= checkStore(QStringLiteral("memory aids"), folders.memoryAidStore(), password, false,
                     QStringLiteral("Select * from MemWord"));
    out() << (ok ? "self-check passed" : "self-check FAILED") << "\n";
    return ok ? 0 : 1;
}

// The word list logic without a window: the list and the editor live in memory, questions are
// answered No and every message is printed.
class WordCommand
{
public:
    explicit WordCommand(const WorkFolders &folders)
        : m_settings(SettingsStore::openUserStore()), m_folders(folders)
    {
    }

    // Opens the word store and fills the list as start-up does; false when it cannot.
    bool open()
    {
        if (!FileExists(m_folders.wordStore())) {
            err() << "word store missing: " << m_folders.wordStore() << "\n";
            return false;
        }
        if (!m_store.open(m_folders.wordStore(), m_settings->text(Setting::StorePassword))) {
            err() << m_store.errorMessage() << "\n";
            return false;
        }
        m_prompt.setDefaultAnswer(PromptAnswer::No);
        m_workspace = std::make_unique<WordWorkspace>(WordListContext{
            m_state, *m_settings, m_prompt, m_store, nullptr, m_list, m_editor, m_sentences,
            m_window});
        m_workspace->list.listword();
        m_state.ListEventsSuppressed = false;
        m_state.TrackEdits = true;
        return reportMessages();
    }

    int import(const QString &path)
    {
        const int added = m_workspace->import.ImportWordList(path);
        out() << "imported " << added << " words, " << m_list.count() << " in the list\n";
        return reportMessages() ? 0 : 1;
    }

    int exportTo(const QString &path)
    {
        int written = 0;
        const bool ok = m_workspace->exporter.exportTo(path, &written);
        reportMessages();
        if (ok)
            out() << "exported " << written << " words to " << path << "\n";
        return ok ? 0 : 1;
    }

    // Prints what the program would have shown in message boxes; true when there was none.
    bool reportMessages()
    {
        const QList<ScriptedPrompt::Record> records = m_prompt.records();
        m_prompt.clear();
        for (const ScriptedPrompt::Record &record : records)
            err() << record.title << ": " << record.text << "\n";
        err().flush();
        return records.isEmpty();
    }

private:
    std::unique_ptr<SettingsStore> m_settings;
    WorkFolders m_folders;
    RecordStore m_store;
    ProgramState m_state;
    ScriptedPrompt m_prompt;
    PlainWordListView m_list;
    PlainEditorBoxes m_editor;
    NoSentenceLookup m_sentences;
    WordListWindow m_window;
    std::unique_ptr<WordWorkspace> m_workspace;
};

// Every word in store order: id, word, meaning, mark and match class, separated by tabs.
int listWords(const WorkFolders &folders)
{
    std::unique_ptr<SettingsStore> settings = SettingsStore::openUserStore();
    RecordStore store;
    if (!FileExists(folders.wordStore())
        || !store.open(folders.wordStore(), settings->text(Setting::StorePassword))) {
        err() << "cannot open the word store " << folders.wordStore() << " "
              << store.errorMessage() << "\n";
        return 1;
    }
    std::unique_ptr<RecordSet> rows = store.openRecordSet(QStringLiteral("Select * from word"));
    if (!rows) {
        err() << store.errorMessage() << "\n";
        return 1;
    }
    for (; !rows->Eof(); rows->MoveNext()) {
        const WordRecord word = WordRecord::read(*rows);
        out() << word.id << '\t' << word.word << '\t' << word.mean << '\t' << word.selected
              << '\t' << word.matchclass << '\n';
    }
    return 0;
}

// Questions of a run without a window: each is printed, and answered Yes (the only questions a
// run asks are whether a word recording that is not a WAV file is to be read as MP3, and whether
// to do so from now on).
class ConsolePrompt final : public Prompt
{
public:
    PromptAnswer ask(const QString &text, const QString &title, PromptButtons buttons,
                     PromptIcon) override
    {
        err() << title << ": " << text << "\n";
        err().flush();
        return buttons == PromptButtons::Ok || buttons == PromptButtons::OkCancel
            ? PromptAnswer::Ok
            : PromptAnswer::Yes;
    }
    QString chooseOpenFile(const QString &, const QString &, const QString &) override { return {}; }
    QStringList chooseOpenFiles(const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString chooseSaveFile(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    QString askText(const QString &, const QString &, const QString &, bool *accepted) override
    {
        if (accepted)
            *accepted = false;
        return {};
    }
};

// Progress of a run on stderr: one line per word and per file being merged.
class ConsoleRunDisplay final : public BatchRunDisplay
{
public:
    void setCountText(const QString &text) override { m_count = text; }
    void setStatusText(const QString &text) override
    {
        err() << (text.startsWith(u'(') ? text : m_count + u' ' + text) << "\n";
        err().flush();
    }

private:
    QString m_count;
};

// `run [--output FOLDER] [--merge N] [--select all|marked|unmarked] [--rate KBPS]`: the batch
// run of "Do!" on the application folder's word store with the user's settings; the options
// hold for this run only.
int runBatch(const WorkFolders &folders, const QStringList &args)
{
    BatchRunOptions options;
    options.outputFolder = folders.output();
    const QStringList selections = {u"all"_qs, u"marked"_qs, u"unmarked"_qs};
    const QList<int> rates = {16, 24, 32, 40, 48, 56, 64, 96, 128};
    for (qsizetype i = 0; i < args.size(); i += 2) {
        const QString flag = args.at(i);
        const QString value = args.value(i + 1);
        bool number = false;
        const int n = value.toInt(&number);
        if (i + 1 >= args.size()) {
            err() << "missing value after " << flag << "\n";
            return 2;
        }
        if (flag == u"--output") {
            options.outputFolder = QDir(value).absolutePath();
        } else if (flag == u"--merge" && number && n >= 1 && n <= 999) {
            options.mergeCount = n;
        } else if (flag == u"--select" && selections.contains(value)) {
            options.wordSelect = int(selections.indexOf(value)) + 1;
        } else if (flag == u"--rate" && number && rates.contains(n)) {
            options.kilobitsPerSecond = n;
        } else {
            err() << "bad option " << flag << " " << value << "\n";
            return 2;
        }
    }

    std::unique_ptr<SettingsStore> settings = SettingsStore::openUserStore();
    settings->readMainWindowSettings();
    settings->readReplacementLists();
    settings->readVoiceSettings();
    const QString password = settings->text(Setting::StorePassword);
    if (!FolderExists(folders.letter())) {
        err() << "letter folder missing: " << folders.letter() << "\n";
        return 1;
    }
    RecordStore wordStore;
    if (!FileExists(folders.wordStore()) || !wordStore.open(folders.wordStore(), password)) {
        err() << "cannot open the word store " << folders.wordStore() << " "
              << wordStore.errorMessage() << "\n";
        return 1;
    }
    std::unique_ptr<RecordStore> memoryAids;
    if (FileExists(folders.memoryAidStore())) {
        memoryAids = std::make_unique<RecordStore>();
        if (!memoryAids->open(folders.memoryAidStore(), password))
            memoryAids.reset();
    }
    EspeakSpeechEngine &speech = EspeakSpeechEngine::instance();
    if (!speech.isAvailable()) {
        err() << "the speech engine (espeak-ng) cannot be used\n";
        return 1;
    }
    QDir().mkpath(folders.tmp());

    ProgramState state;
    state.MemAidAvailable = memoryAids != nullptr;
    ConsolePrompt prompt;
    ConsoleRunDisplay display;
    WavClips wavClips(prompt);
    const AudioWorkContext context{folders, *settings, state, prompt, speech, wavClips, display};
    BatchRun run(context, wordStore, memoryAids.get());
    const bool completed = run.run(options);
    for (const QString &file : std::as_const(state.TempFileList))
        QFile::remove(file);
    QFile::remove(folders.wordClipCopy());

    for (const BatchFile &file : run.files())
        out() << file.mp3 << "\t" << file.lrc << "\t" << file.words << " words\n";
    out() << (completed ? "finished: " : "FAILED after ") << run.files().size()
          << " MP3 files written\n";
    return completed ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const WorkFolders folders(QCoreApplication::applicationDirPath());
    const QString command = args.value(1);
    if (command == u"self-check")
        return selfCheck(folders);
    if (command == u"list" && args.size() == 2)
        return listWords(folders);
    if ((command == u"import" || command == u"export") && args.size() == 3) {
        WordCommand words(folders);
        if (!words.open())
            return 1;
        return command == u"import" ? words.import(args.at(2)) : words.exportTo(args.at(2));
    }
    if (command == u"run")
        return runBatch(folders, args.mid(2));
    err() << "usage: brisvane-cli self-check | list | import FILE | export FILE\n"
             "       brisvane-cli run [--output FOLDER] [--merge N] [--select all|marked|unmarked]"
             " [--rate KBPS]\n";
    return 2;
}

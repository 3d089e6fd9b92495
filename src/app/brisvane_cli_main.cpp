// Brisvane's command-line front door, working on the application folder it lies in.

#include "audio/Mp3Encoder.h"
#include "platform/ScriptedPrompt.h"
#include "shell/EditorBoxes.h"
#include "shell/ProgramState.h"
#include "shell/Session.h"
#include "shell/SentenceLookup.h"
#include "shell/ShellHelpers.h"
#include "shell/WordListView.h"
#include "shell/WordListWindow.h"
#include "shell/WordRecord.h"
#include "shell/WordWorkspace.h"
#include "shell/WorkFolders.h"
#include "store/RecordSet.h"
#include "store/RecordStore.h"
#include "voice/SettingsStore.h"

#include <QCoreApplication>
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
    err() << "usage: brisvane-cli self-check | list | import FILE | export FILE\n";
    return 2;
}

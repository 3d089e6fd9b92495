// Brisvane's command-line front door, working on the application folder it lies in.

#include "audio/BatchRun.h"
#include "audio/BatchRunDisplay.h"
#include "audio/LrcWriter.h"
#include "audio/Mp3Encoder.h"
#include "base/EditorBoxes.h"
#include "base/Helpers.h"
#include "base/WordRecord.h"
#include "base/WorkFolders.h"
#include "platform/EspeakSpeechEngine.h"
#include "platform/Prompt.h"
#include "settings/SettingsStore.h"
#include "shell/BrisvaneCore.h"
#include "shell/WordListView.h"
#include "shell/WordListWindow.h"
#include "store/RecordSet.h"
#include "store/RecordStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTextStream>

#include <algorithm>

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
bool checkStore(const QString &label, const QString &path, const QString &password, bool required,
    const QString &countQuery)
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
    ok &= checkStore(QStringLiteral("sentence library"), folders.sentenceLibrary(), password, false,
        QStringLiteral("Select * from book"));
    ok &= checkStore(QStringLiteral("memory aids"), folders.memoryAidStore(), password, false,
        QStringLiteral("Select * from MemWord"));
    out() << (ok ? "self-check passed" : "self-check FAILED") << "\n";
    return ok ? 0 : 1;
}

// Every row of the word store in store order; false, after saying why, when it cannot be read.
bool readWords(BrisvaneCore &core, QList<WordRecord> *words)
{
    std::unique_ptr<RecordSet> rows
        = core.wordStore().openRecordSet(QStringLiteral("Select * from word"));
    if (!rows) {
        err() << core.wordStore().errorMessage() << "\n";
        return false;
    }
    for (; !rows->Eof(); rows->MoveNext())
        words->append(WordRecord::read(*rows));
    return true;
}

// Every word in store order: id, word, meaning, mark and match class, separated by tabs.
int listWords(BrisvaneCore &core)
{
    QList<WordRecord> words;
    if (!readWords(core, &words))
        return 1;
    for (const WordRecord &word : std::as_const(words))
        out() << word.id << '\t' << word.word << '\t' << word.mean << '\t' << word.selected << '\t'
              << word.matchclass << '\n';
    return 0;
}

// Messages and questions without a window: each is printed on stderr. Questions get the answer
// the command asks for: a run answers Yes (the only questions a run asks are whether a word
// recording that is not a WAV file is to be read as MP3, and whether to do so from now on); the
// word list commands answer No.
class ConsolePrompt final : public Prompt
{
public:
    explicit ConsolePrompt(PromptAnswer answer)
        : m_answer(answer)
    { }

    PromptAnswer ask(
        const QString &text, const QString &title, PromptButtons buttons, PromptIcon) override
    {
        err() << title << ": " << text << "\n";
        err().flush();
        ++m_shown;
        if (buttons == PromptButtons::Ok) {
            ++m_messages;
            return PromptAnswer::Ok;
        }
        if (buttons == PromptButtons::OkCancel)
            return m_answer == PromptAnswer::Yes ? PromptAnswer::Ok : PromptAnswer::Cancel;
        return m_answer;
    }
    QString chooseOpenFile(const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QStringList chooseOpenFiles(const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString chooseSaveFile(const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString chooseAppendFile(const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    QString askText(const QString &, const QString &, const QString &, bool *accepted) override
    {
        if (accepted)
            *accepted = false;
        return {};
    }

    // How many messages and questions were printed so far.
    int shown() const { return m_shown; }
    // How many of them were messages (errors and warnings), not questions.
    int messages() const { return m_messages; }

private:
    PromptAnswer m_answer;
    int m_shown = 0;
    int m_messages = 0;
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

// The word list's long operations without a window: their caption and progress on stderr.
class ConsoleWindow final : public WordListWindow
{
public:
    void setImportCaption(const QString &caption) override
    {
        if (!caption.isEmpty())
            err() << caption << "\n";
        m_percent = -1;
    }
    void setImportProgress(int percent) override
    {
        if (percent == m_percent)
            return;
        m_percent = percent;
        err() << percent << "%\n";
        err().flush();
    }

private:
    int m_percent = -1;
};

// Brisvane's core on the application folder, with the list and the editor in memory and the
// run's progress on stderr. Start-up and exit are the program's own; the command line changes
// no setting, so it leaves the stored ones as they are.
class ConsoleBrisvane
{
public:
    ConsoleBrisvane(const WorkFolders &folders, PromptAnswer answer)
        : m_prompt(answer)
        , m_core(folders, SettingsStore::openUserStore(), m_prompt, EspeakSpeechEngine::instance())
    {
        BrisvaneFront front { m_list, m_editor, m_window, m_display, m_steps };
        front.savesSettingsAtExit = false;
        m_core.attach(front);
    }
    ~ConsoleBrisvane() { m_core.exit(); }

    bool start() { return m_core.start(); }
    BrisvaneCore &core() { return m_core; }
    const ConsolePrompt &prompt() const { return m_prompt; }

private:
    ConsolePrompt m_prompt;
    PlainWordListView m_list;
    PlainEditorBoxes m_editor;
    ConsoleWindow m_window;
    ConsoleRunDisplay m_display;
    SessionSteps m_steps;
    BrisvaneCore m_core;
};

int importWords(BrisvaneCore &core, const ConsolePrompt &prompt, const QString &path)
{
    const int shownBefore = prompt.shown();
    const int added = core.words().import.importFile(path);
    out() << "imported " << added << " words, " << core.words().context().list.count()
          << " in the list\n";
    return prompt.shown() == shownBefore ? 0 : 1;
}

int exportWords(BrisvaneCore &core, const QString &path)
{
    int written = 0;
    const bool ok = core.words().exporter.exportTo(path, &written);
    if (ok)
        out() << "exported " << written << " words to " << path << "\n";
    return ok ? 0 : 1;
}

// `lookup`: "S" on the application folder's words. Prints each word that got a sentence (word,
// match class and sentence, separated by tabs) in store order, then a summary.
int lookupSentences(BrisvaneCore &core, const ConsolePrompt &prompt)
{
    if (!core.sentenceLibrary()) {
        err() << "no sentence library: " << core.folders().sentenceLibrary() << "\n";
        return 1;
    }
    QList<WordRecord> before;
    if (!readWords(core, &before))
        return 1;
    QSet<qint32> withoutSentence;
    for (const WordRecord &word : std::as_const(before)) {
        if (word.sample.isEmpty())
            withoutSentence.insert(word.id);
    }

    const int shownBefore = prompt.shown();
    core.words().autoLookup.searchWordsWithoutSentence();

    QList<WordRecord> after;
    if (!readWords(core, &after))
        return 1;
    int found = 0;
    for (const WordRecord &word : std::as_const(after)) {
        if (!withoutSentence.contains(word.id) || word.sample.isEmpty())
            continue;
        ++found;
        out() << word.word << '\t' << word.matchclass << '\t' << word.sample << '\n';
    }
    out() << "found sentences for " << found << " of " << withoutSentence.size()
          << " words without one\n";
    return prompt.shown() == shownBefore ? 0 : 1;
}

// `run [--output FOLDER] [--merge N] [--select all|marked|unmarked] [--rate KBPS] [--no-tags]
// [--lrc-encoding gbk|utf8]`: the batch run of "Do!" on the application folder's word store with
// the user's settings; the options hold for this run only.
int runBatch(const WorkFolders &folders, const QStringList &args)
{
    BatchRunOptions options;
    options.outputFolder = folders.output();
    const QStringList selections = { u"all"_qs, u"marked"_qs, u"unmarked"_qs };
    const QStringList encodings = { u"gbk"_qs, u"utf8"_qs };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString flag = args.at(i);
        if (flag == u"--no-tags") {
            options.mp3Tags = false;
            continue;
        }
        if (i + 1 >= args.size()) {
            err() << "missing value after " << flag << "\n";
            return 2;
        }
        const QString value = args.at(++i);
        bool number = false;
        const int n = value.toInt(&number);
        if (flag == u"--output") {
            options.outputFolder = QDir(value).absolutePath();
        } else if (flag == u"--merge" && number && n >= 1 && n <= 999) {
            options.mergeCount = n;
        } else if (flag == u"--select" && selections.contains(value)) {
            options.wordSelect = int(selections.indexOf(value)) + 1;
        } else if (flag == u"--rate" && number
            && std::find(Mp3Bitrates.begin(), Mp3Bitrates.end(), n) != Mp3Bitrates.end()) {
            options.kilobitsPerSecond = n;
        } else if (flag == u"--lrc-encoding" && encodings.contains(value)) {
            options.lrcEncoding
                = value == u"utf8" ? LrcWriter::Encoding::Utf8 : LrcWriter::Encoding::Gbk;
        } else {
            err() << "bad option " << flag << " " << value << "\n";
            return 2;
        }
    }

    if (!EspeakSpeechEngine::instance().isAvailable()) {
        err() << "the speech engine (espeak-ng) cannot be used\n";
        return 1;
    }
    ConsoleBrisvane brisvane(folders, PromptAnswer::Yes);
    if (!brisvane.start())
        return 1;
    BatchRun &run = brisvane.core().batchRun();
    const int messagesBefore = brisvane.prompt().messages();
    // Every message shown during the run was an error or a warning the user must see: the run
    // did not do all it was asked, whatever it managed to write.
    const bool completed
        = brisvane.core().runBatch(options) && brisvane.prompt().messages() == messagesBefore;
    for (const BatchFile &file : run.files())
        out() << file.mp3 << "\t" << file.lrc << "\t" << file.words << " words\n";
    out() << (completed ? "finished: " : "FAILED after ") << run.files().size()
          << " MP3 files written";
    if (run.failedWords() > 0)
        out() << ", " << run.failedWords() << " words failed";
    if (run.failedFiles() > 0)
        out() << ", " << run.failedFiles() << " files failed";
    out() << "\n";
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
    const bool wordCommand = ((command == u"list" || command == u"lookup") && args.size() == 2)
        || ((command == u"import" || command == u"export") && args.size() == 3);
    if (wordCommand) {
        ConsoleBrisvane brisvane(folders, PromptAnswer::No);
        if (!brisvane.start())
            return 1;
        if (command == u"list")
            return listWords(brisvane.core());
        if (command == u"lookup")
            return lookupSentences(brisvane.core(), brisvane.prompt());
        if (command == u"import")
            return importWords(brisvane.core(), brisvane.prompt(), args.at(2));
        return exportWords(brisvane.core(), args.at(2));
    }
    if (command == u"run")
        return runBatch(folders, args.mid(2));
    err() << "usage: brisvane-cli self-check | list | lookup | import FILE | export FILE\n"
             "       brisvane-cli run [--output FOLDER] [--merge N] [--select all|marked|unmarked]"
             " [--rate KBPS]\n"
             "           [--no-tags] [--lrc-encoding gbk|utf8]\n";
    return 2;
}

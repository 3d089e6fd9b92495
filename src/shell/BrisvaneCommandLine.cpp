#include "shell/BrisvaneCommandLine.h"

#include "audio/BatchRun.h"
#include "audio/BatchRunDisplay.h"
#include "audio/LrcWriter.h"
#include "audio/Mp3Encoder.h"
#include "base/EditorBoxes.h"
#include "base/Helpers.h"
#include "base/ProgramVersion.h"
#include "base/WordRecord.h"
#include "base/WorkFolders.h"
#include "platform/ConsolePrompt.h"
#include "platform/EspeakSpeechEngine.h"
#include "settings/SettingsStore.h"
#include "shell/BrisvaneCore.h"
#include "shell/WordListReader.h"
#include "shell/WordListView.h"
#include "shell/WordListWindow.h"
#include "store/RecordSet.h"
#include "store/RecordStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QSet>
#include <QTextStream>

#include <algorithm>

namespace {

QString usage()
{
    QStringList rates;
    for (const int rate : Mp3Bitrates)
        rates << QString::number(rate);
    return QStringLiteral(
        "usage: brisvane-cli self-check | list | lookup | import FILE [--format F] | export FILE\n"
        "       brisvane-cli run [--output FOLDER] [--merge N] "
        "[--select all|marked|unmarked] [--rate KBPS]\n"
        "           [--no-tags] [--lrc-encoding gbk|utf8]\n"
        "       brisvane-cli --help | --version\n"
        "  --format F    the word list's shape, auto|txt|tab|line: found from the file,\n"
        "                word=meaning lines, word<TAB>meaning, one word a line with phonetics\n"
        "  --merge N     words per MP3 file, 1 to 999\n"
        "  --rate KBPS   MP3 bit rate: %1\n")
        .arg(rates.join(u'|'));
}

// Progress of a run on stderr: one line per word and per file being merged.
class ConsoleRunDisplay final : public BatchRunDisplay
{
public:
    explicit ConsoleRunDisplay(QTextStream &err)
        : m_err(err)
    { }

    void setCountText(const QString &text) override { m_count = text; }
    void setStatusText(const QString &text) override
    {
        m_err << (text.startsWith(u'(') ? text : m_count + u' ' + text) << "\n";
        m_err.flush();
    }

private:
    QTextStream &m_err;
    QString m_count;
};

// The word list's long operations without a window: their caption and progress on stderr.
class ConsoleWindow final : public WordListWindow
{
public:
    explicit ConsoleWindow(QTextStream &err)
        : m_err(err)
    { }

    void setImportCaption(const QString &caption) override
    {
        if (!caption.isEmpty())
            m_err << caption << "\n";
        m_percent = -1;
    }
    void setImportProgress(int percent) override
    {
        if (percent == m_percent)
            return;
        m_percent = percent;
        m_err << percent << "%\n";
        m_err.flush();
    }

private:
    QTextStream &m_err;
    int m_percent = -1;
};

// Brisvane's core on the application folder, with the list and the editor in memory and
// messages, questions and the run's progress on stderr. Questions get the answer the command
// asks for: a run answers Yes (the only questions a run asks are whether a word recording that
// is not a WAV file is to be read as MP3, and whether to do so from now on); the word list
// commands answer No. Start-up and exit are the program's own; the command line changes no
// setting, so it leaves the stored ones as they are.
class ConsoleBrisvane
{
public:
    ConsoleBrisvane(const WorkFolders &folders, PromptAnswer answer, QTextStream &err)
        : m_prompt(answer, &err)
        , m_window(err)
        , m_display(err)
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

// The commands, printing their results on `out` and what went wrong on `err`.
class Commands
{
public:
    Commands(const WorkFolders &folders, QTextStream &out, QTextStream &err)
        : m_folders(folders)
        , m_out(out)
        , m_err(err)
    { }

    int selfCheck();
    int listWords(BrisvaneCore &core);
    int importWords(BrisvaneCore &core, const ConsolePrompt &prompt, const QString &path,
        WordListFormat format);
    int exportWords(BrisvaneCore &core, const QString &path);
    int lookupSentences(BrisvaneCore &core, const ConsolePrompt &prompt);
    int runBatch(const QStringList &args);

private:
    bool checkStore(const QString &label, const QString &path, const QString &password,
        bool required, const QString &countQuery);
    bool readWords(BrisvaneCore &core, QList<WordRecord> *words);

    const WorkFolders &m_folders;
    QTextStream &m_out;
    QTextStream &m_err;
};

// Opens a store and reports it; returns false when it cannot be opened.
bool Commands::checkStore(const QString &label, const QString &path, const QString &password,
    bool required, const QString &countQuery)
{
    if (!FileExists(path)) {
        m_out << label << ": " << (required ? "MISSING " : "absent ") << path << "\n";
        return !required;
    }
    RecordStore store;
    if (!store.open(path, password)) {
        m_out << label << ": FAILED " << store.errorMessage() << "\n";
        return false;
    }
    std::unique_ptr<RecordSet> rows = store.openRecordSet(countQuery);
    if (!rows) {
        m_out << label << ": FAILED " << store.errorMessage() << "\n";
        return false;
    }
    m_out << label << ": ok, " << rows->RecordCount() << " rows\n";
    return true;
}

int Commands::selfCheck()
{
    std::unique_ptr<SettingsStore> settings = SettingsStore::openUserStore();
    const QString password = settings->text(Setting::StorePassword);
    bool ok = true;
    m_out << "application folder: " << m_folders.app() << "\n";
    const bool letters = FolderExists(m_folders.letter());
    m_out << "letter folder: " << (letters ? "ok" : "MISSING") << "\n";
    const bool encoder = Mp3Encoder::works();
    m_out << "MP3 encoder: " << (encoder ? "ok" : "FAILED") << "\n";
    ok = letters && encoder;
    ok &= checkStore(QStringLiteral("word store"), m_folders.wordStore(), password, true,
        QStringLiteral("Select * from word"));
    ok &= checkStore(QStringLiteral("sentence library"), m_folders.sentenceLibrary(), password,
        false, QStringLiteral("Select * from book"));
    ok &= checkStore(QStringLiteral("memory aids"), m_folders.memoryAidStore(), password, false,
        QStringLiteral("Select * from MemWord"));
    m_out << (ok ? "self-check passed" : "self-check FAILED") << "\n";
    return ok ? 0 : 1;
}

// Every row of the word store in store order; false, after saying why, when it cannot be read.
bool Commands::readWords(BrisvaneCore &core, QList<WordRecord> *words)
{
    std::unique_ptr<RecordSet> rows
        = core.wordStore().openRecordSet(QStringLiteral("Select * from word"));
    if (!rows) {
        m_err << core.wordStore().errorMessage() << "\n";
        return false;
    }
    for (; !rows->Eof(); rows->MoveNext())
        words->append(WordRecord::read(*rows));
    return true;
}

// Every word in store order: id, word, meaning, mark and match class, separated by tabs.
int Commands::listWords(BrisvaneCore &core)
{
    QList<WordRecord> words;
    if (!readWords(core, &words))
        return 1;
    for (const WordRecord &word : std::as_const(words))
        m_out << word.id << '\t' << word.word << '\t' << word.mean << '\t' << word.selected << '\t'
              << word.matchclass << '\n';
    return 0;
}

// `import FILE [--format auto|txt|tab|line]`: the count, then the shape the file was read in
// (none when it was not read).
int Commands::importWords(
    BrisvaneCore &core, const ConsolePrompt &prompt, const QString &path, WordListFormat format)
{
    const int shownBefore = prompt.shown();
    WordListImport &import = core.words().import;
    const int added = import.importFile(path, format);
    m_out << "imported " << added << " words, " << core.words().context().list.count()
          << " in the list\n";
    if (import.lastFormat() != WordListFormat::Auto)
        m_out << "format: " << WordListReader::formatName(import.lastFormat()) << "\n";
    return prompt.shown() == shownBefore ? 0 : 1;
}

int Commands::exportWords(BrisvaneCore &core, const QString &path)
{
    int written = 0;
    const bool ok = core.words().exporter.exportTo(path, &written);
    if (ok)
        m_out << "exported " << written << " words to " << path << "\n";
    return ok ? 0 : 1;
}

// `lookup`: "S" on the application folder's words. Prints each word that got a sentence (word,
// match class and sentence, separated by tabs) in store order, then a summary.
int Commands::lookupSentences(BrisvaneCore &core, const ConsolePrompt &prompt)
{
    if (!core.sentenceLibrary()) {
        m_err << "no sentence library: " << core.folders().sentenceLibrary() << "\n";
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
        m_out << word.word << '\t' << word.matchclass << '\t' << word.sample << '\n';
    }
    m_out << "found sentences for " << found << " of " << withoutSentence.size()
          << " words without one\n";
    return prompt.shown() == shownBefore ? 0 : 1;
}

// `run [--output FOLDER] [--merge N] [--select all|marked|unmarked] [--rate KBPS] [--no-tags]
// [--lrc-encoding gbk|utf8]`: the batch run of "Do!" on the application folder's word store with
// the user's settings; the options hold for this run only.
int Commands::runBatch(const QStringList &args)
{
    BatchRunOptions options;
    options.outputFolder = m_folders.output();
    const QStringList selections = { u"all"_qs, u"marked"_qs, u"unmarked"_qs };
    const QStringList encodings = { u"gbk"_qs, u"utf8"_qs };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString flag = args.at(i);
        if (flag == u"--no-tags") {
            options.mp3Tags = false;
            continue;
        }
        if (i + 1 >= args.size()) {
            m_err << "missing value after " << flag << "\n";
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
            m_err << "bad option " << flag << " " << value << "\n";
            return 2;
        }
    }

    if (!EspeakSpeechEngine::instance().isAvailable()) {
        m_err << "the speech engine (espeak-ng) cannot be used\n";
        return 1;
    }
    ConsoleBrisvane brisvane(m_folders, PromptAnswer::Yes, m_err);
    if (!brisvane.start())
        return 1;
    BatchRun &run = brisvane.core().batchRun();
    const int messagesBefore = brisvane.prompt().messages();
    // Every message shown during the run was an error or a warning the user must see: the run
    // did not do all it was asked, whatever it managed to write.
    const bool completed
        = brisvane.core().runBatch(options) && brisvane.prompt().messages() == messagesBefore;
    for (const BatchFile &file : run.files())
        m_out << file.mp3 << "\t" << file.lrc << "\t" << file.words << " words\n";
    m_out << (completed ? "finished: " : "FAILED after ") << run.files().size()
          << " MP3 files written";
    if (run.failedWords() > 0)
        m_out << ", " << run.failedWords() << " words failed";
    if (run.failedFiles() > 0)
        m_out << ", " << run.failedFiles() << " files failed";
    m_out << "\n";
    return completed ? 0 : 1;
}

} // namespace

int BrisvaneCommandLine::run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const QString command = args.value(1);
    if (command == u"--help" && args.size() == 2) {
        out << usage();
        return 0;
    }
    if (command == u"--version" && args.size() == 2) {
        out << "brisvane-cli " << programVersion() << "\n";
        return 0;
    }
    const WorkFolders folders(QCoreApplication::applicationDirPath());
    Commands commands(folders, out, err);
    if (command == u"self-check")
        return commands.selfCheck();
    // "import FILE [--format auto|txt|tab|line]".
    WordListFormat format = WordListFormat::Auto;
    if (command == u"import" && args.size() > 3) {
        const bool formatOption = args.at(3) == u"--format";
        if (formatOption && args.size() == 4) {
            err << "missing value after --format\n";
            return 2;
        }
        const std::optional<WordListFormat> named
            = formatOption ? WordListReader::formatFromName(args.at(4)) : std::nullopt;
        if (!named || args.size() > 5) {
            err << "bad option " << args.mid(3).join(u' ') << "\n";
            return 2;
        }
        format = *named;
    }
    const bool wordCommand = ((command == u"list" || command == u"lookup") && args.size() == 2)
        || (command == u"import" && (args.size() == 3 || args.size() == 5))
        || (command == u"export" && args.size() == 3);
    if (wordCommand) {
        ConsoleBrisvane brisvane(folders, PromptAnswer::No, err);
        if (!brisvane.start())
            return 1;
        if (command == u"list")
            return commands.listWords(brisvane.core());
        if (command == u"lookup")
            return commands.lookupSentences(brisvane.core(), brisvane.prompt());
        if (command == u"import")
            return commands.importWords(brisvane.core(), brisvane.prompt(), args.at(2), format);
        return commands.exportWords(brisvane.core(), args.at(2));
    }
    if (command == u"run")
        return commands.runBatch(args.mid(2));
    err << usage();
    return 2;
}

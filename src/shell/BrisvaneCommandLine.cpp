#include "shell/BrisvaneCommandLine.h"

#include "audio/BatchRun.h"
#include "audio/BatchRunDisplay.h"
#include "audio/LrcWriter.h"
#include "audio/Mp3Encoder.h"
#include "audio/SpeechMarkup.h"
#include "base/CommandLineArguments.h"
#include "base/EditorBoxes.h"
#include "base/Helpers.h"
#include "base/ProgramVersion.h"
#include "base/WordRecord.h"
#include "base/WorkFolders.h"
#include "platform/ConsolePrompt.h"
#include "platform/SpeechEngines.h"
#include "settings/ProgramFolders.h"
#include "settings/SettingsStore.h"
#include "settings/VoiceChoice.h"
#include "shell/BrisvaneCore.h"
#include "shell/WordListView.h"
#include "shell/WordListWindow.h"
#include "store/RecordSet.h"
#include "store/RecordStore.h"
#include "wordlists/WordListReader.h"

#include <QDir>
#include <QSet>
#include <QTextStream>

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;

QString bitrates()
{
    QStringList rates;
    for (const int rate : Mp3Bitrates)
        rates << QString::number(rate);
    return rates.join(u'|');
}

QString usage()
{
    return u"用法：brisvane-cli self-check | list | lookup | import 文件 [--format 格式] | export "
           u"文件\n"
           u"      brisvane-cli voices\n"
           u"      brisvane-cli say [--voice 语音] [--rate 语速] --out 文件.wav 文字\n"
           u"      brisvane-cli run [--output 文件夹] [--merge N] [--select all|marked|unmarked]\n"
           u"          [--rate 比特率] [--no-tags] [--lrc-encoding gbk|utf8]\n"
           u"      brisvane-cli --help | --version\n"
           u"  在程序所在的文件夹中处理单词，不打开窗口。\n"
           u"  self-check     检查程序文件夹：字母语音、MP3编码器和各个数据库\n"
           u"  list           列出单词：编号、单词、词意、标记、匹配类别\n"
           u"  lookup         为无例句的单词从例句库中查找例句\n"
           u"  import 文件    导入单词表（TXT、GDS，或制表符分隔、CSV、每行一词、Markdown表格、\n"
           u"                 JSON的文本）；没有导入的行逐行列出\n"
           u"    --format auto|txt|tab|csv|line|markdown|json\n"
           u"                 "
           u"词表格式：自动识别、单词=词意--例句、制表符分隔、逗号分隔、每行一词、\n"
           u"                 Markdown表格、JSON\n"
           u"  export 文件    把单词以“单词=词意”的形式追加到文件\n"
           u"  voices         "
           u"列出全部语音：显示名称、保存的名称、语言代码、语音引擎，默认的英语和\n"
           u"                 中文语音标有default\n"
           u"  say            像生成MP3时一样朗读文字（可含语音标记），写入WAV文件（16 "
           u"kHz，单声道）\n"
           u"    --voice 语音             语音的名称（默认是设置中的英语或中文语音）\n"
           u"    --rate 语速              -10到10（默认是设置中的语速）\n"
           u"    --out 文件.wav           写入的文件\n"
           u"  run            按设置生成MP3和LRC文件；以下选项只用于这一次：\n"
           u"    --output 文件夹          输出文件夹（默认是程序文件夹中的output）\n"
           u"    --merge N                每个MP3文件的单词数，1到999\n"
           u"    --select all|marked|unmarked\n"
           u"                             全部单词、已标记的单词或未标记的单词\n"
           u"    --rate 比特率            MP3比特率（kbps）：%1\n"
           u"    --no-tags                MP3文件不带ID3标签\n"
           u"    --lrc-encoding gbk|utf8  LRC文件的编码\n"
           u"  --help         显示本说明\n"
           u"  --version      显示程序名称和版本\n"
           u"  结束状态：0 成功；1 出错或显示过消息；2 命令行有误。\n"_s.arg(bitrates());
}

// A wrong command line: what is wrong, then the usage, and status 2.
int usageError(QTextStream &err, const QString &message)
{
    err << message << u'\n' << usage();
    return 2;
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
// commands answer No. Start-up and exit are the program's own, except that the settings are
// only read: the command line changes no setting, and the settings file stays as it is even
// where start-up corrects a stored value for the run.
class ConsoleBrisvane
{
public:
    ConsoleBrisvane(const WorkFolders &folders, PromptAnswer answer, QTextStream &err)
        : m_prompt(answer, &err)
        , m_window(err)
        , m_display(err)
        , m_core(folders, SettingsStore::openUserStoreForReading(), m_prompt,
              SpeechEngines::instance())
    {
        m_core.attach({ m_list, m_editor, m_window, m_display, m_steps });
    }
    ~ConsoleBrisvane() { m_core.exit(); }

    bool start() { return m_core.start(); }
    // Ends the session (saving the word being edited, removing temporary files), so that what
    // the exit shows counts for the status too.
    void exit() { m_core.exit(); }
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
    int wordCommand(const QString &command, const QString &path, WordListFormat format);
    int runBatch(const QStringList &args);
    int voices();
    int say(const QStringList &args);

private:
    bool checkStore(const QString &label, const QString &path, const QString &password,
        bool required, const QString &countQuery);
    bool readWords(BrisvaneCore &core, QList<WordRecord> *words);
    bool listWords(BrisvaneCore &core);
    bool importWords(BrisvaneCore &core, const QString &path, WordListFormat format);
    bool exportWords(BrisvaneCore &core, const QString &path);
    bool lookupSentences(BrisvaneCore &core);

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
    std::unique_ptr<SettingsStore> settings = SettingsStore::openUserStoreForReading();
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

// list, lookup, import FILE and export FILE on a started core. Status 1 when the command failed
// or any error or warning was shown, from start-up to exit (a store that cannot be opened at
// start-up included, though the command goes on without it).
int Commands::wordCommand(const QString &command, const QString &path, WordListFormat format)
{
    ConsoleBrisvane brisvane(m_folders, PromptAnswer::No, m_err);
    bool done = brisvane.start();
    if (done) {
        if (command == u"list")
            done = listWords(brisvane.core());
        else if (command == u"lookup")
            done = lookupSentences(brisvane.core());
        else if (command == u"import")
            done = importWords(brisvane.core(), path, format);
        else
            done = exportWords(brisvane.core(), path);
    }
    brisvane.exit();
    return done && !brisvane.prompt().failed() ? 0 : 1;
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
bool Commands::listWords(BrisvaneCore &core)
{
    QList<WordRecord> words;
    if (!readWords(core, &words))
        return false;
    for (const WordRecord &word : std::as_const(words))
        m_out << word.id << '\t' << word.word << '\t' << word.mean << '\t' << word.selected << '\t'
              << word.matchclass << '\n';
    return true;
}

// `import FILE [--format auto|txt|tab|csv|line|markdown|json]`: the count, then the shape the
// file was read in (none when it was not read), then the lines not imported. False when a line
// holding an English word was not imported: status 0 means every word line went in. What else
// went wrong, the import shows itself.
bool Commands::importWords(BrisvaneCore &core, const QString &path, WordListFormat format)
{
    WordListImport &import = core.words().import;
    const int added = import.importFile(path, format);
    m_out << "imported " << added << " words, " << core.words().context().list.count()
          << " in the list\n";
    if (import.lastFormat() == WordListFormat::Auto)
        return true;
    m_out << "format: " << WordListReader::formatName(import.lastFormat()) << "\n";
    const WordListReading &reading = import.lastReading();
    if (reading.headingLines > 0)
        m_out << "skipped: " << reading.headingLines << " heading lines\n";
    for (const int index : import.linesDecodedAlone())
        m_err << QStringLiteral("第 %1 行的编码与全文不同，已单独解码。").arg(index + 1) << "\n";
    if (!reading.fits())
        return true; // the refusal was shown and names the line
    constexpr int ListedLines = 20;
    const QList<UnreadLine> &unread = reading.notUnderstood;
    for (qsizetype i = 0; i < unread.size() && i < ListedLines; ++i)
        m_err << WordListReader::unreadLineText(unread.at(i)) << "\n";
    if (unread.size() > ListedLines)
        m_err << QStringLiteral("……另有 %1 行").arg(unread.size() - ListedLines) << "\n";
    if (!unread.isEmpty())
        m_err << QStringLiteral("共 %1 行没有导入。").arg(unread.size()) << "\n";
    return unread.isEmpty();
}

bool Commands::exportWords(BrisvaneCore &core, const QString &path)
{
    int written = 0;
    const bool ok = core.words().exporter.exportTo(path, &written);
    if (ok)
        m_out << "exported " << written << " words to " << path << "\n";
    return ok;
}

// `lookup`: "S" on the application folder's words. Prints each word that got a sentence (word,
// match class and sentence, separated by tabs) in store order, then a summary.
bool Commands::lookupSentences(BrisvaneCore &core)
{
    if (!core.sentenceLibrary()) {
        m_err << u"没有可用的例句库："_s << core.folders().sentenceLibrary() << "\n";
        return false;
    }
    QList<WordRecord> before;
    if (!readWords(core, &before))
        return false;
    QSet<qint32> withoutSentence;
    for (const WordRecord &word : std::as_const(before)) {
        if (word.sample.isEmpty())
            withoutSentence.insert(word.id);
    }

    core.words().autoLookup.searchWordsWithoutSentence();

    QList<WordRecord> after;
    if (!readWords(core, &after))
        return false;
    int found = 0;
    for (const WordRecord &word : std::as_const(after)) {
        if (!withoutSentence.contains(word.id) || word.sample.isEmpty())
            continue;
        ++found;
        m_out << word.word << '\t' << word.matchclass << '\t' << word.sample << '\n';
    }
    m_out << "found sentences for " << found << " of " << withoutSentence.size()
          << " words without one\n";
    return true;
}

// `run [--output FOLDER] [--merge N] [--select all|marked|unmarked] [--rate KBPS] [--no-tags]
// [--lrc-encoding gbk|utf8]`: the batch run of "Do!" on the application folder's word store with
// the user's settings; the options hold for this run only.
int Commands::runBatch(const QStringList &args)
{
    const QStringList selections = { u"all"_s, u"marked"_s, u"unmarked"_s };
    const QStringList encodings = { u"gbk"_s, u"utf8"_s };
    const auto wholeNumber = [](const QString &text, int *n) {
        bool number = false;
        *n = text.toInt(&number);
        return number;
    };
    CommandLineArguments arguments({
        { u"output"_s, u"文件夹"_s, {}, {} },
        { u"merge"_s, u"1到999的整数"_s,
            [&](const QString &value) {
                int n = 0;
                return wholeNumber(value, &n) && n >= 1 && n <= 999;
            },
            {} },
        { u"select"_s, selections.join(u'|'),
            [&](const QString &value) { return selections.contains(value); }, {} },
        { u"rate"_s, bitrates(),
            [&](const QString &value) {
                int n = 0;
                return wholeNumber(value, &n)
                    && std::find(Mp3Bitrates.begin(), Mp3Bitrates.end(), n) != Mp3Bitrates.end();
            },
            {} },
        { u"no-tags"_s, {}, {}, {} },
        { u"lrc-encoding"_s, encodings.join(u'|'),
            [&](const QString &value) { return encodings.contains(value); }, {} },
    });
    if (!arguments.parse(args))
        return usageError(m_err, arguments.error());
    if (!arguments.plainArguments().isEmpty())
        return usageError(m_err, CommandLineArguments::extraArguments(arguments.plainArguments()));

    BatchRunOptions options;
    options.outputFolder = arguments.isSet(u"output"_s)
        ? QDir(arguments.value(u"output"_s)).absolutePath()
        : m_folders.output();
    if (arguments.isSet(u"merge"_s))
        options.mergeCount = arguments.value(u"merge"_s).toInt();
    if (arguments.isSet(u"select"_s))
        options.wordSelect = int(selections.indexOf(arguments.value(u"select"_s))) + 1;
    if (arguments.isSet(u"rate"_s))
        options.kilobitsPerSecond = arguments.value(u"rate"_s).toInt();
    if (arguments.isSet(u"no-tags"_s))
        options.mp3Tags = false;
    if (arguments.isSet(u"lrc-encoding"_s))
        options.lrcEncoding = arguments.value(u"lrc-encoding"_s) == u"utf8"
            ? LrcWriter::Encoding::Utf8
            : LrcWriter::Encoding::Gbk;

    if (!SpeechEngines::instance().isAvailable()) {
        m_err << u"无法使用语音引擎（espeak-ng）\n"_s;
        return 1;
    }
    ConsoleBrisvane brisvane(m_folders, PromptAnswer::Yes, m_err);
    if (!brisvane.start()) {
        m_out << "FAILED after 0 MP3 files written\n";
        return 1;
    }
    const bool ran = brisvane.core().runBatch(options);
    brisvane.exit();
    // Every message shown, from start-up to exit, was an error or a warning the user must see:
    // the run did not do all it was asked, whatever it managed to write.
    const bool completed = ran && !brisvane.prompt().failed();
    const BatchRun &run = brisvane.core().batchRun();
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

int Commands::voices()
{
    SpeechEngines &engine = SpeechEngines::instance();
    const QString english = engine.defaultEnglishVoice();
    const QString chinese = engine.defaultChineseVoice();
    for (const SpeechVoice &voice : engine.voices()) {
        const bool isDefault = voice.name == english || voice.name == chinese;
        m_out << voice.shownName() << '\t' << voice.name << '\t' << voice.language << '\t'
              << voice.engine << '\t' << (isDefault ? "default" : "") << '\n';
    }
    return engine.voices().isEmpty() ? 1 : 0;
}

int Commands::say(const QStringList &args)
{
    SpeechEngines &engine = SpeechEngines::instance();
    const auto rateInRange = [](const QString &value) {
        bool number = false;
        const int n = value.toInt(&number);
        return number && n >= -10 && n <= 10;
    };
    CommandLineArguments arguments({
        { u"voice"_s, u"语音名称（见 brisvane-cli voices）"_s, {}, {} },
        { u"rate"_s, u"-10到10的整数"_s, rateInRange, {} },
        { u"out"_s, u"文件"_s, {}, {} },
    });
    if (!arguments.parse(args))
        return usageError(m_err, arguments.error());
    if (!arguments.isSet(u"out"_s))
        return usageError(m_err, CommandLineArguments::missingOption(u"--out 文件.wav"_s));
    const QStringList texts = arguments.plainArguments();
    if (texts.isEmpty())
        return usageError(m_err, CommandLineArguments::missingArgument(u"文字"_s));
    if (texts.size() > 1)
        return usageError(m_err, CommandLineArguments::extraArguments(texts.mid(1)));

    // The settings as a run reads them, with the command's voice and rate in their place.
    std::unique_ptr<SettingsStore> settings = SettingsStore::openUserStoreForReading();
    VoiceChoice::resolve(*settings, engine);
    if (arguments.isSet(u"voice"_s)) {
        const QString name = arguments.value(u"voice"_s);
        const QList<SpeechVoice> voices = engine.voices();
        const auto voice = std::find_if(voices.cbegin(), voices.cend(), [&](const SpeechVoice &v) {
            return v.name.compare(name, Qt::CaseInsensitive) == 0
                || v.displayName.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (voice == voices.cend()) {
            m_err << u"没有这个语音：%1（brisvane-cli voices 列出全部语音）\n"_s.arg(name);
            return 2;
        }
        settings->setText(
            VoiceChoice::isChinese(*voice) ? Setting::VOICEC : Setting::VOICE1, voice->name);
    }
    if (arguments.isSet(u"rate"_s)) {
        settings->setText(Setting::EnTTSRate, arguments.value(u"rate"_s));
        settings->setText(Setting::ChTTSRate, arguments.value(u"rate"_s));
    }
    if (settings->isOn(Setting::ClipCache))
        engine.setClipCache(m_folders.speechClips());
    const SpeechMarkup markup(*settings);
    const QString text = texts.first();
    const QString spoken
        = settings->isOn(Setting::ECTTS) ? markup.maketxt(text) : markup.englishMarkup(text);
    QString error;
    if (!engine.speakToFile(spoken, arguments.value(u"out"_s), &error)) {
        m_err << error << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int BrisvaneCommandLine::run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const QString command = args.value(1);
    if (command.isEmpty())
        return usageError(err, u"缺少命令"_s);
    // The commands and the arguments each takes (a file for import and export).
    static const QStringList withoutArgument
        = { u"--help"_s, u"--version"_s, u"self-check"_s, u"list"_s, u"lookup"_s, u"voices"_s };
    static const QStringList withFile = { u"import"_s, u"export"_s };
    QString file;
    WordListFormat format = WordListFormat::Auto;
    if (command != u"run" && command != u"say") {
        if (!withoutArgument.contains(command) && !withFile.contains(command))
            return usageError(err,
                command.startsWith(u'-') ? CommandLineArguments::unknownOption(command)
                                         : CommandLineArguments::unknownCommand(command));
        QList<CommandLineOption> options;
        if (command == u"import")
            options.append({ u"format"_s, u"auto|txt|tab|csv|line|markdown|json"_s,
                [](const QString &value) {
                    return WordListReader::formatFromName(value).has_value();
                },
                {} });
        CommandLineArguments arguments(options);
        if (!arguments.parse(args.mid(2)))
            return usageError(err, arguments.error());
        const QStringList given = arguments.plainArguments();
        const qsizetype wanted = withFile.contains(command) ? 1 : 0;
        if (given.size() < wanted)
            return usageError(err, CommandLineArguments::missingArgument(u"文件"_s));
        if (given.size() > wanted)
            return usageError(err, CommandLineArguments::extraArguments(given.mid(wanted)));
        file = given.value(0);
        if (arguments.isSet(u"format"_s))
            format = *WordListReader::formatFromName(arguments.value(u"format"_s));
    }
    if (command == u"--help") {
        out << usage();
        return 0;
    }
    if (command == u"--version") {
        out << "brisvane-cli " << programVersion() << "\n";
        return 0;
    }
    QString folderError;
    const std::optional<WorkFolders> folders = runningProgramFolders(&folderError);
    if (!folders) {
        err << folderError << "\n";
        return 1;
    }
    Commands commands(*folders, out, err);
    if (command == u"self-check")
        return commands.selfCheck();
    if (command == u"run")
        return commands.runBatch(args.mid(2));
    if (command == u"say")
        return commands.say(args.mid(2));
    if (command == u"voices")
        return commands.voices();
    return commands.wordCommand(command, file, format);
}

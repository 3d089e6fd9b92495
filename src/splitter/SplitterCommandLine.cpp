/*
 * Runs the splitter from the command line, without a window. `wanted` decides from the raw
 * arguments whether this mode is meant, and `run` parses the options, checks for exactly one
 * existing folder and calls `LrcSplitter::splitFile` directly on each file `lrcFiles` lists, so
 * the window's "完成了" message and box checks are bypassed and the values come in through the
 * setters. Every file gets one line on `out` from `describe`, preceded by a "restored:" line when
 * its backup was renamed back first. Messages the prompt gathered go to `err` at the end and count
 * toward exit code 1.
 */
#include "splitter/SplitterCommandLine.h"

#include "base/CommandLineArguments.h"
#include "base/ProgramVersion.h"
#include "platform/ConsolePrompt.h"
#include "splitter/LrcSplitter.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

const QString charsOption = u"chars"_s;
const QString speedOption = u"speed"_s;
const QString replaceOption = u"replace-backups"_s;
const QString helpOption = u"help"_s;
const QString versionOption = u"version"_s;

// Turns one file's result into its output line, for example "split: a.lrc (12 lines)". For a
// failure, the reason is followed by the system's message when there is one and then by "; file
// left as it was".
QString describe(const SplitResult &result)
{
    const QString name = QFileInfo(result.path).fileName();
    switch (result.outcome) {
    case SplitResult::Outcome::Split:
        // A split with 0 lines written is a file without any time tag, as SplitResult's
        // linesWritten says.
        if (result.linesWritten == 0)
            return u"split: %1 (no time tag: the new file is empty, the original is %1.bak)"_s.arg(
                name);
        return u"split: %1 (%2 lines)"_s.arg(name).arg(result.linesWritten);
    // Declined comes from backupMayGo when the prompt does not answer Yes about an existing
    // backup.
    case SplitResult::Outcome::Declined:
        return u"skipped: %1 (backup %1.bak exists; --replace-backups replaces it)"_s.arg(name);
    case SplitResult::Outcome::Failed:
        break;
    }
    QString why;
    switch (result.failure) {
    case SplitResult::Failure::BackupNotRemoved:
        why = u"cannot delete the old backup"_s;
        break;
    case SplitResult::Failure::CannotRead:
        why = u"cannot read the file"_s;
        break;
    case SplitResult::Failure::CannotRestore:
        why = u"only its backup %1.bak is there, and it cannot be renamed back"_s.arg(name);
        break;
    case SplitResult::Failure::CannotBackup:
        why = u"cannot make the backup"_s;
        break;
    case SplitResult::Failure::BadTimeTag:
        why = u"a time tag has no \":\""_s;
        break;
    case SplitResult::Failure::NotRegularFile:
    case SplitResult::Failure::TooLarge:
    case SplitResult::Failure::NotText:
    case SplitResult::Failure::TimeOutOfRange:
        // The words the window shows for the same file.
        why = LrcSplitter::failureText(result);
        break;
    case SplitResult::Failure::CannotWrite:
        why = u"cannot write the new file"_s;
        break;
    case SplitResult::Failure::None:
        break;
    }
    // Only CannotRead among the read failures keeps its system message; readlrc clears it for the
    // others.
    if (!result.systemError.isEmpty())
        why += u": "_s + result.systemError;
    why += u"; file left as it was"_s;
    return u"failed: %1 (%2)"_s.arg(name, why);
}

} // namespace

bool SplitterCommandLine::wanted(const QStringList &arguments)
{
    // Qt's own window options begin with one dash (-platform offscreen, -reverse); anything else
    // asks for the command line (and so do -h and -?, the help), so that a mistyped option gets
    // its message rather than a window.
    static const QStringList windowOptionsWithValue { u"-platform"_s, u"-platformpluginpath"_s,
        u"-platformtheme"_s, u"-plugin"_s, u"-style"_s, u"-stylesheet"_s, u"-display"_s,
        u"-geometry"_s, u"-qwindowgeometry"_s, u"-qwindowtitle"_s, u"-qwindowicon"_s, u"-session"_s,
        u"-name"_s, u"-title"_s };
    // Index 0 is the program itself. Arguments are walked left to right, and the first plain word,
    // "--" option, "-h" or "-?" chooses this mode: "morvane -platform offscreen" opens the window,
    // "morvane -platform offscreen songs" does not.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (!argument.startsWith(u'-') || argument.startsWith(u"--"_s) || argument == u"-h"_s
            || argument == u"-?"_s)
            return true;
        // The value after such an option is skipped, so "-style --x" reads "--x" as the style and
        // not as an option.
        if (windowOptionsWithValue.contains(argument))
            ++i;
    }
    return false;
}

int SplitterCommandLine::run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    const QString usage
        = u"用法：morvane 文件夹 [--chars N] [--speed N] [--replace-backups]\n"
          u"      morvane --help | --version\n"
          u"  把文件夹中每个LRC文件的长行拆成不超过N个字符的短行，按语速插入时间标签；\n"
          u"  原来的文件保存为“文件名.bak”。不打开窗口，每个文件输出一行结果。\n"
          u"  --chars N           拆分字母数：每行的字符数，大于0的整数（默认20）\n"
          u"  --speed N           语速：每秒的字符数，大于0的数（默认11）\n"
          u"  --replace-backups   替换已有的备份文件（不加此选项时跳过这些文件）\n"
          u"  -h, --help          显示本说明\n"
          u"  --version           显示程序名称和版本\n"
          u"  结束状态：0 成功；1 有文件没有拆分；2 命令行有误。\n"
          u"  不带参数运行时打开拆分窗口。\n"_s;
    const auto usageError = [&](const QString &message) {
        err << message << u'\n' << usage;
        return 2;
    };
    // Each entry gives the option's name, the text naming its value, the check for that value and
    // its other spellings. The checks are the same parse functions used below.
    CommandLineArguments parser({
        { charsOption, u"大于0的整数"_s,
            [](const QString &value) {
                return LrcSplitter::parseCharactersPerPiece(value).has_value();
            },
            {} },
        { speedOption, u"大于0的数"_s,
            [](const QString &value) { return LrcSplitter::parseSpeed(value).has_value(); }, {} },
        { replaceOption, {}, {}, {} },
        { helpOption, {}, {}, { u"-h"_s, u"-?"_s } },
        { versionOption, {}, {}, {} },
    });
    if (!parser.parse(arguments.mid(1)))
        return usageError(parser.error());
    // Help is checked before version, so asking for both prints only the usage.
    if (parser.isSet(helpOption)) {
        out << usage;
        return 0;
    }
    if (parser.isSet(versionOption)) {
        out << u"morvane "_s << programVersion() << u'\n';
        return 0;
    }
    const QStringList folders = parser.plainArguments();
    if (folders.isEmpty())
        return usageError(CommandLineArguments::missingArgument(u"文件夹"_s));
    if (folders.size() > 1)
        return usageError(CommandLineArguments::extraArguments(folders.mid(1)));
    const QString folder = folders.first();
    if (!QFileInfo(folder).isDir())
        return usageError(u"文件夹不存在："_s + folder);

    // Each file's line says what became of it; the questions are not echoed.
    ConsolePrompt nobodyAnswers(PromptAnswer::No);
    // The prompt is built to answer No, so backupMayGo declines any file whose existing backup is
    // not the file itself, unless setReplacesBackups(true) below skips the question.
    LrcSplitter splitter(nobodyAnswers);
    // Without the options the window's initial values hold.
    if (parser.isSet(charsOption))
        splitter.setCharactersPerPiece(
            *LrcSplitter::parseCharactersPerPiece(parser.value(charsOption)));
    if (parser.isSet(speedOption))
        splitter.setSpeed(*LrcSplitter::parseSpeed(parser.value(speedOption)));
    splitter.setReplacesBackups(parser.isSet(replaceOption));

    bool anyFailed = false;
    const QStringList paths = LrcSplitter::lrcFiles(folder);
    for (const QString &path : paths) {
        const SplitResult result = splitter.splitFile(path);
        // A Declined file does not count as failed, so skipping files only for their backups still
        // ends with 0.
        anyFailed = anyFailed || result.outcome == SplitResult::Outcome::Failed;
        if (result.restored)
            out << u"restored: %1 (only its backup %1.bak was left, by a run that was stopped)\n"_s
                       .arg(QFileInfo(path).fileName());
        out << describe(result) << u'\n';
        // Flushed after each file, so each file's line shows as soon as that file is done.
        out.flush();
    }
    // A message shown while splitting would tell of a failure the lines above leave out.
    for (const QString &message : nobodyAnswers.failures())
        err << message << u'\n';
    return anyFailed || nobodyAnswers.failed() ? 1 : 0;
}

#include "splitter/SplitterCommandLine.h"

#include "base/ProgramVersion.h"
#include "platform/ConsolePrompt.h"
#include "splitter/LrcSplitter.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

const QString charsOption = u"chars"_s;
const QString speedOption = u"speed"_s;
const QString replaceOption = u"replace-backups"_s;
const QString versionOption = u"version"_s;

QString describe(const SplitResult &result)
{
    const QString name = QFileInfo(result.path).fileName();
    switch (result.outcome) {
    case SplitResult::Outcome::Split:
        if (result.linesWritten == 0)
            return u"split: %1 (no time tag: the new file is empty, the original is %1.bak)"_s.arg(
                name);
        return u"split: %1 (%2 lines)"_s.arg(name).arg(result.linesWritten);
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
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (!argument.startsWith(u'-') || argument.startsWith(u"--"_s) || argument == u"-h"_s
            || argument == u"-?"_s)
            return true;
        if (windowOptionsWithValue.contains(argument))
            ++i;
    }
    return false;
}

int SplitterCommandLine::run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Splits the long lines of the LRC files in FOLDER; each file is kept as FILE.bak."_s);
    parser.addPositionalArgument(u"FOLDER"_s, u"The folder whose *.lrc files are split."_s);
    parser.addOption({ charsOption, u"Characters per piece, a whole number > 0 (default 20)."_s,
        u"N"_s, u"20"_s });
    parser.addOption({ speedOption, u"Speaking speed in characters per second, > 0 (default 11)."_s,
        u"N"_s, u"11"_s });
    parser.addOption({ replaceOption, u"Replace backups that already exist."_s });
    const QCommandLineOption helpOption = parser.addHelpOption();
    parser.addOption({ versionOption, u"Displays the program's name and version."_s });

    if (!parser.parse(arguments)) {
        err << parser.errorText() << u'\n' << parser.helpText();
        return 2;
    }
    if (parser.isSet(helpOption)) {
        out << parser.helpText();
        return 0;
    }
    if (parser.isSet(versionOption)) {
        out << u"morvane "_s << programVersion() << u'\n';
        return 0;
    }
    const QStringList folders = parser.positionalArguments();
    if (folders.size() != 1) {
        err << u"Give exactly one folder.\n"_s << parser.helpText();
        return 2;
    }
    const std::optional<int> characters
        = LrcSplitter::parseCharactersPerPiece(parser.value(charsOption));
    if (!characters) {
        err << u"--chars must be a whole number greater than 0.\n"_s;
        return 2;
    }
    const std::optional<double> speed = LrcSplitter::parseSpeed(parser.value(speedOption));
    if (!speed) {
        err << u"--speed must be a number greater than 0.\n"_s;
        return 2;
    }
    const QString folder = folders.first();
    if (!QFileInfo(folder).isDir()) {
        err << u"No such folder: "_s << folder << u'\n';
        return 2;
    }

    // Each file's line says what became of it; the questions are not echoed.
    ConsolePrompt nobodyAnswers(PromptAnswer::No);
    LrcSplitter splitter(nobodyAnswers);
    splitter.setCharactersPerPiece(*characters);
    splitter.setSpeed(*speed);
    splitter.setReplacesBackups(parser.isSet(replaceOption));

    bool anyFailed = false;
    const QStringList paths = LrcSplitter::lrcFiles(folder);
    for (const QString &path : paths) {
        const SplitResult result = splitter.splitFile(path);
        anyFailed = anyFailed || result.outcome == SplitResult::Outcome::Failed;
        if (result.restored)
            out << u"restored: %1 (only its backup %1.bak was left, by a run that was stopped)\n"_s
                       .arg(QFileInfo(path).fileName());
        out << describe(result) << u'\n';
        out.flush();
    }
    return anyFailed ? 1 : 0;
}

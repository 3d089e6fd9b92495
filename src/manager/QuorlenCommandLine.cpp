/*
 * Parses the command line of the windowless import, checks it, opens the library as the windows do
 * and runs one lesson import, printing progress to out and warnings and errors to err. Usage
 * errors return 2 through usageError before anything is opened; after that, the finish lambda
 * turns the prompt's collected failures into the exit status. The calls run in order:
 * QuorlenCore::start, LessonImport::openFolder, the lesson settings, then importLesson.
 */
#include "manager/QuorlenCommandLine.h"

#include "base/CommandLineArguments.h"
#include "base/ProgramVersion.h"
#include "base/WorkFolders.h"
#include "manager/LessonImport.h"
#include "manager/QuorlenCore.h"
#include "platform/ConsolePrompt.h"
#include "settings/ProgramFolders.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Printed in full for --help, and after every usage error below the message that says what was
// wrong.
const QString Usage
    = u"用法：quorlen --import 文件夹 --lesson 课文名称 [--skip-first-line]\n"
      u"      quorlen --help | --version\n"
      u"  把文件夹中的LRC文件（及同名MP3语音文件）作为一篇课文导入例句库，不打开窗口。\n"
      u"  --import 文件夹     课文文件所在的文件夹\n"
      u"  --lesson 课文名称   课文名称，不超过250个字符；已有同名课程时导入到该课程\n"
      u"  --skip-first-line   不导入第一行\n"
      u"  --help              显示本说明\n"
      u"  --version           显示程序名称和版本\n"
      u"  结束状态：0 成功；1 出错或显示过消息；2 命令行有误。\n"
      u"  不带参数运行时打开导入窗口；参数“按例句管理”只打开例句管理窗口。\n"_s;

// The longest lesson name the import window's box takes.
constexpr int MaximumLessonName = 250;

int usageError(QTextStream &err, const QString &message)
{
    err << message << u'\n' << Usage;
    return 2;
}

} // namespace

bool QuorlenCommandLine::wanted(const QStringList &arguments)
{
    // Starts at 1 to skip the program path; a single-dash option or a plain argument such as 按例句管理
    // does not count.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i].startsWith(u"--"_s))
            return true;
    }
    return false;
}

int QuorlenCommandLine::run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    CommandLineArguments parser({
        { u"import"_s, u"文件夹"_s, {}, {} },
        { u"lesson"_s, u"课文名称"_s, {}, {} },
        { u"skip-first-line"_s, {}, {}, {} },
        { u"help"_s, {}, {}, {} },
        { u"version"_s, {}, {}, {} },
    });
    if (!parser.parse(arguments.mid(1)))
        return usageError(err, parser.error());
    // --help and --version are checked first, so they succeed even when --import or --lesson is
    // missing or extra arguments follow.
    if (parser.isSet(u"help"_s)) {
        out << Usage;
        return 0;
    }
    if (parser.isSet(u"version"_s)) {
        out << u"quorlen "_s << programVersion() << u'\n';
        return 0;
    }
    if (!parser.plainArguments().isEmpty())
        return usageError(err, CommandLineArguments::extraArguments(parser.plainArguments()));
    if (!parser.isSet(u"import"_s))
        return usageError(err, CommandLineArguments::missingOption(u"--import 文件夹"_s));
    if (!parser.isSet(u"lesson"_s))
        return usageError(err, CommandLineArguments::missingOption(u"--lesson 课文名称"_s));
    const QFileInfo folderInfo(parser.value(u"import"_s));
    if (!folderInfo.isDir())
        return usageError(err, u"文件夹不存在："_s + parser.value(u"import"_s));
    // An absolute, cleaned path, so a relative folder such as ./lessons/ is resolved against the
    // working folder once and passed on in one form.
    const QString folder = QDir::cleanPath(folderInfo.absoluteFilePath());
    // Trimmed before both checks: a name of only spaces is empty, and the 250 limit counts the
    // QString units of the trimmed name.
    const QString lessonName = parser.value(u"lesson"_s).trimmed();
    if (lessonName.isEmpty())
        return usageError(err, u"课文名称不能为空"_s);
    if (lessonName.size() > MaximumLessonName)
        return usageError(err, u"课文名称不能超过250个字符"_s);

    // Nobody is there to answer: a lesson of the same name takes the sentences ("是"). The
    // questions are not echoed, and the errors and warnings are written once, after what was
    // done; any of them makes the status 1.
    ConsolePrompt prompt(PromptAnswer::Yes);
    // Flushes out first, so the collected messages follow the report of what was done. A failure
    // that left no prompt message gets a generic line, so status 1 never comes without a message.
    const auto finish = [&](bool done) {
        out.flush();
        for (const QString &message : prompt.failures())
            err << message << u'\n';
        if (!done && !prompt.failed())
            err << u"例句库操作失败\n"_s;
        return done && !prompt.failed() ? 0 : 1;
    };
    QString folderError;
    const std::optional<WorkFolders> folders = runningProgramFolders(&folderError);
    // Returns 1 directly: no core exists yet, so there are no prompt failures to print.
    if (!folders) {
        err << folderError << u'\n';
        return 1;
    }
    QuorlenCore core(*folders, SettingsStore::openUserStoreForReading(), prompt);
    if (!core.start())
        return finish(false);

    LessonImport import(core.library(), prompt, folder);
    if (!import.openFolder(folder))
        return finish(false);
    // Files found in the library when the folder is read are listed as skipped before anything is
    // imported.
    for (const QString &file : import.folderFiles())
        out << u"已在例句库中，跳过："_s << import.recordingPath(file) << u'\n';
    // Nothing left to import counts as success: status 0 unless the prompt recorded a failure.
    if (import.importFiles().isEmpty()) {
        out << u"没有需要导入的LRC文件。\n"_s;
        return finish(true);
    }

    import.setLessonName(lessonName);
    import.setSkipsFirstLine(parser.isSet(u"skip-first-line"_s));
    import.setShowsLeftOut(false);
    const LessonImportResult result = import.importLesson();
    // Files that another import took meanwhile are skipped as "A" skips them; a recording that
    // cannot be used is a fault of the lesson folder, reported and counted as a failure.
    int unusable = 0;
    for (const LessonImportResult::LeftOut &file : result.leftOut) {
        if (file.reason == LessonImportResult::LeftOut::Reason::InLibrary) {
            out << u"已在例句库中，跳过："_s << file.recording << u'\n';
        } else {
            err << u"语音文件不能使用，跳过："_s << file.recording << u'（' << file.detail
                << u"）\n"_s;
            ++unusable;
        }
    }
    // Flushes the skip warnings before the summary lines go to out.
    err.flush();
    // A lesson id of 0 means no lesson was made or joined, so no lesson line is printed.
    if (result.lessonId != 0) {
        out << (result.joinedExistingLesson ? u"导入到现有的课程："_s : u"新添加课程："_s)
            << lessonName << u"（编号 "_s << result.lessonId << u"）\n"_s;
    }
    int total = 0;
    for (const LessonImportResult::File &file : result.files) {
        out << file.name << u"：添加 "_s << file.sentencesAdded << u" 条例句\n"_s;
        total += file.sentencesAdded;
    }
    const bool imported = result.outcome == LessonImportResult::Outcome::Imported;
    if (imported)
        out << u"例句添加完成！共 "_s << total << u" 条例句。\n"_s;
    if (unusable > 0)
        err << u"%1 个LRC文件的语音文件不能使用，没有导入。\n"_s.arg(unusable);
    const int status = finish(imported);
    // An unusable recording makes the status 1 even when the rest of the import succeeded.
    return unusable > 0 ? 1 : status;
}

} // namespace quorlen

#include "manager/QuorlenCommandLine.h"

#include "base/ProgramVersion.h"
#include "base/WorkFolders.h"
#include "manager/LessonImport.h"
#include "manager/QuorlenCore.h"
#include "platform/ConsolePrompt.h"
#include "settings/SettingsStore.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace quorlen {

namespace {

const QString Usage
    = QStringLiteral("用法：quorlen --import 文件夹 --lesson 课文名称 [--skip-first-line]\n"
                     "      quorlen --help | --version\n"
                     "  把文件夹中的LRC文件（及同名MP3语音文件）作为一篇课文导入例句库。\n"
                     "  --skip-first-line  不导入第一行\n"
                     "  --help             显示本说明\n"
                     "  --version          显示程序名称和版本\n"
                     "  不带参数运行时打开导入窗口；参数“按例句管理”只打开例句管理窗口。\n");

// The longest lesson name the import window's box takes.
constexpr int MaximumLessonName = 250;

int usageError(QTextStream &err, const QString &message)
{
    if (!message.isEmpty())
        err << message << u'\n';
    err << Usage;
    return 2;
}

int failure(QTextStream &err, const QString &message)
{
    err << message << u'\n';
    return 1;
}

QString lastMessage(const ConsolePrompt &prompt)
{
    return prompt.shown() > 0 ? prompt.lastText() : QStringLiteral("例句库操作失败");
}

} // namespace

bool QuorlenCommandLine::wanted(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i].startsWith(QStringLiteral("--")))
            return true;
    }
    return false;
}

int QuorlenCommandLine::run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    const QCommandLineOption importOption(
        QStringLiteral("import"), QString(), QStringLiteral("FOLDER"));
    const QCommandLineOption lessonOption(
        QStringLiteral("lesson"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption skipOption(QStringLiteral("skip-first-line"));
    const QCommandLineOption helpOption(QStringLiteral("help"));
    const QCommandLineOption versionOption(QStringLiteral("version"));
    parser.addOptions({ importOption, lessonOption, skipOption, helpOption, versionOption });
    if (!parser.parse(arguments))
        return usageError(err, parser.errorText());
    if (parser.isSet(helpOption)) {
        out << Usage;
        return 0;
    }
    if (parser.isSet(versionOption)) {
        out << QStringLiteral("quorlen ") << programVersion() << u'\n';
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return usageError(
            err, QStringLiteral("多余的参数：") + parser.positionalArguments().join(u' '));
    if (!parser.isSet(importOption) || !parser.isSet(lessonOption))
        return usageError(err, QStringLiteral("需要 --import 和 --lesson"));
    const QFileInfo folderInfo(parser.value(importOption));
    if (!folderInfo.isDir())
        return usageError(err, QStringLiteral("文件夹不存在：") + parser.value(importOption));
    const QString folder = QDir::cleanPath(folderInfo.absoluteFilePath());
    const QString lessonName = parser.value(lessonOption).trimmed();
    if (lessonName.isEmpty())
        return usageError(err, QStringLiteral("课文名称不能为空"));
    if (lessonName.size() > MaximumLessonName)
        return usageError(err, QStringLiteral("课文名称不能超过250个字符"));

    // Nobody is there to answer: a lesson of the same name takes the sentences ("是"). The
    // questions and messages are not echoed: a failure is reported once, below, in its own words.
    ConsolePrompt prompt(PromptAnswer::Yes);
    const WorkFolders folders(QCoreApplication::applicationDirPath());
    QuorlenCore core(folders, SettingsStore::openUserStore(), prompt);
    if (!core.start())
        return failure(err, lastMessage(prompt));

    LessonImport import(core.library(), prompt, folder);
    if (!import.openFolder(folder))
        return failure(err, lastMessage(prompt));
    for (const QString &file : import.folderFiles())
        out << QStringLiteral("已在例句库中，跳过：") << import.recordingPath(file) << u'\n';
    if (import.importFiles().isEmpty()) {
        out << QStringLiteral("没有需要导入的LRC文件。\n");
        return 0;
    }

    import.setLessonName(lessonName);
    import.setSkipsFirstLine(parser.isSet(skipOption));
    const LessonImportResult result = import.importLesson();
    // Files that another import took meanwhile are skipped as "A" skips them; a recording that
    // cannot be used is a fault of the lesson folder, reported and counted as a failure.
    int unusable = 0;
    for (const LessonImportResult::LeftOut &file : result.leftOut) {
        if (file.reason == LessonImportResult::LeftOut::Reason::InLibrary) {
            out << QStringLiteral("已在例句库中，跳过：") << file.recording << u'\n';
        } else {
            err << QStringLiteral("语音文件不能使用，跳过：") << file.recording
                << QStringLiteral("（") << file.detail << QStringLiteral("）\n");
            ++unusable;
        }
    }
    err.flush();
    if (result.lessonId != 0) {
        out << (result.joinedExistingLesson ? QStringLiteral("导入到现有的课程：")
                                            : QStringLiteral("新添加课程："))
            << lessonName << QStringLiteral("（编号 ") << result.lessonId << QStringLiteral("）\n");
    }
    int total = 0;
    for (const LessonImportResult::File &file : result.files) {
        out << file.name << QStringLiteral("：添加 ") << file.sentencesAdded
            << QStringLiteral(" 条例句\n");
        total += file.sentencesAdded;
    }
    out.flush();
    if (result.outcome != LessonImportResult::Outcome::Imported)
        return failure(err, result.failure);
    out << QStringLiteral("例句添加完成！共 ") << total << QStringLiteral(" 条例句。\n");
    if (unusable > 0)
        return failure(
            err, QStringLiteral("%1 个LRC文件的语音文件不能使用，没有导入。").arg(unusable));
    return 0;
}

} // namespace quorlen

// Which application folder the programs take, and the user's folder that the installed programs
// lay out on their first start: the choice for a program folder and an environment, the lay-out
// in a scratch XDG_DATA_HOME, and the command lines started from an "installed" folder.

#include "ConfigFolder.h"
#include "ProgramFixture.h"
#include "ScriptedPrompt.h"
#include "TestFiles.h"

#include "base/ApplicationFolder.h"
#include "base/WavHeader.h"
#include "base/WorkFolders.h"
#include "settings/ProgramFolders.h"
#include "settings/SettingsStore.h"
#include "store/RecordStore.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The same password lays out the stores and opens them again in the checks.
const QString Password = u"the store password"_s;

// Every file below `folder` with its bytes, and every folder (as "name/"), so that a comparison
// catches a file changed, added or removed.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    // Keys are paths relative to the folder, with folders ending in '/'. QMap keeps them sorted,
    // and the key lists compared at 560 rely on that order.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
        QDirIterator::Subdirectories);
    const QDir base(folder);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        const QString name = base.relativeFilePath(entry.filePath());
        if (entry.isDir())
            files.insert(name + u'/', {});
        else
            files.insert(name, readExistingFile(entry.filePath()));
    }
    return files;
}

QProcessEnvironment environmentWith(const QList<QPair<QString, QString>> &variables)
{
    // Starts from an empty environment, so only the listed variables reach
    // ApplicationFolder::choose and none of the test process's own.
    QProcessEnvironment environment;
    for (const auto &[name, value] : variables)
        environment.insert(name, value);
    return environment;
}

// A folder of programs as the package installs them: the marker names the folder, and the
// shipped letter clips and demo lesson lie beside it.
struct InstalledPrograms
{
    // root is declared before programs, so it exists when programs is initialised from it.
    QTemporaryDir root;
    QString programs = root.filePath(u"lib/brisvane"_s);

    // Returns false only when a folder cannot be made. A null marker text writes the program
    // folder's own path, which is what marks an installed folder; any other text is written as
    // given, followed by a newline.
    bool make(const QString &markerText = {}) const
    {
        if (!QDir().mkpath(programs + u"/letter"_s) || !QDir().mkpath(programs + u"/demo-lesson"_s))
            return false;
        writeFile(programs + u'/' + ApplicationFolder::markerName(),
            (markerText.isNull() ? programs : markerText).toUtf8() + '\n');
        writeFile(programs + u"/letter/a1.wav"_s, WavHeader::clip(0).toBytes());
        writeFile(programs + u"/demo-lesson/lesson.lrc"_s, "[00:01.00]Hello\r\n");
        return true;
    }
};

} // namespace

class ApplicationFolderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void chooseTheFolder_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("dataHome");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("perUser");
        // <programs> is the program folder, <root> the temporary folder around it.
        QTest::newRow("build tree: no marker")
            << QString() << u"/data"_s << u"/home/li"_s << u"<programs>"_s << false;
        // A marker naming a different folder marks a copy, so the programs work in their own
        // folder.
        QTest::newRow("copied folder: the marker names another folder")
            << u"/usr/lib/brisvane"_s << u"/data"_s << u"/home/li"_s << u"<programs>"_s << false;
        QTest::newRow("an empty marker")
            << u""_s << u"/data"_s << u"/home/li"_s << u"<programs>"_s << false;
        // With XDG_DATA_HOME set, the folder is brisvane under it.
        QTest::newRow("installed, XDG_DATA_HOME set")
            << u"<programs>"_s << u"/data"_s << u"/home/li"_s << u"/data/brisvane"_s << true;
        // With XDG_DATA_HOME unset, the folder falls back to HOME/.local/share/brisvane.
        QTest::newRow("installed, XDG_DATA_HOME unset")
            << u"<programs>"_s << QString() << u"/home/li"_s << u"/home/li/.local/share/brisvane"_s
            << true;
        QTest::newRow("installed, XDG_DATA_HOME empty")
            << u"<programs>"_s << u""_s << u"/home/li"_s << u"/home/li/.local/share/brisvane"_s
            << true;
        // A relative XDG_DATA_HOME is ignored in favour of HOME. The trailing slash on HOME still
        // yields a single separator.
        QTest::newRow("installed, XDG_DATA_HOME relative")
            << u"<programs>"_s << u"data"_s << u"/home/li/"_s << u"/home/li/.local/share/brisvane"_s
            << true;
        // The marker reaches the program folder through the link made at 523 and still counts as
        // installed. The trailing slash on XDG_DATA_HOME is dropped.
        QTest::newRow("installed, the marker names the folder by a link")
            << u"<root>/link/brisvane"_s << u"/data/"_s << QString() << u"/data/brisvane"_s << true;
        // With neither variable set there is no folder; such a choice still counts as per-user.
        QTest::newRow("installed, no XDG_DATA_HOME and no HOME")
            << u"<programs>"_s << QString() << QString() << QString() << true;
    }

    void chooseTheFolder()
    {
        QFETCH(QString, marker);
        QFETCH(QString, dataHome);
        QFETCH(QString, home);
        QFETCH(QString, expected);
        QFETCH(bool, perUser);
        InstalledPrograms installed;
        // Replaces the placeholders in table values with the real temporary paths.
        const auto place = [&](QString text) {
            return text.replace(u"<programs>"_s, installed.programs)
                .replace(u"<root>"_s, installed.root.path());
        };
        QVERIFY(installed.make(place(marker)));
        // A null marker stands for the build tree, so the marker file that make() wrote is
        // removed.
        if (marker.isNull())
            QVERIFY(QFile::remove(installed.programs + u'/' + ApplicationFolder::markerName()));
        // "link" points at "lib", so root/link/brisvane names the program folder by another path.
        QVERIFY(QFile::link(installed.root.filePath(u"lib"_s), installed.root.filePath(u"link"_s)));
        QList<QPair<QString, QString>> variables;
        if (!dataHome.isNull())
            variables.append({ u"XDG_DATA_HOME"_s, dataHome });
        if (!home.isNull())
            variables.append({ u"HOME"_s, home });

        const ApplicationFolder chosen
            = ApplicationFolder::choose(installed.programs, environmentWith(variables));
        QCOMPARE(chosen.folder(), place(expected));
        QCOMPARE(chosen.isPerUser(), perUser);
        QCOMPARE(chosen.programs(), installed.programs);
        // None of the per-user folders chosen here exists yet, so each of them needs laying out.
        QCOMPARE(chosen.needsLayOut(), perUser);
        // An empty folder is refused by prepare with a message naming both variables.
        if (chosen.folder().isEmpty()) {
            QString error;
            QVERIFY(!chosen.prepare(Password, &error));
            QCOMPARE(error,
                u"无法确定应用程序文件夹的位置：环境变量 XDG_DATA_HOME 和 HOME 都没有设置。"_s);
        }
    }

    // The first start lays the folder out complete, with copies of what ships beside the
    // programs; the stores open with the password; nothing else is left beside the folder.
    void firstStartLaysOutTheUsersFolder()
    {
        InstalledPrograms installed;
        QVERIFY(installed.make());
        QTemporaryDir data;
        // "new/share" does not exist yet, so prepare must make its parents as well.
        const QString dataHome = data.filePath(u"new/share"_s);
        const ApplicationFolder chosen = ApplicationFolder::choose(
            installed.programs, environmentWith({ { u"XDG_DATA_HOME"_s, dataHome } }));
        QString error;
        QVERIFY2(chosen.prepare(Password, &error), qPrintable(error));

        const QString folder = dataHome + u"/brisvane"_s;
        // Only the new folder appears beside it: no temporary or partial files remain.
        QCOMPARE(QDir(dataHome).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList { u"brisvane"_s });
        // The order is QString's code-unit order: "MemAid.mdb" comes first because 'M' (0x4D)
        // sorts before 'd' (0x64).
        QCOMPARE(snapshot(folder).keys(),
            QStringList({ u"MemAid.mdb"_s, u"demo-lesson/"_s, u"demo-lesson/lesson.lrc"_s,
                u"letter/"_s, u"letter/a1.wav"_s, u"output/"_s, u"recorder.wav"_s, u"sample.mdb"_s,
                u"tmp/"_s, u"word.mdb"_s }));
        QCOMPARE(readExistingFile(folder + u"/letter/a1.wav"_s), WavHeader::clip(0).toBytes());
        QCOMPARE(readExistingFile(folder + u"/demo-lesson/lesson.lrc"_s),
            QByteArray("[00:01.00]Hello\r\n"));
        // The recorder template is laid out as the same zero-length clip.
        QCOMPARE(readExistingFile(folder + u"/recorder.wav"_s), WavHeader::clip(0).toBytes());
        const WorkFolders folders(folder);
        // Each of the three stores must open with the password given to prepare.
        for (const QString &store :
            { folders.wordStore(), folders.sentenceLibrary(), folders.memoryAidStore() }) {
            RecordStore opened;
            QVERIFY2(opened.open(store, Password), qPrintable(store));
        }
        // Only the user may look into it.
        QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::ReadGroup),
            QFile::Permissions());
        // Once the folder exists it no longer needs laying out.
        QVERIFY(!chosen.needsLayOut());
    }

    // A folder that exists is the user's: a later start (the same or an upgraded program,
    // whatever ships beside it now) changes nothing in it, not even a piece that is missing.
    void anExistingFolderStaysAsItIs()
    {
        InstalledPrograms installed;
        QVERIFY(installed.make());
        QTemporaryDir data;
        const QString folder = data.filePath(u"brisvane"_s);
        QVERIFY(QDir().mkpath(folder + u"/letter"_s));
        // The user's folder lacks pieces a fresh lay-out would make, such as recorder.wav and the
        // stores, and the package now ships b1.wav as well; none of this may be added.
        writeFile(folder + u"/word.mdb"_s, "the user's words");
        writeFile(folder + u"/letter/a1.wav"_s, "the user's own letter clip");
        QVERIFY(QDir().mkpath(folder + u"/output"_s));
        writeFile(folder + u"/output/list.mp3"_s, "an earlier run's output");
        writeFile(installed.programs + u"/letter/b1.wav"_s, "a clip a newer package ships");
        // The snapshot covers the whole data home, so a file added beside the folder would also
        // show.
        const QMap<QString, QByteArray> before = snapshot(data.path());

        const ApplicationFolder chosen = ApplicationFolder::choose(
            installed.programs, environmentWith({ { u"XDG_DATA_HOME"_s, data.path() } }));
        QCOMPARE(chosen.folder(), folder);
        QVERIFY(!chosen.needsLayOut());
        QString error;
        QVERIFY(chosen.prepare(Password, &error));
        QCOMPARE(snapshot(data.path()), before);
    }

    // The build tree's and a copied folder's programs never lay out a user's folder.
    void uninstalledProgramsLeaveTheDataFolderAlone()
    {
        InstalledPrograms installed;
        // The marker names another folder, so these programs are not installed.
        QVERIFY(installed.make(u"/usr/lib/brisvane"_s));
        QTemporaryDir data;
        const ApplicationFolder chosen = ApplicationFolder::choose(
            installed.programs, environmentWith({ { u"XDG_DATA_HOME"_s, data.path() } }));
        const QMap<QString, QByteArray> programsBefore = snapshot(installed.programs);
        QString error;
        QVERIFY(chosen.prepare(Password, &error));
        // The data home stays empty: no folder is made there.
        QVERIFY(snapshot(data.path()).isEmpty());
        // prepare does not write into the program folder either.
        QCOMPARE(snapshot(installed.programs), programsBefore);
    }

    void aFolderThatCannotBeMadeIsReported()
    {
        InstalledPrograms installed;
        QVERIFY(installed.make());
        QTemporaryDir data;
        // A plain file named "share" blocks making "share/more".
        writeFile(data.filePath(u"share"_s), "a file where the folder should go");
        const ApplicationFolder chosen = ApplicationFolder::choose(installed.programs,
            environmentWith({ { u"XDG_DATA_HOME"_s, data.filePath(u"share/more"_s) } }));
        QString error;
        QVERIFY(!chosen.prepare(Password, &error));
        // The message names the application folder first, then on a second line the folder that
        // could not be made.
        QCOMPARE(error,
            u"无法创建应用程序文件夹："_s + data.filePath(u"share/more/brisvane"_s)
                + u"\n无法创建文件夹："_s + data.filePath(u"share/more"_s));
        // A failed lay-out leaves nothing new in the data home.
        QCOMPARE(QDir(data.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList { u"share"_s });
    }

    // What the windows get: the folders, or the message through the prompt and no folders.
    void windowsGetTheFoldersOrTheMessage()
    {
        TemporaryConfigFolder config;
        InstalledPrograms installed;
        QVERIFY(installed.make());
        QTemporaryDir data;
        ScriptedPrompt prompt;
        // programFolders returns no value on failure and reports the message through the prompt.
        const std::optional<WorkFolders> folders = programFolders(
            installed.programs, environmentWith({ { u"XDG_DATA_HOME"_s, data.path() } }), prompt);
        QVERIFY(folders);
        QCOMPARE(folders->app(), data.filePath(u"brisvane"_s));
        QCOMPARE(folders->programs(), installed.programs);
        // On success the prompt is never used.
        QVERIFY(prompt.records().isEmpty());
        // Laid out with the settings' store password.
        RecordStore words;
        // The stores were laid out with the settings' default store password.
        QVERIFY(
            words.open(folders->wordStore(), SettingsStore::defaultText(Setting::StorePassword)));

        writeFile(data.filePath(u"taken"_s), "a file where the folder should go");
        // "taken" is a file, so the folder cannot be made and exactly one critical OK-only message
        // is asked.
        QVERIFY(!programFolders(installed.programs,
            environmentWith({ { u"XDG_DATA_HOME"_s, data.filePath(u"taken"_s) } }), prompt));
        QCOMPARE(prompt.records().size(), 1);
        QCOMPARE(prompt.last()->kind, ScriptedPrompt::Kind::Ask);
        QCOMPARE(prompt.last()->text,
            u"无法创建应用程序文件夹："_s + data.filePath(u"taken/brisvane"_s)
                + u"\n无法创建文件夹："_s + data.filePath(u"taken"_s));
        QCOMPARE(prompt.last()->title, u"错误"_s);
        QCOMPARE(prompt.last()->buttons, PromptButtons::Ok);
        QCOMPARE(prompt.last()->icon, PromptIcon::Critical);
    }

    // The programs themselves, copied into a folder whose marker names it: each command line
    // lays out and works in the user's folder, not beside itself; when the folder cannot be
    // made it says so in Chinese and ends with status 1.
    void installedCommandLinesWorkInTheUsersFolder()
    {
        ProgramFixture fixture;
        InstalledPrograms installed;
        QVERIFY(installed.make());
        // The test clips are replaced by the real shipped files from APP_BIN_DIR.
        QDir(installed.programs + u"/letter"_s).removeRecursively();
        QDir(installed.programs + u"/demo-lesson"_s).removeRecursively();
        // Copies only the files at the top of each shipped folder.
        const auto copyShipped = [&](const QString &name) {
            const QString from = QStringLiteral(APP_BIN_DIR) + u'/' + name;
            QDir().mkpath(installed.programs + u'/' + name);
            for (const QString &file : QDir(from).entryList(QDir::Files))
                QFile::copy(from + u'/' + file, installed.programs + u'/' + name + u'/' + file);
        };
        copyShipped(u"letter"_s);
        copyShipped(u"demo-lesson"_s);
        const QString cli = fixture.install(QStringLiteral(CLI_PROGRAM), installed.programs);
        const QString quorlen
            = fixture.install(QStringLiteral(QUORLEN_PROGRAM), installed.programs);
        // Taken after both programs are installed, so the runs must leave the program folder byte
        // for byte as it was.
        const QMap<QString, QByteArray> programsBefore = snapshot(installed.programs);

        QTemporaryDir data;
        // Returns -1 when the program does not finish within 120000 ms (two minutes) or does not
        // exit normally; only then are the outputs left unread.
        const auto run = [&](const QString &program, const QStringList &arguments,
                             const QString &dataHome, QString *output, QString *errors) {
            QProcess process;
            QProcessEnvironment environment = fixture.environment();
            environment.insert(u"XDG_DATA_HOME"_s, dataHome);
            process.setProcessEnvironment(environment);
            process.start(program, arguments);
            if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
                return -1;
            *output = QString::fromUtf8(process.readAllStandardOutput());
            *errors = QString::fromUtf8(process.readAllStandardError());
            return process.exitCode();
        };
        const QString folder = data.filePath(u"brisvane"_s);
        QString output;
        QString errors;
        // Quorlen first: any program's first start lays the folder out.
        QCOMPARE(
            run(quorlen,
                { u"--import"_s, installed.programs + u"/demo-lesson"_s, u"--lesson"_s, u"Demo"_s },
                data.path(), &output, &errors),
            0);
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
        QCOMPARE(run(cli, { u"self-check"_s }, data.path(), &output, &errors), 0);
        // self-check reports the user's folder as its application folder.
        QVERIFY2(output.contains(u"application folder: "_s + folder + u'\n'), qPrintable(output));
        QVERIFY2(output.contains(u"sentence library: ok, "_s), qPrintable(output));
        // The sentence library is not empty, so its row count differs from 0.
        QVERIFY2(!output.contains(u"sentence library: ok, 0 rows"_s), qPrintable(output));
        // The user's letter folder holds the same clips as the program folder's.
        QCOMPARE(snapshot(folder + u"/letter"_s), snapshot(installed.programs + u"/letter"_s));
        QCOMPARE(snapshot(installed.programs), programsBefore);

        writeFile(data.filePath(u"taken"_s), "a file where the folder should go");
        // When the folder cannot be made, the command line prints the two-line message to standard
        // error and ends with status 1.
        QCOMPARE(run(cli, { u"self-check"_s }, data.filePath(u"taken"_s), &output, &errors), 1);
        QCOMPARE(errors,
            u"无法创建应用程序文件夹："_s + data.filePath(u"taken/brisvane"_s)
                + u"\n无法创建文件夹："_s + data.filePath(u"taken"_s) + u'\n');
        QCOMPARE(
            run(quorlen,
                { u"--import"_s, installed.programs + u"/demo-lesson"_s, u"--lesson"_s, u"Demo"_s },
                data.filePath(u"taken"_s), &output, &errors),
            1);
        // Quorlen fails the same way; only the start of its message is checked.
        QVERIFY2(errors.startsWith(u"无法创建应用程序文件夹："_s), qPrintable(errors));
    }
};

QTEST_GUILESS_MAIN(ApplicationFolderTest)
#include "test_application_folder.moc"

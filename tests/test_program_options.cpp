// What the three command lines share, run as a user would, with no display and no Qt platform
// named: --help and --version, the words and the status of a wrong command line, and that no
// command writes the settings files.

#include "HeadlessRun.h"
#include "ProgramFixture.h"
#include "TestFiles.h"

#include "settings/SettingsStore.h"
#include "store/RecordStore.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Runs the three programs as a user would, each in its own process, and checks what they print,
// their exit status and the settings files they leave behind.
class ProgramOptionsTest : public QObject
{
    Q_OBJECT
private:
    // Configuration folder for the help, version and wrong-command-line runs; QTemporaryDir
    // deletes it when the test object goes.
    QTemporaryDir m_config;
    // An application folder with all three programs in it, for the commands that do their work.
    CliFixture m_programs;

    // Program paths come from build-time macros; any name other than quorlen or morvane gets the
    // brisvane-cli program.
    static QString program(const QString &name)
    {
        if (name == u"quorlen"_s)
            return QStringLiteral(QUORLEN_PROGRAM);
        if (name == u"morvane"_s)
            return QStringLiteral(MORVANE_PROGRAM);
        return QStringLiteral(CLI_PROGRAM);
    }

    // Both settings files that commandsLeaveTheSettingsFilesAlone writes and compares live in this
    // folder.
    QString settingsFolder() const { return m_programs.config.filePath(u"Veskel"_s); }

private Q_SLOTS:
    // Runs once before the first test: the application folder gets the setup and CLI programs, the
    // tone letters, the other two programs and two words.
    void initTestCase()
    {
        QVERIFY(m_programs.layOut(QStringLiteral(SETUP_PROGRAM), QStringLiteral(CLI_PROGRAM)));
        QVERIFY(m_programs.writeToneLetters());
        QVERIFY(QFileInfo::exists(m_programs.install(QStringLiteral(QUORLEN_PROGRAM))));
        QVERIFY(QFileInfo::exists(m_programs.install(QStringLiteral(MORVANE_PROGRAM))));
        RecordStore words;
        // Opened with the default store password, the same one the programs use unless a setting
        // changes it.
        QVERIFY(words.open(m_programs.app.filePath(u"word.mdb"_s),
            SettingsStore::defaultText(Setting::StorePassword)));
        // Two words give list, lookup, export and run something to work on.
        QVERIFY(words.execute(u"INSERT INTO word (id, word, mean, matchclass) VALUES "
                              u"(1, 'apple', '苹果', 0), (2, 'walk', '走', 0)"_s));
    }

    void helpListsEveryOption_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("listed");
        // Text the help must contain somewhere; order and surrounding text are not checked.
        const QStringList cli { u"用法：brisvane-cli"_s, u"self-check"_s, u"list"_s, u"lookup"_s,
            u"import 文件"_s, u"export 文件"_s, u"run"_s, u"--output 文件夹"_s, u"--merge N"_s,
            u"1到999"_s, u"--select all|marked|unmarked"_s, u"--rate 比特率"_s,
            u"16|24|32|40|48|56|64|96|128"_s, u"--no-tags"_s, u"--lrc-encoding gbk|utf8"_s,
            u"--help"_s, u"--version"_s, u"结束状态"_s };
        const QStringList quorlen { u"用法：quorlen"_s, u"--import 文件夹"_s,
            u"--lesson 课文名称"_s, u"--skip-first-line"_s, u"--help"_s, u"--version"_s,
            u"按例句管理"_s, u"结束状态"_s };
        const QStringList morvane { u"用法：morvane 文件夹"_s, u"--chars N"_s, u"大于0的整数"_s,
            u"--speed N"_s, u"大于0的数"_s, u"--replace-backups"_s, u"-h, --help"_s, u"--version"_s,
            u"结束状态"_s };
        QTest::newRow("brisvane-cli") << u"brisvane-cli"_s << cli;
        QTest::newRow("quorlen") << u"quorlen"_s << quorlen;
        QTest::newRow("morvane") << u"morvane"_s << morvane;
    }
    void helpListsEveryOption()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, listed);
        // --help must exit with 0 and print nothing on stderr.
        const HeadlessRun run = runHeadless(program(name), { u"--help"_s }, m_config.path());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.errors, QString());
        for (const QString &text : listed)
            QVERIFY2(run.output.contains(text), qPrintable(text + u" not in:\n"_s + run.output));
    }

    void versionNamesProgramAndVersion_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("brisvane-cli") << u"brisvane-cli"_s;
        QTest::newRow("quorlen") << u"quorlen"_s;
        QTest::newRow("morvane") << u"morvane"_s;
    }
    void versionNamesProgramAndVersion()
    {
        QFETCH(QString, name);
        const HeadlessRun run = runHeadless(program(name), { u"--version"_s }, m_config.path());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.errors, QString());
        // Exact match: the name, one space, the build's version and a newline, with nothing else
        // on stdout.
        QCOMPARE(run.output, name + u' ' + QStringLiteral(PROJECT_VERSION) + u'\n');
    }

    // A wrong command line: one line saying what is wrong, naming the option and what it takes,
    // then the usage; status 2 and nothing on stdout.
    void wrongCommandLineIsNamed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const auto row
            = [](const char *title, const QString &name, const QStringList &arguments,
                  const QString &message) { QTest::newRow(title) << name << arguments << message; };
        const QString cli = u"brisvane-cli"_s;
        // Each row gives the command line and the single line that must open stderr.
        row("cli: no command", cli, {}, u"缺少命令"_s);
        row("cli: unknown command", cli, { u"frobnicate"_s }, u"未知的命令：frobnicate"_s);
        row("cli: unknown option", cli, { u"run"_s, u"--fast"_s }, u"未知的选项：--fast"_s);
        row("cli: unknown option of a word command", cli, { u"list"_s, u"-x"_s },
            u"未知的选项：-x"_s);
        row("cli: merge out of range", cli, { u"run"_s, u"--merge"_s, u"1000"_s },
            u"选项 --merge 的值“1000”无效，应为：1到999的整数"_s);
        // A value joined with "=" is checked the same way as one given as the next argument.
        row("cli: merge not a number", cli, { u"run"_s, u"--merge=ten"_s },
            u"选项 --merge 的值“ten”无效，应为：1到999的整数"_s);
        row("cli: rate not offered", cli, { u"run"_s, u"--rate"_s, u"33"_s },
            u"选项 --rate 的值“33”无效，应为：16|24|32|40|48|56|64|96|128"_s);
        row("cli: unknown selection", cli, { u"run"_s, u"--select"_s, u"some"_s },
            u"选项 --select 的值“some”无效，应为：all|marked|unmarked"_s);
        row("cli: LRC encoding not offered", cli, { u"run"_s, u"--lrc-encoding"_s, u"latin1"_s },
            u"选项 --lrc-encoding 的值“latin1”无效，应为：gbk|utf8"_s);
        row("cli: missing value", cli, { u"run"_s, u"--merge"_s },
            u"选项 --merge 缺少值，应为：1到999的整数"_s);
        // An option name where a value is expected counts as a missing value; it is not taken as
        // the value.
        row("cli: option where the value belongs", cli, { u"run"_s, u"--output"_s, u"--no-tags"_s },
            u"选项 --output 缺少值，应为：文件夹"_s);
        // A switch given a value with "=" is rejected.
        row("cli: value of a switch", cli, { u"run"_s, u"--no-tags=1"_s },
            u"选项 --no-tags 不带值"_s);
        row("cli: import without a file", cli, { u"import"_s }, u"缺少参数：文件"_s);
        row("cli: extra argument", cli, { u"lookup"_s, u"now"_s }, u"多余的参数：now"_s);
        row("cli: extra argument of a run", cli, { u"run"_s, u"out"_s }, u"多余的参数：out"_s);

        const QString quorlen = u"quorlen"_s;
        // Whether --import is followed by another option or ends the line, the message is the
        // same.
        row("quorlen: option where the folder belongs", quorlen,
            { u"--import"_s, u"--lesson"_s, u"x"_s }, u"选项 --import 缺少值，应为：文件夹"_s);
        row("quorlen: no folder", quorlen, { u"--lesson"_s, u"x"_s, u"--import"_s },
            u"选项 --import 缺少值，应为：文件夹"_s);
        row("quorlen: no import", quorlen, { u"--lesson"_s, u"x"_s },
            u"缺少选项：--import 文件夹"_s);
        row("quorlen: no lesson", quorlen, { u"--import"_s, u"."_s },
            u"缺少选项：--lesson 课文名称"_s);
        // The folder is checked for existence only after the arguments have parsed.
        row("quorlen: no such folder", quorlen,
            { u"--import"_s, u"no/such/folder"_s, u"--lesson"_s, u"x"_s },
            u"文件夹不存在：no/such/folder"_s);
        row("quorlen: unknown option", quorlen, { u"--bogus"_s }, u"未知的选项：--bogus"_s);
        row("quorlen: extra argument", quorlen,
            { u"--import"_s, u"."_s, u"--lesson"_s, u"x"_s, u"more"_s }, u"多余的参数：more"_s);

        const QString morvane = u"morvane"_s;
        row("morvane: no folder", morvane, { u"--replace-backups"_s }, u"缺少参数：文件夹"_s);
        row("morvane: no such folder", morvane, { u"no/such/folder"_s },
            u"文件夹不存在：no/such/folder"_s);
        row("morvane: two folders", morvane, { u"."_s, u"b"_s }, u"多余的参数：b"_s);
        row("morvane: chars of 0", morvane, { u"--chars"_s, u"0"_s, u"."_s },
            u"选项 --chars 的值“0”无效，应为：大于0的整数"_s);
        row("morvane: speed not a number", morvane, { u"--speed"_s, u"fast"_s, u"."_s },
            u"选项 --speed 的值“fast”无效，应为：大于0的数"_s);
        row("morvane: missing value", morvane, { u"."_s, u"--chars"_s },
            u"选项 --chars 缺少值，应为：大于0的整数"_s);
        row("morvane: unknown option", morvane, { u"--fast"_s, u"."_s }, u"未知的选项：--fast"_s);
    }
    void wrongCommandLineIsNamed()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const HeadlessRun help = runHeadless(program(name), { u"--help"_s }, m_config.path());
        // The usage is taken from a --help run, so the check does not depend on the exact usage
        // text.
        QVERIFY(help.output.startsWith(u"用法："_s));
        const HeadlessRun run = runHeadless(program(name), arguments, m_config.path());
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.output, QString());
        // stderr must be the message, a newline, then the whole help text byte for byte, after
        // status 2 and an empty stdout.
        QCOMPARE(run.errors, message + u'\n' + help.output);
    }

    // The command lines change no setting: a settings file whose values start-up corrects in
    // memory (out of range, not a number, a voice the engine lacks, an index that is gone) is
    // left byte for byte as it was, and none is made where there was none.
    void commandsLeaveTheSettingsFilesAlone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        const auto row = [](const char *title, const QString &name, const QStringList &arguments,
                             int status) { QTest::newRow(title) << name << arguments << status; };
        const QString cli = u"brisvane-cli"_s;
        row("cli self-check", cli, { u"self-check"_s }, 0);
        row("cli list", cli, { u"list"_s }, 0);
        row("cli import", cli, { u"import"_s, u"APP/words.txt"_s }, 0);
        row("cli export", cli, { u"export"_s, u"APP/exported.txt"_s }, 0);
        row("cli lookup", cli, { u"lookup"_s }, 0);
        row("cli run", cli, { u"run"_s, u"--merge"_s, u"5"_s, u"--output"_s, u"APP/out"_s }, 0);
        // A run refused with status 2 must leave the settings alone as well.
        row("cli wrong run", cli, { u"run"_s, u"--merge"_s, u"0"_s }, 2);
        row("quorlen import", u"quorlen"_s,
            { u"--import"_s, u"APP/lesson"_s, u"--lesson"_s, u"L"_s }, 0);
        row("morvane", u"morvane"_s, { u"APP/lesson"_s }, 0);
    }
    void commandsLeaveTheSettingsFilesAlone()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        const QString app = m_programs.app.path();
        // "APP" in the arguments stands for the application folder laid out in initTestCase.
        arguments.replaceInStrings(u"APP"_s, app);
        // Input for the CLI import command.
        writeFile(app + u"/words.txt"_s, "pear=li\r\n");
        QVERIFY(QDir(app).mkpath(u"lesson"_s));
        // A lesson folder with one LRC file, used by both quorlen and morvane.
        writeFile(app + u"/lesson/a.lrc"_s,
            "[00:01.00]This line is long enough to be split.\r\n[00:04.00]\r\n");
        const QString installed = app + u'/' + name;

        // Every value here is one start-up must correct, so a program that saved its settings
        // would change these bytes; the comment line and the CRLF endings must also come back
        // unchanged.
        const QByteArray mainKey("; set by hand\r\nEnTTSRate=99999999999999999999\r\n"
                                 "ChTTSRate=-50\r\nMergeNum=abc\r\nDispMode=9\r\nMp3Rate=99\r\n"
                                 "WordTimes=-3\r\nVOICE1=No Such Voice\r\nLrcEncoding=latin1\r\n");
        const QByteArray makerKey("IDX=/no/such/index.idx\r\n");
        // Started from an empty folder so that only the two files written here exist before the
        // run.
        QVERIFY(QDir(settingsFolder()).removeRecursively());
        QVERIFY(QDir().mkpath(settingsFolder()));
        writeFile(settingsFolder() + u"/Tarnwick.conf"_s, mainKey);
        writeFile(settingsFolder() + u"/Veskel.conf"_s, makerKey);
        QString out, errors;
        QCOMPARE(m_programs.run(installed, arguments, &out, &errors), status);
        QCOMPARE(readExistingFile(settingsFolder() + u"/Tarnwick.conf"_s), mainKey);
        QCOMPARE(readExistingFile(settingsFolder() + u"/Veskel.conf"_s), makerKey);
        // No other file, such as a backup or a new settings file, may appear next to the two.
        QCOMPARE(QDir(settingsFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            (QStringList { u"Tarnwick.conf"_s, u"Veskel.conf"_s }));

        // Second pass: with no settings folder at all, the same command must not create one.
        QVERIFY(QDir(settingsFolder()).removeRecursively());
        QCOMPARE(m_programs.run(installed, arguments, &out, &errors), status);
        QVERIFY2(!QFileInfo::exists(settingsFolder()), qPrintable(out + errors));
    }
};

QTEST_GUILESS_MAIN(ProgramOptionsTest)
#include "test_program_options.moc"

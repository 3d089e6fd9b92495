// --help and --version of the command lines, run as a user would, with no display and no Qt
// platform named: neither may need a window system, and both succeed with status 0.

#include "HeadlessRun.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class ProgramOptionsTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_config;

private Q_SLOTS:
    void helpListsEveryOption_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("listed");
        const QStringList cli { u"usage: brisvane-cli"_s, u"self-check"_s, u"list"_s, u"lookup"_s,
            u"import FILE"_s, u"export FILE"_s, u"run"_s, u"--output FOLDER"_s, u"--merge N"_s,
            u"1 to 999"_s, u"--select all|marked|unmarked"_s, u"--rate KBPS"_s,
            u"16|24|32|40|48|56|64|96|128"_s, u"--no-tags"_s, u"--lrc-encoding gbk|utf8"_s,
            u"--help"_s, u"--version"_s };
        const QStringList quorlen { u"用法：quorlen"_s, u"--import 文件夹"_s,
            u"--lesson 课文名称"_s, u"--skip-first-line"_s, u"--help"_s, u"--version"_s,
            u"按例句管理"_s };
        const QStringList morvane { u"morvane"_s, u"FOLDER"_s, u"--chars <N>"_s,
            u"a whole number > 0"_s, u"--speed <N>"_s, u"per second, > 0"_s, u"--replace-backups"_s,
            u"--help"_s, u"--version"_s };
        QTest::newRow("brisvane-cli") << QStringLiteral(CLI_PROGRAM) << cli;
        QTest::newRow("quorlen") << QStringLiteral(QUORLEN_PROGRAM) << quorlen;
        QTest::newRow("morvane") << QStringLiteral(MORVANE_PROGRAM) << morvane;
    }
    void helpListsEveryOption()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, listed);
        const HeadlessRun run = runHeadless(program, { u"--help"_s }, m_config.path());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.errors, QString());
        for (const QString &text : listed)
            QVERIFY2(run.output.contains(text), qPrintable(text + u" not in:\n"_s + run.output));
    }

    void versionNamesProgramAndVersion_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("name");
        QTest::newRow("brisvane-cli") << QStringLiteral(CLI_PROGRAM) << u"brisvane-cli"_s;
        QTest::newRow("quorlen") << QStringLiteral(QUORLEN_PROGRAM) << u"quorlen"_s;
        QTest::newRow("morvane") << QStringLiteral(MORVANE_PROGRAM) << u"morvane"_s;
    }
    void versionNamesProgramAndVersion()
    {
        QFETCH(QString, program);
        QFETCH(QString, name);
        const HeadlessRun run = runHeadless(program, { u"--version"_s }, m_config.path());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.errors, QString());
        QCOMPARE(run.output, name + u' ' + QStringLiteral(PROJECT_VERSION) + u'\n');
    }
};

QTEST_GUILESS_MAIN(ProgramOptionsTest)
#include "test_program_options.moc"

// A run of 300 words while other programs start and end in the same application folder: a
// refused second run, `list`, and the window's start and exit. The run must write exactly what
// a lone run writes, and tmp/ must be empty when all have ended.

#include "ProgramFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

// Every file under `folder` by its relative path, with its bytes.
QMap<QString, QByteArray> filesUnder(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(folder).relativeFilePath(file.fileName()), file.readAll());
    }
    return files;
}

// The program folders under tmp/ that hold a file named like `pattern`.
QStringList scratchFiles(const QString &tmp, const QString &pattern)
{
    QStringList found;
    QDirIterator it(tmp, { pattern }, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

QStringList scratchFolders(const QString &tmp)
{
    return QDir(tmp).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
}

bool waitFor(const std::function<bool()> &condition, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QTest::qWait(20);
    }
    return true;
}

} // namespace

class RunBesideTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_words;

    // An application folder with 300 words and tone letters, the window program beside.
    // Each word without its meaning: what the test needs is many batch files and a run long
    // enough for its neighbours, not long words (the sanitizer build runs this too).
    bool prepare(CliFixture &cli)
    {
        if (!cli.layOut(QStringLiteral(SETUP_PROGRAM), QStringLiteral(CLI_PROGRAM))
            || !cli.writeToneLetters())
            return false;
        const QString settings = cli.config.filePath(u"Veskel/Tarnwick.conf"_s);
        QDir().mkpath(QFileInfo(settings).path());
        QFile file(settings);
        if (!file.open(QIODevice::WriteOnly) || file.write("Mean=0\n") < 0)
            return false;
        file.close();
        cli.install(QStringLiteral(BRISVANE_PROGRAM));
        QString output;
        return cli.run({ u"import"_s, m_words.filePath(u"words.txt"_s) }, &output) == 0
            && output.contains(u"imported 300 words"_s);
    }

    static QStringList runArguments(const CliFixture &cli)
    {
        return { u"run"_s, u"--merge"_s, u"20"_s, u"--output"_s, cli.app.filePath(u"out"_s) };
    }

    // Starts a run in the background and waits until it writes batch files: the moment a
    // neighbour's cleaning once removed them.
    static bool startRun(const CliFixture &cli, QProcess &run)
    {
        run.setProcessEnvironment(cli.environment());
        run.start(cli.cli, runArguments(cli));
        const QString tmp = cli.app.filePath(u"tmp"_s);
        return waitFor([&] { return !scratchFiles(tmp, u"~batch*.wav"_s).isEmpty(); }, 60000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QFile list(m_words.filePath(u"words.txt"_s));
        QVERIFY(list.open(QIODevice::WriteOnly));
        for (int i = 0; i < 300; ++i) {
            // Distinct words of letters only: "word" and a number spelled in letters.
            QString word = u"word"_s;
            for (int n = i; n > 0 || word.size() == 4; n /= 26)
                word += QChar(u'a' + n % 26);
            list.write(u"%1=n. 词%2--The %1 is here.这是词%2。\n"_s.arg(word).arg(i).toUtf8());
        }
    }

    void othersBesideARunChangeNothing()
    {
        CliFixture lone;
        QVERIFY(prepare(lone));
        QProcess alone;
        alone.setProcessEnvironment(lone.environment());
        alone.start(lone.cli, runArguments(lone));
        QVERIFY(alone.waitForFinished(600000));
        QCOMPARE(alone.exitCode(), 0);
        const QMap<QString, QByteArray> expected = filesUnder(lone.app.filePath(u"out"_s));
        QCOMPARE(expected.size(), 30);

        CliFixture shared;
        QVERIFY(prepare(shared));
        const QString tmp = shared.app.filePath(u"tmp"_s);
        QProcess run;
        QVERIFY2(startRun(shared, run), "the run never wrote a batch file");

        QString output, errors;
        QCOMPARE(shared.run(runArguments(shared), &output, &errors), 1);
        QVERIFY2(errors.contains(u"另一个生成任务正在使用此程序文件夹"_s), qPrintable(errors));
        QCOMPARE(shared.run({ u"list"_s }, &output), 0);
        QCOMPARE(output.count(u'\n'), 300);

        QProcess window;
        window.setProcessEnvironment(shared.environment());
        window.start(shared.app.filePath(u"brisvane"_s));
        // The window has started once it has its own working folder beside the run's.
        QVERIFY(waitFor([&] { return scratchFolders(tmp).size() == 2; }, 60000));
        QTest::qWait(500);
        ::kill(pid_t(window.processId()), SIGTERM);
        QVERIFY(window.waitForFinished(60000));
        QCOMPARE(window.exitStatus(), QProcess::NormalExit);
        QCOMPARE(window.exitCode(), 0);

        QVERIFY2(run.state() == QProcess::Running,
            "the run ended before its neighbours did; the test shows nothing");
        QVERIFY(run.waitForFinished(600000));
        const QString runErrors = QString::fromUtf8(run.readAllStandardError());
        QVERIFY2(run.exitCode() == 0, qPrintable(runErrors.right(400)));
        const QMap<QString, QByteArray> written = filesUnder(shared.app.filePath(u"out"_s));
        QCOMPARE(written.keys(), expected.keys());
        for (const QString &name : expected.keys())
            QVERIFY2(written.value(name) == expected.value(name), qPrintable(name));
        // Every working file went with its program.
        QVERIFY(filesUnder(tmp).isEmpty());
        QCOMPARE(scratchFolders(tmp), QStringList());
    }

    // A program killed in the middle of its work leaves its folder; the next program to start
    // removes it, and never the folder of one still at work.
    void leftoversOfAKilledRunGo()
    {
        CliFixture cli;
        QVERIFY(prepare(cli));
        const QString tmp = cli.app.filePath(u"tmp"_s);
        QProcess killed;
        QVERIFY(startRun(cli, killed));
        killed.kill();
        QVERIFY(killed.waitForFinished(10000));
        QCOMPARE(scratchFolders(tmp).size(), 1);
        const QString left = scratchFolders(tmp).first();

        QProcess window;
        window.setProcessEnvironment(cli.environment());
        window.start(cli.app.filePath(u"brisvane"_s));
        QVERIFY(waitFor(
            [&] {
                const QStringList folders = scratchFolders(tmp);
                return folders.size() == 1 && folders.first() != left;
            },
            60000));
        // The window's own folder stays while it runs, however a list ends meanwhile.
        QString output;
        QCOMPARE(cli.run({ u"list"_s }, &output), 0);
        QCOMPARE(scratchFolders(tmp).size(), 1);
        ::kill(pid_t(window.processId()), SIGTERM);
        QVERIFY(window.waitForFinished(60000));
        QCOMPARE(scratchFolders(tmp), QStringList());
        // The killed run's lock stays for the next run to take over; taking it to clean up
        // would refuse a run starting at that moment.
        QCOMPARE(filesUnder(tmp).keys(), QStringList { u"~run.lock"_s });
    }
};

QTEST_GUILESS_MAIN(RunBesideTest)
#include "test_run_beside.moc"

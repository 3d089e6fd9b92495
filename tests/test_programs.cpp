// Black-box tests of Brisvane's programs, run on a freshly laid-out application folder.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Copies a built program into `folder` so that it takes that folder as its application folder.
QString installProgram(const QString &program, const QString &folder)
{
    const QString target = folder + u'/' + QFileInfo(program).fileName();
    QFile::copy(program, target);
    return target;
}

} // namespace

class ProgramsTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_config;
    QTemporaryDir m_app;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"XDG_CONFIG_HOME"_qs, m_config.path());
        env.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
        return env;
    }

    int run(const QString &program, const QStringList &args, QString *output = nullptr)
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(program, args);
        if (!process.waitForFinished(60000))
            return -1;
        if (output)
            *output = QString::fromUtf8(process.readAllStandardOutput());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(run(QStringLiteral(SETUP_PROGRAM), {m_app.path()}), 0);
        for (const char *path : {"word.mdb", "sample.mdb", "MemAid.mdb", "letter", "output", "tmp"})
            QVERIFY2(QFileInfo::exists(m_app.filePath(QLatin1String(path))), path);
    }

    void setupLeavesExistingStoresAlone()
    {
        const QByteArray before = [&] {
            QFile file(m_app.filePath(u"word.mdb"_qs));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        QCOMPARE(run(QStringLiteral(SETUP_PROGRAM), {m_app.path()}), 0);
        QFile file(m_app.filePath(u"word.mdb"_qs));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    void selfCheckReportsTheFolder()
    {
        const QString cli = installProgram(QStringLiteral(CLI_PROGRAM), m_app.path());
        QString output;
        QCOMPARE(run(cli, {u"self-check"_qs}, &output), 0);
        QVERIFY2(output.contains(u"self-check passed"_qs), qPrintable(output));
        QVERIFY(!output.contains(u"Rq7vLm2pXz9tBn4wKc6s"_qs));

        QTemporaryDir empty;
        const QString lonely = installProgram(QStringLiteral(CLI_PROGRAM), empty.path());
        QCOMPARE(run(lonely, {u"self-check"_qs}, &output), 1);
        QVERIFY(output.contains(u"MISSING"_qs));
    }

    void brisvaneStartsAndExitsCleanly()
    {
        const QString brisvane = installProgram(QStringLiteral(BRISVANE_PROGRAM), m_app.path());
        QDir(m_app.filePath(u"tmp"_qs)).removeRecursively();
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(brisvane, {});
        QVERIFY(process.waitForStarted());
        // The tmp folder is made near the end of start-up.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_app.filePath(u"tmp"_qs)), 20000);
        QTest::qWait(300);
        QCOMPARE(process.state(), QProcess::Running);
        process.terminate();
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        // The exit steps ran: the settings written at exit are in the file.
        QFile settings(m_config.filePath(u"Veskel/Tarnwick.conf"_qs));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        const QByteArray stored = settings.readAll().toLower();
        QVERIFY2(stored.contains("mergenum=25"), stored.constData());
        QVERIFY(stored.contains("spell=1"));
    }
};

QTEST_GUILESS_MAIN(ProgramsTest)
#include "test_programs.moc"

// Black-box tests of Brisvane's programs, run on a freshly laid-out application folder.

#include "ProgramFixture.h"
#include "TestFiles.h"
#include "base/WavHeader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class ProgramsTest : public QObject
{
    Q_OBJECT
private:
    ProgramFixture m_folders;
    QTemporaryDir &m_config = m_folders.config;
    QTemporaryDir &m_app = m_folders.app;

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(m_folders.run(QStringLiteral(SETUP_PROGRAM), { m_app.path() }), 0);
        for (const char *path :
            { "word.mdb", "sample.mdb", "MemAid.mdb", "letter", "output", "tmp", "recorder.wav" })
            QVERIFY2(QFileInfo::exists(m_app.filePath(QLatin1String(path))), path);
    }

    void setupLeavesExistingStoresAlone()
    {
        const QByteArray before = readFile(m_app.filePath(u"word.mdb"_qs));
        QCOMPARE(m_folders.run(QStringLiteral(SETUP_PROGRAM), { m_app.path() }), 0);
        QCOMPARE(readFile(m_app.filePath(u"word.mdb"_qs)), before);
    }

    // Recordings take the template's format; a template the user put there stays.
    void setupLaysOutTheRecordingTemplate()
    {
        const QString recorderTemplate = m_app.filePath(u"recorder.wav"_qs);
        QCOMPARE(readFile(recorderTemplate), WavHeader::clip(0).toBytes());
        const QByteArray own = WavHeader::pcm(44100, 2, 16, 0).toBytes();
        writeFile(recorderTemplate, own);
        QCOMPARE(m_folders.run(QStringLiteral(SETUP_PROGRAM), { m_app.path() }), 0);
        QCOMPARE(readFile(recorderTemplate), own);
        QFile::remove(recorderTemplate);
        QCOMPARE(m_folders.run(QStringLiteral(SETUP_PROGRAM), { m_app.path() }), 0);
    }

    void selfCheckReportsTheFolder()
    {
        const QString cli = m_folders.install(QStringLiteral(CLI_PROGRAM));
        QString output;
        QCOMPARE(m_folders.run(cli, { u"self-check"_qs }, &output), 0);
        QVERIFY2(output.contains(u"self-check passed"_qs), qPrintable(output));
        QVERIFY(!output.contains(u"Rq7vLm2pXz9tBn4wKc6s"_qs));

        QTemporaryDir empty;
        const QString lonely = m_folders.install(QStringLiteral(CLI_PROGRAM), empty.path());
        QCOMPARE(m_folders.run(lonely, { u"self-check"_qs }, &output), 1);
        QVERIFY(output.contains(u"MISSING"_qs));
    }

    void brisvaneStartsAndExitsCleanly()
    {
        const QString brisvane = m_folders.install(QStringLiteral(BRISVANE_PROGRAM));
        QDir(m_app.filePath(u"tmp"_qs)).removeRecursively();
        QProcess process;
        process.setProcessEnvironment(m_folders.environment());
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

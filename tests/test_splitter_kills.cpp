#include "HeadlessRun.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

constexpr int Files = 600;

QString nameOf(int file)
{
    return u"f%1.lrc"_s.arg(file, 3, 10, QChar(u'0'));
}

QByteArray originalOf(int file)
{
    QByteArray text;
    for (int line = 0; line < 12; ++line)
        text += "[00:" + QByteArray::number(line * 4).rightJustified(2, '0') + ".00]Line "
            + QByteArray::number(line) + " of file " + QByteArray::number(file)
            + " is long enough to be cut.\r\n";
    return text;
}

void writeOriginals(const QDir &folder)
{
    for (int file = 0; file < Files; ++file)
        writeFile(folder.filePath(nameOf(file)), originalOf(file));
}

QProcessEnvironment headlessEnvironment(const QString &configFolder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(name));
    environment.insert(u"XDG_CONFIG_HOME"_s, configFolder);
    return environment;
}

QStringList arguments(const QString &folder)
{
    return { u"--chars"_s, u"16"_s, folder };
}

} // namespace

// Morvane killed (SIGKILL) at many moments of a folder: whatever the moment, every file is under
// its own name, as it was or completely split, and the next run finishes the folder.
class SplitterKillTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void killedAnywhereLosesNoFile()
    {
        QTemporaryDir config;
        QTemporaryDir reference;
        QVERIFY(config.isValid() && reference.isValid());
        writeOriginals(QDir(reference.path()));
        QCOMPARE(
            runHeadless(QStringLiteral(MORVANE_PROGRAM), arguments(reference.path()), config.path())
                .exitCode,
            0);
        QList<QByteArray> split;
        for (int file = 0; file < Files; ++file) {
            split << readExistingFile(QDir(reference.path()).filePath(nameOf(file)));
            QVERIFY(split.last() != originalOf(file));
        }

        // Killed once this many files were reported, then after this many microseconds more:
        // during start-up, and in every step of a file (reading, writing, the backup, the
        // rename), as far as the delays fall.
        const QList<QPair<int, int>> moments { { 0, 0 }, { 0, 20000 }, { 0, 80000 }, { 0, 150000 },
            { 0, 250000 }, { 0, 400000 }, { 1, 1500 }, { 5, 3000 }, { 20, 800 }, { 60, 5000 },
            { 150, 2000 }, { 280, 300 }, { 450, 1200 }, { 590, 400 } };
        int unsplitAfterKills = 0;
        for (const auto &[lines, micros] : moments) {
            const QString round = u"after %1 files and %2 µs"_s.arg(lines).arg(micros);
            QTemporaryDir dir;
            QVERIFY(dir.isValid());
            const QDir folder(dir.path());
            writeOriginals(folder);

            // Two kills in a row on the same folder, then a run to the end.
            for (int kill = 0; kill < 2; ++kill) {
                QProcess process;
                process.setProcessEnvironment(headlessEnvironment(config.path()));
                process.start(QStringLiteral(MORVANE_PROGRAM), arguments(dir.path()));
                QVERIFY(process.waitForStarted());
                QByteArray output;
                while (output.count('\n') < lines && process.state() == QProcess::Running) {
                    process.waitForReadyRead(1000);
                    output += process.readAllStandardOutput();
                }
                QThread::usleep(micros);
                process.kill();
                QVERIFY(process.waitForFinished());

                for (int file = 0; file < Files; ++file) {
                    const QString path = folder.filePath(nameOf(file));
                    const QString why = round + u": "_s + nameOf(file);
                    QVERIFY2(QFile::exists(path), qPrintable(why));
                    const QByteArray now = readExistingFile(path);
                    QVERIFY2(now == originalOf(file) || now == split[file], qPrintable(why));
                    if (now == split[file])
                        QVERIFY2(readExistingFile(path + u".bak"_s) == originalOf(file),
                            qPrintable(why));
                    else
                        ++unsplitAfterKills;
                    // A backup is the original, whole, whenever there is one.
                    if (QFile::exists(path + u".bak"_s))
                        QVERIFY2(readExistingFile(path + u".bak"_s) == originalOf(file),
                            qPrintable(why));
                }
            }

            const HeadlessRun again = runHeadless(
                QStringLiteral(MORVANE_PROGRAM), arguments(dir.path()), config.path());
            QCOMPARE(again.exitCode, 0);
            QCOMPARE(again.lines().size(), Files);
            for (const QString &line : again.lines())
                QVERIFY2(line.startsWith(u"split: "_s) || line.startsWith(u"skipped: "_s),
                    qPrintable(round + u": "_s + line));
            for (int file = 0; file < Files; ++file) {
                const QString path = folder.filePath(nameOf(file));
                const QString why = round + u": "_s + nameOf(file);
                QVERIFY2(readExistingFile(path) == split[file], qPrintable(why));
                QVERIFY2(readExistingFile(path + u".bak"_s) == originalOf(file), qPrintable(why));
            }
            // Nothing else: no new text or copy left behind by a killed run.
            QCOMPARE(
                folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
                2 * Files);
        }
        // Some kills came before the end of the folder.
        QVERIFY(unsplitAfterKills > 0);
    }
};

QTEST_GUILESS_MAIN(SplitterKillTest)
#include "test_splitter_kills.moc"

/*
 * Runs the quorlen command line as a separate process on an application folder laid out by the
 * setup program, with no display available. It then checks the exit code, the lines on standard
 * output, standard error, and the rows left in the application folder's sample.mdb library.
 * QuorlenFixture writes lesson folders of LRC files, and count opens the library afresh for each
 * query, so every count sees what the finished runs stored. The tests cover repeated and
 * concurrent imports, undecodable recordings, text encodings, wrong command lines and failure
 * exits.
 */
#include "ProgramFixture.h"
#include "TestFiles.h"

#include "platform/AnsiText.h"
#include "settings/SettingsStore.h"
#include "store/RecordSet.h"
#include "store/RecordStore.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The outcome of one quorlen run.
struct Run
{
    // Stays -1 when the run did not finish within the time limit or did not exit normally; the
    // other members are then left empty.
    int exitCode = -1;
    QStringList lines;
    QString errors;
};

// Three timed lines, the last with no text. The tests count this file as three sentences, or two
// when the first line is skipped.
const QByteArray ThreeLines("[00:01.00]Hello\r\n[00:02.50]World\r\n[00:04.00]\r\n");

// The application folder laid out with quorlen in it, run with no display at all.
class QuorlenFixture : public ProgramFixture
{
public:
    QString program;
    QTemporaryDir lessons;

    // layOut must succeed before any other call: it fills program, and the lesson files go under
    // the temporary lessons folder.
    bool layOut()
    {
        program = layOutWith(QStringLiteral(SETUP_PROGRAM), QStringLiteral(QUORLEN_PROGRAM));
        return QFileInfo::exists(program) && lessons.isValid();
    }

    Run quorlen(const QStringList &arguments) const
    {
        QProcess process;
        QProcessEnvironment env = environment();
        // Removing every display variable makes quorlen run without a windowing platform, as the
        // command line must.
        for (const QString &name : { u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s })
            env.remove(name);
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        Run run;
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return run;
        run.exitCode = process.exitCode();
        run.lines
            = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        run.errors = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    // A lesson folder with LRC files of the given contents.
    QString lessonFolder(const QString &name, const QList<QPair<QString, QByteArray>> &files) const
    {
        const QString folder = lessons.filePath(name);
        QDir().mkpath(folder);
        // Every file is written into the same lesson folder, which is created first so that the
        // writes have a parent.
        for (const auto &[file, content] : files)
            writeFile(folder + u'/' + file, content);
        return folder;
    }

    // Count of rows of a query on the application folder's library.
    int count(const QString &sql, const QVariantList &values = {}) const
    {
        // A new store on every call, opened with the default store password. Both a failed open
        // and a failed query give -1, which can never equal a real count.
        RecordStore library;
        if (!library.open(
                app.filePath(u"sample.mdb"_s), SettingsStore::defaultText(Setting::StorePassword)))
            return -1;
        std::unique_ptr<RecordSet> rows = library.openRecordSet(sql, values);
        return rows ? rows->RecordCount() : -1;
    }
};

} // namespace

class QuorlenCommandLineTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The recording for each LRC file is the file of the same name ending in .mp3. a.lrc's
    // sentences are therefore stored with file set to FOLDER/a.mp3, even though no .mp3 exists.
    void importsAFolderOnceAndJoinsTheLessonLater()
    {
        QuorlenFixture fixture;
        QVERIFY(fixture.layOut());
        const QString folder = fixture.lessonFolder(u"Unit 1"_s,
            { { u"a.lrc"_s, ThreeLines }, { u"b.lrc"_s, "[00:01.00]One\r\n[00:02.00]Two" } });

        Run run = fixture.quorlen({ u"--import"_s, folder, u"--lesson"_s, u"Unit 1"_s });
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.errors, QString());
        QCOMPARE(run.lines,
            (QStringList { u"新添加课程：Unit 1（编号 1）"_s, u"a.lrc：添加 3 条例句"_s,
                u"b.lrc：添加 2 条例句"_s, u"例句添加完成！共 5 条例句。"_s }));
        QCOMPARE(fixture.count(u"Select * from ludra where file=?"_s, { folder + u"/a.mp3"_s }), 3);

        // Again: every recording is in the library; nothing is added.
        run = fixture.quorlen({ u"--import"_s, folder, u"--lesson"_s, u"Unit 1"_s });
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.lines,
            (QStringList { u"已在例句库中，跳过："_s + folder + u"/a.mp3"_s,
                u"已在例句库中，跳过："_s + folder + u"/b.mp3"_s, u"没有需要导入的LRC文件。"_s }));
        // 5 = 3 sentences from a.lrc plus 2 from b.lrc, so the second run added none.
        QCOMPARE(fixture.count(u"Select * from ludra"_s), 5);

        // A new file joins the lesson of that name, without its first line.
        writeFile(folder + u"/c.lrc"_s, ThreeLines);
        // With --skip-first-line, the three lines of c.lrc give 2 sentences.
        run = fixture.quorlen(
            { u"--skip-first-line"_s, u"--import"_s, folder, u"--lesson"_s, u"Unit 1"_s });
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.lines,
            (QStringList { u"已在例句库中，跳过："_s + folder + u"/a.mp3"_s,
                u"已在例句库中，跳过："_s + folder + u"/b.mp3"_s,
                u"导入到现有的课程：Unit 1（编号 1）"_s, u"c.lrc：添加 2 条例句"_s,
                u"例句添加完成！共 2 条例句。"_s }));
        // One book shows that c.lrc joined the existing lesson instead of creating a second one.
        // Its 7 rows are 3 + 2 + 2.
        QCOMPARE(fixture.count(u"Select * from book"_s), 1);
        QCOMPARE(fixture.count(u"Select * from ludra where book=1"_s), 7);
    }

    // The window and the command line, or two command lines, importing one folder at once.
    void twoImportsAtOnceStoreEachFileOnce()
    {
        QuorlenFixture fixture;
        QVERIFY(fixture.layOut());
        QList<QPair<QString, QByteArray>> files;
        // Zero-padding the names (f00 to f39) makes their string order match the order they were
        // created in, so the sorted list of added files can be compared directly.
        for (int i = 0; i < 40; ++i)
            files.append({ u"f%1.lrc"_s.arg(i, 2, 10, QChar(u'0')), ThreeLines });
        const QString folder = fixture.lessonFolder(u"Unit 1"_s, files);

        QProcess runs[2];
        // Both processes are started before either is waited for, so their imports overlap.
        for (QProcess &run : runs) {
            run.setProcessEnvironment(fixture.environment());
            run.start(fixture.program, { u"--import"_s, folder, u"--lesson"_s, u"Unit 1"_s });
        }
        QStringList added;
        for (QProcess &run : runs) {
            QVERIFY(run.waitForFinished(120000));
            const QString errors = QString::fromUtf8(run.readAllStandardError());
            QCOMPARE(run.exitCode(), 0);
            QCOMPARE(errors, QString());
            for (const QString &line :
                QString::fromUtf8(run.readAllStandardOutput()).split(u'\n')) {
                // Each "added" line is cut at the full-width colon to keep the file name. Merging
                // both runs' lists and sorting them must give each file exactly once, whichever
                // run added it.
                if (line.endsWith(u"：添加 3 条例句"_s))
                    added.append(line.section(u'：', 0, 0));
            }
        }
        added.sort();
        QStringList expected;
        for (const auto &file : files)
            expected.append(file.first);
        QCOMPARE(added, expected);
        for (const auto &file : files) {
            const QString recording
                = folder + u'/' + QString(file.first).replace(u".lrc"_s, u".mp3"_s);
            QCOMPARE(fixture.count(u"Select * from ludra where file=?"_s, { recording }), 3);
        }
        // Both runs together created only one lesson.
        QCOMPARE(fixture.count(u"Select * from book"_s), 1);
    }

    void leavesOutARecordingThatDoesNotDecode()
    {
        QuorlenFixture fixture;
        QVERIFY(fixture.layOut());
        // a.mp3 exists but holds text. b.mp3 does not exist at all, yet b.lrc is imported, so only
        // a recording that exists and cannot be decoded makes a file be skipped.
        const QString folder = fixture.lessonFolder(u"L"_s,
            { { u"a.lrc"_s, ThreeLines }, { u"a.mp3"_s, "This is no recording.\r\n" },
                { u"b.lrc"_s, ThreeLines } });

        const Run run = fixture.quorlen({ u"--import"_s, folder, u"--lesson"_s, u"L"_s });
        // A skipped file makes the exit code 1 even though the other file was imported.
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.errors,
            u"语音文件不能使用，跳过："_s + folder
                + u"/a.mp3（不能作为MP3音频解码）\n1 个LRC文件的语音文件不能使用，没有导入。\n"_s);
        QCOMPARE(run.lines,
            (QStringList { u"新添加课程：L（编号 1）"_s, u"b.lrc：添加 3 条例句"_s,
                u"例句添加完成！共 3 条例句。"_s }));
        QCOMPARE(fixture.count(u"Select * from ludra where file=?"_s, { folder + u"/a.mp3"_s }), 0);
        QCOMPARE(fixture.count(u"Select * from ludra"_s), 3);
    }

    // The lesson text holds Chinese, so the check at the end of the test shows that each encoding
    // was decoded correctly.
    void readsLessonFilesAsUsersHaveThem_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("sentences");
        const QString lrc = u"[00:01.00]你好 Hello\r\n[00:02.50]World\r\n[00:04.00]\r\n"_s;
        QTest::newRow("utf-16le with bom")
            << AnsiText::encode(lrc, AnsiText::Encoding::Utf16LeWithBom) << 0 << 3;
        QTest::newRow("utf-16be with bom")
            << AnsiText::encode(lrc, AnsiText::Encoding::Utf16BeWithBom) << 0 << 3;
        QTest::newRow("utf-8 without bom") << lrc.toUtf8() << 0 << 3;
        // An explicit length of 20 keeps the embedded NUL bytes, which a plain C string would stop
        // at.
        QTest::newRow("binary") << QByteArray("\x7F"
                                              "ELF\x02\x01\x01\0\0\0[00:01.00]x",
            20) << 1 << 0;
    }
    void readsLessonFilesAsUsersHaveThem()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QFETCH(int, sentences);
        QuorlenFixture fixture;
        QVERIFY(fixture.layOut());
        const QString folder = fixture.lessonFolder(u"L"_s, { { u"a.lrc"_s, bytes } });

        const Run run = fixture.quorlen({ u"--import"_s, folder, u"--lesson"_s, u"L"_s });
        QCOMPARE(run.exitCode, status);
        // Only the rejected, binary file has an error to check; the rows are counted in every
        // case.
        if (status != 0)
            QVERIFY2(run.errors.startsWith(u"文件不是文本文件："_s + folder + u"/a.lrc"_s),
                qPrintable(run.errors));
        QCOMPARE(fixture.count(u"Select * from ludra"_s), sentences);
        if (sentences > 0)
            QCOMPARE(
                fixture.count(u"Select * from ludra where sentence=?"_s, { u"你好 Hello"_s }), 1);
    }

    // Each message is checked as the start of standard error, followed by the usage text. FOLDER
    // stands for the test's real lesson folder and is replaced before the run.
    void refusesAWrongCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("no lesson")
            << QStringList { u"--import"_s, u"FOLDER"_s } << u"缺少选项：--lesson 课文名称"_s;
        QTest::newRow("no folder after --import") << QStringList { u"--import"_s, u"--lesson"_s,
            u"x"_s } << u"选项 --import 缺少值，应为：文件夹"_s;
        QTest::newRow("unknown option") << QStringList { u"--import"_s, u"FOLDER"_s, u"--lesson"_s,
            u"x"_s, u"--bogus"_s } << u"未知的选项：--bogus"_s;
        QTest::newRow("no such folder") << QStringList { u"--import"_s, u"FOLDER/none"_s,
            u"--lesson"_s, u"x"_s } << u"文件夹不存在：FOLDER/none"_s;
        // A name of only spaces counts as blank.
        QTest::newRow("blank lesson name") << QStringList { u"--import"_s, u"FOLDER"_s,
            u"--lesson"_s, u"  "_s } << u"课文名称不能为空"_s;
        QTest::newRow("extra argument") << QStringList { u"--import"_s, u"FOLDER"_s, u"--lesson"_s,
            u"x"_s, u"more"_s } << u"多余的参数：more"_s;
    }
    void refusesAWrongCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QuorlenFixture fixture;
        QVERIFY(fixture.layOut());
        const QString folder = fixture.lessonFolder(u"L"_s, { { u"a.lrc"_s, ThreeLines } });
        arguments.replaceInStrings(u"FOLDER"_s, folder);
        message.replace(u"FOLDER"_s, folder);
        const Run run = fixture.quorlen(arguments);
        // Exit code 2 marks a command line that was refused, which is different from the 1 used
        // when an import fails.
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(
            run.errors.startsWith(message + u"\n用法：quorlen --import"_s), qPrintable(run.errors));
        // No row is written when the command line is refused.
        QCOMPARE(fixture.count(u"Select * from ludra"_s), 0);
    }

    void reportsFailures()
    {
        QuorlenFixture fixture;
        QVERIFY(fixture.layOut());
        // b.lrc's second line has a tag without a colon, so that file cannot be read. a.lrc comes
        // before it and is imported.
        const QString folder = fixture.lessonFolder(u"L"_s,
            { { u"a.lrc"_s, ThreeLines }, { u"b.lrc"_s, "[00:01.00]x\r\n[12]no colon\r\n" } });
        const QStringList arguments { u"--import"_s, folder, u"--lesson"_s, u"L"_s };

        // A lesson file that cannot be read ends the import; what came before it stays.
        Run run = fixture.quorlen(arguments);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.startsWith(u"无法读取课文文件："_s + folder + u"/b.lrc"_s),
            qPrintable(run.errors));
        QVERIFY(run.lines.contains(u"a.lrc：添加 3 条例句"_s));
        QCOMPARE(fixture.count(u"Select * from ludra"_s), 3);

        // No library in the application folder.
        QVERIFY(QFile::remove(fixture.app.filePath(u"sample.mdb"_s)));
        run = fixture.quorlen(arguments);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(u"sample.mdb"_s), qPrintable(run.errors));
    }
};

QTEST_GUILESS_MAIN(QuorlenCommandLineTest)
#include "test_quorlen_cli.moc"

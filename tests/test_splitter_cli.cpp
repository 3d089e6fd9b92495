/*
 * Runs the Morvane program on temporary folders of .lrc files and checks what it prints, its exit
 * code and the bytes left on disk. Each test builds its own folder and config folder, runs the
 * program through the morvane helper, then compares the report lines and the file contents. The
 * cases cover a file split with a .bak of the original, a file skipped because a backup already
 * exists, a file refused and left untouched, each text encoding kept, a run killed part-way
 * through, a file brought back from a lone backup, and rejected command lines.
 */
#include "HeadlessRun.h"
#include "OddFiles.h"
#include "TestFiles.h"

#include "platform/AnsiText.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Needed so that QTest data columns can hold AnsiText::Encoding values, as
// keepsTheEncodingOfEachFile_data does.
Q_DECLARE_METATYPE(AnsiText::Encoding)

namespace {

// Morvane's command line must not need a display.
HeadlessRun morvane(const QStringList &arguments, const QString &configFolder)
{
    // Each test passes a fresh temporary config folder, so no run sees settings left by another
    // test or by the user.
    return runHeadless(QStringLiteral(MORVANE_PROGRAM), arguments, configFolder);
}

// A 36-character sentence at 10 s, then an empty line at 14 s. With the default width it splits
// into two pieces, and the last line gains an end tag, which gives the "4 lines" seen in several
// tests.
const QByteArray longLine("[00:10.00]This is a very long sentence indeed.\r\n[00:14.00]\r\n");

} // namespace

class SplitterCommandLineTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One folder holds one file of each outcome: split, skipped and failed. The run must handle
    // all three and report each of them.
    void splitsSkipsAndReportsEachFile()
    {
        QTemporaryDir dir;
        QTemporaryDir config;
        QVERIFY(dir.isValid() && config.isValid());
        const QDir folder(dir.path());
        writeFile(folder.filePath(u"a.lrc"_s), longLine);
        writeFile(folder.filePath(u"b.lrc"_s), longLine);
        writeFile(folder.filePath(u"b.lrc.bak"_s), "older backup");
        const QByteArray badTag("[00:00.00]x\r\n[7]y\r\n");
        writeFile(folder.filePath(u"c.lrc"_s), badTag);

        // No options are given, so the defaults apply. The a.lrc result below shows a default
        // width of 20 characters.
        const HeadlessRun run = morvane({ dir.path() }, config.path());
        // Exit code 1 comes with the refused file c.lrc. The fully successful runs elsewhere end
        // with 0.
        QCOMPARE(run.exitCode, 1);
        // There is one report line per file, in name order. b.lrc is skipped only because
        // b.lrc.bak exists and --replace-backups was not given.
        QCOMPARE(run.lines(),
            (QStringList { u"split: a.lrc (4 lines)"_s,
                u"skipped: b.lrc (backup b.lrc.bak exists; --replace-backups replaces it)"_s,
                u"failed: c.lrc (a time tag has no \":\"; file left as it was)"_s }));
        // The first 20 characters, "This is a very long ", take 20/36 of the 4 s to the next tag,
        // which is 2.22 s, so the second piece starts at 12.22. The empty last line is 0
        // characters long, so its end tag also reads 14.00.
        QCOMPARE(readExistingFile(folder.filePath(u"a.lrc"_s)),
            QByteArray("[00:10.00]This is a very long\r\n[00:12.22]sentence indeed.\r\n"
                       "[00:14.00]\r\n[00:14.00]\r\n"));
        // The backup holds the original bytes unchanged.
        QCOMPARE(readExistingFile(folder.filePath(u"a.lrc.bak"_s)), longLine);
        QCOMPARE(readExistingFile(folder.filePath(u"b.lrc"_s)), longLine);
        // A skipped file keeps both itself and the older backup as they were.
        QCOMPARE(readExistingFile(folder.filePath(u"b.lrc.bak"_s)), QByteArray("older backup"));
        QCOMPARE(readExistingFile(folder.filePath(u"c.lrc"_s)), badTag);
        // A failed file gets no backup.
        QVERIFY(!folder.exists(u"c.lrc.bak"_s));
    }

    // The width and speed come from options, and --replace-backups lets an existing .bak be
    // overwritten.
    void replacesBackupsWithTheGivenSizes()
    {
        QTemporaryDir dir;
        QTemporaryDir config;
        QVERIFY(dir.isValid() && config.isValid());
        const QDir folder(dir.path());
        const QByteArray input("[00:00.00]one two three\r\n");
        writeFile(folder.filePath(u"a.lrc"_s), input);
        writeFile(folder.filePath(u"a.lrc.bak"_s), "older backup");

        const HeadlessRun run = morvane(
            { u"--chars"_s, u"6"_s, u"--speed"_s, u"2.6"_s, u"--replace-backups"_s, dir.path() },
            config.path());
        QCOMPARE(run.exitCode, 0);
        // There are three pieces plus an end tag at 5 s. The piece times are cut, not rounded:
        // 4/13 of 5 s is 1.538 s, written as 01.53, and 8/13 of 5 s is 3.077 s, written as 03.07.
        QCOMPARE(run.lines(), QStringList { u"split: a.lrc (4 lines)"_s });
        // 13 characters at 2.6 per second: 5 s; the pieces start after 0, 4 and 8 characters.
        QCOMPARE(readExistingFile(folder.filePath(u"a.lrc"_s)),
            QByteArray("[00:00.00]one\r\n[00:01.53]two\r\n[00:03.07]three\r\n[00:05.00]\r\n"));
        // The older backup is replaced by the input as it was before this split.
        QCOMPARE(readExistingFile(folder.filePath(u"a.lrc.bak"_s)), input);
    }

    // Each row is an oddity of a.lrc, the speed to pass and the reason text the report must carry.
    // "kind" picks a regular file with "input", or an odd entry made by makeOddFile.
    void refusesFilesItCannotSplit_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("reason");
        const QString beyondTag = u"时间超出了时间标签能表示的范围"_s;
        // Twenty digits of minutes overflow the time a tag can hold.
        QTest::newRow("minutes beyond a tag")
            << u"file"_s << QByteArray("[00:01.00]a\r\n[99999999999999999999:00.00]b\r\n")
            << u"11"_s << beyondTag;
        // Four hundred nines is more than even a double can hold, yet the row gets the same reason
        // as the row above.
        QTest::newRow("minutes beyond a double")
            << u"file"_s << "[" + QByteArray(400, '9') + ":00.00]b\r\n"
            << u"11"_s << beyondTag;
        // The end of the last line is its length over the speed.
        QTest::newRow("speed makes the end huge")
            << u"file"_s << QByteArray("[00:00.00]short line\r\n") << u"1e-300"_s << beyondTag;
        // "short line" is 10 characters. 10 / 3e-308 is about 3.3e308 s, past the largest double,
        // so the end overflows to infinity. With 1e-300 in the row above it is 1e301 s, finite but
        // still past any tag.
        QTest::newRow("speed makes the end infinite")
            << u"file"_s << QByteArray("[00:00.00]short line\r\n") << u"3e-308"_s << beyondTag;
        // The explicit size keeps the embedded zero bytes, which would otherwise end the literal
        // early. A time tag inside the bytes does not make the file count as text.
        QTest::newRow("binary") << u"file"_s
                                << QByteArray("\x7F"
                                              "ELF\x02\x01\x01\0\0\0[00:01.00]x",
                                       20)
                                << u"11"_s << u"不是文本文件"_s;
        // The non-file kinds carry no bytes. Their reasons say the entry is not a regular file, or
        // that it is over the size limit.
        QTest::newRow("link to a device")
            << u"device"_s << QByteArray() << u"11"_s << u"不是普通文件"_s;
        QTest::newRow("fifo") << u"fifo"_s << QByteArray() << u"11"_s << u"不是普通文件"_s;
        QTest::newRow("too large")
            << u"too large"_s << QByteArray() << u"11"_s << u"文件太大（超过16MB）"_s;
    }

    // Refused before anything is touched: the file and an older backup stay as they were, even
    // with --replace-backups, and the next run sees the same file again.
    void refusesFilesItCannotSplit()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, input);
        QFETCH(QString, speed);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QTemporaryDir config;
        QVERIFY(dir.isValid() && config.isValid());
        const QDir folder(dir.path());
        const QString path = folder.filePath(u"a.lrc"_s);
        // Only the "file" kind is written from the row's bytes. The other kinds come from
        // makeOddFile.
        if (kind == u"file"_s)
            writeFile(path, input);
        else
            QVERIFY(makeOddFile(path, kind));
        // An older backup is present to show that a refused file leaves it alone, even with
        // --replace-backups.
        writeFile(folder.filePath(u"a.lrc.bak"_s), "older backup");
        // b.lrc follows a.lrc and must still be split, so one refused file does not stop the rest
        // of the folder.
        writeFile(folder.filePath(u"b.lrc"_s), longLine);
        const QFileInfo before(path);

        const HeadlessRun run
            = morvane({ u"--replace-backups"_s, u"--speed"_s, speed, dir.path() }, config.path());
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.lines(),
            (QStringList { u"failed: a.lrc (%1; file left as it was)"_s.arg(reason),
                u"split: b.lrc (4 lines)"_s }));
        // QDir::System also lists fifos, devices and broken links. Exactly four entries means
        // a.lrc gained no backup or temporary file.
        QCOMPARE(folder.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
            (QStringList { u"a.lrc"_s, u"a.lrc.bak"_s, u"b.lrc"_s, u"b.lrc.bak"_s }));
        QCOMPARE(readExistingFile(folder.filePath(u"a.lrc.bak"_s)), QByteArray("older backup"));
        const QFileInfo after(path);
        // For odd entries only the kind and the size are compared. The content is read back only
        // for regular files.
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.isFile(), before.isFile());
        QCOMPARE(after.size(), before.size());
        if (kind == u"file"_s)
            QCOMPARE(readExistingFile(path), input);
    }

    void keepsTheEncodingOfEachFile_data()
    {
        QTest::addColumn<AnsiText::Encoding>("encoding");
        QTest::newRow("gb18030") << AnsiText::Encoding::Gb18030;
        QTest::newRow("utf-8 without bom") << AnsiText::Encoding::Utf8;
        QTest::newRow("utf-8 with bom") << AnsiText::Encoding::Utf8WithBom;
        QTest::newRow("utf-16le with bom") << AnsiText::Encoding::Utf16LeWithBom;
        QTest::newRow("utf-16be with bom") << AnsiText::Encoding::Utf16BeWithBom;
    }

    // Each character counts once whatever its byte width in the encoding, so the 32 characters
    // give the same times in GB18030 as in UTF-16.
    void keepsTheEncodingOfEachFile()
    {
        QFETCH(AnsiText::Encoding, encoding);
        QTemporaryDir dir;
        QTemporaryDir config;
        QVERIFY(dir.isValid() && config.isValid());
        const QString path = QDir(dir.path()).filePath(u"a.lrc"_s);
        const QByteArray input
            = AnsiText::encode(u"[ti:课文]\r\n[00:10.00]我们今天 learn a very long sentence.\r\n"
                               u"[00:14.00]\r\n"_s,
                encoding);
        writeFile(path, input);

        const HeadlessRun run = morvane({ dir.path() }, config.path());
        QCOMPARE(run.exitCode, 0);
        // The expected result below has no [ti:...] line, so that untimed line is not in the split
        // output.
        QCOMPARE(run.lines(), QStringList { u"split: a.lrc (4 lines)"_s });
        // 32 characters from 10 s to 14 s; the second piece starts after 18 of them.
        QCOMPARE(readExistingFile(path),
            AnsiText::encode(u"[00:10.00]我们今天 learn a very\r\n[00:12.25]long sentence.\r\n"
                             u"[00:14.00]\r\n[00:14.00]\r\n"_s,
                encoding));
        // The backup is the input byte for byte, including any byte-order mark.
        QCOMPARE(readExistingFile(path + u".bak"_s), input);
    }

    // Morvane killed in the middle of a folder: every file is under its own name, either split
    // completely or as it was, and a second run splits the rest.
    void killedRunLosesNoFile()
    {
        QTemporaryDir dir;
        QTemporaryDir config;
        QVERIFY(dir.isValid() && config.isValid());
        const QDir folder(dir.path());
        // Enough files that a kill after the fifth report still leaves most of the folder unsplit.
        constexpr int Files = 200;
        QByteArray original;
        // There are 1500 lines one second apart, from 00:00 to 24:59, with i/60 as minutes and
        // i%60 as seconds.
        for (int i = 0; i < 1500; ++i)
            original += "[" + QByteArray::number(i / 60).rightJustified(2, '0') + ':'
                + QByteArray::number(i % 60).rightJustified(2, '0')
                + ".00]A rather long line that is split into pieces.\r\n";
        // What a complete split of such a file holds.
        QTemporaryDir reference;
        writeFile(reference.filePath(u"f.lrc"_s), original);
        // The expected bytes of a full split come from a separate folder run to completion with
        // the same options.
        QCOMPARE(morvane({ u"--chars"_s, u"10"_s, reference.path() }, config.path()).exitCode, 0);
        const QByteArray split = readExistingFile(reference.filePath(u"f.lrc"_s));
        // If splitting changed nothing, "original or split" below could not tell the two states
        // apart.
        QVERIFY(split != original);
        for (int i = 0; i < Files; ++i)
            writeFile(folder.filePath(u"f%1.lrc"_s.arg(i, 3, 10, QChar(u'0'))), original);

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The config goes to the test's own folder through XDG_CONFIG_HOME, matching what the
        // helper runs use.
        environment.insert(u"XDG_CONFIG_HOME"_s, config.path());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(MORVANE_PROGRAM), { u"--chars"_s, u"10"_s, dir.path() });
        QVERIFY(process.waitForStarted());
        QByteArray output;
        // Reading stops once five files have been reported, or once the program has ended by
        // itself. The kill follows at once.
        while (output.count('\n') < 5 && process.state() == QProcess::Running) {
            process.waitForReadyRead(1000);
            output += process.readAllStandardOutput();
        }
        process.kill();
        QVERIFY(process.waitForFinished());

        int untouched = 0;
        for (int i = 0; i < Files; ++i) {
            const QString name = folder.filePath(u"f%1.lrc"_s.arg(i, 3, 10, QChar(u'0')));
            // Never only in its backup, never half-written.
            QVERIFY2(QFile::exists(name), qPrintable(name));
            const QByteArray now = readExistingFile(name);
            // Each file is exactly the original or exactly the full split, and a split one has its
            // original in its .bak.
            QVERIFY2(now == original || now == split, qPrintable(name));
            if (now == split)
                QCOMPARE(readExistingFile(name + u".bak"_s), original);
            else
                ++untouched;
        }
        // The kill came in the middle of the folder.
        QVERIFY(untouched > 0 && untouched < Files);
        // The second run must finish the folder, splitting the untouched files and leaving the
        // split ones as they are.
        const HeadlessRun again = morvane({ u"--chars"_s, u"10"_s, dir.path() }, config.path());
        QCOMPARE(again.exitCode, 0);
        for (int i = 0; i < Files; ++i) {
            const QString name = folder.filePath(u"f%1.lrc"_s.arg(i, 3, 10, QChar(u'0')));
            QVERIFY2(readExistingFile(name) == split, qPrintable(name));
            QVERIFY2(readExistingFile(name + u".bak"_s) == original, qPrintable(name));
        }
        // Each file plus its backup, and nothing else, such as a partial file left by the killed
        // run.
        QCOMPARE(folder.entryList(QDir::Files).size(), 2 * Files);
    }

    // A backup without its file (left by an older Morvane stopped between its two renames) gets
    // the file's name back and is split; the output says so.
    void restoresAFileLeftOnlyInItsBackup()
    {
        QTemporaryDir dir;
        QTemporaryDir config;
        QVERIFY(dir.isValid() && config.isValid());
        const QDir folder(dir.path());
        writeFile(folder.filePath(u"a.lrc"_s), longLine);
        // b.lrc exists only as its backup, next to a partial b.lrc.splitting.
        writeFile(folder.filePath(u"b.lrc.bak"_s), longLine);
        writeFile(folder.filePath(u"b.lrc.splitting"_s), "[00:10.00]This");

        const HeadlessRun run = morvane({ dir.path() }, config.path());
        QCOMPARE(run.exitCode, 0);
        // The restore is reported before b.lrc is split, and it is no failure, since the exit code
        // is 0.
        QCOMPARE(run.lines(),
            (QStringList { u"split: a.lrc (4 lines)"_s,
                u"restored: b.lrc (only its backup b.lrc.bak was left, by a run that was stopped)"_s,
                u"split: b.lrc (4 lines)"_s }));
        // b.lrc.splitting is gone from the listing, so the leftover partial file is removed.
        QCOMPARE(folder.entryList(QDir::Files),
            (QStringList { u"a.lrc"_s, u"a.lrc.bak"_s, u"b.lrc"_s, u"b.lrc.bak"_s }));
        // The restored file is split exactly like a.lrc, which had the same content.
        QCOMPARE(readExistingFile(folder.filePath(u"b.lrc"_s)),
            readExistingFile(folder.filePath(u"a.lrc"_s)));
        QCOMPARE(readExistingFile(folder.filePath(u"b.lrc.bak"_s)), longLine);
    }

    void emptyFolderPrintsNothing()
    {
        QTemporaryDir dir;
        QTemporaryDir config;
        QVERIFY(dir.isValid() && config.isValid());
        const HeadlessRun run = morvane({ dir.path() }, config.path());
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.lines().isEmpty());
        // An empty folder gets no files, not even temporary ones.
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // Each row is the arguments, with FOLDER standing for the test folder, and the first line
    // expected on standard error.
    void refusesWrongCommandLines_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("chars 0") << QStringList { u"--chars"_s, u"0"_s, u"FOLDER"_s }
                                 << u"选项 --chars 的值“0”无效，应为：大于0的整数"_s;
        QTest::newRow("speed not a number") << QStringList { u"--speed"_s, u"fast"_s, u"FOLDER"_s }
                                            << u"选项 --speed 的值“fast”无效，应为：大于0的数"_s;
        QTest::newRow("speed 0") << QStringList { u"--speed=0"_s, u"FOLDER"_s }
                                 << u"选项 --speed 的值“0”无效，应为：大于0的数"_s;
        QTest::newRow("no folder")
            << QStringList { u"--replace-backups"_s } << u"缺少参数：文件夹"_s;
        QTest::newRow("missing folder")
            << QStringList { u"FOLDER/none"_s } << u"文件夹不存在：FOLDER/none"_s;
        QTest::newRow("unknown option")
            << QStringList { u"--fast"_s, u"FOLDER"_s } << u"未知的选项：--fast"_s;
        // --chars takes the folder path as its value, so the error is about that value rather than
        // a missing folder.
        QTest::newRow("folder taken for a value") << QStringList { u"--replace-backups"_s,
            u"--chars"_s, u"FOLDER"_s } << u"选项 --chars 的值“FOLDER”无效，应为：大于0的整数"_s;
    }

    void refusesWrongCommandLines()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QTemporaryDir config;
        QVERIFY(dir.isValid() && config.isValid());
        writeFile(QDir(dir.path()).filePath(u"a.lrc"_s), longLine);
        // The placeholder is replaced in both the arguments and the message, since the messages
        // quote the folder path.
        arguments.replaceInStrings(u"FOLDER"_s, dir.path());
        message.replace(u"FOLDER"_s, dir.path());

        const HeadlessRun run = morvane(arguments, config.path());
        // Command-line errors end with code 2, apart from code 1 for refused files.
        QCOMPARE(run.exitCode, 2);
        // The message is followed at once by the usage text.
        QVERIFY2(run.errors.startsWith(message + u"\n用法：morvane"_s), qPrintable(run.errors));
        // A rejected command line touches nothing: a.lrc keeps its bytes and gets no backup.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { u"a.lrc"_s });
        QCOMPARE(readExistingFile(QDir(dir.path()).filePath(u"a.lrc"_s)), longLine);
    }
};

// The tests only start processes and read files, so no GUI application is created.
QTEST_GUILESS_MAIN(SplitterCommandLineTest)
#include "test_splitter_cli.moc"

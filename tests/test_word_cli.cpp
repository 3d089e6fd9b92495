// brisvane-cli import, export, list and lookup, run on a laid-out application folder.

#include "platform/AnsiText.h"
#include "settings/SettingsStore.h"
#include "store/RecordStore.h"

#include "OddFiles.h"
#include "ProgramFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The start of a program file: a header and tables, short runs of text between zero bytes.
QByteArray readProgramStart()
{
    // At most the first 128 * 1024 bytes of the built program are read, and a program that cannot
    // be opened yields an empty array rather than a failure here.
    QFile program(QStringLiteral(CLI_PROGRAM));
    return program.open(QIODevice::ReadOnly) ? program.read(128 * 1024) : QByteArray();
}

} // namespace

class WordCliTest : public QObject
{
    Q_OBJECT
private:
    CliFixture m_cli;
    // m_app refers into m_cli, so m_cli must stay declared above it: members are initialized in
    // declaration order, and otherwise the reference would bind to an object not yet constructed.
    QTemporaryDir &m_app = m_cli.app;

private Q_SLOTS:
    void initTestCase()
    {
        // Runs once before every test function. The tests that use m_cli then share one folder and
        // one word store, in declaration order, while the data-driven tests lay out a fixture of
        // their own.
        QVERIFY(m_cli.layOut(QStringLiteral(SETUP_PROGRAM), QStringLiteral(CLI_PROGRAM)));
    }

    void importListExport()
    {
        const QString list = m_app.filePath(u"in.txt"_qs);
        // The pear entry is split over two lines, first the word and then its meaning, and the
        // list below expects them joined into one word. The text after "--" on the apple line
        // reaches neither the list nor the export.
        QVERIFY(AnsiText::writeText(list, u"apple=苹果--I ate an apple.\r\npear\r\n梨\r\n"_qs));
        QString output;
        // run returns the program's exit status and fills output with what it printed, so
        // "imported 2 words" means three lines gave two entries.
        QCOMPARE(m_cli.run({ u"import"_qs, list }, &output), 0);
        QVERIFY2(output.contains(u"imported 2 words"_qs), qPrintable(output));

        QCOMPARE(m_cli.run({ u"list"_qs }, &output), 0);
        // Each list line holds the id, the word and the meaning, then two more columns, all tab
        // separated. Ids start at 1 because this is the first import into the shared store.
        QCOMPARE(output, u"1\tapple\t苹果\t0\t0\n2\tpear\t梨\t0\t0\n"_qs);

        const QString exported = m_app.filePath(u"out.txt"_qs);
        QCOMPARE(m_cli.run({ u"export"_qs, exported }), 0);
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The export is compared byte for byte with AnsiText::encode in its default encoding. Each
        // line is only word=meaning, and lines end in CRLF.
        QCOMPARE(file.readAll(), AnsiText::encode(u"apple=苹果\r\npear=梨\r\n"_qs));
    }

    void importsTextFilesAsUsersHaveThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("listed");
        const QString list = u"apple=苹果\r\npear=梨\r\n"_qs;
        // This is the expected list for every row that imports; the refused rows expect an empty
        // list instead.
        const QString both = u"1\tapple\t苹果\t0\t0\n2\tpear\t梨\t0\t0\n"_qs;
        // What Windows Notepad saves as "Unicode".
        QTest::newRow("utf-16le with bom")
            << u"in.txt"_qs << AnsiText::encode(list, AnsiText::Encoding::Utf16LeWithBom) << 0
            << both;
        QTest::newRow("utf-8 without bom") << u"in.txt"_qs << list.toUtf8() << 0 << both;
        QTest::newRow("gb18030") << u"in.txt"_qs << AnsiText::encode(list) << 0 << both;
        // The literal is split after "\x7F" so the hex escape does not swallow the following "E".
        // The explicit size 20 is the 19 written bytes plus the literal's closing zero, which
        // keeps the embedded zero bytes that a plain C string would stop at. Even with an
        // "apple=x" line inside, the file must be refused with status 1.
        QTest::newRow("binary") << u"in.txt"_qs
                                << QByteArray("\x7F"
                                              "ELF\x02\x01\x01\0\0\0\0apple=x\n",
                                       20)
                                << 1 << QString();
        // A real program's bytes must still be refused when they sit under an import-looking
        // extension.
        QTest::newRow("program file named .gds")
            << u"in.gds"_qs << readProgramStart() << 1 << QString();
    }

    void importsTextFilesAsUsersHaveThem()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QFETCH(QString, listed);
        // A fresh fixture per row keeps the rows independent: each starts from an empty store, so
        // expected ids start at 1 and a refused file lists nothing.
        CliFixture fresh;
        QVERIFY(fresh.layOut(QStringLiteral(SETUP_PROGRAM), QStringLiteral(CLI_PROGRAM)));
        const QString list = fresh.app.filePath(name);
        {
            QFile file(list);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The write must take every byte, or the row would be checking a truncated file.
            QCOMPARE(file.write(bytes), bytes.size());
        }
        QString errors;
        QCOMPARE(fresh.run({ u"import"_qs, list }, nullptr, &errors), status);
        // A refused file is named on stderr by its full path, right after the "not a text file"
        // message.
        if (status != 0)
            QVERIFY2(errors.contains(u"文件不是文本文件："_qs + list), qPrintable(errors));
        QString output;
        // list runs even after a refusal, so an empty expected output shows that the refused
        // import stored no word.
        QCOMPARE(fresh.run({ u"list"_qs }, &output), 0);
        QCOMPARE(output, listed);
    }

    // `export` writes only into a regular file; what else lies at the path is left alone.
    void exportRefusesWhatIsNoRegularFile_data() { addNoRegularFileRows(); }
    void exportRefusesWhatIsNoRegularFile()
    {
        QFETCH(QString, kind);
        const QString list = m_app.filePath(u"odd-in.txt"_qs);
        // One word is imported first, so the export has a word to write at the time it is refused.
        QVERIFY(AnsiText::writeText(list, u"apple=苹果\r\n"_qs));
        QCOMPARE(m_cli.run({ u"import"_qs, list }), 0);
        // A separate temporary folder holds the odd file, so the file is removed when the test
        // ends and never mixes with the application folder.
        QTemporaryDir dir;
        const QString path = dir.filePath(u"out.txt"_qs);
        // makeOddFile places the kind named by the current row at path; each row of
        // addNoRegularFileRows supplies one such kind.
        QVERIFY(makeOddFile(path, kind));
        QString output, errors;
        // The expected result is status 1, with the "cannot write file" message, the path and a
        // "not a regular file" line on stderr.
        QCOMPARE(m_cli.run({ u"export"_qs, path }, &output, &errors), 1);
        QVERIFY2(errors.contains(u"无法写入文件："_qs + path + u"\n不是普通文件"_qs),
            qPrintable(errors));
        // No success line may be printed, since nothing was exported.
        QVERIFY2(!output.contains(u"exported"_qs), qPrintable(output));
    }

    // `import FILE --format`: the shape asked for or found, printed after the count; a file the
    // shape does not fit stores nothing; a wrong shape name is a wrong command line.
    void importReadsTheShapeAskedFor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("listed");
        // Tab-separated text, each line a word, a tab and a meaning. The first row finds this
        // shape without being asked.
        const QString tabs = u"apple\tn. 苹果\npear\t梨\n"_qs;
        // One word a line: a one-letter heading line comes first, then lines of word, bracketed
        // pronunciation, part of speech and meaning. The auto row drops the bracket and counts the
        // heading as a skipped line.
        const QString oneWordLines = u"A\napple [ˈæpl] n. 苹果\npear n. 梨\n"_qs;
        QTest::newRow("found: tab")
            << tabs << QStringList {} << 0 << u"imported 2 words, 2 in the list\nformat: tab\n"_qs
            << QString() << u"1\tapple\tn. 苹果\t0\t0\n2\tpear\t梨\t0\t0\n"_qs;
        QTest::newRow("auto: one word a line")
            << oneWordLines << QStringList { u"--format"_qs, u"auto"_qs } << 0
            << u"imported 2 words, 2 in the list\nformat: line\nskipped: 1 heading lines\n"_qs
            << QString() << u"1\tapple\tn. 苹果\t0\t0\n2\tpear\tn. 梨\t0\t0\n"_qs;
        // Every line not imported is named, and the status says that not every word went in.
        QTest::newRow("a line not imported")
            << u"apple 苹果\npear a fruit\nplum 李子\n"_qs << QStringList {} << 1
            << u"imported 2 words, 2 in the list\nformat: line\n"_qs
            << u"第 2 行没有导入：没有中文词意：pear a fruit\n共 1 行没有导入。\n"_qs
            << u"1\tapple\t苹果\t0\t0\n2\tplum\t李子\t0\t0\n"_qs;
        // Asking for line on tab text still reads both words, and pear keeps a meaning with no
        // part of speech.
        QTest::newRow("asked: one word a line")
            << tabs << QStringList { u"--format"_qs, u"line"_qs } << 0
            << u"imported 2 words, 2 in the list\nformat: line\n"_qs << QString()
            << u"1\tapple\tn. 苹果\t0\t0\n2\tpear\t梨\t0\t0\n"_qs;
        QTest::newRow("asked: txt")
            << u"apple=苹果\n"_qs << QStringList { u"--format"_qs, u"txt"_qs } << 0
            << u"imported 1 words, 1 in the list\nformat: txt\n"_qs << QString()
            << u"1\tapple\t苹果\t0\t0\n"_qs;
        // Forcing tab onto one-word lines fits no line, so nothing is stored. The program prints
        // the zero count with no format line and exits 1.
        QTest::newRow("asked: tab, does not fit")
            << oneWordLines << QStringList { u"--format"_qs, u"tab"_qs } << 1
            << u"imported 0 words, 0 in the list\n"_qs
            << u"词表不是“制表符分隔”格式，没有导入任何单词。\n"
               u"按“制表符分隔”读取时，2 行没有读懂，只读出 0 个单词。\n"
               u"第 2 行没有导入：没有制表符：apple [ˈæpl] n. 苹果"_qs
            << QString();
        // This row and the two after it are command-line errors: status 2, nothing on stdout and
        // an empty list. The message lists the accepted shape names.
        QTest::newRow("unknown shape")
            << tabs << QStringList { u"--format"_qs, u"xls"_qs } << 2 << QString()
            << u"选项 --format 的值“xls”无效，应为：auto|txt|tab|csv|line|markdown|json\n"_qs
            << QString();
        QTest::newRow("no shape")
            << tabs << QStringList { u"--format"_qs } << 2 << QString()
            << u"选项 --format 缺少值，应为：auto|txt|tab|csv|line|markdown|json\n"_qs << QString();
        QTest::newRow("other option") << tabs << QStringList { u"--shape"_qs, u"tab"_qs } << 2
                                      << QString() << u"未知的选项：--shape\n"_qs << QString();
    }
    void importReadsTheShapeAskedFor()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, options);
        QFETCH(int, status);
        QFETCH(QString, printed);
        QFETCH(QString, said);
        QFETCH(QString, listed);
        CliFixture fresh;
        QVERIFY(fresh.layOut(QStringLiteral(SETUP_PROGRAM), QStringLiteral(CLI_PROGRAM)));
        const QString list = fresh.app.filePath(u"in.txt"_qs);
        // The text is written as UTF-8 explicitly, whatever encoding writeText uses by default.
        QVERIFY(AnsiText::writeText(list, text, AnsiText::Encoding::Utf8));
        QString output;
        QString errors;
        // The options follow the file name on the command line.
        QCOMPARE(fresh.run(QStringList { u"import"_qs, list } + options, &output, &errors), status);
        QCOMPARE(output, printed);
        // For rows whose said is empty this check always passes, since every string contains the
        // empty string; only rows with a message actually check stderr.
        QVERIFY2(errors.contains(said), qPrintable(errors));
        QCOMPARE(fresh.run({ u"list"_qs }, &output), 0);
        QCOMPARE(output, listed);
    }

    void lookupGivesWordsWithoutSentenceOne()
    {
        // This fixture returns the laid-out program path, and every run below passes that path
        // explicitly.
        ProgramFixture fresh;
        const QString cli
            = fresh.layOutWith(QStringLiteral(SETUP_PROGRAM), QStringLiteral(CLI_PROGRAM));
        // Both stores open with the default text of the store password setting.
        const QString password = SettingsStore::defaultText(Setting::StorePassword);
        {
            // The block ends both RecordStore objects before the program runs, so the program
            // opens the files by itself.
            RecordStore library;
            QVERIFY(library.open(fresh.app.filePath(u"sample.mdb"_qs), password));
            QVERIFY(library.execute(u"INSERT INTO book (name) VALUES ('Lesson 1')"_qs));
            // The lesson sentence contains "walked" for the word walk, and the expected output
            // shows walk with class 1.
            QVERIFY(library.execute(u"INSERT INTO ludra (book, sentence, file) VALUES "
                                    u"(1, 'He walked home.', '/l/1.mp3')"_qs));
            // The dictionary table has a sentence for pear, and the expected output shows it with
            // class 1000.
            QVERIFY(library.execute(u"INSERT INTO longman (word, sentence, soundfile) VALUES "
                                    u"('pear', 'A ripe pear.', 'pear.mp3')"_qs));
            RecordStore words;
            QVERIFY(words.open(fresh.app.filePath(u"word.mdb"_qs), password));
            // walk and zebra have a NULL sample and pear an empty one, and all three count as
            // having no sentence. apple already has a sentence and is not looked up, which gives
            // "2 of 3".
            QVERIFY(words.execute(u"INSERT INTO word (id, word, sample, matchclass) VALUES "
                                  u"(1, 'walk', NULL, 0), (2, 'pear', '', 0), "
                                  u"(3, 'zebra', NULL, 0), (4, 'apple', 'An apple.', 1000)"_qs));
        }

        QString output;
        QString errors;
        QCOMPARE(fresh.run(cli, { u"lookup"_qs }, &output, &errors), 0);
        QCOMPARE(output,
            u"walk\t1\tHe walked home.\npear\t1000\tA ripe pear.\n"
            u"found sentences for 2 of 3 words without one\n"_qs);
        // The wait message and the progress go to stderr, so stdout keeps only the found lines and
        // the summary.
        QVERIFY2(errors.contains(u"为无例句单词查找例句，请稍候......"_qs), qPrintable(errors));
        QVERIFY2(errors.contains(u"50%"_qs), qPrintable(errors));
        QCOMPARE(fresh.run(cli, { u"list"_qs }, &output), 0);
        // zebra, for which no sentence was found, stays in the list under id 3.
        QVERIFY2(output.contains(u"3\tzebra\t\t0\t0\n"_qs), qPrintable(output));

        // An extra argument to lookup is a command-line error, status 2.
        QCOMPARE(fresh.run(cli, { u"lookup"_qs, u"now"_qs }), 2);
        QVERIFY(QFile::remove(fresh.app.filePath(u"sample.mdb"_qs)));
        // Without the sentence library file, lookup fails with status 1, and stderr starts with
        // the "no usable sentence library" message and that file's path.
        QCOMPARE(fresh.run(cli, { u"lookup"_qs }, nullptr, &errors), 1);
        QVERIFY2(errors.startsWith(u"没有可用的例句库："_qs + fresh.app.filePath(u"sample.mdb"_qs)),
            qPrintable(errors));
    }

    void failuresAreReported()
    {
        QString errors;
        // A missing input file gives status 1 and a "cannot open file" message.
        QCOMPARE(
            m_cli.run({ u"import"_qs, m_app.filePath(u"missing.txt"_qs) }, nullptr, &errors), 1);
        QVERIFY2(errors.contains(u"无法打开文件"_qs), qPrintable(errors));
        // A target folder that does not exist gives status 1 and a "cannot write file" message.
        QCOMPARE(
            m_cli.run({ u"export"_qs, m_app.filePath(u"no/folder/out.txt"_qs) }, nullptr, &errors),
            1);
        QVERIFY(errors.contains(u"无法写入文件"_qs));
        // import with no file name is a command-line error, status 2.
        QCOMPARE(m_cli.run({ u"import"_qs }), 2);

        QTemporaryDir empty;
        // A copy of the program alone in an empty folder has none of the laid-out files beside it,
        // so even list fails with status 1.
        const QString lonely = empty.filePath(u"brisvane-cli"_qs);
        QVERIFY(QFile::copy(QStringLiteral(CLI_PROGRAM), lonely));
        QCOMPARE(m_cli.run(lonely, { u"list"_qs }), 1);
    }
};

QTEST_GUILESS_MAIN(WordCliTest)
#include "test_word_cli.moc"

// brisvane-cli run, on a laid-out application folder holding the demo word list.

#include "ProgramFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// All slots share one laid-out folder: initTestCase imports the demo list once, and each later
// slot writes to its own output folder, so no slot reads another's files.
class RunCliTest : public QObject
{
    Q_OBJECT
private:
    CliFixture m_cli;
    // Declared after m_cli, so the fixture it refers to is built first; members are initialized in
    // declaration order.
    QTemporaryDir &m_app = m_cli.app;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_cli.layOut(QStringLiteral(SETUP_PROGRAM), QStringLiteral(CLI_PROGRAM)));
        QVERIFY(m_cli.writeToneLetters());
        QString output;
        QCOMPARE(m_cli.run({ u"import"_s, QStringLiteral(DEMO_WORDS) }, &output), 0);
        // The later counts rest on these 36 words: the "n/36" progress lines, and --merge 36
        // putting every word into one file.
        QVERIFY2(output.contains(u"imported 36 words"_s), qPrintable(output));
    }

    void runsTheDemoList()
    {
        const QString folder = m_app.filePath(u"lessons"_s);
        QString output, errors;
        // With 36 words and --merge 12 the run writes 36 / 12 = 3 MP3 and LRC pairs, so stdout
        // holds three file lines and the summary.
        QCOMPARE(m_cli.run({ u"run"_s, u"--merge"_s, u"12"_s, u"--rate"_s, u"24"_s, u"--output"_s,
                               folder },
                     &output, &errors),
            0);
        // SkipEmptyParts drops the empty piece after the final newline, so the trailing "\n" adds
        // no fifth line.
        const QStringList lines = output.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        // Each file line is the MP3 path, a tab, the LRC path, a tab and the number of words in
        // that file.
        QCOMPARE(lines.at(0),
            folder + u"/apple_library.mp3\t"_s + folder + u"/apple_library.lrc\t12 words"_s);
        QVERIFY(lines.at(1).startsWith(folder + u"/market_yellow.mp3\t"_s));
        QVERIFY(lines.at(2).endsWith(u"/zoo_lunch.lrc\t12 words"_s));
        QCOMPARE(lines.at(3), u"finished: 3 MP3 files written"_s);
        // Progress goes to stderr, one "n/36 word" line per word, and "(Finished)" ends it.
        QVERIFY2(errors.startsWith(u"1/36 apple\n"_s), qPrintable(errors.left(200)));
        QVERIFY(errors.contains(u"29/36 record(n)\n"_s));
        QVERIFY(errors.endsWith(u"(Finished)\n"_s));
        for (const QString &name : { u"apple_library"_s, u"market_yellow"_s, u"zoo_lunch"_s }) {
            QVERIFY(QFileInfo(folder + u'/' + name + u".mp3"_s).size() > 10000);
            QVERIFY(QFile::exists(folder + u'/' + name + u".lrc"_s));
        }
        // The settings' own output folder is not touched.
        QVERIFY(QDir(m_app.filePath(u"output"_s)).isEmpty());
        // Only files, hidden ones included, are counted here; a folder left under tmp/ would pass.
        QVERIFY(QDir(m_app.filePath(u"tmp"_s)).isEmpty(QDir::Files | QDir::Hidden));
    }

    // --no-tags and --lrc-encoding hold for their run only; by default the MP3 starts with its
    // ID3 tag and the LRC is GBK.
    void outputOptions()
    {
        const auto firstBytes = [](const QString &path, int count) {
            QFile file(path);
            // An unreadable file gives an empty QByteArray, so the comparisons below fail.
            return file.open(QIODevice::ReadOnly) ? file.read(count) : QByteArray();
        };
        const QString plain = m_app.filePath(u"plain"_s);
        QCOMPARE(m_cli.run({ u"run"_s, u"--merge"_s, u"36"_s, u"--no-tags"_s, u"--lrc-encoding"_s,
                     u"utf8"_s, u"--output"_s, plain }),
            0);
        // UTF-8 without a byte-order mark.
        QCOMPARE(firstBytes(plain + u"/apple_lunch.lrc"_s, 3), QByteArray("[00"));
        QVERIFY(firstBytes(plain + u"/apple_lunch.lrc"_s, 4096).contains(u"苹果"_s.toUtf8()));
        QVERIFY(firstBytes(plain + u"/apple_lunch.mp3"_s, 3) != "ID3");

        const QString usual = m_app.filePath(u"usual"_s);
        QCOMPARE(m_cli.run({ u"run"_s, u"--merge"_s, u"36"_s, u"--output"_s, usual }), 0);
        QCOMPARE(firstBytes(usual + u"/apple_lunch.lrc"_s, 3), QByteArray("[00"));
        // Under the default GBK encoding the Chinese text is not stored as UTF-8, so its UTF-8
        // bytes are not found.
        QVERIFY(!firstBytes(usual + u"/apple_lunch.lrc"_s, 4096).contains(u"苹果"_s.toUtf8()));
        QCOMPARE(firstBytes(usual + u"/apple_lunch.mp3"_s, 3), QByteArray("ID3"));

        // An unknown encoding name ends with status 2, as the options rejected below do.
        QCOMPARE(m_cli.run({ u"run"_s, u"--lrc-encoding"_s, u"latin1"_s }), 2);
    }

    void failuresEndWithAStatus()
    {
        QString output, errors;
        QFile blocker(m_app.filePath(u"blocker"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        // An empty ordinary file, so the folder blocker/out cannot be created beneath it.
        blocker.close();
        QCOMPARE(m_cli.run({ u"run"_s, u"--output"_s, m_app.filePath(u"blocker/out"_s) }, &output,
                     &errors),
            1);
        QVERIFY2(errors.contains(u"Error in : 无法创建输出文件夹："_s), qPrintable(errors));
        // The summary still goes to stdout on failure, counting the 0 files written.
        QCOMPARE(output, u"FAILED after 0 MP3 files written\n"_s);

        QCOMPARE(m_cli.run({ u"run"_s, u"--merge"_s, u"0"_s }), 2);
        QCOMPARE(m_cli.run({ u"run"_s, u"--rate"_s, u"33"_s }), 2);
        QCOMPARE(m_cli.run({ u"run"_s, u"--select"_s }), 2);
    }
};

QTEST_GUILESS_MAIN(RunCliTest)
#include "test_run_cli.moc"

// Bad inputs and faults met by brisvane-cli: what the user reads, the exit status, and that no
// file or row of the user's is lost. Runs as root: the faults are made with tmpfs and bind mounts,
// and a case whose mount is refused is skipped with the reason.

#include "audio/BatchRun.h"
#include "base/WavHeader.h"
#include "platform/AnsiText.h"
#include "platform/Mp3Length.h"
#include "settings/SettingsStore.h"
#include "store/RecordStore.h"

#include "ProgramFixture.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A mount made for one test, undone when it ends.
class Mount
{
public:
    // Empty when the mount was made; otherwise why not.
    QString make(const QStringList &arguments, const QString &target)
    {
        QProcess mount;
        mount.start(u"mount"_s, arguments);
        if (!mount.waitForFinished(20000) || mount.exitCode() != 0)
            return u"mount "_s + arguments.join(u' ') + u": "_s
                + QString::fromLocal8Bit(mount.readAllStandardError()).trimmed();
        if (!m_targets.contains(target))
            m_targets.prepend(target);
        return {};
    }
    ~Mount()
    {
        for (const QString &target : std::as_const(m_targets))
            QProcess::execute(u"umount"_s, { u"-l"_s, target });
    }

private:
    QStringList m_targets;
};

// The time tags of an LRC file in seconds, in file order.
QList<double> lrcTags(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = AnsiText::decode(file.readAll());
    static const QRegularExpression tag(u"\\[(\\d+):(\\d+(?:\\.\\d+)?)\\]"_s);
    QList<double> seconds;
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        seconds.append(match.captured(1).toInt() * 60 + match.captured(2).toDouble());
    }
    return seconds;
}

bool nonDecreasing(const QList<double> &values)
{
    return std::is_sorted(values.begin(), values.end());
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class CliFaultsTest : public QObject
{
    Q_OBJECT
private:
    CliFixture m_cli;
    QTemporaryDir &m_app = m_cli.app;

    QString output() const { return m_app.filePath(u"out"_s); }

    // Replaces the store's words by these, each with its own recording when one is given.
    bool setWords(const QList<std::pair<QString, QString>> &words)
    {
        RecordStore store;
        if (!store.open(
                m_app.filePath(u"word.mdb"_s), SettingsStore::defaultText(Setting::StorePassword))
            || !store.execute(u"DELETE FROM word"_s))
            return false;
        int id = 0;
        for (const auto &[word, recording] : words) {
            if (!store.execute(u"INSERT INTO word (id, word, mean, wordsound, matchclass) "
                               u"VALUES (?, ?, ?, ?, 0)"_s,
                    { ++id, word, u"词"_s, recording }))
                return false;
        }
        return true;
    }

    // Words the speech engine reads, each a little different: "apple", "bread", ..., "apple1".
    static QStringList someWords(int count)
    {
        static const QStringList stems = { u"apple"_s, u"bread"_s, u"cloud"_s, u"dance"_s,
            u"eagle"_s, u"field"_s, u"grape"_s, u"house"_s };
        QStringList words;
        for (int i = 0; i < count; ++i)
            words.append(stems.at(i % stems.size())
                + (i < stems.size() ? QString() : QString::number(i / stems.size())));
        return words;
    }

    bool setSpokenWords(int count)
    {
        QList<std::pair<QString, QString>> words;
        for (const QString &word : someWords(count))
            words.append({ word, QString() });
        return setWords(words);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_cli.layOut(QStringLiteral(SETUP_PROGRAM), QStringLiteral(CLI_PROGRAM)));
        QVERIFY(m_cli.writeToneLetters());
    }

    void init() { QDir(output()).removeRecursively(); }

    // A word whose recording holds no sound is an error of that word: the run says so, ends
    // with status 1 and counts it, and the batch's LRC still runs forwards.
    void recordingWithoutSound_data()
    {
        QTest::addColumn<QByteArray>("recording");
        QFile program(QStringLiteral(CLI_PROGRAM));
        QVERIFY(program.open(QIODevice::ReadOnly));
        QTest::newRow("ELF file") << program.read(64 * 1024);
        QTest::newRow("0-byte WAV") << QByteArray();
        QTest::newRow("header-only WAV") << WavHeader::clip(0).toBytes();
    }
    void recordingWithoutSound()
    {
        QFETCH(QByteArray, recording);
        const QString path = m_app.filePath(u"bad.wav"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(recording);
        file.close();
        QVERIFY(
            setWords({ { u"apple"_s, QString() }, { u"bad"_s, path }, { u"cloud"_s, QString() } }));

        QString out, errors;
        QCOMPARE(
            m_cli.run({ u"run"_s, u"--merge"_s, u"3"_s, u"--output"_s, output() }, &out, &errors),
            1);
        QVERIFY2(out.endsWith(u"FAILED after 1 MP3 files written, 1 words failed\n"_s),
            qPrintable(out + errors));
        QVERIFY2(errors.contains(path), qPrintable(errors));
        const QString lrc = output() + u"/apple_cloud.lrc"_s;
        const QList<double> tags = lrcTags(lrc);
        QVERIFY(tags.size() >= 3);
        QVERIFY2(nonDecreasing(tags), qPrintable(QFile::exists(lrc) ? lrc : u"no LRC"_s));
        // The LRC's last tag is the end of the MP3.
        const std::optional<double> length = Mp3Length::seconds(output() + u"/apple_cloud.mp3"_s);
        QVERIFY(length);
        QVERIFY2(std::abs(*length - tags.last()) < 0.5,
            qPrintable(u"%1 s of MP3, LRC to %2 s"_s.arg(*length).arg(tags.last())));
    }

    // tmp/ on a full disk: the run fails, says why in words, and any LRC it wrote runs forwards.
    void fullDiskInTmp()
    {
        Mount mount;
        const QString tmp = m_app.filePath(u"tmp"_s);
        const QString refused
            = mount.make({ u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=200k"_s, u"tmpfs"_s, tmp }, tmp);
        if (!refused.isEmpty())
            QSKIP(qPrintable(refused));
        QVERIFY(setSpokenWords(4));
        QString out, errors;
        QCOMPARE(
            m_cli.run({ u"run"_s, u"--merge"_s, u"2"_s, u"--output"_s, output() }, &out, &errors),
            1);
        QVERIFY2(out.contains(u"FAILED after"_s) && out.contains(u"failed\n"_s), qPrintable(out));
        QVERIFY2(errors.contains(u"磁盘空间已满"_s), qPrintable(errors));
        QVERIFY2(!errors.contains(u"Unknown error"_s), qPrintable(errors));
        for (const QString &name : filesIn(output())) {
            if (name.endsWith(u".lrc"_s))
                QVERIFY2(nonDecreasing(lrcTags(output() + u'/' + name)), qPrintable(name));
        }
    }

    // A second run in the same application folder is refused and touches nothing.
    void secondRunIsRefused()
    {
        QVERIFY(setSpokenWords(2));
        QVERIFY(QDir().mkpath(output()));
        QFile old(output() + u"/apple_bread.mp3"_s);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an earlier run's file");
        old.close();

        QLockFile held(m_app.filePath(u"tmp/~run.lock"_s));
        QVERIFY(held.tryLock(0));
        QString out, errors;
        QCOMPARE(
            m_cli.run({ u"run"_s, u"--merge"_s, u"2"_s, u"--output"_s, output() }, &out, &errors),
            1);
        QCOMPARE(errors, u"Brisvane: "_s + BatchRun::busyMessage() + u'\n');
        QCOMPARE(out, u"FAILED after 0 MP3 files written\n"_s);
        QCOMPARE(filesIn(output()), QStringList { u"apple_bread.mp3"_s });
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("an earlier run's file"));
        held.unlock();
    }

    // A run killed part-way leaves its lock behind and no incomplete file under a final name;
    // the next run takes the lock over and succeeds.
    void killedRunIsTakenOver()
    {
        // Enough words that the run is still busy when the test has read its third line.
        constexpr int Words = 200;
        QVERIFY(setSpokenWords(Words));
        QProcess run;
        run.setProcessEnvironment(m_cli.environment());
        run.start(m_cli.cli, { u"run"_s, u"--merge"_s, u"1"_s, u"--output"_s, output() });
        QVERIFY(run.waitForStarted());
        const QByteArray thirdLine = "3/" + QByteArray::number(Words) + ' ';
        QByteArray progress;
        while (!progress.contains(thirdLine) && run.state() == QProcess::Running) {
            run.waitForReadyRead(1000);
            progress += run.readAllStandardError();
        }
        QVERIFY2(progress.contains(thirdLine), progress.constData());
        run.kill();
        QVERIFY(run.waitForFinished());
        QCOMPARE(run.exitStatus(), QProcess::CrashExit);
        QVERIFY(QFile::exists(m_app.filePath(u"tmp/~run.lock"_s)));

        for (const QString &name : filesIn(output())) {
            if (name.endsWith(u".mp3"_s)) {
                // The encoder writes the length tag last; a complete file has one.
                const std::optional<double> seconds = Mp3Length::seconds(output() + u'/' + name);
                QVERIFY2(seconds && *seconds > 0.5, qPrintable(name));
            } else if (name.endsWith(u".lrc"_s)) {
                const QString mp3 = name.chopped(4) + u".mp3"_s;
                QVERIFY2(QFile::exists(output() + u'/' + mp3), qPrintable(name));
            }
        }

        QString out, errors;
        QCOMPARE(
            m_cli.run({ u"run"_s, u"--merge"_s, u"1"_s, u"--output"_s, output() }, &out, &errors),
            0);
        QVERIFY2(out.endsWith(u"finished: %1 MP3 files written\n"_s.arg(Words)),
            qPrintable(out + errors));
        for (const QString &word : someWords(Words)) {
            QVERIFY(Mp3Length::seconds(output() + u'/' + word + u".mp3"_s));
            QVERIFY(nonDecreasing(lrcTags(output() + u'/' + word + u".lrc"_s)));
        }
        QVERIFY(!QFile::exists(m_app.filePath(u"tmp/~run.lock"_s)));
    }

    // An application folder that cannot be written, on a read-only file system or for a user
    // without write permission there: the words can still be listed, and what would write says
    // why it cannot.
    void readOnlyApplicationFolder_data()
    {
        QTest::addColumn<bool>("otherUser");
        QTest::addColumn<QString>("runMessage");
        QTest::newRow("read-only file system") << false << u"文件系统是只读的"_s;
        // tmp/ stays the user's own, so the run itself could go on.
        QTest::newRow("folder the user may not write") << true << QString();
    }
    void readOnlyApplicationFolder()
    {
        QFETCH(bool, otherUser);
        QFETCH(QString, runMessage);
        QVERIFY(setSpokenWords(2));
        const QString list = m_app.filePath(u"more.txt"_s);
        QVERIFY(AnsiText::writeText(list, u"zebra=斑马\r\n"_s));

        QTemporaryDir place;
        const QString folder = place.path();
        Mount mount;
        QString program;
        QStringList prefix;
        if (otherUser) {
            // Root writes anywhere; the program runs as "nobody" in a copy of the folder it owns
            // but may not write to.
            if (QStandardPaths::findExecutable(u"setpriv"_s).isEmpty())
                QSKIP("setpriv is needed to run the program as another user");
            const QString config = folder + u"/config"_s;
            const QString app = folder + u"/app"_s;
            QVERIFY(QProcess::execute(u"cp"_s, { u"-a"_s, m_cli.config.path(), config }) == 0);
            QVERIFY(QProcess::execute(u"cp"_s, { u"-a"_s, m_app.path(), app }) == 0);
            QVERIFY(QProcess::execute(u"chown"_s, { u"-R"_s, u"nobody"_s, folder }) == 0);
            QVERIFY(QProcess::execute(u"chmod"_s, { u"755"_s, folder }) == 0);
            QVERIFY(QProcess::execute(u"chmod"_s, { u"555"_s, app }) == 0);
            QVERIFY(QProcess::execute(u"chmod"_s, { u"644"_s, list }) == 0);
            QVERIFY(QProcess::execute(u"chmod"_s, { u"755"_s, m_app.path() }) == 0);
            program = u"setpriv"_s;
            prefix = QStringList { u"--reuid=nobody"_s, u"--regid=nogroup"_s, u"--clear-groups"_s,
                u"env"_s, u"XDG_CONFIG_HOME="_s + config, app + u"/brisvane-cli"_s };
        } else {
            QString refused = mount.make({ u"--bind"_s, m_app.path(), folder }, folder);
            if (refused.isEmpty())
                refused = mount.make({ u"-o"_s, u"remount,bind,ro"_s, folder }, folder);
            if (!refused.isEmpty())
                QSKIP(qPrintable(refused));
            program = folder + u"/brisvane-cli"_s;
        }

        QString out, errors;
        QCOMPARE(m_cli.run(program, prefix + QStringList { u"list"_s }, &out, &errors), 0);
        QCOMPARE(out, u"1\tapple\t词\t0\t0\n2\tbread\t词\t0\t0\n"_s);
        QCOMPARE(m_cli.run(program, prefix + QStringList { u"import"_s, list }, &out, &errors), 1);
        QVERIFY2(out.startsWith(u"imported 0 words"_s), qPrintable(out));
        QVERIFY2(errors.contains(u"只读"_s), qPrintable(errors));
        if (!runMessage.isEmpty()) {
            QCOMPARE(m_cli.run(program, prefix + QStringList { u"run"_s, u"--output"_s, output() },
                         &out, &errors),
                1);
            QVERIFY2(errors.contains(runMessage), qPrintable(errors));
            QCOMPARE(out, u"FAILED after 0 MP3 files written\n"_s);
        }
        if (otherUser)
            QProcess::execute(u"chmod"_s, { u"755"_s, folder + u"/app"_s });
    }

    // An import whose store runs out of disk: the store's error, status 1, and the count of the
    // rows the store really holds.
    void importIntoFullStore()
    {
        QTemporaryDir mountPoint;
        const QString small = mountPoint.path();
        // Room for the program, the stores and a few hundred words, not for the list.
        const qint64 room = QFileInfo(m_cli.cli).size() + 400 * 1024;
        Mount mount;
        const QString refused = mount.make(
            { u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=%1"_s.arg(room), u"tmpfs"_s, small }, small);
        if (!refused.isEmpty())
            QSKIP(qPrintable(refused));
        for (const QString &name : { u"brisvane-cli"_s, u"word.mdb"_s })
            QVERIFY(QFile::copy(m_app.filePath(name), small + u'/' + name));
        QVERIFY(QDir(small).mkpath(u"letter"_s));
        QVERIFY(QFile::copy(m_app.filePath(u"letter/a1.wav"_s), small + u"/letter/a1.wav"_s));
        QString words;
        const QString meaning
            = QString(u"一个很长的解释，让每一行都占用更多的空间。"_s).repeated(20);
        for (int i = 0; i < 5000; ++i)
            words += u"word%1=%2\r\n"_s.arg(i).arg(meaning);
        const QString list = m_app.filePath(u"many.txt"_s);
        QVERIFY(AnsiText::writeText(list, words));

        const QString cli = small + u"/brisvane-cli"_s;
        QString out, errors;
        QCOMPARE(m_cli.run(cli, { u"list"_s }, &out), 0);
        const int before = int(out.count(u'\n'));
        QCOMPARE(m_cli.run(cli, { u"import"_s, list }, &out, &errors), 1);
        const QRegularExpressionMatch imported
            = QRegularExpression(u"^imported (\\d+) words"_s).match(out);
        QVERIFY2(imported.hasMatch(), qPrintable(out));
        QVERIFY2(errors.contains(u"磁盘已满"_s), qPrintable(errors));
        QCOMPARE(m_cli.run(cli, { u"list"_s }, &out), 0);
        QCOMPARE(int(out.count(u'\n')), before + imported.captured(1).toInt());
    }

    // A wrong command line is refused with what is wrong and the usage, status 2, and changes
    // nothing.
    void wrongCommandLinesChangeNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("said");
        QTest::newRow("no command") << QStringList() << u"缺少命令"_s;
        QTest::newRow("unknown command")
            << QStringList { u"frobnicate"_s } << u"未知的命令：frobnicate"_s;
        QTest::newRow("import without a file")
            << QStringList { u"import"_s } << u"缺少参数：文件"_s;
        QTest::newRow("merge of 0") << QStringList { u"run"_s, u"--merge"_s, u"0"_s }
                                    << u"选项 --merge 的值“0”无效，应为：1到999的整数"_s;
        QTest::newRow("rate not offered") << QStringList { u"run"_s, u"--rate"_s,
            u"33"_s } << u"选项 --rate 的值“33”无效，应为：16|24|32|40|48|56|64|96|128"_s;
        QTest::newRow("unknown selection") << QStringList { u"run"_s, u"--select"_s,
            u"some"_s } << u"选项 --select 的值“some”无效，应为：all|marked|unmarked"_s;
        QTest::newRow("option without value")
            << QStringList { u"run"_s, u"--output"_s } << u"选项 --output 缺少值，应为：文件夹"_s;
        // The bad option comes after good ones: nothing of the run is started.
        QTest::newRow("bad option last") << QStringList { u"run"_s, u"--output"_s,
            m_app.filePath(u"output"_s), u"--no-tags"_s, u"--lrc-encoding"_s,
            u"latin1"_s } << u"选项 --lrc-encoding 的值“latin1”无效，应为：gbk|utf8"_s;
    }
    void wrongCommandLinesChangeNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, said);
        QVERIFY(setSpokenWords(2));
        QString before, out, errors;
        QCOMPARE(m_cli.run({ u"list"_s }, &before), 0);
        QCOMPARE(m_cli.run(arguments, &out, &errors), 2);
        QVERIFY2(errors.startsWith(said + u"\n用法：brisvane-cli"_s), qPrintable(errors));
        QVERIFY(out.isEmpty());
        QCOMPARE(m_cli.run({ u"list"_s }, &out), 0);
        QCOMPARE(out, before);
        QVERIFY(QDir(m_app.filePath(u"output"_s)).isEmpty());
    }

    // A store that cannot be opened at start-up is reported, and the command goes on without
    // it, but ends with status 1: the user was shown an error.
    void storeErrorAtStartUpEndsWithStatus1_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("done");
        QTest::newRow("sentence library, list")
            << u"sample.mdb"_s << QStringList { u"list"_s } << u"2\tbread\t词\t0\t0\n"_s;
        QTest::newRow("sentence library, import")
            << u"sample.mdb"_s << QStringList { u"import"_s, u"APP/more.txt"_s }
            << u"imported 1 words, 3 in the list\nformat: txt\n"_s;
        QTest::newRow("sentence library, export")
            << u"sample.mdb"_s << QStringList { u"export"_s, u"APP/exported.txt"_s }
            << u"exported 2 words to APP/exported.txt\n"_s;
        QTest::newRow("sentence library, run")
            << u"sample.mdb"_s
            << QStringList { u"run"_s, u"--merge"_s, u"2"_s, u"--output"_s, u"APP/out"_s }
            << u"FAILED after 1 MP3 files written\n"_s;
        QTest::newRow("memory aids, list")
            << u"MemAid.mdb"_s << QStringList { u"list"_s } << u"2\tbread\t词\t0\t0\n"_s;
    }
    void storeErrorAtStartUpEndsWithStatus1()
    {
        QFETCH(QString, store);
        QFETCH(QStringList, arguments);
        QFETCH(QString, done);
        CliFixture fresh;
        QVERIFY(fresh.layOut(QStringLiteral(SETUP_PROGRAM), QStringLiteral(CLI_PROGRAM)));
        QVERIFY(fresh.writeToneLetters());
        const QString app = fresh.app.path();
        {
            RecordStore words;
            QVERIFY(words.open(
                app + u"/word.mdb"_s, SettingsStore::defaultText(Setting::StorePassword)));
            QVERIFY(words.execute(u"INSERT INTO word (id, word, mean, matchclass) VALUES "
                                  u"(1, 'apple', '词', 0), (2, 'bread', '词', 0)"_s));
        }
        QVERIFY(AnsiText::writeText(app + u"/more.txt"_s, u"cloud=云\r\n"_s));
        const QString path = app + u'/' + store;
        QFile junk(path);
        QVERIFY(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
        junk.write(QByteArray(4096, '\x5a'));
        junk.close();
        arguments.replaceInStrings(u"APP"_s, app);
        done.replace(u"APP"_s, app);

        QString out, errors;
        QCOMPARE(fresh.run(arguments, &out, &errors), 1);
        QVERIFY2(out.endsWith(done), qPrintable(out + errors));
        QVERIFY2(errors.contains(u"Error: "_s), qPrintable(errors));
    }

    // Stored settings the program cannot use are read by their rules (defaults, nearest
    // choice), so a run still does its work.
    void unusableSettingsStillRun()
    {
        QVERIFY(setSpokenWords(2));
        const QString settings = m_cli.config.filePath(u"Veskel/Tarnwick.conf"_s);
        QVERIFY(QDir().mkpath(QFileInfo(settings).path()));
        QFile file(settings);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Mp3Rate=99\nMergeNum=abc\nSequence=9\nWordTimes=-3\nLetterSpaceTime=x\n"
                   "VOICE1=No Such Voice\nVOICEC=\n\x01\x02\xff=\xfe\n");
        file.close();
        QString out, errors;
        QCOMPARE(m_cli.run({ u"run"_s, u"--output"_s, output() }, &out, &errors), 0);
        QVERIFY2(out.contains(u"\nfinished: "_s), qPrintable(out + errors));
        QVERIFY(!QDir(output()).entryList({ u"*.mp3"_s }).isEmpty());
        QVERIFY(QFile::remove(settings));
    }

    // An import killed part-way leaves a store every command can open, holding all of the
    // import's rows or none; importing the list again succeeds.
    void killedImportLeavesAReadableStore()
    {
        QVERIFY(setWords({}));
        // Long meanings make the import long enough for the kill to land in the middle of it.
        constexpr int Words = 3500;
        const QString meaning = u"一个很长的词意。"_s.repeated(250);
        QString words;
        for (int i = 0; i < Words; ++i)
            words += u"killed%1=%2\r\n"_s.arg(i).arg(meaning);
        const QString list = m_app.filePath(u"killed.txt"_s);
        QVERIFY(AnsiText::writeText(list, words));

        QProcess import;
        import.setProcessEnvironment(m_cli.environment());
        import.start(m_cli.cli, { u"import"_s, list });
        QVERIFY(import.waitForStarted());
        // Its first line comes just before the rows are written.
        QVERIFY(import.waitForReadyRead(30000));
        import.kill();
        QVERIFY(import.waitForFinished());

        // The rows of one import are stored together or not at all.
        QString out, errors;
        QCOMPARE(m_cli.run({ u"list"_s }, &out, &errors), 0);
        const QStringList rows = out.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(rows.isEmpty() || rows.size() == Words, qPrintable(QString::number(rows.size())));
        for (const QString &row : rows)
            QVERIFY2(row.contains(meaning), qPrintable(row.left(80)));

        QCOMPARE(m_cli.run({ u"import"_s, list }, &out, &errors), 0);
        QVERIFY2(out.startsWith(
                     u"imported %1 words, %2 in the list"_s.arg(Words).arg(rows.size() + Words)),
            qPrintable(out + errors));
        QVERIFY(setWords({}));
    }
};

QTEST_GUILESS_MAIN(CliFaultsTest)
#include "test_cli_faults.moc"

#include "BatchFixture.h"
#include "OlderStores.h"

#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>

class BatchRunTest : public QObject
{
    Q_OBJECT

    // Every MP3 decodes to the length the end tag of its LRC gives, and ffmpeg's LRC reader takes
    // every LRC file. At 16 kHz mono the encoder writes no gapless tag, so the decoded sound is
    // longer by the encoder delay (576 samples) and the padding of the last frames (at most two
    // frames of 576); the end tag may be short by its cut hundredth.
    static void checkWithFfmpeg(const QList<BatchFile> &files)
    {
        const QString ffmpeg = QStandardPaths::findExecutable(u"ffmpeg"_s);
        if (ffmpeg.isEmpty())
            QSKIP("ffmpeg is not installed");
        for (const BatchFile &file : files) {
            QProcess decode;
            decode.start(ffmpeg,
                { u"-v"_s, u"error"_s, u"-i"_s, file.mp3, u"-f"_s, u"s16le"_s, u"-ac"_s, u"1"_s,
                    u"-ar"_s, u"16000"_s, u"-"_s });
            QVERIFY(decode.waitForFinished(60000));
            QCOMPARE(decode.exitCode(), 0);
            const double decoded = decode.readAllStandardOutput().size() / 32000.0;
            const double tagged = tagSeconds(lrcLines(file.lrc).last());
            const double allowance = (576.0 + 2 * 576.0) / 16000 + 0.01;
            QVERIFY2(decoded >= tagged && decoded - tagged <= allowance,
                qPrintable(
                    u"%1: %2 s decoded, %3 s tagged"_s.arg(file.mp3).arg(decoded).arg(tagged)));

            QProcess lrc;
            lrc.start(ffmpeg,
                { u"-v"_s, u"error"_s, u"-sub_charenc"_s, u"GB18030"_s, u"-i"_s, file.lrc, u"-f"_s,
                    u"srt"_s, u"-"_s });
            QVERIFY(lrc.waitForFinished(60000));
            QCOMPARE(lrc.exitCode(), 0);
            const QString subtitles = QString::fromUtf8(lrc.readAllStandardOutput());
            QVERIFY2(subtitles.contains(u"意思"_s), qPrintable(subtitles.left(300)));
        }
    }

private Q_SLOTS:
    void sixtyWordsAtMergeTwentyFive()
    {
        BatchFixture f;
        f.addWords(60);
        f.addWord(u"unmarked"_s, 0);
        f.set(u"WordSelect=2"_s);
        QVERIFY(f.run->run(f.options(25)));

        QCOMPARE(f.fileNames(), (QStringList { u"w01_w25"_s, u"w26_w50"_s, u"w51_w60"_s }));
        QCOMPARE(f.outputNames(),
            (QStringList { u"w01_w25.lrc"_s, u"w01_w25.mp3"_s, u"w26_w50.lrc"_s, u"w26_w50.mp3"_s,
                u"w51_w60.lrc"_s, u"w51_w60.mp3"_s }));
        const QList<BatchFile> &files = f.run->files();
        QCOMPARE(files.at(0).words, 25);
        QCOMPARE(files.at(2).words, 10);
        // The first two are full batches, the last holds what was left over.
        QCOMPARE(files.at(0).lastBatch, false);
        QCOMPARE(files.at(1).lastBatch, false);
        QCOMPARE(files.at(2).lastBatch, true);

        const QStringList lines = lrcLines(files.at(1).lrc);
        QCOMPARE(lines.size(), 25 * 3 + 1);
        QCOMPARE(lines.first(), u"[00:00.00]w26"_s);
        QVERIFY(lines.at(3).endsWith(u"]w27"_s));

        QCOMPARE(f.display.running, (QList<bool> { true, false }));
        QCOMPARE(f.display.counts.first(), u"1/60"_s);
        QCOMPARE(f.display.counts.last(), u"60/60"_s);
        QCOMPARE(f.display.statuses.last(), u"(Finished)"_s);
        QVERIFY(f.display.statuses.contains(u"(Merge Word)"_s));
        QCOMPARE(f.display.overallProgress.last(), 100);
        QCOMPARE(f.prompt.records().size(), 0);
        QCOMPARE(f.tmpNames(), QStringList { u"~word2.~tmp"_s });
        QVERIFY(!f.run->RunInProgress());
        QVERIFY(f.state.TrackEdits);
        checkWithFfmpeg(files);
    }

    void leftoverWordsAndMergeOne_data()
    {
        QTest::addColumn<int>("words");
        QTest::addColumn<int>("merge");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<bool>>("lastBatch");
        QTest::newRow("26 words at 25: the last file is named after its one word")
            << 26 << 25 << QStringList { u"w01_w25"_s, u"w26"_s } << QList<bool> { false, true };
        QTest::newRow("merge 1: a file per word")
            << 3 << 1 << QStringList { u"w01"_s, u"w02"_s, u"w03"_s }
            << QList<bool> { false, false, false };
        QTest::newRow("merge 0 counts as 1")
            << 2 << 0 << QStringList { u"w01"_s, u"w02"_s } << QList<bool> { false, false };
    }

    void leftoverWordsAndMergeOne()
    {
        QFETCH(int, words);
        QFETCH(int, merge);
        QFETCH(QStringList, names);
        QFETCH(QList<bool>, lastBatch);
        BatchFixture f;
        f.addWords(words);
        QVERIFY(f.run->run(f.options(merge)));
        QCOMPARE(f.fileNames(), names);
        QList<bool> last;
        for (const BatchFile &file : f.run->files()) {
            last << file.lastBatch;
            QVERIFY(QFile::exists(file.mp3));
            QCOMPARE(lrcLines(file.lrc).first(),
                u"[00:00.00]"_s + QFileInfo(file.mp3).completeBaseName().section(u'_', 0, 0));
        }
        QCOMPARE(last, lastBatch);
        QCOMPARE(f.tmpNames(), QStringList { u"~word2.~tmp"_s });
        checkWithFfmpeg(f.run->files());
    }

    void filterAndOrder_data()
    {
        QTest::addColumn<int>("wordSelect");
        QTest::addColumn<RunOrder>("order");
        QTest::addColumn<QString>("name");
        QTest::newRow("all, store order") << 1 << RunOrder::Store << u"charlie_bravo"_s;
        QTest::newRow("marked") << 2 << RunOrder::Store << u"charlie_delta"_s;
        QTest::newRow("unmarked") << 3 << RunOrder::Store << u"alpha_bravo"_s;
        QTest::newRow("by word") << 1 << RunOrder::ByWord << u"alpha_delta"_s;
        QTest::newRow("by word descending") << 1 << RunOrder::ByWordDescending << u"delta_alpha"_s;
        QTest::newRow("shuffled") << 1 << RunOrder::ByShuffleKey << u"bravo_charlie"_s;
        QTest::newRow("marked, by word descending")
            << 2 << RunOrder::ByWordDescending << u"delta_charlie"_s;
    }

    void filterAndOrder()
    {
        QFETCH(int, wordSelect);
        QFETCH(RunOrder, order);
        QFETCH(QString, name);
        BatchFixture f;
        // Store order, alphabetical order, match class and shuffle keys all differ.
        f.addWord(u"charlie"_s, 1, 30, 0.4);
        f.addWord(u"alpha"_s, 0, 10, 0.3);
        f.addWord(u"delta"_s, 1, 20, 0.2);
        f.addWord(u"bravo"_s, 0, 40, 0.1);
        BatchRunOptions options = f.options(25);
        options.wordSelect = wordSelect;
        options.order = order;
        QVERIFY(f.run->run(options));
        QCOMPARE(f.fileNames(), QStringList { name });
    }

    void unmarkedWordsWhenAllAreMarked()
    {
        BatchFixture f;
        f.addWords(3);
        f.set(u"WordSelect=3"_s);
        QVERIFY(f.run->run(f.options(25)));
        QVERIFY(f.outputNames().isEmpty());
        QCOMPARE(f.display.statuses, QStringList { u"(Finished)"_s });
        QCOMPARE(f.prompt.records().size(), 0);
    }

    // Brackets become parentheses in the lines and the names; what no file name can hold is
    // replaced in the names only.
    void wordsInFileNames()
    {
        BatchFixture f;
        f.addWord(u"record[n]"_s, 1, 0, 0, u"n. [计] 记录"_s);
        f.addWord(u"either/or"_s);
        QVERIFY(f.run->run(f.options(1)));
        QCOMPARE(f.outputNames(),
            (QStringList {
                u"either,or.lrc"_s, u"either,or.mp3"_s, u"record(n).lrc"_s, u"record(n).mp3"_s }));
        const QStringList lines = lrcLines(f.folders.output() + u"/record(n).lrc"_s);
        QCOMPARE(lines.at(0), u"[00:00.00]record(n)"_s);
        QVERIFY2(lines.at(1).endsWith(u"]n. (计) 记录"_s), qPrintable(lines.at(1)));
        QCOMPARE(
            lrcLines(f.folders.output() + u"/either,or.lrc"_s).first(), u"[00:00.00]either/or"_s);
    }

    // The word's LRC line (and with it the MP3's lyrics) shows its phonetics; the speech reads
    // exactly what it reads for the word without them.
    void phoneticsOnTheWordLineOnly_data()
    {
        QTest::addColumn<QString>("phonetic");
        QTest::addColumn<QString>("line");
        QTest::newRow("phonetics") << u"ˈæpl"_s << u"[00:00.00]apple /ˈæpl/"_s;
        QTest::newRow("brackets inside become parentheses")
            << u"ˈæp[ə]l"_s << u"[00:00.00]apple /ˈæp(ə)l/"_s;
    }

    void phoneticsOnTheWordLineOnly()
    {
        QFETCH(QString, phonetic);
        QFETCH(QString, line);
        BatchFixture f;
        f.addWord(u"apple"_s);
        f.addWord(u"pear"_s);
        f.setPhonetic(u"apple"_s, phonetic);
        QVERIFY(f.run->run(f.options(2)));
        const QStringList lines = lrcLines(f.run->files().first().lrc);

        BatchFixture plain;
        plain.addWord(u"apple"_s);
        plain.addWord(u"pear"_s);
        QVERIFY(plain.run->run(plain.options(2)));
        QStringList expected = lrcLines(plain.run->files().first().lrc);
        QCOMPARE(expected.at(0), u"[00:00.00]apple"_s);
        expected[0] = line;
        QCOMPARE(lines, expected);
        QCOMPARE(f.speech.spoken, plain.speech.spoken);
        checkWithFfmpeg(f.run->files());
    }

    // A store made before phonetics were kept runs as before.
    void storesWithoutThePhoneticColumn()
    {
        BatchFixture f;
        dropPhoneticColumn(f.wordStore);
        f.addWord(u"apple"_s);
        QVERIFY(f.run->run(f.options(1)));
        const QStringList lines = lrcLines(f.run->files().first().lrc);
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(0), u"[00:00.00]apple"_s);
        QCOMPARE(f.prompt.records().size(), 0);
    }

    // The output folder itself is made when missing, its parents are not: a missing parent
    // ends the run before its first step, with nothing written.
    void outputFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("made");
        QTest::newRow("missing folder, existing parent") << u"out"_s << true;
        QTest::newRow("missing parent") << u"missing/out"_s << false;
        QTest::newRow("parent is a file") << u"blocker/out"_s << false;
    }

    void outputFolder()
    {
        QFETCH(QString, folder);
        QFETCH(bool, made);
        BatchFixture f;
        f.addWords(2);
        QFile blocker(f.path(u"blocker"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        BatchRunOptions options = f.options(25);
        options.outputFolder = f.path(folder);
        QCOMPARE(f.run->run(options), made);
        QCOMPARE(QFileInfo(options.outputFolder).isDir(), made);
        if (made) {
            QCOMPARE(f.fileNames(), QStringList { u"w01_w02"_s });
            QVERIFY(QFile::exists(options.outputFolder + u"/w01_w02.mp3"_s));
            QCOMPARE(f.prompt.records().size(), 0);
            return;
        }
        QVERIFY(!QFileInfo::exists(f.path(u"missing"_s)));
        QCOMPARE(f.prompt.records().size(), 1);
        QCOMPARE(f.prompt.last()->title, u"Error in "_s);
        QCOMPARE(f.prompt.last()->text,
            u"无法创建输出文件夹："_s + options.outputFolder + u" - Brisvane"_s);
        QCOMPARE(f.display.running, (QList<bool> { true, false }));
        QVERIFY(f.display.counts.isEmpty());
        QVERIFY(!f.display.statuses.contains(u"(Finished)"_s));
        QVERIFY(f.tmpNames().isEmpty());
        QVERIFY(f.outputNames().isEmpty());
        QVERIFY(!f.run->RunInProgress());
    }

    // Names are shortened only where a file name (255 bytes of UTF-8 with the extension and the
    // temporary suffix of a file being written) could not hold them, between two characters.
    void longWordsInFileNames_data()
    {
        QTest::addColumn<int>("merge");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("names");
        const QString phrase = u"a rather long phrase "_s.repeated(5); // 105 bytes
        QTest::newRow("phrases alike in their first 100 bytes")
            << 1 << QStringList { phrase + u"one"_s, phrase + u"two"_s }
            << QStringList { phrase + u"one"_s, phrase + u"two"_s };
        QTest::newRow("one long Chinese word, cut to whole characters")
            << 1 << QStringList { u"汉"_s.repeated(90) } << QStringList { u"汉"_s.repeated(81) };
        QTest::newRow("long words of a batch share the room")
            << 2 << QStringList { u"甲"_s.repeated(60), u"乙"_s.repeated(60) }
            << QStringList { u"甲"_s.repeated(40) + u"_"_s + u"乙"_s.repeated(41) };
        QTest::newRow("a short word beside a long one stays whole")
            << 2 << QStringList { u"ab"_s, u"x"_s.repeated(300) }
            << QStringList { u"ab_"_s + u"x"_s.repeated(241) };
    }

    void longWordsInFileNames()
    {
        QFETCH(int, merge);
        QFETCH(QStringList, words);
        QFETCH(QStringList, names);
        BatchFixture f;
        for (const QString &word : words)
            f.addWord(word);
        QVERIFY(f.run->run(f.options(merge)));
        QCOMPARE(f.prompt.records().size(), 0);
        QCOMPARE(f.fileNames(), names);
        QStringList expected;
        for (const QString &name : names)
            expected << name + u".lrc"_s << name + u".mp3"_s;
        expected.sort();
        QCOMPARE(f.outputNames(), expected);
        QCOMPARE(lrcLines(f.run->files().first().lrc).first(), u"[00:00.00]"_s + words.first());
    }

    // An MP3 that cannot be written is an error of the run, titled with its step; no LRC is
    // written for it. A batch the encoders took while the failing one was encoded is either
    // complete with its LRC file or absent, and nothing is left in tmp/.
    void mp3ThatCannotBeWritten()
    {
        BatchFixture f;
        f.addWords(5);
        QVERIFY(QDir().mkpath(f.folders.output() + u"/w03_w04.mp3"_s));
        QVERIFY(!f.run->run(f.options(2)));
        QCOMPARE(f.prompt.records().size(), 1);
        QCOMPARE(f.prompt.last()->title, u"Error in Doing"_s);
        QVERIFY(f.prompt.last()->text.endsWith(u" - Mp3Encoder"_s));
        QCOMPARE(f.run->failedFiles(), 1);
        QStringList names = f.outputNames();
        names.removeAll(u"w05.lrc"_s);
        names.removeAll(u"w05.mp3"_s);
        QCOMPARE(names, (QStringList { u"w01_w02.lrc"_s, u"w01_w02.mp3"_s }));
        QCOMPARE(f.outputNames().contains(u"w05.lrc"_s), f.outputNames().contains(u"w05.mp3"_s));
        QCOMPARE(f.tmpNames(), QStringList { u"~word2.~tmp"_s });
        QCOMPARE(f.display.running, (QList<bool> { true, false }));
        QVERIFY(f.state.TrackEdits);
    }

    // A word whose audio could not be built adds nothing; the batch goes on with the others,
    // and the run counts the word as failed.
    void wordWithoutAudioInABatch()
    {
        BatchFixture f;
        f.addWord(QString());
        f.addWord(u"w02"_s);
        f.addWord(u"w03"_s);
        QVERIFY(!f.run->run(f.options(3)));
        QCOMPARE(f.run->failedWords(), 1);
        QCOMPARE(f.run->failedFiles(), 0);
        QCOMPARE(f.prompt.records().size(), 1);
        QCOMPARE(f.prompt.last()->title, u"Error in wordsound to wav"_s);
        QCOMPARE(f.fileNames(), QStringList { u"_w03"_s });
        const QStringList lines = lrcLines(f.run->files().first().lrc);
        QCOMPARE(lines.at(0), u"[00:00.00]"_s);
        QCOMPARE(lines.at(3), u"[00:00.00]w02"_s);
        checkWithFfmpeg(f.run->files());
    }

    // While another run holds the application folder, "Do!" says so and touches nothing: the
    // step before the run is not taken, no file is written, the controls are not switched.
    void secondRunInTheFolder()
    {
        BatchFixture f;
        f.addWords(2);
        QLockFile other(f.folders.runLock());
        QVERIFY(other.tryLock(0));
        bool prepared = false;
        QVERIFY(!f.run->run(f.options(2), [&] { prepared = true; }));
        QVERIFY(!prepared);
        QCOMPARE(f.prompt.records().size(), 1);
        QCOMPARE(
            f.prompt.last()->text, u"另一个生成任务正在使用此程序文件夹，请等它结束后再试。"_s);
        QCOMPARE(f.prompt.last()->title, u"Brisvane"_s);
        QVERIFY(f.outputNames().isEmpty());
        QVERIFY(f.display.running.isEmpty());

        other.unlock();
        QVERIFY(f.run->run(f.options(2), [&] { prepared = true; }));
        QVERIFY(prepared);
        QVERIFY(!QFile::exists(f.folders.runLock()));
    }

    // Rows that share an id (the store does not forbid it) and a word still keep their own audio.
    void sameWordAndIdTwiceInABatch()
    {
        BatchFixture f;
        f.addWord(u"twin"_s);
        f.addWord(u"twin"_s);
        QVERIFY(f.run->run(f.options(2)));
        const QStringList lines = lrcLines(f.run->files().first().lrc);
        QCOMPARE(lines.size(), 7);
        QVERIFY(lines.at(3).startsWith(u"["_s) && lines.at(3) != u"[00:00.00]twin"_s);
        checkWithFfmpeg(f.run->files());
    }

    void meaningWithMemoryAids_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("mean");
        QTest::newRow("hint and root") << u"Biology"_s << u"MemAid=1;MemRoot=1"_s
                                       << u"n. 生物学。助记：生物学。词根：bio，生命"_s;
        QTest::newRow("hint only")
            << u"biology"_s << u"MemAid=1;MemRoot=0"_s << u"n. 生物学。助记：生物学。"_s;
        QTest::newRow("root only")
            << u"biology"_s << u"MemAid=0;MemRoot=1"_s << u"n. 生物学。词根：bio，生命"_s;
        QTest::newRow("neither") << u"biology"_s << u"MemAid=0;MemRoot=0"_s << u"n. 生物学"_s;
        QTest::newRow("no aid for the word")
            << u"cell"_s << u"MemAid=1;MemRoot=1"_s << u"n. 生物学"_s;
        QTest::newRow("a root number with no root")
            << u"orphan"_s << u"MemAid=1;MemRoot=1"_s << u"n. 生物学。助记：孤。"_s;
    }

    void meaningWithMemoryAids()
    {
        QFETCH(QString, word);
        QFETCH(QString, settings);
        QFETCH(QString, mean);
        BatchFixture f;
        QVERIFY(f.memoryAidStore.execute(
            u"INSERT INTO MemWord (word, Memorization, RootNo) VALUES (?,?,?)"_s,
            { u"biology"_s, u"生物学"_s, 3 }));
        QVERIFY(f.memoryAidStore.execute(
            u"INSERT INTO MemWord (word, Memorization, RootNo) VALUES (?,?,?)"_s,
            { u"orphan"_s, u"孤"_s, 99 }));
        QVERIFY(f.memoryAidStore.execute(
            u"INSERT INTO MemRoot (Rootno, Root, RootChinese) VALUES (?,?,?)"_s,
            { 3, u"bio"_s, u"生命"_s }));
        f.set(settings);
        QCOMPARE(f.run->meaningWithMemoryAids(word, u"n. 生物学"_s), mean);
    }

    // Closing the window during a run: the run returns at once and touches nothing more.
    void stopsWhenTheProgramEnds()
    {
        BatchFixture f;
        f.addWords(4);
        f.display.stopAfterStatuses = 2;
        QVERIFY(!f.run->run(f.options(2)));
        QVERIFY(f.outputNames().isEmpty());
        QCOMPARE(f.display.running, QList<bool> { true });
        QCOMPARE(f.display.statuses.size(), 2);
    }
};

QTEST_GUILESS_MAIN(BatchRunTest)
#include "test_batch_run.moc"

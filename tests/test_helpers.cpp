/*
 * Table-driven tests of small shared helpers: substring counting, three number readers whose rules
 * differ, tests for file and folder existence, the wording of file errors built from errno and the
 * system's text, and LazyMediaPlayer's deferred making of the real player. Each _data slot fills
 * columns that its matching slot fetches row by row, so a new case is one more newRow line.
 */
#include "base/FileError.h"
#include "base/Helpers.h"
#include "platform/LazyMediaPlayer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cmath>
#include <limits>

class HelpersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void countOccurrences_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<int>("expected");
        QTest::newRow("semicolons") << u"a=b;c=d;e"_qs << u";"_qs << 2;
        QTest::newRow("letter case ignored") << u"AbC-abc-aBc"_qs << u"abc"_qs << 3;
        // Hits may overlap: "aa" is found at offsets 0, 1 and 2 of "aaaa", giving 3.
        QTest::newRow("overlapping hits count") << u"aaaa"_qs << u"aa"_qs << 3;
        QTest::newRow("none") << u"abc"_qs << u";"_qs << 0;
        QTest::newRow("whole text") << u"词意"_qs << u"词意"_qs << 1;
        // -1 marks input that cannot be counted: an empty text, an empty search, or a text shorter
        // than the search. A text of the same length that matches gives 1.
        QTest::newRow("empty text") << QString() << u";"_qs << -1;
        QTest::newRow("empty find") << u"abc"_qs << QString() << -1;
        QTest::newRow("text shorter than find") << u"ab"_qs << u"abc"_qs << -1;
    }
    void countOccurrences()
    {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(int, expected);
        QCOMPARE(CountOccurrences(text, find), expected);
    }

    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("needless fraction") << u"30.0"_qs << 30.0;
        QTest::newRow("letters after") << u"12abc"_qs << 12.0;
        QTest::newRow("letters only") << u"abc"_qs << 0.0;
        QTest::newRow("empty") << QString() << 0.0;
        QTest::newRow("negative") << u"-3"_qs << -3.0;
        QTest::newRow("plus sign") << u"+5"_qs << 5.0;
        QTest::newRow("fraction") << u"0.5"_qs << 0.5;
        QTest::newRow("no leading digit") << u"-.5"_qs << -0.5;
        QTest::newRow("leading blanks") << u"  \t7"_qs << 7.0;
        // Blanks, including a line break, are skipped inside the number, so "1 2\n3" reads as 123.
        QTest::newRow("blanks inside are skipped") << u"1 2\n3"_qs << 123.0;
        // The first point starts the fraction; the second ends the number, leaving 1.2.
        QTest::newRow("second point ends it") << u"1.2.3"_qs << 1.2;
        QTest::newRow("exponent") << u"15e2x"_qs << 1500.0;
        // D serves as an exponent letter like e: 2 * 10^-1 = 0.2.
        QTest::newRow("D exponent") << u"2D-1"_qs << 0.2;
        // An exponent sign with no digits after it is ignored, and the mantissa 4 stands.
        QTest::newRow("exponent without digits") << u"4e+"_qs << 4.0;
        QTest::newRow("sign alone") << u"-"_qs << 0.0;
        QTest::newRow("line end after") << u"25\r\n"_qs << 25.0;
        // A value beyond the range of double gives 0, not infinity.
        QTest::newRow("overflow") << u"1e999"_qs << 0.0;
        // Only ASCII digits count; the full-width three is text, so the result is 0.
        QTest::newRow("full-width digit is no digit") << u"３"_qs << 0.0;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(::leadingNumber(text), expected);
    }

    // QCOMPARE would find -0 and 0 equal, so the sign bit is tested directly.
    void negativeZeroIsPlainZero() { QVERIFY(!std::signbit(::leadingNumber(u"-0"_qs))); }

    // The three readers side by side where their rules part.
    void numberReaders_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("box"); // leadingNumber
        QTest::addColumn<double>("lessonTag");
        QTest::addColumn<double>("splitterTag");
        QTest::newRow("plain") << u" -1.5x"_qs << -1.5 << -1.5 << -1.5;
        QTest::newRow("no leading digit") << u".5"_qs << 0.5 << 0.5 << 0.5;
        // Only splitterTagNumber stops at a leading tab and gives 0.
        QTest::newRow("tab before") << u"\t5"_qs << 5.0 << 5.0 << 0.0;
        // Only leadingNumber skips the inner blank; the tag readers stop at it and give 1.
        QTest::newRow("blank inside") << u"1 2"_qs << 12.0 << 1.0 << 1.0;
        // Only leadingNumber reads an exponent; the tag readers give the mantissa alone.
        QTest::newRow("exponent") << u"1e2"_qs << 100.0 << 1.0 << 1.0;
        QTest::newRow("sign and point alone") << u"-."_qs << 0.0 << 0.0 << 0.0;
        // 400 nines is about 1e400, past the double range: two readers give 0 and
        // splitterTagNumber gives infinity.
        QTest::newRow("too large")
            << QString(400, u'9') << 0.0 << 0.0 << std::numeric_limits<double>::infinity();
    }
    void numberReaders()
    {
        QFETCH(QString, text);
        QFETCH(double, box);
        QFETCH(double, lessonTag);
        QFETCH(double, splitterTag);
        QCOMPARE(::leadingNumber(text), box);
        QCOMPARE(lessonTagNumber(text), lessonTag);
        QCOMPARE(splitterTagNumber(text), splitterTag);
    }

    void fileAndFolderTests_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isFolder");
        QTest::addColumn<bool>("isFile");
        QTest::newRow("folder") << u"letter"_qs << true << false;
        QTest::newRow("Chinese folder") << u"例句"_qs << true << false;
        QTest::newRow("file") << u"lame.exe"_qs << false << true;
        QTest::newRow("missing") << u"missing"_qs << false << false;
    }
    void fileAndFolderTests()
    {
        QFETCH(QString, name);
        QFETCH(bool, isFolder);
        QFETCH(bool, isFile);
        // A fresh folder per row, holding two folders and one empty file, so each row tests one
        // kind of name against the same layout.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The second folder has a non-ASCII name, which checks how the path is encoded.
        QVERIFY(QDir(dir.path()).mkdir(u"letter"_qs));
        QVERIFY(QDir(dir.path()).mkdir(u"例句"_qs));
        QFile file(dir.filePath(u"lame.exe"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        // Each test is true only for its own kind of entry, and a missing name is neither.
        QCOMPARE(FolderExists(dir.filePath(name)), isFolder);
        QCOMPARE(FileExists(dir.filePath(name)), isFile);
    }

    void emptyPathIsNeitherFileNorFolder()
    {
        // An empty path must be refused by both tests.
        QVERIFY(!FolderExists(QString()));
        QVERIFY(!FileExists(QString()));
    }

    // The causes a user can act on get a few words in front of the system's text; every other
    // cause is the system's text alone. Qt's "Unknown error" gives way to errno's text.
    void fileErrorWords_data()
    {
        QTest::addColumn<int>("errorNumber");
        QTest::addColumn<QString>("systemText");
        QTest::addColumn<QString>("described");
        const QString denied = u"Permission denied"_qs;
        QTest::newRow("disk full") << ENOSPC << u"No space left on device"_qs
                                   << u"磁盘空间已满：No space left on device"_qs;
        QTest::newRow("quota") << EDQUOT << u"Disk quota exceeded"_qs
                               << u"磁盘空间已满：Disk quota exceeded"_qs;
        QTest::newRow("access") << EACCES << denied << u"没有写入权限：Permission denied"_qs;
        QTest::newRow("not permitted") << EPERM << u"Operation not permitted"_qs
                                       << u"没有写入权限：Operation not permitted"_qs;
        QTest::newRow("read-only file system") << EROFS << u"Read-only file system"_qs
                                               << u"文件系统是只读的：Read-only file system"_qs;
        QTest::newRow("file too large")
            << EFBIG << u"File too large"_qs << u"文件太大：File too large"_qs;
        QTest::newRow("missing file: system text alone")
            << ENOENT << u"No such file or directory"_qs << u"No such file or directory"_qs;
        // Qt's own wording is kept, and the prefix for the cause still goes in front.
        QTest::newRow("Qt's own text is kept")
            << EACCES << u"Cannot open file"_qs << u"没有写入权限：Cannot open file"_qs;
        // Qt's "Unknown error" tells nothing, so errno's own text is used instead.
        QTest::newRow("unknown error: errno's text")
            << ENOSPC << u"Unknown error"_qs << u"磁盘空间已满：No space left on device"_qs;
        QTest::newRow("no text: errno's text")
            << EROFS << QString() << u"文件系统是只读的：Read-only file system"_qs;
        // With no errno and no text, the description is empty.
        QTest::newRow("nothing known") << 0 << QString() << QString();
    }
    void fileErrorWords()
    {
        QFETCH(int, errorNumber);
        QFETCH(QString, systemText);
        // QTEST compares the result with the current row's "described" column.
        QTEST(describeFileError(errorNumber, systemText), "described");
    }

    // A write that fails on a full device, as the writers of clips and lists meet it.
    void fullDeviceInWords()
    {
        // /dev/full is the Linux device whose writes always fail with ENOSPC.
        QFile full(u"/dev/full"_qs);
        // Unbuffered, so write() itself fails and returns -1 instead of holding the data for a
        // later flush. The QFile then holds the error that describeFileError reads.
        QVERIFY(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        QCOMPARE(full.write("clip"), -1);
        QCOMPARE(describeFileError(full), u"磁盘空间已满：No space left on device"_qs);
    }

    // The player is made on the first play, not before: the start of a program never waits for
    // the sound server. Until then it is closed, and the volume it was given reaches the real
    // player once that is made.
    void lazyPlayerIsMadeOnFirstPlay()
    {
        // Records every call it receives. Its fixed position of 2.5 and duration of 7 tell its
        // answers apart from the 0 that the lazy player gives before it exists, and a level of -1
        // shows a volume never set.
        struct Recording final : MediaPlayer
        {
            void play(const QString &path) override { played << path; }
            void stop() override { ++stops; }
            bool isPlaying() const override { return !played.isEmpty(); }
            double position() const override { return 2.5; }
            void setPosition(double) override { }
            void setEndPosition(double seconds) override { end = seconds; }
            int volume() const override { return level; }
            void setVolume(int volume) override { level = volume; }
            double duration() const override { return 7; }
            OpenState openState() const override { return OpenState::Open; }
            QStringList played;
            int level = -1;
            int stops = 0;
            double end = 0;
        };
        int made = 0;
        Recording *real = nullptr;
        // The factory counts its calls and keeps a raw pointer for the checks below; ownership
        // goes to the lazy player through the unique_ptr.
        LazyMediaPlayer player([&] {
            ++made;
            auto recording = std::make_unique<Recording>();
            real = recording.get();
            return recording;
        });
        // None of these four calls may make the real player; the volume must be remembered all the
        // same.
        player.setVolume(60);
        player.stop();
        player.setPosition(3);
        player.setEndPosition(4);
        QCOMPARE(player.volume(), 60);
        QVERIFY(!player.isPlaying());
        // With no real player yet, position and duration are 0 and the state is Closed.
        QCOMPARE(player.position(), 0.0);
        QCOMPARE(player.duration(), 0.0);
        QCOMPARE(player.openState(), MediaPlayer::OpenState::Closed);
        // Still no call to the factory after all of the queries above.
        QCOMPARE(made, 0);

        player.play(u"a.wav"_qs);
        QCOMPARE(made, 1);
        QCOMPARE(real->played, QStringList { u"a.wav"_qs });
        // The volume given before the player existed reached it when it was made.
        QCOMPARE(real->level, 60);
        QVERIFY(player.isPlaying());
        QCOMPARE(player.position(), 2.5);
        QCOMPARE(player.openState(), MediaPlayer::OpenState::Open);
        player.setEndPosition(4.5);
        QCOMPARE(real->end, 4.5);
        player.stop();
        player.setVolume(80);
        player.play(u"b.wav"_qs);
        // The second play reuses the player made by the first.
        QCOMPARE(made, 1);
        // Only the stop after the first play reached the real player; the one before it went
        // nowhere.
        QCOMPARE(real->stops, 1);
        QCOMPARE(real->level, 80);
        QCOMPARE(real->played.size(), 2);
    }
};

QTEST_GUILESS_MAIN(HelpersTest)
#include "test_helpers.moc"

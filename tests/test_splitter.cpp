/*
 * Tests LrcSplitter and its helpers: time tag writing and range, reading of timed lines,
 * word-character tests, cutting text into pieces, rewriting whole LRC files with a backup, the end
 * time taken from a matching MP3, listing of LRC files, and doFiles' handling of the input boxes,
 * backup questions, leftovers of a stopped split and failures. Most tests build files in a
 * QTemporaryDir. They run a splitter bound to a ScriptedPrompt, which records every message and
 * question and answers from a queue or a default answer. They then compare the bytes on disk, the
 * folder listing and the prompt's last message. writeMp3 makes real audio with LAME so Mp3Length
 * is checked against a known length.
 */
#include "FileFaults.h"
#include "OddFiles.h"
#include "ScriptedPrompt.h"
#include "TestFiles.h"
#include "TestTexts.h"
#include "base/LrcTimeTag.h"
#include "platform/AnsiText.h"
#include "platform/Mp3Length.h"
#include "splitter/LrcSplitter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <lame/lame.h>

#include <cmath>
#include <limits>
#include <vector>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Lists every entry, hidden ones included, sorted by name, so any leftover backup or temporary
// file of a split shows up when a test compares the whole folder.
QStringList listing(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A mono 16 kHz MP3 of a 440 Hz tone, with the LAME tag that gives decoders its exact length.
bool writeMp3(const QString &path, int samples)
{
    lame_global_flags *lame = lame_init();
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, 16000);
    lame_set_out_samplerate(lame, 16000);
    lame_set_mode(lame, MONO);
    // At 32 kbit/s a 16 kHz frame is too small to hold the LAME tag.
    lame_set_brate(lame, 64);
    lame_set_bWriteVbrTag(lame, 1);
    // If LAME rejects the settings the handle is still closed, and the caller's QVERIFY fails on
    // false.
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return false;
    }
    std::vector<short> pcm(std::size_t(samples), 0);
    // A 440 Hz sine at amplitude 8000: sample i falls at i/16000 seconds, so 24000 samples last
    // exactly 1.5 s.
    for (int i = 0; i < samples; ++i)
        pcm[std::size_t(i)] = short(8000 * std::sin(2 * M_PI * 440 * i / 16000.0));
    // One buffer is reused for the encoded frames, the flushed tail and the tag frame.
    std::vector<unsigned char> out(std::size_t(samples) + 16384);
    QByteArray bytes;
    int size
        = lame_encode_buffer(lame, pcm.data(), pcm.data(), samples, out.data(), int(out.size()));
    // A negative count is a LAME error code; qMax turns it into zero so nothing is appended.
    bytes.append(reinterpret_cast<const char *>(out.data()), qMax(size, 0));
    size = lame_encode_flush(lame, out.data(), int(out.size()));
    bytes.append(reinterpret_cast<const char *>(out.data()), qMax(size, 0));
    // With the VBR tag switched on, the stream starts with a frame reserved for the tag.
    // lame_get_lametag_frame fills it only after the flush, and replace() overwrites that many
    // leading bytes in place, so the file size does not change.
    const std::size_t tagSize = lame_get_lametag_frame(lame, out.data(), out.size());
    bytes.replace(0, qsizetype(tagSize),
        QByteArray(reinterpret_cast<const char *>(out.data()), qsizetype(tagSize)));
    lame_close(lame);
    QFile file(path);
    // True only when the file opens and the whole byte array is written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The exact Yes/No question doFiles asks when a .bak file already exists; the tests compare it
// literally.
const QString backupQuestion = u"备份文件：*.lrc.bak 已存在，是否删除？"_s;

// Keeps only the Yes/No questions, so plain messages such as the final "完成了" are not counted as
// questions.
QList<ScriptedPrompt::Record> yesNoQuestions(const ScriptedPrompt &prompt)
{
    QList<ScriptedPrompt::Record> asked = prompt.questions();
    asked.removeIf(
        [](const ScriptedPrompt::Record &r) { return r.buttons != PromptButtons::YesNo; });
    return asked;
}

// The mode bits only: Qt's "User" flags tell what this process may do, and root may do all.
QFile::Permissions modeOf(const QString &path)
{
    return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

} // namespace

// Each private slot is one Qt test. A slot ending in _data adds the rows that the slot of the same
// name reads with QFETCH, once per row.
class SplitterTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void timeTagCutsHundredths_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("tag");
        // format cuts the fraction instead of rounding: 75.456 s is 1 min 15 s plus .456, written
        // .45.
        QTest::newRow("75.456") << 75.456 << u"[01:15.45]"_s;
        // Minutes are not folded into hours: 6000.5 s is 100 minutes and half a second.
        QTest::newRow("100 minutes") << 6000.5 << u"[100:00.50]"_s;
        // The double nearest 2.4 lies just below it, so cutting to hundredths gives 39, not 40.
        QTest::newRow("double just below 2.4") << 2.4 << u"[00:02.39]"_s;
        QTest::newRow("exact 2.5") << 2.5 << u"[00:02.50]"_s;
        QTest::newRow("just below a minute") << 59.999 << u"[00:59.99]"_s;
        QTest::newRow("zero") << 0.0 << u"[00:00.00]"_s;
        // Negative and NaN inputs are written as the zero tag rather than with a minus sign.
        QTest::newRow("negative") << -3.0 << u"[00:00.00]"_s;
        QTest::newRow("not a number") << std::nan("") << u"[00:00.00]"_s;
        // A tag such as [00:0777777777777777777777] reads as 8e20 seconds.
        QTest::newRow("beyond any clock") << 7.77e20 << u"[999999:59.99]"_s;
        // HUGE_VAL is positive infinity, clamped to the largest tag like any time beyond the
        // clock.
        QTest::newRow("infinity") << HUGE_VAL << u"[999999:59.99]"_s;
    }

    void timeTagCutsHundredths()
    {
        QFETCH(double, seconds);
        QFETCH(QString, tag);
        QCOMPARE(LrcTimeTag::format(seconds), tag);
    }

    void timeTagFitsOnlyWhatItCanShow_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<bool>("fits");
        // MaxSeconds is the first value that no longer fits, so one hundredth less still fits.
        const double max = LrcTimeTag::MaxSeconds;
        QTest::newRow("zero") << 0.0 << true;
        // A negative time fits because it is written as zero, while minus infinity and NaN do not
        // fit.
        QTest::newRow("negative, written as 0") << -3.0 << true;
        QTest::newRow("just below the end") << max - 0.01 << true;
        QTest::newRow("the end") << max << false;
        QTest::newRow("beyond qint64 minutes") << 1e21 << false;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << false;
        QTest::newRow("minus infinite") << -std::numeric_limits<double>::infinity() << false;
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << false;
    }

    void timeTagFitsOnlyWhatItCanShow()
    {
        QFETCH(double, seconds);
        QFETCH(bool, fits);
        QCOMPARE(LrcTimeTag::fits(seconds), fits);
        // Whatever it is given, the tag keeps its shape: no minus sign, no overflowed minutes.
        const QString tag = LrcTimeTag::format(seconds);
        // Two to six minute digits, matching both [00:00.00] and the clamped [999999:59.99].
        QVERIFY2(QRegularExpression(u"^\\[\\d{2,6}:\\d\\d\\.\\d\\d\\]$"_s).match(tag).hasMatch(),
            qPrintable(tag));
    }

    void readsTimesTooLargeForADoubleAsInfinite_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<double>("seconds");
        const double infinite = std::numeric_limits<double>::infinity();
        // Four hundred nines overflow a double, and the reader must give infinity rather than
        // fail.
        QTest::newRow("minutes") << u"["_s + QString(400, u'9') + u":00.00]"_s << infinite;
        QTest::newRow("seconds") << u"[00:"_s + QString(400, u'9') + u"]"_s << infinite;
        QTest::newRow("negative seconds") << u"[00:-"_s + QString(400, u'9') + u"]"_s << -infinite;
        // The added 1e-401 s is below the smallest double, so the sum is exactly 60.0.
        QTest::newRow("tiny fraction") << u"[01:0."_s + QString(400, u'0') + u"1]"_s << 60.0;
        QTest::newRow("plain") << u"[01:15.45]"_s << 75.45;
    }

    void readsTimesTooLargeForADoubleAsInfinite()
    {
        QFETCH(QString, tag);
        QFETCH(double, seconds);
        QStringList lines;
        QList<double> times;
        // The tag is followed by the text "x", so a correct read yields one line with one time.
        QVERIFY(LrcSplitter::readTimedLines(tag + u"x"_s, &lines, &times));
        QCOMPARE(lines, QStringList { u"x"_s });
        QCOMPARE(times.size(), 1);
        QCOMPARE(times.first(), seconds);
    }

    void issignKnowsWordCharacters_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("separator");
        // ASCII letters, digits and the apostrophe count as word characters (0).
        for (const QString &word : { u"A"_s, u"Z"_s, u"a"_s, u"z"_s, u"0"_s, u"9"_s, u"'"_s })
            QTest::newRow(qPrintable(word)) << word << 0;
        // Everything else is a separator (1), non-ASCII letters and CJK characters included.
        for (const QString &sign :
            { u" "_s, u"."_s, u"-"_s, u"\t"_s, u"中"_s, u"，"_s, u"é"_s, u"😀"_s })
            QTest::newRow(qPrintable(u"sign "_s + sign)) << sign << 1;
    }

    void issignKnowsWordCharacters()
    {
        QFETCH(QString, character);
        QFETCH(int, separator);
        // The first UTF-32 code point is tested, so the emoji is passed whole rather than as half
        // a surrogate pair.
        QCOMPARE(LrcSplitter::issign(character.toStdU32String().at(0)), separator);
    }

    void spliteCutsAtWordBoundaries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<QStringList>("pieces");
        // The first 20 characters end in a blank, so the cut falls there and the blank stays with
        // the first piece.
        QTest::newRow("head ends with a blank")
            << u"This is a very long sentence indeed."_s << 20
            << QStringList { u"This is a very long "_s, u"sentence indeed."_s };
        // The character right after the first n is a blank, so the head is kept whole and the
        // blank starts the next piece.
        QTest::newRow("blank right after head")
            << u"abcde fgh"_s << 5 << QStringList { u"abcde"_s, u" fgh"_s };
        // "one tw" would split a word, so the cut goes back to the last blank, giving "one " and
        // then "two ".
        QTest::newRow("back to the last blank")
            << u"one two three"_s << 6 << QStringList { u"one "_s, u"two "_s, u"three"_s };
        QTest::newRow("exactly n") << u"abcde"_s << 5 << QStringList { u"abcde"_s };
        // A word with no blank in its first n characters is cut hard at n.
        QTest::newRow("25-character word") << u"abcdefghijklmnopqrstuvwxy"_s << 20
                                           << QStringList { u"abcdefghijklmnopqrst"_s, u"uvwxy"_s };
        // The apostrophe is a word character, so "don" is not cut off and the piece ends after
        // "said ".
        QTest::newRow("apostrophe inside a word")
            << u"I said don't go"_s << 10 << QStringList { u"I said "_s, u"don't go"_s };
        // Each CJK character is a separator, so the cuts fall exactly every 4 characters.
        QTest::newRow("chinese characters separate")
            << u"我们今天学习英语。"_s << 4
            << QStringList { u"我们今天"_s, u"学习英语"_s, u"。"_s };
        QTest::newRow("emoji is one character")
            << u"ab😀cd"_s << 3 << QStringList { u"ab😀"_s, u"cd"_s };
    }

    void spliteCutsAtWordBoundaries()
    {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(QStringList, pieces);
        ScriptedPrompt prompt;
        LrcSplitter splitter(prompt);
        splitter.setCharactersPerPiece(n);
        QCOMPARE(splitter.splite(text), pieces);
    }

    // Trace of the first row: the 36-character line runs from 10 s to 14 s. Its second piece
    // starts 20 characters in, at 10 + 4 × 20/36 = 12.22. The last line has no next tag, so its
    // end is 14 + 4/11 = 14.36, written as a bare tag. Pieces are written without their trailing
    // blanks.
    void rewritesFiles_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("speed");
        QTest::addColumn<QByteArray>("output");

        QTest::newRow("36-character line")
            << QByteArray("[00:10.00]This is a very long sentence indeed.\r\n[00:14.00]Next\r\n")
            << 20 << 11.0
            << QByteArray("[00:10.00]This is a very long\r\n[00:12.22]sentence indeed.\r\n"
                          "[00:14.00]Next\r\n[00:14.36]\r\n");
        // A line of exactly n characters is copied as it is; the end tag is 8.20 + 2 characters /
        // 2 per second = 9.20.
        QTest::newRow("n characters copied, tags kept to the hundredth")
            << QByteArray("[00:05.10]abcdefghijklmnopqrst\r\n[00:08.20]ab\r\n") << 20 << 2.0
            << QByteArray("[00:05.10]abcdefghijklmnopqrst\r\n[00:08.20]ab\r\n[00:09.20]\r\n");
        // The second piece starts 5 s × 20/25 = 4.00 s in. The empty last line ends at 5.00 +
        // 0/11.
        QTest::newRow("25-character word")
            << QByteArray("[00:00.00]abcdefghijklmnopqrstuvwxy\r\n[00:05.00]\r\n") << 20 << 11.0
            << QByteArray("[00:00.00]abcdefghijklmnopqrst\r\n[00:04.00]uvwxy\r\n"
                          "[00:05.00]\r\n[00:05.00]\r\n");
        // Tags that are not times are dropped; Hello ends at 1 + 5/11 = 1.4545, written cut to
        // 1.45.
        QTest::newRow("id tags dropped")
            << QByteArray("[ti:Title]\r\n[ar:Someone]\r\n[00:01.00]Hello\r\n") << 20 << 11.0
            << QByteArray("[00:01.00]Hello\r\n[00:01.45]\r\n");
        // Each tag becomes its own line: the first carries no text, and Chorus ends at 10 + 6/11 =
        // 10.54.
        QTest::newRow("two tags on one line")
            << QByteArray("[00:01.00][00:10.00]Chorus\r\n") << 20 << 11.0
            << QByteArray("[00:01.00]\r\n[00:10.00]Chorus\r\n[00:10.54]\r\n");
        // A line without a tag is joined to the line before it, with no blank added.
        QTest::newRow("untimed line joined")
            << QByteArray("[00:01.00]Hello\r\nworld\r\n[00:03.00]\r\n") << 20 << 11.0
            << QByteArray("[00:01.00]Helloworld\r\n[00:03.00]\r\n[00:03.00]\r\n");
        QTest::newRow("75.456 seconds")
            << QByteArray("[01:15.456]Hi\r\n[01:20]\r\n") << 20 << 11.0
            << QByteArray("[01:15.45]Hi\r\n[01:20.00]\r\n[01:20.00]\r\n");
        // In [mm:ss:x] the third field is read as a decimal fraction, so :5 is half a second.
        QTest::newRow("[mm:ss:mmm] tags read with their fraction, written [mm:ss.xx]")
            << QByteArray("[00:05:360]Hi\r\n[00:06:5]Yes\r\n[01:07:05]\r\n") << 20 << 11.0
            << QByteArray("[00:05.36]Hi\r\n[00:06.50]Yes\r\n[01:07.05]\r\n[01:07.05]\r\n");
        QTest::newRow("stray bracket kept, blanks trimmed")
            << QByteArray("[00:00.00]  a] b  \r\n[00:01.00]\r\n") << 20 << 11.0
            << QByteArray("[00:00.00]a] b\r\n[00:01.00]\r\n[00:01.00]\r\n");
        // With no time tag the result is still Split, and the file becomes empty while its backup
        // keeps the input.
        QTest::newRow("no time tag: empty file")
            << QByteArray("just words\r\n[ti:x]\r\n") << 20 << 11.0 << QByteArray();
        // gb() encodes the text in the legacy Chinese encoding. Lone LF endings come back as CRLF,
        // and the second piece starts at 8 × 4/8 = 4.00.
        QTest::newRow("chinese, lf only")
            << gb(u"[00:00.00]我们今天学习英语\n[00:08.00]\n"_s) << 4 << 11.0
            << gb(u"[00:00.00]我们今天\r\n[00:04.00]学习英语\r\n[00:08.00]\r\n[00:08.00]\r\n"_s);
        // The byte order mark is written back, and UTF-8 input stays UTF-8.
        QTest::newRow("utf-8 with bom")
            << QByteArray("\xEF\xBB\xBF[00:02.00]\xE4\xB8\xAD\xE6\x96\x87\r\n") << 20 << 4.0
            << QByteArray("\xEF\xBB\xBF[00:02.00]\xE4\xB8\xAD\xE6\x96\x87\r\n[00:02.50]\r\n");
    }

    void rewritesFiles()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, n);
        QFETCH(double, speed);
        QFETCH(QByteArray, output);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(u"lesson.lrc"_s);
        writeFile(path, input);

        ScriptedPrompt prompt;
        LrcSplitter splitter(prompt);
        splitter.setCharactersPerPiece(n);
        splitter.setSpeed(speed);
        const SplitResult result = splitter.splitFile(path);

        QCOMPARE(result.outcome, SplitResult::Outcome::Split);
        // The backup holds the original bytes exactly, and splitFile alone shows no message or
        // question.
        QCOMPARE(readExistingFile(path), output);
        QCOMPARE(readExistingFile(path + u".bak"_s), input);
        QVERIFY(prompt.records().isEmpty());
    }

    void lastLineEndsWithTheMp3BesideIt()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Found whatever the case of its name, as on Windows.
        const QString mp3 = dir.filePath(u"Lesson.MP3"_s);
        // 24000 samples at 16 kHz give 1.5 s, which the LAME tag lets Mp3Length read to within a
        // millisecond.
        QVERIFY(writeMp3(mp3, 24000));
        const std::optional<double> length = Mp3Length::seconds(mp3);
        QVERIFY(length);
        QVERIFY2(std::abs(*length - 1.5) < 0.001, qPrintable(QString::number(*length)));

        const QString path = dir.filePath(u"Lesson.lrc"_s);
        writeFile(path, "[00:00.00]Hello\r\n");
        ScriptedPrompt prompt;
        LrcSplitter splitter(prompt);
        QCOMPARE(splitter.splitFile(path).outcome, SplitResult::Outcome::Split);
        // The end tag comes from the MP3's 1.5 s, not from the speed estimate of 5/11 s.
        QCOMPARE(readExistingFile(path), QByteArray("[00:00.00]Hello\r\n[00:01.50]\r\n"));
    }

    void mp3LengthOfWhatIsNoMp3()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A missing file and a file that is not audio both give no length.
        QVERIFY(!Mp3Length::seconds(dir.filePath(u"missing.mp3"_s)));
        const QString text = dir.filePath(u"text.mp3"_s);
        writeFile(text, "[00:00.00]not audio at all\r\n");
        QVERIFY(!Mp3Length::seconds(text));

        // Such a file gives way to the estimate from the speed: 5 characters at 11 per second.
        const QString path = dir.filePath(u"text.lrc"_s);
        // No speed is set here, so the default of 11 characters per second gives 5/11 = 0.4545,
        // written 0.45.
        writeFile(path, "[00:00.00]Hello\r\n");
        ScriptedPrompt prompt;
        LrcSplitter splitter(prompt);
        splitter.splitFile(path);
        QCOMPARE(readExistingFile(path), QByteArray("[00:00.00]Hello\r\n[00:00.45]\r\n"));
    }

    void listsLrcFilesInOrder()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // c.lrc is only its backup (it is listed, to be restored); the new text of a stopped
        // split is not an LRC file.
        for (const QString &name : { u"b.lrc"_s, u"b.lrc.bak"_s, u"A.LRC"_s, u"c.lrc.bak"_s,
                 u"d.txt"_s, u"b.lrc.splitting"_s, u"b.lrc.bak.copying"_s })
            writeFile(dir.filePath(name), "[00:00.00]x\r\n");
        // Folders are not listed, even with an .lrc or .lrc.bak name.
        QVERIFY(QDir(dir.path()).mkdir(u"e.lrc"_s));
        QVERIFY(QDir(dir.path()).mkdir(u"g.lrc.bak"_s));
        // A FIFO named .lrc is listed like a regular file.
        QVERIFY(makeOddFile(dir.filePath(u"f.lrc"_s), u"fifo"_s));
        // A.LRC shows the extension is matched whatever its case; c.lrc appears only because of
        // its backup.
        QCOMPARE(LrcSplitter::lrcFiles(dir.path()),
            (QStringList { dir.filePath(u"A.LRC"_s), dir.filePath(u"b.lrc"_s),
                dir.filePath(u"c.lrc"_s), dir.filePath(u"f.lrc"_s) }));
    }

    void doWithNoFilesOnlySaysDone()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        ScriptedPrompt prompt;
        LrcSplitter splitter(prompt);
        // With no files, doFiles returns no results, shows only the done message with no title and
        // creates nothing.
        QVERIFY(splitter.doFiles(LrcSplitter::lrcFiles(dir.path()), u"20"_s, u"11"_s).isEmpty());
        QCOMPARE(prompt.records().size(), 1);
        QCOMPARE(prompt.last()->text, u"完成了"_s);
        QCOMPARE(prompt.last()->title, QString());
        QVERIFY(listing(dir.path()).isEmpty());
    }

    void doRefusesBadBoxesBeforeTouchingFiles_data()
    {
        QTest::addColumn<QString>("characters");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("message");
        const QString charactersMessage = u"拆分字母数必须是大于0的整数"_s;
        const QString speedMessage = u"语速必须是大于0的数字"_s;
        // The character count must be an integer above 0; empty or non-numeric text is refused the
        // same way.
        QTest::newRow("characters 0") << u"0"_s << u"11"_s << charactersMessage;
        QTest::newRow("characters empty") << QString() << u"11"_s << charactersMessage;
        QTest::newRow("characters not a number") << u"ab"_s << u"11"_s << charactersMessage;
        // The speed must be a number above 0; zero written as 0.0 and negatives are refused.
        QTest::newRow("speed 0") << u"20"_s << u"0"_s << speedMessage;
        QTest::newRow("speed 0.0") << u"20"_s << u"0.0"_s << speedMessage;
        QTest::newRow("speed not a number") << u"20"_s << u"abc"_s << speedMessage;
        QTest::newRow("speed negative") << u"20"_s << u"-5"_s << speedMessage;
    }

    void doRefusesBadBoxesBeforeTouchingFiles()
    {
        QFETCH(QString, characters);
        QFETCH(QString, speed);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(u"a.lrc"_s);
        const QByteArray input("[00:00.00]A line that is rather long indeed\r\n");
        writeFile(path, input);

        ScriptedPrompt prompt;
        LrcSplitter splitter(prompt);
        // A refused box ends the run at once: one message, no question, no backup and the file
        // unchanged.
        QVERIFY(splitter.doFiles({ path }, characters, speed).isEmpty());
        QCOMPARE(prompt.records().size(), 1);
        QCOMPARE(prompt.last()->text, message);
        QCOMPARE(listing(dir.path()), QStringList { u"a.lrc"_s });
        QCOMPARE(readExistingFile(path), input);
    }

    void backupQuestionYesOnceReplacesLaterBackups()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QStringList paths;
        for (const QString &name : { u"a.lrc"_s, u"b.lrc"_s, u"c.lrc"_s }) {
            paths << dir.filePath(name);
            writeFile(paths.last(), "[00:00.00]" + name.toLatin1() + "\r\n");
            writeFile(paths.last() + u".bak"_s, "old backup");
        }
        ScriptedPrompt prompt;
        // Only the first question gets Yes; that answer must cover the other two backups in the
        // same run.
        prompt.queueAnswer(PromptAnswer::Yes);
        // A second question would be answered No and leave its file unsplit.
        prompt.setDefaultAnswer(PromptAnswer::No);
        LrcSplitter splitter(prompt);
        const QList<SplitResult> results = splitter.doFiles(paths, u"20"_s, u"11"_s);

        QCOMPARE(results.size(), 3);
        const QList<ScriptedPrompt::Record> asked = yesNoQuestions(prompt);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().text, backupQuestion);
        QCOMPARE(asked.first().title, QString());
        QCOMPARE(asked.first().buttons, PromptButtons::YesNo);
        // Each old backup was replaced by the original text of its file.
        for (const QString &path : paths) {
            QCOMPARE(readExistingFile(path + u".bak"_s),
                "[00:00.00]" + QFileInfo(path).fileName().toLatin1() + "\r\n");
        }
        QCOMPARE(prompt.last()->text, u"完成了"_s);

        // The permission lasts to the next press of "Do".
        prompt.clear();
        // On a second run with the same splitter, the backups left by the first run are replaced
        // and no Yes/No question is asked.
        QCOMPARE(
            splitter.doFiles(paths, u"20"_s, u"11"_s).first().outcome, SplitResult::Outcome::Split);
        QCOMPARE(yesNoQuestions(prompt).size(), 0);
    }

    void backupQuestionNoSkipsOnlyThatFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString kept = dir.filePath(u"a.lrc"_s);
        const QString fresh = dir.filePath(u"b.lrc"_s);
        const QString askedAgain = dir.filePath(u"c.lrc"_s);
        const QByteArray input("[00:00.00]Hello\r\n");
        for (const QString &path : { kept, fresh, askedAgain })
            writeFile(path, input);
        writeFile(kept + u".bak"_s, "old backup a");
        writeFile(askedAgain + u".bak"_s, "old backup c");

        ScriptedPrompt prompt;
        // Every question is answered No. A No applies only to its own file, so c.lrc is asked
        // again.
        prompt.setDefaultAnswer(PromptAnswer::No);
        LrcSplitter splitter(prompt);
        const QList<SplitResult> results
            = splitter.doFiles({ kept, fresh, askedAgain }, u"20"_s, u"11"_s);

        QCOMPARE(results[0].outcome, SplitResult::Outcome::Declined);
        QCOMPARE(results[1].outcome, SplitResult::Outcome::Split);
        QCOMPARE(results[2].outcome, SplitResult::Outcome::Declined);
        QCOMPARE(yesNoQuestions(prompt).size(), 2);
        QCOMPARE(readExistingFile(kept), input);
        QCOMPARE(readExistingFile(kept + u".bak"_s), QByteArray("old backup a"));
        QCOMPARE(readExistingFile(askedAgain + u".bak"_s), QByteArray("old backup c"));
        // b.lrc had no backup, so it was split without a question and got one.
        QCOMPARE(readExistingFile(fresh + u".bak"_s), input);
        // Declining is the user's choice, not a failure.
        QCOMPARE(prompt.last()->text, u"完成了"_s);
    }

    // What a split that was stopped can leave behind, and what the next "Do" makes of it.
    void leftoversOfAStoppedSplit_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("restored");
        QTest::addColumn<bool>("split");
        // a.lrc is missing and only its backup remains; it is restored from the backup and then
        // split.
        QTest::newRow("only the backup") << u"backup only"_s << true << true;
        QTest::newRow("only the backup and a new text") << u"backup and new text"_s << true << true;
        // The backup is a hard link to the file itself, so nothing is restored and nothing is
        // asked.
        QTest::newRow("backup linked to the file") << u"linked"_s << false << true;
        // An identical backup plus a half-written .copying file: split without a question.
        QTest::newRow("backup copied, a copy under way") << u"copied"_s << false << true;
        // Same size, other bytes: a real old backup, asked about (and kept on No).
        QTest::newRow("older backup, a new text") << u"older"_s << false << false;
    }

    // Each row builds one leftover state for a.lrc and adds a sound b.lrc, to show the run goes on
    // to the next file.
    void leftoversOfAStoppedSplit()
    {
        QFETCH(QString, state);
        QFETCH(bool, restored);
        QFETCH(bool, split);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(u"a.lrc"_s);
        const QString backup = path + u".bak"_s;
        const QByteArray input("[00:00.00]A line long enough to be split\r\n[00:03.00]\r\n");
        const QByteArray older("[00:00.00]A line long enough to be split\r\n[00:03.01]\r\n");
        // 19 of 30 characters before the second piece; the bare end tag comes out twice.
        const QByteArray done("[00:00.00]A line long enough\r\n[00:01.90]to be split\r\n"
                              "[00:03.00]\r\n[00:03.00]\r\n");
        // The two states whose names begin with "backup" have no a.lrc at all.
        if (state.startsWith(u"backup"_s)) {
            writeFile(backup, input);
        } else {
            writeFile(path, input);
            // link() makes the backup a second name for the same file.
            if (state == u"linked"_s)
                QVERIFY(::link(QFile::encodeName(path).constData(),
                            QFile::encodeName(backup).constData())
                    == 0);
            else
                writeFile(backup, state == u"older"_s ? older : input);
        }
        // Every state but the first also leaves a half-written .splitting text.
        if (state != u"backup only"_s)
            writeFile(path + u".splitting"_s, "[00:00.00]A line");
        if (state == u"copied"_s)
            writeFile(backup + u".copying"_s, "[00:00");
        writeFile(dir.filePath(u"b.lrc"_s), "[00:00.00]fine\r\n");

        ScriptedPrompt prompt;
        prompt.setDefaultAnswer(PromptAnswer::No);
        LrcSplitter splitter(prompt);
        const QList<SplitResult> results
            = splitter.doFiles(LrcSplitter::lrcFiles(dir.path()), u"20"_s, u"11"_s);

        QCOMPARE(results.size(), 2);
        QCOMPARE(results[0].path, path);
        QCOMPARE(results[0].restored, restored);
        QCOMPARE(results[0].outcome,
            split ? SplitResult::Outcome::Split : SplitResult::Outcome::Declined);
        QCOMPARE(results[1].outcome, SplitResult::Outcome::Split);
        QCOMPARE(yesNoQuestions(prompt).size(), split ? 0 : 1);
        QCOMPARE(readExistingFile(path), split ? done : input);
        QCOMPARE(readExistingFile(backup), split ? input : older);
        // Whatever the state, the run leaves only the files and their backups; the .splitting and
        // .copying files are gone.
        QCOMPARE(listing(dir.path()),
            (QStringList { u"a.lrc"_s, u"a.lrc.bak"_s, u"b.lrc"_s, u"b.lrc.bak"_s }));
        // Files restored from a lone backup are named in the final message under their own
        // heading.
        QCOMPARE(prompt.last()->text,
            restored
                ? u"完成了\n\n以下文件只剩备份文件（上次拆分被中断），已从备份文件恢复：\na.lrc"_s
                : u"完成了"_s);
    }

    void failedFileIsLeftAsItWas_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<SplitResult::Failure>("failure");
        QTest::addColumn<QString>("reason");
        QTest::newRow("unreadable")
            << u"unreadable"_s << SplitResult::Failure::CannotRead << u"无法读取"_s;
        QTest::newRow("folder read-only")
            << u"read-only folder"_s << SplitResult::Failure::CannotWrite
            << u"无法写入，原文件未改动"_s;
        QTest::newRow("disk full")
            << u"write fails"_s << SplitResult::Failure::CannotWrite << u"无法写入，原文件未改动"_s;
        QTest::newRow("time tag without colon")
            << u"bad tag"_s << SplitResult::Failure::BadTimeTag << u"时间标签有误"_s;
        QTest::newRow("time beyond a tag") << u"huge time"_s << SplitResult::Failure::TimeOutOfRange
                                           << u"时间超出了时间标签能表示的范围"_s;
    }

    // A first line long enough to be cut means any write would change the file, so "left as it
    // was" can be checked.
    void failedFileIsLeftAsItWas()
    {
        QFETCH(QString, fault);
        QFETCH(SplitResult::Failure, failure);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(u"a.lrc"_s);
        const QString other = dir.filePath(u"b.lrc"_s);
        QByteArray input("[00:00.00]A line long enough to be split into pieces\r\n"
                         "[00:03.00]and another one\r\n");
        // A tag with no colon is read as a bad time tag and fails the whole file.
        if (fault == u"bad tag"_s)
            input += "[12]no colon\r\n";
        // Twenty nines of minutes go beyond what a tag can hold.
        if (fault == u"huge time"_s)
            input += "[99999999999999999999:00.00]x\r\n";
        writeFile(path, input);
        writeFile(other, "[00:00.00]fine\r\n");
        // The mode is saved so it can be put back after the run, before the content is read.
        const QFile::Permissions permissions = modeOf(path);

        ScriptedPrompt prompt;
        LrcSplitter splitter(prompt);
        splitter.setCharactersPerPiece(20);
        SplitResult result;
        {
            // These are created only inside this block, so whatever they set up ends before the
            // folder is checked and before the last split.
            std::optional<PermissionsApply> permissionsApply;
            std::optional<FileSizeLimit> sizeLimit;
            if (fault == u"unreadable"_s) {
                QVERIFY(QFile::setPermissions(path, {}));
                permissionsApply.emplace();
            } else if (fault == u"read-only folder"_s) {
                // The owner may list the folder but not create files in it, so neither a backup
                // nor a new text can be written.
                QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
                permissionsApply.emplace();
            } else if (fault == u"write fails"_s) {
                sizeLimit.emplace(16);
            }
            result = splitter.doFiles({ path }, u"20"_s, u"11"_s).first();
        }
        // Write permission on the folder is given back so later checks and the temporary folder's
        // removal work.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (fault == u"unreadable"_s)
            QCOMPARE(modeOf(path), QFile::Permissions());
        QFile::setPermissions(path, permissions);

        QCOMPARE(result.outcome, SplitResult::Outcome::Failed);
        QCOMPARE(result.failure, failure);
        QCOMPARE(readExistingFile(path), input);
        // A failed file leaves no backup and no temporary file behind.
        QCOMPARE(listing(dir.path()), (QStringList { u"a.lrc"_s, u"b.lrc"_s }));
        // Each file that was not split is named with its reason after a full-width colon.
        QCOMPARE(prompt.last()->text, u"完成了\n\n以下文件没有拆分：\na.lrc："_s + reason);

        // The same splitter goes on with the next file.
        QCOMPARE(splitter.splitFile(other).outcome, SplitResult::Outcome::Split);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(SplitterTest)
#include "test_splitter.moc"

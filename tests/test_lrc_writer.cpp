/*
 * Checks LrcWriter against exact expected text: fileText turns a list of WordWork entries into
 * CRLF-ended LRC lines, makelrc splits a sentence at WordWork::TranslationMarker and times the
 * translation from the tag before it, and writeFile encodes the text into a Chinese code page on
 * disk. Each entry's offsets are counted in units of PerSecond, so the rows build them with
 * seconds() and read the tags back as minutes, seconds and hundredths. Offsets are relative to
 * where the previous entry ended, so the rows with several entries check that running total.
 */
#include "audio/LrcWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Lets QList<WordWork> serve as a QTest data column.
Q_DECLARE_METATYPE(WordWork)

namespace {

// Offset units per second handed to the writer; tags divide offsets by it, so 80000 reads as
// 00:02.50.
constexpr qint64 PerSecond = 32000;

// Fixes the meaning and the sentence, so rows differ only in sequence, the three offsets, the word
// and its phonetics.
WordWork entry(int sequence, qint64 second, qint64 third, qint64 total,
    const QString &word = u"apple"_s, const QString &phonetic = QString())
{
    WordWork work;
    work.word = word;
    work.phonetic = phonetic;
    work.mean = u"n. 苹果"_s;
    work.sample = u"I like apples."_s;
    work.sequence = sequence;
    work.secondOffset = second;
    work.thirdOffset = third;
    work.totalLength = total;
    return work;
}

// Converts seconds to offset units, truncating toward zero: seconds(5.25) is 168000.
qint64 seconds(double value)
{
    return qint64(value * PerSecond);
}

} // namespace

class LrcWriterTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fileText_data()
    {
        QTest::addColumn<QList<WordWork>>("entries");
        QTest::addColumn<bool>("noSampleLrc");
        QTest::addColumn<QString>("text");

        // Sequence 4 lays out word, meaning, sentence; the word is tagged at the entry's start,
        // the other two at their offsets, and a bare tag at totalLength closes the entry.
        QTest::newRow("order 4, meaning at 2.5 s, sentence at 5.25 s, 8 s")
            << QList { entry(4, seconds(2.5), seconds(5.25), seconds(8)) } << false
            << u"[00:00.00]apple\r\n[00:02.50]n. 苹果\r\n[00:05.25]I like apples.\r\n[00:08.00]\r\n"_s;
        // 76800 and 163200 are exactly 2.4 s and 5.1 s, yet the tags read 02.39 and 05.09: the
        // hundredths are cut from a double quotient that lands just below.
        QTest::newRow("hundredths cut from the double: 2.4 s and 5.1 s")
            << QList { entry(4, 76800, 163200, seconds(7)) } << false
            << u"[00:00.00]apple\r\n[00:02.39]n. 苹果\r\n[00:05.09]I like apples.\r\n[00:07.00]\r\n"_s;
        // What the assembly leaves for a word read without meaning and sentence clips.
        QTest::newRow("no meaning and no sentence clip")
            << QList { entry(4, seconds(3), 0, seconds(3)) } << false
            << u"[00:00.00]apple\r\n n. 苹果\r\n I like apples.\r\n[00:03.00]\r\n"_s;
        // Sequence 2 tags only the meaning; a line without a tag starts with a space.
        QTest::newRow("meaning only: the sentence line has no tag")
            << QList { entry(2, seconds(3), seconds(5), seconds(5)) } << false
            << u"[00:00.00]apple\r\n[00:03.00]n. 苹果\r\n I like apples.\r\n[00:05.00]\r\n"_s;
        QTest::newRow("order 1 puts the sentence second")
            << QList { entry(1, seconds(3), seconds(6), seconds(8)) } << false
            << u"[00:00.00]apple\r\n[00:03.00]I like apples.\r\n[00:06.00]n. 苹果\r\n[00:08.00]\r\n"_s;
        QTest::newRow("order 5 puts the meaning first")
            << QList { entry(5, seconds(2), seconds(4), seconds(9)) } << false
            << u"[00:00.00]n. 苹果\r\n[00:02.00]apple\r\n[00:04.00]I like apples.\r\n[00:09.00]\r\n"_s;
        // With noSampleLrc the sentence slot becomes an empty line, while the meaning keeps its
        // tag at the third offset.
        QTest::newRow("no sentence line, order 1")
            << QList { entry(1, seconds(3), seconds(6), seconds(8)) } << true
            << u"[00:00.00]apple\r\n\r\n[00:06.00]n. 苹果\r\n[00:08.00]\r\n"_s;
        QTest::newRow("no sentence line, order 4")
            << QList { entry(4, seconds(3), seconds(6), seconds(8)) } << true
            << u"[00:00.00]apple\r\n[00:03.00]n. 苹果\r\n\r\n[00:08.00]\r\n"_s;
        // The second entry's offsets add to the first's 6 s total: pear at 6, its meaning at 6 +
        // 1, its sentence at 6 + 3 and its end at 6 + 5 = 11.
        QTest::newRow("second word tagged from the end of the first")
            << QList { entry(4, seconds(2), seconds(4), seconds(6)),
                   entry(4, seconds(1), seconds(3), seconds(5), u"pear"_s) }
            << false
            << u"[00:00.00]apple\r\n[00:02.00]n. 苹果\r\n[00:04.00]I like apples.\r\n"
               u"[00:06.00]pear\r\n[00:07.00]n. 苹果\r\n[00:09.00]I like apples.\r\n[00:11.00]\r\n"_s;
        // 192016000 units are 6000.5 s, that is 100 minutes and half a second, so the minutes
        // field grows to three digits instead of wrapping.
        QTest::newRow("past 100 minutes")
            << QList { entry(4, seconds(2), seconds(4), 192016000) } << false
            << u"[00:00.00]apple\r\n[00:02.00]n. 苹果\r\n[00:04.00]I like apples.\r\n[100:00.50]\r\n"_s;

        // Phonetics go after the word between slashes; an entry without them leaves the word bare.
        QTest::newRow("phonetics after the word")
            << QList { entry(4, seconds(2), seconds(4), seconds(6), u"apple"_s, u"ˈæpl"_s),
                   entry(4, seconds(1), seconds(3), seconds(5), u"pear"_s) }
            << false
            << u"[00:00.00]apple /ˈæpl/\r\n[00:02.00]n. 苹果\r\n[00:04.00]I like apples.\r\n"
               u"[00:06.00]pear\r\n[00:07.00]n. 苹果\r\n[00:09.00]I like apples.\r\n[00:11.00]\r\n"_s;
        QTest::newRow("order 5: phonetics on the word's line after the meaning")
            << QList { entry(5, seconds(2), seconds(4), seconds(9), u"apple"_s, u"ˈæpl"_s) }
            << false
            << u"[00:00.00]n. 苹果\r\n[00:02.00]apple /ˈæpl/\r\n[00:04.00]I like apples.\r\n"
               u"[00:09.00]\r\n"_s;

        // The sentence line shares the word's time and goes untagged: its translation is timed
        // from the word's tag, whatever stands on the word's line.
        WordWork untagged = entry(1, 0, seconds(3), seconds(6), u"thank"_s, u"θæŋk"_s);
        // The marker splits the sample into the sentence and its translation, which gets a line of
        // its own.
        untagged.sample = u"Thank you."_s + WordWork::TranslationMarker + u"谢谢你。"_s;
        untagged.translationOffset = 1.5;
        // The first entry ends at 3 s, so the word and its untagged sentence stand at 3 s, the
        // translation at 3 + 1.5 = 4.5 s, the meaning at 3 + 3 and the end at 3 + 6.
        QTest::newRow("translation after an untagged line under phonetics")
            << QList { entry(4, seconds(1), seconds(2), seconds(3)), untagged } << false
            << u"[00:00.00]apple\r\n[00:01.00]n. 苹果\r\n[00:02.00]I like apples.\r\n"
               u"[00:03.00]thank /θæŋk/\r\n Thank you.\r\n[00:04.50]谢谢你。\r\n"
               u"[00:06.00]n. 苹果\r\n[00:09.00]\r\n"_s;

        // After the first entry's 3 s: meaning at 5.5, sentence at 8.25, translation 2.5 s later
        // at 10.75, end at 15.
        WordWork translated = entry(4, seconds(2.5), seconds(5.25), seconds(12));
        translated.sample = u"Thank you."_s + WordWork::TranslationMarker + u"谢谢你。"_s;
        translated.translationOffset = 2.5;
        QTest::newRow("translation on its own line")
            << QList { entry(4, seconds(1), seconds(2), seconds(3)), translated } << false
            << u"[00:00.00]apple\r\n[00:01.00]n. 苹果\r\n[00:02.00]I like apples.\r\n"
               u"[00:03.00]apple\r\n[00:05.50]n. 苹果\r\n[00:08.25]Thank "
               u"you.\r\n[00:10.75]谢谢你。\r\n"
               u"[00:15.00]\r\n"_s;
    }

    void fileText()
    {
        QFETCH(QList<WordWork>, entries);
        QFETCH(bool, noSampleLrc);
        QFETCH(QString, text);
        // A fresh writer per row, from the shared unit rate and the row's flag.
        QCOMPARE(LrcWriter(PerSecond, noSampleLrc).fileText(entries), text);
    }

    void makelrcMeasuresFromTheTagAsWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("offset");
        QTest::addColumn<QString>("result");
        const QString marker = WordWork::TranslationMarker;
        // Text without the marker comes back unchanged.
        QTest::newRow("no marker") << u"[00:01.00]a"_s << 1.0 << u"[00:01.00]a"_s;
        QTest::newRow("sentence line's own tag")
            << u"[00:00.00]w\r\n[00:05.25]Thank you."_s + marker + u"谢谢你。"_s << 2.5
            << u"[00:00.00]w\r\n[00:05.25]Thank you.\r\n[00:07.75]谢谢你。"_s;
        // The sentence has no tag of its own, so the translation is timed at 1:01.50 plus 1 s.
        QTest::newRow("untagged sentence line uses the tag before it")
            << u"[01:01.50]w\r\n I like it."_s + marker + u"我喜欢。"_s << 1.0
            << u"[01:01.50]w\r\n I like it.\r\n[01:02.50]我喜欢。"_s;
        QTest::newRow("phonetics in brackets are no tag")
            << u"[01:01.50]w [ˈwʌn]\r\n I like it."_s + marker + u"我喜欢。"_s << 1.0
            << u"[01:01.50]w [ˈwʌn]\r\n I like it.\r\n[01:02.50]我喜欢。"_s;
        // 5.09 + 1 lies just below 6.09 in double precision and is cut again.
        QTest::newRow("sum cut in double precision")
            << u"[00:05.09]a"_s + marker + u"甲"_s << 1.0 << u"[00:05.09]a\r\n[00:06.08]甲"_s;
        // The offset and the minutes are added first: (2.5 + 60) + 1.51 is the double nearest
        // 64.01, 2.5 + (60 + 1.51) the one below it, which is cut to 64.00.
        QTest::newRow("offset and minutes added first")
            << u"[01:01.51]a"_s + marker + u"甲"_s << 2.5 << u"[01:01.51]a\r\n[01:04.01]甲"_s;
    }

    void makelrcMeasuresFromTheTagAsWritten()
    {
        QFETCH(QString, text);
        QFETCH(double, offset);
        QFETCH(QString, result);
        QCOMPARE(LrcWriter::makelrc(text, offset), result);
    }

    // Writes with the default encoding and reads the raw bytes back, then checks that a failed
    // write reports an error and leaves nothing at its path.
    void writesTheChineseCodePageAndReplacesOnlyWhenComplete()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"apple_pear.lrc"_s);
        QVERIFY(LrcWriter::writeFile(path, u"[00:00.00]苹果™\r\n[00:01.00]\r\n"_s));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // 苹果 in GBK, then ™ (not in GBK) as GB18030's four bytes.
        QCOMPARE(file.readAll(),
            QByteArray("[00:00.00]\xC6\xBB\xB9\xFB\x81\x36\xBE\x34\r\n"
                       "[00:01.00]\r\n"));

        QString error;
        // The parent folder does not exist, so the write has to fail.
        QVERIFY(!LrcWriter::writeFile(
            dir.filePath(u"missing/x.lrc"_s), u"a"_s, LrcWriter::Encoding::Gbk, &error));
        QVERIFY(!error.isEmpty());
        // A failed write leaves no partial file behind.
        QVERIFY(!QFile::exists(dir.filePath(u"missing/x.lrc"_s)));
    }
};

// LrcWriter needs no application object, so the test runs without one.
QTEST_APPLESS_MAIN(LrcWriterTest)
#include "test_lrc_writer.moc"

/*
 * Checks VoiceIndex, which looks up and adds key=value lines under [section] headers in an index
 * file. Lookups go through a file path with lookup, and through bytes already in memory with
 * lookupIn, and both must give the same result. add edits the file in place and keeps every other
 * line byte for byte, including its line end. It creates a missing file, and refuses keys or
 * values that would break the line format. All the files live in one temporary folder shared by
 * the test methods.
 */
#include "platform/AnsiText.h"
#include "voice/VoiceIndex.h"

#include "TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class VoiceIndexTest : public QObject
{
    Q_OBJECT
private:
    // It lives as long as the test object, so the files of every test method sit side by side in
    // it.
    QTemporaryDir m_dir;

private Q_SLOTS:
    void lookup_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("found"); // "-" for nothing
        // The index has two [word] sections and two apple keys. The rows below show that only the
        // first section of a name and the first apple count.
        const QByteArray index
            = AnsiText::encode(u"[WORD]\r\nApple = c:\\v\\apple.mp3 \r\napple=second\r\npear=\r\n"
                               u"[mean]\r\nonly=苹果.mp3\r\n[word]\r\nplum=later section\r\n"_qs);
        // Section and key names match whatever their case. The value is the first apple, with its
        // trailing blank trimmed.
        QTest::newRow("names ignore case, blanks trimmed")
            << index << u"word"_qs << u"apple"_qs << u"c:\\v\\apple.mp3"_qs;
        QTest::newRow("key of another section") << index << u"word"_qs << u"only"_qs << u"-"_qs;
        QTest::newRow("Chinese value") << index << u"mean"_qs << u"ONLY"_qs << u"苹果.mp3"_qs;
        // An empty value counts as no value at all.
        QTest::newRow("empty value") << index << u"word"_qs << u"pear"_qs << u"-"_qs;
        QTest::newRow("missing section") << index << u"sample"_qs << u"apple"_qs << u"-"_qs;
        // plum sits in the second [word] section, which is not searched.
        QTest::newRow("second section of a name") << index << u"word"_qs << u"plum"_qs << u"-"_qs;
        QTest::newRow("line feeds only")
            << QByteArray("[word]\nkiwi=k.wav\n") << u"word"_qs << u"kiwi"_qs << u"k.wav"_qs;
        // The UTF-8 byte-order mark is recognised, and the value is read as UTF-8.
        QTest::newRow("utf-8 with byte-order mark")
            << QByteArray("\xEF\xBB\xBF[word]\r\nkiwi=\xE5\xBD\x95.wav\r\n") << u"word"_qs
            << u"kiwi"_qs << u"录.wav"_qs;
        // A 600-character value comes back as its first 510 characters.
        QTest::newRow("long value cut") << "[word]\r\nlong=" + QByteArray(600, 'x') + "\r\n"
                                        << u"word"_qs << u"long"_qs << QString(510, u'x');
    }
    void lookup()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, found);
        // Each data row gets its own file, named after its tag.
        const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
        writeFile(path, file);
        const std::optional<QString> value = VoiceIndex::lookup(path, section, key);
        QCOMPARE(value.value_or(u"-"_qs), found);
        // The bytes already in memory read the same.
        QCOMPARE(VoiceIndex::lookupIn(file, section, key).value_or(u"-"_qs), found);
    }

    void missingIndexFindsNothing()
    {
        // An empty path, a file that does not exist and a folder all give no value instead of an
        // error.
        QVERIFY(!VoiceIndex::lookup(QString(), u"word"_qs, u"apple"_qs));
        QVERIFY(!VoiceIndex::lookup(u"请输入英语单词语音库索引文件"_qs, u"word"_qs, u"apple"_qs));
        QVERIFY(!VoiceIndex::lookup(m_dir.path(), u"word"_qs, u"apple"_qs)); // a folder
    }

    void addWritesInPlaceAndKeepsOtherLines()
    {
        const QString path = m_dir.filePath(u"add.idx"_qs);
        writeFile(path,
            AnsiText::encode(u"; made by hand\r\n[Word]\r\nApple=old.mp3\r\n"
                             u"pear=p.mp3\r\n\r\n[other]\r\nx=1\r\n"_qs));
        QVERIFY(VoiceIndex::add(path, u"word"_qs, u"apple"_qs, u"new.mp3"_qs));
        QVERIFY(VoiceIndex::add(path, u"word"_qs, u"plum"_qs, u"梅.mp3"_qs));
        QVERIFY(VoiceIndex::add(path, u"mean"_qs, u"apple"_qs, u"苹果.mp3"_qs));
        // The changed line keeps its place, with the key as it was passed in lower case. plum goes
        // at the end of [Word], before the blank line. The new [mean] section goes at the end of
        // the file.
        QCOMPARE(readFile(path),
            AnsiText::encode(
                u"; made by hand\r\n[Word]\r\napple=new.mp3\r\npear=p.mp3\r\n"
                u"plum=梅.mp3\r\n\r\n[other]\r\nx=1\r\n[mean]\r\napple=苹果.mp3\r\n"_qs));
        // The lookup sees the change at once, and both libraries in one file coexist.
        QCOMPARE(
            VoiceIndex::lookup(path, u"word"_qs, u"APPLE"_qs).value_or(QString()), u"new.mp3"_qs);
        QCOMPARE(
            VoiceIndex::lookup(path, u"mean"_qs, u"apple"_qs).value_or(QString()), u"苹果.mp3"_qs);
    }

    // Only the added or changed line is new: other lines keep their line ends and bytes that are
    // no valid text, and a last line without its end gets one before the new line.
    void addKeepsOtherLinesByteForByte_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // In an LF-only file the new line ends with LF, and the invalid byte \x81 survives.
        QTest::newRow("LF only") << QByteArray("[word]\npear=p.mp3\n; \x81\x20 broken\n")
                                 << QByteArray("[word]\npear=p.mp3\n; \x81\x20 broken\n"
                                               "apple=a.mp3\n");
        // Only the Apple line is rewritten, and it keeps its own CRLF end while the other lines
        // keep their LF.
        QTest::newRow("changed in place")
            << QByteArray("; \xFF\xFE\r\n[word]\nApple=old.mp3\r\npear=\xC0\xE6.mp3\n")
            << QByteArray("; \xFF\xFE\r\n[word]\napple=a.mp3\r\npear=\xC0\xE6.mp3\n");
        // The missing CRLF on the last line is added before the new line, which also ends with
        // CRLF.
        QTest::newRow("no end on the last line") << QByteArray(
            "[word]\r\npear=p.mp3") << QByteArray("[word]\r\npear=p.mp3\r\napple=a.mp3\r\n");
        // A new section at the end follows the file's LF line ends.
        QTest::newRow("new section") << QByteArray("[mean]\nx=\x81\n")
                                     << QByteArray("[mean]\nx=\x81\n[word]\napple=a.mp3\n");
    }

    void addKeepsOtherLinesByteForByte()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const QString path = m_dir.filePath(u"bytes.idx"_qs);
        writeFile(path, before);
        QVERIFY(VoiceIndex::add(path, u"word"_qs, u"apple"_qs, u"a.mp3"_qs));
        QCOMPARE(readFile(path), after);
    }

    void addCreatesTheFileOrFails()
    {
        const QString path = m_dir.filePath(u"new.idx"_qs);
        QVERIFY(VoiceIndex::add(path, u"sample"_qs, u"apple"_qs, u"/v/a.mp3"_qs));
        // A newly created file uses CRLF line ends.
        QCOMPARE(readFile(path), QByteArray("[sample]\r\napple=/v/a.mp3\r\n"));
        // The file cannot be created in a folder that does not exist.
        QVERIFY(
            !VoiceIndex::add(m_dir.filePath(u"no/folder/x.idx"_qs), u"word"_qs, u"a"_qs, u"b"_qs));
        // A key holding "=" or a value holding a line break would split into other lines, so add
        // refuses both.
        QVERIFY(!VoiceIndex::add(path, u"word"_qs, u"a=b"_qs, u"c"_qs));
        QVERIFY(!VoiceIndex::add(path, u"word"_qs, u"a"_qs, u"two\r\nlines"_qs));
        // The refused adds left the file exactly as it was.
        QCOMPARE(readFile(path), QByteArray("[sample]\r\napple=/v/a.mp3\r\n"));
    }
};

QTEST_GUILESS_MAIN(VoiceIndexTest)
#include "test_voice_index.moc"

/*
 * Checks AnsiText, which turns bytes into text and back. Decoding reports the encoding it found
 * and encoding writes that same encoding back. splitLines takes any line end. writeLines and
 * readLines round-trip files in CR LF with the encoding kept. readText refuses missing, special,
 * oversized and non-text files with a failure kind and a message, and a write that fails part way
 * leaves the old file as it was. Most checks are table-driven through _data functions.
 */
#include "FileFaults.h"
#include "OddFiles.h"
#include "TestFiles.h"
#include "platform/AnsiText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using AnsiText::Encoding;

// Declared as metatypes so that QTest::addColumn and QFETCH can carry these enums.
Q_DECLARE_METATYPE(AnsiText::Encoding)
Q_DECLARE_METATYPE(AnsiText::ReadFailure)

class AnsiTextTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decodesAndEncodesBothWays_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Encoding>("encoding");
        // GBK's own bytes for GBK characters.
        QTest::newRow("gbk") << QByteArray("\xD6\xD0\xCE\xC4 abc") << u"中文 abc"_s
                             << Encoding::Gb18030;
        // Characters GBK cannot hold survive as GB18030 four-byte sequences.
        QTest::newRow("beyond gbk")
            << QByteArray("\x94\x39\xFC\x36\x81\x36\xBE\x34") << u"😀™"_s << Encoding::Gb18030;
        // The UTF-8 mark is kept out of the text and shows only in the reported encoding.
        QTest::newRow("utf-8 with bom")
            << QByteArray("\xEF\xBB\xBF\xE4\xB8\xAD x") << u"中 x"_s << Encoding::Utf8WithBom;
        // Empty input decodes to empty text and reports GB18030, the same as plain ASCII.
        QTest::newRow("empty") << QByteArray() << QString() << Encoding::Gb18030;
        // Linux editors write UTF-8 without a mark; ASCII alone stays in the code page.
        QTest::newRow("utf-8 without bom")
            << QByteArray("\xE4\xB8\xAD x") << u"中 x"_s << Encoding::Utf8;
        QTest::newRow("ascii") << QByteArray("a=b\r\n") << u"a=b\r\n"_s << Encoding::Gb18030;
        // The UTF-16 rows pass their length because the bytes hold NULs, and a QByteArray made
        // from a bare char pointer would stop at the first NUL.
        QTest::newRow("utf-16le") << QByteArray("\xFF\xFE\x2D\x4E\x78\x00", 6) << u"中x"_s
                                  << Encoding::Utf16LeWithBom;
        QTest::newRow("utf-16be") << QByteArray("\xFE\xFF\x4E\x2D\x00\x78", 6) << u"中x"_s
                                  << Encoding::Utf16BeWithBom;
    }

    void decodesAndEncodesBothWays()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(Encoding, encoding);
        // The found encoding starts at a value other than the expected one, so the comparison
        // proves decode wrote it. For example, an expected Gb18030 starts as Utf8WithBom.
        Encoding found = encoding == Encoding::Gb18030 ? Encoding::Utf8WithBom : Encoding::Gb18030;
        QCOMPARE(AnsiText::decode(bytes, &found), text);
        QCOMPARE(found, encoding);
        // Encoding must give back the exact input bytes, the byte-order mark included.
        QCOMPARE(AnsiText::encode(text, encoding), bytes);
        // Bytes from after the start of such a file (no mark) lose nothing.
        QCOMPARE(AnsiText::decode(AnsiText::encodeContinuation(text, encoding), encoding), text);
    }

    void splitsAnyLineEnd_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("cr lf") << u"a\r\nb\r\n"_s << QStringList { u"a"_s, u"b"_s };
        QTest::newRow("no final end") << u"a\r\nb"_s << QStringList { u"a"_s, u"b"_s };
        QTest::newRow("lf only") << u"a\nb\n"_s << QStringList { u"a"_s, u"b"_s };
        QTest::newRow("lone cr") << u"a\rb"_s << QStringList { u"a"_s, u"b"_s };
        // "\r\na\n\r\n" gives "", "a", "": an empty line between two ends is kept, and the last
        // line end closes "" without adding a line after it.
        QTest::newRow("empty lines kept")
            << u"\r\na\n\r\n"_s << QStringList { QString(), u"a"_s, QString() };
        // Empty text gives no lines at all, not a single empty line.
        QTest::newRow("empty text") << QString() << QStringList();
    }

    void splitsAnyLineEnd()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(AnsiText::splitLines(text), lines);
    }

    void writesCrLfAndReadsBackInTheSameEncoding_data()
    {
        QTest::addColumn<Encoding>("encoding");
        QTest::addColumn<QByteArray>("bytes");
        // Every line, the last included, ends in CR LF. GB18030 is written with no mark; UTF-8
        // gets its mark first.
        QTest::newRow("gb18030") << Encoding::Gb18030 << QByteArray("\xD6\xD0\r\n\r\nx\r\n");
        QTest::newRow("utf-8 with bom")
            << Encoding::Utf8WithBom << QByteArray("\xEF\xBB\xBF\xE4\xB8\xAD\r\n\r\nx\r\n");
    }

    void writesCrLfAndReadsBackInTheSameEncoding()
    {
        QFETCH(Encoding, encoding);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(u"list.txt"_s);
        const QStringList lines { u"中"_s, QString(), u"x"_s };

        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old content is longer than the new bytes, so any leftover tail would make the
        // comparison at 279 fail.
        old.write("an older, longer content that must be replaced entirely");
        old.close();

        QVERIFY(AnsiText::writeLines(path, lines, encoding));
        QCOMPARE(readExistingFile(path), bytes);

        QStringList read;
        Encoding found = encoding == Encoding::Gb18030 ? Encoding::Utf8WithBom : Encoding::Gb18030;
        QVERIFY(AnsiText::readLines(path, &read, &found));
        QCOMPARE(read, lines);
        QCOMPARE(found, encoding);
    }

    void reportsFilesThatCannotBeReadOrWritten()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString error;
        QStringList lines { u"kept"_s };
        // A failed read leaves the caller's list as it was and fills the error text.
        QVERIFY(!AnsiText::readLines(dir.filePath(u"missing.txt"_s), &lines, nullptr, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(lines, QStringList { u"kept"_s });

        error.clear();
        // writeLines does not create a missing parent folder; it reports one instead.
        QVERIFY(!AnsiText::writeLines(
            dir.filePath(u"no/such/folder.txt"_s), lines, Encoding::Gb18030, &error));
        QVERIFY(!error.isEmpty());
    }

    void readsOnlyTextFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<AnsiText::ReadFailure>("failure");
        QTest::addColumn<QString>("text");
        using AnsiText::ReadFailure;
        // The length is passed because these bytes hold NULs.
        const QByteArray elf("\x7F"
                             "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x02\0>\0",
            20);
        // UTF-16 holds a NUL byte in every ASCII character; its byte-order mark says so.
        QTest::newRow("utf-16le with bom")
            << u"file"_s << QByteArray("\xFF\xFEx\0=\0-N", 8) << ReadFailure::None << u"x=中"_s;
        QTest::newRow("utf-16be with bom")
            << u"file"_s << QByteArray("\xFE\xFF\0x\0=N-", 8) << ReadFailure::None << u"x=中"_s;
        QTest::newRow("utf-8 without bom")
            << u"file"_s << QByteArray("x=\xE4\xB8\xAD") << ReadFailure::None << u"x=中"_s;
        QTest::newRow("gb18030") << u"file"_s << QByteArray("x=\xD6\xD0") << ReadFailure::None
                                 << u"x=中"_s;
        QTest::newRow("binary") << u"file"_s << elf << ReadFailure::NotText << QString();
        // A UTF-8 mark does not excuse a NUL byte after it.
        QTest::newRow("utf-8 bom then nul")
            << u"file"_s << QByteArray("\xEF\xBB\xBFx\0", 5) << ReadFailure::NotText << QString();
        // A NUL in the last byte of the probe still counts; the next row puts it one byte later,
        // where it is not read for the check and survives into the text as QChar(0).
        QTest::newRow("nul at the end of the probe")
            << u"file"_s << QByteArray(AnsiText::TextProbeSize - 1, 'x') + '\0'
            << ReadFailure::NotText << QString();
        // Only the start of a file is looked at.
        QTest::newRow("nul after the probe")
            << u"file"_s << QByteArray(AnsiText::TextProbeSize, 'x') + '\0' << ReadFailure::None
            << QString(AnsiText::TextProbeSize, u'x') + QChar(0);
        // An empty file is text and reads as empty text.
        QTest::newRow("empty") << u"file"_s << QByteArray() << ReadFailure::None << QString();
        QTest::newRow("missing") << u"missing"_s << QByteArray() << ReadFailure::CannotRead
                                 << QString();
        // Devices, FIFOs and folders are made by makeOddFile and are refused before any reading.
        for (const QString &kind : { u"device"_s, u"fifo"_s, u"folder"_s })
            QTest::newRow(qPrintable(kind))
                << kind << QByteArray() << ReadFailure::NotRegularFile << QString();
        QTest::newRow("too large")
            << u"too large"_s << QByteArray() << ReadFailure::TooLarge << QString();
    }

    void readsOnlyTextFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(AnsiText::ReadFailure, failure);
        QFETCH(QString, text);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(u"list.txt"_s);
        // "file" rows write their bytes, "missing" leaves the path absent, and every other kind is
        // made by makeOddFile.
        if (kind == u"file"_s)
            writeFile(path, bytes);
        else if (kind != u"missing"_s)
            QVERIFY(makeOddFile(path, kind));

        // Preset outputs show whether readText touches them: on failure the text must keep
        // "untouched".
        QString read = u"untouched"_s;
        QString error;
        AnsiText::ReadFailure found = AnsiText::ReadFailure::CannotRead;
        const bool ok = AnsiText::readText(path, &read, nullptr, &error, &found);
        QCOMPARE(found, failure);
        QCOMPARE(ok, failure == AnsiText::ReadFailure::None);
        QCOMPARE(read, ok ? text : u"untouched"_s);
        QCOMPARE(error.isEmpty(), ok);
        // looksLikeText judges only the bytes. Rows that are not "file" have empty bytes, which
        // count as text, and so match a failure other than NotText.
        QCOMPARE(AnsiText::looksLikeText(bytes), failure != AnsiText::ReadFailure::NotText);
        if (failure == AnsiText::ReadFailure::NotText)
            QCOMPARE(
                AnsiText::failureMessage(failure, path, error), u"文件不是文本文件："_s + path);
    }

    void failedWriteKeepsTheOldFileWhole()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(u"list.txt"_s);
        const QByteArray old("old\r\n");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        // written starts true, so the false checked at 388 can only come from writeLines.
        bool written = true;
        {
            // Past 16 bytes every write fails, as on a full disk.
            const FileSizeLimit limit(16);
            // 40 characters plus a line end exceed the 16-byte limit, so the write must fail.
            written = AnsiText::writeLines(path, { QString(40, u'x') });
        }
        QVERIFY(!written);
        QCOMPARE(readExistingFile(path), old);
        // Only list.txt is left in the folder, hidden files included, so the failed write leaves
        // nothing else behind.
        QCOMPARE(
            QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { u"list.txt"_s });
    }
};

QTEST_GUILESS_MAIN(AnsiTextTest)
#include "test_ansi_text.moc"

// What a run writes for today's players: ID3 tags carrying the lines, LRC files in UTF-8, and the
// same files whichever number of encoders made them.
#include "BatchFixture.h"

#include "TestFiles.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/synchronizedlyricsframe.h>
#include <taglib/unsynchronizedlyricsframe.h>

namespace {

QString fromTag(const TagLib::String &text)
{
    return QString::fromStdString(text.to8Bit(true));
}

// The timed lines of an LRC file as a player reads them: "[mm:ss.xx]text", in milliseconds.
QList<QPair<qint64, QString>> lrcTimedLines(const QString &path)
{
    static const QRegularExpression tag(u"^\\[(\\d+):(\\d\\d)\\.(\\d\\d)\\](.*)$"_s);
    QList<QPair<qint64, QString>> lines;
    for (const QString &line : lrcLines(path)) {
        const QRegularExpressionMatch m = tag.match(line);
        if (m.hasMatch())
            lines.append({ (m.captured(1).toLongLong() * 60 + m.captured(2).toLongLong()) * 1000
                    + m.captured(3).toLongLong() * 10,
                m.captured(4) });
    }
    return lines;
}

} // namespace

class Mp3OutputTest : public QObject
{
    Q_OBJECT

    static void addWords(BatchFixture &f, int count)
    {
        for (int i = 1; i <= count; ++i)
            f.addWord(numbered(i), 1, 0, 0, u"n. 苹果%1"_s.arg(i));
    }

private slots:
    // Every MP3 carries its name, the output folder, the program, the LRC text and the LRC's
    // timed lines, the word's phonetics with them; the audio after the tag is the audio of an
    // untagged file of the same words without phonetics.
    void tagsCarryTheLines()
    {
        BatchFixture f;
        addWords(f, 5);
        f.setPhonetic(u"w01"_s, u"ˈwʌn"_s);
        BatchRunOptions tagged = f.options(2);
        QVERIFY(f.run->run(tagged));
        const QList<BatchFile> files = f.run->files();
        QCOMPARE(files.size(), 3);
        QCOMPARE(lrcLines(files.first().lrc).first(), u"[00:00.00]w01 /ˈwʌn/"_s);

        for (const BatchFile &file : files) {
            TagLib::MPEG::File mp3(QFile::encodeName(file.mp3).constData());
            QVERIFY(mp3.isValid());
            QVERIFY(mp3.hasID3v2Tag());
            TagLib::ID3v2::Tag *tag = mp3.ID3v2Tag();
            QCOMPARE(tag->header()->majorVersion(), 3u);
            QCOMPARE(fromTag(tag->title()), QFileInfo(file.mp3).completeBaseName());
            QCOMPARE(fromTag(tag->album()), QFileInfo(f.folders.output()).fileName());
            QCOMPARE(fromTag(tag->artist()), u"Brisvane"_s);

            QString lrcText;
            QVERIFY(AnsiText::readText(file.lrc, &lrcText));
            const TagLib::ID3v2::FrameList plain = tag->frameList("USLT");
            QCOMPARE(plain.size(), 1u);
            auto *lyrics = dynamic_cast<TagLib::ID3v2::UnsynchronizedLyricsFrame *>(plain.front());
            QVERIFY(lyrics);
            QCOMPARE(fromTag(lyrics->text()), lrcText);
            QCOMPARE(QByteArray(lyrics->language().data(), 3), "chi");

            const TagLib::ID3v2::FrameList timed = tag->frameList("SYLT");
            QCOMPARE(timed.size(), 1u);
            auto *sylt = dynamic_cast<TagLib::ID3v2::SynchronizedLyricsFrame *>(timed.front());
            QVERIFY(sylt);
            QCOMPARE(sylt->timestampFormat(),
                TagLib::ID3v2::SynchronizedLyricsFrame::AbsoluteMilliseconds);
            QCOMPARE(QByteArray(sylt->language().data(), 3), "chi");
            QList<QPair<qint64, QString>> lines;
            for (const auto &line : sylt->synchedText())
                lines.append({ qint64(line.time), fromTag(line.text) });
            const QList<QPair<qint64, QString>> expected = lrcTimedLines(file.lrc);
            QVERIFY(expected.size() >= 3);
            QCOMPARE(lines, expected);
        }

        // The same words without tags: no ID3 tag, and sample for sample the same sound.
        BatchFixture plainRun;
        addWords(plainRun, 5);
        BatchRunOptions untagged = plainRun.options(2);
        untagged.mp3Tags = false;
        QVERIFY(plainRun.run->run(untagged));
        QCOMPARE(plainRun.run->files().size(), files.size());
        for (qsizetype i = 0; i < files.size(); ++i) {
            const QString bare = plainRun.run->files().at(i).mp3;
            TagLib::MPEG::File mp3(QFile::encodeName(bare).constData());
            QVERIFY(!mp3.hasID3v2Tag());
            const std::vector<float> withTag = decodedMp3(files.at(i).mp3);
            QVERIFY(!withTag.empty());
            QVERIFY(withTag == decodedMp3(bare));
            QVERIFY(readExistingFile(files.at(i).mp3).endsWith(readExistingFile(bare)));
        }
    }

    // The setting switches the tags off, as the command line's option does.
    void tagsFollowTheSetting()
    {
        BatchFixture f;
        addWords(f, 1);
        f.set(u"Mp3Tags=0"_s);
        QVERIFY(f.run->run(f.options(1)));
        TagLib::MPEG::File mp3(QFile::encodeName(f.run->files().first().mp3).constData());
        QVERIFY(mp3.isValid());
        QVERIFY(!mp3.hasID3v2Tag());
    }

    // GBK by default; "UTF-8" writes UTF-8 without a byte-order mark, which ffmpeg reads whole
    // without being told the character set.
    void lrcEncoding_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("default") << QString() << false;
        QTest::newRow("GBK") << u"GBK"_s << false;
        QTest::newRow("UTF-8") << u"UTF-8"_s << true;
        QTest::newRow("utf8") << u"utf8"_s << true;
    }
    void lrcEncoding()
    {
        QFETCH(QString, setting);
        QFETCH(bool, utf8);
        BatchFixture f;
        addWords(f, 2);
        if (!setting.isNull())
            f.set(u"LrcEncoding="_s + setting);
        QVERIFY(f.run->run(f.options(2)));
        const QString lrc = f.run->files().first().lrc;
        const QByteArray bytes = readExistingFile(lrc);
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        const QByteArray meaning = u"苹果1"_s.toUtf8();
        QCOMPARE(bytes.contains(meaning), utf8);
        QVERIFY(bytes.contains("\r\n"));

        const QString ffmpeg = QStandardPaths::findExecutable(u"ffmpeg"_s);
        if (ffmpeg.isEmpty())
            QSKIP("ffmpeg is not installed");
        QProcess convert;
        convert.start(ffmpeg, { u"-v"_s, u"error"_s, u"-i"_s, lrc, u"-f"_s, u"srt"_s, u"-"_s });
        QVERIFY(convert.waitForFinished(60000));
        const QString subtitles = QString::fromUtf8(convert.readAllStandardOutput());
        QCOMPARE(subtitles.contains(u"苹果1"_s), utf8);
        if (!utf8)
            return;
        QCOMPARE(convert.exitCode(), 0);
        // Every timed line with a text, the first one too, is a subtitle.
        for (const QString &line : lrcLines(lrc)) {
            const QString text = line.mid(line.indexOf(u']') + 1).trimmed();
            if (line.startsWith(u'[') && !text.isEmpty())
                QVERIFY2(subtitles.contains(u'\n' + text + u'\n'),
                    qPrintable(line + u" not in:\n"_s + subtitles));
        }
    }

    // Several encoders make the same files, byte for byte, listed in the order of their words.
    void encodersMakeTheSameFiles_data()
    {
        QTest::addColumn<int>("merge");
        QTest::newRow("one word per file") << 1;
        QTest::newRow("two words per file") << 2;
    }
    void encodersMakeTheSameFiles()
    {
        QFETCH(int, merge);
        QMap<QString, QByteArray> first;
        QStringList order;
        for (const int encoders : { 1, 3 }) {
            BatchFixture f;
            addWords(f, 7);
            BatchRunOptions options = f.options(merge);
            options.encoders = encoders;
            QVERIFY(f.run->run(options));
            QCOMPARE(f.prompt.records().size(), 0);
            QCOMPARE(f.tmpNames(), QStringList { u"~word2.~tmp"_s });
            QStringList names = f.fileNames();
            QMap<QString, QByteArray> made;
            for (const QString &name : f.outputNames())
                made.insert(name, readExistingFile(f.folders.output() + u'/' + name));
            if (encoders == 1) {
                first = made;
                order = names;
                QCOMPARE(order.size(), merge == 1 ? 7 : 4);
            } else {
                QCOMPARE(names, order);
                QCOMPARE(made.keys(), first.keys());
                for (auto it = made.cbegin(); it != made.cend(); ++it)
                    QVERIFY2(it.value() == first.value(it.key()), qPrintable(it.key()));
            }
        }
    }
};

QTEST_GUILESS_MAIN(Mp3OutputTest)
#include "test_mp3_output.moc"

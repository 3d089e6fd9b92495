/*
 * Tests lesson import from end to end: parsing LRC lesson files into timed sentences, naming the
 * recording and the lesson for a file, and LessonImport's two lists of folder files and import
 * files, working against a sentence library that LibraryFixture makes fresh for each test.
 * ScriptedPrompt takes the user's part: answers and folder choices are queued before the call that
 * asks, and every message is recorded, so the tests compare exact texts, buttons and icons.
 * Recordings are real MP3s made by Mp3Encoder, or files that do not decode. Later tests cover a
 * full disk, two connections importing one folder, deleting sentences with no recording, core
 * start-up and the lock that lets a user run one instance.
 */
#include "ConfigFolder.h"
#include "FileFaults.h"
#include "OddFiles.h"
#include "TestFiles.h"

#include "ScriptedPrompt.h"
#include "audio/Mp3Encoder.h"
#include "base/WavHeader.h"
#include "manager/LessonImport.h"
#include "manager/LessonLrc.h"
#include "manager/QuorlenCore.h"
#include "platform/SingleInstance.h"
#include "sentences/LibraryRecords.h"
#include "settings/SettingsStore.h"
#include "store/RecordSet.h"
#include "store/RecordStore.h"
#include "store/StoreSchema.h"

#include <QCoreApplication>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;
using quorlen::LessonImport;
using quorlen::LessonImportResult;

namespace {

// Each line as "start|text|end".
QStringList describe(const quorlen::LessonLrc &lesson)
{
    // endtime(k) is checked through this string. In the expectations it is the next line's start,
    // and 0 for the last line.
    QStringList lines;
    for (qsizetype k = 0; k < lesson.lines.size(); ++k)
        lines << u"%1|%2|%3"_s.arg(lesson.lines[k].starttime)
                     .arg(lesson.lines[k].text)
                     .arg(lesson.endtime(k));
    return lines;
}

// CRLF lines. The last tag has no text, so it adds an empty sentence and ends "World" at 4.
const QByteArray ThreeLines("[00:01.00]Hello\r\n[00:02.50]World\r\n[00:04.00]\r\n");

// Half a second of a tone as a 16 kHz mono MP3.
void writeRecording(const QString &path)
{
    // 8000 samples of two bytes are 0.5 s at the clip rate, with a peak of 8000 out of 32767.
    QByteArray data(8000 * 2, '\0');
    for (int i = 0; i < 8000; ++i)
        qToLittleEndian<qint16>(qint16(8000 * std::sin(i * 0.1)), data.data() + 2 * i);
    const QString wav = path + u".wav"_s;
    // The input is written with a clip header, so the encoder gets clip-format input. The
    // temporary WAV sits beside the target and is removed after the encode.
    writeFile(wav, WavHeader::clip(quint32(data.size())).toBytes() + data);
    QString error;
    QVERIFY2(Mp3Encoder::encode(wav, path, 32, AudioDecoder::Kind::Wav, &error), qPrintable(error));
    QFile::remove(wav);
}

// The start of a program file: data that holds a few frame-like headers by chance.
QByteArray programBytes()
{
    // The first 256 KiB of the running test program serve as binary data that is not an MP3.
    return readFile(QCoreApplication::applicationFilePath()).left(256 * 1024);
}

// A sentence library in a temporary folder with lesson folders beside it.
class LibraryFixture
{
public:
    // A new sample library, under the default password, in this fixture's own temporary folder.
    LibraryFixture()
    {
        QString error;
        QVERIFY2(RecordStore::create(libraryPath(), password(), StoreKind::Sample, &error),
            qPrintable(error));
        QVERIFY(library.open(libraryPath(), password()));
    }

    static QString password() { return SettingsStore::defaultText(Setting::StorePassword); }
    QString libraryPath() const { return m_dir.filePath(u"sample.mdb"_s); }
    // A lesson folder (made when missing) under the fixture's folder.
    QString folder(const QString &name) const
    {
        const QString path = m_dir.filePath(name);
        // mkpath makes any missing parents and succeeds when the folder is already there, so a
        // name can be asked for twice.
        QDir().mkpath(path);
        return path;
    }

    QList<SentenceRecord> sentences()
    {
        QList<SentenceRecord> rows;
        std::unique_ptr<RecordSet> set = library.openRecordSet(u"Select * from ludra"_s);
        // A null record set gives an empty list, not a crash.
        for (; set && !set->Eof(); set->MoveNext())
            rows << SentenceRecord::read(*set);
        return rows;
    }
    QList<LessonRecord> lessons()
    {
        QList<LessonRecord> rows;
        std::unique_ptr<RecordSet> set = library.openRecordSet(u"Select * from book"_s);
        for (; set && !set->Eof(); set->MoveNext())
            rows << LessonRecord::read(*set);
        return rows;
    }
    qint32 addLesson(const QString &name)
    {
        library.execute(u"INSERT INTO book (name) VALUES (?)"_s, { name });
        // The new lesson's id is that of the last book row read back.
        return lessons().last().id;
    }
    void addSentence(const QString &file)
    {
        // Every sentence goes to book 1 with text 'x' and zero times; only the file column differs
        // from call to call.
        QVERIFY(library.execute(u"INSERT INTO ludra (book, sentence, starttime, endtime, file) "
                                "VALUES (1, 'x', 0, 0, ?)"_s,
            { file }));
    }

    // Public so that tests can hand the library and prompt to LessonImport and queue answers.
    RecordStore library;
    ScriptedPrompt prompt;

private:
    QTemporaryDir m_dir;
};

// Joins the title and the text of each recorded question, for comparison as one string.
QStringList askedTexts(const ScriptedPrompt &prompt)
{
    QStringList texts;
    for (const ScriptedPrompt::Record &record : prompt.questions())
        texts << record.title + u": "_s + record.text;
    return texts;
}

} // namespace

class LessonImportTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parsesLessonFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("three lines, closing tag gives an empty last sentence")
            << ThreeLines << QStringList { u"1|Hello|2.5"_s, u"2.5|World|4"_s, u"4||0"_s };
        QTest::newRow("header tag and its text are dropped") << QByteArray(
            "[ti:Lesson 1]Title text\r\n[00:01.00]Hello\r\n") << QStringList { u"1|Hello|0"_s };
        // Two tags on one line: the first gets empty text that ends where the second begins, and
        // "Same" belongs to the second.
        QTest::newRow("several time tags in a row")
            << QByteArray("[00:01.00][00:03.00]Same\r\n[00:05.00]Next")
            << QStringList { u"1||3"_s, u"3|Same|5"_s, u"5|Next|0"_s };
        QTest::newRow("text before the first tag is dropped")
            << QByteArray("Intro\r\n[00:01.00]Hello") << QStringList { u"1|Hello|0"_s };
        // "lo " has no tag and is dropped. A "]" inside the text after a tag is kept.
        QTest::newRow("an untimed line is dropped, not joined to the line before") << QByteArray(
            "[00:01.00]Hel\r\nlo \n[00:02.00]a]b") << QStringList { u"1|Hel|2"_s, u"2|a]b|0"_s };
        QTest::newRow("an advert line after the title is dropped")
            << u"[00:00.00]Lesson 1\r\n更多资料请访问 www.example.com\r\n[00:02.00]Hello"_s.toUtf8()
            << QStringList { u"0|Lesson 1|2"_s, u"2|Hello|0"_s };
        QTest::newRow("text before a later line's tag is dropped")
            << QByteArray("[00:01.00]Hello\r\nNote: [00:02.00]World\r\n")
            << QStringList { u"1|Hello|2"_s, u"2|World|0"_s };
        QTest::newRow("sentences are trimmed of blanks, tabs and full-width spaces")
            << u"[00:01.00] \tHello\t \r\n[00:02.00]\u3000你好\u3000\r\n[00:03.00]Nice. \r\n"
               "[00:03.00]\u3000很好"_s.toUtf8()
            << QStringList { u"1|Hello|2"_s, u"2|你好|3"_s, u"3|Nice. 很好|0"_s };
        // "00:05:360" gives 5 + .360 = 5.36, "00:06:36" gives 6.36 and "01:05:3" gives 60 + 5.3 =
        // 65.3. Times need not increase: 65.3 is followed by 7.05.
        QTest::newRow("[mm:ss:mmm] tags: the digits after the second colon are the fraction")
            << QByteArray("[00:05:360]One\r\n[00:06:36]Two\r\n[01:05:3]Three\r\n[00:07:050]Four")
            << QStringList { u"5.36|One|6.36"_s, u"6.36|Two|65.3"_s, u"65.3|Three|7.05"_s,
                   u"7.05|Four|0"_s };
        // 123 minutes and 4.5 seconds are 123 * 60 + 4.5 = 7384.5. The "x" after the number is
        // ignored.
        QTest::newRow("any minutes:seconds text, what follows a number ignored")
            << QByteArray("[123:4.5x]Long\r\n[01:02.50]Tag")
            << QStringList { u"7384.5|Long|62.5"_s, u"62.5|Tag|0"_s };
        // A file without a time tag still parses; it just yields no sentences.
        QTest::newRow("no time tag")
            << QByteArray("[ar:Someone]\r\nplain text\r\n") << QStringList {};
        // Text that is not UTF-8 is read as GB18030.
        QTest::newRow("GB18030 file") << QByteArray(
            QStringEncoder("GB18030").encode(u"[00:01.00]你好\r\n[00:02.00]再见\r\n"_s))
                                      << QStringList { u"1|你好|2"_s, u"2|再见|0"_s };
        QTest::newRow("English and Chinese lines under one time are one sentence")
            << u"[00:28.08]Nice to meet you.\r\n[00:28.08]很高兴见到你。\r\n[00:31.50]Me too.\r\n"
               "[00:31.50]我也是。"_s.toUtf8()
            << QStringList { u"28.08|Nice to meet you. 很高兴见到你。|31.5"_s,
                   u"31.5|Me too. 我也是。|0"_s };
        // A bar, ASCII or full-width, is removed when Chinese follows it. "a|b and | then" is kept
        // whole because Latin text follows both bars, and a bar that starts the sentence stays.
        QTest::newRow("a bar between English and Chinese is taken out")
            << u"[00:01.00]Good morning. | 早上好。\r\n[00:03.00]Yes｜是的\r\n"
               "[00:05.00]a|b and | then\r\n[00:07.00]|开头"_s.toUtf8()
            << QStringList { u"1|Good morning. 早上好。|3"_s, u"3|Yes 是的|5"_s,
                   u"5|a|b and | then|7"_s, u"7||开头|0"_s };
        QTest::newRow("a bar before a quoted or bracketed Chinese half is taken out")
            << u"[00:01.00]Good morning.|“早上好。”\r\n[00:02.00]Sit down. | (坐下)\r\n"
               "[00:03.00]Hi｜\"你好\"\r\n[00:04.00]Read it|‘《论语》’"_s.toUtf8()
            << QStringList { u"1|Good morning. “早上好。”|2"_s, u"2|Sit down. (坐下)|3"_s,
                   u"3|Hi \"你好\"|4"_s, u"4|Read it ‘《论语》’|0"_s };
        // A bar that follows Chinese text stays in place.
        QTest::newRow("a bar after Chinese text is the text's own")
            << u"[00:01.00]你好|世界\r\n[00:02.00]Tom：汤姆 | 男孩"_s.toUtf8()
            << QStringList { u"1|你好|世界|2"_s, u"2|Tom：汤姆 | 男孩|0"_s };
        QTest::newRow("UTF-8 file with byte-order mark")
            << (QByteArray("\xEF\xBB\xBF") + u"[00:01.00]你好\r\n"_s.toUtf8())
            << QStringList { u"1|你好|0"_s };
    }
    void parsesLessonFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"lesson.lrc"_s);
        writeFile(path, content);
        quorlen::LessonLrc lesson;
        QString error;
        QVERIFY2(quorlen::ParseLessonLrc(path, &lesson, &error), qPrintable(error));
        QCOMPARE(describe(lesson), expected);
    }

    void refusesUnreadableLessonFiles()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath(u"missing.lrc"_s);
        quorlen::LessonLrc lesson;
        QString error;
        QVERIFY(!quorlen::ParseLessonLrc(missing, &lesson, &error));
        // The error begins with the fixed prefix and the path, and then may say more.
        QVERIFY2(error.startsWith(u"无法读取课文文件："_s + missing), qPrintable(error));

        // A time tag without ":" has no time.
        const QString noColon = dir.filePath(u"bad.lrc"_s);
        // One bad tag refuses the whole file, even after a good line.
        writeFile(noColon, "[00:01.00]a\r\n[12]b\r\n");
        QVERIFY(!quorlen::ParseLessonLrc(noColon, &lesson, &error));
        QVERIFY2(error.startsWith(u"无法读取课文文件："_s + noColon), qPrintable(error));
    }

    void namesRecordingsAndLessons_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("recording");
        QTest::addColumn<QString>("lesson");
        QTest::newRow("lower-case ending") << u"/data/Lessons/Unit 3"_s << u"a.lrc"_s
                                           << u"/data/Lessons/Unit 3/a.mp3"_s << u"Unit 3"_s;
        QTest::newRow("upper-case ending, no recording yet")
            << u"/data/L"_s << u"A.LRC"_s << u"/data/L/A.mp3"_s << u"L"_s;
        // Every ".lrc" in the name is replaced, so "b.lrc.lrc" becomes "b.mp3.mp3".
        QTest::newRow("every .lrc is replaced")
            << u"/x"_s << u"b.lrc.lrc"_s << u"/x/b.mp3.mp3"_s << u"x"_s;
        // The root folder has no name, so the lesson name is empty.
        QTest::newRow("root folder") << u"/"_s << u"c.lrc"_s << u"/c.mp3"_s << QString();
    }
    void namesRecordingsAndLessons()
    {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QFETCH(QString, recording);
        QFETCH(QString, lesson);
        QCOMPARE(LessonImport::recordingPath(folder, file), recording);
        QCOMPARE(LessonImport::lessonNameOf(folder), lesson);
    }

    // The recording beside the lesson file is found whatever the letter case of the two
    // extensions, and named as it really is.
    void findsTheRecordingInAnyLetterCase()
    {
        QTemporaryDir dir;
        const QString folder = dir.path();
        // Four recordings, two of which differ only in letter case.
        for (const QString &name : { u"Unit.MP3"_s, u"a.Mp3"_s, u"both.mp3"_s, u"BOTH.MP3"_s })
            writeFile(folder + u'/' + name, "ID3");
        // When two files match, "both" takes both.mp3 and "Both" takes BOTH.MP3. none.LRC has no
        // match and falls back to a lower-case ".mp3" name.
        const QList<QPair<QString, QString>> cases { { u"Unit.LRC"_s, u"Unit.MP3"_s },
            { u"a.lrc"_s, u"a.Mp3"_s }, { u"both.lrc"_s, u"both.mp3"_s },
            { u"Both.lrc"_s, u"BOTH.MP3"_s }, { u"none.LRC"_s, u"none.mp3"_s } };
        for (const auto &[lesson, recording] : cases)
            QCOMPARE(LessonImport::recordingPath(folder, lesson), folder + u'/' + recording);
    }

    void choosingAFolderListsItsFilesAndProposesItsName()
    {
        LibraryFixture fixture;
        const QString folder = fixture.folder(u"Unit 3"_s);
        writeFile(folder + u"/b.LRC"_s, ThreeLines);
        writeFile(folder + u"/a.lrc"_s, ThreeLines);
        writeFile(folder + u"/notes.txt"_s, "x");
        LessonImport import(fixture.library, fixture.prompt, QDir::homePath());

        // The queued choice is the folder the browser returns.
        fixture.prompt.queueChoice(folder);
        QVERIFY(import.chooseFolder());
        QCOMPARE(fixture.prompt.records().first().title, u"选择目录"_s);
        QCOMPARE(import.currentFolder(), folder);
        // Sorted without regard to case, with notes.txt left out. Every file goes to the import
        // list, since none of their recordings are in the library.
        QCOMPARE(import.importFiles(), (QStringList { u"a.lrc"_s, u"b.LRC"_s }));
        QVERIFY(import.folderFiles().isEmpty());
        QCOMPARE(import.lessonName(), u"Unit 3"_s);

        // Cancelling the browser changes nothing.
        import.setLessonName(u"Mine"_s);
        // This call finds no choice queued and is expected to return false.
        QVERIFY(!import.chooseFolder());
        QCOMPARE(import.lessonName(), u"Mine"_s);
        QCOMPARE(import.importFiles().size(), 2);
    }

    void importsTheListAsOneLesson_data()
    {
        QTest::addColumn<bool>("skipFirstLine");
        QTest::addColumn<QStringList>("sentences");
        // Each file adds three sentences, or two when its first line is skipped.
        QTest::newRow("every line")
            << false << QStringList { u"1|Hello|2.5"_s, u"2.5|World|4"_s, u"4||0"_s };
        QTest::newRow("不导入第一行") << true << QStringList { u"2.5|World|4"_s, u"4||0"_s };
    }
    void importsTheListAsOneLesson()
    {
        QFETCH(bool, skipFirstLine);
        QFETCH(QStringList, sentences);
        LibraryFixture fixture;
        const QString folder = fixture.folder(u"Unit 3"_s);
        writeFile(folder + u"/one.lrc"_s, ThreeLines);
        writeFile(folder + u"/two.lrc"_s, ThreeLines);
        LessonImport import(fixture.library, fixture.prompt, folder);
        // openFolder reads the folder directly, with no browser and no question.
        QVERIFY(import.openFolder(folder));
        import.setLessonName(u"  Unit 3 "_s);
        import.setSkipsFirstLine(skipFirstLine);

        const LessonImportResult result = import.importLesson();
        QCOMPARE(result.outcome, LessonImportResult::Outcome::Imported);
        QVERIFY(!result.joinedExistingLesson);
        QCOMPARE(result.files.size(), 2);
        QCOMPARE(result.files[1].name, u"two.lrc"_s);
        // files[1] is the second file, and its count is that file's own, not a running total.
        QCOMPARE(result.files[1].sentencesAdded, sentences.size());

        const QList<LessonRecord> lessons = fixture.lessons();
        QCOMPARE(lessons.size(), 1);
        QCOMPARE(lessons[0].name, u"Unit 3"_s);
        QCOMPARE(lessons[0].NoSearch, qint16(0));
        QCOMPARE(result.lessonId, lessons[0].id);
        const QList<SentenceRecord> rows = fixture.sentences();
        // Both files hold the same lines, so the library holds twice one file's sentences, one
        // file after the other.
        QCOMPARE(rows.size(), 2 * sentences.size());
        QStringList stored;
        for (qsizetype i = 0; i < sentences.size(); ++i) {
            const SentenceRecord &row = rows[i];
            QCOMPARE(row.book, lessons[0].id);
            // The recording path comes from the lesson file's name, even though no one.mp3 exists.
            QCOMPARE(row.file, folder + u"/one.mp3"_s);
            stored << u"%1|%2|%3"_s.arg(row.starttime).arg(row.sentence).arg(row.endtime);
        }
        QCOMPARE(stored, sentences);
        QCOMPARE(rows.last().file, folder + u"/two.mp3"_s);

        // The completion notice is the only message, since no lesson of that name existed.
        QCOMPARE(askedTexts(fixture.prompt), QStringList { u"完成: 例句添加完成！"_s });
        QVERIFY(import.importFiles().isEmpty());
        // The folder list and the lesson name stay.
        QCOMPARE(import.lessonName(), u"Unit 3"_s);

        // A second look at the folder offers only files whose recordings are new.
        writeFile(folder + u"/three.lrc"_s, ThreeLines);
        // one and two now have recordings in the library, so they go to the folder list; only
        // three is offered for import.
        QVERIFY(import.openFolder(folder));
        QCOMPARE(import.importFiles(), QStringList { u"three.lrc"_s });
        QCOMPARE(import.folderFiles(), (QStringList { u"one.lrc"_s, u"two.lrc"_s }));
    }

    void movesSingleFilesBothWays()
    {
        LibraryFixture fixture;
        const QString folder = fixture.folder(u"L"_s);
        for (const QString &name : { u"a.lrc"_s, u"b.lrc"_s, u"c.lrc"_s })
            writeFile(folder + u'/' + name, ThreeLines);
        // b's recording is in the library already.
        fixture.addSentence(folder + u"/B.MP3"_s);
        LessonImport import(fixture.library, fixture.prompt, folder);
        QVERIFY(import.openFolder(folder));
        // b's recording was added as B.MP3, yet b.lrc is held back, so the library lookup ignores
        // letter case.
        QCOMPARE(import.folderFiles(), QStringList { u"b.lrc"_s });

        // Nothing selected: nothing happens.
        import.addSelected();
        // Adding with nothing selected asks nothing.
        QVERIFY(fixture.prompt.questions().isEmpty());

        // The question names the lower-case path that recordingPath makes, not the B.MP3 stored in
        // the library.
        const QString question = u"数据库中已有使用语音文件："_s + folder
            + u"/b.mp3 的例句。\n是否强制添加采用相同语音文件的例句？"_s;
        import.selectFolderFile(0);
        // Answering No leaves b in the folder list.
        fixture.prompt.queueAnswer(PromptAnswer::No);
        import.addSelected();
        QCOMPARE(askedTexts(fixture.prompt), QStringList { u"确认: "_s + question });
        QCOMPARE(fixture.prompt.last()->buttons, PromptButtons::YesNo);
        QCOMPARE(import.folderFiles(), QStringList { u"b.lrc"_s });

        fixture.prompt.queueAnswer(PromptAnswer::Yes);
        import.addSelected();
        // Answering Yes appends b to the end of the import list.
        QCOMPARE(import.importFiles(), (QStringList { u"a.lrc"_s, u"c.lrc"_s, u"b.lrc"_s }));
        QVERIFY(import.folderFiles().isEmpty());
        // The folder list is empty, so nothing is selected.
        QCOMPARE(import.folderSelection(), -1);

        // "<-": back to the folder list; the selection stays at its index, or the last entry.
        import.selectImportFile(0);
        import.removeSelected();
        // a is removed from [a, c, b]; the selection stays at index 0, now c.
        QCOMPARE(import.folderFiles(), QStringList { u"a.lrc"_s });
        QCOMPARE(import.importFiles(), (QStringList { u"c.lrc"_s, u"b.lrc"_s }));
        QCOMPARE(import.importSelection(), 0);
        import.selectImportFile(1);
        import.removeSelected();
        // Removing b from [c, b] at index 1 leaves [c], and the selection moves to its last entry,
        // 0.
        QCOMPARE(import.importSelection(), 0);
        import.removeSelected();
        // Removing the last file leaves nothing to select.
        QCOMPARE(import.importSelection(), -1);
        // Files that come back to the folder list are sorted: a, b, c.
        QCOMPARE(import.folderFiles(), (QStringList { u"a.lrc"_s, u"b.lrc"_s, u"c.lrc"_s }));

        // "->" on a file without sentences asks nothing.
        fixture.prompt.clear();
        import.selectFolderFile(2);
        import.addSelected();
        QVERIFY(fixture.prompt.questions().isEmpty());
        QCOMPARE(import.importFiles(), QStringList { u"c.lrc"_s });
        // c was at index 2, and the folder list is now [a, b], so the selection falls to its last
        // entry, 1.
        QCOMPARE(import.folderSelection(), 1);
    }

    void aLessonOfTheSameName_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("joins");
        QTest::newRow("yes joins it") << u"Unit 3"_s << int(PromptAnswer::Yes) << true << true;
        QTest::newRow("no adds another") << u"Unit 3"_s << int(PromptAnswer::No) << true << false;
        // Names are compared with letter case: "unit 3" is not "Unit 3", so no question is asked
        // and a new lesson is added.
        QTest::newRow("letter case counts")
            << u"unit 3"_s << int(PromptAnswer::Yes) << false << false;
    }
    void aLessonOfTheSameName()
    {
        QFETCH(QString, existing);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, joins);
        LibraryFixture fixture;
        const qint32 existingId = fixture.addLesson(existing);
        const QString folder = fixture.folder(u"Unit 3"_s);
        writeFile(folder + u"/one.lrc"_s, ThreeLines);
        LessonImport import(fixture.library, fixture.prompt, folder);
        QVERIFY(import.openFolder(folder));
        // The answer is taken only when the same-name question is asked.
        fixture.prompt.queueAnswer(PromptAnswer(answer));

        const LessonImportResult result = import.importLesson();
        QCOMPARE(result.outcome, LessonImportResult::Outcome::Imported);
        const QStringList expectedQuestions = asked
            ? QStringList { u"确定: "
                            u"已有同名课程，是否导入到现有的课程中？\n“是”：导入到现有的课程\n"
                            "“否”：新添加同名的课程"_s,
                  u"完成: 例句添加完成！"_s }
            : QStringList { u"完成: 例句添加完成！"_s };
        QCOMPARE(askedTexts(fixture.prompt), expectedQuestions);
        QCOMPARE(result.joinedExistingLesson, joins);
        QCOMPARE(fixture.lessons().size(), joins ? 1 : 2);
        QCOMPARE(result.lessonId == existingId, joins);
        // The sentences went to whichever lesson the result reports.
        QCOMPARE(fixture.sentences().first().book, result.lessonId);
    }

    void anEmptyLessonNameImportsNothing()
    {
        LibraryFixture fixture;
        const QString folder = fixture.folder(u"L"_s);
        writeFile(folder + u"/one.lrc"_s, ThreeLines);
        LessonImport import(fixture.library, fixture.prompt, folder);
        QVERIFY(import.openFolder(folder));
        import.setLessonName(u" \t "_s);
        // A name of only blanks counts as empty: the user is warned and the import list is kept.
        QCOMPARE(import.importLesson().outcome, LessonImportResult::Outcome::EmptyName);
        QCOMPARE(askedTexts(fixture.prompt), QStringList { u"确认: 课文名称不能为空？"_s });
        QVERIFY(fixture.lessons().isEmpty());
        QCOMPARE(import.importFiles(), QStringList { u"one.lrc"_s });

        // An empty import list does nothing at all.
        LessonImport empty(fixture.library, fixture.prompt, folder);
        fixture.prompt.clear();
        // An import list that was never filled returns at once, recording no message at all.
        QCOMPARE(empty.importLesson().outcome, LessonImportResult::Outcome::NothingToImport);
        QVERIFY(fixture.prompt.records().isEmpty());
    }

    void anUnreadableFileEndsTheImport()
    {
        LibraryFixture fixture;
        const QString folder = fixture.folder(u"L"_s);
        writeFile(folder + u"/a.lrc"_s, ThreeLines);
        // b has a good first line, then a tag with no colon, which refuses the whole file.
        writeFile(folder + u"/b.lrc"_s, "[00:01.00]first\r\n[7]no colon\r\n");
        writeFile(folder + u"/c.lrc"_s, ThreeLines);
        LessonImport import(fixture.library, fixture.prompt, folder);
        QVERIFY(import.openFolder(folder));

        const LessonImportResult result = import.importLesson();
        QCOMPARE(result.outcome, LessonImportResult::Outcome::Failed);
        // Only a, read before b, is listed as imported.
        QCOMPARE(result.files.size(), 1);
        const ScriptedPrompt::Record *message = fixture.prompt.last();
        QVERIFY(message);
        QCOMPARE(message->icon, PromptIcon::Critical);
        QVERIFY2(message->text.startsWith(u"无法读取课文文件："_s + folder + u"/b.lrc"_s),
            qPrintable(message->text));
        // The failure in the result is the same text that was shown to the user.
        QCOMPARE(result.failure, message->text);
        // The earlier file's sentences stay; nothing of the failed file or the later one.
        const QList<SentenceRecord> rows = fixture.sentences();
        // The three sentences of a alone.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.last().file, folder + u"/a.mp3"_s);
        // What was imported left the list, so that another try adds it only once.
        QCOMPARE(import.importFiles(), (QStringList { u"b.lrc"_s, u"c.lrc"_s }));
    }

    // A window and the command line, say, both looked at the folder before either imported.
    void twoImportsOfOneFolderAddEachFileOnce()
    {
        LibraryFixture fixture;
        const QString folder = fixture.folder(u"Unit 1"_s);
        for (const QString &name : { u"a.lrc"_s, u"b.lrc"_s, u"c.lrc"_s })
            writeFile(folder + u'/' + name, ThreeLines);
        // A second connection to the same library file, as another process would open it.
        RecordStore otherConnection;
        QVERIFY(otherConnection.open(fixture.libraryPath(), LibraryFixture::password()));
        ScriptedPrompt otherPrompt;
        LessonImport first(fixture.library, fixture.prompt, folder);
        LessonImport second(otherConnection, otherPrompt, folder);
        QVERIFY(first.openFolder(folder));
        // Both open the folder before either imports, so both import lists hold a, b and c.
        QVERIFY(second.openFolder(folder));
        QCOMPARE(second.importFiles(), (QStringList { u"a.lrc"_s, u"b.lrc"_s, u"c.lrc"_s }));

        // first imports all three into "Unit 1": three sentences each.
        QCOMPARE(first.importLesson().outcome, LessonImportResult::Outcome::Imported);

        // b goes back and, knowing its recording is in the library now, in again.
        second.selectImportFile(1);
        // b goes back from index 1 of [a, b, c]. second's folder list was empty, so b is its only
        // entry and is selected as index 0.
        second.removeSelected();
        second.selectFolderFile(0);
        // b's recording is in the library now, so adding it asks, and Yes forces it in.
        otherPrompt.queueAnswer(PromptAnswer::Yes);
        second.addSelected();
        QCOMPARE(second.importFiles(), (QStringList { u"a.lrc"_s, u"c.lrc"_s, u"b.lrc"_s }));
        otherPrompt.clear();
        // The second queued answer joins the existing "Unit 1".
        otherPrompt.queueAnswer(PromptAnswer::Yes); // the lesson of the same name takes them

        const LessonImportResult result = second.importLesson();
        QCOMPARE(result.outcome, LessonImportResult::Outcome::Imported);
        QCOMPARE(result.files.size(), 1);
        QCOMPARE(result.files[0].name, u"b.lrc"_s);
        // a and c are left out because first already added their recordings. Only the forced b
        // goes in, giving it six sentences below.
        QCOMPARE(result.leftOut.size(), 2);
        QCOMPARE(askedTexts(otherPrompt),
            (QStringList { u"确定: 已有同名课程，是否导入到现有的课程中？\n“是”：导入到现有的课程\n"
                           u"“否”：新添加同名的课程"_s,
                u"确认: 以下语音文件的例句没有导入：\n"_s + folder + u"/a.mp3（已在例句库中）\n"_s
                    + folder + u"/c.mp3（已在例句库中）"_s,
                u"完成: 例句添加完成！"_s }));
        // What was left out is back in the folder list, as "A" would have left it.
        QCOMPARE(second.folderFiles(), (QStringList { u"a.lrc"_s, u"c.lrc"_s }));
        QVERIFY(second.importFiles().isEmpty());

        QMap<QString, int> perRecording;
        for (const SentenceRecord &row : fixture.sentences())
            ++perRecording[row.file];
        QCOMPARE(perRecording.value(folder + u"/a.mp3"_s), 3);
        QCOMPARE(perRecording.value(folder + u"/b.mp3"_s), 6);
        QCOMPARE(perRecording.value(folder + u"/c.mp3"_s), 3);
        // The second import joined the existing lesson, so there is still only one.
        QCOMPARE(fixture.lessons().size(), 1);
    }

    void tellsWhatIsWrongWithARecording_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("problem");
        // A valid MP3 and a missing one both give no problem; a missing recording is not a fault.
        QTest::newRow("an MP3") << u"mp3"_s << QString();
        QTest::newRow("none there") << u"missing"_s << QString();
        QTest::newRow("text named .mp3") << u"text"_s << u"不能作为MP3音频解码"_s;
        QTest::newRow("empty file") << u"empty"_s << u"不能作为MP3音频解码"_s;
        QTest::newRow("program file named .mp3") << u"program"_s << u"不能作为MP3音频解码"_s;
        // A valid start is not enough: program bytes after a good MP3 make the file fail too.
        QTest::newRow("MP3 followed by a program file")
            << u"mp3 and program"_s << u"不能作为MP3音频解码"_s;
        QTest::newRow("FIFO") << u"fifo"_s << u"不是普通文件"_s;
        QTest::newRow("folder") << u"folder"_s << u"不是普通文件"_s;
        QTest::newRow("device") << u"device"_s << u"不是普通文件"_s;
    }
    void tellsWhatIsWrongWithARecording()
    {
        QFETCH(QString, kind);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"a.mp3"_s);
        if (kind == u"mp3"_s || kind == u"mp3 and program"_s)
            writeRecording(path);
        // The program bytes are appended after a real MP3 made just above.
        if (kind == u"mp3 and program"_s)
            writeFile(path, readFile(path) + programBytes());
        else if (kind == u"text"_s)
            writeFile(path, ThreeLines);
        else if (kind == u"empty"_s)
            writeFile(path, {});
        else if (kind == u"program"_s)
            writeFile(path, programBytes());
        else if (kind != u"mp3"_s && kind != u"missing"_s)
            QVERIFY(makeOddFile(path, kind));
        // FIFO, folder and device kinds come from makeOddFile, and all three read as not a regular
        // file.
        QCOMPARE(LessonImport::recordingProblem(path), problem);
    }

    void aRecordingThatDoesNotDecodeKeepsItsFileOut()
    {
        LibraryFixture fixture;
        const QString folder = fixture.folder(u"L"_s);
        for (const QString &name : { u"a.lrc"_s, u"b.lrc"_s, u"c.lrc"_s })
            writeFile(folder + u'/' + name, ThreeLines);
        writeRecording(folder + u"/a.mp3"_s);
        // b's recording is text, so it cannot decode.
        writeFile(folder + u"/b.mp3"_s, "not a recording\r\n");
        // c has no recording yet: that is no fault of the import.
        LessonImport import(fixture.library, fixture.prompt, folder);
        QVERIFY(import.openFolder(folder));

        const LessonImportResult result = import.importLesson();
        QCOMPARE(result.outcome, LessonImportResult::Outcome::Imported);
        // a and c go in; c counts as imported without a recording.
        QCOMPARE(result.files.size(), 2);
        QCOMPARE(result.leftOut.size(), 1);
        QCOMPARE(result.leftOut[0].reason, LessonImportResult::LeftOut::Reason::UnusableRecording);
        QCOMPARE(askedTexts(fixture.prompt),
            (QStringList { u"确认: 以下语音文件的例句没有导入：\n"_s + folder
                    + u"/b.mp3（不能作为MP3音频解码）"_s,
                u"完成: 例句添加完成！"_s }));
        // The left-out notice carries a warning icon, not a critical one.
        QCOMPARE(fixture.prompt.questions().first().icon, PromptIcon::Warning);
        QStringList files;
        for (const SentenceRecord &row : fixture.sentences())
            files << QFileInfo(row.file).fileName();
        // Three sentences each for a and c, and none for b.
        QCOMPARE(files,
            (QStringList {
                u"a.mp3"_s, u"a.mp3"_s, u"a.mp3"_s, u"c.mp3"_s, u"c.mp3"_s, u"c.mp3"_s }));
        // b goes back to the folder list.
        QCOMPARE(import.folderFiles(), QStringList { u"b.lrc"_s });
    }

    // sample.mdb on a disk too small for the second file's sentences.
    void aFullDiskNamesItselfAndKeepsTheLibraryAsBeforeTheFile()
    {
        QTemporaryDir disk;
        // A file system of 320 KiB mounted on the temporary folder; the test is skipped with its
        // error when it cannot be mounted.
        const SmallFileSystem small(QFile::encodeName(disk.path()).toStdString(), 320 * 1024);
        if (!small.mounted())
            QSKIP(small.error().c_str());
        const QString libraryPath = disk.filePath(u"sample.mdb"_s);
        QString error;
        QVERIFY2(
            RecordStore::create(libraryPath, LibraryFixture::password(), StoreKind::Sample, &error),
            qPrintable(error));
        RecordStore library;
        QVERIFY(library.open(libraryPath, LibraryFixture::password()));

        QTemporaryDir lessons;
        const QString folder = lessons.path();
        writeFile(folder + u"/a.lrc"_s, ThreeLines);
        QByteArray many;
        // 3000 lines of 10 + 200 + 2 bytes make 636000 bytes, about twice the size of the disk.
        for (int i = 0; i < 3000; ++i)
            many += "[00:01.00]" + QByteArray(200, char('a' + i % 26)) + "\r\n";
        writeFile(folder + u"/b.lrc"_s, many);
        writeFile(folder + u"/c.lrc"_s, ThreeLines);
        ScriptedPrompt prompt;
        LessonImport import(library, prompt, folder);
        QVERIFY(import.openFolder(folder));

        const LessonImportResult result = import.importLesson();
        QCOMPARE(result.outcome, LessonImportResult::Outcome::Failed);
        QCOMPARE(result.files.size(), 1);
        // The message names the library that could not be written and the lesson file whose
        // sentences were dropped.
        QCOMPARE(result.failure,
            u"磁盘已满，不能写入 '%1'。\n课文文件 %2 的例句没有导入。"_s.arg(
                libraryPath, folder + u"/b.lrc"_s));
        QCOMPARE(prompt.last()->text, result.failure);
        QCOMPARE(prompt.last()->icon, PromptIcon::Critical);
        // b failed and c was never reached, so both stay in the import list.
        QCOMPARE(import.importFiles(), (QStringList { u"b.lrc"_s, u"c.lrc"_s }));

        // What a new connection reads: the first file's sentences, nothing of the second.
        RecordStore reader;
        // A new connection reads only what reached the file.
        QVERIFY(reader.open(libraryPath, LibraryFixture::password()));
        std::unique_ptr<RecordSet> rows = reader.openRecordSet(u"Select * from ludra"_s);
        QVERIFY(rows);
        // The three sentences of a, and nothing of b's.
        QCOMPARE(rows->RecordCount(), 3);
        for (; !rows->Eof(); rows->MoveNext())
            QCOMPARE(rows->text(u"file"_s), folder + u"/a.mp3"_s);
        // The failed write leaves no transaction open on the importing connection.
        QVERIFY(!library.inTransaction());
    }

    void deletesSentencesWhoseRecordingIsMissing()
    {
        LibraryFixture fixture;
        const QString folder = fixture.folder(u"L"_s);
        writeFile(folder + u"/here.mp3"_s, "ID3");
        fixture.addSentence(folder + u"/here.mp3"_s);
        // Four sentences: one whose recording exists, one with a missing file, one with an empty
        // path and one that names a folder.
        fixture.addSentence(folder + u"/gone.mp3"_s);
        fixture.addSentence(QString());
        fixture.addSentence(folder); // a folder is no recording
        LessonImport import(fixture.library, fixture.prompt, folder);

        fixture.prompt.queueAnswer(PromptAnswer::No);
        // Answering No deletes nothing and returns -1.
        QCOMPARE(import.deleteSentencesWithoutRecording(), -1);
        QCOMPARE(askedTexts(fixture.prompt),
            QStringList { u"确认: 真的要删除无真人语音的例句吗？\n\n删除确认"_s });
        QCOMPARE(fixture.sentences().size(), 4);

        fixture.prompt.queueAnswer(PromptAnswer::Yes);
        // Answering Yes deletes the three without a real recording, leaving only here.mp3.
        QCOMPARE(import.deleteSentencesWithoutRecording(), 3);
        const QList<SentenceRecord> rows = fixture.sentences();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].file, folder + u"/here.mp3"_s);
    }

    void startsOnTheApplicationFoldersLibrary()
    {
        // A temporary user configuration folder, so the user store opened below is a test one.
        TemporaryConfigFolder config;
        QTemporaryDir app;
        ScriptedPrompt prompt;
        {
            quorlen::QuorlenCore core(
                WorkFolders(app.path()), SettingsStore::openUserStore(), prompt);
            // With no library in the application folder yet, start fails with exactly one critical
            // message.
            QVERIFY(!core.start());
            QCOMPARE(prompt.records().size(), 1);
            QCOMPARE(prompt.last()->icon, PromptIcon::Critical);
        }
        QString error;
        QVERIFY(RecordStore::create(WorkFolders(app.path()).sentenceLibrary(),
            LibraryFixture::password(), StoreKind::Sample, &error));
        {
            RecordStore library;
            QVERIFY(library.open(
                WorkFolders(app.path()).sentenceLibrary(), LibraryFixture::password()));
            // The three lessons get ids 1, 2 and 3 in insertion order; b has NoSearch set.
            library.execute(u"INSERT INTO book (name, NoSearch) VALUES ('a', 0), ('b', 1), "
                            "('c', 0)"_s);
        }
        quorlen::QuorlenCore core(WorkFolders(app.path()), SettingsStore::openUserStore(), prompt);
        QVERIFY(core.start());
        QVERIFY(core.library().isOpen());
        // The filter names the lessons whose NoSearch is 0, here 1 and 3.
        QCOMPARE(core.lessonFilter().text, u" where book=1 or book=3"_s);
    }

    void runsOncePerUser()
    {
        QTemporaryDir runtime;
        const QString lock = runtime.filePath(u"quorlen.lock"_s);
        {
            SingleInstance first(lock);
            QVERIFY(first.claim());
            // A second claim by the holder also succeeds.
            QVERIFY(first.claim());
            SingleInstance second(lock);
            // A second instance cannot claim the lock while the first holds it.
            QVERIFY(!second.claim());
            // The holder does not listen: a later run's request reaches nobody.
            QVERIFY(!second.send(u"search"_s, 300));
        }
        SingleInstance again(lock);
        // Once the first instance has gone out of scope, a new one can claim the lock.
        QVERIFY(again.claim());
    }
};

QTEST_GUILESS_MAIN(LessonImportTest)
#include "test_lesson_import.moc"

// Word lists in the shapes people have them: tab-separated, one word a line with phonetics and
// part of speech, with headings and titles; the shape found, the shape chosen, the refusal of a
// file no shape fits, and the preview "Load" shows before it stores anything.

#include "WordFixture.h"

#include "platform/AnsiText.h"
#include "shell/ImportPreview.h"
#include "wordlists/WordListReader.h"

#include "TestFiles.h"
#include "TestTexts.h"

namespace {

// Drives word-list import end to end. Data-driven tests write bytes to a file inside a started
// WordFixture and import them, either in the shape found or in a chosen WordListFormat. They then
// compare the stored rows, flattened by storedRows to word|phonetic|mean|sample, along with
// lastFormat, the unread lines and any prompt. Other tests call AnsiText::decodeLines directly to
// check per-line decoding. ImportPreview is driven through RecordingPreviewView, which only keeps
// what the preview pushes to it. "Load" runs with a scripted answerPreview callback that either
// cancels or picks a shape by its index in ImportPreview::choices.
QStringList storedRows(WordFixture &f)
{
    QStringList rows;
    for (const WordRecord &row : f.rows())
        rows << row.word + u'|' + row.phonetic + u'|' + row.mean + u'|' + row.sample;
    return rows;
}

// Same pipe layout as storedRows, so preview rows and stored rows are written in one notation.
QString entryText(const ImportEntry &entry)
{
    return entry.word + u'|' + entry.phonetics + u'|' + entry.meaning + u'|' + entry.sentence;
}

// Notes what the preview shows.
class RecordingPreviewView final : public ImportPreviewView
{
public:
    QString caption;
    QString found;
    QStringList choices;
    // Stays -1 until the preview first calls setFormatChoices.
    int current = -1;
    QStringList rows;
    QString summary;
    QStringList unread;
    // Set from setSummary's flag; a refused reading must also disable accept.
    bool refused = false;
    bool acceptEnabled = false;

    void setCaption(const QString &text) override { caption = text; }
    void setFoundFormat(const QString &text) override { found = text; }
    void setFormatChoices(const QStringList &captions, int index) override
    {
        choices = captions;
        current = index;
    }
    // Clears first, so each reading replaces the last one's rows; a refusal leaves the list empty.
    void setRows(const QList<ImportEntry> &entries) override
    {
        rows.clear();
        for (const ImportEntry &entry : entries)
            rows << entryText(entry);
    }
    void setSummary(const QString &text, bool isRefusal) override
    {
        summary = text;
        refused = isRefusal;
    }
    void setUnreadLines(const QStringList &lines) override { unread = lines; }
    void setAcceptEnabled(bool enabled) override { acceptEnabled = enabled; }
};

// Index of a format among the preview's choices, as choose() takes it; indexOf gives -1 for a
// format not offered.
int choiceIndex(WordListFormat format)
{
    return int(ImportPreview::choices().indexOf(format));
}

} // namespace

class WordListShapesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each shape as the whole file shows it, in the encodings lists come in, and the faults real
    // lists showed: no single line decides the shape, nothing is stored as something it is not.
    void shapeFoundFromTheFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("format");
        // Expected stored rows, in the storedRows layout.
        QTest::addColumn<QStringList>("rows"); // word|phonetics|meaning|sentence

        // The "#" lines are header lines and are not stored. The third and fourth columns end up
        // joined without a blank in the sentence, and a two-column line has an empty sentence.
        QTest::newRow("tab, flash-card export")
            << u"#separator:tab\n#html:false\n"
               u"apple\t苹果\tI ate an apple.\t我吃了一个苹果。\n"
               u"pear\tn. 梨\n"
               u"ice cream\t冰淇淋\tI was--well--cold.\n"_qs.toUtf8()
            << u"tab"_qs
            << QStringList { u"apple||苹果|I ate an apple.我吃了一个苹果。"_qs, u"pear||n. 梨|"_qs,
                   u"ice cream||冰淇淋|I was--well--cold."_qs };
        // The header row is skipped; an empty phonetics cell and an empty last cell give empty
        // fields.
        QTest::newRow("tab, English header, bare phonetics column, an empty cell")
            << u"Word\tPhonetic\tMeaning\tExample\n"
               u"abandon\təˈbændən\tv. 放弃\tThey abandoned the car.\n"
               u"ability\t\tn. 能力\t\n"_qs.toUtf8()
            << u"tab"_qs
            << QStringList { u"abandon|əˈbændən|v. 放弃|They abandoned the car."_qs,
                   u"ability||n. 能力|"_qs };
        // The header row is skipped, doubled quotes inside a quoted field become one quote, and
        // part of speech and meaning are joined with a blank.
        QTest::newRow("CSV with a header row and quoted fields")
            << u"word,pos.,义\nabsent,a.,\"缺席的,不存在的\"\n\"look up\",v.,\"查找, \"\"查阅\"\"\"\n"_qs
                   .toUtf8()
            << u"csv"_qs
            << QStringList { u"absent||a. 缺席的,不存在的|"_qs, u"look up||v. 查找, \"查阅\"|"_qs };
        // The heading, the blank line and the divider row are not entries; bold markers, slashes
        // and brackets are removed from word and phonetics.
        QTest::newRow("Markdown table")
            << u"# Unit 1\n\n| 单词 | 音标 | 释义 |\n|----|----|----|\n"
               u"| apple | /ˈæpl/ | n. 苹果 |\n| **pear** | [peə] | n. 梨 |\n"_qs.toUtf8()
            << u"markdown"_qs << QStringList { u"apple|ˈæpl|n. 苹果|"_qs, u"pear|peə|n. 梨|"_qs };
        // The trans array is joined with a blank; an object without usphone has empty phonetics.
        QTest::newRow("JSON array of word objects")
            << u"[{\"name\": \"cancel\", \"trans\": [\"取消\", \"删去\"], \"usphone\": "
               u"\"'kænsl\"},\n {\"name\": \"give up\", \"trans\": [\"放弃\"]}]"_qs.toUtf8()
            << u"json"_qs << QStringList { u"cancel|'kænsl|取消 删去|"_qs, u"give up||放弃|"_qs };
        // The BOM and the CR of each CRLF do not reach the text; the leading "*" is dropped from
        // the word, and a line without brackets has empty phonetics.
        QTest::newRow("phonetics in brackets and slashes, UTF-8 with BOM")
            << QByteArray("\xEF\xBB\xBF")
                + u"abandon [əˈbændən] vt.放弃；抛弃\r\n"
                  u"ability /əˈbɪləti/ n. 能力\r\n"
                  u"*abbey n.修道院\r\n"_qs.toUtf8()
            << u"line"_qs
            << QStringList { u"abandon|əˈbændən|vt.放弃；抛弃|"_qs, u"ability|əˈbɪləti|n. 能力|"_qs,
                   u"abbey||n.修道院|"_qs };
        // Runs of blanks or tabs between part of speech and meaning become one blank, as "vt.  放弃"
        // becomes "vt. 放弃".
        QTest::newRow("columns aligned with blanks and tabs")
            << gb(u"abandon           [ə'bændən]            vt.  放弃\r\n"
                  u"absorb            [əb'sɔːb]             vt.  吸收\r\n"
                  u"abroad\t\t[ə'brɔːd]\t\tad.  到国外\r\n"_qs)
            << u"line"_qs
            << QStringList { u"abandon|ə'bændən|vt. 放弃|"_qs, u"absorb|əb'sɔːb|vt. 吸收|"_qs,
                   u"abroad|ə'brɔːd|ad. 到国外|"_qs };
        // A cross reference or a "=" in one line once switched a whole list to the program's
        // own format, which paired each line with the next.
        QTest::newRow("cross references do not switch the shape")
            << gb(u"abandon [ə'bændən] v. 放弃\r\n"
                  u"satiric [sə'tirik] a. (=satirical)讽刺的\r\n"
                  u"bike = bicycle [baɪk] n. 自行车\r\n"
                  u"am (I'm = I am) 是\r\n"
                  u"able [ˈeɪbl] a. 能够\r\n"_qs)
            << u"line"_qs
            << QStringList { u"abandon|ə'bændən|v. 放弃|"_qs,
                   u"satiric|sə'tirik|a. (=satirical)讽刺的|"_qs,
                   u"bike|baɪk|= bicycle n. 自行车|"_qs, u"am||(I'm = I am) 是|"_qs,
                   u"able|ˈeɪbl|a. 能够|"_qs };
        // A full-width colon, a colon, "|" and "*" each end the word; a "//" inside the meaning
        // stays in it.
        QTest::newRow("separators between word and meaning")
            << u"apple：苹果\npear:梨\nset down | 1. (使)放下\nbear | n. 熊 // v. 忍受\n"
               u"pudding*n.布丁\n"_qs.toUtf8()
            << u"line"_qs
            << QStringList { u"apple||苹果|"_qs, u"pear||梨|"_qs, u"set down||1. (使)放下|"_qs,
                   u"bear||n. 熊 // v. 忍受|"_qs, u"pudding||n.布丁|"_qs };
        // Digits and Latin letters stay with the word until the Chinese starts, and "Windows 10"
        // keeps its inner blank.
        QTest::newRow("words with digits and letters before the Chinese")
            << u"MP3 n. MP3格式\nCO2 二氧化碳\n3D adj. 三维的\nWindows 10 视窗10\n"
               u"T-shirt T恤衫\nX-ray X光\n"_qs.toUtf8()
            << u"line"_qs
            << QStringList { u"MP3||n. MP3格式|"_qs, u"CO2||二氧化碳|"_qs, u"3D||adj. 三维的|"_qs,
                   u"Windows 10||视窗10|"_qs, u"T-shirt||T恤衫|"_qs, u"X-ray||X光|"_qs };
        // A part of speech without a dot is kept as written, and the blank inside "[tɔ:t ]" is
        // trimmed. The brackets in "taught[" need no blank before them, and "modal v." stays in
        // the meaning.
        QTest::newRow("parts of speech without the dot, excl., slips in phonetics")
            << u"cage [keɪdʒ] n 笼\nouch [aʊtʃ] excl. 哎哟\n"
               u"taught[tɔ:t ] （teach的过去式）教\ncan modal v. 能\n"_qs.toUtf8()
            << u"line"_qs
            << QStringList { u"cage|keɪdʒ|n 笼|"_qs, u"ouch|aʊtʃ|excl. 哎哟|"_qs,
                   u"taught|tɔ:t|（teach的过去式）教|"_qs, u"can||modal v. 能|"_qs };
        // The title, the prose, "Unit 1…", "Module 2" and "A" are not entries, and the test also
        // requires them not to be reported as unread. The indented line is appended to the
        // previous meaning after a blank.
        QTest::newRow("textbook unit: headings, prose, continuation lines")
            << gb(u"人教版 八年级上册 单词表\r\n"
                  u"The words of each unit, in the order of the book.\r\n"
                  u"Unit 1 Where did you go on vacation?\r\n"
                  u"anyone pron. 任何人\r\n"
                  u"upset [ʌpˈset] adj. 心烦的\r\n"
                  u"      vt. (upset, upset) 使不安\r\n"
                  u"Module 2\r\n"
                  u"A\r\n"
                  u"awake (awoke, awoken) v. 醒\r\n"_qs)
            << u"line"_qs
            << QStringList { u"anyone||pron. 任何人|"_qs,
                   u"upset|ʌpˈset|adj. 心烦的 vt. (upset, upset) 使不安|"_qs,
                   u"awake||(awoke, awoken) v. 醒|"_qs };
        // Each word line is followed by its meaning line, with phonetics taken from the word line;
        // the blank line between pairs does not break the pairing.
        QTest::newRow("word and meaning on two lines, phonetics with the word")
            << gb(u"abandon [ə'bændən]\r\nv. 放弃\r\n\r\nMP3\r\nn. 音乐文件\r\n"_qs) << u"txt"_qs
            << QStringList { u"abandon|ə'bændən|v. 放弃|"_qs, u"MP3||n. 音乐文件|"_qs };
        // Phonetics split across two bracket lines, with a blank line between them, are joined
        // with a blank into one field.
        QTest::newRow("three lines: word, phonetics, meaning")
            << u"bus stop\n[bʌs stɒp]\nn。公共汽车站\nshort wave\n[ʃɔːt]\n\n[weɪv]\nn. 短波\n"_qs
                   .toUtf8()
            << u"line"_qs
            << QStringList { u"bus stop|bʌs stɒp|n。公共汽车站|"_qs,
                   u"short wave|ʃɔːt weɪv|n. 短波|"_qs };
        QTest::newRow("phrases") << u"give up 放弃\n"
                                    u"be fond of (doing) sth. 喜欢\n"
                                    u"look forward to v. 盼望\n"
                                    u"a.m. 上午\n"
                                    u"one's own 自己的\n"_qs.toUtf8()
                                 << u"line"_qs
                                 << QStringList { u"give up||放弃|"_qs,
                                        u"be fond of (doing) sth.||喜欢|"_qs,
                                        u"look forward to||v. 盼望|"_qs, u"a.m.||上午|"_qs,
                                        u"one's own||自己的|"_qs };
        // The program's own format is read as it always was, byte for byte.
        QTest::newRow("word and meaning lines")
            << gb(u"apple\r\n苹果\r\npear\r\n[peə] n. 梨\r\n"_qs) << u"txt"_qs
            << QStringList { u"apple||苹果|"_qs, u"pear||[peə] n. 梨|"_qs };
        // Tabs around "=" and "--" are trimmed; "--" directly after the word gives an empty
        // meaning and puts the text in the sentence.
        QTest::newRow("separators with tabs around them")
            << gb(u"apple\t=\t苹果\r\npear\t--\tA ripe pear.\r\n"_qs) << u"txt"_qs
            << QStringList { u"apple||苹果|"_qs, u"pear|||A ripe pear."_qs };
        QTest::newRow("own format with phonetics behind the word, as export writes it")
            << gb(u"apple [ˈæpl]=苹果\r\npear=梨--A ripe pear.\r\n"_qs) << u"txt"_qs
            << QStringList { u"apple|ˈæpl|苹果|"_qs, u"pear||梨|A ripe pear."_qs };
        // Short GBK text can be valid UTF-8: "猫" in GBK is "è" in UTF-8.
        QTest::newRow("short GBK list that is valid UTF-8")
            << gb(u"cat=猫\r\n"_qs) << u"txt"_qs << QStringList { u"cat||猫|"_qs };
    }
    void shapeFoundFromTheFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, format);
        QFETCH(QStringList, rows);
        WordFixture f;
        f.start();
        const QString path = f.path(u"list.txt"_qs);
        writeFile(path, bytes);
        // ImportWordList returns the number of words stored, which must equal the expected row
        // count.
        QCOMPARE(f.workspace->import.ImportWordList(path), int(rows.size()));
        QCOMPARE(WordListReader::formatName(f.workspace->import.lastFormat()), format);
        QCOMPARE(storedRows(f), rows);
        // A successful import asks nothing.
        QVERIFY(f.prompt.questions().isEmpty());
        // In every shape-found case each line is either read or skipped as a heading, never left
        // unread.
        QVERIFY(f.workspace->import.lastReading().notUnderstood.isEmpty());
    }

    // A line holding English that no shape reads is not stored, and it is named with why; the
    // rest of the list goes in. Too many such lines refuse the file as a whole.
    void linesNotUnderstoodAreReported_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("unread");
        QTest::newRow("a word without a meaning")
            << gb(u"abandon v. 放弃\r\nabsorb v. 吸收\r\naccess\r\nadd v. 加\r\n"_qs)
            << QStringList { u"abandon||v. 放弃|"_qs, u"absorb||v. 吸收|"_qs, u"add||v. 加|"_qs }
            << QStringList { u"第 3 行没有导入：没有中文词意：access"_qs };
        QTest::newRow("an English meaning in a list of Chinese ones")
            << u"apple 苹果\npear a fruit\nplum 李子\n"_qs.toUtf8()
            << QStringList { u"apple||苹果|"_qs, u"plum||李子|"_qs }
            << QStringList { u"第 2 行没有导入：没有中文词意：pear a fruit"_qs };
        QTest::newRow("a Chinese line ending in an English word")
            << u"apple 苹果\n梨 pear\nplum 李子\n"_qs.toUtf8()
            << QStringList { u"apple||苹果|"_qs, u"plum||李子|"_qs }
            << QStringList { u"第 2 行没有导入：开头不是英文单词：梨 pear"_qs };
        // In a tab list, a line with a blank instead of its tab is still read and not reported.
        QTest::newRow("a line without its tab in a tab list")
            << u"apple\t苹果\npear\t梨\nplum\t李子\nfig 无花果\n"_qs.toUtf8()
            << QStringList { u"apple||苹果|"_qs, u"pear||梨|"_qs, u"plum||李子|"_qs,
                   u"fig||无花果|"_qs }
            << QStringList {};
        QTest::newRow("the old format's word replaced before its meaning")
            << gb(u"apple=苹果\r\npear\r\nplum=李子\r\nfig=无花果\r\n"_qs)
            << QStringList { u"apple||苹果|"_qs, u"plum||李子|"_qs, u"fig||无花果|"_qs }
            << QStringList { u"第 2 行没有导入：没有词意：pear"_qs };
    }
    void linesNotUnderstoodAreReported()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, unread);
        WordFixture f;
        f.start();
        const QString path = f.path(u"list.txt"_qs);
        writeFile(path, bytes);
        // Unread lines do not stop the import: the return value counts only the stored words.
        QCOMPARE(f.workspace->import.ImportWordList(path), int(rows.size()));
        QCOMPARE(storedRows(f), rows);
        QStringList reported;
        for (const UnreadLine &line : f.workspace->import.lastReading().notUnderstood)
            reported << WordListReader::unreadLineText(line);
        QCOMPARE(reported, unread);
    }

    // A UTF-8 list with one line pasted from a GBK file: that line is decoded on its own and
    // said to be; the others keep their UTF-8.
    void linesDecodedOnTheirOwn()
    {
        // The third line is GBK inside UTF-8 text; the whole text stays UTF-8 and only that line
        // is decoded on its own.
        QByteArray bytes = u"apple 苹果\npear 梨\n"_qs.toUtf8() + gb(u"plum 李子\n"_qs)
            + u"fig 无花果\n"_qs.toUtf8();
        const AnsiText::DecodedLines decoded = AnsiText::decodeLines(bytes);
        QCOMPARE(decoded.encoding, AnsiText::Encoding::Utf8);
        QCOMPARE(decoded.lines,
            (QStringList { u"apple 苹果"_qs, u"pear 梨"_qs, u"plum 李子"_qs, u"fig 无花果"_qs }));
        // linesDecodedAlone holds indexes counted from 0, so the third line is 2.
        QCOMPARE(decoded.linesDecodedAlone, QList<int> { 2 });

        // And the other way round: a GBK list with one UTF-8 line.
        bytes = gb(u"apple 苹果\r\npear 梨\r\n"_qs) + u"plum 李子\r\n"_qs.toUtf8();
        const AnsiText::DecodedLines other = AnsiText::decodeLines(bytes);
        QCOMPARE(other.encoding, AnsiText::Encoding::Gb18030);
        QCOMPARE(other.lines.last(), u"plum 李子"_qs);
        QCOMPARE(other.linesDecodedAlone, QList<int> { 2 });
        // Accented words in UTF-8 are the text's own.
        QCOMPARE(AnsiText::detect(QByteArray("caf\xC3\xA9 n.")), AnsiText::Encoding::Utf8);
    }

    // A shape chosen by the user reads the file that way, whatever the file shows.
    void chosenShapeReadsTheFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("format");
        QTest::addColumn<QStringList>("rows");
        // The Line shape on a tab file turns the tabs into blanks, so meaning and example both
        // land in the meaning.
        QTest::newRow("tab file, one word a line")
            << u"apple\tn. 苹果\tAn apple.\n"_qs.toUtf8() << int(WordListFormat::Line)
            << QStringList { u"apple||n. 苹果 An apple.|"_qs };
        QTest::newRow("word and meaning lines, program's own format")
            << gb(u"apple\r\n苹果\r\n"_qs) << int(WordListFormat::Text)
            << QStringList { u"apple||苹果|"_qs };
    }
    void chosenShapeReadsTheFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, format);
        QFETCH(QStringList, rows);
        WordFixture f;
        f.start();
        const QString path = f.path(u"list.txt"_qs);
        writeFile(path, bytes);
        // The return value is not checked here; the stored rows and lastFormat show which shape
        // was used.
        f.workspace->import.ImportWordList(path, WordListFormat(format));
        QCOMPARE(storedRows(f), rows);
        QCOMPARE(f.workspace->import.lastFormat(), WordListFormat(format));
    }

    // A file the shape does not fit is refused as a whole, naming a line where it fails.
    void fileNoShapeFitsStoresNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("message");
        // English prose without Chinese reads no word, so Auto refuses with the plain message.
        QTest::newRow("prose")
            << u"This is a letter.\nIt has no words to learn, but English lines.\n"
               u"See you soon, my friend Tom and Mary.\nBest wishes from us all.\n"_qs.toUtf8()
            << int(WordListFormat::Auto) << u"文件中没有可导入的单词。"_qs;
        QTest::newRow("empty") << QByteArray("\r\n\r\n") << int(WordListFormat::Auto)
                               << u"文件中没有可导入的单词。"_qs;
        // The message has three lines: the headline, the counts under the shape tried, and the
        // first unread line. Two of three lines fail here, so the one word read is not enough.
        QTest::newRow("Chinese first")
            << gb(u"放弃 abandon\r\n吸收 absorb\r\napple 苹果\r\n"_qs) << int(WordListFormat::Auto)
            << u"无法识别词表格式，没有导入任何单词。\n"
               u"按“每行一词（音标、词性）”读取时，2 行没有读懂，只读出 1 个单词。\n"
               u"第 1 行没有导入：开头不是英文单词：放弃 abandon"_qs;
        QTest::newRow("tab chosen, no tabs")
            << gb(u"abandon v. 放弃\r\n"_qs) << int(WordListFormat::Tab)
            << u"词表不是“制表符分隔”格式，没有导入任何单词。\n"
               u"按“制表符分隔”读取时，1 行没有读懂，只读出 0 个单词。\n"
               u"第 1 行没有导入：没有制表符：abandon v. 放弃"_qs;
        // Choosing the program's own shape for a one-word list fails on the first line, whose word
        // part holds Chinese.
        QTest::newRow("own format chosen for a one-word list")
            << gb(u"access v. 获取 n. 接近，入口\r\nproject n. 工程；课题、作业\r\n"_qs)
            << int(WordListFormat::Text)
            << u"词表不是“每行：单词=词意--例句”格式，没有导入任何单词。\n"
               u"按“每行：单词=词意--例句”读取时，1 行没有读懂，只读出 0 个单词。\n"
               u"第 1 行没有导入：单词含有汉字：access v. 获取 n. 接近，入口"_qs;
    }
    void fileNoShapeFitsStoresNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, format);
        QFETCH(QString, message);
        WordFixture f;
        // A word stored beforehand shows that a refusal leaves the store as it was.
        f.addWords({ u"kept"_qs });
        f.start();
        const QString path = f.path(u"list.txt"_qs);
        writeFile(path, bytes);
        // importFile with the row's format must store nothing, then ask exactly one question
        // carrying the refusal.
        QCOMPARE(f.workspace->import.importFile(path, WordListFormat(format)), 0);
        QCOMPARE(f.prompt.questions().size(), 1);
        QCOMPARE(f.prompt.last()->text, message);
        QCOMPARE(f.prompt.last()->title, u"导入单词表"_qs);
        QCOMPARE(f.storedWords(), QStringList { u"kept"_qs });
        // After a refusal, lastFormat reads Auto, not the shape tried.
        QCOMPARE(f.workspace->import.lastFormat(), WordListFormat::Auto);
        // No panel is shown, the import controls are enabled again, and NextWordId must still be
        // 2.
        QVERIFY(!f.window.panelShown);
        QVERIFY(f.window.importControlsEnabled);
        QCOMPARE(f.state.NextWordId, 2);
    }

    void previewShowsWhatWillBeStored()
    {
        // A header row, then an entry whose word holds "/" and "+".
        QStringList lines { u"单词\t词意"_qs, u"a/b+c\tn. 试验"_qs };
        for (int i = 1; i <= 24; ++i)
            lines << u"word%1\t词%1"_qs.arg(QChar(u'a' + i));
        lines << u"pear"_qs;
        ImportPreview preview(u"/some/folder/cet4.txt"_qs, lines, { 3 });
        RecordingPreviewView view;
        preview.setView(&view);
        QCOMPARE(view.caption, u"导入单词：cet4.txt"_qs);
        QCOMPARE(view.found, u"自动识别的格式：制表符分隔"_qs);
        QCOMPARE(view.choices,
            (QStringList { u"自动"_qs, u"每行：单词=词意--例句"_qs, u"制表符分隔"_qs,
                u"逗号分隔（CSV）"_qs, u"每行一词（音标、词性）"_qs, u"Markdown 表格"_qs,
                u"JSON"_qs }));
        QCOMPARE(view.current, 0);
        // The counts, and every line that will not be stored.
        QCOMPARE(view.summary,
            u"将导入 25 个单词，下面是前 20 个；跳过 1 行标题；1 行没有读懂，不会导入（见下方）。"_qs);
        QCOMPARE(view.unread,
            (QStringList { u"第 27 行没有导入：没有制表符：pear"_qs,
                u"第 4 行的编码与全文不同，已单独解码：wordc 词c"_qs }));
        QVERIFY(!view.refused);
        QVERIFY(view.acceptEnabled);
        QCOMPARE(view.rows.size(), ImportPreview::ShownRows);
        // The words as the store gets them.
        QCOMPARE(view.rows.first(), u"a,bc||n. 试验|"_qs);
        QCOMPARE(view.rows.at(1), u"wordb||词b|"_qs);

        // The program's own format reads no word here: refused, nothing to accept.
        preview.choose(choiceIndex(WordListFormat::Text));
        QCOMPARE(preview.chosen(), WordListFormat::Text);
        QVERIFY(view.refused);
        QVERIFY(view.summary.startsWith(
            u"词表不是“每行：单词=词意--例句”格式，没有导入任何单词。\n"_qs));
        QVERIFY(view.rows.isEmpty());
        QVERIFY(!view.acceptEnabled);

        // Going back to Auto makes the file acceptable again and refills the rows.
        preview.choose(choiceIndex(WordListFormat::Auto));
        QVERIFY(view.acceptEnabled);
        QCOMPARE(view.rows.size(), ImportPreview::ShownRows);

        // A preview of one empty line finds no shape and has nothing unread to list.
        ImportPreview nothing(u"empty.txt"_qs, { u""_qs });
        nothing.setView(&view);
        QCOMPARE(view.found, u"自动识别的格式：无法识别"_qs);
        QCOMPARE(view.summary, u"文件中没有可导入的单词。"_qs);
        QVERIFY(view.unread.isEmpty());
    }

    // "Load" shows a text file in the preview and imports it in the shape chosen there; a GDS
    // file is not previewed, a cancelled preview stores nothing.
    void loadImportsInTheShapeChosenInThePreview_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // The index of this value among ImportPreview::choices is picked in the preview.
        QTest::addColumn<int>("chosen"); // -1: the preview is cancelled
        // How many previews "Load" must show: 1 for a text file, 0 for GDS.
        QTest::addColumn<int>("previews");
        QTest::addColumn<QStringList>("rows");
        const QByteArray tabs = u"apple\tn. 苹果\tAn apple.\n"_qs.toUtf8();
        QTest::newRow("shape found") << u"list.txt"_qs << tabs << int(WordListFormat::Auto) << 1
                                     << QStringList { u"apple||n. 苹果|An apple."_qs };
        QTest::newRow("shape chosen") << u"list.txt"_qs << tabs << int(WordListFormat::Line) << 1
                                      << QStringList { u"apple||n. 苹果 An apple.|"_qs };
        QTest::newRow("cancelled") << u"list.txt"_qs << tabs << -1 << 1 << QStringList {};
        // Builds a binary GDS file holding the single word "pear"; since it is not previewed, its
        // chosen value is never used.
        QByteArray gds(290, '\0');
        gds += QByteArray("pear").leftJustified(60, '\0') + QByteArray(68, '\0');
        QTest::newRow("GDS") << u"list.GDS"_qs << gds << -1 << 0 << QStringList { u"pear|||"_qs };
    }
    void loadImportsInTheShapeChosenInThePreview()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, chosen);
        QFETCH(int, previews);
        QFETCH(QStringList, rows);
        WordFixture f;
        f.start();
        const QString path = f.path(name);
        writeFile(path, bytes);
        // Queues the path as the prompt's next choice, so load() gets this file without user
        // input.
        f.prompt.queueChoice(path);
        QStringList shown;
        // Records the preview's entries before any choice, so "shown" is always the Auto reading.
        // Returning false cancels the preview, and cancelling must store nothing.
        f.window.answerPreview = [&](ImportPreview &preview) {
            for (const ImportEntry &entry : preview.storedEntries())
                shown << entryText(entry);
            if (chosen < 0)
                return false;
            preview.choose(choiceIndex(WordListFormat(chosen)));
            return true;
        };
        f.workspace->import.load();
        QCOMPARE(f.window.previewsShown, previews);
        QCOMPARE(storedRows(f), rows);
        // Even in the "shape chosen" row, the preview showed the Auto reading first.
        if (previews > 0)
            QCOMPARE(shown, QStringList { u"apple||n. 苹果|An apple."_qs });
        // load() must clear listBusy and ask no question, cancelled or not.
        QVERIFY(!f.window.listBusy);
        QCOMPARE(f.prompt.questions().size(), 0);
    }
};

QTEST_GUILESS_MAIN(WordListShapesTest)
#include "test_word_list_shapes.moc"

// Word lists in the shapes people have them: tab-separated, one word a line with phonetics and
// part of speech, with headings and titles; the shape found, the shape chosen, the refusal of a
// file no shape fits, and the preview "Load" shows before it stores anything.

#include "WordFixture.h"

#include "shell/ImportPreview.h"
#include "wordlists/WordListReader.h"

#include "TestFiles.h"
#include "TestTexts.h"

namespace {

QStringList storedRows(WordFixture &f)
{
    QStringList rows;
    for (const WordRecord &row : f.rows())
        rows << row.word + u'|' + row.mean + u'|' + row.sample;
    return rows;
}

QString entryText(const ImportEntry &entry)
{
    return entry.word + u'|' + entry.meaning + u'|' + entry.sentence;
}

// Notes what the preview shows.
class RecordingPreviewView final : public ImportPreviewView
{
public:
    QString caption;
    QString found;
    QStringList choices;
    int current = -1;
    QStringList rows;
    QString summary;
    bool refused = false;
    bool acceptEnabled = false;

    void setCaption(const QString &text) override { caption = text; }
    void setFoundFormat(const QString &text) override { found = text; }
    void setFormatChoices(const QStringList &captions, int index) override
    {
        choices = captions;
        current = index;
    }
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
    void setAcceptEnabled(bool enabled) override { acceptEnabled = enabled; }
};

int choiceIndex(WordListFormat format)
{
    return int(ImportPreview::choices().indexOf(format));
}

} // namespace

class WordListShapesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each shape as the whole file shows it, in the encodings lists come in.
    void shapeFoundFromTheFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("rows");

        QTest::newRow("tab, flash-card export")
            << u"#separator:tab\n#html:false\n"
               u"apple\t苹果\tI ate an apple.\t我吃了一个苹果。\n"
               u"pear\tn. 梨\n"
               u"ice cream\t冰淇淋\tI was--well--cold.\n"_qs.toUtf8()
            << u"tab"_qs
            << QStringList { u"apple|苹果|I ate an apple.我吃了一个苹果。"_qs, u"pear|n. 梨|"_qs,
                   u"ice cream|冰淇淋|I was--well--cold."_qs };
        QTest::newRow("phonetics in brackets and slashes, UTF-8 with BOM")
            << QByteArray("\xEF\xBB\xBF")
                + u"abandon [əˈbændən] vt.放弃；抛弃\r\n"
                  u"ability /əˈbɪləti/ n. 能力\r\n"
                  u"*abbey n.修道院\r\n"_qs.toUtf8()
            << u"line"_qs
            << QStringList { u"abandon|vt.放弃；抛弃|"_qs, u"ability|n. 能力|"_qs,
                   u"abbey|n.修道院|"_qs };
        QTest::newRow("columns aligned with blanks and tabs")
            << gb(u"abandon           [ə'bændən]            vt.  放弃\r\n"
                  u"absorb            [əb'sɔːb]             vt.  吸收\r\n"
                  u"abroad\t\t[ə'brɔːd]\t\tad.  到国外\r\n"_qs)
            << u"line"_qs
            << QStringList { u"abandon|vt. 放弃|"_qs, u"absorb|vt. 吸收|"_qs,
                   u"abroad|ad. 到国外|"_qs };
        QTest::newRow("GBK, part of speech, no phonetics")
            << gb(u"access v. 获取 n. 接近，入口\r\n"
                  u"project n. 工程；课题、作业\r\n"
                  u"abstract a.抽象的 n.摘要\r\n"_qs)
            << u"line"_qs
            << QStringList { u"access|v. 获取 n. 接近，入口|"_qs,
                   u"project|n. 工程；课题、作业|"_qs, u"abstract|a.抽象的 n.摘要|"_qs };
        QTest::newRow("headings and title lines")
            << gb(u"College English Word List\r\n"
                  u"大学英语四级大纲单词表\r\n"
                  u"(共 4615 词)\r\n"
                  u"Unit 1 学校生活\r\n"
                  u"A\r\n"
                  u"1. able a.能够的\r\n"
                  u"2 about ad.大约 prep.关于\r\n"
                  u"- B -\r\n"
                  u"back n.背 ad.向后\r\n"_qs)
            << u"line"_qs
            << QStringList { u"able|a.能够的|"_qs, u"about|ad.大约 prep.关于|"_qs,
                   u"back|n.背 ad.向后|"_qs };
        QTest::newRow("phrases") << u"give up 放弃\n"
                                    u"be fond of (doing) sth. 喜欢\n"
                                    u"look forward to v. 盼望\n"
                                    u"a.m. 上午\n"
                                    u"one's own 自己的\n"_qs.toUtf8()
                                 << u"line"_qs
                                 << QStringList { u"give up|放弃|"_qs,
                                        u"be fond of (doing) sth.|喜欢|"_qs,
                                        u"look forward to|v. 盼望|"_qs, u"a.m.|上午|"_qs,
                                        u"one's own|自己的|"_qs };
        QTest::newRow("tab, a title ending in a number, English meanings")
            << u"单词\t词意\nUnit 1\t学校\napple\ta fruit, pl. apples 2\n"_qs.toUtf8() << u"tab"_qs
            << QStringList { u"apple|a fruit, pl. apples 2|"_qs };
        QTest::newRow("a meaning holding \"=\" is no separator")
            << gb(u"abandon v. 放弃（=give up）\r\nabsorb v. 吸收\r\n"_qs) << u"line"_qs
            << QStringList { u"abandon|v. 放弃（=give up）|"_qs, u"absorb|v. 吸收|"_qs };
        // The program's own format is read as it always was.
        QTest::newRow("word and meaning lines")
            << gb(u"apple\r\n苹果\r\npear\r\n[peə] n. 梨\r\n"_qs) << u"txt"_qs
            << QStringList { u"apple|苹果|"_qs, u"pear|[peə] n. 梨|"_qs };
        QTest::newRow("separators with tabs around them")
            << gb(u"apple\t=\t苹果\r\npear\t--\tA ripe pear.\r\n"_qs) << u"txt"_qs
            << QStringList { u"apple|苹果|"_qs, u"pear||A ripe pear."_qs };
        QTest::newRow("separators beside one-word lines")
            << gb(u"abandon v. 放弃\r\napple=苹果\r\n"_qs) << u"txt"_qs
            << QStringList { u"apple|苹果|"_qs };
        QTest::newRow("empty") << QByteArray("\r\n\r\n") << u"txt"_qs << QStringList {};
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
        QCOMPARE(f.workspace->import.ImportWordList(path), int(rows.size()));
        QCOMPARE(WordListReader::formatName(f.workspace->import.lastFormat()), format);
        QCOMPARE(storedRows(f), rows);
        QVERIFY(f.prompt.questions().isEmpty());
    }

    // A shape chosen by the user reads the file that way, whatever the file shows.
    void chosenShapeReadsTheFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("format");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("tab file, one word a line")
            << u"apple\tn. 苹果\tAn apple.\n"_qs.toUtf8() << int(WordListFormat::Line)
            << QStringList { u"apple|n. 苹果 An apple.|"_qs };
        QTest::newRow("one-word list with \"=\", one word a line")
            << gb(u"abandon v. 放弃\r\nabsorb=吸收\r\n"_qs) << int(WordListFormat::Line)
            << QStringList { u"abandon|v. 放弃|"_qs, u"absorb|吸收|"_qs };
        QTest::newRow("word and meaning lines, program's own format")
            << gb(u"apple\r\n苹果\r\n"_qs) << int(WordListFormat::Text)
            << QStringList { u"apple|苹果|"_qs };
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
        f.workspace->import.ImportWordList(path, WordListFormat(format));
        QCOMPARE(storedRows(f), rows);
        QCOMPARE(f.workspace->import.lastFormat(), WordListFormat(format));
    }

    // A file the shape does not fit is refused as a whole, naming the line where it stops.
    void fileNoShapeFitsStoresNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("message");
        QTest::newRow("a word without meaning")
            << gb(u"abandon v. 放弃\r\nabsorb v. 吸收\r\naccess\r\nadd v. 加\r\n"_qs)
            << int(WordListFormat::Auto)
            << u"无法识别词表格式，没有导入任何单词。\n"
               u"按“每行一词（音标、词性）”读取时，第 3 行没有词性或中文词意：access"_qs;
        QTest::newRow("phonetics without brackets")
            << gb(u"abandon əˈbændən v. 放弃\r\nabsorb əbˈsɔːb v. 吸收\r\n"_qs)
            << int(WordListFormat::Auto)
            << u"无法识别词表格式，没有导入任何单词。\n"
               u"按“每行一词（音标、词性）”读取时，第 1 行的单词含有音标："
               u"abandon əˈbændən v. 放弃"_qs;
        QTest::newRow("Chinese first")
            << gb(u"apple\r\n苹果\r\n梨\r\npear\r\n"_qs) << int(WordListFormat::Auto)
            << u"无法识别词表格式，没有导入任何单词。\n"
               u"按“每行：单词=词意--例句”读取时，第 3 行的单词含有汉字：梨"_qs;
        QTest::newRow("tab chosen, no tabs")
            << gb(u"abandon v. 放弃\r\n"_qs) << int(WordListFormat::Tab)
            << u"词表不是“制表符分隔”格式，没有导入任何单词。\n"
               u"第 1 行没有制表符：abandon v. 放弃"_qs;
        QTest::newRow("tab chosen, phonetics column")
            << gb(u"abandon\t[ə'bændən]\tvt. 放弃\r\n"_qs) << int(WordListFormat::Tab)
            << u"词表不是“制表符分隔”格式，没有导入任何单词。\n"
               u"第 1 行有一列是音标：abandon [ə'bændən] vt. 放弃"_qs;
        QTest::newRow("own format chosen for a one-word list")
            << gb(u"access v. 获取 n. 接近，入口\r\nproject n. 工程；课题、作业\r\n"_qs)
            << int(WordListFormat::Text)
            << u"词表不是“每行：单词=词意--例句”格式，没有导入任何单词。\n"
               u"第 1 行的单词含有汉字：access v. 获取 n. 接近，入口"_qs;
        QTest::newRow("one word a line chosen, Chinese first")
            << gb(u"放弃 abandon\r\n"_qs) << int(WordListFormat::Line)
            << u"词表不是“每行一词（音标、词性）”格式，没有导入任何单词。\n"
               u"第 1 行开头不是英文单词：放弃 abandon"_qs;
        QTest::newRow("one word a line chosen, words after phonetics")
            << gb(u"give [gɪv] up 放弃\r\n"_qs) << int(WordListFormat::Line)
            << u"词表不是“每行一词（音标、词性）”格式，没有导入任何单词。\n"
               u"第 1 行音标后面不是词性或中文词意：give [gɪv] up 放弃"_qs;
    }
    void fileNoShapeFitsStoresNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, format);
        QFETCH(QString, message);
        WordFixture f;
        f.addWords({ u"kept"_qs });
        f.start();
        const QString path = f.path(u"list.txt"_qs);
        writeFile(path, bytes);
        QCOMPARE(f.workspace->import.importFile(path, WordListFormat(format)), 0);
        QCOMPARE(f.prompt.questions().size(), 1);
        QCOMPARE(f.prompt.last()->text, message);
        QCOMPARE(f.prompt.last()->title, u"导入单词表"_qs);
        QCOMPARE(f.storedWords(), QStringList { u"kept"_qs });
        QCOMPARE(f.workspace->import.lastFormat(), WordListFormat::Auto);
        QVERIFY(!f.window.panelShown);
        QVERIFY(f.window.importControlsEnabled);
        QCOMPARE(f.state.NextWordId, 2);
    }

    void previewShowsWhatWillBeStored()
    {
        QStringList lines { u"单词\t词意"_qs, u"a/b+c\tn. 试验"_qs };
        for (int i = 1; i <= 24; ++i)
            lines << u"word%1\t词%1"_qs.arg(QChar(u'a' + i));
        ImportPreview preview(u"/some/folder/cet4.txt"_qs, lines);
        RecordingPreviewView view;
        preview.setView(&view);
        QCOMPARE(view.caption, u"导入单词：cet4.txt"_qs);
        QCOMPARE(view.found, u"自动识别的格式：制表符分隔"_qs);
        QCOMPARE(view.choices,
            (QStringList { u"自动"_qs, u"每行：单词=词意--例句"_qs, u"制表符分隔"_qs,
                u"每行一词（音标、词性）"_qs }));
        QCOMPARE(view.current, 0);
        QCOMPARE(view.summary, u"将导入 25 个单词，下面是前 20 个："_qs);
        QVERIFY(!view.refused);
        QVERIFY(view.acceptEnabled);
        QCOMPARE(view.rows.size(), ImportPreview::ShownRows);
        // The words as the store gets them.
        QCOMPARE(view.rows.first(), u"a,bc|n. 试验|"_qs);
        QCOMPARE(view.rows.at(1), u"wordb|词b|"_qs);

        // The program's own format would make "单词 词意" a word: refused, nothing to accept.
        preview.choose(choiceIndex(WordListFormat::Text));
        QCOMPARE(preview.chosen(), WordListFormat::Text);
        QVERIFY(view.refused);
        QCOMPARE(view.summary,
            u"词表不是“每行：单词=词意--例句”格式，没有导入任何单词。\n"
            u"第 1 行的单词含有汉字：单词 词意"_qs);
        QVERIFY(view.rows.isEmpty());
        QVERIFY(!view.acceptEnabled);

        preview.choose(choiceIndex(WordListFormat::Auto));
        QVERIFY(view.acceptEnabled);
        QCOMPARE(view.rows.size(), ImportPreview::ShownRows);

        ImportPreview nothing(u"empty.txt"_qs, { u""_qs });
        nothing.setView(&view);
        QCOMPARE(view.found, u"自动识别的格式：每行：单词=词意--例句"_qs);
        QCOMPARE(view.summary, u"文件中没有可导入的单词。"_qs);

        ImportPreview unknown(u"odd.txt"_qs, { u"apple"_qs, u"苹果"_qs, u"梨"_qs, u"pear"_qs });
        unknown.setView(&view);
        QCOMPARE(view.found, u"自动识别的格式：无法识别"_qs);
        QVERIFY(view.refused);
        QVERIFY(view.summary.startsWith(u"无法识别词表格式，没有导入任何单词。\n"_qs));
    }

    // "Load" shows a text file in the preview and imports it in the shape chosen there; a GDS
    // file is not previewed, a cancelled preview stores nothing.
    void loadImportsInTheShapeChosenInThePreview_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("chosen"); // -1: the preview is cancelled
        QTest::addColumn<int>("previews");
        QTest::addColumn<QStringList>("rows");
        const QByteArray tabs = u"apple\tn. 苹果\tAn apple.\n"_qs.toUtf8();
        QTest::newRow("shape found") << u"list.txt"_qs << tabs << int(WordListFormat::Auto) << 1
                                     << QStringList { u"apple|n. 苹果|An apple."_qs };
        QTest::newRow("shape chosen") << u"list.txt"_qs << tabs << int(WordListFormat::Line) << 1
                                      << QStringList { u"apple|n. 苹果 An apple.|"_qs };
        QTest::newRow("cancelled") << u"list.txt"_qs << tabs << -1 << 1 << QStringList {};
        QByteArray gds(290, '\0');
        gds += QByteArray("pear").leftJustified(60, '\0') + QByteArray(68, '\0');
        QTest::newRow("GDS") << u"list.GDS"_qs << gds << -1 << 0 << QStringList { u"pear||"_qs };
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
        f.prompt.queueChoice(path);
        QStringList shown;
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
        if (previews > 0)
            QCOMPARE(shown, QStringList { u"apple|n. 苹果|An apple."_qs });
        QVERIFY(!f.window.listBusy);
        QCOMPARE(f.prompt.questions().size(), 0);
    }
};

QTEST_GUILESS_MAIN(WordListShapesTest)
#include "test_word_list_shapes.moc"

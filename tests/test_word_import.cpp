/*
 * Qt Test cases for reading word lists into the word store and writing the store back out to text
 * files. Each test builds a WordFixture, seeds its store, calls start(), writes an input file
 * under f.path(), drives the workspace's import or exporter, and then checks the stored rows, the
 * refilled list lines, the editor text, the prompts and the window flags. Scripted prompt answers
 * and file choices are consumed in order, so they must be queued before the call that asks for
 * them. TextEntryReader is also tested on its own, fed one line at a time.
 */
#include "WordFixture.h"

#include "platform/AnsiText.h"
#include "wordlists/TextEntryReader.h"

#include "OddFiles.h"
#include "OlderStores.h"
#include "TestFiles.h"
#include "TestTexts.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// A GDS record: the word and the meaning in their fixed fields, the rest zero.
QByteArray gdsRecord(const QByteArray &word, const QByteArray &meaning, char padding = '\0')
{
    // The record is 128 bytes: the word takes bytes 0–29, a run of 'x' fills 30–59, the meaning
    // takes 60–99, and bytes 100–127 stay zero.
    QByteArray record(128, '\0');
    // leftJustified with truncation both pads and cuts each field to its width, so "apple" becomes
    // 5 bytes plus 25 padding bytes, and a longer word loses its tail instead of spilling into the
    // next field.
    record.replace(0, 30, word.leftJustified(30, padding, true));
    record.replace(30, 30, QByteArray(30, 'x'));
    record.replace(60, 40, meaning.leftJustified(40, padding, true));
    return record;
}

QString entryText(const ImportEntry &entry)
{
    return entry.word + u'|' + entry.meaning + u'|' + entry.sentence;
}

} // namespace

class WordImportTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row pairs the input lines with the entries the reader should return, each written as
    // word|meaning|sentence.
    void textLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("word=meaning")
            << QStringList { u"apple=苹果"_qs } << QStringList { u"apple|苹果|"_qs };
        // Blanks around each part are trimmed, so the padded line still gives apple, 苹果 and the
        // bare sentence.
        QTest::newRow("= before --") << QStringList { u" apple = 苹果 -- I ate an apple. "_qs }
                                     << QStringList { u"apple|苹果|I ate an apple."_qs };
        // When "--" comes before "=", the text after "=" is still the meaning and the text between
        // "--" and "=" is the sentence.
        QTest::newRow("-- before =") << QStringList { u"apple--I ate an apple.=x"_qs }
                                     << QStringList { u"apple|x|I ate an apple."_qs };
        QTest::newRow("-- only") << QStringList { u"apple--I ate an apple."_qs }
                                 << QStringList { u"apple||I ate an apple."_qs };
        // A line without separators is held as a word; the blank line is skipped and the next text
        // line becomes its meaning.
        QTest::newRow("word line, meaning line")
            << QStringList { u"apple"_qs, u""_qs, u"苹果"_qs } << QStringList { u"apple|苹果|"_qs };
        // Each line that starts with a backslash adds ",text" to the meaning, so two of them give
        // ",苹果,一种水果"; the "&" line then emits the entry.
        QTest::newRow("continued meaning") << QStringList { u"apple"_qs, u"\\苹果"_qs,
            u"\\一种水果"_qs, u"&"_qs } << QStringList { u"apple|,苹果,一种水果|"_qs };
        // "&" with no waiting word emits nothing, and a line beginning with "&" is not read as a
        // word=meaning line.
        QTest::newRow("& without word")
            << QStringList { u"&"_qs, u"&apple=x"_qs } << QStringList {};
        // "pear" waits for a meaning, but the next line carries its own separator, so it is read
        // as a whole entry and pear is dropped.
        QTest::newRow("separator line replaces a waiting word")
            << QStringList { u"pear"_qs, u"apple=苹果"_qs } << QStringList { u"apple|苹果|"_qs };
        // A word still waiting when the lines run out is never emitted, because this test makes no
        // further call once the lines end.
        QTest::newRow("word left waiting at the end")
            << QStringList { u"apple"_qs } << QStringList {};
        // Lines holding only separators give an empty word and are skipped.
        QTest::newRow("only separators")
            << QStringList { u"="_qs, u"--"_qs, u"=--"_qs, u"--="_qs } << QStringList {};
        // Only the first "=" and the first "--" split the line: "a=b=c--d--e" yields word a,
        // meaning "b=c" and sentence "d--e".
        QTest::newRow("first separators count")
            << QStringList { u"a=b=c--d--e"_qs } << QStringList { u"a|b=c|d--e"_qs };
        // NUL and bell are removed outright, while tabs count as blanks and are trimmed with them.
        QTest::newRow("control characters dropped, tabs are blanks")
            << QStringList { u"ap\u0000ple\t=\t苹\u0007果"_qs }
            << QStringList { u"apple|苹果|"_qs };
    }
    void textLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, entries);
        TextEntryReader reader;
        QStringList read;
        for (const QString &line : lines) {
            // line() returns an entry only once one is complete, so most lines of a multi-line
            // entry return nothing.
            if (const std::optional<ImportEntry> entry = reader.line(line))
                read << entryText(*entry);
        }
        QCOMPARE(read, entries);
    }

    void importAppendsWithIdsAndShowsTheListByMatchClass()
    {
        WordFixture f;
        QStringList words;
        for (int i = 1; i <= 10; ++i)
            words << u"old%1"_qs.arg(i);
        f.addWords(words);
        // Every existing row is set to class 5 so the imported rows, expected at class 0, sort
        // ahead of them.
        QVERIFY(f.store.execute(u"UPDATE word SET matchclass=5"_qs));
        f.start();
        f.state.LibraryInUse = true; // AutoSearch is on by default
        const QString path = f.path(u"list.txt"_qs);
        // The file is GBK with CR LF ends and holds one multi-line entry and one single-line
        // entry; "b/a+d" is expected to be stored as "b,ad", with the slash turned into a comma
        // and the plus sign dropped.
        writeFile(path, gb(u"apple\r\n\\苹果\r\n\\一种水果\r\n&\r\nb/a+d=坏--Bad luck.\r\n"_qs));
        // The return value is the number of words added.
        QCOMPARE(f.workspace->import.ImportWordList(path), 2);

        const QList<WordRecord> rows = f.rows();
        QCOMPARE(rows.size(), 12);
        // Ids continue after the ten existing rows, 11 and 12, and NextWordId moves on to 13.
        QCOMPARE(rows.at(10).id, 11);
        QCOMPARE(rows.at(10).word, u"apple"_qs);
        QCOMPARE(rows.at(10).mean, u",苹果,一种水果"_qs);
        QCOMPARE(rows.at(11).id, 12);
        QCOMPARE(rows.at(11).word, u"b,ad"_qs);
        QCOMPARE(rows.at(11).sample, u"Bad luck."_qs);
        QCOMPARE(rows.at(11).matchclass, qint16(0));
        QCOMPARE(f.state.NextWordId, 13);
        // Only apple is looked up, because the second entry already carries the sentence "Bad
        // luck.".
        QCOMPARE(
            f.sentences.lookedUp, QStringList { u"apple"_qs }); // the new word without sentence
        // The captions come in order: import progress first, then the sentence lookup.
        QCOMPARE(f.window.captions,
            (QStringList { u"正在导入单词，请稍候......"_qs, u"正在查找例句，请稍候......"_qs }));
        QVERIFY(f.prompt.questions().isEmpty());

        // Shown anew by match class: the new words (class 0) first.
        QCOMPARE(f.lineTexts().first(), u"11  apple"_qs);
        QCOMPARE(f.lineTexts().at(1), u"12  b,ad"_qs);
        QCOMPARE(f.workspace->list.runOrder(), RunOrder::ByWord);
        QCOMPARE(f.list.currentIndex(), 0);
        QCOMPARE(f.editor.text(EditorBox::Word), u"apple"_qs);
        QVERIFY(f.window.importControlsEnabled);
        QVERIFY(!f.window.panelShown);
        // The import ends with its controls enabled, the panel hidden and edit tracking back on.
        QVERIFY(f.state.TrackEdits);
    }

    void lookupAfterImportIsOfferedWhenNotAutomatic_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    // With AutoSearch off the import asks before looking up sentences; the queued file choice
    // feeds load()'s chooser and the queued answer feeds that question.
    void lookupAfterImportIsOfferedWhenNotAutomatic()
    {
        QFETCH(bool, answer);
        WordFixture f;
        f.start();
        f.state.LibraryInUse = true;
        f.settings->setOn(Setting::AutoSearch, false);
        // With LoadAccurate on, the lookup is expected to run with exactMatch set, and the flag is
        // expected to be cleared again afterwards.
        f.settings->setOn(Setting::LoadAccurate, true);
        const QString path = f.path(u"list.txt"_qs);
        writeFile(path, "apple=x\r\n");
        f.prompt.queueChoice(path);
        f.prompt.queueAnswer(answer ? PromptAnswer::Yes : PromptAnswer::No);
        f.workspace->import.load();
        QCOMPARE(f.prompt.last()->text,
            u"即将自动查找例句，这可能需要较长的时间。是否自动查找例句？"_qs);
        QCOMPARE(f.prompt.last()->title, u"确定"_qs);
        // Yes looks up the one new word; No looks up nothing.
        QCOMPARE(f.sentences.lookedUp, answer ? QStringList { u"apple"_qs } : QStringList {});
        if (answer)
            QCOMPARE(f.sentences.exactMatchDuringLookup, QList<bool> { true });
        QVERIFY(!f.sentences.exactMatch);
        QVERIFY(!f.window.listBusy);
    }

    void fileEncodingsAndLineEnds_data()
    {
        // Every row holds the same two entries, so only the decoding and the line splitting differ
        // between rows.
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("GBK, CR LF") << gb(u"apple=苹果\r\npear=梨\r\n"_qs);
        // The last line has no line end and still counts as an entry.
        QTest::newRow("line feeds only") << gb(u"apple=苹果\npear=梨"_qs);
        QTest::newRow("carriage returns only") << gb(u"apple=苹果\rpear=梨\r"_qs);
        // The three leading bytes are the UTF-8 byte-order mark, and the rest of this file is
        // UTF-8 rather than GBK.
        QTest::newRow("UTF-8 with byte-order mark")
            << QByteArray("\xEF\xBB\xBF") + u"apple=苹果\r\npear=梨\r\n"_qs.toUtf8();
    }
    void fileEncodingsAndLineEnds()
    {
        QFETCH(QByteArray, bytes);
        WordFixture f;
        f.start();
        const QString path = f.path(u"list.txt"_qs);
        writeFile(path, bytes);
        QCOMPARE(f.workspace->import.ImportWordList(path), 2);
        QCOMPARE(f.storedWords(), (QStringList { u"apple"_qs, u"pear"_qs }));
        QCOMPARE(f.rows().first().mean, u"苹果"_qs);
    }

    void gdsRecords()
    {
        WordFixture f;
        f.start();
        // A .GDS name selects fixed 128-byte records after a header; here the header is 290 bytes
        // of 'H'.
        QByteArray file(290, 'H');
        file += gdsRecord("apple", gb(u"苹果"_qs));
        // Space padding and the blanks around the meaning are trimmed, so the row is stored as
        // "pear" with "梨".
        file += gdsRecord("  pear  ", gb(u" 梨 "_qs), ' ');
        // A record with an empty word, or with a word made only of line-end bytes, is skipped
        // without the file being refused.
        file += gdsRecord("", gb(u"没有单词"_qs));
        file += gdsRecord("\r\n", "x");
        // A "*" in the word is stored as ",", giving "a,b".
        file += gdsRecord("a*b", "y");
        file += QByteArray("plum\0\0\0", 7); // a partial record at the end
        const QString path = f.path(u"list.GDS"_qs);
        writeFile(path, file);
        // Three of the five records are stored, and the seven trailing bytes are ignored.
        QCOMPARE(f.workspace->import.ImportWordList(path), 3);
        QCOMPARE(f.storedWords(), (QStringList { u"apple"_qs, u"pear"_qs, u"a,b"_qs }));
        QCOMPARE(f.rows().at(1).mean, u"梨"_qs);
        // The editor showed each record as it was read; the refill then shows line 0.
        QCOMPARE(f.editor.text(EditorBox::Word), u"apple"_qs);
    }

    // Files that are no word list, whatever their names say, are refused alike and add nothing.
    void refusesFilesThatAreNoWordList_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // This 290-byte header is the same as the one gdsRecords uses, so only the record content
        // decides each case.
        const QByteArray header(290, 'H');
        QTest::newRow("TXT with NUL bytes")
            << u"list.txt"_qs << QByteArray("apple=x\r\n\0\0\0pear=y\r\n", 20);
        QTest::newRow("GDS word with control bytes")
            << u"list.gds"_qs << header + gdsRecord("apple", "x") + gdsRecord("pe\x01\x02ar", "y");
        QTest::newRow("GDS meaning with control bytes")
            << u"list.GDS"_qs << header + gdsRecord("apple", "\x1b[31mx");
        // Its header and tables hold short runs of text between zero bytes and control bytes.
        QTest::newRow("program file named .gds")
            << u"program.gds"_qs
            << readFile(QCoreApplication::applicationFilePath()).left(128 * 1024);
    }
    void refusesFilesThatAreNoWordList()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        WordFixture f;
        f.start();
        const QString path = f.path(name);
        writeFile(path, bytes);
        // A refusal adds no rows, shows exactly one message naming the path, and leaves the panel
        // hidden and the import controls on.
        QCOMPARE(f.workspace->import.ImportWordList(path), 0);
        QCOMPARE(f.prompt.questions().size(), 1);
        QCOMPARE(f.prompt.last()->text, u"文件不是文本文件："_qs + path);
        QCOMPARE(f.prompt.last()->title, u"导入单词表"_qs);
        QVERIFY(f.rows().isEmpty());
        QVERIFY(!f.window.panelShown);
        QVERIFY(f.window.importControlsEnabled);
    }

    void wordLimitStopsTheImport()
    {
        WordFixture f;
        f.start();
        f.state.LibraryInUse = true;
        QByteArray text;
        // 10000 lines of "wN=m" exceed the limit; the test expects exactly 7999 rows with ids 1 to
        // 7999, and NextWordId 8000.
        for (int i = 1; i <= 10000; ++i)
            text += "w" + QByteArray::number(i) + "=m\r\n";
        const QString path = f.path(u"many.txt"_qs);
        writeFile(path, text);
        // The return value is the count stored before the stop, not the number of lines.
        QCOMPARE(f.workspace->import.ImportWordList(path), 7999);
        QCOMPARE(f.prompt.questions().size(), 1);
        QCOMPARE(f.prompt.last()->text, u"导入的单词太多了！"_qs);
        QCOMPARE(f.prompt.last()->title, u"不能再多了"_qs);
        QCOMPARE(f.rows().size(), 7999);
        QCOMPARE(f.rows().last().id, 7999);
        QCOMPARE(f.state.NextWordId, 8000);
        QCOMPARE(f.list.count(), 7999);
        // LibraryInUse is set, so sentences would be looked up after a normal import; reaching the
        // limit skips the lookup.
        QVERIFY(f.sentences.lookedUp.isEmpty()); // no lookup after the limit
        QVERIFY(f.window.importControlsEnabled);
    }

    void badInputImportsWhatItSensiblyCan_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("added");
        QByteArray junk;
        quint32 seed = 12345;
        // A fixed seed and a linear congruential step produce the same 4096 bytes on every run;
        // each byte is taken from bits 16 to 23 of the state.
        for (int i = 0; i < 4096; ++i) {
            seed = seed * 1103515245u + 12345u;
            junk += char(seed >> 16);
        }
        // -1 means the count is not fixed; only the invariants checked in the test body must hold.
        QTest::newRow("binary junk") << junk << -1;
        // A word holding bytes that are no text is no word: it is reported, not stored.
        QTest::newRow("invalid GBK bytes") << QByteArray("ap\x81\x20ple=\xFF\xFE\r\n") << 0;
        // A word of 100000 bytes is still stored as one row.
        QTest::newRow("100000-character line") << QByteArray(100000, 'a') + "=" + QByteArray(5, 'b')
                + "\r\n" << 1;
        QTest::newRow("only separators") << QByteArray("=\r\n--\r\n=--\r\n&\r\n") << 0;
        // "+++" leaves an empty word once the plus signs are dropped, so nothing is stored.
        QTest::newRow("only plus signs") << QByteArray("+++=plus\r\n") << 0;
        QTest::newRow("empty lines") << QByteArray("\r\n\r\n   \r\n") << 0;
    }
    void badInputImportsWhatItSensiblyCan()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, added);
        WordFixture f;
        f.start();
        const QString path = f.path(u"bad.txt"_qs);
        writeFile(path, bytes);
        const int count = f.workspace->import.ImportWordList(path);
        // What follows must hold for any input: rows, list lines and the returned count agree, no
        // word is blank, no code unit below 0x20 reaches a word or meaning, and NextWordId is
        // count + 1.
        if (added >= 0)
            QCOMPARE(count, added);
        QCOMPARE(f.rows().size(), count);
        QCOMPARE(f.list.count(), count);
        for (const WordRecord &row : f.rows()) {
            QVERIFY(!row.word.trimmed().isEmpty());
            for (const QChar c : row.word + row.mean)
                QVERIFY2(c.unicode() >= 0x20, "control character stored");
        }
        QVERIFY(f.window.importControlsEnabled);
        QVERIFY(!f.window.panelShown);
        QVERIFY(f.state.TrackEdits);
        QCOMPARE(f.state.NextWordId, count + 1);
    }

    void storeErrorKeepsTheRowsBeforeIt()
    {
        WordFixture f;
        f.start();
        // The trigger makes the store reject the row whose word is boom, so the third insert fails
        // partway through the import.
        QVERIFY(f.store.execute(u"CREATE TRIGGER refuse BEFORE INSERT ON word WHEN NEW.word='boom' "
                                u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_qs));
        const QString path = f.path(u"list.txt"_qs);
        writeFile(path, "apple=1\r\npear=2\r\nboom=3\r\nplum=4\r\n");
        f.workspace->import.ImportWordList(path);
        // apple and pear stay stored and shown, and plum, which comes after the failing row, is
        // not inserted.
        QCOMPARE(f.storedWords(), (QStringList { u"apple"_qs, u"pear"_qs }));
        QCOMPARE(f.prompt.questions().size(), 1);
        QCOMPARE(f.prompt.last()->title, u"Error"_qs);
        QVERIFY(!f.prompt.last()->text.isEmpty());
        QCOMPARE(f.lineTexts(), (QStringList { u"1  apple"_qs, u"2  pear"_qs }));
        QVERIFY(f.window.importControlsEnabled);
        QVERIFY(f.state.TrackEdits);
    }

    void closingTheWindowStopsTheImportAndKeepsItsRows()
    {
        WordFixture f;
        f.start();
        // The fixture's window stops the import after two event passes; the test expects the two
        // rows read by then, a and b, to remain stored.
        f.window.stopAfterEvents = 2;
        const QString path = f.path(u"list.txt"_qs);
        writeFile(path, "a=1\r\nb=2\r\nc=3\r\nd=4\r\n");
        f.workspace->import.ImportWordList(path);
        QCOMPARE(f.storedWords(), (QStringList { u"a"_qs, u"b"_qs }));
    }

    void voiceFilesFromTheIndexes_data()
    {
        QTest::addColumn<bool>("checkFile");
        QTest::newRow("check off") << false;
        QTest::newRow("check on") << true;
    }
    // One index file serves the word, meaning and sample settings, each through its own section.
    void voiceFilesFromTheIndexes()
    {
        QFETCH(bool, checkFile);
        WordFixture f;
        f.start();
        const QString existing = f.path(u"apple.mp3"_qs);
        writeFile(existing, "ID3");
        const QString missing = f.path(u"missing.wav"_qs);
        const QString index = f.path(u"v.idx"_qs);
        // apple's word and sample entries point at a file that exists, and its meaning entry
        // points at a path that is never created; the sample key is "Apple" yet is expected to be
        // found for apple.
        writeFile(index,
            ("[word]\r\napple=" + existing + "\r\n[mean]\r\napple=" + missing
                + "\r\n[sample]\r\nApple=" + existing + "\r\n")
                .toUtf8());
        f.settings->setText(Setting::IDX, index);
        f.settings->setText(Setting::IDXCN, index);
        f.settings->setText(Setting::IDXSample, index);
        f.settings->setOn(Setting::CheckFile, checkFile);
        const QString path = f.path(u"list.txt"_qs);
        writeFile(path, "apple=x\r\npear=y\r\n");
        f.workspace->import.ImportWordList(path);
        const WordRecord apple = f.rows().first();
        QCOMPARE(apple.wordsound, existing);
        QCOMPARE(apple.samplesound, existing);
        // With CheckFile on, the meaning sound that names a missing file is left empty; with it
        // off, the path is stored as given.
        QCOMPARE(apple.meansound, checkFile ? QString() : missing);
        // pear has no entries in the index, so no sound is set for it.
        QCOMPARE(f.rows().at(1).wordsound, QString());
    }

    void cancelledChooserChangesNothing()
    {
        WordFixture f;
        f.addWords({ u"apple"_qs });
        f.start();
        // Nothing is queued, so the open-file chooser gets no choice: only that prompt is recorded
        // and nothing is imported.
        f.workspace->import.load();
        QCOMPARE(f.prompt.records().size(), 1);
        QCOMPARE(f.prompt.last()->kind, ScriptedPrompt::Kind::OpenFile);
        QVERIFY(!f.window.listBusy);
        QCOMPARE(f.rows().size(), 1);
    }

    void theEditQuestionComesBeforeTheChooser_data()
    {
        QTest::addColumn<bool>("load");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("load") << true << false;
        QTest::newRow("load, chooser cancelled") << true << true;
        QTest::newRow("save") << false << false;
        QTest::newRow("save, chooser cancelled") << false << true;
    }
    // "Load" and "Save" ask about the unsaved edit while the word is still shown, before their
    // chooser; the edit is saved also when the chooser is then cancelled.
    void theEditQuestionComesBeforeTheChooser()
    {
        QFETCH(bool, load);
        QFETCH(bool, cancel);
        WordFixture f;
        f.addWords({ u"apple"_qs });
        f.start();
        f.editor.setText(EditorBox::Meaning, u"edited"_qs);
        const QString path = f.path(u"list.txt"_qs);
        writeFile(path, "pear=y\r\n");
        // When cancel is set no choice is queued, so the chooser returns nothing; the single Yes
        // answers the unsaved-edit question in every row.
        if (!cancel)
            f.prompt.queueChoice(path);
        f.prompt.queueAnswer(PromptAnswer::Yes);
        if (load)
            f.workspace->import.load();
        else
            f.workspace->exporter.save();
        const QList<ScriptedPrompt::Record> &asked = f.prompt.records();
        // The edit question comes first, the chooser second, and nothing else is asked.
        QVERIFY(asked.size() >= 2);
        QCOMPARE(asked[0].kind, ScriptedPrompt::Kind::Ask);
        QCOMPARE(asked[0].text, u"单词：1  apple 已修改，是否保存修改？"_qs);
        QCOMPARE(asked[0].title, u"确认"_qs);
        QCOMPARE(asked[1].kind,
            load ? ScriptedPrompt::Kind::OpenFile : ScriptedPrompt::Kind::AppendFile);
        QCOMPARE(asked[1].title, load ? u"导入单词表"_qs : u"导出单词表"_qs);
        QCOMPARE(asked.size(), 2);
        QCOMPARE(f.rows().first().mean, u"edited"_qs);
        // The edited meaning is saved in all four cases, and only a load that is not cancelled
        // adds pear.
        QCOMPARE(f.rows().size(), load && !cancel ? 2 : 1);
    }

    void exportAppendsWordEqualsMeaning()
    {
        WordFixture f;
        WordRecord apple;
        apple.id = 1;
        apple.word = u"apple"_qs;
        apple.mean = u"苹果"_qs;
        WordRecord pear;
        pear.id = 2;
        pear.word = u"pear"_qs;
        f.addRows({ apple, pear });
        // A NULL meaning is written as an empty one: "pear=".
        QVERIFY(f.store.execute(u"UPDATE word SET mean=NULL WHERE word='pear'"_qs));
        f.start();
        const QString path = f.path(u"out.txt"_qs);
        int written = 0;
        // written receives the number of lines exported.
        QVERIFY(f.workspace->exporter.exportTo(path, &written));
        QCOMPARE(written, 2);
        QCOMPARE(readFile(path), gb(u"apple=苹果\r\npear=\r\n"_qs));
        // A second export to the same file appends another copy rather than replacing the first.
        QVERIFY(f.workspace->exporter.exportTo(path));
        QCOMPARE(readFile(path), gb(u"apple=苹果\r\npear=\r\napple=苹果\r\npear=\r\n"_qs));
        QVERIFY(f.window.exportControlsEnabled);

        // After "↑" the file lists the words from z to a; what it exported reads back.
        f.workspace->list.orderDescending(OrderKey::Plain);
        const QString sorted = f.path(u"sorted.txt"_qs);
        f.prompt.queueChoice(sorted);
        f.workspace->exporter.save();
        // The export appends: choosing an existing file asks nothing about replacing it.
        QCOMPARE(f.prompt.last()->kind, ScriptedPrompt::Kind::AppendFile);
        QCOMPARE(readFile(sorted), gb(u"pear=\r\napple=苹果\r\n"_qs));
        // The sorted file reads back as two new rows in the file's order, placed after the two
        // originals.
        QCOMPARE(f.workspace->import.ImportWordList(sorted), 2);
        QCOMPARE(f.storedWords().mid(2), (QStringList { u"pear"_qs, u"apple"_qs }));
    }

    // A word with phonetics goes out as "word [phonetics]=meaning", and the import takes them
    // back; the word beside it without phonetics is written as it always was.
    void exportWritesPhoneticsAfterTheWord_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("phonetic");
        QTest::addColumn<QString>("line");
        QTest::newRow("phonetics") << u"abandon"_qs << u"əˈbændən"_qs << u"abandon [əˈbændən]"_qs;
        QTest::newRow("phrase, phonetics with a blank")
            << u"look up"_qs << u"lʊk ʌp"_qs << u"look up [lʊk ʌp]"_qs;
        QTest::newRow("phonetics with an ASCII colon")
            << u"beetle"_qs << u"ˈbi:tl"_qs << u"beetle [ˈbi:tl]"_qs;
    }

    void exportWritesPhoneticsAfterTheWord()
    {
        QFETCH(QString, word);
        QFETCH(QString, phonetic);
        QFETCH(QString, line);
        WordFixture f;
        WordRecord first;
        first.id = 1;
        first.word = word;
        first.mean = u"v. 放弃"_qs;
        WordRecord pear;
        pear.id = 2;
        pear.word = u"pear"_qs;
        pear.mean = u"梨"_qs;
        f.addRows({ first, pear });
        // Phonetics are set on row 1 only, so pear keeps the plain form.
        f.setPhonetic(1, phonetic);
        f.start();
        const QString path = f.path(u"out.txt"_qs);
        QVERIFY(f.workspace->exporter.exportTo(path));
        QCOMPARE(readFile(path), gb(line + u"=v. 放弃\r\npear=梨\r\n"_qs));

        // Reimporting splits the bracketed part off the word into the phonetic field, which
        // restores the word, phonetics and meaning unchanged.
        QCOMPARE(f.workspace->import.ImportWordList(path), 2);
        const QList<WordRecord> rows = f.rows();
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(2).word, word);
        QCOMPARE(rows.at(2).phonetic, phonetic);
        QCOMPARE(rows.at(2).mean, u"v. 放弃"_qs);
        QCOMPARE(rows.at(3).word, u"pear"_qs);
        QCOMPARE(rows.at(3).phonetic, QString());
    }

    void exportFromAStoreWithoutThePhoneticColumn()
    {
        WordFixture f;
        // A store without the phonetic column still exports the plain form.
        dropPhoneticColumn(f.store);
        WordRecord apple;
        apple.id = 1;
        apple.word = u"apple"_qs;
        apple.mean = u"苹果"_qs;
        f.addRows({ apple });
        f.start();
        const QString path = f.path(u"out.txt"_qs);
        QVERIFY(f.workspace->exporter.exportTo(path));
        QCOMPARE(readFile(path), gb(u"apple=苹果\r\n"_qs));
    }

    void exportAppendsInTheEncodingOfTheFile_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("added");
        const QString line = u"apple=苹果\r\n"_qs;
        // The appended line follows the file's existing encoding: a file with or without the UTF-8
        // mark gets UTF-8, GBK and pure ASCII files get GBK, and UTF-16 gets UTF-16.
        QTest::newRow("UTF-8 with BOM")
            << QByteArray("\xEF\xBB\xBFpear=\xE6\xA2\xA8\r\n") << line.toUtf8();
        QTest::newRow("UTF-8 without BOM") << QByteArray("pear=\xE6\xA2\xA8\r\n") << line.toUtf8();
        QTest::newRow("GBK") << QByteArray("pear=\xC0\xE6\r\n") << gb(line);
        QTest::newRow("ASCII") << QByteArray("pear=\r\n") << gb(line);
        // The UTF-16 file is the FF FE mark plus the 8 code units of "pear=梨\r\n", 16 bytes in
        // all; the appended line is the raw code units of the line, with no second mark.
        QByteArray utf16("\xFF\xFE");
        utf16.append(reinterpret_cast<const char *>(u"pear=梨\r\n"), 16);
        QTest::newRow("UTF-16") << utf16
                                << QByteArray(reinterpret_cast<const char *>(line.utf16()),
                                       line.size() * 2);
    }

    void exportAppendsInTheEncodingOfTheFile()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, added);
        WordFixture f;
        WordRecord apple;
        apple.id = 1;
        apple.word = u"apple"_qs;
        apple.mean = u"苹果"_qs;
        f.addRows({ apple });
        f.start();
        const QString path = f.path(u"list.txt"_qs);
        writeFile(path, before);
        QVERIFY(f.workspace->exporter.exportTo(path));
        // The file keeps its old bytes and gains only the new line.
        QCOMPARE(readFile(path), before + added);
    }

    void exportFailuresAreReported()
    {
        WordFixture f;
        f.addWords({ u"apple"_qs });
        f.start();
        // A path under folders that do not exist cannot be opened, so the export returns false and
        // reports the failing path once.
        QVERIFY(!f.workspace->exporter.exportTo(f.path(u"no/such/folder/out.txt"_qs)));
        QCOMPARE(f.prompt.questions().size(), 1);
        QVERIFY(f.prompt.last()->text.startsWith(u"无法写入文件："_qs));
        QVERIFY(f.window.exportControlsEnabled);
    }

    // Only a regular file, new or existing, keeps the lines.
    void exportRefusesWhatIsNoRegularFile_data() { addNoRegularFileRows(); }
    void exportRefusesWhatIsNoRegularFile()
    {
        QFETCH(QString, kind);
        WordFixture f;
        f.addWords({ u"apple"_qs });
        f.start();
        const QString path = f.path(u"out.txt"_qs);
        // kind comes from addNoRegularFileRows, and makeOddFile creates that kind of entry at
        // path.
        QVERIFY(makeOddFile(path, kind));
        int written = -1;
        // written starts at -1 and is expected to come back as 0, so on failure no lines are
        // reported as written.
        QVERIFY(!f.workspace->exporter.exportTo(path, &written));
        QCOMPARE(written, 0);
        QCOMPARE(f.prompt.questions().size(), 1);
        QCOMPARE(f.prompt.last()->text, u"无法写入文件："_qs + path + u"\n不是普通文件"_qs);
        QCOMPARE(f.prompt.last()->title, u"导出单词表"_qs);
        QVERIFY(f.window.exportControlsEnabled);

        // The same through the window's chooser.
        f.prompt.clear();
        // clear() drops the earlier records so that last() refers to this save.
        f.prompt.queueChoice(path);
        f.workspace->exporter.save();
        QCOMPARE(f.prompt.last()->text, u"无法写入文件："_qs + path + u"\n不是普通文件"_qs);
    }

    void exportOfAnEmptyListDoesNothing()
    {
        WordFixture f;
        f.start();
        // An empty list is not exported: save() shows no chooser and no message.
        f.workspace->exporter.save();
        QVERIFY(f.prompt.records().isEmpty());
    }
};

QTEST_GUILESS_MAIN(WordImportTest)
#include "test_word_import.moc"

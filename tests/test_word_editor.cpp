/*
 * Drives the word editor and word list through WordFixture. Rows go into the word store with
 * addRows or addWords before start(), which fills the list and loads the editor boxes. Each test
 * then changes boxes, the current line or the store, and calls the editor's modify, delrecord,
 * addNew or LoadWordIntoEditor. It checks the stored rows, the list lines, the prompt's questions
 * and state flags such as EditorDirty, TrackEdits, EditorIndex, NextWordId and
 * ListEventsSuppressed. Answers are queued on the prompt before the click that asks the question,
 * and a few tests call CleanWordText, wordListLine and lineId directly.
 */
#include "WordFixture.h"

#include "base/WordRecord.h"

#include <QFile>

namespace {

// Creates an empty file at path, or empties an existing one. QVERIFY here returns only from touch,
// so a failed open is recorded but the calling test goes on.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class WordEditorTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanWordText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("slash") << u"a/b"_qs << u"a,b"_qs;
        // Each of the nine characters becomes one comma, so the length stays nine.
        QTest::newRow("every forbidden character") << u"/\\<>*:?|\""_qs << u",,,,,,,,,"_qs;
        // The apostrophe, plus sign, spaces and Chinese text are kept exactly as typed.
        QTest::newRow("plain word and Chinese") << u"it's 苹果 + pie"_qs << u"it's 苹果 + pie"_qs;
    }
    void cleanWordText()
    {
        QFETCH(QString, text);
        QFETCH(QString, cleaned);
        QCOMPARE(CleanWordText(text), cleaned);
    }

    void listLinesCarryIdAndDisplayText()
    {
        WordRecord record;
        record.word = u"apple"_qs;
        record.mean = u"苹果"_qs;
        // A list line is the id, two spaces and the display text for the chosen mode.
        QCOMPARE(wordListLine(12, record.displayText(DisplayMode::Word)), u"12  apple"_qs);
        QCOMPARE(wordListLine(12, record.displayText(DisplayMode::Meaning)), u"12  苹果"_qs);
        QCOMPARE(wordListLine(12, record.displayText(DisplayMode::WordAndMeaning)),
            u"12  apple=苹果"_qs);
        // lineId reads the leading number back even when the text after it holds a space of its
        // own.
        QCOMPARE(lineId(u"12  apple pie"_qs), 12);
    }

    void showsTheCurrentWordWithoutCountingAsAnEdit()
    {
        WordFixture f;
        WordRecord row;
        row.id = 1;
        row.word = u"apple"_qs;
        row.mean = u"苹果"_qs;
        row.sample = u"I ate an apple."_qs;
        row.matchclass = 12;
        f.addRows({ row });
        // starttime and samplesoundcn are set by SQL after addRows, so the boxes below show what
        // the store holds.
        QVERIFY(f.store.execute(u"UPDATE word SET starttime=12.5, samplesoundcn='x.mp3'"_qs));
        f.start();

        QCOMPARE(f.editor.text(EditorBox::Word), u"apple"_qs);
        QCOMPARE(f.editor.text(EditorBox::Meaning), u"苹果"_qs);
        QCOMPARE(f.editor.text(EditorBox::Sentence), u"I ate an apple."_qs);
        QCOMPARE(f.editor.text(EditorBox::SentenceMeaningVoice), u"x.mp3"_qs);
        QCOMPARE(f.editor.text(EditorBox::StartTime), u"12.5"_qs);
        // An end time that was never set shows as 0.
        QCOMPARE(f.editor.text(EditorBox::EndTime), u"0"_qs);
        QCOMPARE(f.editor.text(EditorBox::MatchClass), u"12"_qs);
        // Loading a word fills the boxes without marking the editor dirty, and it leaves edit
        // tracking on for the user's own changes.
        QVERIFY(!f.state.EditorDirty);
        QVERIFY(f.state.TrackEdits);

        // The memory-aids box is display only: changing it does not mark the editor dirty, while
        // changing the end-time box does.
        f.editor.setText(EditorBox::MemoryAids, u"shown only"_qs);
        QVERIFY(!f.state.EditorDirty);
        f.editor.setText(EditorBox::EndTime, u"4"_qs);
        QVERIFY(f.state.EditorDirty);
    }

    void clickingAnotherLineOffersToSaveTheEdit_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void clickingAnotherLineOffersToSaveTheEdit()
    {
        QFETCH(bool, save);
        WordFixture f;
        f.addWords({ u"apple"_qs, u"pear"_qs, u"plum"_qs });
        f.start();
        f.editor.setText(EditorBox::Meaning, u"红苹果"_qs);
        // The answer must be queued before the click, because the question is asked during the
        // click.
        f.prompt.queueAnswer(save ? PromptAnswer::Yes : PromptAnswer::No);
        f.click(2);

        QCOMPARE(f.prompt.questions().size(), 1);
        // The question names the edited word by its list line, "1  apple".
        QCOMPARE(f.prompt.last()->text, u"单词：1  apple 已修改，是否保存修改？"_qs);
        QCOMPARE(f.prompt.last()->title, u"确认"_qs);
        QCOMPARE(f.prompt.last()->buttons, PromptButtons::YesNo);
        // Yes stores the edited meaning. No leaves addWords' default meaning, which is the word
        // followed by 的意思.
        QCOMPARE(f.rows().first().mean, save ? u"红苹果"_qs : u"apple的意思"_qs);
        // Either way the clicked word is shown now, clean.
        QCOMPARE(f.list.currentIndex(), 2);
        QCOMPARE(f.editor.text(EditorBox::Word), u"plum"_qs);
        QCOMPARE(f.state.EditorIndex, 2);
        QVERIFY(!f.state.EditorDirty);
    }

    void modifySavesTheBoxes()
    {
        WordFixture f;
        // An existing recording with an upper-case extension, which is stored as typed.
        const QString recording = f.path(u"apple.MP3"_qs);
        touch(recording);
        // notes.txt exists too, yet it is not kept as the sentence recording, so existence alone
        // does not make a path stay.
        touch(f.path(u"notes.txt"_qs));
        WordRecord row;
        row.id = 1;
        row.word = u"apple"_qs;
        row.matchclass = 7;
        f.addRows({ row });
        f.start();

        f.editor.setText(EditorBox::Word, u"a/b"_qs);
        // "12.5s" is read as 12.5, and an empty end time is stored as 0.
        f.editor.setText(EditorBox::StartTime, u"12.5s"_qs);
        f.editor.setText(EditorBox::EndTime, QString());
        f.editor.setText(EditorBox::WordVoice, recording);
        f.editor.setText(EditorBox::MeaningVoice, f.path(u"missing.mp3"_qs));
        f.editor.setText(EditorBox::SentenceVoice, f.path(u"notes.txt"_qs));
        // modify writes the boxes into the row of the editor's word, then refreshes that word's
        // list line.
        f.workspace->editor.modify();

        const WordRecord saved = f.rows().first();
        QCOMPARE(saved.word, u"a,b"_qs);
        QCOMPARE(saved.starttime, 12.5);
        QCOMPARE(saved.endtime, 0.0);
        QCOMPARE(saved.wordsound, recording);
        // The missing file and the text file are both stored as empty paths.
        QCOMPARE(saved.meansound, QString());
        QCOMPARE(saved.samplesound, QString());
        QCOMPARE(saved.matchclass, qint16(7)); // no sentence: the class stays
        QCOMPARE(f.lineTexts(), QStringList { u"1  a,b"_qs });
        QVERIFY(f.list.isSelected(0));
        QVERIFY(!f.state.EditorDirty);
        QVERIFY(f.prompt.records().isEmpty());

        f.editor.setText(EditorBox::Sentence, u"A sentence."_qs);
        f.workspace->editor.modify();
        // Once the row has a sentence, modify sets its class to 1000.
        QCOMPARE(f.rows().first().matchclass, qint16(1000));
    }

    // The boxes hold the word of the editor's line, whatever line is current.
    void modifySavesIntoTheRowOfTheWordShown()
    {
        WordFixture f;
        f.addWords({ u"apple"_qs, u"pear"_qs, u"plum"_qs });
        f.start();
        // Moving the current line does not load its word. The boxes still hold apple, so modify
        // writes into apple's row, not plum's.
        f.list.setCurrentIndex(2);
        f.editor.setText(EditorBox::Word, u"apples"_qs);
        f.workspace->editor.modify();
        QCOMPARE(f.storedWords(), (QStringList { u"apples"_qs, u"pear"_qs, u"plum"_qs }));
        QCOMPARE(f.lineTexts(), (QStringList { u"1  apples"_qs, u"2  pear"_qs, u"3  plum"_qs }));
    }

    void blankWordIsNeverWritten()
    {
        WordFixture f;
        f.addWords({ u"apple"_qs });
        f.start();
        // A word made only of spaces blocks the whole save, so the changed meaning is lost too,
        // and the editor still ends clean.
        f.editor.setText(EditorBox::Word, u"   "_qs);
        f.editor.setText(EditorBox::Meaning, u"changed"_qs);
        f.workspace->editor.modify();
        QCOMPARE(f.rows().first().word, u"apple"_qs);
        QCOMPARE(f.rows().first().mean, u"apple的意思"_qs);
        QVERIFY(!f.state.EditorDirty);
    }

    void modifyWithAnEmptyListDoesNothing()
    {
        WordFixture f;
        f.start();
        f.editor.setText(EditorBox::Word, u"apple"_qs);
        f.workspace->editor.modify();
        QVERIFY(f.rows().isEmpty());
        // With no row there is nothing to save into: no question is asked and tracking stays on.
        QVERIFY(f.prompt.records().isEmpty());
        QVERIFY(f.state.TrackEdits);
    }

    void deletingLinesKeepsTheListAndIdsConsistent()
    {
        WordFixture f;
        f.addWords({ u"apple"_qs, u"pear"_qs, u"plum"_qs });
        f.start();

        // The last line: the new last line becomes current.
        f.list.setCurrentIndex(2);
        QVERIFY(f.workspace->editor.delrecord());
        QCOMPARE(f.storedWords(), (QStringList { u"apple"_qs, u"pear"_qs }));
        QCOMPARE(f.list.currentIndex(), 1);
        // NextWordId stays 3 after id 3 is deleted, so ids are not reused.
        QCOMPARE(f.state.NextWordId, 3);

        // A line above the rest: the line below moves into its place.
        f.list.setCurrentIndex(0);
        QVERIFY(f.workspace->editor.delrecord());
        QCOMPARE(f.lineTexts(), QStringList { u"2  pear"_qs });
        QCOMPARE(f.list.currentIndex(), 0);
        QCOMPARE(f.state.NextWordId, 3);

        // The only line: an empty list, the editor untouched, NextWordId unchanged.
        const QString shown = f.editor.text(EditorBox::Word);
        QVERIFY(f.workspace->editor.delrecord());
        QVERIFY(f.list.isEmpty());
        QVERIFY(f.rows().isEmpty());
        QCOMPARE(f.list.currentIndex(), -1);
        // With no line left nothing is loaded, so the boxes keep showing the deleted word.
        QCOMPARE(f.editor.text(EditorBox::Word), shown);
        QCOMPARE(f.state.NextWordId, 3);
        // delrecord leaves list-event suppression off once it returns.
        QVERIFY(!f.state.ListEventsSuppressed);
    }

    void editsOfADeletedWordAreNotSavedIntoItsNeighbour()
    {
        WordFixture f;
        f.addWords({ u"apple"_qs, u"pear"_qs });
        f.start();
        f.editor.setText(EditorBox::Meaning, u"edited"_qs);
        // apple is deleted while its meaning edit is still unsaved. Loading pear afterwards must
        // ask nothing and leave pear's row untouched.
        QVERIFY(f.workspace->editor.delrecord());
        f.workspace->editor.LoadWordIntoEditor();
        QVERIFY(f.prompt.questions().isEmpty());
        QCOMPARE(f.rows().first().mean, u"pear的意思"_qs);
        QCOMPARE(f.editor.text(EditorBox::Word), u"pear"_qs);
    }

    // A line deleted above the editor's moves the editor's line up with the rest: the edits
    // still go into the row of the word shown, by "Modify" or by the question the next click
    // asks, and into no other row.
    void editsFollowTheWordShownWhenALineAboveIsDeleted_data()
    {
        QTest::addColumn<bool>("byModify");
        QTest::newRow("Modify") << true;
        QTest::newRow("saved on the next click") << false;
    }
    void editsFollowTheWordShownWhenALineAboveIsDeleted()
    {
        QFETCH(bool, byModify);
        WordFixture f;
        f.addWords({ u"apple"_qs, u"pear"_qs, u"plum"_qs, u"fig"_qs });
        f.start();
        f.click(2);
        f.editor.setText(EditorBox::Meaning, u"李子"_qs);
        f.list.setCurrentIndex(0);
        QVERIFY(f.workspace->editor.delrecord());
        QCOMPARE(f.lineTexts(), (QStringList { u"2  pear"_qs, u"3  plum"_qs, u"4  fig"_qs }));
        if (byModify) {
            f.workspace->editor.modify();
            QVERIFY(f.prompt.records().isEmpty());
        } else {
            f.prompt.queueAnswer(PromptAnswer::Yes);
            f.click(2);
            QCOMPARE(f.prompt.questions().size(), 1);
            QCOMPARE(f.prompt.last()->text, u"单词：3  plum 已修改，是否保存修改？"_qs);
        }
        QStringList meanings;
        for (const WordRecord &row : f.rows())
            meanings << row.mean;
        // apple's row is gone. Only plum holds the edit, while pear and fig keep their default
        // meanings.
        QCOMPARE(meanings, (QStringList { u"pear的意思"_qs, u"李子"_qs, u"fig的意思"_qs }));
    }

    // The clicked word was deleted from the store by other means: the boxes keep the word shown
    // before, and no change of theirs counts until a word is shown again.
    void clickOnALineWithoutARowLeavesTrackingOff()
    {
        WordFixture f;
        f.addWords({ u"apple"_qs, u"pear"_qs });
        f.start();
        // Row 2 is removed from the store directly, so the list still shows pear.
        QVERIFY(f.store.execute(u"DELETE FROM word WHERE id=2"_qs));
        f.click(1);
        QCOMPARE(f.editor.text(EditorBox::Word), u"apple"_qs);
        // Tracking goes off when the clicked line has no row, so later box changes mark nothing
        // dirty.
        QVERIFY(!f.state.TrackEdits);
        f.editor.setText(EditorBox::Meaning, u"changed"_qs);
        QVERIFY(!f.state.EditorDirty);
    }

    void aFailedDeleteLeavesTheLine()
    {
        WordFixture f;
        f.addWords({ u"apple"_qs });
        f.start();
        // A closed store makes delrecord fail. The line stays, one question reports the failure,
        // and suppression ends up off.
        f.store.close();
        QVERIFY(!f.workspace->editor.delrecord());
        QCOMPARE(f.list.count(), 1);
        QCOMPARE(f.prompt.questions().size(), 1);
        QVERIFY(!f.prompt.last()->text.isEmpty());
        QVERIFY(!f.state.ListEventsSuppressed);
    }

    // Deleting and adding, whether the store takes the change or not, leave the list's events
    // as suppressed as the caller had them.
    void deleteAndAddKeepTheCallersSuppression()
    {
        WordFixture f;
        f.addWords({ u"apple"_qs, u"pear"_qs });
        f.start();
        // Suppression set by the caller is kept through a delete, an add and a failed delete.
        f.state.ListEventsSuppressed = true;
        QVERIFY(f.workspace->editor.delrecord());
        QVERIFY(f.state.ListEventsSuppressed);
        f.editor.setText(EditorBox::Word, u"plum"_qs);
        f.workspace->editor.addNew();
        QCOMPARE(f.storedWords(), (QStringList { u"pear"_qs, u"plum"_qs }));
        QVERIFY(f.state.ListEventsSuppressed);
        f.store.close();
        QVERIFY(!f.workspace->editor.delrecord());
        QVERIFY(f.state.ListEventsSuppressed);
    }

    void allWordsFilterSelectionFollowsTheCurrentLine()
    {
        WordFixture f;
        f.addWords({ u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs, u"f"_qs });
        f.start();
        f.click(3);
        f.list.setCurrentIndex(5);
        f.workspace->editor.LoadWordIntoEditor();
        QCOMPARE(f.list.selectedIndexes(), QList<int> { 5 });
    }

    void addNewTakesATypedSentenceWithoutLookingUp()
    {
        WordFixture f;
        f.addWords({ u"apple"_qs });
        f.start();
        // A library and a lesson sentence are both available, yet a typed sentence means no lookup
        // happens at all.
        f.state.LibraryInUse = true;
        f.sentences.lessonSentence = u"Lesson sentence."_qs;
        // The surrounding spaces are trimmed and the slash is cleaned, so "a,b" is stored.
        f.editor.setText(EditorBox::Word, u"  a/b  "_qs);
        f.editor.setText(EditorBox::Meaning, u"甲乙"_qs);
        f.editor.setText(EditorBox::Sentence, u"Typed as typed."_qs);
        f.editor.setText(EditorBox::StartTime, u"5"_qs);
        f.workspace->editor.addNew();

        QVERIFY(f.sentences.lookedUp.isEmpty());
        QCOMPARE(f.sentences.dictionaryCalls, 0);
        const WordRecord added = f.rows().last();
        // The new row takes NextWordId, which is 2, and NextWordId then becomes 3.
        QCOMPARE(added.id, 2);
        QCOMPARE(added.word, u"a,b"_qs);
        QCOMPARE(added.mean, u"甲乙"_qs);
        QCOMPARE(added.sample, u"Typed as typed."_qs);
        // A typed sentence gives class 1000, and the new row is marked selected.
        QCOMPARE(added.matchclass, qint16(1000));
        QCOMPARE(added.selected, qint16(1));
        QCOMPARE(added.starttime, 0.0); // the start and end boxes are emptied first
        QCOMPARE(f.state.NextWordId, 3);
        QCOMPARE(f.lineTexts().last(), u"2  a,b"_qs);
        QCOMPARE(f.list.currentIndex(), 1);
        QCOMPARE(f.list.selectedIndexes(), QList<int> { 1 }); // all-words filter: only the new one
        QCOMPARE(f.state.EditorIndex, 1);
        QVERIFY(!f.state.EditorDirty);

        // Edits after adding belong to the new word.
        f.editor.setText(EditorBox::Meaning, u"改"_qs);
        f.prompt.queueAnswer(PromptAnswer::No);
        // No leaves the rows as they are; only the question's text is checked here.
        f.click(0);
        QCOMPARE(f.prompt.last()->text, u"单词：2  a,b 已修改，是否保存修改？"_qs);
    }

    void addNewLooksUpLessonsFirstThenTheDictionary_data()
    {
        QTest::addColumn<bool>("libraryInUse");
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<bool>("dictionary");
        QTest::addColumn<QString>("sample");
        QTest::addColumn<int>("matchClass");
        QTest::addColumn<int>("dictionaryCalls");
        // The columns are: library in use, lesson sentence, dictionary hit, expected sentence,
        // class and dictionary calls. A lesson hit skips the dictionary and takes the lesson's
        // class, 23.
        QTest::newRow("lesson found")
            << true << u"From a lesson."_qs << true << u"From a lesson."_qs << 23 << 0;
        // With no lesson sentence the dictionary is asked once, which gives class 1000.
        QTest::newRow("dictionary only")
            << true << QString() << true << u"From the dictionary."_qs << 1000 << 1;
        // When nothing is found the sentence stays empty and the class is 0, not the 55 left from
        // an earlier lookup.
        QTest::newRow("nothing found") << true << QString() << false << QString() << 0 << 1;
        // With the library off no source is asked, even though a lesson sentence is waiting.
        QTest::newRow("library off")
            << false << u"From a lesson."_qs << true << QString() << 0 << 0;
    }
    void addNewLooksUpLessonsFirstThenTheDictionary()
    {
        QFETCH(bool, libraryInUse);
        QFETCH(QString, lesson);
        QFETCH(bool, dictionary);
        QFETCH(QString, sample);
        QFETCH(int, matchClass);
        QFETCH(int, dictionaryCalls);
        WordFixture f;
        f.start();
        f.state.LibraryInUse = libraryInUse;
        // The dictionary row expects its recording as longman.mp3 inside this folder, where that
        // file is created just below.
        f.state.MainVoiceFolder = f.path(QString()) + u'/';
        touch(f.path(u"longman.mp3"_qs));
        f.sentences.lessonSentence = lesson;
        f.sentences.lessonRecording = u"/lessons/one.mp3"_qs;
        f.sentences.lessonClass = 23;
        if (dictionary)
            f.sentences.dictionary
                = LongmanRecord { u"apple"_qs, u"From the dictionary."_qs, u"longman.mp3"_qs };
        // A class left over from an earlier lookup must not stick to a word without sentence.
        f.sentences.setCurrentMatchClass(55);
        f.editor.setText(EditorBox::Word, u"apple"_qs);
        f.workspace->editor.addNew();

        const WordRecord added = f.rows().last();
        QCOMPARE(added.sample, sample);
        QCOMPARE(int(added.matchclass), matchClass);
        QCOMPARE(f.sentences.dictionaryCalls, dictionaryCalls);
        QCOMPARE(f.editor.text(EditorBox::Sentence), sample);
        // A dictionary sentence stores its recording under the main voice folder. A lesson
        // sentence stores the lesson's recording and start time 1.5.
        if (sample == u"From the dictionary.")
            QCOMPARE(added.samplesound, f.path(u"longman.mp3"_qs));
        if (sample == u"From a lesson.") {
            QCOMPARE(added.samplesound, u"/lessons/one.mp3"_qs);
            QCOMPARE(added.starttime, 1.5);
        }
    }

    void addNewTakesRecordingsFromTheVoiceIndexes()
    {
        WordFixture f;
        f.start();
        const QString wordClip = f.path(u"apple.wav"_qs);
        touch(wordClip);
        const QString index = f.path(u"voices.idx"_qs);
        QFile file(index);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A single index file with [word], [mean] and [sample] sections and CRLF line ends serves
        // all three index settings.
        file.write("[word]\r\napple=" + wordClip.toUtf8()
            + "\r\n[mean]\r\napple=" + f.path(u"missing.mp3"_qs).toUtf8()
            + "\r\n[sample]\r\napple=" + wordClip.toUtf8() + "\r\n");
        file.close();
        // IDX and IDXCN point at the index now; the sentence index is set only later.
        f.settings->setText(Setting::IDX, index);
        f.settings->setText(Setting::IDXCN, index);
        // "Apple" finds the lower-case apple entries. The recording typed into the meaning-voice
        // box does not end up in the row.
        f.editor.setText(EditorBox::Word, u"Apple"_qs);
        f.editor.setText(EditorBox::MeaningVoice, u"typed.mp3"_qs);
        f.workspace->editor.addNew();

        const WordRecord added = f.rows().last();
        QCOMPARE(added.wordsound, wordClip);
        QCOMPARE(added.meansound, QString()); // the index names a missing file
        // The sentence index is still its prompt text, which names no file.
        QCOMPARE(added.samplesound, QString());

        f.settings->setText(Setting::IDXSample, index);
        f.editor.setText(EditorBox::Word, u"apple"_qs);
        f.workspace->editor.addNew();
        // Once the sentence index is set, its entry names an existing file and is stored.
        QCOMPARE(f.rows().last().samplesound, wordClip);

        // A library that has no sentence for the word leaves the index's recording.
        f.state.LibraryInUse = true;
        // An empty sentence with the library on makes one lookup, for apple. The earlier adds had
        // the library off and looked nothing up.
        f.editor.setText(EditorBox::Sentence, QString());
        f.workspace->editor.addNew();
        QCOMPARE(f.sentences.lookedUp, QStringList { u"apple"_qs });
        // With no sentence found, the recording from the sentence index stays.
        QCOMPARE(f.rows().last().samplesound, wordClip);
    }

    void addNewWithABlankWordAddsNothing()
    {
        WordFixture f;
        f.start();
        f.editor.setText(EditorBox::StartTime, u"3"_qs);
        f.editor.setText(EditorBox::Word, u"   "_qs);
        f.workspace->editor.addNew();
        QVERIFY(f.rows().isEmpty());
        QVERIFY(f.list.isEmpty());
        // The start box is emptied even though the blank word is refused, and no id is used up.
        QCOMPARE(f.editor.text(EditorBox::StartTime), QString());
        QCOMPARE(f.state.NextWordId, 1);
    }

    void memoryAids_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("hint");
        QTest::addColumn<bool>("root");
        QTest::addColumn<QString>("shown");
        // The columns are the word, the hint and root switches, and the expected box text. The
        // hint and root lines are joined with CRLF.
        QTest::newRow("both") << u"biology"_qs << true << true
                              << u"【助记】生物学\r\n【词根】(bio)生命"_qs;
        QTest::newRow("letter case ignored")
            << u"Biology"_qs << true << true << u"【助记】生物学\r\n【词根】(bio)生命"_qs;
        QTest::newRow("root alone") << u"biology"_qs << false << true << u"【词根】(bio)生命"_qs;
        QTest::newRow("neither") << u"biology"_qs << false << false << QString();
        // A hint line keeps its CRLF even when no root line follows it.
        QTest::newRow("no root number") << u"apple"_qs << true << true << u"【助记】红果\r\n"_qs;
        // pear's root number 99 has no row in MemRoot, so only the hint shows.
        QTest::newRow("root number without row")
            << u"pear"_qs << true << true << u"【助记】梨\r\n"_qs;
        QTest::newRow("word without hint") << u"plum"_qs << true << true << QString();
        // A blank root number is no number: root 0 is not looked up.
        QTest::newRow("blank root number")
            << u"quince"_qs << true << true << u"【助记】榅桲\r\n"_qs;
    }
    void memoryAids()
    {
        QFETCH(QString, word);
        QFETCH(bool, hint);
        QFETCH(bool, root);
        QFETCH(QString, shown);
        // true makes the fixture provide the memory-aid store that is filled below.
        WordFixture f(/*memoryAids=*/true);
        // Values bind in order: biology with root 7, apple with a NULL root, and pear with root
        // 99.
        QVERIFY(f.memoryAidStore.execute(
            u"INSERT INTO MemWord (word, Memorization, RootNo) VALUES (?,?,?), (?,?,NULL), (?,?,?)"_qs,
            { u"biology"_qs, u"生物学"_qs, 7, u"apple"_qs, u"红果"_qs, u"pear"_qs, u"梨"_qs, 99 }));
        // quince's root number is a single space.
        QVERIFY(f.memoryAidStore.execute(
            u"INSERT INTO MemWord (word, Memorization, RootNo) VALUES (?,?,' ')"_qs,
            { u"quince"_qs, u"榅桲"_qs }));
        // Root row 0 exists so that reading quince's blank number as 0 would show 零 and fail the
        // quince row.
        QVERIFY(f.memoryAidStore.execute(
            u"INSERT INTO MemRoot (Rootno, Root, RootChinese) VALUES (?,?,?), (0,'zero','零')"_qs,
            { 7, u"bio"_qs, u"生命"_qs }));
        f.addWords({ word });
        f.settings->setOn(Setting::MemAid, hint);
        f.settings->setOn(Setting::MemRoot, root);
        f.start();
        QCOMPARE(f.editor.text(EditorBox::MemoryAids), shown);
        // Filling the memory-aids box on load does not mark the editor dirty.
        QVERIFY(!f.state.EditorDirty);

        // Without the file the box stays empty.
        f.state.MemAidAvailable = false;
        f.workspace->memoryAids.ShowMemoryAids();
        QCOMPARE(f.editor.text(EditorBox::MemoryAids), QString());
    }
};

QTEST_GUILESS_MAIN(WordEditorTest)
#include "test_word_editor.moc"

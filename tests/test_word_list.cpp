/*
 * Qt Test cases for the word list: how start() and the ordering buttons refill it, how selection
 * marks move between the list and the store, and how display, filter, key and delete actions
 * change the list, the editor and the store. Each test seeds a WordFixture, calls start(), drives
 * f.workspace->list or editor, and checks the shown lines, the stored rows, state fields and
 * recorded prompts. sampleRows gives four rows whose word, sound and match class each sort in a
 * different order, so every ordering produces a distinct sequence.
 */
#include "WordFixture.h"

namespace {

// mango has no sound, so it sorts first by wordsound, and the match classes 0, 5, 30 and 1000 sort
// in yet another order.
QList<WordRecord> sampleRows()
{
    // word, mean, wordsound, matchclass, in store order.
    const QList<std::tuple<QString, QString, QString, int>> data = {
        { u"pear"_qs, u"梨"_qs, u"b.mp3"_qs, 5 },
        { u"Apple"_qs, u"苹果"_qs, u"c.mp3"_qs, 1000 },
        { u"zebra"_qs, u"斑马"_qs, u"a.mp3"_qs, 0 },
        { u"mango"_qs, u"芒果"_qs, QString(), 30 },
    };
    QList<WordRecord> rows;
    for (const auto &[word, mean, sound, matchClass] : data) {
        WordRecord row;
        // For rows 0 to 3 this gives ids 7, 17, 27 and 37.
        row.id = int(rows.size()) * 10 + 7; // ids an earlier run left behind
        row.word = word;
        row.mean = mean;
        row.wordsound = sound;
        row.matchclass = qint16(matchClass);
        rows << row;
    }
    return rows;
}

} // namespace

class WordListTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // start() is expected to renumber the ids 1 to 4 in store order and to set NextWordId to 5.
    void listwordRenumbersInStoreOrder()
    {
        WordFixture f;
        QList<WordRecord> rows = sampleRows();
        rows[1].selected = 1;
        f.addRows(rows);
        f.start();
        QCOMPARE(f.lineTexts(),
            (QStringList { u"1  pear"_qs, u"2  Apple"_qs, u"3  zebra"_qs, u"4  mango"_qs }));
        QCOMPARE(f.state.NextWordId, 5);
        QList<qint32> ids;
        for (const WordRecord &row : f.rows())
            ids << row.id;
        QCOMPARE(ids, (QList<qint32> { 1, 2, 3, 4 }));
        // Under "all words" the stored mark is not shown; only the current line is selected.
        QCOMPARE(f.list.selectedIndexes(), QList<int> { 0 });

        // After WordSelect is switched to "2" and the list is refilled, Apple's stored mark
        // appears as a selection.
        f.settings->setText(Setting::WordSelect, u"2"_qs);
        f.list.clear();
        f.workspace->list.listword();
        QCOMPARE(f.list.selectedIndexes(), QList<int> { 1 });
    }

    void emptyStoreGivesAnEmptyList()
    {
        WordFixture f;
        f.start();
        QVERIFY(f.list.isEmpty());
        QCOMPARE(f.state.NextWordId, 1);
        QCOMPARE(f.editor.text(EditorBox::Word), QString());
        // Ordering or shuffling an empty list leaves it empty and does not fail.
        f.workspace->list.orderAscending(OrderKey::Plain);
        f.workspace->list.orderByImport(OrderKey::Shift);
        QVERIFY(f.list.isEmpty());
    }

    void orderings_data()
    {
        QTest::addColumn<int>("button"); // 0 "↓", 1 "↑", 2 "→"
        QTest::addColumn<OrderKey>("key");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<RunOrder>("runOrder");
        QTest::addColumn<QString>("query");
        // Ctrl "↓" sorts by match class 0, 5, 30, 1000, giving zebra, pear, mango, Apple; Shift
        // "↓" sorts by sound, with mango's empty sound first and then a, b, c.
        QTest::newRow("↓") << 0 << OrderKey::Plain
                           << QStringList { u"Apple"_qs, u"mango"_qs, u"pear"_qs, u"zebra"_qs }
                           << RunOrder::Store << u"SELECT * FROM word ORDER BY word"_qs;
        QTest::newRow("Ctrl ↓") << 0 << OrderKey::Ctrl
                                << QStringList { u"zebra"_qs, u"pear"_qs, u"mango"_qs, u"Apple"_qs }
                                << RunOrder::ByWord << u"SELECT * FROM word ORDER BY matchclass"_qs;
        QTest::newRow("Shift ↓") << 0 << OrderKey::Shift
                                 << QStringList { u"mango"_qs, u"zebra"_qs, u"pear"_qs,
                                        u"Apple"_qs }
                                 << RunOrder::Store << u"SELECT * FROM word ORDER BY wordsound"_qs;
        QTest::newRow("↑") << 1 << OrderKey::Plain
                           << QStringList { u"zebra"_qs, u"pear"_qs, u"mango"_qs, u"Apple"_qs }
                           << RunOrder::Store << u"SELECT * FROM word ORDER BY word DESC"_qs;
        QTest::newRow("Ctrl ↑") << 1 << OrderKey::Ctrl
                                << QStringList { u"Apple"_qs, u"mango"_qs, u"pear"_qs, u"zebra"_qs }
                                << RunOrder::ByWordDescending
                                << u"SELECT * FROM word ORDER BY matchclass DESC"_qs;
        QTest::newRow("Shift ↑") << 1 << OrderKey::Shift
                                 << QStringList { u"Apple"_qs, u"pear"_qs, u"zebra"_qs,
                                        u"mango"_qs }
                                 << RunOrder::Store
                                 << u"SELECT * FROM word ORDER BY wordsound DESC"_qs;
        // "→" restores store order, and its query has no ORDER BY clause.
        QTest::newRow("→") << 2 << OrderKey::Plain
                           << QStringList { u"pear"_qs, u"Apple"_qs, u"zebra"_qs, u"mango"_qs }
                           << RunOrder::Store << u"SELECT * FROM word "_qs;
    }
    void orderings()
    {
        QFETCH(int, button);
        QFETCH(OrderKey, key);
        QFETCH(QStringList, order);
        QFETCH(RunOrder, runOrder);
        QFETCH(QString, query);
        WordFixture f;
        f.addRows(sampleRows());
        f.start();
        WordList &list = f.workspace->list;
        // An earlier Ctrl+"→" (no shuffle yet: the store's order) left an order no row expects.
        list.orderByImport(OrderKey::Ctrl);
        QCOMPARE(list.runOrder(), RunOrder::ByShuffleKey);
        f.window.popupHides = 0;
        f.click(2); // zebra is current
        if (button == 0)
            list.orderAscending(key);
        else if (button == 1)
            list.orderDescending(key);
        else
            list.orderByImport(key);
        // The current index stays 2 after each ordering, so the editor shows whichever word has
        // moved onto that line.
        QCOMPARE(f.shownTexts(), order);
        QCOMPARE(list.runOrder(), runOrder);
        QCOMPARE(f.state.ListQuery, query);
        // The remembered line stays current and its word is shown.
        QCOMPARE(f.list.currentIndex(), 2);
        QCOMPARE(f.editor.text(EditorBox::Word), order.at(2));
        // popupHides was reset just before, so each ordering hides the popup exactly once.
        QCOMPARE(f.window.popupHides, 1);
        // "↓" and "↑" keep the ids; "→" renumbers in the shown order.
        if (button == 2)
            QCOMPARE(f.list.line(0).left(3), u"1  "_qs);
    }

    void shiftShufflesAnewAndCtrlRepeatsTheLastShuffle()
    {
        WordFixture f;
        QStringList words;
        // Zero padding (w00 to w39) keeps the expected list in the same order as the stored text.
        for (int i = 0; i < 40; ++i)
            words << u"w%1"_qs.arg(i, 2, 10, QChar(u'0'));
        f.addWords(words);
        f.start();
        WordList &list = f.workspace->list;
        list.orderByImport(OrderKey::Shift);
        const QStringList first = f.shownTexts();
        list.orderByImport(OrderKey::Shift);
        const QStringList second = f.shownTexts();
        // Two Shift shuffles differ from each other and from the import order, and each sort key
        // stays within 0 to 40.
        QVERIFY(first != second);
        QVERIFY(second != words);
        QCOMPARE(list.runOrder(), RunOrder::ByShuffleKey);
        QCOMPARE(f.state.ListQuery, u"SELECT * FROM word ORDER BY sort"_qs);
        for (const WordRecord &row : f.rows()) {
            QVERIFY(row.sort >= 0);
            QVERIFY(row.sort <= 40);
        }

        // Plain "→" goes back to the import order, Ctrl+"→" shows the last shuffle again.
        list.orderByImport(OrderKey::Plain);
        QCOMPARE(f.shownTexts(), words);
        list.orderByImport(OrderKey::Ctrl);
        // Ctrl replays the second shuffle, renumbered from 1, and NextWordId becomes 41.
        QCOMPARE(f.shownTexts(), second);
        QCOMPARE(f.lineTexts().first().left(3), u"1  "_qs);
        QCOMPARE(f.state.NextWordId, 41);
    }

    void orderingWithoutCurrentLineOnlySavesTheMarks()
    {
        WordFixture f;
        f.settings->setText(Setting::WordSelect, u"2"_qs);
        f.addRows(sampleRows());
        f.start();
        f.list.setSelected(3, true);
        f.list.setCurrentIndex(-1);
        f.workspace->list.orderAscending(OrderKey::Plain);
        QCOMPARE(
            f.shownTexts(), (QStringList { u"pear"_qs, u"Apple"_qs, u"zebra"_qs, u"mango"_qs }));
        QCOMPARE(f.rows().at(3).selected, qint16(1));
        QCOMPARE(f.state.ListQuery, u"Select * from word"_qs);
    }

    void marksSurviveDeletionsAndOrderings()
    {
        WordFixture f;
        f.settings->setText(Setting::WordSelect, u"2"_qs);
        f.addWords({ u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs });
        f.start();
        // Under WordSelect "2", each click marks its line.
        f.click(1); // marks b
        f.click(3); // marks d
        f.click(4); // marks e
        f.list.setCurrentIndex(0);
        f.workspace->list.keyReleased(ListKey::Delete);
        f.list.setCurrentIndex(0);
        f.workspace->list.keyReleased(ListKey::Delete);
        QCOMPARE(f.storedWords(), (QStringList { u"c"_qs, u"d"_qs, u"e"_qs }));
        f.workspace->list.orderDescending(OrderKey::Plain);
        QCOMPARE(f.shownTexts(), (QStringList { u"e"_qs, u"d"_qs, u"c"_qs }));
        // The Del key selects the new current line (c), the clicks marked d and e.
        QCOMPARE(f.list.selectedIndexes(), (QList<int> { 0, 1, 2 }));
        QList<qint16> stored;
        for (const WordRecord &row : f.rows())
            stored << row.selected;
        // All three remaining rows are stored as marked.
        QCOMPARE(stored, (QList<qint16> { 1, 1, 1 }));
    }

    void refillUnderAllWordsShowsNoStoredMarks()
    {
        WordFixture f;
        QList<WordRecord> rows = sampleRows();
        // All four rows start marked in the store.
        for (WordRecord &row : rows)
            row.selected = 1;
        f.addRows(rows);
        f.start();
        f.list.setCurrentIndex(3);
        f.workspace->list.orderAscending(OrderKey::Plain);
        // The refill selects only the current line, while the stored marks stay 1.
        QCOMPARE(f.list.selectedIndexes(), QList<int> { 3 });
        // Under "all words" the list's marks are never written.
        for (const WordRecord &row : f.rows())
            QCOMPARE(row.selected, qint16(1));
    }

    void displayOptionShowsMeaningsAndKeepsTheEditorWord()
    {
        WordFixture f;
        f.addRows(sampleRows());
        f.start();
        f.workspace->list.orderAscending(OrderKey::Plain); // Apple mango pear zebra
        f.click(2); // pear
        f.editor.setText(EditorBox::Meaning, u"梨子"_qs);
        // DispMode "2" shows meanings; the queued Yes answers the question about pear's unsaved
        // meaning, so "梨子" is saved before the refill.
        f.settings->setText(Setting::DispMode, u"2"_qs);
        f.prompt.queueAnswer(PromptAnswer::Yes);
        f.workspace->list.displayOptionChanged();

        QCOMPARE(f.prompt.questions().size(), 1);
        QCOMPARE(f.lineTexts(),
            (QStringList { u"1  梨子"_qs, u"2  苹果"_qs, u"3  斑马"_qs, u"4  芒果"_qs }));
        // The editor still shows pear, now on its store-order line.
        QCOMPARE(f.list.currentIndex(), 0);
        QCOMPARE(f.state.EditorIndex, 0);
        QCOMPARE(f.editor.text(EditorBox::Word), u"pear"_qs);
        f.editor.setText(EditorBox::Meaning, u"又改"_qs);
        // modify() writes to pear's row only, which shows that the editor index points at the
        // right row.
        f.workspace->editor.modify();
        QCOMPARE(f.rows().first().mean, u"又改"_qs);
        QCOMPARE(f.rows().at(1).mean, u"苹果"_qs);

        f.settings->setText(Setting::DispMode, u"3"_qs);
        f.workspace->list.displayOptionChanged();
        // DispMode "3" shows word=meaning.
        QCOMPARE(f.lineTexts().at(1), u"2  Apple=苹果"_qs);

        // While list events are suppressed the option change does nothing.
        f.state.ListEventsSuppressed = true;
        f.settings->setText(Setting::DispMode, u"1"_qs);
        f.workspace->list.displayOptionChanged();
        QCOMPARE(f.lineTexts().at(1), u"2  Apple=苹果"_qs);
    }

    void wordFilterToMarkedShowsStoredMarks()
    {
        WordFixture f;
        QList<WordRecord> rows = sampleRows();
        rows[2].selected = 1;
        f.addRows(rows);
        f.start();
        f.settings->setText(Setting::WordSelect, u"3"_qs);
        // Switching to "3" shows the stored mark on zebra as a selection without asking anything.
        f.workspace->list.wordFilterChanged();
        QCOMPARE(f.list.selectedIndexes(), QList<int> { 2 });
        QVERIFY(f.prompt.questions().isEmpty());
    }

    void wordFilterToAllWordsAsksAboutTheMarks_data()
    {
        QTest::addColumn<bool>("clear");
        QTest::newRow("yes clears every mark") << true;
        QTest::newRow("no saves the shown marks") << false;
    }
    void wordFilterToAllWordsAsksAboutTheMarks()
    {
        QFETCH(bool, clear);
        WordFixture f;
        f.settings->setText(Setting::WordSelect, u"2"_qs);
        QList<WordRecord> rows = sampleRows();
        rows[0].selected = 1;
        f.addRows(rows);
        f.start();
        f.click(2);
        f.settings->setText(Setting::WordSelect, u"1"_qs);
        f.prompt.queueAnswer(clear ? PromptAnswer::Yes : PromptAnswer::No);
        // Leaving the marked view for all words asks whether to clear every mark.
        f.workspace->list.wordFilterChanged();

        QCOMPARE(f.prompt.last()->text, u"是否清除所有选择标记？"_qs);
        QCOMPARE(f.prompt.last()->title, u"确认"_qs);
        QList<qint16> stored;
        for (const WordRecord &row : f.rows())
            stored << row.selected;
        // Yes sets all four marks to 0, and No stores the marks that were shown, on pear and
        // zebra; either way the list then selects only the current line.
        QCOMPARE(stored, clear ? (QList<qint16> { 0, 0, 0, 0 }) : (QList<qint16> { 1, 0, 1, 0 }));
        QCOMPARE(f.list.selectedIndexes(), QList<int> { 2 });
    }

    void keysInTheList()
    {
        WordFixture f;
        f.addWords({ u"apple"_qs, u"pear"_qs });
        f.start();
        f.list.setCurrentIndex(1);
        f.workspace->list.keyReleased(ListKey::Down);
        QCOMPARE(f.editor.text(EditorBox::Word), u"pear"_qs);
        QCOMPARE(f.window.chooserOpened, 0);
        f.workspace->list.keyReleased(ListKey::Enter);
        QCOMPARE(f.window.chooserOpened, 1);

        // Delete removes the current word, pear; apple becomes current, selected and shown.
        f.workspace->list.keyReleased(ListKey::Delete);
        QCOMPARE(f.lineTexts(), QStringList { u"1  apple"_qs });
        QCOMPARE(f.editor.text(EditorBox::Word), u"apple"_qs);
        QVERIFY(f.list.isSelected(0));

        // The last word deleted leaves the editor empty, and empty boxes are no edit.
        f.workspace->list.keyReleased(ListKey::Delete);
        QCOMPARE(f.list.count(), 0);
        // After the last delete every editor box is empty and EditorDirty stays false.
        for (int box = 0; box < EditorBoxCount; ++box)
            QCOMPARE(f.editor.text(EditorBox(box)), QString());
        QVERIFY(!f.state.EditorDirty);
    }

    void deleteAll_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("ok") << true;
        QTest::newRow("cancel") << false;
    }
    void deleteAll()
    {
        QFETCH(bool, confirm);
        WordFixture f;
        f.addWords({ u"apple"_qs, u"pear"_qs });
        f.start();
        // Ok removes every row, empties the list and editor, and resets NextWordId to 1; Cancel
        // keeps both words, and NextWordId stays 3.
        f.prompt.queueAnswer(confirm ? PromptAnswer::Ok : PromptAnswer::Cancel);
        f.workspace->list.deleteAll();
        QCOMPARE(f.prompt.last()->text, u"真的要删除全部单词吗？"_qs);
        QCOMPARE(f.prompt.last()->title, u"确认"_qs);
        QCOMPARE(f.prompt.last()->buttons, PromptButtons::OkCancel);
        QCOMPARE(f.rows().size(), confirm ? 0 : 2);
        QCOMPARE(f.list.count(), confirm ? 0 : 2);
        QCOMPARE(f.state.NextWordId, confirm ? 1 : 3);
        // The word shown goes with the others.
        QCOMPARE(f.editor.text(EditorBox::Word), confirm ? QString() : u"apple"_qs);
        QVERIFY(!f.state.EditorDirty);
    }

    void wordsWithQuotesAndKeywordsAreStoredAndFoundAsTyped()
    {
        WordFixture f;
        // Quotes, a percent sign, SQL keywords and a comma are stored and loaded back exactly as
        // typed; a typed comma stays a comma.
        const QStringList words = { u"it's"_qs, u"50%"_qs, u"DROP TABLE word;"_qs,
            u"a_b' OR '1'='1"_qs, u"back,slash"_qs };
        f.start();
        for (const QString &word : words) {
            f.editor.setText(EditorBox::Word, word);
            f.workspace->editor.addNew();
        }
        QCOMPARE(f.storedWords(), words);
        // "→" puts the words in import order, so line i holds words[i].
        f.workspace->list.orderByImport(OrderKey::Plain);
        for (int i = 0; i < words.size(); ++i) {
            f.list.setCurrentIndex(i);
            f.workspace->editor.LoadWordIntoEditor();
            QCOMPARE(f.editor.text(EditorBox::Word), words.at(i));
        }
    }
};

QTEST_GUILESS_MAIN(WordListTest)
#include "test_word_list.moc"

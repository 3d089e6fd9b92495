/*
 * Tests RecordStore and its RecordSet cursors against store files created fresh in a temporary
 * directory for each test. Each test creates a store with RecordStore::create, opens it, seeds
 * rows through execute, then reads or edits through openRecordSet. It checks both the results and
 * the exact text left in errorMessage. Cursor calls are driven in the order the callers use them:
 * setField edits stay pending until the cursor moves on, AddNew or Update is called, or the set is
 * released or destroyed. fileHash and column let tests prove that a failed operation left the file
 * byte-for-byte unchanged, and compare one column's values in row order.
 */
#include "store/RecordStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Holds both a double and a single quote. Tests also check that no error message ever contains it.
const QString password = QStringLiteral("pw-Tq83\"x'1");
// The exact message expected from every write attempted on a store opened from a read-only file.
// readOnlyFileReadsButRefusesChanges compares against it three times.
const QString readOnlyText = QStringLiteral("不能更新。数据库或对象为只读。");

// Returns the SHA-256 of the whole file, or an empty array when the file cannot be opened, so a
// missing file compares equal to itself before and after an operation.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Collects the named column as text from the set's current row up to Eof, advancing with MoveNext.
// It leaves the set at Eof, so a caller that needs the rows again must call MoveFirst first.
QStringList column(RecordSet &set, const QString &name)
{
    QStringList values;
    while (!set.Eof()) {
        values.append(set.text(name));
        set.MoveNext();
    }
    return values;
}

} // namespace

class RecordStoreTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // Each kind maps to its own file name inside the per-test directory, so stores of different
    // kinds in one test never share a file.
    QString path(StoreKind kind) const { return m_dir->filePath(storeFileName(kind)); }

    // A fresh store of that kind, opened.
    void openNew(RecordStore &store, StoreKind kind)
    {
        // A failing QVERIFY2 returns only from this helper. The test is already marked failed, but
        // its caller keeps running against an unopened store.
        QString error;
        QVERIFY2(RecordStore::create(path(kind), password, kind, &error), qPrintable(error));
        QVERIFY2(store.open(path(kind), password), qPrintable(store.errorMessage()));
    }

    void addWord(RecordStore &store, int id, const QString &word)
    {
        // Values are bound, not spliced into the SQL. mean is derived from the word, e.g. "apple"
        // is stored with mean "apple-m", which readOnlyFileReadsButRefusesChanges reads back.
        QVERIFY2(store.execute(QStringLiteral("INSERT INTO word (id, word, mean) VALUES (?, ?, ?)"),
                     { id, word, word + QStringLiteral("-m") }),
            qPrintable(store.errorMessage()));
    }

    // If the query fails, the single "<error>" entry makes the caller's comparison fail visibly
    // instead of matching an empty list. A successful call also clears errorMessage, which
    // badStatementsAreReported relies on.
    QStringList words(RecordStore &store, const QString &sql = QStringLiteral("Select * from word"))
    {
        auto set = store.openRecordSet(sql);
        return set ? column(*set, QStringLiteral("word"))
                   : QStringList { QStringLiteral("<error>") };
    }

private Q_SLOTS:
    // Runs before every test function and every data row. Replacing the pointer destroys the
    // previous QTemporaryDir, which removes it, so no test sees another's files.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // One row per table. Sample files hold four tables. Only maindir starts with a row; every
    // other table starts empty.
    void createMakesEachKindWithItsTables_data()
    {
        QTest::addColumn<StoreKind>("kind");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<int>("rows");
        QTest::newRow("word") << StoreKind::Word << "word.mdb"
                              << "word"
                              << QStringList { "id", "word", "mean", "sample", "wordsound",
                                     "meansound", "samplesound", "samplesoundcn", "starttime",
                                     "endtime", "matchclass", "selected", "sort", "phonetic" }
                              << 0;
        QTest::newRow("book") << StoreKind::Sample << "sample.mdb"
                              << "book" << QStringList { "id", "name", "NoSearch" } << 0;
        QTest::newRow("ludra") << StoreKind::Sample << "sample.mdb"
                               << "ludra"
                               << QStringList { "id", "book", "sentence", "starttime", "endtime",
                                      "file" }
                               << 0;
        QTest::newRow("longman") << StoreKind::Sample << "sample.mdb"
                                 << "longman" << QStringList { "word", "sentence", "soundfile" }
                                 << 0;
        QTest::newRow("maindir has its one row") << StoreKind::Sample << "sample.mdb"
                                                 << "maindir" << QStringList { "maindir" } << 1;
        QTest::newRow("MemWord") << StoreKind::MemAid << "MemAid.mdb"
                                 << "MemWord" << QStringList { "word", "Memorization", "RootNo" }
                                 << 0;
        QTest::newRow("MemRoot") << StoreKind::MemAid << "MemAid.mdb"
                                 << "MemRoot" << QStringList { "Rootno", "Root", "RootChinese" }
                                 << 0;
    }

    void createMakesEachKindWithItsTables()
    {
        QFETCH(StoreKind, kind);
        QFETCH(QString, fileName);
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        QFETCH(int, rows);
        // Checks the file-name mapping first, so a wrong name fails here rather than as a
        // confusing open error.
        QCOMPARE(storeFileName(kind), fileName);
        RecordStore store;
        openNew(store, kind);
        auto set = store.openRecordSet(QStringLiteral("Select * from ") + table);
        QVERIFY2(set, qPrintable(store.errorMessage()));
        QCOMPARE(set->columnNames(), columns);
        QCOMPARE(set->RecordCount(), rows);
        // Every freshly created table read with "Select *" must be editable, unlike the aggregate
        // and join sets in readOnlyQueries.
        QVERIFY(set->isEditable());
    }

    void createRefusesExistingFileAndEmptyPassword()
    {
        const QString file = path(StoreKind::Word);
        QString error;
        // An empty password is refused before anything is written: the file must not exist
        // afterwards.
        QVERIFY(!RecordStore::create(file, QString(), StoreKind::Word, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(file));

        // The inner block below destroys the store before hashing, so its row is written and the
        // file is closed.
        QVERIFY(RecordStore::create(file, password, StoreKind::Word, &error));
        {
            RecordStore store;
            QVERIFY(store.open(file, password));
            addWord(store, 1, QStringLiteral("kept"));
        }
        const QByteArray before = fileHash(file);
        // The second create asks for a different kind over the same path. The message names the
        // path, and the hash proves the existing data was left untouched.
        QVERIFY(!RecordStore::create(file, password, StoreKind::Sample, &error));
        QCOMPARE(error, QStringLiteral("文件 '%1' 已存在。").arg(file));
        QCOMPARE(fileHash(file), before);
    }

    void dataSurvivesReopenAndFileIsEncrypted()
    {
        // A marker unlikely to occur by chance in the file, so finding its UTF-8 bytes would mean
        // the row was written in the clear.
        const QString marker = QStringLiteral("zanzibarquokka");
        {
            RecordStore store;
            openNew(store, StoreKind::Word);
            addWord(store, 1, marker);
            addWord(store, 2, QStringLiteral("second"));
        }
        QFile raw(path(StoreKind::Word));
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        // The plain SQLite header must not appear, and neither must the marker.
        QVERIFY(!bytes.startsWith("SQLite format 3"));
        QVERIFY(!bytes.contains(marker.toUtf8()));
        // After close, any write-ahead log must be gone or empty. Otherwise the marker could sit
        // only in the log and the checks above would prove nothing about the main file.
        QVERIFY(!QFile::exists(path(StoreKind::Word) + QStringLiteral("-wal"))
            || QFileInfo(path(StoreKind::Word) + QStringLiteral("-wal")).size() == 0);

        RecordStore store;
        QVERIFY(store.open(path(StoreKind::Word), password));
        QCOMPARE(store.filePath(), path(StoreKind::Word));
        QCOMPARE(words(store), (QStringList { marker, QStringLiteral("second") }));
    }

    // Wrong password, text file and empty file all share one message, so a caller cannot tell a
    // bad password from a file that is not a database.
    void openFailsWithClearMessage_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << "missing"
                                      << "找不到文件 '%1'。";
        QTest::newRow("wrong password") << "wrong password"
                                        << "不是有效的密码，或文件不是有效的数据库 '%1'。";
        QTest::newRow("text file") << "text"
                                   << "不是有效的密码，或文件不是有效的数据库 '%1'。";
        QTest::newRow("empty file") << "empty"
                                    << "不是有效的密码，或文件不是有效的数据库 '%1'。";
        QTest::newRow("folder")
            << "folder"
            << "不能打开文件 '%1'。它已经被别的程序以独占方式打开，或没有查看数据的权限。";
    }

    void openFailsWithClearMessage()
    {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        const QString file = path(StoreKind::Word);
        // The "missing" row needs no setup: the file simply never exists.
        if (setup == u"wrong password") {
            RecordStore store;
            openNew(store, StoreKind::Word);
            addWord(store, 1, QStringLiteral("apple"));
        } else if (setup == u"text" || setup == u"empty") {
            QFile text(file);
            QVERIFY(text.open(QIODevice::WriteOnly));
            // Opening WriteOnly creates the file, so the "empty" row leaves a zero-length file.
            // The text row is 18 bytes repeated 300 times, giving 5400 bytes of plain text.
            if (setup == u"text")
                text.write(QByteArray("id,word\r\n1,apple\r\n").repeated(300));
        } else if (setup == u"folder") {
            QVERIFY(QDir(m_dir->path()).mkdir(storeFileName(StoreKind::Word)));
        }
        // Snapshots the directory listing and the file hash, so the checks after the failed open
        // can prove it created no side files and changed no bytes.
        const QStringList filesBefore
            = QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
        const QByteArray before = fileHash(file);

        RecordStore store;
        QVERIFY(!store.open(
            file, setup == u"wrong password" ? QStringLiteral("not-the-password") : password));
        QVERIFY(!store.isOpen());
        QCOMPARE(store.errorMessage(), message.arg(file));
        // The error text must never echo the password.
        QVERIFY(!store.errorMessage().contains(password));
        // A store whose open failed must refuse queries rather than run them on nothing.
        QVERIFY(!store.openRecordSet(QStringLiteral("Select * from word")));

        // Nothing made, nothing changed.
        QCOMPARE(
            QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), filesBefore);
        QCOMPARE(fileHash(file), before);
    }

    // Every row except the ORDER BY ones expects the rows in the order they were added. Index
    // ranges, an ordered subquery, the words "order by" inside a string literal, a trailing
    // comment, and an expression column must not change that order.
    void rowsWithoutOrderingComeInOrderAdded_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("expected");
        const QStringList added { "pear", "fig", "banana", "Cherry" };
        QTest::newRow("all") << "Select * from word" << QVariantList {} << added;
        // The bound 0 makes every id pass, so only the row order is under test.
        QTest::newRow("indexed id range")
            << "Select * from word where id > ?" << QVariantList { 0 } << added;
        QTest::newRow("indexed word range")
            << "Select * from word where word >= ?" << QVariantList { "a" } << added;
        QTest::newRow("ordered subquery")
            << "Select * from word where id in (select id from word order by id desc)"
            << QVariantList {} << added;
        QTest::newRow("ordering words in a literal")
            << "Select * from word where mean <> 'x order by word'" << QVariantList {} << added;
        QTest::newRow("trailing comment and semicolon")
            << "Select * from word  where id > 0; -- newest last" << QVariantList {} << added;
        // limit keeps the first two rows in adding order: pear and fig.
        QTest::newRow("limit") << "select word from word where id > ? limit 2" << QVariantList { 0 }
                               << QStringList { "pear", "fig" };
        QTest::newRow("expression column, read-only")
            << "select word, id * 2 as twice from word where id > ?" << QVariantList { 0 } << added;
        // Sorting ignores case, so Cherry falls between banana and fig.
        QTest::newRow("order by ignores case")
            << "SELECT * FROM word ORDER BY word" << QVariantList {}
            << QStringList { "banana", "Cherry", "fig", "pear" };
        // The alias "mean" names id, so sorting is by id: banana 5, fig 20, Cherry 25, pear 30.
        QTest::newRow("ordering by a column alias")
            << "select word, id as mean from word order by mean" << QVariantList {}
            << QStringList { "banana", "fig", "Cherry", "pear" };
        QTest::newRow("order by desc") << "SELECT * FROM word ORDER BY word DESC" << QVariantList {}
                                       << QStringList { "pear", "fig", "Cherry", "banana" };
    }

    void rowsWithoutOrderingComeInOrderAdded()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        QFETCH(QStringList, expected);
        RecordStore store;
        openNew(store, StoreKind::Word);
        // Ids and words deliberately out of step with the order of adding, and a gap left
        // by a delete, so neither index order nor rowid reuse could pass for it.
        addWord(store, 30, QStringLiteral("pear"));
        addWord(store, 10, QStringLiteral("apple"));
        addWord(store, 20, QStringLiteral("fig"));
        // Removing apple (id 10) leaves a gap, so later inserts cannot line up with either ids or
        // rowids. The adding order is pear, fig, banana, Cherry.
        QVERIFY(store.execute(QStringLiteral("DELETE FROM word WHERE word = ?"), { "apple" }));
        addWord(store, 5, QStringLiteral("banana"));
        addWord(store, 25, QStringLiteral("Cherry"));

        auto set = store.openRecordSet(sql, values);
        QVERIFY2(set, qPrintable(store.errorMessage()));
        // RecordCount is known as soon as the set opens, before any row has been walked.
        QCOMPARE(set->RecordCount(), expected.size());
        QCOMPARE(column(*set, QStringLiteral("word")), expected);
    }

    void readOnlyQueries()
    {
        RecordStore store;
        openNew(store, StoreKind::Sample);
        QVERIFY(store.execute(
            QStringLiteral("INSERT INTO book (name) VALUES (?), (?)"), { "L1", "L2" }));
        QVERIFY(store.execute(QStringLiteral("INSERT INTO ludra (book, sentence) VALUES (1, 'a'), "
                                             "(1, 'b'), (2, 'c')")));

        // An aggregate set: the single row's field is found as "N" though the alias is "n", so
        // field names ignore case.
        auto count = store.openRecordSet(
            QStringLiteral("Select count(*) as n from ludra where book=?"), { 1 });
        QVERIFY(count);
        QCOMPARE(count->RecordCount(), 1);
        QCOMPARE(count->Fields(QStringLiteral("N")).toInt(), 2);
        QVERIFY(!count->isEditable());
        // Writing a computed column is refused with the non-updatable-query message, not silently
        // dropped.
        QVERIFY(!count->setField(QStringLiteral("n"), 5));
        QCOMPARE(store.errorMessage(), QStringLiteral("操作必须使用一个可更新的查询。"));

        // Matches "l2" against the stored "L2", so joined text comparisons also ignore case. This
        // relies on L1 and L2 receiving ids 1 and 2, to match the ludra rows above.
        auto joined = store.openRecordSet(
            QStringLiteral("Select ludra.sentence, book.name from ludra, book where ludra.book = "
                           "book.id and book.name = ?"),
            { "l2" });
        QVERIFY(joined);
        QCOMPARE(joined->RecordCount(), 1);
        QCOMPARE(joined->text(QStringLiteral("sentence")), QStringLiteral("c"));
        QVERIFY(!joined->isEditable());
        // Delete and AddNew on a join are refused just like setField.
        QVERIFY(!joined->Delete());
        QVERIFY(!joined->AddNew());
    }

    void fieldsByNameAndEmptySets()
    {
        RecordStore store;
        openNew(store, StoreKind::Word);
        QVERIFY(store.execute(QStringLiteral("INSERT INTO word (id, word) VALUES (1, 'solo')")));
        auto set = store.openRecordSet(QStringLiteral("Select * from word"));
        QVERIFY(set);
        // A successful lookup by a differently cased name leaves errorMessage empty.
        QCOMPARE(set->Fields(QStringLiteral("WORD")).toString(), QStringLiteral("solo"));
        QVERIFY(store.errorMessage().isEmpty());
        // Unset text reads empty; unset numbers are 0, never absent.
        QVERIFY(!set->Fields(QStringLiteral("mean")).isValid());
        QCOMPARE(set->text(QStringLiteral("mean")), QString());
        for (const char *number : { "starttime", "endtime", "matchclass", "selected", "sort" }) {
            const QVariant value = set->Fields(QString::fromLatin1(number));
            QVERIFY2(value.isValid() && value.toDouble() == 0, number);
        }

        // An unknown column gives an invalid value and a message naming the column. text() reads
        // empty, and writing it fails.
        QVERIFY(!set->Fields(QStringLiteral("nosuch")).isValid());
        QVERIFY(store.errorMessage().contains(QStringLiteral("nosuch")));
        QCOMPARE(set->text(QStringLiteral("nosuch")), QString());
        QVERIFY(!set->setField(QStringLiteral("nosuch"), 1));

        // No row has id 99. The set opens at Eof, Fields fails and leaves a message, and both
        // moves are refused.
        auto empty = store.openRecordSet(QStringLiteral("Select * from word where id = ?"), { 99 });
        QVERIFY(empty);
        QCOMPARE(empty->RecordCount(), 0);
        QVERIFY(empty->Eof());
        QVERIFY(!empty->Fields(QStringLiteral("word")).isValid());
        QVERIFY(!store.errorMessage().isEmpty());
        QVERIFY(!empty->MoveNext());
        QVERIFY(!empty->MoveLast());
    }

    void changeIsSavedWhenCursorMovesOn_data()
    {
        QTest::addColumn<QString>("how");
        // Each row names one way to leave the edited first row. All of them must write the pending
        // edits.
        QTest::newRow("MoveNext") << "MoveNext";
        QTest::newRow("Move(1)") << "Move";
        QTest::newRow("MoveLast") << "MoveLast";
        QTest::newRow("release") << "release";
        QTest::newRow("destructor") << "destructor";
    }

    void changeIsSavedWhenCursorMovesOn()
    {
        QFETCH(QString, how);
        RecordStore store;
        openNew(store, StoreKind::Word);
        for (int id = 1; id <= 3; ++id)
            addWord(store, id, QStringLiteral("w%1").arg(id));
        auto set = store.openRecordSet(QStringLiteral("Select * from word"));
        QVERIFY(set);
        // The edits stay pending on row 1 until one of the exits below runs.
        QVERIFY(set->setField(QStringLiteral("mean"), QStringLiteral("changed")));
        QVERIFY(set->setField(QStringLiteral("selected"), 1));
        QCOMPARE(
            set->text(QStringLiteral("mean")), QStringLiteral("changed")); // pending reads back
        if (how == u"MoveNext")
            QVERIFY(set->MoveNext());
        else if (how == u"Move")
            QVERIFY(set->Move(1));
        else if (how == u"MoveLast")
            QVERIFY(set->MoveLast());
        else if (how == u"release")
            set->release();
        else
            set.reset();

        // A fresh set proves row 1 was written. The second query proves that only one row took the
        // change, so moving on did not copy the edits onto the next row.
        auto check = store.openRecordSet(QStringLiteral("Select * from word where id = ?"), { 1 });
        QVERIFY(check);
        QCOMPARE(check->text(QStringLiteral("mean")), QStringLiteral("changed"));
        QCOMPARE(check->Fields(QStringLiteral("selected")).toInt(), 1);
        auto others = store.openRecordSet(
            QStringLiteral("Select * from word where mean = ?"), { "changed" });
        QCOMPARE(others->RecordCount(), 1);
    }

    void renumberingWalkSetsEveryRow()
    {
        // The list refill: walk all rows in order, give each the next id, save by moving on.
        RecordStore store;
        openNew(store, StoreKind::Word);
        // Id 7 appears twice and the ids are out of order. Rewriting id while walking must neither
        // reorder nor revisit rows, so the result is 1 to 4 in adding order.
        for (int id : { 7, 7, 3, 12 })
            addWord(store, id, QStringLiteral("w%1").arg(id));
        auto set = store.openRecordSet(QStringLiteral("Select * from word"));
        int next = 1;
        while (!set->Eof()) {
            QVERIFY(set->setField(QStringLiteral("id"), next++));
            QVERIFY(set->MoveNext());
        }
        // release writes the last row's pending id, since MoveNext only went past the final row to
        // Eof.
        set->release();
        auto check = store.openRecordSet(QStringLiteral("Select * from word"));
        QCOMPARE(column(*check, QStringLiteral("id")), (QStringList { "1", "2", "3", "4" }));
    }

    void addNewIsSavedByUpdateOrNextAddNew()
    {
        RecordStore store;
        openNew(store, StoreKind::Sample);
        auto set = store.openRecordSet(QStringLiteral("Select * from book"));
        QVERIFY(set);
        // RecordCount includes the pending new row, so it reads 1 before Update has saved it.
        QVERIFY(set->AddNew());
        QVERIFY(set->setField(QStringLiteral("name"), QStringLiteral("Lesson One")));
        QCOMPARE(set->RecordCount(), 1);
        QVERIFY(set->Update());
        // The saved row reads back with its autonumber and defaults.
        const qlonglong firstId = set->Fields(QStringLiteral("id")).toLongLong();
        QVERIFY(firstId > 0);
        QCOMPARE(set->Fields(QStringLiteral("NoSearch")).toInt(), 0);
        QVERIFY(set->Fields(QStringLiteral("NoSearch")).isValid());

        // Each AddNew first saves the row still pending, so Lesson Two is saved here and Lesson
        // Three by release.
        QVERIFY(set->AddNew());
        QVERIFY(set->setField(QStringLiteral("name"), QStringLiteral("Lesson Two")));
        QVERIFY(set->AddNew()); // saves Lesson Two
        QVERIFY(set->setField(QStringLiteral("name"), QStringLiteral("Lesson Three")));
        QCOMPARE(set->RecordCount(), 3);
        set->release(); // saves Lesson Three

        auto check = store.openRecordSet(QStringLiteral("Select * from book"));
        QCOMPARE(column(*check, QStringLiteral("name")),
            (QStringList { "Lesson One", "Lesson Two", "Lesson Three" }));
        // column left the set at Eof, so MoveFirst is needed before the id can be read.
        QVERIFY(check->MoveFirst());
        QCOMPARE(check->Fields(QStringLiteral("id")).toLongLong(), firstId);

        // The key is the store's: not writable, and never handed out twice.
        QVERIFY(check->MoveLast());
        const qlonglong lastId = check->Fields(QStringLiteral("id")).toLongLong();
        // book ids are assigned by the store and cannot be set, although word.id was writable in
        // earlier tests.
        QVERIFY(!check->setField(QStringLiteral("id"), 99));
        QVERIFY(check->Delete());
        QVERIFY(check->AddNew());
        QVERIFY(check->setField(QStringLiteral("name"), QStringLiteral("Lesson Four")));
        QVERIFY(check->Update());
        // The new id must exceed the deleted last id, so ids are not reused after a delete.
        QVERIFY(check->Fields(QStringLiteral("id")).toLongLong() > lastId);

        // A cancelled AddNew leaves nothing behind.
        QVERIFY(check->AddNew());
        QVERIFY(check->setField(QStringLiteral("name"), QStringLiteral("never")));
        // CancelUpdate drops the pending new row, so release has nothing to save.
        check->CancelUpdate();
        check->release();
        auto names = store.openRecordSet(QStringLiteral("Select * from book"));
        QCOMPARE(column(*names, QStringLiteral("name")),
            (QStringList { "Lesson One", "Lesson Two", "Lesson Four" }));
    }

    void deleteAndMoves()
    {
        RecordStore store;
        openNew(store, StoreKind::Word);
        for (int id = 1; id <= 5; ++id)
            addWord(store, id, QStringLiteral("w%1").arg(id));
        auto set = store.openRecordSet(QStringLiteral("Select * from word"));
        // Move(2) from the first row lands on the third, w3.
        QVERIFY(set->Move(2));
        QCOMPARE(set->text(QStringLiteral("word")), QStringLiteral("w3"));
        // After Delete the cursor stays on the deleted row: it is not Eof, fields read as invalid,
        // and the count drops from 5 to 4.
        QVERIFY(set->Delete());
        QVERIFY(!set->Eof());
        QVERIFY(!set->Fields(QStringLiteral("word")).isValid()); // on the deleted row
        QCOMPARE(set->RecordCount(), 4);
        QVERIFY(set->MoveNext());
        QCOMPARE(set->text(QStringLiteral("word")), QStringLiteral("w4"));
        // The remaining rows are w1, w2, w4, w5. Two back from w4 is w1.
        QVERIFY(set->Move(-2));
        QCOMPARE(set->text(QStringLiteral("word")), QStringLiteral("w1"));
        QVERIFY(!set->Move(-1)); // before the first row: refused, cursor kept
        QCOMPARE(set->text(QStringLiteral("word")), QStringLiteral("w1"));
        QVERIFY(set->MoveLast());
        QCOMPARE(set->text(QStringLiteral("word")), QStringLiteral("w5"));
        QVERIFY(set->MoveNext());
        QVERIFY(set->Eof());
        // MoveNext from Eof fails with the no-current-record message.
        QVERIFY(!set->MoveNext());
        QCOMPARE(store.errorMessage(),
            QStringLiteral(
                "BOF 或 EOF "
                "中有一个是“真”，或者当前的记录已被删除，所需的操作要求一个当前的记录。"));
        QVERIFY(set->MoveFirst());
        // Moving past the end lands on Eof and counts as success, unlike moving before the first
        // row.
        QVERIFY(set->Move(10)); // past the end is Eof, not an error
        QVERIFY(set->Eof());
        set->release();
        QCOMPARE(words(store), (QStringList { "w1", "w2", "w4", "w5" }));

        // Deleting every row of a query the way the callers do.
        auto some = store.openRecordSet(QStringLiteral("Select * from word where id <> ?"), { 4 });
        // Delete then MoveNext on each row empties the query. Only id 4, which the query excluded,
        // survives.
        while (!some->Eof()) {
            QVERIFY(some->Delete());
            QVERIFY(some->MoveNext());
        }
        some->release();
        QCOMPARE(words(store), QStringList { "w4" });
    }

    void textComparisonIgnoresCase_data()
    {
        QTest::addColumn<StoreKind>("kind");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("expected");
        // Each row searches a word column of one kind with a bound value of different case, using
        // = or LIKE.
        QTest::newRow("word =") << StoreKind::Word << "Select * from word where word = ?"
                                << "APPLE" << QStringList { "apple" };
        QTest::newRow("word LIKE prefix")
            << StoreKind::Word << "Select * from word where word like ?"
            << "AP%" << QStringList { "apple", "Apricot" };
        QTest::newRow("word LIKE inside")
            << StoreKind::Word << "Select * from word where word like ?"
            << "%PPL%" << QStringList { "apple", "pineapples" };
        QTest::newRow("longman =") << StoreKind::Sample << "Select * from longman where word = ?"
                                   << "Apple" << QStringList { "apple" };
        QTest::newRow("MemWord =") << StoreKind::MemAid << "Select * from MemWord where word = ?"
                                   << "Biology" << QStringList { "biology" };
    }

    void textComparisonIgnoresCase()
    {
        QFETCH(StoreKind, kind);
        QFETCH(QString, sql);
        QFETCH(QString, value);
        QFETCH(QStringList, expected);
        RecordStore store;
        openNew(store, kind);
        // The word column under test lives in a different table for each kind: longman for Sample,
        // MemWord for MemAid.
        const QString table = kind == StoreKind::Word ? QStringLiteral("word")
            : kind == StoreKind::Sample               ? QStringLiteral("longman")
                                                      : QStringLiteral("MemWord");
        // The same four words go into every kind's table, so each row's expected list depends only
        // on the comparison.
        for (const char *word : { "apple", "Apricot", "biology", "pineapples" }) {
            QVERIFY(store.execute(QStringLiteral("INSERT INTO %1 (word) VALUES (?)").arg(table),
                { QString::fromLatin1(word) }));
        }
        auto set = store.openRecordSet(sql, { value });
        QVERIFY2(set, qPrintable(store.errorMessage()));
        QCOMPARE(column(*set, QStringLiteral("word")), expected);
    }

    void awkwardTextIsStoredAndFoundByValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("double quote") << "say \"hi\"";
        QTest::newRow("single quote") << "o'clock";
        QTest::newRow("backslash") << "C:\\voice\\a.wav";
        QTest::newRow("percent and underscore") << "100%_sure";
        QTest::newRow("SQL keywords") << "x'); DROP TABLE word; --";
        QTest::newRow("Chinese") << "苹果 n.";
    }

    void awkwardTextIsStoredAndFoundByValue()
    {
        QFETCH(QString, text);
        RecordStore store;
        openNew(store, StoreKind::Word);
        addWord(store, 1, QStringLiteral("plain"));
        {
            auto set = store.openRecordSet(QStringLiteral("Select * from word"));
            QVERIFY(set->AddNew());
            QVERIFY(set->setField(QStringLiteral("id"), 2));
            QVERIFY(set->setField(QStringLiteral("word"), text));
            QVERIFY(set->Update());
        }
        auto found
            = store.openRecordSet(QStringLiteral("Select * from word where word = ?"), { text });
        QVERIFY2(found, qPrintable(store.errorMessage()));
        QCOMPARE(found->RecordCount(), 1);
        QCOMPARE(found->text(QStringLiteral("word")), text);
        QCOMPARE(found->Fields(QStringLiteral("id")).toInt(), 2);
        // Exactly two rows remain, in adding order, so the keyword text was stored as data and ran
        // as nothing.
        QCOMPARE(words(store), (QStringList { "plain", text }));
    }

    void numbersAreConvertedForTheirColumn_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        // An invalid stored value marks a refused write. For those rows only the message is
        // checked.
        QTest::addColumn<QVariant>("stored"); // invalid: refused
        QTest::addColumn<QString>("message");
        // Numeric text is converted for a numeric column, and surrounding spaces are trimmed: "
        // 12.5 " becomes 12.5.
        QTest::newRow("numeric text") << "matchclass" << QVariant("1000") << QVariant(1000) << "";
        QTest::newRow("seconds as text")
            << "starttime" << QVariant(" 12.5 ") << QVariant(12.5) << "";
        // 2.5 rounds to the even neighbour, 2, not up to 3.
        QTest::newRow("half rounds to even") << "matchclass" << QVariant(2.5) << QVariant(2) << "";
        QTest::newRow("not a number")
            << "endtime" << QVariant("12.5s") << QVariant() << "字段 'endtime' 的数据类型不匹配。";
        // 40000 exceeds the 16-bit maximum of 32767, so the write is refused with an overflow
        // message.
        QTest::newRow("16-bit overflow")
            << "matchclass" << QVariant(40000) << QVariant() << "字段 'matchclass' 的数值溢出。";
        QTest::newRow("number into text") << "mean" << QVariant(42) << QVariant("42") << "";
    }

    void numbersAreConvertedForTheirColumn()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QVariant, stored);
        QFETCH(QString, message);
        RecordStore store;
        openNew(store, StoreKind::Word);
        addWord(store, 1, QStringLiteral("w"));
        auto set = store.openRecordSet(QStringLiteral("Select * from word"));
        // setField returns true exactly when the row expects a stored value. A successful write
        // leaves errorMessage empty.
        QCOMPARE(set->setField(column, value), stored.isValid());
        QCOMPARE(store.errorMessage(), message);
        set->release();
        if (stored.isValid()) {
            auto check = store.openRecordSet(QStringLiteral("Select * from word"));
            QCOMPARE(check->Fields(column), stored);
        }
    }

    void failedSaveKeepsCursorAndReportsWhy()
    {
        RecordStore store;
        openNew(store, StoreKind::Word);
        addWord(store, 1, QStringLiteral("a"));
        addWord(store, 2, QStringLiteral("b"));
        auto set = store.openRecordSet(QStringLiteral("Select * from word"));
        // A null starttime is accepted as a pending edit. The refusal comes only when MoveNext
        // tries to save it.
        QVERIFY(set->setField(QStringLiteral("starttime"), QVariant()));
        QVERIFY(!set->MoveNext());
        // The message names table.column. The cursor stays on row "a", so nothing moved past the
        // unsaved row.
        QCOMPARE(store.errorMessage(), QStringLiteral("字段 'word.starttime' 不能包含 Null 值。"));
        QCOMPARE(set->text(QStringLiteral("word")), QStringLiteral("a"));
        // Dropping the pending edit is what lets the next MoveNext succeed.
        set->CancelUpdate();
        QVERIFY(set->MoveNext());
        QCOMPARE(set->text(QStringLiteral("word")), QStringLiteral("b"));
    }

    void badStatementsAreReported_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("message");
        // Too few values, too many values, an unknown table, and a second statement after the
        // first are each reported with a specific message.
        QTest::newRow("missing value")
            << "Select * from word where id = ?" << QVariantList {} << "参数不足，期待是 1。";
        QTest::newRow("extra value")
            << "Select * from word" << QVariantList { 1 } << "参数过多，期待是 0。";
        QTest::newRow("no such table")
            << "Select * from nosuch" << QVariantList {} << "找不到输入表或查询 'nosuch'。";
        QTest::newRow("second statement") << "Select * from word; DROP TABLE word"
                                          << QVariantList {} << "在 SQL 语句结尾之后找到字符。";
    }

    void badStatementsAreReported()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        QFETCH(QString, message);
        RecordStore store;
        openNew(store, StoreKind::Word);
        addWord(store, 1, QStringLiteral("a"));
        QVERIFY(!store.openRecordSet(sql, values));
        QCOMPARE(store.errorMessage(), message);
        // execute must report the same message as openRecordSet for the same bad statement.
        QVERIFY(!store.execute(sql, values));
        QCOMPARE(store.errorMessage(), message);
        // The table still holds "a", so the DROP after the semicolon never ran. The successful
        // read then clears errorMessage.
        QCOMPARE(words(store), QStringList { "a" });
        QVERIFY(store.errorMessage().isEmpty());
    }

    void readOnlyFileReadsButRefusesChanges()
    {
        const QString file = path(StoreKind::Word);
        {
            RecordStore store;
            openNew(store, StoreKind::Word);
            addWord(store, 1, QStringLiteral("apple"));
        }
        // Takes away write permission, so the next open must fall back to read-only access rather
        // than fail.
        QVERIFY(
            QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const QByteArray before = fileHash(file);

        {
            RecordStore store;
            QVERIFY2(store.open(file, password), qPrintable(store.errorMessage()));
            QVERIFY(store.isReadOnly());
            // The read still works, and its comparison ignores case.
            auto set = store.openRecordSet(
                QStringLiteral("Select * from word where word = ?"), { "APPLE" });
            QVERIFY2(set, qPrintable(store.errorMessage()));
            QCOMPARE(set->text(QStringLiteral("mean")), QStringLiteral("apple-m"));
            // Every form of write fails with readOnlyText: edit, AddNew, Delete and execute.
            QVERIFY(!set->setField(QStringLiteral("mean"), QStringLiteral("x")));
            QCOMPARE(store.errorMessage(), readOnlyText);
            QVERIFY(!set->AddNew());
            QVERIFY(!set->Delete());
            QCOMPARE(store.errorMessage(), readOnlyText);
            QVERIFY(!store.execute(QStringLiteral("UPDATE word SET mean = ?"), { "x" }));
            QCOMPARE(store.errorMessage(), readOnlyText);
        }
        // The file is unchanged even after the refused writes and the close.
        QCOMPARE(fileHash(file), before);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    }

    void lockedStoreMakesWritesFailAfterTimeout()
    {
        RecordStore first;
        openNew(first, StoreKind::Sample);
        RecordStore second;
        QVERIFY(second.open(path(StoreKind::Sample), password));
        // With this short busy timeout, the blocked Update below waits that long, then reports the
        // lock instead of stalling the test.
        first.setBusyTimeout(100);

        // The second connection holds the write lock with an uncommitted insert.
        QVERIFY(second.execute(QStringLiteral("BEGIN IMMEDIATE")));
        QVERIFY(second.execute(
            QStringLiteral("INSERT INTO book (name) VALUES (?)"), { "uncommitted" }));
        // Reading goes on while the other program writes; writing waits, then fails.
        auto books = first.openRecordSet(QStringLiteral("Select * from book"));
        QVERIFY(books);
        // Reading is not blocked, and it sees only committed rows: none.
        QCOMPARE(books->RecordCount(), 0);
        QVERIFY(books->AddNew());
        QVERIFY(books->setField(QStringLiteral("name"), QStringLiteral("mine")));
        // The save fails with the locked message, but the pending new row is kept, so the same
        // Update can be retried after COMMIT.
        QVERIFY(!books->Update());
        QCOMPARE(first.errorMessage(), QStringLiteral("不能更新；当前被锁定。"));

        QVERIFY(second.execute(QStringLiteral("COMMIT")));
        QVERIFY2(books->Update(), qPrintable(first.errorMessage()));
        books->release();
        auto all = second.openRecordSet(QStringLiteral("Select * from book"));
        // The committed insert comes first and the retried row second.
        QCOMPARE(column(*all, QStringLiteral("name")), (QStringList { "uncommitted", "mine" }));
    }

    void setOutlivingItsStoreFailsCleanly()
    {
        auto store = std::make_unique<RecordStore>();
        openNew(*store, StoreKind::Word);
        addWord(*store, 1, QStringLiteral("a"));
        auto set = store->openRecordSet(QStringLiteral("Select * from word"));
        // The edit stays pending while the store is closed underneath the set.
        QVERIFY(set->setField(QStringLiteral("mean"), QStringLiteral("lost")));
        store->close();
        QVERIFY(!store->isOpen());
        // With the store closed, moving cannot save, so it fails. The message is read from the set
        // itself, since the store may be gone.
        QVERIFY(!set->MoveNext());
        QCOMPARE(set->errorMessage(), QStringLiteral("对象关闭时，不允许操作。"));
        store.reset();
        set.reset(); // must not touch the freed store
    }
};

// Generates a main function that needs no GUI. The moc include is required because the Q_OBJECT
// class is declared in this .cpp.
QTEST_GUILESS_MAIN(RecordStoreTest)
#include "test_record_store.moc"

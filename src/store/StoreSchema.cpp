#include "store/StoreSchema.h"

// Declared types and what the record set makes of a value written to them:
//   INTEGER  32-bit whole number      SMALLINT 16-bit whole number
//   DOUBLE   double precision         REAL     single precision (stored as double)
//   TEXT     always COLLATE NOCASE, so "=", LIKE and ORDER BY ignore letter case.
// Numbers the programs read as numbers are NOT NULL DEFAULT 0: a new row that leaves them
// unset reads 0. Text columns stay NULL until written; callers read NULL text as empty.
// The AUTOINCREMENT keys never hand out a number again after its row is deleted, so a
// lesson id that one program still holds in its filter cannot come back as another lesson.

QString storeFileName(StoreKind kind)
{
    switch (kind) {
    case StoreKind::Word:
        return QStringLiteral("word.mdb");
    case StoreKind::Sample:
        return QStringLiteral("sample.mdb");
    case StoreKind::MemAid:
        return QStringLiteral("MemAid.mdb");
    }
    return {};
}

QStringList storeSchema(StoreKind kind)
{
    switch (kind) {
    case StoreKind::Word:
        return {
            QStringLiteral("CREATE TABLE word ("
                           " id INTEGER NOT NULL DEFAULT 0,"
                           " word TEXT COLLATE NOCASE,"
                           " mean TEXT COLLATE NOCASE,"
                           " sample TEXT COLLATE NOCASE,"
                           " wordsound TEXT COLLATE NOCASE,"
                           " meansound TEXT COLLATE NOCASE,"
                           " samplesound TEXT COLLATE NOCASE,"
                           " samplesoundcn TEXT COLLATE NOCASE,"
                           " starttime DOUBLE NOT NULL DEFAULT 0,"
                           " endtime DOUBLE NOT NULL DEFAULT 0,"
                           " matchclass SMALLINT NOT NULL DEFAULT 0,"
                           " selected SMALLINT NOT NULL DEFAULT 0,"
                           " sort REAL NOT NULL DEFAULT 0,"
                           " phonetic TEXT COLLATE NOCASE)"),
            QStringLiteral("CREATE INDEX word_id ON word (id)"),
            QStringLiteral("CREATE INDEX word_word ON word (word)"),
        };
    case StoreKind::Sample:
        return {
            QStringLiteral("CREATE TABLE book ("
                           " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                           " name TEXT COLLATE NOCASE CHECK (length(name) <= 250),"
                           " NoSearch SMALLINT NOT NULL DEFAULT 0)"),
            QStringLiteral("CREATE TABLE ludra ("
                           " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                           " book INTEGER NOT NULL DEFAULT 0,"
                           " sentence TEXT COLLATE NOCASE,"
                           " starttime DOUBLE NOT NULL DEFAULT 0,"
                           " endtime DOUBLE NOT NULL DEFAULT 0,"
                           " file TEXT COLLATE NOCASE)"),
            QStringLiteral("CREATE INDEX ludra_book ON ludra (book)"),
            QStringLiteral("CREATE INDEX ludra_file ON ludra (file)"),
            QStringLiteral("CREATE TABLE longman ("
                           " word TEXT COLLATE NOCASE,"
                           " sentence TEXT COLLATE NOCASE,"
                           " soundfile TEXT COLLATE NOCASE)"),
            QStringLiteral("CREATE INDEX longman_word ON longman (word)"),
            QStringLiteral("CREATE TABLE maindir (maindir TEXT COLLATE NOCASE)"),
            // The programs read and write the first row only; it must exist from the start.
            QStringLiteral("INSERT INTO maindir (maindir) VALUES ('')"),
        };
    case StoreKind::MemAid:
        // RootNo may be absent in a delivered file; readers must cope with NULL there.
        return {
            QStringLiteral("CREATE TABLE MemWord ("
                           " word TEXT COLLATE NOCASE,"
                           " Memorization TEXT COLLATE NOCASE,"
                           " RootNo INTEGER DEFAULT 0)"),
            QStringLiteral("CREATE INDEX MemWord_word ON MemWord (word)"),
            QStringLiteral("CREATE TABLE MemRoot ("
                           " Rootno INTEGER DEFAULT 0,"
                           " Root TEXT COLLATE NOCASE,"
                           " RootChinese TEXT COLLATE NOCASE)"),
            QStringLiteral("CREATE INDEX MemRoot_Rootno ON MemRoot (Rootno)"),
        };
    }
    return {};
}

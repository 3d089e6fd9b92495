#pragma once

// Word stores as programs made them before phonetics were kept.

#include "store/RecordStore.h"
#include "store/StoreSchema.h"

#include <QTest>

// Makes the store's word table one without the phonetic column (its rows go). The SQLite the
// programs run on may be older than DROP COLUMN.
inline void dropPhoneticColumn(RecordStore &store)
{
    const QString table = storeSchema(StoreKind::Word).first();
    const QString older = QString(table).remove(QStringLiteral(", phonetic TEXT COLLATE NOCASE"));
    QVERIFY(older != table);
    QVERIFY2(store.execute(QStringLiteral("DROP TABLE word")), qPrintable(store.errorMessage()));
    QVERIFY2(store.execute(older), qPrintable(store.errorMessage()));
}

#pragma once

#include <QString>
#include <QStringList>

// The three store files. Each program opens the file of a kind by its fixed name in the
// application folder.
enum class StoreKind { Word, Sample, MemAid };

QString storeFileName(StoreKind kind);

// The statements that make an empty store of that kind: tables, indexes and the rows a new
// file must already hold. Run in order inside one transaction.
QStringList storeSchema(StoreKind kind);

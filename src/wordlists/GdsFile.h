#pragma once

#include "wordlists/ImportEntry.h"

#include <QByteArray>

// The binary ".GDS" format: a 290-byte header, then 128-byte records with the word at offset 0
// (30 bytes) and the meaning at offset 60 (40 bytes). A partial record at the end is ignored.
namespace GdsFile {
constexpr int HeaderSize = 290;
constexpr int RecordSize = 128;
int recordCount(const QByteArray &file);
ImportEntry record(const QByteArray &file, int index);
// False when a record's word or meaning (the bytes before the first zero) holds control bytes
// other than tab, carriage return and line feed: the file is something else named like a
// word list, and its records would be junk words.
bool recordsAreText(const QByteArray &file);
} // namespace GdsFile

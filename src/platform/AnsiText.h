#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text files in the Chinese code page: word lists, LRC files, index files, exports.
// They are written as GB18030, which is byte-identical to GBK for every GBK character and also
// holds what GBK cannot, with CR LF line ends. Text from outside is read in the encoding it was
// written in (detect()), which is reported so that a caller can write the file back the same way.
// On input CR LF, LF and a lone CR all end a line.
namespace AnsiText {

enum class Encoding { Gb18030, Utf8WithBom, Utf8, Utf16LeWithBom, Utf16BeWithBom };

// A UTF-8 or UTF-16 byte-order mark decides; else text that is valid UTF-8 and not plain ASCII
// is UTF-8 (Linux editors write it, and Chinese GBK text is practically never valid UTF-8); else
// GB18030.
Encoding detect(QByteArrayView bytes);

// Decodes in the detected encoding; a byte-order mark is not part of the text.
QString decode(const QByteArray &bytes, Encoding *encoding = nullptr);
// Decodes in the given encoding; the byte-order mark, when the encoding has one, is skipped.
QString decode(QByteArrayView bytes, Encoding encoding);
// With the byte-order mark of the encoding, when it has one.
QByteArray encode(QStringView text, Encoding encoding = Encoding::Gb18030);
// The bytes of text that goes after the start of a file (no byte-order mark).
QByteArray encodeContinuation(QStringView text, Encoding encoding);

// Line ends are removed; a final line end does not start another (empty) line.
QStringList splitLines(QStringView text);
// Every line followed by CR LF.
QString joinLines(const QStringList &lines);

// False, with a readable reason in `error`, when the file cannot be opened or read.
bool readText(const QString &path, QString *text, Encoding *encoding = nullptr,
              QString *error = nullptr);
bool readLines(const QString &path, QStringList *lines, Encoding *encoding = nullptr,
               QString *error = nullptr);

// Writes through a temporary file in the same folder that replaces `path` only when everything
// was written, so a failed write never leaves a half-written file behind.
bool writeText(const QString &path, QStringView text, Encoding encoding = Encoding::Gb18030,
               QString *error = nullptr);
bool writeLines(const QString &path, const QStringList &lines,
                Encoding encoding = Encoding::Gb18030, QString *error = nullptr);

} // namespace AnsiText

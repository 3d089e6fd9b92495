#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text files in the Chinese code page: word lists, LRC files, index files, exports.
// They are read and written as GB18030, which is byte-identical to GBK for every GBK character and
// also holds what GBK cannot, with CR LF line ends. A file that starts with a UTF-8 byte-order mark
// is read as UTF-8 and reports that encoding, so that a caller can write it back the same way.
// On input CR LF, LF and a lone CR all end a line.
namespace AnsiText {

enum class Encoding { Gb18030, Utf8WithBom };

QString decode(const QByteArray &bytes, Encoding *encoding = nullptr);
QByteArray encode(QStringView text, Encoding encoding = Encoding::Gb18030);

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

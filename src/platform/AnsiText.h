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
// is UTF-8 (Linux editors write it, and Chinese GBK text is rarely valid UTF-8), unless as UTF-8
// it holds no Chinese but stray foreign letters where GB18030 reads Chinese ("cat=猫" in GBK is
// valid UTF-8 for "cat=è"); else GB18030.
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

// The lines of a text from outside, decoded line by line on the evidence of the whole file:
// pasted lists mix encodings. The file's encoding is what most of its non-ASCII lines are
// (a byte-order mark decides outright); a line that is not valid in it, or reads as stray
// foreign letters where the other encoding reads Chinese, is decoded alone in the other one.
struct DecodedLines
{
    QStringList lines; // split as splitLines() splits
    Encoding encoding = Encoding::Gb18030;
    QList<int> linesDecodedAlone; // indexes into lines
};
DecodedLines decodeLines(const QByteArray &bytes);
// Every line followed by CR LF.
QString joinLines(const QStringList &lines);

// Files from outside (word lists, lesson LRC, LRC to split) are read whole into memory. The
// largest any user has (a word list of some thousand words, an hour-long lesson LRC) is well under
// 1 MiB; a file beyond this is something else named like a text file, and reading it would only
// fill memory. Bytes.
constexpr qint64 MaxOutsideFileSize = 16 * 1024 * 1024;
// Only this many bytes at the start of a file are looked at for NUL bytes.
constexpr qsizetype TextProbeSize = 4096;

// Why a file from outside was not read.
enum class ReadFailure {
    None,
    CannotRead, // it cannot be opened or read (no such file, no permission, I/O error)
    NotRegularFile, // a folder, a device, a FIFO or a socket (also behind a symbolic link)
    TooLarge, // larger than MaxOutsideFileSize
    NotText, // binary: NUL bytes near its start
};

// False when the bytes are not text: they hold a NUL byte in their first TextProbeSize bytes and
// have no UTF-16 byte-order mark (UTF-16 text holds NUL bytes in every ASCII character).
bool looksLikeText(QByteArrayView bytes);

// The bytes of a regular file of at most MaxOutsideFileSize bytes; a symbolic link is followed.
// Devices and FIFOs are refused before they are opened, so that nothing blocks or runs without
// end. On failure `error` holds the system's reason for CannotRead, else a short Chinese reason.
bool readOutsideBytes(const QString &path, QByteArray *bytes, ReadFailure *failure = nullptr,
    QString *error = nullptr);

// A short Chinese reason ("不是文本文件") for a message that names the file itself.
QString failureReason(ReadFailure failure);
// The message for a file that was not read, naming it: "文件不是文本文件：<path>". For
// CannotRead the system's reason follows on a line of its own.
QString failureMessage(ReadFailure failure, const QString &path, const QString &error);

// A text file from outside, as readOutsideBytes() reads it, that also passes looksLikeText(),
// decoded in its detected encoding. False, with `failure` and `error` as readOutsideBytes() gives
// them, for any other file; `text` is then untouched.
bool readText(const QString &path, QString *text, Encoding *encoding = nullptr,
    QString *error = nullptr, ReadFailure *failure = nullptr);
bool readLines(const QString &path, QStringList *lines, Encoding *encoding = nullptr,
    QString *error = nullptr, ReadFailure *failure = nullptr);

// Writes through a temporary file in the same folder that replaces `path` only when everything
// was written, so a failed write never leaves a half-written file behind.
bool writeText(const QString &path, QStringView text, Encoding encoding = Encoding::Gb18030,
    QString *error = nullptr);
bool writeLines(const QString &path, const QStringList &lines,
    Encoding encoding = Encoding::Gb18030, QString *error = nullptr);

} // namespace AnsiText

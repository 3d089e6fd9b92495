/*
 * Reads and writes the program's text files and guesses the encoding of text from outside.
 * detect() trusts a byte-order mark, then takes non-ASCII valid UTF-8 as UTF-8 unless it only
 * reads as stray foreign letters where GB18030 reads Chinese, and otherwise falls back to GB18030;
 * decodeLines() makes the same call line by line and lets the majority decide. readLines() goes
 * through readText(), which takes bytes from readOutsideBytes(), refuses them when looksLikeText()
 * fails, decodes them and leaves splitting to splitLines(). writeLines() joins with CR LF, encodes
 * with the encoding's mark and commits through a QSaveFile.
 */
#include "platform/AnsiText.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace AnsiText {

namespace {

const QByteArray utf8Bom("\xEF\xBB\xBF");
constexpr char gb18030Name[] = "GB18030";

// The Unicode script property decides, so any Han character counts, not only one fixed range.
bool isHan(char32_t c)
{
    return QChar::script(c) == QChar::Script_Han;
}

bool isAsciiLetter(char32_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Characters that Chinese GBK text decoded as UTF-8 turns into: Latin letters with accents on
// their own, Greek, Cyrillic, Hebrew, Arabic and the like. An accented letter inside an English
// word ("café", "naïve") is the text's own, and so are the letters phonetics borrow (æ ð ŋ θ).
bool misreadCharacters(QStringView text)
{
    // Code points, not UTF-16 units, so a character outside the BMP is one entry and the
    // neighbours tested below are whole characters.
    const QList<uint> characters = text.toUcs4();
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const char32_t c = characters[i];
        // These listed code points never count as misread, alone or inside a word; they are
        // skipped before the range tests.
        if (c == 0xE6 || c == 0xF0 || c == 0x14B || c == 0x3B8 || c == 0xD7 || c == 0xF7)
            continue;
        const bool latin = c >= 0xC0 && c < 0x250;
        const bool otherScript = c >= 0x370 && c < 0x1E00;
        if (otherScript)
            return true;
        if (!latin)
            continue;
        // Worked case: in "cat=è" the è falls in the Latin range, its left neighbour '=' and the
        // missing right one are no ASCII letters, so the text is misread; in "café" the é follows
        // 'f' and passes.
        const bool besideLetter = (i > 0 && isAsciiLetter(characters[i - 1]))
            || (i + 1 < characters.size() && isAsciiLetter(characters[i + 1]));
        if (!besideLetter)
            return true;
    }
    return false;
}

// A sequence cut short at the end of a line is a fault of that line, shown, not dropped.
QString decodeGb18030(QByteArrayView bytes)
{
    // Stateless: nothing carries over between calls, so each line decodes on its own and a
    // trailing partial sequence becomes a replacement character.
    QStringDecoder decoder(gb18030Name, QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

// Short GBK text can be valid UTF-8 ("cat=猫" is "cat=è"): valid UTF-8 that reads as no Chinese
// but as stray foreign letters, while GB18030 reads it as Chinese without a fault, is GBK.
bool utf8IsMisreadChinese(QByteArrayView bytes)
{
    const QString utf8 = QString::fromUtf8(bytes);
    const QList<uint> utf8Characters = utf8.toUcs4();
    // Two cheap exits first: Han in the UTF-8 reading means real UTF-8 Chinese, and no stray
    // letters means the UTF-8 reading is plausible; only then is GB18030 tried.
    if (std::any_of(utf8Characters.begin(), utf8Characters.end(), isHan)
        || !misreadCharacters(utf8))
        return false;
    // GB18030 must win cleanly: Han present, no replacement character from a bad sequence, and no
    // stray letters of its own; otherwise the UTF-8 reading stands.
    const QString gb = decodeGb18030(bytes);
    const QList<uint> gbCharacters = gb.toUcs4();
    return std::any_of(gbCharacters.begin(), gbCharacters.end(), isHan)
        && !gb.contains(QChar::ReplacementCharacter) && !misreadCharacters(gb);
}

// Empty input counts as ASCII, since all_of holds over no bytes.
bool isAscii(QByteArrayView bytes)
{
    return std::all_of(
        bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

Encoding detect(QByteArrayView bytes)
{
    // Marks are checked before any content, so a marked file is never sniffed.
    if (bytes.startsWith(utf8Bom))
        return Encoding::Utf8WithBom;
    if (bytes.startsWith("\xFF\xFE"))
        return Encoding::Utf16LeWithBom;
    if (bytes.startsWith("\xFE\xFF"))
        return Encoding::Utf16BeWithBom;
    // Plain ASCII, empty input included, falls through to GB18030: ASCII bytes read the same in
    // both, and GB18030 is the default the files are written in.
    if (!isAscii(bytes) && bytes.isValidUtf8() && !utf8IsMisreadChinese(bytes))
        return Encoding::Utf8;
    return Encoding::Gb18030;
}

namespace {

// The mark decode() skips for an encoding; an empty view for those without one.
QByteArrayView bomOf(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8WithBom:
        return "\xEF\xBB\xBF";
    case Encoding::Utf16LeWithBom:
        return "\xFF\xFE";
    case Encoding::Utf16BeWithBom:
        return "\xFE\xFF";
    case Encoding::Gb18030:
    case Encoding::Utf8:
        break;
    }
    return {};
}

// The UTF decoders are built stateless; the GB18030 one is looked up by name, and when the Qt
// build lacks it qFatal ends the program instead of returning an invalid decoder.
QStringDecoder decoderFor(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8WithBom:
    case Encoding::Utf8:
        return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    case Encoding::Utf16LeWithBom:
        return QStringDecoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
    case Encoding::Utf16BeWithBom:
        return QStringDecoder(QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
    case Encoding::Gb18030:
        break;
    }
    QStringDecoder decoder(gb18030Name);
    if (!decoder.isValid())
        qFatal("This Qt has no GB18030 codec: Chinese text files cannot be read.");
    return decoder;
}

} // namespace

QString decode(QByteArrayView bytes, Encoding encoding)
{
    // Only a mark that is there is skipped: a line from the middle of such a file has none.
    const QByteArrayView bom = bomOf(encoding);
    // With no mark for the encoding the view is empty, startsWith() of an empty view is true and
    // its size 0, so nothing is skipped.
    const qsizetype skip = bytes.startsWith(bom) ? bom.size() : 0;
    QStringDecoder decoder = decoderFor(encoding);
    return decoder.decode(bytes.sliced(skip));
}

QString decode(const QByteArray &bytes, Encoding *encoding)
{
    // Detection runs on the whole buffer; the view overload then skips the mark detect() found.
    const Encoding detected = detect(bytes);
    if (encoding)
        *encoding = detected;
    return decode(QByteArrayView(bytes), detected);
}

// UTF-8 with and without mark give identical bytes here; without the WriteBom flag the UTF-16
// encoders emit no mark of their own.
QByteArray encodeContinuation(QStringView text, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8WithBom:
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Utf16LeWithBom:
        return QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::Stateless)
            .encode(text);
    case Encoding::Utf16BeWithBom:
        return QStringEncoder(QStringEncoder::Utf16BE, QStringEncoder::Flag::Stateless)
            .encode(text);
    case Encoding::Gb18030:
        break;
    }
    // GB18030 is the fallthrough; as in decoderFor(), a Qt without the codec ends the program
    // through qFatal instead of writing nothing.
    QStringEncoder encoder(gb18030Name);
    if (!encoder.isValid())
        qFatal("This Qt has no GB18030 codec: Chinese text files cannot be written.");
    return encoder.encode(text);
}

QByteArray encode(QStringView text, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8WithBom:
        // Each mark goes before the continuation bytes in the same byte order: FF FE with
        // little-endian, FE FF with big-endian.
        return utf8Bom + text.toUtf8();
    case Encoding::Utf16LeWithBom:
        return QByteArray("\xFF\xFE") + encodeContinuation(text, encoding);
    case Encoding::Utf16BeWithBom:
        return QByteArray("\xFE\xFF") + encodeContinuation(text, encoding);
    case Encoding::Utf8:
    case Encoding::Gb18030:
        break;
    }
    return encodeContinuation(text, encoding);
}

// Worked cases: a CR LF b CR c LF gives a, b, c; a LF LF b gives a, an empty line, b; empty text
// gives no lines at all.
QStringList splitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch != u'\r' && ch != u'\n')
            continue;
        lines << text.mid(start, i - start).toString();
        // A CR directly followed by LF is one line end; skipping the LF keeps it from ending an
        // empty line.
        if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Text after the last line end is a line; when the text ends with a line end, start equals the
    // size and no empty line is added.
    if (start < text.size())
        lines << text.mid(start).toString();
    return lines;
}

DecodedLines decodeLines(const QByteArray &bytes)
{
    DecodedLines decoded;
    // UTF-16 is decoded whole: each ASCII character pairs with a NUL byte and CR or LF bytes can
    // sit inside other characters, so splitting the raw bytes would break characters.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        decoded.lines = splitLines(decode(bytes, &decoded.encoding));
        return decoded;
    }
    // A UTF-8 mark is taken off before splitting so that the first line is judged and decoded
    // without it; it also decides the file's encoding outright.
    const bool bom = bytes.startsWith(utf8Bom);
    const QByteArrayView text = QByteArrayView(bytes).sliced(bom ? utf8Bom.size() : 0);

    // The lines as bytes, split as splitLines() splits text, and each line's own verdict.
    QList<QByteArrayView> rawLines;
    qsizetype start = 0;
    // Splitting bytes is sound for both candidates: every byte of a UTF-8 multibyte sequence is
    // 0x80 or above and GB18030 trailing bytes are never below 0x30, so a CR or LF byte is always
    // a real line end.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        rawLines << text.sliced(start, i - start);
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        rawLines << text.sliced(start);
    enum class Verdict { Ascii, Utf8, Gb18030 };
    QList<Verdict> verdicts;
    int utf8Lines = 0;
    int gbLines = 0;
    for (const QByteArrayView line : std::as_const(rawLines)) {
        // An ASCII line reads the same either way, so it gets no vote and is never decoded alone.
        Verdict verdict = Verdict::Ascii;
        if (!isAscii(line))
            verdict = line.isValidUtf8() && !utf8IsMisreadChinese(line) ? Verdict::Utf8
                                                                        : Verdict::Gb18030;
        utf8Lines += verdict == Verdict::Utf8;
        gbLines += verdict == Verdict::Gb18030;
        verdicts << verdict;
    }
    // Ties go to UTF-8, but at least one UTF-8 line is needed: 3 UTF-8 and 3 GB18030 lines give
    // UTF-8, 0 and 2 give GB18030, an all-ASCII file GB18030.
    const bool utf8 = bom || (utf8Lines > 0 && utf8Lines >= gbLines);
    decoded.encoding = bom ? Encoding::Utf8WithBom : utf8 ? Encoding::Utf8 : Encoding::Gb18030;
    for (qsizetype i = 0; i < rawLines.size(); ++i) {
        // A line is alone when its non-ASCII verdict differs from the file's; with a UTF-8 mark,
        // utf8 is true, so a line judged GB18030 is alone too.
        const bool alone = verdicts[i] != Verdict::Ascii && (verdicts[i] == Verdict::Utf8) != utf8;
        if (alone)
            decoded.linesDecodedAlone << int(i);
        // An alone line is decoded in its own verdict, the opposite of the file's: in a GB18030
        // file the UTF-8 line at index 4 is read as UTF-8 and 4 is listed in linesDecodedAlone.
        const bool asUtf8 = alone ? !utf8 : utf8;
        decoded.lines << (asUtf8 ? QString::fromUtf8(rawLines[i]) : decodeGb18030(rawLines[i]));
    }
    return decoded;
}

// The last line gets CR LF too and an empty list gives empty text; lines without CR or LF come
// back unchanged through splitLines(): a and an empty line give a CR LF CR LF, which splits back
// into a and an empty line.
QString joinLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += u"\r\n";
    }
    return text;
}

bool looksLikeText(QByteArrayView bytes)
{
    // Only a UTF-16 mark skips the NUL test; otherwise the first TextProbeSize bytes, or all of
    // them if fewer, must hold no NUL. Empty bytes pass.
    switch (detect(bytes)) {
    case Encoding::Utf16LeWithBom:
    case Encoding::Utf16BeWithBom:
        return true;
    case Encoding::Gb18030:
    case Encoding::Utf8WithBom:
    case Encoding::Utf8:
        break;
    }
    return !bytes.first(std::min(bytes.size(), TextProbeSize)).contains('\0');
}

bool readOutsideBytes(const QString &path, QByteArray *bytes, ReadFailure *failure, QString *error)
{
    // Reports a failure through whichever out-parameters were given and returns false; `bytes` is
    // left as it was.
    const auto fail = [&](ReadFailure why, const QString &reason) {
        if (failure)
            *failure = why;
        if (error)
            *error = reason;
        return false;
    };
    const QFileInfo info(path);
    // QFileInfo follows symbolic links, so a link to a folder or device is refused here, before
    // open() could block on it. A missing path passes both checks, its size being 0, and fails at
    // open() with the system's reason.
    if (info.exists() && !info.isFile())
        return fail(ReadFailure::NotRegularFile, failureReason(ReadFailure::NotRegularFile));
    if (info.size() > MaxOutsideFileSize)
        return fail(ReadFailure::TooLarge, failureReason(ReadFailure::TooLarge));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(ReadFailure::CannotRead, file.errorString());
    // The file may have grown since it was looked at: never more than the limit is read. Read
    // block by block into a buffer the size of the file: asking for the limit at once would
    // allocate all 16 MiB for every small file.
    QByteArray read;
    // Reserved at the size seen now, capped at the limit, plus one byte for the probe past the
    // limit.
    read.reserve(qsizetype(std::min<qint64>(info.size(), MaxOutsideFileSize)) + 1);
    char block[64 * 1024];
    // At most MaxOutsideFileSize + 1 bytes are read in total, since getting that extra byte proves
    // the file reached past the limit; each request is 64 KiB or what is left up to that byte,
    // whichever is smaller.
    while (read.size() <= MaxOutsideFileSize) {
        const qint64 got = file.read(
            block, std::min<qint64>(qint64(sizeof block), MaxOutsideFileSize + 1 - read.size()));
        // A negative count is a read error with the system's reason; 0 below means end of file.
        if (got < 0)
            return fail(ReadFailure::CannotRead, file.errorString());
        if (got == 0)
            break;
        read.append(block, qsizetype(got));
    }
    // Example: a file seen at 1 MiB that has since grown to 20 MiB stops after limit + 1 bytes and
    // is refused as TooLarge, not cut short.
    if (read.size() > MaxOutsideFileSize)
        return fail(ReadFailure::TooLarge, failureReason(ReadFailure::TooLarge));
    // On success `error` is left untouched; only `failure` is reset.
    if (failure)
        *failure = ReadFailure::None;
    *bytes = std::move(read);
    return true;
}

// None has no reason and gives an empty string.
QString failureReason(ReadFailure failure)
{
    switch (failure) {
    case ReadFailure::CannotRead:
        return QStringLiteral("无法读取");
    case ReadFailure::NotRegularFile:
        return QStringLiteral("不是普通文件");
    case ReadFailure::TooLarge:
        return QStringLiteral("文件太大（超过16MB）");
    case ReadFailure::NotText:
        return QStringLiteral("不是文本文件");
    case ReadFailure::None:
        break;
    }
    return QString();
}

QString failureMessage(ReadFailure failure, const QString &path, const QString &error)
{
    // Only CannotRead carries the system's text, on a second line and only when there is some;
    // None gives an empty string.
    switch (failure) {
    case ReadFailure::CannotRead:
        return QStringLiteral("无法读取文件：") + path
            + (error.isEmpty() ? QString() : u'\n' + error);
    case ReadFailure::NotRegularFile:
        return QStringLiteral("文件不是普通文件：") + path;
    case ReadFailure::TooLarge:
        return QStringLiteral("文件太大（超过16MB）：") + path;
    case ReadFailure::NotText:
        return QStringLiteral("文件不是文本文件：") + path;
    case ReadFailure::None:
        break;
    }
    return QString();
}

bool readText(
    const QString &path, QString *text, Encoding *encoding, QString *error, ReadFailure *failure)
{
    QByteArray bytes;
    if (!readOutsideBytes(path, &bytes, failure, error))
        return false;
    // Binary bytes are refused with NotText and its short reason in `error`, filled the way
    // readOutsideBytes() fills them.
    if (!looksLikeText(bytes)) {
        if (failure)
            *failure = ReadFailure::NotText;
        if (error)
            *error = failureReason(ReadFailure::NotText);
        return false;
    }
    *text = decode(bytes, encoding);
    return true;
}

bool readLines(const QString &path, QStringList *lines, Encoding *encoding, QString *error,
    ReadFailure *failure)
{
    // The whole text is read, then split, so CR LF, LF and a lone CR all end lines; `lines` is
    // untouched on failure.
    QString text;
    if (!readText(path, &text, encoding, error, failure))
        return false;
    *lines = splitLines(text);
    return true;
}

bool writeText(const QString &path, QStringView text, Encoding encoding, QString *error)
{
    // Every failure below leaves the file's own error string in `error`.
    QSaveFile file(path);
    // Unbuffered, so that a short write (disk full, file too large) shows in write()'s count:
    // through the buffer Qt 6.4 commits the truncated file and reports success.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = encode(text, encoding);
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = file.errorString();
        return false; // the temporary file is discarded, `path` is untouched
    }
    // commit() can still fail when the temporary file cannot replace `path`; `path` then keeps its
    // old contents.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool writeLines(const QString &path, const QStringList &lines, Encoding encoding, QString *error)
{
    // Every line, the last included, ends with CR LF before encoding.
    return writeText(path, joinLines(lines), encoding, error);
}

} // namespace AnsiText

#include "platform/AnsiText.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace AnsiText {

namespace {

const QByteArray utf8Bom("\xEF\xBB\xBF");
constexpr char gb18030Name[] = "GB18030";

} // namespace

QString decode(const QByteArray &bytes, Encoding *encoding)
{
    if (bytes.startsWith(utf8Bom)) {
        if (encoding)
            *encoding = Encoding::Utf8WithBom;
        return QString::fromUtf8(bytes.constData() + utf8Bom.size(), bytes.size() - utf8Bom.size());
    }
    if (encoding)
        *encoding = Encoding::Gb18030;
    QStringDecoder decoder(gb18030Name);
    if (!decoder.isValid())
        qFatal("This Qt has no GB18030 codec: Chinese text files cannot be read.");
    return decoder.decode(bytes);
}

QByteArray encode(QStringView text, Encoding encoding)
{
    if (encoding == Encoding::Utf8WithBom)
        return utf8Bom + text.toUtf8();
    QStringEncoder encoder(gb18030Name);
    if (!encoder.isValid())
        qFatal("This Qt has no GB18030 codec: Chinese text files cannot be written.");
    return encoder.encode(text);
}

QStringList splitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch != u'\r' && ch != u'\n')
            continue;
        lines << text.mid(start, i - start).toString();
        if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start).toString();
    return lines;
}

QString joinLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += u"\r\n";
    }
    return text;
}

bool readText(const QString &path, QString *text, Encoding *encoding, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    *text = decode(bytes, encoding);
    return true;
}

bool readLines(const QString &path, QStringList *lines, Encoding *encoding, QString *error)
{
    QString text;
    if (!readText(path, &text, encoding, error))
        return false;
    *lines = splitLines(text);
    return true;
}

bool writeText(const QString &path, QStringView text, Encoding encoding, QString *error)
{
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
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool writeLines(const QString &path, const QStringList &lines, Encoding encoding, QString *error)
{
    return writeText(path, joinLines(lines), encoding, error);
}

} // namespace AnsiText

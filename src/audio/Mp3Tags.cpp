/*
 * Builds an ID3v2.3 tag in memory with TagLib and returns its rendered bytes. The tag holds title,
 * album and artist text frames, an unsynchronised lyrics frame and a synchronised lyrics frame.
 * The file also parses LRC text into the timed lines that the synchronised frame takes. Qt strings
 * reach TagLib through UTF-8, and every frame is stored as UTF-16.
 */
#include "audio/Mp3Tags.h"

#include <QRegularExpression>

#include <taglib/id3v2tag.h>
#include <taglib/synchronizedlyricsframe.h>
#include <taglib/textidentificationframe.h>
#include <taglib/unsynchronizedlyricsframe.h>

#include <memory>

namespace {

// The three-byte language code that both lyrics frames carry.
const TagLib::ByteVector Chinese("chi", 3);

TagLib::String tagString(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // The UTF-8 bytes are copied with an explicit length, so the conversion does not stop at an
    // embedded NUL.
    return TagLib::String(std::string(utf8.constData(), size_t(utf8.size())), TagLib::String::UTF8);
}

// ID3v2.3 knows Latin-1 and UTF-16 with a byte-order mark; the Chinese texts need the latter.
constexpr TagLib::String::Type TagEncoding = TagLib::String::UTF16;

void addTextFrame(TagLib::ID3v2::Tag &tag, const char *id, const QString &text)
{
    auto frame = std::make_unique<TagLib::ID3v2::TextIdentificationFrame>(
        TagLib::ByteVector(id, 4), TagEncoding);
    frame->setText(tagString(text));
    // The tag takes ownership of the released frame and deletes it with itself.
    tag.addFrame(frame.release());
}

} // namespace

QByteArray Mp3Tags::render(const Mp3TagText &text)
{
    TagLib::ID3v2::Tag tag;
    addTextFrame(tag, "TIT2", text.title);
    addTextFrame(tag, "TALB", text.album);
    addTextFrame(tag, "TPE1", text.artist);

    auto lyrics = std::make_unique<TagLib::ID3v2::UnsynchronizedLyricsFrame>(TagEncoding);
    lyrics->setLanguage(Chinese);
    lyrics->setText(tagString(text.lyrics));
    tag.addFrame(lyrics.release());

    auto timed = std::make_unique<TagLib::ID3v2::SynchronizedLyricsFrame>(TagEncoding);
    timed->setLanguage(Chinese);
    timed->setType(TagLib::ID3v2::SynchronizedLyricsFrame::Lyrics);
    timed->setTimestampFormat(TagLib::ID3v2::SynchronizedLyricsFrame::AbsoluteMilliseconds);
    TagLib::ID3v2::SynchronizedLyricsFrame::SynchedTextList lines;
    for (const TimedLine &line : text.lines)
        lines.append({ static_cast<unsigned int>(line.milliseconds), tagString(line.text) });
    timed->setSynchedText(lines);
    tag.addFrame(timed.release());

    const TagLib::ByteVector bytes = tag.render(TagLib::ID3v2::v3);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

QList<TimedLine> Mp3Tags::timedLines(const QString &lrcText)
{
    // Anchored at the start of the text, so only tags at the head of a line count; the loop
    // applies it repeatedly to peel off stacked tags.
    static const QRegularExpression timeTag(QStringLiteral("^\\[(\\d+):(\\d\\d)\\.(\\d\\d)\\]"));
    QList<TimedLine> lines;
    for (const QStringView line : QStringView(lrcText).split(u'\n')) {
        // LRC lines end in CR LF, so the CR left by splitting on LF is removed.
        QStringView rest = line.endsWith(u'\r') ? line.chopped(1) : line;
        QList<qint64> times;
        for (;;) {
            const QRegularExpressionMatch tag = timeTag.match(rest);
            if (!tag.hasMatch())
                break;
            // "[01:02.35]" gives (1 * 60 + 2) * 1000 + 35 * 10 = 62350 ms.
            times << (tag.capturedView(1).toLongLong() * 60 + tag.capturedView(2).toLongLong())
                        * 1000
                    + tag.capturedView(3).toLongLong() * 10;
            rest = rest.mid(tag.capturedLength());
        }
        // Each peeled tag yields its own line with the same text. A line made only of tags yields
        // lines with empty text, and a line with no tag yields nothing.
        for (const qint64 time : std::as_const(times))
            lines.append({ time, rest.toString() });
    }
    return lines;
}

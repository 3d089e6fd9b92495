#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One line of an LRC file with the moment it starts, for the synchronised lyrics.
struct TimedLine
{
    qint64 milliseconds = 0;
    QString text;

    bool operator==(const TimedLine &) const = default;
};

// What the ID3 tag of a batch MP3 says: the file's name as title, the output folder's name as
// album, the program as artist, the LRC text as unsynchronised lyrics and its timed lines as
// synchronised lyrics, both in Chinese ("chi").
struct Mp3TagText
{
    QString title;
    QString album;
    QString artist;
    QString lyrics;
    QList<TimedLine> lines;
};

// ID3v2.3 tags made by TagLib. The tag is made as bytes before the audio is encoded, so the
// encoder writes it at the start of the file in the same pass and a tagged file is never rewritten.
class Mp3Tags final
{
public:
    // The whole tag, header and padding included, ready to stand before the first MPEG frame.
    static QByteArray render(const Mp3TagText &text);

    // The timed lines of an LRC text as the LRC writer makes it: each line that begins with time
    // tags "[mm:ss.xx]" gives one line per tag with the text after them (possibly empty); a line
    // without a tag is left out. Milliseconds are the tag's hundredths times ten, so the lines
    // carry exactly the times the LRC file shows.
    static QList<TimedLine> timedLines(const QString &lrcText);
};

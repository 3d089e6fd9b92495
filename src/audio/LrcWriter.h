#pragma once

#include "audio/WordWork.h"
#include "base/WavHeader.h"

#include <QString>

#include <span>

// The LRC file beside a batch MP3: three lines per word, each tagged with the moment its item
// starts to sound, the sentence's translation on a line of its own, and a final tag at the end
// of the audio. Text in the Chinese code page (GB18030) with CR LF line ends, or in UTF-8
// without a byte-order mark: players built on ffmpeg take the mark for part of the first line
// and lose that line, and they find UTF-8 without it.
class LrcWriter final
{
public:
    enum class Encoding { Gbk, Utf8 };

    // `bytesPerSecond` converts the byte offsets of the words' audio into seconds; 0 (nothing
    // joined yet) stands for the clip format's 32000. `noSampleLrc` leaves the sentence line of
    // every word empty.
    LrcWriter(quint32 bytesPerSecond, bool noSampleLrc)
        : m_bytesPerSecond(bytesPerSecond > 0 ? bytesPerSecond : WavHeader::ClipBytesPerSecond)
        , m_noSampleLrc(noSampleLrc)
    { }

    QString timeTag(qint64 bytes) const;

    // The three lines of a word whose audio begins `base` bytes into the file, joined by CR LF
    // (no line end after the third). A line whose item has no audio gets a space instead of a
    // tag. The word's line carries its phonetics after it, "word [phonetics]", when it has any.
    QString wordLines(const WordWork &entry, qint64 base, bool firstInFile) const;

    // Replaces every translation marker by CR LF and the tag of the time of the nearest tag
    // that starts a line before the first marker plus `translationOffset` seconds.
    static QString makelrc(const QString &text, double translationOffset);

    // The whole file for the words of one MP3, ending with the tag of their total length and
    // CR LF.
    QString fileText(std::span<const WordWork> entries) const;

    // Replaces `path` only when the whole text was written.
    static bool writeFile(const QString &path, const QString &text,
        Encoding encoding = Encoding::Gbk, QString *error = nullptr);

private:
    quint32 m_bytesPerSecond;
    bool m_noSampleLrc;
};

#pragma once

#include "audio/AudioDecoder.h"

#include <QString>

// Writes MP3 files through libmp3lame in this process: constant bit rate, mono, 16 kHz, LAME's
// default quality, with the LAME tag that lets decoders drop the encoder's delay and padding.
// The source is read and encoded block by block, so a long batch file is never held in memory.
class Mp3Encoder final
{
public:
    // `kilobitsPerSecond` is one of the MPEG-2 rates (8 to 160); another value is taken to the
    // nearest of them. `target` is replaced only when the whole file was written. `leadingTag`
    // (an ID3v2 tag, see Mp3Tags) is written before the first frame.
    static bool encode(const QString &source, const QString &target, int kilobitsPerSecond,
        AudioDecoder::Kind kind = AudioDecoder::Kind::Wav, QString *error = nullptr,
        const QByteArray &leadingTag = {});

    // The start-up check: the library is there and encodes.
    static bool works();
    static QString libraryVersion();
};

#pragma once

#include "audio/AudioDecoder.h"

#include <QString>

// Brings any recording into the clip format: 16 kHz, 16-bit mono PCM with the plain 44-byte header
// that joins and cuts rely on. WAV input of any sample format, channel count and rate is read with
// libsndfile, MP3 input with libmpg123; channels are averaged and the rate is changed with libsoxr.
// 16 kHz 16-bit mono input comes out sample for sample as it went in.
class ClipNormalizer final
{
public:
    // `target` may be `source` itself; it is replaced only when the whole clip was written. A file
    // that cannot be decoded, or that holds no sound at all, fails with a message in `error`.
    static bool normalize(const QString &source, const QString &target, AudioDecoder::Kind kind,
        QString *error = nullptr);
};

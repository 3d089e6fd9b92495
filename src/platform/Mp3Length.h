#pragma once

#include <QString>

#include <optional>

// The playing time of an MP3 file, read from its headers and frames by libmpg123; nothing is
// played or decoded to sound.
class Mp3Length final
{
public:
    // Seconds, or nothing when the file cannot be opened or holds no MPEG audio.
    static std::optional<double> seconds(const QString &path);
};

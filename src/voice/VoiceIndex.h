#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A real-voice index file: INI-style sections ("word", "mean", "sample") whose entries map an
// English word to the path of a recording. The file is text in the Chinese code page with
// CR LF line ends (a UTF-8 file with a byte-order mark is read, and written back, as such).
//
// Section and key names match without regard to letter case, blanks around names and values
// do not count, and the first entry of a key in the first section of that name wins, as the
// Windows profile functions behave. Neither operation looks at the sound file itself.
namespace VoiceIndex {

// A lookup returns at most this many characters of a value.
constexpr int MaxValueLength = 510;

// The value of `key` in `section`, cut to MaxValueLength characters; nothing when the path is
// empty or names no file, or the section, the key or the value is missing. Never an error.
std::optional<QString> lookup(const QString &indexPath, const QString &section, const QString &key);

// The same lookup in the bytes of an index file that are already in memory.
std::optional<QString> lookupIn(
    const QByteArray &indexFile, const QString &section, const QString &key);

// Writes key=value into the section: an existing entry of the key is changed in place, a
// missing section or file is created, every other line stays as it was. False when the file
// cannot be written (a missing folder, no permission) or when key or value cannot be held by
// one line of the file.
bool add(
    const QString &indexPath, const QString &section, const QString &key, const QString &value);

} // namespace VoiceIndex

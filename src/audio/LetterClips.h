#pragma once

#include <QString>

#include <vector>

class SpeechEngine;

// The spelling clips of the letter folder: {x}1.wav, a letter inside a word, and {x}2.wav, the
// last letter, spoken with falling intonation; 16 kHz 16-bit mono clips with the plain header,
// trimmed of leading and trailing silence so that spelling is brisk.
class LetterClips final
{
public:
    // The clip of `letter` in either case: the files are named in lower case.
    static QString clipPath(const QString &letterFolder, QChar letter, bool lastLetter);

    // Speaks a to z with the engine's default English voice into the folder (made if missing).
    static bool make(SpeechEngine &engine, const QString &letterFolder, QString *error = nullptr);

    // Drops the quiet start and end of 16 kHz samples, keeping a few milliseconds around the
    // sound so that its onset and decay are not cut.
    static std::vector<qint16> trimSilence(const std::vector<qint16> &samples);

    // The samples of a clip as the speech engine writes it; none when the file is no clip.
    static std::vector<qint16> readClip(const QString &path);
};

#pragma once

#include "audio/AudioDecoder.h"
#include "audio/AudioWorkContext.h"
#include "audio/WordWork.h"

#include <QString>
#include <QStringList>

// The clips of one word, each a 16 kHz 16-bit mono clip with the plain 44-byte header. An empty
// path means the word has no such clip.
struct PreparedClips
{
    QString word; // always tmp/{word}_{id}_{slot}.wav
    QString meaning;
    QString sentence;
    QString translation;
    // A clip the word should have is missing (the user was told): the word counts as failed.
    bool incomplete = false;
};

// What a word's clips speak: one markup for each clip made by speech, empty for one that is
// not spoken (a recording of the user's stands in, or there is nothing to say).
struct SpokenMarkups
{
    QString word;
    QString meaning;
    QString sentence;
    QString translation;
    // The sentence is spoken (it has no recording of its own).
    bool sentenceSpoken = false;
    // Read mixed, the sentence's Chinese tail is its translation.
    bool translationInSentence = false;

    QStringList all() const;
};

// Makes up to four clips for a word: the word, its meaning, its sentence and the sentence's
// translation, each from the recording named in the word's row or, without a usable one, spoken
// from the word's texts. Lesson recordings are decoded once per program run and cut by time.
// Every clip leaves here in the one clip format, so the assembly can join them byte by byte, and,
// with MatchLoudness on, at one loudness (see LoudnessMatch).
class ClipPreparation final
{
public:
    // `stepLabel` is the assembly's label of the current step, set here for the conversions.
    ClipPreparation(const AudioWorkContext &context, QString &stepLabel)
        : m_context(context)
        , m_stepLabel(stepLabel)
    { }

    // Throws AudioStepError when a clip cannot be spoken, read or written.
    PreparedClips prepare(const WordWork &entry);

    QString wordClipPath(const WordWork &entry) const;
    // What prepare() would speak for the word.
    SpokenMarkups spokenMarkups(const WordWork &entry) const;

    // Set when the user answered that every word recording that is not a WAV file is to be
    // read as MP3 without asking again; holds until the program ends.
    bool RememberMp3Choice() const { return m_rememberMp3Choice; }

    // Not empty, not ending with a path separator, and an existing file.
    static bool isUsable(const QString &path);
    // True for a plain 16 kHz 16-bit mono clip whose data follow its 44-byte header.
    static bool isClip(const QString &path);

private:
    QString tmpClip(const QString &name) const;
    // Speaks markup into tmp/{name}.wav; nothing for empty markup.
    void SpeakToWav(const QString &name, const QString &markup);
    // What passing a file through the encoder and back did: the clip format. A file that is
    // already a clip is kept (or copied) as it is.
    void bringToClipFormat(const QString &source, const QString &target, AudioDecoder::Kind kind);
    AudioDecoder::Kind wordRecordingKind(const QString &path);
    // Brings a clip of ours in tmp/ to the common loudness; `recordings` are the user's files
    // named in the word's row, which are never changed.
    void matchLoudness(const QString &clip, const QStringList &recordings);
    // The lesson recording's decoded copy, made on first use.
    QString lessonCopy(const QString &recording);

    const AudioWorkContext &m_context;
    QString &m_stepLabel;
    bool m_rememberMp3Choice = false;
};

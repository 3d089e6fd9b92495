#pragma once

#include "audio/AudioWorkContext.h"
#include "audio/ClipPreparation.h"
#include "audio/WordWork.h"

#include <QString>

// Builds the complete audio of one word in tmp/{word}_{id}_{slot}.wav: its clips joined in the
// chosen reading order, each item repeated and followed by its pause, the word spelled from the
// letter clips, the sentence followed by its translation. Notes where the second and third items
// begin and how long the audio is, for the LRC lines.
class WordAssembly final
{
public:
    explicit WordAssembly(const AudioWorkContext &context)
        : m_context(context)
        , m_preparation(context, m_stepLabel)
    { }

    // `Assemble word`: never fails to its caller. An error is shown ("Error in " and the step
    // label) and ends the word's assembly; the entry's offsets and length then describe what the
    // word's file really holds, which may be nothing.
    void assemble(WordWork &entry);

    QString wordClipPath(const WordWork &entry) const { return m_preparation.wordClipPath(entry); }
    const ClipPreparation &preparation() const { return m_preparation; }

    // A pause setting in whole seconds: rounded to the nearest (a half to the even number), at
    // least 1, at most an hour.
    static int pauseSeconds(double value);

private:
    void build(WordWork &entry, const QString &w);
    void joinTranslation(WordWork &entry, PreparedClips &clips);
    void join(const QString &w, const QString &clip);
    void joinSilence(const QString &w, double pause);
    void spell(const QString &w, const QString &word);
    qint64 dataSize(const QString &path);

    const AudioWorkContext &m_context;
    QString m_stepLabel;
    ClipPreparation m_preparation;
};

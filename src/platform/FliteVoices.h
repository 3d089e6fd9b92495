#pragma once

#include "platform/SpeechEngine.h"

#include <QList>
#include <QString>

#include <vector>

struct cst_voice_struct;

// flite's English voices (compiled into libflite, no data files). One process-wide set
// (instance()). Synthesis may run in any number of threads at once: each call makes its own
// utterance, the voices are only read, and flite's noise source is a per-thread generator
// reseeded before every text, so one text always gives the same samples.
class FliteVoices final
{
public:
    static FliteVoices &instance();

    bool isAvailable() const { return !m_voices.isEmpty(); }
    // name: the stable name ("cmu_us_slt"); displayName: what a Chinese user reads.
    QList<SpeechVoice> voices() const;
    bool hasVoice(const QString &name) const { return find(name) != nullptr; }

    // The text spoken by the voice `name` at the markup's rate (-10 to 10, 0 the voice's own
    // speed as espeak-ng's 175 words a minute) and volume (0 to 100), as 16-bit mono samples at
    // *sampleRate. Empty for an unknown voice.
    std::vector<qint16> synthesize(
        const QString &name, int rate, int volume, const QString &text, int *sampleRate) const;

private:
    FliteVoices();

    struct Voice
    {
        SpeechVoice info;
        cst_voice_struct *voice = nullptr;
        // How much longer than espeak-ng at 175 words a minute the voice speaks at its own
        // speed; measured on everyday sentences.
        double naturalLength = 1.0;
    };
    const Voice *find(const QString &name) const;

    QList<Voice> m_voices;
};

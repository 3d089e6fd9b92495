#include "platform/FliteVoices.h"

#include <flite/flite.h>

#include <algorithm>
#include <cmath>

extern "C" {
cst_voice *register_cmu_us_slt(const char *voxdir);
cst_voice *register_cmu_us_rms(const char *voxdir);
cst_voice *register_cmu_us_awb(const char *voxdir);
cst_voice *register_cmu_us_kal16(const char *voxdir);
cst_voice *register_cmu_us_kal(const char *voxdir);
}

namespace {

// flite draws the noise part of its voices from the C library's rand(), whose one state is
// shared by every thread: two texts spoken at once would each come out different every time.
// This program's rand() keeps its state per thread instead (a
// small linear congruential generator), and synthesize() reseeds it, so a text's samples never
// depend on what else is being spoken. espeak-ng draws from it too, one thread at a time.
thread_local quint64 randomState = 1;

// The shortest and longest speeds espeak-ng accepts, in words a minute; the same bounds hold here
// so that a rate gives both engines the same length.
constexpr double SlowestWordsPerMinute = 80;
constexpr double FastestWordsPerMinute = 450;

} // namespace

extern "C" int rand(void)
{
    // Knuth's MMIX constants; the high 31 bits, 0 to RAND_MAX as flite expects.
    randomState = randomState * 6364136223846793005ULL + 1442695040888963407ULL;
    return int(randomState >> 33);
}

FliteVoices &FliteVoices::instance()
{
    static FliteVoices voices;
    return voices;
}

FliteVoices::FliteVoices()
{
    flite_init();
    struct Known
    {
        const char *name;
        cst_voice *(*registerVoice)(const char *);
        const char *displayName;
        double naturalLength;
    };
    // Lengths: 7 everyday sentences and words, flite at its own speed against espeak-ng's en-us
    // at 175 words a minute.
    const Known known[] = {
        { "cmu_us_slt", register_cmu_us_slt, "美国英语 女声 slt", 16.25 / 14.83 },
        { "cmu_us_rms", register_cmu_us_rms, "美国英语 男声 rms", 17.41 / 14.83 },
        { "cmu_us_awb", register_cmu_us_awb, "苏格兰口音英语 男声 awb", 15.59 / 14.83 },
        { "cmu_us_kal16", register_cmu_us_kal16, "美国英语 男声 kal16", 15.62 / 14.83 },
        { "cmu_us_kal", register_cmu_us_kal, "美国英语 男声 kal (电话音质)", 15.83 / 14.83 },
    };
    for (const Known &k : known) {
        cst_voice *voice = k.registerVoice(nullptr);
        if (!voice)
            continue;
        m_voices << Voice { { QString::fromLatin1(k.name), QStringLiteral("409"),
                                QString::fromUtf8(k.displayName), QStringLiteral("flite") },
            reinterpret_cast<cst_voice_struct *>(voice), k.naturalLength };
    }
}

QList<SpeechVoice> FliteVoices::voices() const
{
    QList<SpeechVoice> out;
    for (const Voice &voice : m_voices)
        out << voice.info;
    return out;
}

const FliteVoices::Voice *FliteVoices::find(const QString &name) const
{
    for (const Voice &voice : m_voices)
        if (voice.info.name.compare(name, Qt::CaseInsensitive) == 0)
            return &voice;
    return nullptr;
}

std::vector<qint16> FliteVoices::synthesize(
    const QString &name, int rate, int volume, const QString &text, int *sampleRate) const
{
    std::vector<qint16> samples;
    const Voice *found = find(name);
    if (!found)
        return samples;
    auto *voice = reinterpret_cast<cst_voice *>(found->voice);
    const double wordsPerMinute = std::clamp(
        175.0 * std::pow(3.0, rate / 10.0), SlowestWordsPerMinute, FastestWordsPerMinute);

    randomState = 1;
    cst_utterance *utterance = new_utterance();
    utt_set_input_text(utterance, text.toUtf8().constData());
    utt_init(utterance, voice);
    // Set on the utterance, never on the shared voice: its features fall back to the voice's.
    feat_set_float(utterance->features, "duration_stretch",
        float(175.0 / wordsPerMinute / found->naturalLength));
    if (flite_do_synth(utterance, voice, utt_synth)) {
        if (const cst_wave *wave = utt_wave(utterance); wave && wave->num_samples > 0) {
            samples.reserve(size_t(wave->num_samples));
            for (int i = 0; i < wave->num_samples; ++i)
                samples.push_back(qint16(wave->samples[i] * volume / 100));
            if (sampleRate)
                *sampleRate = wave->sample_rate;
        }
    }
    delete_utterance(utterance);
    return samples;
}

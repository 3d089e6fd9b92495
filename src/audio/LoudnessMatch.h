#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <span>

// Brings clips to one integrated loudness, so that a user's recording, a lesson's sentence and
// synthetic speech play equally loud within one word. Loudness is the integrated, gated loudness
// of ITU-R BS.1770 as libebur128 measures it.
//
// Units: loudness in LUFS (loudness units relative to full scale; a difference of loudness is in
// LU, 1 LU = 1 dB), gains in dB, sample peaks as a fraction of full scale (1.0 = 32768).
//
// - A clip with no measurable loudness keeps its level: one shorter than a 400 ms gating block
//   (the letter clips of the spelling), and silence or near-silence under the -70 LUFS gate.
// - Lowering a loud clip is never limited.
// - Raising a quiet clip stops where its sample peak reaches PeakCeilingDbfs, so nothing is
//   clipped; a peaky clip then stays quieter than the target by the difference.
class LoudnessMatch final
{
public:
    // Speech at this loudness leaves about 19 dB between its loudness and the peak ceiling,
    // which ordinary speech recordings stay within.
    static constexpr double TargetLufs = -20.0;
    // The highest sample peak a raised clip may reach, in dB relative to full scale; the dB
    // left below full scale keep the MP3 encoding from clipping too.
    static constexpr double PeakCeilingDbfs = -1.0;
    // A gain this small (in dB) is not worth rewriting the clip for.
    static constexpr double NegligibleGainDb = 0.05;

    // Integrated loudness in LUFS of 16-bit samples, interleaved when `channels` > 1. Nothing
    // when no gating block counts (too short, or silence).
    static std::optional<double> integratedLoudness(
        std::span<const qint16> samples, int sampleRate, int channels = 1);
    // The largest magnitude of the samples, 1.0 = full scale.
    static double samplePeak(std::span<const qint16> samples);
    // The gain in dB that brings `loudnessLufs` to `targetLufs`; a raise is lowered so that a
    // clip whose sample peak is `peak` stays at or under PeakCeilingDbfs (never below 0 dB).
    static double gainDb(double loudnessLufs, double peak, double targetLufs = TargetLufs);
    // Multiplies every sample by the gain, rounded to the nearest value and held within 16 bits.
    static void applyGain(std::span<qint16> samples, double gainDb);

    // Brings the clip at `path` (16 kHz 16-bit mono, plain 44-byte header) to `targetLufs`: read
    // once, measured and scaled in memory, written once beside it and renamed over it, so a
    // failed write leaves the old clip as it was. A clip without measurable loudness, or one
    // already at the target, is not written. `appliedGainDb` receives the gain used (0 when the
    // clip was kept). False, with a message for the user in `error`, when the clip cannot be
    // read or written, or is not a clip.
    static bool matchClip(const QString &path, QString *error = nullptr,
        double *appliedGainDb = nullptr, double targetLufs = TargetLufs);
};

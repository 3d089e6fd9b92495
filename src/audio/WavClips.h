#pragma once

#include "base/WavHeader.h"

#include <QString>

class Prompt;

// Reads clip headers, joins a clip or a stretch of silence onto the end of another clip in place,
// and cuts a time range out of a clip. Nothing here converts formats: clips joined together must
// already share one format (the clip normalizer sees to that).
//
// One instance lives for the whole program (the main window owns it), because BytesPerSecond is
// taken from the first clip ever joined and the LRC times are computed with it.
class WavClips final
{
public:
    explicit WavClips(Prompt &prompt)
        : m_prompt(prompt)
    { }

    // The header of the clip at `path`, in its plain 44-byte form; its data size counts only the
    // bytes the file really holds. A file that cannot be opened or is not a RIFF WAVE file with
    // format and data chunks is reported ("Read WAV head Error! ") and gives a header of zeros.
    WavHeader ReadWavHeader(const QString &path);

    // Appends the data of the clip `second` to the clip `first`, or GapSeconds seconds of silence
    // when `second` is empty. `first` is changed in place and never copied; `second` is left as
    // it was. Failures are reported through the prompt, and a join that fails part-way leaves
    // `first` as it was before the call; false then.
    bool LinkWav(const QString &first, const QString &second);

    // Writes to `target` the part of `source` from `start` to `end` seconds (end 0: to the end
    // of the data). Offsets are rounded down to whole even byte counts. Fails, leaving `target`
    // untouched, when the range is not inside the data.
    bool CutWavRange(const QString &source, const QString &target, double start, double end);

    // Bytes per second of the first clip ever joined; 0 until then.
    quint32 BytesPerSecond() const { return m_bytesPerSecond; }
    int GapSeconds() const { return m_gapSeconds; }
    // Whole seconds, at least 1.
    void setGapSeconds(int seconds) { m_gapSeconds = qMax(1, seconds); }

private:
    std::optional<WavDataLayout> readLayout(const QString &path);
    // `cause`: why the file system refused, in the user's words; empty when it did not.
    void reportJoinError(const QString &stepLabel, const QString &cause = QString());

    Prompt &m_prompt;
    quint32 m_bytesPerSecond = 0;
    int m_gapSeconds = 1;
};

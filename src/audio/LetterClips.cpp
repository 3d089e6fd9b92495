/*
 * Reads and writes the letter spelling clips. readClip accepts only files whose 44-byte WAV header
 * reports the clip format. trimSilence cuts a sample buffer down to its loud span plus short
 * margins. make speaks each letter twice into one scratch file, trims the result and writes it
 * with ClipWriter under the name clipPath gives.
 */
#include "audio/LetterClips.h"

#include "base/ClipWriter.h"
#include "base/WavHeader.h"
#include "platform/SpeechEngine.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int Threshold = 328; // 1 % of full scale
constexpr qsizetype LeadSamples = 16 * 10; // 10 ms at 16 kHz
constexpr qsizetype TailSamples = 16 * 40; // 40 ms

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

std::vector<qint16> LetterClips::readClip(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // A file of header length or shorter counts as no clip, the same as a wrong format.
    if (bytes.size() <= WavHeader::Size || !WavHeader::fromBytes(bytes).isClipFormat())
        return {};
    // Two bytes per sample; an odd trailing byte is dropped.
    std::vector<qint16> samples(size_t((bytes.size() - WavHeader::Size) / 2));
    qFromLittleEndian<qint16>(
        bytes.constData() + WavHeader::Size, qsizetype(samples.size()), samples.data());
    return samples;
}

QString LetterClips::clipPath(const QString &letterFolder, QChar letter, bool lastLetter)
{
    // For 'B' as the last letter, this gives "{folder}/b2.wav".
    return letterFolder + u'/' + letter.toLower() + (lastLetter ? u"2.wav"_qs : u"1.wav"_qs);
}

std::vector<qint16> LetterClips::trimSilence(const std::vector<qint16> &samples)
{
    const auto loud = [](qint16 s) { return std::abs(int(s)) > Threshold; };
    const auto first = std::find_if(samples.cbegin(), samples.cend(), loud);
    if (first == samples.cend())
        return {};
    // base() of the reverse iterator points one past the last loud sample.
    const auto last = std::find_if(samples.crbegin(), samples.crend(), loud).base();
    // Example: first loud sample at index 1000, last at 5000 in 8000 samples, keeps 840 up to
    // 5641. Both ends are clamped to the buffer.
    const qsizetype begin = qMax<qsizetype>(0, (first - samples.cbegin()) - LeadSamples);
    const qsizetype end
        = qMin<qsizetype>(qsizetype(samples.size()), (last - samples.cbegin()) + TailSamples);
    return std::vector<qint16>(samples.cbegin() + begin, samples.cbegin() + end);
}

bool LetterClips::make(SpeechEngine &engine, const QString &letterFolder, QString *error)
{
    if (!QDir().mkpath(letterFolder))
        return fail(error, u"无法建立文件夹 %1"_qs.arg(letterFolder));
    const QString voice = u"<voice required=\"name=%1\">"_qs.arg(engine.defaultEnglishVoice());
    const QString spoken = letterFolder + u"/~letter.wav"_qs;
    for (char16_t letter = u'a'; letter <= u'z'; ++letter) {
        for (const bool last : { false, true }) {
            // A comma keeps the voice up as inside a word; a full stop lets it fall.
            const QString markup = voice + QChar(letter) + (last ? u'.' : u',');
            if (!engine.speakToFile(markup, spoken, error))
                return false;
            const std::vector<qint16> samples = trimSilence(readClip(spoken));
            // On each failure after speaking, the scratch file is removed before returning.
            if (samples.empty()) {
                QFile::remove(spoken);
                return fail(error, u"字母 %1 的语音是空的"_qs.arg(QChar(letter)));
            }
            const QString target = clipPath(letterFolder, QChar(letter), last);
            ClipWriter writer(target);
            if (!writer.open() || !writer.write(samples.data(), qsizetype(samples.size()))
                || !writer.commit()) {
                QFile::remove(spoken);
                return fail(error, u"无法写入文件 %1（%2）"_qs.arg(target, writer.errorString()));
            }
        }
    }
    QFile::remove(spoken);
    return true;
}

/*
 * Builds the demo lesson folder. For each lesson in files(), the English and then the Chinese of
 * every line are spoken with the engine's default voices and appended, with fixed pauses, to one
 * growing sample buffer. Beside each line an LRC list records the time its English begins. The
 * buffer is written once to a scratch WAV, encoded to MP3 and deleted, and the LRC text is written
 * next to the MP3. Any failure ends the whole run with a message in `error`.
 */
#include "audio/DemoLesson.h"

#include "audio/LetterClips.h"
#include "audio/Mp3Encoder.h"
#include "base/ClipWriter.h"
#include "base/LrcTimeTag.h"
#include "base/ReplacingFile.h"
#include "base/WavHeader.h"
#include "platform/AnsiText.h"
#include "platform/SpeechEngine.h"

#include <QDir>
#include <QFile>

#include <vector>

namespace {

constexpr int SampleRate = int(WavHeader::ClipSampleRate);
// Pauses, in samples: before the first line, between a sentence and its translation, and
// between lines.
constexpr qsizetype LeadSilence = SampleRate / 2;
// With 16000 samples a second this is 4800 samples (0.3 s); LinePause is 12800 samples (0.8 s).
constexpr qsizetype TranslationPause = SampleRate * 3 / 10;
constexpr qsizetype LinePause = SampleRate * 8 / 10;
// The tag is put this much before the English starts, so no player cuts its onset.
constexpr double TagLeadSeconds = 0.1;
constexpr int LessonBitrate = 32;

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// Any code unit at or above U+2E80 counts, so the fullwidth punctuation of the translations, such
// as "！" or "，", belongs to the Chinese part.
bool isChinese(QChar c)
{
    return c.unicode() >= 0x2E80;
}

// Every call speaks into the same scratch clip and overwrites it, then appends only the trimmed
// sound, so the pauses added by make() are the only gaps between parts.
bool speak(SpeechEngine &engine, const QString &voice, const QString &text, const QString &clip,
    std::vector<qint16> &samples, QString *error)
{
    if (!engine.speakToFile(u"<voice required=\"name=%1\">"_qs.arg(voice) + text, clip, error))
        return false;
    const std::vector<qint16> spoken = LetterClips::trimSilence(LetterClips::readClip(clip));
    // readClip gives no samples for a file that is not in the clip format, and trimSilence gives
    // none for pure silence, so both cases fail here.
    if (spoken.empty())
        return fail(error, u"语音是空的：%1"_qs.arg(text));
    samples.insert(samples.end(), spoken.begin(), spoken.end());
    return true;
}

} // namespace

QList<DemoLesson::File> DemoLesson::files()
{
    return {
        { u"lesson1-morning"_qs, u"Demo Lesson 1: Morning"_qs,
            { u"Good morning! How are you today? 早上好！你今天好吗？"_qs,
                u"I drink coffee every morning. 我每天早上都喝咖啡。"_qs,
                u"My friend lives near the station. 我的朋友住在车站附近。"_qs,
                u"Let's have lunch together. 我们一起吃午饭吧。"_qs } },
        { u"lesson2-weekend"_qs, u"Demo Lesson 2: Weekend"_qs,
            { u"What do you do at the weekend? 你周末做什么？"_qs,
                u"I often visit my grandmother. 我经常去看望我的奶奶。"_qs,
                u"We play football in the afternoon. 我们下午踢足球。"_qs } },
        { u"lesson3-shopping"_qs, u"Demo Lesson 3: Shopping"_qs,
            { u"How much is this shirt? 这件衬衫多少钱？"_qs,
                u"It is too expensive for me. 这对我来说太贵了。"_qs,
                u"Can I pay by card? 我可以用卡付款吗？"_qs,
                u"Thank you, see you tomorrow. 谢谢，明天见。"_qs } },
    };
}

QString DemoLesson::englishOf(const QString &line)
{
    qsizetype i = 0;
    // For "How much is this shirt? 这件衬衫多少钱？" the scan stops at "这", and the trimmed left part is
    // "How much is this shirt?".
    while (i < line.size() && !isChinese(line.at(i)))
        ++i;
    return line.left(i).trimmed();
}

QString DemoLesson::chineseOf(const QString &line)
{
    // Skips as many characters as the trimmed English part has and trims the rest.
    return line.mid(englishOf(line).size()).trimmed();
}

bool DemoLesson::make(SpeechEngine &engine, const QString &folder, QString *error)
{
    if (!QDir().mkpath(folder))
        return fail(error, u"无法建立文件夹 %1"_qs.arg(folder));
    const QString english = engine.defaultEnglishVoice();
    const QString chinese = engine.defaultChineseVoice();
    const QString clip = folder + u"/~spoken.wav"_qs;
    const QString joined = folder + u"/~lesson.wav"_qs;
    for (const File &file : files()) {
        // Each lesson starts with LeadSilence zeros (8000 samples, 0.5 s) before the first line.
        std::vector<qint16> samples(size_t(LeadSilence), 0);
        QStringList lrc { u"[ti:%1]"_qs.arg(file.title) };
        for (const QString &line : file.lines) {
            const double start = double(samples.size()) / SampleRate - TagLeadSeconds;
            lrc << LrcTimeTag::format(start) + line;
            if (!speak(engine, english, englishOf(line), clip, samples, error))
                return false;
            samples.insert(samples.end(), size_t(TranslationPause), 0);
            if (!speak(engine, chinese, chineseOf(line), clip, samples, error))
                return false;
            samples.insert(samples.end(), size_t(LinePause), 0);
        }
        QFile::remove(clip);

        ClipWriter writer(joined);
        if (!writer.open() || !writer.write(samples.data(), qsizetype(samples.size()))
            || !writer.commit())
            return fail(error, u"无法写入文件 %1（%2）"_qs.arg(joined, writer.errorString()));
        const QString base = folder + u'/' + file.name;
        const bool encoded = Mp3Encoder::encode(
            joined, base + u".mp3"_qs, LessonBitrate, AudioDecoder::Kind::Wav, error);
        // The joined WAV is deleted whether or not encoding worked.
        QFile::remove(joined);
        if (!encoded)
            return false;

        ReplacingFile text(base + u".lrc"_qs);
        // The LRC text is written through AnsiText and committed only after the MP3 exists;
        // lessons made before a failure stay in the folder.
        if (!text.open() || text.device().write(AnsiText::encode(AnsiText::joinLines(lrc))) < 0
            || !text.commit())
            return fail(
                error, u"无法写入文件 %1（%2）"_qs.arg(base + u".lrc"_qs, text.errorString()));
    }
    return true;
}

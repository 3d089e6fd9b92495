/*
 * Speaks markup and writes it to clip files through espeak-ng in synchronous mode. The single
 * engine, built on first use, initializes espeak-ng once, lists its voices with a display name, a
 * Windows language id and espeak's identifier, and keeps espeak's sample rate. Markup is parsed
 * into runs; each run picks a voice by name, language id or the text's script, and the synthesis
 * callback appends its samples to one vector, which is played at espeak's rate or resampled to the
 * clip rate and written. A mutex serializes every synthesis, as espeak-ng sets its voice,
 * parameters and callback globally.
 */
#include "platform/EspeakSpeechEngine.h"

#include "base/ClipWriter.h"
#include "platform/ClipResampler.h"
#include "platform/SoundOutput.h"
#include "platform/SpeechEngineMarkup.h"

#include <QHash>

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>

namespace {

// espeak-ng voice identifiers tried when a run's name and language find no voice, chosen by
// whether its text holds Chinese.
constexpr const char *EnglishDefault = "gmw/en-US";
constexpr const char *ChineseDefault = "sit/cmn-Latn-pinyin";

// Windows language ids (hexadecimal, as the "Language" attribute of a voice gives them) of
// espeak-ng's language codes. A code not listed is looked up without its last "-" part.
const QHash<QString, QString> &windowsLanguageIds()
{
    static const QHash<QString, QString> ids = {
        { u"af"_qs, u"436"_qs },
        { u"am"_qs, u"45E"_qs },
        { u"ar"_qs, u"401"_qs },
        { u"as"_qs, u"44D"_qs },
        { u"az"_qs, u"42C"_qs },
        { u"ba"_qs, u"46D"_qs },
        { u"be"_qs, u"423"_qs },
        { u"bg"_qs, u"402"_qs },
        { u"bn"_qs, u"445"_qs },
        { u"bs"_qs, u"141A"_qs },
        { u"ca"_qs, u"403"_qs },
        { u"cmn"_qs, u"804"_qs },
        { u"cs"_qs, u"405"_qs },
        { u"cy"_qs, u"452"_qs },
        { u"da"_qs, u"406"_qs },
        { u"de"_qs, u"407"_qs },
        { u"el"_qs, u"408"_qs },
        { u"en"_qs, u"809"_qs },
        { u"en-029"_qs, u"2409"_qs },
        { u"en-us"_qs, u"409"_qs },
        { u"es"_qs, u"C0A"_qs },
        { u"es-419"_qs, u"580A"_qs },
        { u"et"_qs, u"425"_qs },
        { u"eu"_qs, u"42D"_qs },
        { u"fa"_qs, u"429"_qs },
        { u"fi"_qs, u"40B"_qs },
        { u"fr"_qs, u"40C"_qs },
        { u"fr-be"_qs, u"80C"_qs },
        { u"fr-ch"_qs, u"100C"_qs },
        { u"ga"_qs, u"83C"_qs },
        { u"gd"_qs, u"491"_qs },
        { u"gn"_qs, u"474"_qs },
        { u"gu"_qs, u"447"_qs },
        { u"haw"_qs, u"475"_qs },
        { u"he"_qs, u"40D"_qs },
        { u"hi"_qs, u"439"_qs },
        { u"hr"_qs, u"41A"_qs },
        { u"hu"_qs, u"40E"_qs },
        { u"hy"_qs, u"42B"_qs },
        { u"hyw"_qs, u"42B"_qs },
        { u"id"_qs, u"421"_qs },
        { u"is"_qs, u"40F"_qs },
        { u"it"_qs, u"410"_qs },
        { u"ja"_qs, u"411"_qs },
        { u"ka"_qs, u"437"_qs },
        { u"kk"_qs, u"43F"_qs },
        { u"kl"_qs, u"46F"_qs },
        { u"kn"_qs, u"44B"_qs },
        { u"ko"_qs, u"412"_qs },
        { u"kok"_qs, u"457"_qs },
        { u"ky"_qs, u"440"_qs },
        { u"la"_qs, u"476"_qs },
        { u"lb"_qs, u"46E"_qs },
        { u"lt"_qs, u"427"_qs },
        { u"lv"_qs, u"426"_qs },
        { u"mi"_qs, u"481"_qs },
        { u"mk"_qs, u"42F"_qs },
        { u"ml"_qs, u"44C"_qs },
        { u"mr"_qs, u"44E"_qs },
        { u"ms"_qs, u"43E"_qs },
        { u"mt"_qs, u"43A"_qs },
        { u"my"_qs, u"455"_qs },
        { u"nb"_qs, u"414"_qs },
        { u"ne"_qs, u"461"_qs },
        { u"nl"_qs, u"413"_qs },
        { u"om"_qs, u"472"_qs },
        { u"or"_qs, u"448"_qs },
        { u"pa"_qs, u"446"_qs },
        { u"pl"_qs, u"415"_qs },
        { u"pt"_qs, u"816"_qs },
        { u"pt-br"_qs, u"416"_qs },
        { u"qu"_qs, u"46B"_qs },
        { u"ro"_qs, u"418"_qs },
        { u"ru"_qs, u"419"_qs },
        { u"sd"_qs, u"459"_qs },
        { u"si"_qs, u"45B"_qs },
        { u"sk"_qs, u"41B"_qs },
        { u"sl"_qs, u"424"_qs },
        { u"sq"_qs, u"41C"_qs },
        { u"sr"_qs, u"81A"_qs },
        { u"sv"_qs, u"41D"_qs },
        { u"sw"_qs, u"441"_qs },
        { u"ta"_qs, u"449"_qs },
        { u"te"_qs, u"44A"_qs },
        { u"th"_qs, u"41E"_qs },
        { u"tk"_qs, u"442"_qs },
        { u"tn"_qs, u"432"_qs },
        { u"tr"_qs, u"41F"_qs },
        { u"tt"_qs, u"444"_qs },
        { u"ug"_qs, u"480"_qs },
        { u"uk"_qs, u"422"_qs },
        { u"ur"_qs, u"420"_qs },
        { u"uz"_qs, u"443"_qs },
        { u"vi"_qs, u"42A"_qs },
        { u"yue"_qs, u"C04"_qs },
        { u"zh"_qs, u"804"_qs },
    };
    return ids;
}

// Worked lookup: "en-US-nyc" is lowered to "en-us-nyc", not found, cut at the last '-' to "en-us"
// and found as 409; "xx" is not found and, having no '-', gives an empty string.
QString windowsLanguageId(QString code)
{
    const auto &ids = windowsLanguageIds();
    for (code = code.toLower(); !code.isEmpty(); code.truncate(qMax(0, code.lastIndexOf(u'-')))) {
        if (const auto it = ids.constFind(code); it != ids.cend())
            return *it;
        if (!code.contains(u'-'))
            break;
    }
    return {};
}

// Chinese names of the languages a learner is likely to look for; other voices keep espeak-ng's
// own name.
const QHash<QString, QString> &chineseLanguageNames()
{
    static const QHash<QString, QString> names = {
        { u"en-us"_qs, u"美国英语"_qs },
        { u"en-us-nyc"_qs, u"美国英语 纽约"_qs },
        { u"en-gb"_qs, u"英国英语"_qs },
        { u"en"_qs, u"英国英语"_qs },
        { u"en-gb-x-rp"_qs, u"英国英语 标准发音"_qs },
        { u"en-gb-scotland"_qs, u"苏格兰英语"_qs },
        { u"en-gb-x-gbclan"_qs, u"英国英语 兰开斯特"_qs },
        { u"en-gb-x-gbcwmd"_qs, u"英国英语 西米德兰兹"_qs },
        { u"en-029"_qs, u"加勒比英语"_qs },
        { u"cmn-latn-pinyin"_qs, u"普通话"_qs },
        { u"cmn"_qs, u"普通话 拉丁字母读作英语"_qs },
        { u"yue"_qs, u"粤语"_qs },
        { u"hak"_qs, u"客家话"_qs },
        { u"ja"_qs, u"日语"_qs },
        { u"ko"_qs, u"韩语"_qs },
        { u"fr-fr"_qs, u"法语"_qs },
        { u"fr"_qs, u"法语"_qs },
        { u"de"_qs, u"德语"_qs },
        { u"es"_qs, u"西班牙语"_qs },
        { u"es-419"_qs, u"拉丁美洲西班牙语"_qs },
        { u"it"_qs, u"意大利语"_qs },
        { u"pt"_qs, u"葡萄牙语"_qs },
        { u"pt-br"_qs, u"巴西葡萄牙语"_qs },
        { u"ru"_qs, u"俄语"_qs },
        { u"ar"_qs, u"阿拉伯语"_qs },
        { u"vi"_qs, u"越南语"_qs },
        { u"th"_qs, u"泰语"_qs },
        { u"id"_qs, u"印度尼西亚语"_qs },
        { u"ms"_qs, u"马来语"_qs },
        { u"hi"_qs, u"印地语"_qs },
        { u"nl"_qs, u"荷兰语"_qs },
        { u"sv"_qs, u"瑞典语"_qs },
        { u"pl"_qs, u"波兰语"_qs },
        { u"tr"_qs, u"土耳其语"_qs },
        { u"el"_qs, u"希腊语"_qs },
        { u"la"_qs, u"拉丁语"_qs },
        { u"eo"_qs, u"世界语"_qs },
    };
    return names;
}

// The markup's rate -10..10 as words per minute: 175 × 3^(rate/10), within espeak-ng's range.
int wordsPerMinute(int rate)
{
    // Worked values: rate 0 gives 175, 10 gives 525, −10 gives 58.3 rounded to 58, 5 gives about
    // 303; the result is then held within espeak-ng's minimum and maximum.
    const double wpm = 175.0 * std::pow(3.0, rate / 10.0);
    return std::clamp(int(std::lround(wpm)), espeakRATE_MINIMUM, espeakRATE_MAXIMUM);
}

// Passed to espeak_Synth as user data and handed back in each callback's events, so the callback
// knows which vector to fill and how loud.
struct SynthesisTarget
{
    std::vector<qint16> *samples;
    int volume; // 0 to 100
};

// Returning 0 lets synthesis go on. The volume scales each sample in integers: 1000 at volume 50
// gives 500, at 0 gives 0, so the count of samples stays the same. A null buffer, no samples or a
// missing target adds nothing.
int collectSamples(short *wav, int count, espeak_EVENT *events)
{
    if (!wav || count <= 0 || !events)
        return 0;
    auto *target = static_cast<SynthesisTarget *>(events->user_data);
    if (!target)
        return 0;
    const int volume = target->volume;
    target->samples->reserve(target->samples->size() + size_t(count));
    for (int i = 0; i < count; ++i)
        target->samples->push_back(qint16(wav[i] * volume / 100));
    return 0;
}

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

EspeakSpeechEngine &EspeakSpeechEngine::instance()
{
    // A function-local static, so espeak-ng is initialized once, on the first call, and that first
    // initialization is thread-safe in C++.
    static EspeakSpeechEngine engine;
    return engine;
}

EspeakSpeechEngine::EspeakSpeechEngine()
{
    // Synchronous output makes espeak_Synth return only after every sample has gone through the
    // callback; DONT_EXIT keeps a failed initialization from ending the program. The returned
    // value is espeak's sample rate.
    const int rate
        = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    // On failure the constructor returns with no voices listed and the sample rate not stored.
    if (rate <= 0)
        return;
    for (const espeak_VOICE **v = espeak_ListVoices(nullptr); v && *v; ++v) {
        // The languages are a list of (priority byte, name, NUL), ended by a zero byte; the
        // first one is the voice's own language.
        const char *languages = (*v)->languages;
        // Skipping the priority byte leaves the first language name, which stops at its NUL;
        // lowered, it is the key for both tables, e.g. "en-us".
        const QString code
            = languages && *languages ? QString::fromLatin1(languages + 1).toLower() : QString();
        const QString name = QString::fromUtf8((*v)->name);
        const QString chinese = chineseLanguageNames().value(code);
        // The display name is the Chinese table's name or espeak's own, with " (espeak)" after it;
        // the identifier is kept for espeak_SetVoiceByName.
        m_voices << Voice { { name, windowsLanguageId(code),
                                (chinese.isEmpty() ? name : chinese) + u" (espeak)"_qs,
                                u"espeak-ng"_qs },
            QByteArray((*v)->identifier) };
    }
    // Stored only once the voices are listed.
    m_sampleRate = rate;
}

void EspeakSpeechEngine::setSoundOutput(SoundOutput *output)
{
    // Under the mutex, so speak() never sees the output change while it plays.
    QMutexLocker lock(&m_mutex);
    m_output = output;
}

QList<SpeechVoice> EspeakSpeechEngine::voices()
{
    QList<SpeechVoice> out;
    for (const Voice &voice : std::as_const(m_voices))
        out << voice.info;
    return out;
}

// Case-insensitive match against espeak's identifier; null when no voice has it.
const EspeakSpeechEngine::Voice *EspeakSpeechEngine::voiceByIdentifier(const char *identifier) const
{
    for (const Voice &voice : m_voices)
        if (voice.identifier.compare(identifier, Qt::CaseInsensitive) == 0)
            return &voice;
    return nullptr;
}

QString EspeakSpeechEngine::defaultEnglishVoice()
{
    // The sample texts only steer findVoice()'s fallback through holdsChinese(): "a" toward the
    // English default, "中" toward the Chinese one; with no voices the name is empty.
    const Voice *voice = findVoice(QString(), QString(), u"a"_qs);
    return voice ? voice->info.name : QString();
}

QString EspeakSpeechEngine::defaultChineseVoice()
{
    const Voice *voice = findVoice(QString(), QString(), u"中"_qs);
    return voice ? voice->info.name : QString();
}

QString EspeakSpeechEngine::voiceFor(
    const QString &name, const QString &language, const QString &text) const
{
    const Voice *voice = findVoice(name, language, text);
    return voice ? voice->info.name : QString();
}

const EspeakSpeechEngine::Voice *EspeakSpeechEngine::findVoice(
    const QString &name, const QString &language, const QString &text) const
{
    // Order of preference: the display name without case, then the language id among a voice's
    // ';'-separated ids, then the default identifier for the text's script, then any voice whose
    // ids contain the table's id for zh/cmn (804) or en-us (409), then the first voice; null only
    // when no voices were listed.
    if (!name.isEmpty()) {
        for (const Voice &voice : m_voices)
            if (voice.info.name.compare(name, Qt::CaseInsensitive) == 0)
                return &voice;
    }
    if (!language.isEmpty()) {
        for (const Voice &voice : m_voices)
            if (voice.info.language.split(u';').contains(language, Qt::CaseInsensitive))
                return &voice;
    }
    const bool chinese = SpeechEngineMarkup::holdsChinese(text);
    if (const Voice *voice = voiceByIdentifier(chinese ? ChineseDefault : EnglishDefault))
        return voice;
    const QString wanted = chinese ? u"804"_qs : u"409"_qs;
    for (const Voice &voice : m_voices)
        if (voice.info.language.contains(wanted))
            return &voice;
    return m_voices.isEmpty() ? nullptr : &m_voices.first();
}

std::vector<qint16> EspeakSpeechEngine::synthesize(const QString &markup)
{
    // The lock is taken once here; the Locked variants expect it held, so speak() and
    // speakToFile() call them under their own lock.
    QMutexLocker lock(&m_mutex);
    return synthesizeLocked(markup);
}

std::vector<qint16> EspeakSpeechEngine::synthesizeLocked(const QString &markup)
{
    std::vector<qint16> samples;
    if (!isAvailable())
        return samples;
    for (const SpeechEngineMarkup::Run &run : SpeechEngineMarkup::parse(markup)) {
        // Blank runs add no samples and need no voice.
        if (run.text.trimmed().isEmpty())
            continue;
        const Voice *voice = findVoice(run.voiceName, run.voiceLanguage, run.text);
        // Without a voice the remaining runs are dropped and the samples so far are returned;
        // findVoice() gives null only when espeak-ng listed no voices.
        if (!voice)
            break;
        // Runs append to one vector in order, so the result is the runs back to back.
        synthesizeRunLocked(*voice, run.rate, run.volume, run.text, samples);
    }
    return samples;
}

std::vector<qint16> EspeakSpeechEngine::synthesizeRun(
    const QString &name, int rate, int volume, const QString &text)
{
    QMutexLocker lock(&m_mutex);
    std::vector<qint16> samples;
    // An unavailable engine returns an empty vector without looking up a voice.
    if (const Voice *voice = isAvailable() ? findVoice(name, QString(), text) : nullptr)
        synthesizeRunLocked(*voice, rate, volume, text, samples);
    return samples;
}

void EspeakSpeechEngine::synthesizeRunLocked(
    const Voice &voice, int rate, int volume, const QString &text, std::vector<qint16> &samples)
{
    // The voice is set in espeak-ng only when it differs from the last one set; on failure
    // m_currentVoice is unchanged, the run adds nothing, and the next run tries again.
    if (voice.identifier != m_currentVoice) {
        if (espeak_SetVoiceByName(voice.identifier.constData()) != EE_OK)
            return;
        m_currentVoice = voice.identifier;
    }
    // The callback is set again before every run, since espeak-ng holds a single global callback.
    espeak_SetSynthCallback(collectSamples);
    espeak_SetParameter(espeakRATE, wordsPerMinute(rate), 0);
    // Full amplitude from espeak-ng; the markup's volume scales the samples, so that volume 0 is
    // exact silence of the same length.
    espeak_SetParameter(espeakVOLUME, 100, 0);
    // A stack object is enough: in synchronous mode espeak_Synth calls collectSamples for all of
    // the text before it returns.
    SynthesisTarget target { &samples, volume };
    const QByteArray bytes = text.toUtf8();
    // The size counts the NUL that ends the UTF-8 bytes; POS_CHARACTER with position 0 starts at
    // the beginning of the text.
    espeak_Synth(bytes.constData(), size_t(bytes.size()) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
        nullptr, &target);
}

void EspeakSpeechEngine::speak(const QString &markup)
{
    QMutexLocker lock(&m_mutex);
    if (!m_output)
        return;
    // Playback is stopped first, so empty markup or markup that yields no samples leaves silence
    // instead of the previous speech.
    m_output->stop();
    if (markup.isEmpty())
        return;
    const std::vector<qint16> samples = synthesizeLocked(markup);
    if (!samples.empty())
        m_output->play(QByteArray(reinterpret_cast<const char *>(samples.data()),
                           qsizetype(samples.size() * sizeof(qint16))),
            m_sampleRate);
}

bool EspeakSpeechEngine::speakToFile(const QString &markup, const QString &path, QString *error)
{
    QMutexLocker lock(&m_mutex);
    if (!isAvailable())
        return fail(error, u"语音引擎不可用（espeak-ng）"_qs);
    // Resampled from espeak-ng's rate to the clip rate, the form ClipWriter stores.
    const std::vector<qint16> samples = atClipRate(synthesizeLocked(markup), m_sampleRate);
    ClipWriter writer(path);
    // open, write and commit run in order and stop at the first failure; the message names the
    // path and the writer's own reason.
    if (!writer.open() || !writer.write(samples.data(), qsizetype(samples.size()))
        || !writer.commit())
        return fail(error, u"无法写入文件 %1（%2）"_qs.arg(path, writer.errorString()));
    return true;
}

/*
 * Speaks the speech markup through flite and espeak-ng as if they were one engine. Each markup is
 * split into runs, each run gets a voice, and every run becomes samples at the clip rate, joined
 * end to end. A run's samples come from one of three places, tried in order: work that prepare()
 * already queued on the thread pool, the clip cache under that run's own key, or synthesis done
 * now. m_preparedMutex guards m_prepared and m_cache, and m_outputMutex guards the sound output.
 * The two default pointers point into m_voices, so m_voices must stay unchanged after
 * construction.
 */
#include "platform/SpeechEngines.h"

#include "base/ClipWriter.h"
#include "base/WavHeader.h"
#include "platform/ClipResampler.h"
#include "platform/EspeakSpeechEngine.h"
#include "platform/FliteVoices.h"
#include "platform/SoundOutput.h"
#include "platform/SpeechClipCache.h"
#include "platform/SpeechEngineMarkup.h"

#include <QFile>
#include <QThread>

#include <espeak-ng/speak_lib.h>
#include <flite/flite_version.h>

#include <algorithm>

namespace {

const QString Flite = QStringLiteral("flite");
const QString EnglishDefault = QStringLiteral("cmu_us_slt");

// Sets *error only when a pointer is given, and returns false so that callers can return fail(...)
// in one line.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// Changes whenever the samples of a key could change: the engines' versions and this format.
QByteArray engineVersions()
{
    const char *espeakVersion = nullptr;
    // A null version string becomes "?" so that the key can still be built.
    espeakVersion = espeak_Info(nullptr);
    return QByteArray("clips 1;espeak-ng ") + (espeakVersion ? espeakVersion : "?") + ";flite "
        + FLITE_PROJECT_VERSION;
}

} // namespace

SpeechEngines &SpeechEngines::instance()
{
    // The static local is built once, on the first call, and lives until the program ends.
    static SpeechEngines engines;
    return engines;
}

SpeechEngines::SpeechEngines()
    : m_espeak(EspeakSpeechEngine::instance())
    , m_flite(FliteVoices::instance())
{
    // flite's voices come first, so the last-resort fallback in findVoice (the first voice) is a
    // flite voice whenever flite has any.
    m_voices = m_flite.voices() + m_espeak.voices();
    const auto named = [this](const QString &name) -> const SpeechVoice * {
        for (const SpeechVoice &voice : std::as_const(m_voices))
            if (voice.name == name)
                return &voice;
        return nullptr;
    };
    // When flite lacks slt, espeak-ng's English default takes its place; either may be absent,
    // which leaves the pointer null.
    m_englishDefault = named(EnglishDefault);
    if (!m_englishDefault)
        m_englishDefault = named(m_espeak.defaultEnglishVoice());
    m_chineseDefault = named(m_espeak.defaultChineseVoice());
    // At least one thread, even when the reported count is below one.
    m_pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

SpeechEngines::~SpeechEngines()
{
    // Queued tasks are dropped and running ones are awaited before the members they use through
    // this are destroyed.
    m_pool.clear();
    m_pool.waitForDone();
}

bool SpeechEngines::isAvailable() const
{
    return m_espeak.isAvailable() || m_flite.isAvailable();
}

QList<SpeechVoice> SpeechEngines::voices()
{
    return m_voices;
}

QString SpeechEngines::defaultEnglishVoice()
{
    return m_englishDefault ? m_englishDefault->name : QString();
}

QString SpeechEngines::defaultChineseVoice()
{
    return m_chineseDefault ? m_chineseDefault->name : QString();
}

const SpeechVoice *SpeechEngines::findVoice(
    const QString &name, const QString &language, const QString &text) const
{
    // The order is name, then language, then the text's default voice, then the first voice. For
    // example, the name " Foo " matches the stored name "foo".
    const QString wanted = name.trimmed();
    if (!wanted.isEmpty()) {
        for (const SpeechVoice &voice : m_voices)
            if (voice.name.compare(wanted, Qt::CaseInsensitive) == 0
                || voice.displayName.compare(wanted, Qt::CaseInsensitive) == 0)
                return &voice;
    }
    if (!language.isEmpty()) {
        // A voice's language field is a ';'-separated list, and the asked language must equal one
        // entry whole, without regard to case; the English default is tried before the Chinese
        // one.
        for (const SpeechVoice *voice : { m_englishDefault, m_chineseDefault })
            if (voice && voice->language.split(u';').contains(language, Qt::CaseInsensitive))
                return voice;
        for (const SpeechVoice &voice : m_voices)
            if (voice.language.split(u';').contains(language, Qt::CaseInsensitive))
                return &voice;
    }
    // If the chosen default is null, the result falls through to the first voice rather than to
    // the other default.
    if (const SpeechVoice *voice
        = SpeechEngineMarkup::holdsChinese(text) ? m_chineseDefault : m_englishDefault)
        return voice;
    // Null only when there are no voices at all.
    return m_voices.isEmpty() ? nullptr : &m_voices.first();
}

QString SpeechEngines::voiceFor(
    const QString &name, const QString &language, const QString &text) const
{
    const SpeechVoice *voice = findVoice(name, language, text);
    return voice ? voice->name : QString();
}

QList<SpeechEngines::Run> SpeechEngines::runs(const QString &markup) const
{
    QList<Run> out;
    for (const SpeechEngineMarkup::Run &run : SpeechEngineMarkup::parse(markup)) {
        // Whitespace-only runs never reach an engine or a key.
        if (run.text.trimmed().isEmpty())
            continue;
        const SpeechVoice *voice = findVoice(run.voiceName, run.voiceLanguage, run.text);
        // findVoice gives null only when m_voices is empty, and then every run fails, so the
        // result is empty.
        if (!voice)
            break;
        out << Run { voice, run.rate, run.volume, run.text };
    }
    return out;
}

QByteArray SpeechEngines::keyOf(const QList<Run> &runs) const
{
    static const QByteArray versions = engineVersions();
    QByteArray key = versions;
    for (const Run &run : runs) {
        // 0x1e starts each run and 0x1f separates its fields. For example, rate 2, volume 80 and
        // text "hi" append RS engine US name US 2 US 80 US hi.
        key += '\x1e' + run.voice->engine.toUtf8() + '\x1f' + run.voice->name.toUtf8() + '\x1f'
            + QByteArray::number(run.rate) + '\x1f' + QByteArray::number(run.volume) + '\x1f'
            + run.text.toUtf8();
    }
    return key;
}

QByteArray SpeechEngines::clipKey(const QString &markup) const
{
    return keyOf(runs(markup));
}

std::vector<qint16> SpeechEngines::synthesize(const Run &run) const
{
    // flite reports its sample rate on each call; espeak-ng's rate comes from sampleRate(). Both
    // are resampled to the clip rate.
    if (run.voice->engine == Flite) {
        int rate = 0;
        const std::vector<qint16> samples
            = m_flite.synthesize(run.voice->name, run.rate, run.volume, run.text, &rate);
        return atClipRate(samples, rate);
    }
    return atClipRate(m_espeak.synthesizeRun(run.voice->name, run.rate, run.volume, run.text),
        m_espeak.sampleRate());
}

std::vector<qint16> SpeechEngines::samplesOf(const Run &run)
{
    // This is the same single-run key that prepare() uses, so prepared work and cache entries
    // match this lookup.
    const QByteArray key = keyOf({ run });
    std::shared_ptr<SpeechClipCache> cache;
    {
        QMutexLocker lock(&m_preparedMutex);
        cache = m_cache;
        if (const auto found = m_prepared.constFind(key); found != m_prepared.cend()) {
            const std::shared_ptr<Prepared> prepared = *found;
            // The wait releases the mutex until the pool task sets done and wakes all waiters.
            while (!prepared->done)
                m_preparedDone.wait(&m_preparedMutex);
            // Each prepared entry serves one lookup; a later request for the same run goes to the
            // cache.
            m_prepared.remove(key);
            return std::move(prepared->samples);
        }
    }
    // The cache is read outside the lock through the copied shared_ptr, so a concurrent
    // setClipCache cannot destroy it mid-use.
    if (cache) {
        if (std::optional<std::vector<qint16>> kept = cache->find(key))
            return std::move(*kept);
    }
    std::vector<qint16> samples = synthesize(run);
    // Empty results are never stored.
    if (cache && !samples.empty())
        cache->store(key, samples);
    return samples;
}

std::vector<qint16> SpeechEngines::clip(const QString &markup)
{
    std::vector<qint16> samples;
    for (const Run &run : runs(markup)) {
        const std::vector<qint16> part = samplesOf(run);
        samples.insert(samples.end(), part.cbegin(), part.cend());
    }
    return samples;
}

void SpeechEngines::prepare(const QStringList &markups)
{
    for (const QString &markup : markups) {
        for (const Run &run : runs(markup)) {
            // espeak-ng's samples depend a little on what it spoke before, so its runs are
            // spoken in the run's own order (and it is fast); flite's never do.
            if (run.voice->engine != Flite)
                continue;
            const QByteArray key = keyOf({ run });
            QMutexLocker lock(&m_preparedMutex);
            // Skips runs that are already queued or already have a cache file on disk.
            if (m_prepared.contains(key))
                continue;
            const std::shared_ptr<SpeechClipCache> cache = m_cache;
            if (cache && QFile::exists(cache->entryPath(key)))
                continue;
            auto prepared = std::make_shared<Prepared>();
            m_prepared.insert(key, prepared);
            // The task owns shared_ptrs to prepared and cache, so both outlive forgetPrepared() or
            // setClipCache(); it uses this, which the destructor waits for.
            m_pool.start([this, run, key, prepared, cache] {
                std::vector<qint16> samples = synthesize(run);
                if (cache && !samples.empty())
                    cache->store(key, samples);
                QMutexLocker lock(&m_preparedMutex);
                prepared->samples = std::move(samples);
                prepared->done = true;
                m_preparedDone.wakeAll();
            });
        }
    }
}

void SpeechEngines::forgetPrepared()
{
    QMutexLocker lock(&m_preparedMutex);
    // Work not started is dropped; work under way finishes into nothing (and into the cache).
    m_pool.clear();
    // A samplesOf() call that is waiting holds its own shared_ptr to the entry, so clearing the
    // hash does not free what it waits on.
    m_prepared.clear();
}

void SpeechEngines::setClipCache(const QString &folder)
{
    QMutexLocker lock(&m_preparedMutex);
    // An empty folder turns the cache off; the same folder keeps the existing cache object.
    if (folder.isEmpty())
        m_cache.reset();
    else if (!m_cache || m_cache->folder() != folder)
        m_cache = std::make_shared<SpeechClipCache>(folder);
}

void SpeechEngines::setSoundOutput(SoundOutput *output)
{
    QMutexLocker lock(&m_outputMutex);
    m_output = output;
}

void SpeechEngines::speak(const QString &markup)
{
    QMutexLocker lock(&m_outputMutex);
    if (!m_output)
        return;
    // Stopping comes first, so an empty markup or a silent clip still ends any earlier speech;
    // holding m_outputMutex through synthesis makes a second speak() wait its turn.
    m_output->stop();
    if (markup.isEmpty())
        return;
    const std::vector<qint16> samples = clip(markup);
    if (!samples.empty())
        m_output->play(QByteArray(reinterpret_cast<const char *>(samples.data()),
                           qsizetype(samples.size() * sizeof(qint16))),
            int(WavHeader::ClipSampleRate));
}

bool SpeechEngines::speakToFile(const QString &markup, const QString &path, QString *error)
{
    if (!isAvailable())
        return fail(error, QStringLiteral("语音引擎不可用（espeak-ng、flite）"));
    // An empty clip is still written out as a file.
    const std::vector<qint16> samples = clip(markup);
    ClipWriter writer(path);
    if (!writer.open() || !writer.write(samples.data(), qsizetype(samples.size()))
        || !writer.commit())
        return fail(error, QStringLiteral("无法写入文件 %1（%2）").arg(path, writer.errorString()));
    return true;
}

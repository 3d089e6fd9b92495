#pragma once

#include "platform/SpeechEngine.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QThreadPool>
#include <QWaitCondition>

#include <memory>
#include <vector>

class EspeakSpeechEngine;
class FliteVoices;
class SpeechClipCache;

// The speech engine of the programs: flite's English voices and espeak-ng's voices behind one
// SpeechEngine. Each run of the markup goes to the engine whose voice it names; every run comes
// out at 16 kHz and the runs are joined. flite's US English slt is the default English voice
// (when flite is there), espeak-ng's Mandarin the default Chinese one.
class SpeechEngines final : public SpeechEngine
{
public:
    static SpeechEngines &instance();
    ~SpeechEngines() override;

    // False when no engine could be loaded.
    bool isAvailable() const;

    QList<SpeechVoice> voices() override;
    QString defaultEnglishVoice() override;
    QString defaultChineseVoice() override;
    void setSoundOutput(SoundOutput *output) override;
    void speak(const QString &markup) override;
    bool speakToFile(const QString &markup, const QString &path, QString *error = nullptr) override;
    void prepare(const QStringList &markups) override;
    void forgetPrepared() override;
    void setClipCache(const QString &folder) override;

    // The stored name of the voice that speaks a run: the named voice (by stored or shown name,
    // without regard to case), else a voice of the asked language, else the default voice of the
    // text's language (Chinese when it holds Chinese characters, English otherwise).
    QString voiceFor(const QString &name, const QString &language, const QString &text) const;
    // The whole markup as clip samples (16 kHz, 16-bit mono).
    std::vector<qint16> clip(const QString &markup);
    // Names everything the samples of the markup depend on. The cache keeps each run of a
    // markup under the key of that run alone.
    QByteArray clipKey(const QString &markup) const;
    // The cache in use, or null; for tests.
    SpeechClipCache *clipCache() const { return m_cache.get(); }

private:
    SpeechEngines();

    struct Run
    {
        const SpeechVoice *voice;
        int rate;
        int volume;
        QString text;
    };
    struct Prepared
    {
        bool done = false;
        std::vector<qint16> samples;
    };

    const SpeechVoice *findVoice(
        const QString &name, const QString &language, const QString &text) const;
    QList<Run> runs(const QString &markup) const;
    QByteArray keyOf(const QList<Run> &runs) const;
    std::vector<qint16> synthesize(const Run &run) const;
    // The run's samples: made ahead, kept in the cache, or spoken now.
    std::vector<qint16> samplesOf(const Run &run);

    EspeakSpeechEngine &m_espeak;
    FliteVoices &m_flite;
    QList<SpeechVoice> m_voices;
    const SpeechVoice *m_englishDefault = nullptr;
    const SpeechVoice *m_chineseDefault = nullptr;

    QMutex m_outputMutex;
    SoundOutput *m_output = nullptr;

    QMutex m_preparedMutex;
    QWaitCondition m_preparedDone;
    QHash<QByteArray, std::shared_ptr<Prepared>> m_prepared;
    std::shared_ptr<SpeechClipCache> m_cache;
    QThreadPool m_pool;
};

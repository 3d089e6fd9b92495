#pragma once

#include "platform/SpeechEngine.h"

#include <QByteArray>
#include <QMutex>

#include <vector>

class SoundOutput;

// The speech engine over libespeak-ng. espeak-ng keeps all of its state in globals and is not
// thread-safe, so there is one engine per process (instance()) and every call is serialized.
// Synthesis runs at espeak-ng's 22050 Hz; files are resampled to 16 kHz.
class EspeakSpeechEngine final : public SpeechEngine
{
public:
    static EspeakSpeechEngine &instance();

    // False when espeak-ng or its voice data could not be loaded; nothing is spoken then.
    bool isAvailable() const { return m_sampleRate > 0; }

    // Where speak() plays; not owned. Without one, speak() only synthesises.
    void setSoundOutput(SoundOutput *output) override;

    QList<SpeechVoice> voices() override;
    QString defaultEnglishVoice() override;
    QString defaultChineseVoice() override;
    void speak(const QString &markup) override;
    bool speakToFile(const QString &markup, const QString &path, QString *error = nullptr) override;

    // The display name of the voice that speaks a run: the named voice (without regard to case),
    // else a voice of the asked language, else the default voice of the text's language
    // (Chinese when it holds Chinese characters, English otherwise).
    QString voiceFor(const QString &name, const QString &language, const QString &text) const;

    // The whole markup as 16-bit mono samples at sampleRate().
    std::vector<qint16> synthesize(const QString &markup);
    // One run of text in the voice named `name` (see voiceFor) at the markup's rate and volume,
    // at sampleRate().
    std::vector<qint16> synthesizeRun(
        const QString &name, int rate, int volume, const QString &text);
    int sampleRate() const { return m_sampleRate; }

private:
    EspeakSpeechEngine();

    struct Voice
    {
        SpeechVoice info;
        QByteArray identifier; // espeak-ng's voice file name, e.g. "gmw/en-US"
    };

    const Voice *findVoice(const QString &name, const QString &language, const QString &text) const;
    const Voice *voiceByIdentifier(const char *identifier) const;
    std::vector<qint16> synthesizeLocked(const QString &markup);
    void synthesizeRunLocked(const Voice &voice, int rate, int volume, const QString &text,
        std::vector<qint16> &samples);

    QMutex m_mutex;
    int m_sampleRate = 0;
    QList<Voice> m_voices;
    QByteArray m_currentVoice;
    SoundOutput *m_output = nullptr;
};

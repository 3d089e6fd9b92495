#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class SoundOutput;

struct SpeechVoice
{
    SpeechVoice(
        QString name = {}, QString language = {}, QString displayName = {}, QString engine = {})
        : name(std::move(name))
        , language(std::move(language))
        , displayName(std::move(displayName))
        , engine(std::move(engine))
    { }

    // The stable name: what the settings store and the voice tag of the markup selects.
    QString name;
    // Windows hexadecimal language ids separated by ";" ("409" US English, "804" Mandarin).
    // A voice whose language text contains "804" counts as Chinese.
    QString language;
    // What the voice lists show a Chinese user ("美国英语 女声 slt"); the name when empty.
    QString displayName;
    QString engine; // "espeak-ng" or "flite"

    QString shownName() const { return displayName.isEmpty() ? name : displayName; }
};

// The text-to-speech engine. Every text handed to it is speech markup: rate, volume and voice are
// chosen only by tags in the text (<rate absspeed="n">, <volume level="n">, <voice
// required="name=...">); tags are never spoken, unknown tags are ignored.
class SpeechEngine
{
public:
    virtual ~SpeechEngine() = default;

    virtual QList<SpeechVoice> voices() = 0;
    // Where speak() plays; without one (the default) the engine speaks into files only.
    virtual void setSoundOutput(SoundOutput *) { }
    // The voices used when the markup names none, or names one that is not installed.
    virtual QString defaultEnglishVoice() = 0;
    virtual QString defaultChineseVoice() = 0;

    // Returns at once. A new call cuts off what is still being spoken; an empty text only stops.
    virtual void speak(const QString &markup) = 0;
    void stop() { speak(QString()); }

    // When this returns true, `path` is a complete RIFF WAVE file, 16 kHz, 16-bit mono PCM,
    // holding the whole spoken markup.
    virtual bool speakToFile(const QString &markup, const QString &path, QString *error = nullptr)
        = 0;

    // Speaks these markups ahead, on every core, so that speakToFile() of each finds its samples
    // ready. The caller bounds how far ahead it asks; forgetPrepared() drops what was not used.
    virtual void prepare(const QStringList &) { }
    virtual void forgetPrepared() { }
    // Where spoken clips are kept for later runs and previews; empty: nowhere.
    virtual void setClipCache(const QString &) { }
};

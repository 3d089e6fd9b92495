#pragma once

#include <QList>
#include <QString>

class SoundOutput;

struct SpeechVoice
{
    QString name; // the display name, as the voice tag of the markup selects it
    // Windows hexadecimal language ids separated by ";" ("409" US English, "804" Mandarin).
    // A voice whose language text contains "804" counts as Chinese.
    QString language;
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
};

#pragma once

#include "settings/VoiceChoice.h"

#include <QString>

class SettingsStore;

// Turns word-list text into speech markup in which English stretches are read by the English
// voice and Chinese stretches by the Chinese voice, each at its own rate, and holds the text
// transforms applied before speaking. Every call reads the current settings (VOICE1, VOICEC,
// EnTTSRate, ChTTSRate, WLC and the two replacement tables).
class SpeechMarkup final
{
public:
    static inline const QString &NoChineseVoice = VoiceChoice::NoChineseVoice;

    explicit SpeechMarkup(const SettingsStore &settings)
        : m_settings(settings)
    { }

    QString englishPrefix() const;
    QString chinesePrefix() const;
    // The letter p at volume 0: a short pause where the voice changes.
    static QString silentSeparator();
    // False when the Chinese voice is "(No Chinese Voice)".
    bool hasChineseVoice() const;

    // The mixed-language markup of `text`.
    QString maketxt(const QString &text) const;
    // `text` read wholly by the English voice.
    QString englishMarkup(const QString &text) const { return englishPrefix() + text; }

    // The word replacement list, then (when asked for, with the WLC option on and more than one
    // pair in it) the part-of-speech list.
    QString ApplyReplacements(const QString &text, bool withPartOfSpeech) const;

    // The Chinese of a meaning: two-byte characters kept, each run of other characters after
    // them becomes one "。" (none at the end), other characters dropped.
    static QString MeaningChineseText(const QString &text);
    // The Chinese translation behind a sentence: two-byte characters, and the digits, spaces and
    // punctuation that follow them up to the next Latin letter.
    static QString TranslationText(const QString &text);

private:
    const SettingsStore &m_settings;
};

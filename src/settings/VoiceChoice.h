#pragma once

#include "platform/SpeechEngine.h"

#include <QList>
#include <QString>

class SettingsStore;

// Which of the speech engine's voices the English and the Chinese voice settings (VOICE1,
// VOICEC) stand for. A name the engine lists is kept; otherwise this platform's default voice
// is taken, else the first voice the engine lists (for Chinese: its first Chinese voice, else
// "(No Chinese Voice)").
class VoiceChoice final
{
public:
    static inline const QString NoChineseVoice = QStringLiteral("(No Chinese Voice)");

    // A voice whose language text contains "804" (Mandarin) counts as Chinese.
    static bool isChinese(const SpeechVoice &voice);

    // With no voice at all, `stored` is given back: there is nothing to choose from.
    static QString englishVoice(
        const QList<SpeechVoice> &voices, const QString &stored, const QString &platformDefault);
    static QString chineseVoice(
        const QList<SpeechVoice> &voices, const QString &stored, const QString &platformDefault);

    // Start-up, once the voice settings are read: the live VOICE1 and VOICEC name voices the
    // engine has, so that no speech markup names an empty voice. The settings file is not
    // written; the names are stored when the user confirms the settings window.
    static void resolve(SettingsStore &settings, SpeechEngine &engine);
};

/*
 * Picks which engine voice the live VOICE1 and VOICEC name. resolve takes the engine's voice list
 * once, passes each live name with the engine's default through englishVoice or chineseVoice, and
 * sets the result through setText. Both try the stored name, then the default, by exact trimmed
 * name through named().
 */
#include "settings/VoiceChoice.h"

#include "settings/SettingsStore.h"

#include <algorithm>

namespace {

// Returns the first voice whose name equals the trimmed name exactly, case included; with chinese
// set, the voice must also pass isChinese. An empty name matches nothing.
const SpeechVoice *named(const QList<SpeechVoice> &voices, const QString &name, bool chinese)
{
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return nullptr;
    const auto found = std::find_if(voices.cbegin(), voices.cend(), [&](const SpeechVoice &voice) {
        return voice.name == wanted && (!chinese || VoiceChoice::isChinese(voice));
    });
    return found == voices.cend() ? nullptr : &*found;
}

} // namespace

bool VoiceChoice::isChinese(const SpeechVoice &voice)
{
    return voice.language.contains(QStringLiteral("804"));
}

QString VoiceChoice::englishVoice(
    const QList<SpeechVoice> &voices, const QString &stored, const QString &platformDefault)
{
    // The English list holds every voice, Chinese ones too.
    for (const QString &name : { stored, platformDefault }) {
        if (const SpeechVoice *voice = named(voices, name, false))
            return voice->name;
    }
    // With voices but no match, the first voice is taken even when it is Chinese.
    return voices.isEmpty() ? stored : voices.first().name;
}

QString VoiceChoice::chineseVoice(
    const QList<SpeechVoice> &voices, const QString &stored, const QString &platformDefault)
{
    // A stored "(No Chinese Voice)" is kept even when Chinese voices exist.
    if (stored.trimmed() == NoChineseVoice)
        return NoChineseVoice;
    for (const QString &name : { stored, platformDefault }) {
        if (const SpeechVoice *voice = named(voices, name, true))
            return voice->name;
    }
    const auto first = std::find_if(voices.cbegin(), voices.cend(), &VoiceChoice::isChinese);
    return first == voices.cend() ? NoChineseVoice : first->name;
}

void VoiceChoice::resolve(SettingsStore &settings, SpeechEngine &engine)
{
    const QList<SpeechVoice> voices = engine.voices();
    // VOICE1 and VOICEC are written on confirm, so setLive changes only memory and emits
    // changed().
    settings.setText(Setting::VOICE1,
        englishVoice(voices, settings.text(Setting::VOICE1), engine.defaultEnglishVoice()));
    settings.setText(Setting::VOICEC,
        chineseVoice(voices, settings.text(Setting::VOICEC), engine.defaultChineseVoice()));
}

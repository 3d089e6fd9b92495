/*
 * Maps each real-voice library to the setting that names its index file and to its section name in
 * that file, and looks words up through VoiceIndex.
 */
#include "voice/RealVoiceLibrary.h"

#include "settings/SettingsStore.h"
#include "voice/VoiceIndex.h"

Setting RealVoiceLibrary::indexSetting(RealVoice voice)
{
    switch (voice) {
    case RealVoice::Word:
        return Setting::IDX;
    case RealVoice::Meaning:
        return Setting::IDXCN;
    case RealVoice::Sentence:
        return Setting::IDXSample;
    }
    // Reached only for a value outside the enumerators; it falls back to the word library's
    // setting.
    return Setting::IDX;
}

QString RealVoiceLibrary::indexFile(RealVoice voice) const
{
    return m_settings.text(indexSetting(voice));
}

QString RealVoiceLibrary::section(RealVoice voice)
{
    switch (voice) {
    case RealVoice::Word:
        return QStringLiteral("word");
    case RealVoice::Meaning:
        return QStringLiteral("mean");
    case RealVoice::Sentence:
        return QStringLiteral("sample");
    }
    return {};
}

std::optional<QString> RealVoiceLibrary::find(RealVoice voice, const QString &word) const
{
    const QString index = indexFile(voice);
    // An unset setting gives nothing without touching the file system.
    if (index.isEmpty())
        return std::nullopt;
    return VoiceIndex::lookup(index, section(voice), word);
}

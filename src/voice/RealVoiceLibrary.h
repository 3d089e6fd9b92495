#pragma once

#include "settings/SettingsCatalogue.h"

#include <QString>

#include <optional>

class SettingsStore;

// The three real-voice libraries: recordings of words, of meanings and of sentences.
enum class RealVoice { Word, Meaning, Sentence };

// The real-voice libraries as the live settings name their index files (IDX, IDXCN,
// IDXSample). The one place that knows which index file and which section hold which voice.
class RealVoiceLibrary final
{
public:
    explicit RealVoiceLibrary(const SettingsStore &settings)
        : m_settings(settings)
    { }

    // The index file of a library, as the settings hold it now.
    QString indexFile(RealVoice voice) const;
    // The setting that names a library's index file: IDX, IDXCN or IDXSample.
    static Setting indexSetting(RealVoice voice);
    static QString section(RealVoice voice);

    // The recording the library's index file gives the word; nothing when the index file is
    // not set or not there, or has no entry for the word. The recording itself is not looked
    // at: each caller checks it as its own rule says.
    std::optional<QString> find(RealVoice voice, const QString &word) const;

private:
    const SettingsStore &m_settings;
};

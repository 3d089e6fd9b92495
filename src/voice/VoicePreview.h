#pragma once

#include "base/EditorBoxes.h"

#include <QObject>
#include <QTimer>

class MediaPlayer;
class MemoryAidLookup;
class Prompt;
class SettingsStore;
class SpeechEngine;
struct ProgramState;

// What the previews read: the editor's boxes, the live settings, whether the memory aids are
// there, the memory aids themselves, and the prompt that reports their faults and chooses files.
struct PreviewSources
{
    EditorBoxes &editor;
    SettingsStore &settings;
    const ProgramState &state;
    const MemoryAidLookup &memoryAids;
    Prompt &prompt;
};

// The "T" buttons beside the editor's fields and the choosers of its voice-file boxes: a field
// is heard as a run would make it, from its recording when the field has a usable one, else
// spoken aloud with the current voices, rates and replacement lists.
class VoicePreview final : public QObject
{
    Q_OBJECT
public:
    // How often the end of a previewed sentence stretch is watched, in milliseconds.
    static constexpr int EndWatchMilliseconds = 100;

    // `player` may be null (no previews of recordings then; speech still works).
    VoicePreview(const PreviewSources &sources, SpeechEngine &speech, MediaPlayer *player,
        QObject *parent = nullptr);

    void previewWord();
    void previewMeaning();
    void previewSentence();
    void previewTranslation();

    // Double-click on one of the four voice-file boxes.
    void chooseVoiceFile(EditorBox box);

    // One tick of the end-watch timer: stops the player once it reached the remembered end.
    void endWatchTick();
    bool endWatchActive() const { return m_endWatch.isActive(); }
    // Seconds; where the previewed sentence stretch stops.
    double endTime() const { return m_endTime; }

private:
    QString text(EditorBox box) const { return m_context.editor.text(box); }
    // Plays the box's recording when it names an existing file; false otherwise.
    bool playIfUsable(EditorBox box);
    void speak(const QString &markup);

    PreviewSources m_context;
    SpeechEngine &m_speech;
    MediaPlayer *m_player;
    QTimer m_endWatch;
    double m_endTime = 0;
};

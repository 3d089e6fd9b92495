#pragma once

#include <QString>

class BatchRunDisplay;
class Prompt;
class SettingsStore;
class SpeechEngine;
class WavClips;
class WorkFolders;
struct ProgramState;

// What the clip preparation, the word assembly and the batch run share for the program's life.
// `wavClips` is the program's one instance: the LRC times rest on its BytesPerSecond.
struct AudioWorkContext
{
    const WorkFolders &folders;
    SettingsStore &settings;
    ProgramState &state;
    Prompt &prompt;
    SpeechEngine &speech;
    WavClips &wavClips;
    BatchRunDisplay &display;
};

// A failure that ends a word's assembly or the run. Shown as the description, " - " and the
// name of the part that failed, titled "Error in " and the step label.
struct AudioStepError
{
    QString description;
    QString component;
    // The part that failed has told the user already; nothing more is shown.
    bool shown = false;

    QString message() const { return description + QStringLiteral(" - ") + component; }
};

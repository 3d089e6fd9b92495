#pragma once

#include <QString>

class EditorBoxes;
class MemoryAidLookup;
class Prompt;
class RealVoiceLibrary;
class RecordStore;
class SentenceLookup;
class SettingsStore;
class WordListView;
class WordListWindow;
struct ProgramState;

// What the word list, the editor, import, export and the memory aids share: the program-wide
// state, the stores, the live settings, the prompt and the window's parts.
struct WordListContext
{
    ProgramState &state;
    SettingsStore &settings;
    Prompt &prompt;
    RecordStore &wordStore;
    const MemoryAidLookup &memoryAids;
    const RealVoiceLibrary &voices;
    WordListView &list;
    EditorBoxes &editor;
    SentenceLookup &sentences;
    WordListWindow &window;

    // Shows the word store's last failure to the user.
    void reportStoreError() const;
    void reportStoreError(const RecordStore &store) const;
    void reportStoreError(const QString &message) const;
    // The word filter of the batch run is "all words": marks are neither shown nor saved.
    bool allWordsFilter() const;
};

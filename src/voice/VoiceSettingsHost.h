#pragma once

#include <QString>

// What the voice settings reach in the parts of Brisvane above them: the word list, the lesson
// scope window, the library manager and the sentence library. The program's windows provide it.
class VoiceSettingsHost
{
public:
    virtual ~VoiceSettingsHost() = default;

    // The live WordSelect has changed: the word list shows the new filter (for "全部单词" it
    // asks whether to clear every stored mark). Not called while list events are suppressed.
    virtual void wordFilterChanged() = 0;
    // "课文选择": the lesson scope window, or the message that there is no sentence library.
    virtual void openLessonScope() = 0;
    // "例句管理": starts the library manager without arguments and does not wait for it; tells
    // the user when it cannot be started.
    virtual void startLibraryManager() = 0;
    // Stores the main folder of the dictionary sentence recordings in the sentence library.
    // False when it could not be stored (the user has been told).
    virtual bool storeMainVoiceFolder(const QString &folder) = 0;
};

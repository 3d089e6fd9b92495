#pragma once

#include "base/LessonFilter.h"
#include "base/WorkFolders.h"
#include "store/RecordStore.h"

#include <functional>
#include <memory>

class MediaPlayer;
class Prompt;
class SettingsStore;
class SingleInstance;

namespace quorlen {

// Quorlen without a window: the application folder, the settings (for the store password), the
// sentence library connection, the program's LessonFilter, the prompt and the media player. The
// windows take these from here; the command line makes one without a player.
class QuorlenCore final
{
public:
    // `player` may be null (the command line, tests); it must outlive the core.
    QuorlenCore(const WorkFolders &folders, std::unique_ptr<SettingsStore> settings, Prompt &prompt,
        MediaPlayer *player = nullptr);
    ~QuorlenCore();
    QuorlenCore(const QuorlenCore &) = delete;
    QuorlenCore &operator=(const QuorlenCore &) = delete;

    // The program runs once per user: false when another run holds the lock in `lockFilePath`
    // (by default the runtime folder's), and this run must end at once. The lock is held while
    // the core lives.
    bool claimSingleInstance(const QString &lockFilePath = {});
    // What a later run asks of the run that holds the lock: its search window (the argument
    // "按例句管理") or its import window (no argument).
    static const QString SearchWindowRequest;
    static const QString ImportWindowRequest;
    // After a successful claim: the requests of later runs go to `received`. False when they
    // cannot reach this run.
    bool listenForLaterRuns(std::function<void(const QString &request)> received);
    // After a failed claim: hands `request` to the run that holds the lock. False when that run
    // did not take it.
    bool handToRunningInstance(const QString &request);

    // Opens sample.mdb of the application folder and builds LessonFilter. False when the library
    // cannot be opened: the user has been told and the program must end. A library whose lessons
    // cannot be read is reported and then searched whole.
    bool start();

    const WorkFolders &folders() const { return m_folders; }
    SettingsStore &settings() { return *m_settings; }
    Prompt &prompt() { return m_prompt; }
    // Null when the front has none.
    MediaPlayer *player() { return m_player; }
    // The window front makes its player once it knows it runs; before the windows are made.
    void setPlayer(MediaPlayer *player) { m_player = player; }
    RecordStore &library() { return m_library; }
    LessonFilter &lessonFilter() { return m_lessonFilter; }

private:
    WorkFolders m_folders;
    std::unique_ptr<SettingsStore> m_settings;
    Prompt &m_prompt;
    MediaPlayer *m_player;
    // Open from start() for the program's run.
    RecordStore m_library;
    LessonFilter m_lessonFilter;
    std::unique_ptr<SingleInstance> m_instance;
};

} // namespace quorlen

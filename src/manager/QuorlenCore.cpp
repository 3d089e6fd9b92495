/*
 * Holds the pieces that the windows and the command line share, and opens the library from them.
 * start opens the sentence library with the stored password, then builds the lesson filter from
 * it. The single-instance lock is made on the first claim, and listening or handing on a request
 * needs that claim first.
 */
#include "manager/QuorlenCore.h"

#include "platform/Prompt.h"
#include "platform/SingleInstance.h"
#include "sentences/SentenceLibrary.h"
#include "settings/SettingsStore.h"

namespace quorlen {

QuorlenCore::QuorlenCore(const WorkFolders &folders, std::unique_ptr<SettingsStore> settings,
    Prompt &prompt, MediaPlayer *player)
    : m_folders(folders)
    , m_settings(std::move(settings))
    , m_prompt(prompt)
    , m_player(player)
{ }

QuorlenCore::~QuorlenCore() = default;

bool QuorlenCore::claimSingleInstance(const QString &lockFilePath)
{
    // Made only on the first call; later calls claim the same lock again, whatever path they pass.
    if (!m_instance)
        m_instance = std::make_unique<SingleInstance>(lockFilePath.isEmpty()
                ? SingleInstance::lockFileInRuntimeFolder(QStringLiteral("quorlen.lock"))
                : lockFilePath);
    return m_instance->claim();
}

const QString QuorlenCore::SearchWindowRequest = QStringLiteral("search");
const QString QuorlenCore::ImportWindowRequest = QStringLiteral("import");

bool QuorlenCore::listenForLaterRuns(std::function<void(const QString &request)> received)
{
    // False while no claim has made the lock object yet.
    return m_instance && m_instance->listen(std::move(received));
}

bool QuorlenCore::handToRunningInstance(const QString &request)
{
    return m_instance && m_instance->send(request);
}

bool QuorlenCore::start()
{
    if (!m_library.open(m_folders.sentenceLibrary(), m_settings->text(Setting::StorePassword))) {
        m_prompt.ask(m_library.failureMessage(), QStringLiteral("Error"), PromptButtons::Ok,
            PromptIcon::Critical);
        return false;
    }
    // Runs only after a successful open, since it reads the lessons from m_library.
    if (!SentenceLibrary::BuildLessonFilter(m_library, m_lessonFilter))
        m_prompt.ask(m_library.failureMessage(), QStringLiteral("Error"), PromptButtons::Ok,
            PromptIcon::Critical);
    return true;
}

} // namespace quorlen

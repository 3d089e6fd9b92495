/*
 * Holds the state of the rename window: open() fills the id text and name, change() writes the
 * name to the lesson's row and updates the browser's entry, and cancel() or a successful change()
 * ends the rename through finish(), which emits finished().
 */
#include "manager/CourseRename.h"

#include "manager/LibraryBrowser.h"
#include "platform/Prompt.h"
#include "sentences/LessonScope.h"
#include "sentences/SentenceLibrary.h"
#include "store/RecordSet.h"
#include "store/RecordStore.h"

namespace quorlen {

CourseRename::CourseRename(
    RecordStore &library, LibraryBrowser &browser, Prompt &prompt, QObject *parent)
    : QObject(parent)
    , m_library(library)
    , m_browser(browser)
    , m_prompt(prompt)
{ }

void CourseRename::open(int lessonIndex, const QString &entry)
{
    m_lessonIndex = lessonIndex;
    m_idText = LessonScope::idText(entry);
    // The name is cut to MaxNameLength characters.
    m_name = entry.mid(m_idText.size()).left(MaxNameLength);
    m_open = true;
    Q_EMIT nameChanged();
}

bool CourseRename::change()
{
    if (!m_open)
        return false;
    m_name = m_name.trimmed();
    std::unique_ptr<RecordSet> rows
        = m_library.openRecordSet(LibraryQuery::LessonById, { m_idText.trimmed().toInt() });
    // When no row matches the id, nothing is written and the rename still goes on as done.
    if (!rows
        || (!rows->Eof() && !(rows->setField(QStringLiteral("name"), m_name) && rows->Update()))) {
        m_prompt.ask(m_library.failureMessage(), QStringLiteral("Error"), PromptButtons::Ok,
            PromptIcon::Critical);
        return false;
    }
    // The record set is closed before the browser's entry is rebuilt.
    rows.reset();
    m_browser.lessonRenamed(m_lessonIndex, m_idText.trimmed() + u' ' + m_name);
    finish();
    return true;
}

void CourseRename::cancel()
{
    if (m_open)
        finish();
}

void CourseRename::finish()
{
    m_open = false;
    Q_EMIT finished();
}

} // namespace quorlen

#pragma once

#include <QObject>
#include <QString>

class Prompt;
class RecordStore;

namespace quorlen {

class LibraryBrowser;

// Renames a lesson (course) chosen in the browser. The lesson keeps its id, so the lesson
// filters and the sentences' `book` values stay valid. The name is stored as entered, trimmed:
// it may be empty or another lesson's name.
class CourseRename final : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxNameLength = 250;

    CourseRename(
        RecordStore &library, LibraryBrowser &browser, Prompt &prompt, QObject *parent = nullptr);

    // The browser's lesson entry at `lessonIndex` ("id name"): the name box gets the text after
    // its first space, the id text the text up to and including that space.
    void open(int lessonIndex, const QString &entry);

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString idText() const { return m_idText; }
    bool isOpen() const { return m_open; }

    // "更    改": stores the trimmed name and gives the browser's entry the new name, also when
    // the lesson was deleted meanwhile. False on a store failure (shown; the window stays).
    bool change();
    // The window was closed without the button: nothing is stored.
    void cancel();

Q_SIGNALS:
    // The name box shows another text.
    void nameChanged();
    // The rename is over (stored or not): the window hides and the browser is usable again.
    void finished();

private:
    void finish();

    RecordStore &m_library;
    LibraryBrowser &m_browser;
    Prompt &m_prompt;
    int m_lessonIndex = -1;
    QString m_name;
    QString m_idText;
    bool m_open = false;
};

} // namespace quorlen

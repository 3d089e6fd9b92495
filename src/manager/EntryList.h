#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace quorlen {

// The lines of one list of a library window and which of them is current. The logic changes
// it; the window mirrors every change in its list box and reports the user's choices back to
// the logic, never to this list directly.
class EntryList final : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    const QStringList &entries() const { return m_entries; }
    int size() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    QString at(int index) const { return m_entries.value(index); }
    // -1 when no line is current.
    int current() const { return m_current; }
    QString currentEntry() const { return m_entries.value(m_current); }

    // New lines; none is current.
    void reset(const QStringList &entries);
    void replace(int index, const QString &entry);
    // The current line, if it was this one, is none afterwards; a later one keeps its place.
    void remove(int index);
    // An index out of range makes no line current.
    void setCurrent(int index);

Q_SIGNALS:
    void wasReset();
    void entryReplaced(int index);
    void entryRemoved(int index);
    void currentChanged(int index);

private:
    QStringList m_entries;
    int m_current = -1;
};

// The line that is current after one was removed: the same index, or the last line when that
// is now beyond the end; none when no line remains or none was current.
int currentAfterRemoval(int oldIndex, int remaining);

} // namespace quorlen

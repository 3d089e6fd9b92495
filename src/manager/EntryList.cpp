/*
 * Keeps a list's lines and its current index, emitting one signal per change so that a bound list
 * box can follow.
 */
#include "manager/EntryList.h"

#include <algorithm>

namespace quorlen {

void EntryList::reset(const QStringList &entries)
{
    m_entries = entries;
    m_current = -1;
    Q_EMIT wasReset();
}

void EntryList::replace(int index, const QString &entry)
{
    if (index < 0 || index >= size())
        return;
    m_entries[index] = entry;
    Q_EMIT entryReplaced(index);
}

void EntryList::remove(int index)
{
    if (index < 0 || index >= size())
        return;
    m_entries.removeAt(index);
    if (m_current == index)
        m_current = -1;
    else if (m_current > index)
        --m_current;
    Q_EMIT entryRemoved(index);
}

void EntryList::setCurrent(int index)
{
    m_current = index >= 0 && index < size() ? index : -1;
    Q_EMIT currentChanged(m_current);
}

int currentAfterRemoval(int oldIndex, int remaining)
{
    if (oldIndex < 0 || remaining <= 0)
        return -1;
    // Old index 4 with 3 lines left gives 2.
    return std::min(oldIndex, remaining - 1);
}

} // namespace quorlen

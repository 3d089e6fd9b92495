/*
 * Looks up a word's memory aid in two queries on the shared RecordStore: the MemWord row for the
 * hint and its root number, then, when asked for, the MemRoot row for that number. A missing row
 * gives no result or an aid without a root; a failed query throws Failure.
 */
#include "base/MemoryAidLookup.h"

#include "store/RecordSet.h"
#include "store/RecordStore.h"

bool MemoryAidLookup::available() const
{
    return m_store.isOpen();
}

std::optional<MemoryAid> MemoryAidLookup::findChosen(
    const QString &word, MemoryAidChoice choice, bool available) const
{
    if ((!choice.hint && !choice.root) || !available)
        return std::nullopt;
    // A hint-only choice still returns the aid, with the root query skipped.
    return find(word, choice.root);
}

std::optional<MemoryAid> MemoryAidLookup::find(const QString &word, bool withRoot) const
{
    if (!available())
        return std::nullopt;
    RecordStore &store = m_store;
    MemoryAid aid;
    QString rootNumber;
    {
        std::unique_ptr<RecordSet> words = store.openRecordSet(
            QStringLiteral("Select * from MemWord where word=?"), { word.trimmed() });
        if (!words)
            throw Failure { store.failureMessage() };
        if (words->Eof())
            return std::nullopt;
        aid.memorization = words->text(QStringLiteral("Memorization"));
        const QVariant number = words->Fields(QStringLiteral("RootNo"));
        if (!number.isNull())
            rootNumber = number.toString().trimmed();
    }
    if (!withRoot || rootNumber.isEmpty())
        return aid;
    bool isNumber = false;
    // A RootNo that does not read as an integer leaves the aid without a root rather than failing.
    const qlonglong root = rootNumber.toLongLong(&isNumber);
    if (!isNumber)
        return aid;
    std::unique_ptr<RecordSet> roots
        = store.openRecordSet(QStringLiteral("Select * from MemRoot where Rootno=?"), { root });
    if (!roots)
        throw Failure { store.failureMessage() };
    if (!roots->Eof())
        aid.root = MemoryAid::Root { roots->text(QStringLiteral("Root")),
            roots->text(QStringLiteral("RootChinese")) };
    return aid;
}

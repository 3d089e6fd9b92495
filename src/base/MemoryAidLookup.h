#pragma once

#include <QString>

#include <optional>

class RecordStore;

// The memory aids of one word as MemAid.mdb holds them: the hint and, when the word's row names
// a root that the root table has, the root and its meaning.
struct MemoryAid
{
    QString memorization;
    struct Root
    {
        QString root;
        QString rootChinese;
    };
    std::optional<Root> root;
};

// The one lookup of MemAid.mdb. Every caller formats the aid as its own text. The store is the
// program's connection, open for the run or never opened when the file is absent.
class MemoryAidLookup final
{
public:
    explicit MemoryAidLookup(RecordStore &store)
        : m_store(store)
    { }

    bool available() const;

    // The first MemWord row of the word (trimmed, compared without regard to letter case);
    // with `withRoot`, also its root. Nothing when the word has no row or the store is not
    // open. A row whose RootNo is absent or blank has no root. A store failure throws
    // MemoryAidLookup::Failure with the store's message.
    std::optional<MemoryAid> find(const QString &word, bool withRoot) const;

    struct Failure
    {
        QString message;
    };

private:
    RecordStore &m_store;
};

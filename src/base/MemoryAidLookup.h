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

// The aids the user asked for: the hint (MemAid) and the root (MemRoot).
struct MemoryAidChoice
{
    bool hint = false;
    bool root = false;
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
    // find() as the editor, the preview and the run ask it: nothing when `choice` asks for no
    // aid or when `available` (MemAidAvailable, set at start-up) is off; the root only when
    // it is chosen.
    std::optional<MemoryAid> findChosen(
        const QString &word, MemoryAidChoice choice, bool available) const;

    struct Failure
    {
        QString message;
    };

private:
    RecordStore &m_store;
};

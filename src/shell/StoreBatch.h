#pragma once

#include "store/RecordStore.h"

// Groups the row changes of one operation into a single store transaction, which makes the
// thousands of small writes of a refill, a shuffle or an import fast. What was written stays
// when the operation ends early: the batch is committed, never rolled back. Declare it before
// the record sets it covers, so that they are released first.
class StoreBatch final
{
public:
    explicit StoreBatch(RecordStore &store)
        : m_store(store), m_active(store.execute(QStringLiteral("BEGIN")))
    {
    }
    ~StoreBatch() { commit(); }
    StoreBatch(const StoreBatch &) = delete;
    StoreBatch &operator=(const StoreBatch &) = delete;

    void commit()
    {
        if (m_active)
            m_store.execute(QStringLiteral("COMMIT"));
        m_active = false;
    }

private:
    RecordStore &m_store;
    bool m_active;
};

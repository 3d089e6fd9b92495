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
        : m_store(store)
        , m_active(store.execute(QStringLiteral("BEGIN")))
    { }
    ~StoreBatch() { commit(); }
    StoreBatch(const StoreBatch &) = delete;
    StoreBatch &operator=(const StoreBatch &) = delete;

    // False when the store could not write the batch (a full disk, say), with the store's
    // message in `error`; nothing of the batch is kept then.
    bool commit(QString *error = nullptr)
    {
        bool committed = true;
        if (m_active) {
            committed = m_store.execute(QStringLiteral("COMMIT"));
            // A failed COMMIT may leave the transaction open; what it held must not be read
            // as stored.
            if (!committed) {
                if (error)
                    *error = m_store.failureMessage();
                m_store.execute(QStringLiteral("ROLLBACK"));
            }
        }
        m_active = false;
        return committed;
    }

private:
    RecordStore &m_store;
    bool m_active;
};

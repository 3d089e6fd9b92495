#pragma once

#include "base/ProgramState.h"

// Sets ListEventsSuppressed for a scope and restores it, whatever way the work ended.
class SuppressListEvents final
{
public:
    explicit SuppressListEvents(ProgramState &state)
        : m_state(state)
        , m_before(state.ListEventsSuppressed)
    {
        m_state.ListEventsSuppressed = true;
    }
    ~SuppressListEvents() { m_state.ListEventsSuppressed = m_before; }
    SuppressListEvents(const SuppressListEvents &) = delete;
    SuppressListEvents &operator=(const SuppressListEvents &) = delete;

private:
    ProgramState &m_state;
    bool m_before;
};

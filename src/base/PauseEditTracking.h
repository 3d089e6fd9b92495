#pragma once

#include "base/ProgramState.h"

// While the program itself fills the editor boxes, their changes are no edits of the user's:
// turns TrackEdits off and clears EditorDirty for a scope. At its end tracking is as it was
// before (unless the work asked to leave it off) and the editor counts as unchanged, whatever
// way the work ended.
class PauseEditTracking final
{
public:
    explicit PauseEditTracking(ProgramState &state)
        : m_state(state)
        , m_before(state.TrackEdits)
    {
        m_state.TrackEdits = false;
        m_state.EditorDirty = false;
    }
    ~PauseEditTracking()
    {
        m_state.TrackEdits = m_before;
        m_state.EditorDirty = false;
    }
    // The work ends without a word in the editor: tracking stays off after the scope.
    void leaveTrackingOff() { m_before = false; }

    PauseEditTracking(const PauseEditTracking &) = delete;
    PauseEditTracking &operator=(const PauseEditTracking &) = delete;

private:
    ProgramState &m_state;
    bool m_before;
};

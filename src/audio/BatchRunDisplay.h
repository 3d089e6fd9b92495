#pragma once

#include <QString>

// What the batch run shows while it works: the frame "MP3 LRC 生成" of the main window (count
// and status labels, the per-word and overall progress bars) and the controls it disables. The
// defaults do nothing, which suits the command line and tests that do not look.
class BatchRunDisplay
{
public:
    virtual ~BatchRunDisplay() = default;

    // On: "Do!" reads "Working" and is disabled, as are "设置", "Load", "Add New", "Modify",
    // "Del All", "Save", the three orderings, "S", the merge count box and the word list.
    // Off: all of them back as they were, "Do!" reading "Do!".
    virtual void setRunning(bool) { }
    // "3/60": the word being built and the number of words of the run.
    virtual void setCountText(const QString &) { }
    // The word being built, "(Merge Word)" or "(Finished)".
    virtual void setStatusText(const QString &) { }
    // Percent, 0 to 100.
    virtual void setWordProgress(int) { }
    virtual void setOverallProgress(int) { }

    // Lets the window handle pending events while the MP3 encoder works.
    virtual void processEvents() { }
    // True once the program is ending (the window was closed during the run): the run returns
    // at once without touching anything more.
    virtual bool stopRequested() const { return false; }
};

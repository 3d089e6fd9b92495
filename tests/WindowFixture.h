#pragma once

// The main window on a session fixture's folder, started as the program starts it.

#include "SessionFixture.h"
#include "shell/widgets/Form1.h"

// The parts and the window made from them; the window is shown once start-up went on, unless
// the test wants it hidden. `started` is what start() answered.
struct StartedWindow
{
    enum Showing { Shown, Hidden };

    explicit StartedWindow(const SessionFixture &fixture, Showing showing = Shown)
        : parts(fixture.folders)
        , window(parts.core, nullptr, nullptr)
        , started(window.start())
    {
        if (started && showing == Shown)
            window.show();
    }

    SessionFixture::Parts parts;
    brisvane::Form1 window;
    const bool started;
};

#pragma once

class QWidget;

// Where a window opens. A window placed over its opener opens centred on it, wholly on the
// opener's screen, and is the opener's transient so that any window manager keeps it there; a
// window without an opener opens centred on its screen. Once the user has moved a window, it
// opens again where it was left for the rest of the run. Applies at every show() from now on;
// calling it again changes the opener.
void placeOver(QWidget *window, QWidget *opener);
inline void centreOnScreen(QWidget *window)
{
    placeOver(window, nullptr);
}

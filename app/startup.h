#pragma once

// The program's start-up and run, in separate steps so tests can run the
// window creation in-process.

#include <functional>

// Prefers the X11 platform (XWayland on Wayland sessions) unless the user
// chose one: absolute placement and stacking are X11 services. Call before
// the application object exists.
void PreferX11Platform();

// Creates the four windows in the order Form3, Form2, Form1, Form7. Each
// global instance is set before its creation handler runs; an error in a
// creation handler shows the error box, and start-up goes on.
// afterMainWindow runs once Form3 exists, before the others are created.
void CreateWindows(const std::function<void()>& afterMainWindow = {});
// Destroys the windows in reverse order and clears their instances; waits
// for an update check in progress.
void DestroyWindows();

// The GUI message loop, until Form3 closes. When Form3 closed already (exit
// was chosen from the tray menu while a creation's error box was open), the
// loop does not start: without the icon it could never be left.
int RunMessageLoop();

// The whole program: start-up, the message loop until Form3 closes, exit code
// 0 (1 without a display, or when a session's end could not save).
int RunProgram(int argc, char** argv);

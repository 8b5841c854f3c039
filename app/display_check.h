#pragma once

// Whether one of the Qt platforms that the program will try can open, seen
// before the toolkit starts (it aborts when none can): "xcb" needs an X
// server that accepts a connection (DISPLAY, or "-display NAME"), "wayland"
// a compositor's socket; any other platform that the user chose (offscreen,
// vnc, ...) is taken to open. The platforms are those of "-platform LIST",
// else of QT_QPA_PLATFORM. When none can open, prints one line that says so
// and how to run the program, and returns false.
bool DisplayCanOpen(int argc, char** argv);

#pragma once

struct xcb_connection_t;

// Whether one of the Qt platforms that the program will try can open, seen
// before the toolkit starts (it aborts when none can): "xcb" needs an X
// server that accepts a connection (DISPLAY, or "-display NAME"), "wayland"
// a compositor's socket; any other platform that the user chose (offscreen,
// vnc, ...) is taken to open. The platforms are those of "-platform LIST",
// else of QT_QPA_PLATFORM. When none can open, prints one line that says so
// and how to run the program.
//
// The X connection that answered stays open until Release(), called once the
// application object exists: an X server that resets when its last client
// has left (Xvfb, Xorg without -noreset) refuses clients while it resets, and
// Qt's connection would come then. Should Qt's xcb platform not connect all
// the same (a server that takes no more clients), and no other platform
// open, the program ends with the line and status 1 in place of Qt's abort.
class DisplayCheck {
public:
    DisplayCheck(int argc, char** argv);
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

    bool CanOpen() const { return canOpen_; }
    void Release();

private:
    bool canOpen_ = false;
    xcb_connection_t* connection_ = nullptr;
};

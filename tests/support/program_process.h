#pragma once

#include "support/test_env.h"

#include <QProcess>
#include <QTemporaryDir>

#include <array>

// The environment variables by which a program chooses and reaches a display.
inline constexpr std::array<const char*, 5> kDisplayVariables = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY",
                                                                 "WAYLAND_SOCKET", "XDG_RUNTIME_DIR"};

// The real program (MORVALLIN_BINARY) started as a user starts it, on a
// library and settings store of its own, without the display variables
// (kDisplayVariables) unless a test sets them.
// The library has empty lists and the settings
// "[config] color=255 transparent=200 update=0". Killed when still running
// at the end.
class ProgramProcess {
public:
    ProgramProcess();
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    // Empty when the test runs without the built program.
    static QString Binary();

    void SetEnvironment(const QString& name, const QString& value);
    void Start();
    // Waits, with a generous limit, until the program runs on its library
    // (it holds the library's lock); false when it ended or never got there.
    // Its windows may not exist yet, and they read the library's files as
    // they are created: a test writes those files before Start().
    bool WaitUntilRunning();
    // Waits for the end; false when it has not ended within a minute.
    bool WaitForEnd();

    TempInstall install;
    QProcess process;

private:
    QTemporaryDir configHome_;
    QTemporaryDir runtimeDir_;
};

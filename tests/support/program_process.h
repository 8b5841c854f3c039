#pragma once

#include "support/test_env.h"

#include <QProcess>
#include <QTemporaryDir>

// The real program (MORVALLIN_BINARY) started as a user starts it, on a
// library and settings store of its own, without the display variables
// (DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM, ...) unless a test sets them.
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
    bool WaitUntilRunning();
    // Waits for the end; false when it has not ended within a minute.
    bool WaitForEnd();

    TempInstall install;
    QProcess process;

private:
    QTemporaryDir configHome_;
    QTemporaryDir runtimeDir_;
};

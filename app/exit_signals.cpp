#include "app/exit_signals.h"

#include "app/form3.h"
#include "platform/signal_notifier.h"

#include <csignal>
#include <cstdio>
#include <exception>

namespace {
int exitStatus = 0;

// The session is ending whatever happens here: a save that fails shows no
// error box that would wait for an answer nobody gives. Its message goes
// to the standard error stream (the session's log, or the terminal), the
// program still ends, and its status says that the save failed.
void SaveAndEnd(int) {
    if (!Form3 || Form3->HasClosed())
        return;  // already ending
    try {
        Form3->FormClose();
    } catch (const std::exception& error) {  // the platform's errors carry UTF-8 text
        std::fprintf(stderr, "Morvallin: the settings were not saved: %s\n", error.what());
        exitStatus = 1;
    }
    Form3->CloseAfterSave();
}
}  // namespace

void SaveAndEndOnSessionSignals() { HandleSignalsInEventLoop({SIGTERM, SIGINT, SIGHUP}, SaveAndEnd); }

int ExitStatus() { return exitStatus; }

#pragma once

// A session's end (SIGTERM, SIGHUP) and Ctrl-C (SIGINT) end the program as
// "Выход" does: the exit save runs from the event loop, then the loop ends.
// Call once the application object exists.
void SaveAndEndOnSessionSignals();

// The program's exit status: 0, or 1 when the exit save that a signal ran
// failed.
int ExitStatus();

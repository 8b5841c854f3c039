#pragma once

#include <functional>
#include <initializer_list>

// Runs a handler for POSIX signals on the GUI thread, from the event loop.
// The signal handler itself only writes the signal's number into a pipe,
// which is all it may safely do; a socket notifier on the pipe's other end
// calls `handler` with that number when the loop next looks at its sources.
// A signal that comes before any loop runs waits in the pipe. A signal that
// the process was started with ignored (nohup, a background job of a
// script) stays ignored, as the one who started it asked. Needs the
// application object; the handling stays for the rest of the process.
void HandleSignalsInEventLoop(std::initializer_list<int> signalNumbers, std::function<void(int)> handler);

#include "platform/signal_notifier.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
// The write end of the pipe of each handled signal; -1 for the others.
std::array<volatile sig_atomic_t, NSIG> writeEnds = [] {
    std::array<volatile sig_atomic_t, NSIG> ends{};
    for (auto& end : ends)
        end = -1;
    return ends;
}();

void WriteSignalNumber(int signalNumber) {
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full pipe drops the byte: enough of them wait to be handled.
    [[maybe_unused]] const ssize_t written = write(writeEnds[signalNumber], &byte, 1);
    errno = savedErrno;
}
}  // namespace

void HandleSignalsInEventLoop(std::initializer_list<int> signalNumbers, std::function<void(int)> handler) {
    int ends[2];
    // Close-on-exec: a program started from here (the installer) must not
    // hold the pipe. Non-blocking: the signal handler never waits.
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;  // no pipe: the signals keep their default action
    auto* notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [readEnd = ends[0], handler = std::move(handler)] {
        unsigned char byte;
        while (read(readEnd, &byte, 1) == 1)
            handler(byte);
    });

    for (const int signalNumber : signalNumbers) {
        struct sigaction inherited = {};
        sigaction(signalNumber, nullptr, &inherited);
        if (inherited.sa_handler == SIG_IGN)
            continue;  // whoever started us asked for it to be ignored (nohup, a script's background job)
        writeEnds[signalNumber] = ends[1];
        struct sigaction action = {};
        action.sa_handler = WriteSignalNumber;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;  // calls that the signal interrupts go on
        sigaction(signalNumber, &action, nullptr);
    }
}

#include "app/single_instance.h"

#include "app/form3.h"
#include "library/form2.h"
#include "platform/file_system.h"
#include "platform/flock_holder.h"
#include "platform/registry.h"
#include "platform/signal_notifier.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
// What a later start sends to the running copy.
constexpr int kShowSettingsSignal = SIGUSR1;

void ShowSettingsWindow(int) {
    if (Form3 && Form2 && !Form3->HasClosed())
        Form3->N1Click();
}

QString LibraryFolder() {
    try {
        return ReadRegistryString(QStringLiteral("InstallPath"));
    } catch (const std::exception&) {
        return {};  // the settings window's creation reports the bad value
    }
}
}  // namespace

bool RunAsOnlyCopyOfLibrary() {
    // The running copy must answer before a later start can find its lock:
    // the signal's default action would end it.
    HandleSignalsInEventLoop({kShowSettingsSignal}, ShowSettingsWindow);

    const QString folder = LibraryFolder();
    if (folder.isEmpty())
        return true;
    const QByteArray lockPath = QFile::encodeName(NativePath(folder + QStringLiteral("\\.lock")));
    // Kept open, never closed, for as long as the process lives. The lock
    // belongs to this open file, not to the process: another descriptor of
    // the file that the process opens and closes (Qt's file dialog reads each
    // file of the folder it shows) leaves it alone, as a record lock would not.
    const int fd = open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return true;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    if (errno != EWOULDBLOCK) {
        close(fd);
        return true;  // a file system without locks
    }

    const pid_t holder = FlockHolder(fd);
    close(fd);
    // Delivery is all a signal can tell: a copy still creating its windows
    // has no settings window to show yet and lets the request go.
    if (holder > 0 && kill(holder, kShowSettingsSignal) == 0)
        std::fprintf(stderr,
                     "Morvallin already runs on the library %s (process %d); it was asked to show its settings "
                     "window.\n",
                     qPrintable(NativePath(folder)), static_cast<int>(holder));
    else
        std::fprintf(stderr, "Morvallin already runs on the library %s.\n", qPrintable(NativePath(folder)));
    return false;
}

#include "platform/flock_holder.h"

#include <QByteArrayList>
#include <QFile>

#include <dirent.h>
#include <string>
#include <sys/stat.h>

// The holder is read from the kernel's table of locks, never from a process
// id written down somewhere, which a crashed run could have left behind for
// an unrelated process to inherit: only a live holder is ever named. The
// table names the file by its inode and by device numbers that can differ
// from what stat() reports (btrfs), so the inode only picks a candidate; the
// candidate's own descriptor confirms it: it must open this very file and
// carry the lock.
namespace {
struct LockLine {
    bool exclusiveFlock = false;
    pid_t pid = 0;
    unsigned long long inode = 0;
};

// A lock as /proc/locks and /proc/<pid>/fdinfo/<fd> show it:
// "1: FLOCK  ADVISORY  WRITE 1234 fe:00:56789 0 EOF". A process waiting for
// the lock has "->" after the number.
LockLine ParseLockLine(const QByteArray& line) {
    const QByteArrayList fields = line.simplified().split(' ');
    LockLine lock;
    if (fields.size() < 6 || fields[1] != "FLOCK" || fields[3] != "WRITE")
        return lock;
    lock.exclusiveFlock = true;
    lock.pid = fields[4].toInt();
    lock.inode = fields[5].mid(fields[5].lastIndexOf(':') + 1).toULongLong();
    return lock;
}

QByteArrayList LinesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().split('\n');
}

bool CarriesFlock(const std::string& fdInfo) {
    for (const QByteArray& line : LinesOf(QString::fromStdString(fdInfo)))
        if (line.startsWith("lock:") && ParseLockLine(line.mid(5)).exclusiveFlock)
            return true;
    return false;
}

bool HoldsFlockOn(pid_t pid, const struct stat& file) {
    const std::string proc = "/proc/" + std::to_string(pid);
    DIR* fds = opendir((proc + "/fd").c_str());
    if (!fds)
        return false;
    bool holds = false;
    while (const dirent* entry = readdir(fds)) {
        const std::string name = entry->d_name;
        struct stat opened {};
        if (name == "." || name == ".." || stat((proc + "/fd/" + name).c_str(), &opened) != 0)
            continue;
        if (opened.st_dev == file.st_dev && opened.st_ino == file.st_ino && CarriesFlock(proc + "/fdinfo/" + name)) {
            holds = true;
            break;
        }
    }
    closedir(fds);
    return holds;
}
}  // namespace

pid_t FlockHolder(int fd) {
    struct stat file {};
    if (fstat(fd, &file) != 0)
        return 0;
    for (const QByteArray& line : LinesOf(QStringLiteral("/proc/locks"))) {
        const LockLine lock = ParseLockLine(line);
        if (lock.exclusiveFlock && lock.pid > 0 && lock.inode == file.st_ino && HoldsFlockOn(lock.pid, file))
            return lock.pid;
    }
    return 0;
}

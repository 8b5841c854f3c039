#include "platform/file_change_watch.h"

#include <cerrno>
#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {
// A folder on the path: its entry of the next step may be replaced.
constexpr quint32 kPathFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                                      IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW | IN_MASK_ADD;
// The file's folder: the file may also be written by its name.
constexpr quint32 kFileFolderEvents = kPathFolderEvents | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE;
// The file's inode: written through another path (a hard link), or its link
// count changed (removed, or renamed over). A write through a shared mapping
// or by asynchronous I/O raises no IN_MODIFY, only IN_CLOSE_WRITE at the
// close, which the folder's watch reports only when the file was opened by
// that folder's name.
constexpr quint32 kFileEvents =
    IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF | IN_DONT_FOLLOW;
// Events about the watched inode itself, or the end of its watch.
constexpr quint32 kSelfEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;

// File systems whose every change goes through this kernel, so raises its
// events. Network and FUSE file systems (NFS, SMB, 9p, Ceph, sshfs, ...)
// are changed by other machines or processes unseen and are left out.
// Overlay counts: its layers may not be changed behind it while mounted.
bool IsLocalFileSystem(const QByteArray& folder) {
    struct statfs info {};
    if (statfs(folder.constData(), &info) != 0)
        return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case EXT4_SUPER_MAGIC:  // also ext2 and ext3
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case F2FS_SUPER_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
    case 0x2fc12fc1:  // ZFS
        return true;
    default:
        return false;
    }
}
}  // namespace

FileChangeWatch::~FileChangeWatch() {
    if (fd_ >= 0)
        close(fd_);
}

bool FileChangeWatch::AddStep(Id id, const QByteArray& path, const QByteArray& name, quint32 mask) {
    const int wd = inotify_add_watch(fd_, path.constData(), mask);
    if (wd < 0)
        return false;
    files_[id].steps.append(Step{wd, name});
    users_[wd].append(id);
    return true;
}

FileChangeWatch::Id FileChangeWatch::Watch(const QByteArray& native) {
    if (!native.startsWith('/') || unavailable_)
        return 0;
    if (fd_ < 0) {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ < 0) {
            unavailable_ = true;
            return 0;
        }
    }
    QList<QByteArray> names = native.split('/');
    names.removeAll(QByteArray());
    names.removeAll(QByteArray("."));
    if (names.isEmpty() || names.contains(".."))
        return 0;

    // Each folder is watched before its next step is looked at, so a step
    // replaced after the look raises an event. The walk stops at the first
    // missing step: the watch of the folder above sees it created.
    const Id id = next_++;
    files_.insert(id, Watched{});
    QByteArray folder = "/";
    bool trusted = true;
    for (qsizetype i = 0; i < names.size() && trusted; ++i) {
        const bool last = i + 1 == names.size();
        const QByteArray path = folder + names[i];
        trusted = AddStep(id, folder, names[i], last ? kFileFolderEvents : kPathFolderEvents);
        struct stat status {};
        if (!trusted || lstat(path.constData(), &status) != 0) {
            trusted = trusted && IsLocalFileSystem(folder);
            break;
        }
        if (last) {
            trusted = S_ISREG(status.st_mode) && IsLocalFileSystem(folder) &&
                      AddStep(id, path, QByteArray(), kFileEvents);
        } else {
            trusted = S_ISDIR(status.st_mode);  // a symbolic link, too, is left to the caller
            folder = path + '/';
        }
    }
    if (trusted)
        return id;
    Unwatch(id);
    return 0;
}

void FileChangeWatch::Unwatch(Id id) {
    const auto found = files_.constFind(id);
    if (found == files_.cend())
        return;
    for (const Step& step : found->steps) {
        QList<Id>& users = users_[step.wd];
        users.removeOne(id);
        if (users.isEmpty()) {
            users_.remove(step.wd);
            inotify_rm_watch(fd_, step.wd);
        }
    }
    files_.erase(found);
}

void FileChangeWatch::Drain() {
    if (fd_ < 0)
        return;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = read(fd_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;  // EAGAIN: the queue is empty
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event)) + event->len;
            if (event->mask & IN_Q_OVERFLOW) {
                for (Watched& watched : files_)
                    watched.changed = true;
                continue;
            }
            const QByteArray name(event->len ? event->name : "");  // the name is padded with NULs
            for (const Id id : users_.value(event->wd)) {
                Watched& watched = files_[id];
                for (const Step& step : std::as_const(watched.steps)) {
                    if (step.wd == event->wd &&
                        (step.name.isEmpty() || (event->mask & kSelfEvents) || step.name == name))
                        watched.changed = true;
                }
            }
        }
    }
}

bool FileChangeWatch::MayHaveChanged(Id id) const {
    const auto found = files_.constFind(id);
    return found == files_.cend() || found->changed;
}

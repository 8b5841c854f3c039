#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QtGlobal>

// Tells, from the kernel's change events (inotify), whether a file may have
// changed since it began to be watched, so that a reader can keep what it
// made of the file without touching the file again. The kernel queues an
// event inside the writer's own system call, so any change completed before
// Drain() is seen by it.
//
// Each watch covers every folder on the file's path, for the entry naming
// the next step (a file or folder created, removed or renamed there, as by
// a rename-over), the file's folder also for writes to the file by its
// name, and the file's own inode (writes through another path, as a hard
// link). A watch is refused (Watch() gives 0) where events cannot be
// trusted: the kernel refuses the watch (limits), the path is relative or
// leads through a symbolic link (whose target's own path is not watched),
// or the folder's file system is not a local one (another machine changes
// files on a network or FUSE file system without local events). A caller
// must then compare the file itself at every read.
//
// Writes through a shared memory mapping or by asynchronous I/O (io_submit)
// raise no modify event: they are seen only once the writer's open file is
// closed for the last time (the close event), which for a mapping is when
// both its descriptor is closed and the mapping is gone, at the latest when
// the writer ends. Until then, as while a writer keeps its mapping, such
// writes are unseen: MayHaveChanged() does not report them.
//
// Not thread-safe: the caller serialises the calls. The events are only
// read by Drain(), so an idle program is never woken by them.
class FileChangeWatch {
public:
    using Id = quint64;  // 0: no watch

    FileChangeWatch() = default;
    ~FileChangeWatch();
    FileChangeWatch(const FileChangeWatch&) = delete;
    FileChangeWatch& operator=(const FileChangeWatch&) = delete;

    // Starts watching the file at the encoded path `native`, which need not
    // exist. Call it before reading the file, so no change slips between.
    Id Watch(const QByteArray& native);
    void Unwatch(Id id);
    // Reads the queued events without blocking and marks the watched files
    // they may concern (all of them when the queue overflowed).
    void Drain();
    // True once an event drained since Watch() concerned the file, and for
    // an unknown id.
    bool MayHaveChanged(Id id) const;

private:
    struct Step {
        int wd = -1;
        QByteArray name;  // the entry of the watched folder on the path; empty for the file's inode
    };
    struct Watched {
        QList<Step> steps;
        bool changed = false;
    };

    bool AddStep(Id id, const QByteArray& path, const QByteArray& name, quint32 mask);

    int fd_ = -1;
    bool unavailable_ = false;  // inotify could not be started
    Id next_ = 1;
    QHash<Id, Watched> files_;
    QHash<int, QList<Id>> users_;  // watch descriptor -> the files using it, once per use
};

/*
 * Checks that FlockHolder, given a descriptor whose flock lock another process holds, returns that
 * process's pid, and 0 when no process holds a lock on that file. A forked LockingProcess takes
 * the exclusive lock and reports over a pipe; the tests then try the lock themselves, ask
 * FlockHolder, and kill the child to see the lock go.
 */
#include "platform/flock_holder.h"
#include "support/test_env.h"

#include <QFile>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
int OpenFile(const QString& path) {
    return open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

// Another process that locks `locked` through a descriptor it keeps, then
// opens and closes a second descriptor of it, as a file dialog reading the
// folder does, and waits to be killed.
class LockingProcess {
public:
    explicit LockingProcess(const QString& locked) {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            const int kept = OpenFile(locked);
            if (kept < 0 || flock(kept, LOCK_EX | LOCK_NB) != 0)
                _exit(1);
            // A flock lock belongs to the open file description of kept, so closing this other
            // descriptor leaves the lock in place.
            close(OpenFile(locked));
            const char done = 1;
            if (write(ready[1], &done, 1) != 1)
                _exit(1);
            for (;;)
                pause();
        }
        // The parent drops its write end so that, if the child exits before writing, the read
        // below sees end of file instead of blocking.
        close(ready[1]);
        char done = 0;
        locked_ = pid_ > 0 && read(ready[0], &done, 1) == 1;
        close(ready[0]);
    }
    ~LockingProcess() { End(); }

    pid_t Pid() const { return pid_; }
    bool Locked() const { return locked_; }
    void End() {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        // Reset so the destructor's later call does nothing.
        pid_ = 0;
    }

private:
    pid_t pid_ = 0;
    bool locked_ = false;
};
}  // namespace

TEST(FlockHolder, NamesTheProcessThatKeepsTheLockWhileItClosedAnotherDescriptor) {
    TempInstall dir;
    LockingProcess holder(dir.FilePath(".lock"));
    ASSERT_TRUE(holder.Locked());
    const int fd = OpenFile(dir.FilePath(".lock"));
    ASSERT_GE(fd, 0);

    EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), -1);
    EXPECT_EQ(FlockHolder(fd), holder.Pid());

    holder.End();
    EXPECT_EQ(FlockHolder(fd), 0);
    EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0) << "a killed holder left its lock behind";
    close(fd);
}

TEST(FlockHolder, NamesNoProcessForALockOnAnotherFile) {
    TempInstall dir;
    LockingProcess other(dir.FilePath("other.lock"));
    ASSERT_TRUE(other.Locked());
    const int fd = OpenFile(dir.FilePath(".lock"));
    ASSERT_GE(fd, 0);

    EXPECT_EQ(FlockHolder(fd), 0);
    close(fd);
}

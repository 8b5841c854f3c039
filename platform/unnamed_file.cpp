#include "platform/unnamed_file.h"

#include "platform/posix_file.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace {
// ".<name>.tmp<random in base 36>" beside the target.
QByteArray HiddenNameBeside(const QByteArray& target) {
    const qsizetype slash = target.lastIndexOf('/');
    return target.left(slash + 1) + '.' + target.mid(slash + 1) + ".tmp" +
           QByteArray::number(QRandomGenerator::global()->generate(), 36);
}

// The random part that HiddenNameBeside gives: a 32-bit number in base 36.
bool IsRandomPart(QStringView text) {
    if (text.isEmpty() || text.size() > 7)
        return false;
    for (const QChar c : text)
        if (!(c >= u'0' && c <= u'9') && !(c >= u'a' && c <= u'z'))
            return false;
    return true;
}

// The name of the file that a temporary named so was written for, if any.
std::optional<QString> TargetOfTempName(const QString& name) {
    if (!name.startsWith(u'.'))
        return std::nullopt;  // most names, checked no further
    const qsizetype marker = name.lastIndexOf(QStringLiteral(".tmp"));
    if (marker < 2 || !IsRandomPart(QStringView(name).sliced(marker + 4)))
        return std::nullopt;
    return name.mid(1, marker - 1);
}

// An unnamed file is named through its /proc entry, which needs no privilege
// (naming the descriptor itself does).
bool UnnamedFilesCanBeNamed() {
    static const bool available = access("/proc/self/fd", X_OK) == 0;
    return available;
}

// The file system (or kernel) has no unnamed files: fall back to a named one.
bool LacksUnnamedFiles(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

bool LinkUnnamed(int fd, const QByteArray& name) {
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    return linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0;
}

// Sweeps the open folder `folderFd`, which it closes.
void RemoveLeftoversIn(int folderFd, bool withSubfolders, const std::function<bool(const QString&)>& keep) {
    DIR* dir = fdopendir(folderFd);
    if (!dir) {
        close(folderFd);
        return;
    }
    const int dirFd = dirfd(dir);
    std::vector<QByteArray> subfolders;
    while (const dirent* entry = readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat status {};
        if (fstatat(dirFd, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(status.st_mode)) {
            if (withSubfolders)
                subfolders.push_back(name);
            continue;
        }
        const QString decoded = QFile::decodeName(name);
        if (!S_ISREG(status.st_mode) || !TargetOfTempName(decoded) || (keep && keep(decoded)))
            continue;
        const int fd = openat(dirFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A live writer holds the lock; the kernel dropped a dead one's.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlinkat(dirFd, name.constData(), 0);
        close(fd);
    }
    // Opened without following a link: one swapped in meanwhile is passed over.
    for (const QByteArray& sub : subfolders) {
        const int subFd = openat(dirFd, sub.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (subFd >= 0)
            RemoveLeftoversIn(subFd, true, {});
    }
    closedir(dir);
}
}  // namespace

UnnamedFile::UnnamedFile(const QByteArray& target) : target_(target) {
    if (UnnamedFilesCanBeNamed()) {
        fd_ = open(FolderOf(target).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd_ >= 0 || !LacksUnnamedFiles(errno)) {
            if (fd_ >= 0)
                flock(fd_, LOCK_EX);
            return;
        }
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName_ = HiddenNameBeside(target);
        fd_ = open(tempName_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            flock(fd_, LOCK_EX);
            return;
        }
        if (errno != EEXIST)
            break;
    }
    tempName_.clear();
}

UnnamedFile::~UnnamedFile() {
    if (!tempName_.isEmpty())
        unlink(tempName_.constData());
    Close();
}

void UnnamedFile::Close() {
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
}

bool UnnamedFile::Write(const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t written = write(fd_, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool UnnamedFile::Flush() { return fsync(fd_) == 0; }

bool UnnamedFile::PublishNoOverwrite() {
    if (!Flush())
        return false;
    if (tempName_.isEmpty()) {
        if (!LinkUnnamed(fd_, target_))
            return false;
    } else if (renameat2(AT_FDCWD, tempName_.constData(), AT_FDCWD, target_.constData(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS)  // else a file system without that rename
            return false;
        if (link(tempName_.constData(), target_.constData()) != 0)
            return false;
        unlink(tempName_.constData());
    }
    tempName_.clear();
    Close();
    return true;
}

bool UnnamedFile::PublishReplacing() {
    if (!Flush())
        return false;
    // A link cannot replace an existing name: the file is named beside the
    // target for the instant until the rename.
    for (int attempt = 0; tempName_.isEmpty(); ++attempt) {
        const QByteArray name = HiddenNameBeside(target_);
        if (LinkUnnamed(fd_, name))
            tempName_ = name;
        else if (errno != EEXIST || attempt == 99)
            return false;
    }
    if (rename(tempName_.constData(), target_.constData()) != 0)
        return false;
    tempName_.clear();
    Close();
    return true;
}

void RemoveLeftoverTempFiles(const QString& folder, bool withSubfolders,
                             const std::function<bool(const QString&)>& keep) {
    const int folderFd = open(EncodedPath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0)
        RemoveLeftoversIn(folderFd, withSubfolders, keep);
}

bool IsLeftoverTempNameOf(const QString& name, const QString& target) { return TargetOfTempName(name) == target; }

#include "platform/file_system.h"

#include "platform/errors.h"
#include "platform/posix_file.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace {
[[noreturn]] void RaiseCreateError(const QByteArray& path, int error) {
    throw FileCreateError(
        QStringLiteral("Cannot create file \"%1\". %2").arg(QFile::decodeName(path), ErrorText(error)));
}

// Links the finished temporary file to the target name unless that name is
// taken; the target appears whole or not at all.
bool PublishNoOverwrite(const QByteArray& temp, const QByteArray& target) {
    if (renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EINVAL || errno == ENOSYS) {  // file system without that rename
        if (link(temp.constData(), target.constData()) == 0) {
            unlink(temp.constData());
            return true;
        }
    }
    unlink(temp.constData());
    return false;
}
}  // namespace

QString NativePath(const QString& path) {
    QString result;
    result.reserve(path.size());
    for (const QChar c : path) {
        if (c == u'\\' || c == u'/') {
            if (!result.endsWith(u'/'))
                result += u'/';
        } else {
            result += c;
        }
    }
    return result;
}

bool DeleteOneFile(const QString& path) {
    const QByteArray native = EncodedPath(path);
    struct stat status {};
    if (lstat(native.constData(), &status) != 0)
        return false;
    if (S_ISLNK(status.st_mode)) {
        struct stat target {};
        if (stat(native.constData(), &target) == 0 && S_ISDIR(target.st_mode))
            return false;  // a link to a folder counts as a folder
    } else if (!S_ISREG(status.st_mode) || IsReadOnly(native, status)) {
        return false;
    }
    return unlink(native.constData()) == 0;
}

bool CopyFileNoOverwrite(const QString& source, const QString& target) {
    const QByteArray from = EncodedPath(source);
    const QByteArray to = EncodedPath(target);
    struct stat status {};
    if (lstat(to.constData(), &status) == 0)
        return false;
    const int in = open(from.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0)
        return false;
    if (fstat(in, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(in);
        return false;
    }
    QByteArray temp;
    const int out = CreateFileBeside(to, temp);
    if (out < 0) {
        close(in);
        return false;
    }
    bool ok = true;
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        if (!WriteAllAndSync(out, buffer, got)) {
            ok = false;
            break;
        }
    }
    close(in);
    ok = close(out) == 0 && ok;
    if (!ok) {
        unlink(temp.constData());
        return false;
    }
    return PublishNoOverwrite(temp, to);
}

void WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    QByteArray target = EncodedPath(path);
    struct stat status {};
    const bool exists = stat(target.constData(), &status) == 0;
    if (exists) {
        if (S_ISDIR(status.st_mode))
            RaiseCreateError(target, EISDIR);
        if (const int reason = ReadOnlyReason(target, status))
            RaiseCreateError(target, reason);
        // Write through a link: the link stays and its file gets the content.
        char resolved[PATH_MAX];
        if (realpath(target.constData(), resolved))
            target = resolved;
    }
    const QByteArray folder = FolderOf(target);
    struct stat folderStatus {};
    if (stat(folder.constData(), &folderStatus) == 0) {
        if (const int reason = ReadOnlyReason(folder, folderStatus))
            RaiseCreateError(target, reason);
    }

    QByteArray temp;
    const int fd = CreateFileBeside(target, temp);
    if (fd < 0)
        RaiseCreateError(target, errno);
    if (exists) {
        fchmod(fd, status.st_mode & 07777);
        if (geteuid() == 0 && fchown(fd, status.st_uid, status.st_gid) != 0) {
            // the new content counts more than the old owner
        }
    }
    bool ok = WriteAllAndSync(fd, bytes.constData(), bytes.size());
    int error = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && rename(temp.constData(), target.constData()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temp.constData());
        RaiseCreateError(target, error);
    }
}

QByteArray ReadWholeFile(const QString& path) {
    return *ReadWholeFileUpTo(path, std::numeric_limits<qint64>::max());
}

std::optional<QByteArray> ReadWholeFileUpTo(const QString& path, qint64 maxBytes) {
    const QByteArray native = EncodedPath(path);
    auto raise = [&](int error) {
        throw FileOpenError(QStringLiteral("Cannot open file \"%1\". %2")
                                .arg(QFile::decodeName(native), ErrorText(error)));
    };
    // Non-blocking, so a pipe without a writer cannot hold the caller.
    const int fd = open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        raise(errno);
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int error = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        close(fd);
        raise(error);
    }
    if (status.st_size > maxBytes) {
        close(fd);
        return std::nullopt;
    }
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(status.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            close(fd);
            raise(error);
        }
        if (got == 0)
            break;
        if (got > maxBytes - bytes.size()) {  // grew since it was measured
            close(fd);
            return std::nullopt;
        }
        bytes.append(buffer, got);
    }
    close(fd);
    return bytes;
}

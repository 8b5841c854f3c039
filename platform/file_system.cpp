/*
 * File operations on native paths: deleting, copying without or with replacing, writing a whole
 * file, reading a whole file with an optional size cap, and keys that name a directory entry.
 * Copies and writes fill an UnnamedFile first and publish it only once all the content is written,
 * so a failed read or write does not publish it.
 */
#include "platform/file_system.h"

#include "platform/errors.h"
#include "platform/posix_file.h"
#include "platform/unnamed_file.h"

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

// Copies the content of the regular file `from` into `copy`; false when it
// cannot be read or written.
bool CopyContent(const QByteArray& from, UnnamedFile& copy) {
    // O_NONBLOCK keeps the open of a pipe without a writer from blocking; the regular-file check
    // then rejects it.
    const int in = open(from.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0)
        return false;
    struct stat status {};
    bool ok = fstat(in, &status) == 0 && S_ISREG(status.st_mode);
    char buffer[65536];
    while (ok) {
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        ok = copy.Write(buffer, got);
    }
    close(in);
    return ok;
}
}  // namespace

// Both separators become "/" and runs of them collapse: "a\\\\b//c" gives "a/b/c", and a trailing
// separator stays.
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

// lstat looks at the entry itself, so a link is removed and never its target. A regular file goes
// only when it is not read-only; anything else is refused.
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
    const QByteArray to = EncodedPath(target);
    struct stat status {};
    // lstat also sees a dangling link, so any existing entry refuses the copy.
    if (lstat(to.constData(), &status) == 0)
        return false;
    UnnamedFile copy(to);
    return copy.IsOpen() && CopyContent(EncodedPath(source), copy) && copy.PublishNoOverwrite();
}

bool CopyFileReplacing(const QString& source, const QString& target) {
    const QByteArray from = EncodedPath(source);
    const QByteArray to = EncodedPath(target);
    struct stat sourceStatus {};
    struct stat targetStatus {};
    // The same device and inode means source and target are one file, as through a link or a hard
    // link.
    if (stat(from.constData(), &sourceStatus) == 0 && stat(to.constData(), &targetStatus) == 0 &&
        sourceStatus.st_dev == targetStatus.st_dev && sourceStatus.st_ino == targetStatus.st_ino)
        return false;  // the file is already there: nothing to copy
    UnnamedFile copy(to);
    return copy.IsOpen() && CopyContent(from, copy) && copy.PublishReplacing();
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
        // The resolved path is written, so the link stays and the file it points to is replaced;
        // the mode and owner below come from that file.
        if (realpath(target.constData(), resolved))
            target = resolved;
    }
    const QByteArray folder = FolderOf(target);
    struct stat folderStatus {};
    if (stat(folder.constData(), &folderStatus) == 0) {
        if (const int reason = ReadOnlyReason(folder, folderStatus))
            RaiseCreateError(target, reason);
    }

    UnnamedFile file(target);
    if (!file.IsOpen())
        RaiseCreateError(target, errno);
    if (exists) {
        // The new file takes the old permission bits; the owner is set only when running as root,
        // and a failed chown still lets the write go on.
        fchmod(file.Descriptor(), status.st_mode & 07777);
        if (geteuid() == 0 && fchown(file.Descriptor(), status.st_uid, status.st_gid) != 0) {
            // the new content counts more than the old owner
        }
    }
    if (!file.Write(bytes.constData(), bytes.size()) || !file.PublishReplacing())
        RaiseCreateError(target, errno);
}

QByteArray ReadWholeFile(const QString& path) {
    // With no cap the optional always holds a value.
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
        // A failed fstat leaves status zeroed, which reports EINVAL.
        const int error = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        close(fd);
        raise(error);
    }
    // A file already over the cap is refused before any read.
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
        // The file can grow after fstat; the cap is checked again on each chunk, so at most
        // maxBytes are kept.
        if (got > maxBytes - bytes.size()) {  // grew since it was measured
            close(fd);
            return std::nullopt;
        }
        bytes.append(buffer, got);
    }
    close(fd);
    return bytes;
}

namespace {
// Trailing slashes are dropped and the key is the folder's device and inode plus the last name, as
// "2049:131073/a.txt", so two paths reaching the same folder give the same key.
QByteArray EntryKeyOfNative(QByteArray native) {
    while (native.size() > 1 && native.endsWith('/'))
        native.chop(1);
    const QByteArray name = native.mid(native.lastIndexOf('/') + 1);
    struct stat folder {};
    if (stat(FolderOf(native).constData(), &folder) != 0)
        return "path:" + native;  // nothing can be opened there
    return QByteArray::number(static_cast<quint64>(folder.st_dev)) + ':' +
           QByteArray::number(static_cast<quint64>(folder.st_ino)) + '/' + name;
}
}  // namespace

QByteArray DirectoryEntryKey(const QString& path) { return EntryKeyOfNative(EncodedPath(path)); }

// Walks a chain of symbolic links and collects the key of each entry passed, the last one
// included. A relative target is resolved against the link's folder. readlink failing, as on a
// file that is no link, ends the walk, and a loop stops after 41 entries.
QSet<QByteArray> EntriesOpenedThrough(const QString& path) {
    QSet<QByteArray> entries;
    QByteArray native = EncodedPath(path);
    // As many links as the kernel follows before it gives up (ELOOP).
    for (int hop = 0; hop <= 40; ++hop) {
        entries.insert(EntryKeyOfNative(native));
        char target[PATH_MAX];
        const ssize_t length = readlink(native.constData(), target, sizeof target);
        if (length <= 0)
            break;  // no link: the file itself, or nothing
        const QByteArray to(target, length);
        native = to.startsWith('/') ? to : FolderOf(native) + '/' + to;
    }
    return entries;
}

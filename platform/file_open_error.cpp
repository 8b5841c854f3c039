/*
 * Opens and reads regular files, turning every failure into a FileOpenError that names the path
 * and the system's reason. ReadFileOrRaise builds on OpenRegularFileOrRaise, which checks the
 * opened descriptor's type after the open.
 */
#include "platform/file_open_error.h"

#include "platform/errors.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// strerror gives its text in the locale's encoding, hence fromLocal8Bit.
void RaiseCannotOpenFile(const QString& path, int errno_value) {
    throw FileOpenError(QStringLiteral("Cannot open file \"%1\". %2")
                            .arg(path, QString::fromLocal8Bit(std::strerror(errno_value))));
}

int OpenRegularFileOrRaise(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        RaiseCannotOpenFile(path, errno);
    struct stat info {};
    int failure = 0;
    // The type comes from fstat on the open descriptor, so it is that of the file actually opened:
    // a folder gives EISDIR, a pipe or device EINVAL.
    if (::fstat(fd, &info) != 0)
        failure = errno;
    else if (!S_ISREG(info.st_mode))
        failure = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    if (failure) {
        ::close(fd);
        // The descriptor is closed first because the raise never returns.
        RaiseCannotOpenFile(path, failure);
    }
    return fd;
}

QByteArray ReadFileOrRaise(const QString& path) {
    const int fd = OpenRegularFileOrRaise(path);
    QByteArray bytes;
    char buffer[64 * 1024];
    int failure = 0;
    // Reads until read gives 0; EINTR retries, and another error stops the loop and is raised only
    // after the close.
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            failure = errno;
        if (got <= 0)
            break;
        bytes.append(buffer, got);
    }
    ::close(fd);
    if (failure)
        RaiseCannotOpenFile(path, failure);
    return bytes;
}

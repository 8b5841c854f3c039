#include "platform/posix_file.h"

#include "platform/file_system.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

QByteArray EncodedPath(const QString& path) { return QFile::encodeName(NativePath(path)); }

QByteArray FolderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

int ReadOnlyReason(const QByteArray& path, const struct stat& status) {
    if ((status.st_mode & 0222) == 0)
        return EACCES;
    return access(path.constData(), W_OK) == 0 ? 0 : errno;
}

int CreateFileBeside(const QByteArray& target, QByteArray& tempName) {
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray() : target.left(slash + 1);
    const QByteArray base = target.mid(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = folder + '.' + base + ".tmp" +
                   QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool WriteAllAndSync(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return fsync(fd) == 0;
}

QString ErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

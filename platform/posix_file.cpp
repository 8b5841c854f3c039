/*
 * Helpers for POSIX file calls: encoding a path for the system, finding its folder, telling why it
 * cannot be written, and turning an error number into text.
 */
#include "platform/posix_file.h"

#include "platform/file_system.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

QByteArray EncodedPath(const QString& path) { return QFile::encodeName(NativePath(path)); }

QByteArray FolderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    // A slash at index 0 stands for the root folder: "/a" gives "/", while "a/b" gives "a".
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

int ReadOnlyReason(const QByteArray& path, const struct stat& status) {
    // The mode bits are checked first, so a file with no write bit for anyone counts as read-only
    // even where access() would grant writing.
    if ((status.st_mode & 0222) == 0)
        return EACCES;
    return access(path.constData(), W_OK) == 0 ? 0 : errno;
}

QString ErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

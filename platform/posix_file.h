#pragma once

// Small POSIX helpers shared by the file-system services; not part of the
// services' interface.

#include <QByteArray>
#include <QString>
#include <sys/stat.h>

// The native path of `path` ("\" as separator), encoded for system calls.
QByteArray EncodedPath(const QString& path);
// The folder part of an encoded path ("." when there is none).
QByteArray FolderOf(const QByteArray& path);
// Why a path cannot be written, as the file services define it: EACCES for
// no write bit at all, else the system's reason when the process may not
// write it (EACCES, EROFS for a read-only mount, ...); 0 when writable.
int ReadOnlyReason(const QByteArray& path, const struct stat& status);
inline bool IsReadOnly(const QByteArray& path, const struct stat& status) {
    return ReadOnlyReason(path, status) != 0;
}
// The system's text for an error number.
QString ErrorText(int error);

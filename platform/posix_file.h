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
// Read-only as the file services define it: no write bit, or no access.
bool IsReadOnly(const QByteArray& path, const struct stat& status);
// Creates a new hidden temporary file in the folder of `target`, mode 0666
// less the umask. Returns the descriptor (or -1, errno set) and its name.
int CreateFileBeside(const QByteArray& target, QByteArray& tempName);
// Writes all bytes and flushes them to the disk; false with errno set.
bool WriteAllAndSync(int fd, const char* data, qsizetype size);
// The system's text for an error number.
QString ErrorText(int error);

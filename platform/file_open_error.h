#pragma once

#include <QByteArray>
#include <QString>

// Raises FileOpenError with the platform's text "Cannot open file "%s". %s",
// naming the file and the system's reason for errno_value.
[[noreturn]] void RaiseCannotOpenFile(const QString& path, int errno_value);

// Opens a regular file for reading and returns its descriptor; raises as
// above when the file is missing, is a folder or cannot be opened.
int OpenRegularFileOrRaise(const QString& path);

// Reads a whole regular file; raises as above.
QByteArray ReadFileOrRaise(const QString& path);

#pragma once

#include <QString>

// Names derived from an executable's path. Both "\" and "/" separate folders.
namespace updater {

// Every character after the last separator; the whole path when it has none.
QString ExeFileName(const QString& exePath);
// The path without its file name, so it ends with its separator; empty when
// the path has no separator.
QString ExeFolder(const QString& exePath);
// ExeFolder with every "\" turned into "/".
QString ExeFolderWithSlashes(const QString& exePath);

// The full path of the running executable, asked afresh at every call.
QString RunningExePath();

}  // namespace updater

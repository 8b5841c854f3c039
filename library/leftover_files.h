#pragma once

#include <QString>

namespace library {

// Removes what a writer of the library folder left when it died in the
// middle of a write (a crash, kill -9, a power cut): the hidden temporary
// files of whole-file writes in the folder itself, of pack copies in
// "mult\" and of extractions anywhere under "TEMP\" and "files\". Files that
// a live writer holds, and all other files, stay. Does nothing for an empty
// folder string, which would name the root.
void RemoveLeftoverFiles(const QString& libraryDir);

}  // namespace library

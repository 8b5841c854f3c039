#pragma once

#include <QString>

// Where the library's files lie, formed by plain concatenation from the
// install folder as the stored settings expect (it ends with a separator;
// "\" and "/" both separate). Every place that writes, reads or cleans up
// these files forms them here.
namespace library {

// The import's work folder: libraryDir + "TEMP\".
QString ImportFolder(const QString& libraryDir);
// The play folder: installDir + "\files\".
QString PlayFolderOf(const QString& installDir);
// The pack store as the import writes to it: libraryDir + "\mult\".
QString PackStore(const QString& libraryDir);
// Where the import puts its copy of a chosen file named `fileName`.
QString ImportedPackFile(const QString& libraryDir, const QString& fileName);
// The archive that loading extracts for a section whose "path" is `path`:
// libraryDir + "mult\" + path.
QString PackFileOfSection(const QString& libraryDir, const QString& path);

}  // namespace library

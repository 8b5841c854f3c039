/*
 * Forms the library's file paths by appending fixed folder names to the library or install folder,
 * with no separator checks.
 */
#include "library/library_paths.h"

namespace library {

QString ImportFolder(const QString& libraryDir) { return libraryDir + QStringLiteral("TEMP\\"); }

QString PlayFolderOf(const QString& installDir) { return installDir + QStringLiteral("\\files\\"); }

QString PackStore(const QString& libraryDir) { return libraryDir + QStringLiteral("\\mult\\"); }

QString ImportedPackFile(const QString& libraryDir, const QString& fileName) {
    return PackStore(libraryDir) + fileName;
}

// Here "mult\" follows libraryDir directly, without the leading separator PackStore adds.
QString PackFileOfSection(const QString& libraryDir, const QString& path) {
    return libraryDir + QStringLiteral("mult\\") + path;
}

}  // namespace library

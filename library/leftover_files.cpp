#include "library/leftover_files.h"

#include "platform/unnamed_file.h"

namespace library {

void RemoveLeftoverFiles(const QString& libraryDir) {
    if (libraryDir.isEmpty())
        return;
    RemoveLeftoverTempFiles(libraryDir, false);  // list.ini, playlist.txt, config.ini
    RemoveLeftoverTempFiles(libraryDir + QStringLiteral("mult\\"), false);
    RemoveLeftoverTempFiles(libraryDir + QStringLiteral("TEMP\\"), true);
    RemoveLeftoverTempFiles(libraryDir + QStringLiteral("\\files\\"), true);
}

}  // namespace library

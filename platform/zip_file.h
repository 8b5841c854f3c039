#pragma once

#include <QString>

// Zip archives (packs). Only extraction is needed.
class TZipFile {
public:
    // Extracts every entry of the archive into folder: stored and deflated
    // entries, "\" or "/" in entry names as folder separators, folders created
    // as needed, files of the same name replaced.
    // Before anything is written every entry name is checked: a name that is
    // absolute, names a drive (any ":", as in "C:") or has a ".." segment raises
    // ArchiveError and nothing is extracted.
    // A missing or unreadable archive raises FileOpenError ("Cannot open file
    // ..."); an archive that is not a valid zip, is truncated or holds an entry
    // that cannot be decoded raises ArchiveError; a file that cannot be written
    // raises FileCreateError. Each file is written whole or not at all.
    static void ExtractZipFile(const QString& archive, const QString& folder);
};

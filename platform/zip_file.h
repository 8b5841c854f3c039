#pragma once

#include <QString>
#include <QtGlobal>

// Zip archives (packs). Only extraction is needed.
class TZipFile {
public:
    // What a pack may expand to in all, and the largest archive file read:
    // far above any real pack (a few MiB), far below a disk-filling archive.
    static constexpr qint64 kMaxExpandedBytes = 256LL * 1024 * 1024;
    // The most entries a pack may hold: a real one holds config.ini and a GIF
    // per state; each entry costs a file and its checks, so a small archive
    // of countless empty entries would freeze the program and litter TEMP.
    static constexpr qint64 kMaxEntries = 4096;

    // Extracts every entry of the archive into folder: stored and deflated
    // entries, "\" or "/" in entry names as folder separators, folders created
    // as needed, files of the same name replaced.
    // Before anything is written every entry name is checked: a name that is
    // absolute, names a drive (any ":", as in "C:") or has a ".." segment raises
    // ArchiveError and nothing is extracted; so does a name whose folders lead
    // out of the folder through a link already inside it, an archive (file or
    // declared entry sizes in all) above kMaxExpandedBytes, and one of more
    // than kMaxEntries entries.
    // A missing or unreadable archive raises FileOpenError ("Cannot open file
    // ..."); an archive that is not a valid zip, is truncated or holds an entry
    // that cannot be decoded raises ArchiveError; a file that cannot be written
    // raises FileCreateError. Each file is written whole or not at all.
    static void ExtractZipFile(const QString& archive, const QString& folder);
};

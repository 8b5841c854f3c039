#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

#include <optional>

// Which stored pack files the library index names. A section's "path" is
// read as loading reads it: the archive libraryDir + "mult\" + path, however
// the path is spelled ("red.wdlp", "./red.wdlp", "\red.wdlp", through a
// folder link inside "mult\"). Files are compared as files, not as texts:
// by device and inode where the file exists, else by the path with its
// folder resolved, as the kernel would open it.
namespace library {

// The archive that loading extracts for a section whose "path" is `path`.
QString PackFileOfSection(const QString& libraryDir, const QString& path);
// Where the import puts its copy of a chosen file named `fileName`.
QString ImportedPackFile(const QString& libraryDir, const QString& fileName);

class IndexedPackFiles {
public:
    // The files named by the present "projectN" sections (any N, even above
    // "col", which a renumbering or a hand edit can bring into play) of
    // libraryDir + "list.ini"; a missing index names none. Nothing when the
    // index is there but cannot be read: then no stored file may be taken
    // for one that the index does not name.
    static std::optional<IndexedPackFiles> Read(const QString& libraryDir);

    // True when loading would open the file at `path` for some section.
    bool Names(const QString& path) const;

private:
    QSet<QByteArray> files_;  // FileKey() of each named file
};

// True unless the index is readable and names no file at `path`: what to
// ask before replacing or deleting a stored file.
bool MayBeNamedByIndex(const QString& libraryDir, const QString& path);

}  // namespace library

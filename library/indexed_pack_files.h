#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

// Which stored pack files the library index names. A section's "path" is
// read as loading reads it, the archive libraryDir + "mult\" + path, however
// the path is spelled ("red.wdlp", "./red.wdlp", "\red.wdlp", through a
// folder link inside "mult\"). What counts is the folder entries that
// opening it goes through (its name, and the names a symbolic link there
// leads to): folders are compared as files, by device and inode, not as
// texts. Replacing or removing any other entry (another hard link of the
// file, a link to it) changes nothing that loading opens.
namespace library {

class IndexedPackFiles {
public:
    // The entries named by the present "projectN" sections (any N, even above
    // "col", which a renumbering or a hand edit can bring into play) of
    // libraryDir + "list.ini". A missing index (or a link to nowhere, which
    // reads and is written as missing) names none.
    static IndexedPackFiles Read(const QString& libraryDir);

    // False when the index is there but cannot be read: then any stored
    // file may be one that it names.
    bool Readable() const { return readable_; }
    // True when loading may open a file through the entry at `path` for some
    // section; always when the index cannot be read.
    bool MayName(const QString& path) const;

private:
    bool readable_ = true;
    QSet<QByteArray> entries_;  // DirectoryEntryKey() of each named entry
};

}  // namespace library

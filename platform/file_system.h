#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// Paths are formed by plain concatenation with "\" tails, as the stored
// settings and packs expect. NativePath() reads "\" as a separator and folds
// repeated separators, so "dir/" + "\config.ini" names "dir/config.ini" and
// "" + "\config.ini" names "/config.ini". Every function below takes such
// paths and applies NativePath() itself; errors name the native path.
QString NativePath(const QString& path);

// A file is read-only when it has no write permission bit at all, or when
// the process may not write it. The bits are honoured even for the
// superuser, as the read-only attribute of the stored files' platform is.

// Deletes one regular file, or a link that does not lead to a folder; never
// removes a folder, a device or a socket, and leaves read-only files.
// False when nothing was deleted.
bool DeleteOneFile(const QString& path);
// Copies a regular file; fails (false) when the target exists (also a
// dangling link) or the source cannot be read. The copy appears whole or
// not at all.
bool CopyFileNoOverwrite(const QString& source, const QString& target);
// Copies a regular file, replacing whatever file (or link) the target names;
// false when the source cannot be read, the target cannot be replaced, or
// both name the same file (nothing is copied then). The target holds its old
// content until the copy is whole.
bool CopyFileReplacing(const QString& source, const QString& target);
// Writes the whole file through a temporary file in the same folder that is
// flushed and renamed over the target, so the target holds either its old or
// its new content. An existing target keeps its permissions; a link is
// written through. Raises FileCreateError naming the path when the target is
// read-only or a folder, or the folder cannot be written; the target then
// keeps its old content.
void WriteFileAtomically(const QString& path, const QByteArray& bytes);
// Reads a whole regular file; raises FileOpenError naming the path (also for
// a folder, a device or a pipe, which are never waited on).
QByteArray ReadWholeFile(const QString& path);
// The same for a file of at most maxBytes; a larger file is not read (no
// more than maxBytes + 1 bytes are ever held) and gives nothing.
std::optional<QByteArray> ReadWholeFileUpTo(const QString& path, qint64 maxBytes);

// A key that two paths share exactly when they name the same entry of the
// same folder: the folder as the kernel resolves it ("." and ".." after
// links, not as text; compared by device and inode) and the last name as
// given, a link at that name not followed. The entry need not exist.
QByteArray DirectoryEntryKey(const QString& path);
// The keys of the entries that opening `path` goes through to its file: its
// own, and where that is a symbolic link, the entries of the link's target
// in turn. Replacing or removing any other entry leaves what it opens alone
// (another hard link of the file too).
QSet<QByteArray> EntriesOpenedThrough(const QString& path);

// File attributes as the folder search reports them.
enum FileAttribute : unsigned {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSysFile = 0x04,
    faDirectory = 0x10,
    faArchive = 0x20,
    faNormal = 0x80,
};

// A search of one folder for names matching a pattern ("*.*" matches all;
// "*" and "?" are wildcards, letter case is ignored). Entries whose name
// starts with "." are hidden; a folder or a link to one is a folder;
// anything else that is not a regular file (sockets, devices, pipes, dangling
// links) is a system file. An entry is found when every special attribute
// (hidden, system, folder) that it carries is in the mask. "." and ".." are
// never reported. The names are taken when the search starts, so deleting
// found files while searching is safe.
class FileSearch {
public:
    // pattern: a folder path followed by "\" or "/" and a wildcard name.
    // Returns false when nothing matches (also for a missing folder); Name()
    // is then empty.
    bool FindFirst(const QString& pattern, unsigned attributeMask);
    // False when no further entry is left; Name() is then empty.
    bool FindNext();
    void FindClose();
    QString Name() const;

private:
    QStringList names_;
    qsizetype next_ = 0;
    QString current_;
};

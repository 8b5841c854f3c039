#pragma once

#include <QByteArray>
#include <QString>

// Paths are formed by plain concatenation with "\" tails, as the stored
// settings and packs expect. NativePath() reads "\" as a separator and folds
// repeated separators, so "dir/" + "\config.ini" names "dir/config.ini".
QString NativePath(const QString& path);

// Deletes one regular file; never removes a folder. False when nothing was deleted.
bool DeleteOneFile(const QString& path);
// Copies a file; fails (false) when the target exists or the source cannot be read.
bool CopyFileNoOverwrite(const QString& source, const QString& target);
// Writes the whole file through a temporary file in the same folder that is
// renamed over the target. Raises FileCreateError naming the path.
void WriteFileAtomically(const QString& path, const QByteArray& bytes);
// Reads a whole file; raises FileOpenError naming the path.
QByteArray ReadWholeFile(const QString& path);

// File attributes as the folder search reports them.
enum FileAttribute : unsigned {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSysFile = 0x04,
    faDirectory = 0x10,
    faArchive = 0x20,
    faNormal = 0x80,
};

// A search of one folder for names matching a pattern ("*.*" matches all).
// Entries whose name starts with "." are hidden; anything that is not a
// regular file (folders, links to folders, sockets, devices) counts as a
// folder or system file. An entry is found when it carries none of the
// special attributes (hidden, system, folder) that the mask leaves out.
class FileSearch {
public:
    // pattern: a folder path followed by "\" or "/" and a wildcard name.
    // Returns false when nothing matches; Name() is then empty.
    bool FindFirst(const QString& pattern, unsigned attributeMask);
    bool FindNext();
    void FindClose();
    QString Name() const;

private:
    QStringList names_;
    qsizetype next_ = 0;
    QString current_;
};

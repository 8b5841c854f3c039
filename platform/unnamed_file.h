#pragma once

// A new file that gets its name only when it is complete, so a process that
// dies while writing it (a crash, kill -9, a full disk) leaves nothing
// behind in the folder.

#include <QByteArray>
#include <QString>

#include <functional>

class UnnamedFile {
public:
    // Opens a file without a name in the folder of `target` (an encoded
    // native path), mode 0666 less the umask. Where the file system cannot
    // make one, it is a hidden ".<name>.tmp<random>" beside the target
    // instead, which RemoveLeftoverTempFiles finds should the writer die.
    // The file stays locked while this object lives, so that search never
    // takes it from a live writer. Check IsOpen(); errno says why not.
    explicit UnnamedFile(const QByteArray& target);
    // A file not published is gone (or, when named, removed).
    ~UnnamedFile();
    UnnamedFile(const UnnamedFile&) = delete;
    UnnamedFile& operator=(const UnnamedFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }
    // Writes all bytes; false with errno set.
    bool Write(const char* data, qsizetype size);
    // Flushes the file to the disk and gives it the target's name, unless
    // that name is taken (false, errno EEXIST).
    bool PublishNoOverwrite();
    // Flushes the file to the disk and renames it over the target, which
    // holds either its old or the new content at every moment.
    bool PublishReplacing();

private:
    bool Flush();
    void Close();

    QByteArray target_;
    QByteArray tempName_;  // empty while the file has no name
    int fd_ = -1;
};

// Removes the hidden temporary files that UnnamedFile leaves named when its
// writer died (only for the instant between naming and renaming, or all the
// time where the file system has no unnamed files), found in `folder` and,
// with `withSubfolders`, at any depth of its sub-folders (links to folders
// are not followed; `folder` itself is opened as given). A file that a live
// writer still holds is kept, and so is every other file, and so are the
// files of `folder` itself for whose name `keep` says true; it is asked
// only of names such a leftover could have.
void RemoveLeftoverTempFiles(const QString& folder, bool withSubfolders,
                             const std::function<bool(const QString&)>& keep = {});
// True when `name` is that of a temporary file that UnnamedFile makes for a
// file named `target` in the same folder.
bool IsLeftoverTempNameOf(const QString& name, const QString& target);

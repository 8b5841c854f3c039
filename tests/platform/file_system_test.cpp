/*
 * Tests the file helpers that take backslash-style paths on a POSIX system and convert them with
 * NativePath before touching the disk. A search walks a folder with FindFirst, FindNext and
 * FindClose under an attribute mask. The delete, copy, read and write helpers return false or
 * raise FileOpenError or FileCreateError whose message quotes the converted path. Each test works
 * in its own TempInstall folder and builds special entries with POSIX calls: named pipes, symbolic
 * links and, for the superuser, a read-only bind mount.
 */
#include "platform/errors.h"
#include "platform/file_system.h"
#include "support/error_message.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Collects every name in the order the search yields them, and closes the search even when
// FindFirst found nothing.
QStringList FindAll(const QString& pattern, unsigned mask) {
    QStringList names;
    FileSearch search;
    for (bool found = search.FindFirst(pattern, mask); found; found = search.FindNext())
        names << search.Name();
    search.FindClose();
    return names;
}
}  // namespace

// Each backslash becomes '/' and a run of separators folds to one; a path without separators, or
// an empty one, passes unchanged.
TEST(NativePath, BackslashesAreSeparatorsAndRunsFold) {
    struct Case { const char* in; const char* out; };
    for (const Case& c : {Case{"/inst/\\config.ini", "/inst/config.ini"},
                          Case{"/inst/mult\\pack.wdlp", "/inst/mult/pack.wdlp"},
                          Case{"\\config.ini", "/config.ini"},
                          Case{"/inst/TEMP\\\\*.*", "/inst/TEMP/*.*"},
                          Case{"list.ini", "list.ini"},
                          Case{"", ""}}) {
        EXPECT_EQ(NativePath(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    }
}

// The folder-emptying search: ordinary files are found and deleted; hidden
// files, folders, links to folders and their content stay.
TEST(FileSearch, FindsOnlyOrdinaryFilesForTheEmptyingMask) {
    TempInstall dir;
    dir.Write("TEMP/a.gif", "a");
    dir.Write("TEMP/config.ini", "c");
    dir.Write("TEMP/.hidden", "h");
    dir.Write("TEMP/sub/inner.gif", "i");
    // A link to a folder and a named pipe are not ordinary files, so the emptying mask must pass
    // over both.
    QFile::link(dir.FilePath("TEMP/sub"), dir.FilePath("TEMP/link"));
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.FilePath("TEMP/pipe")).constData(), 0644), 0);
    // The folder ends in a backslash and the patterns add another, so each search relies on the
    // doubled separator folding away.
    const QString folder = dir.Path() + "TEMP\\";

    const QStringList found = FindAll(folder + "\\*.*", 0x200);
    EXPECT_EQ(found, (QStringList{"a.gif", "config.ini"}));
    for (const QString& name : found)
        EXPECT_TRUE(DeleteOneFile(folder + "\\" + name));

    EXPECT_FALSE(dir.Exists("TEMP/a.gif"));
    EXPECT_FALSE(dir.Exists("TEMP/config.ini"));
    for (const char* kept : {"TEMP/.hidden", "TEMP/sub/inner.gif", "TEMP/link", "TEMP/pipe"})
        EXPECT_TRUE(dir.Exists(kept)) << kept;
    // Widening the mask with hidden, folder and system attributes finds every remaining entry, the
    // link and the pipe included.
    EXPECT_EQ(FindAll(folder + "*.*", faHidden | faDirectory | faSysFile),
              (QStringList{".hidden", "link", "pipe", "sub"}));
}

TEST(FileSearch, WildcardsIgnoreCaseAndMissingFolderFindsNothing) {
    TempInstall dir;
    dir.Write("1.GIF", "");
    dir.Write("2.gif", "");
    dir.Write("notes", "");
    // Matching ignores letter case, so *.gif finds 1.GIF; *.* also finds notes, which has no dot.
    EXPECT_EQ(FindAll(dir.Path() + "*.gif", 0), (QStringList{"1.GIF", "2.gif"}));
    EXPECT_EQ(FindAll(dir.Path() + "?.*", 0), (QStringList{"1.GIF", "2.gif"}));
    EXPECT_EQ(FindAll(dir.Path() + "*.*", 0), (QStringList{"1.GIF", "2.gif", "notes"}));

    FileSearch search;
    // A search in a missing folder fails at FindFirst and leaves Name empty.
    EXPECT_FALSE(search.FindFirst(dir.Path() + "missing\\*.*", 0x200));
    EXPECT_EQ(search.Name(), QString());
}

TEST(DeleteOneFile, NeverRemovesFoldersOrReadOnlyFiles) {
    TempInstall dir;
    dir.MakeDir("empty");
    dir.Write("locked", "x");
    // The folder stays writable, so only the helper's own check keeps this read-only file from
    // deletion.
    QFile::setPermissions(dir.FilePath("locked"), QFile::ReadOwner);
    EXPECT_FALSE(DeleteOneFile(dir.Path() + "empty"));
    EXPECT_FALSE(DeleteOneFile(dir.Path() + "empty\\"));
    EXPECT_FALSE(DeleteOneFile(dir.Path() + "\\"));  // the empty name of a search that found nothing
    EXPECT_FALSE(DeleteOneFile(dir.Path() + "missing"));
    EXPECT_FALSE(DeleteOneFile(dir.Path() + "locked"));
    EXPECT_TRUE(dir.Exists("empty"));
    EXPECT_TRUE(dir.Exists("locked"));
}

TEST(CopyFileNoOverwrite, CopiesOnlyToAFreeName) {
    TempInstall dir;
    dir.Write("pack.wdlp", "new pack");
    dir.Write("mult/old.wdlp", "old pack");
    // The leading backslash folds into the install path, so the copy lands under mult.
    EXPECT_TRUE(CopyFileNoOverwrite(dir.Path() + "pack.wdlp", dir.Path() + "\\mult\\pack.wdlp"));
    EXPECT_EQ(dir.Read("mult/pack.wdlp"), "new pack");

    // An existing destination is left untouched and the call returns false.
    EXPECT_FALSE(CopyFileNoOverwrite(dir.Path() + "pack.wdlp", dir.Path() + "mult\\old.wdlp"));
    EXPECT_EQ(dir.Read("mult/old.wdlp"), "old pack");
    EXPECT_FALSE(CopyFileNoOverwrite(dir.Path() + "missing.wdlp", dir.Path() + "mult\\m.wdlp"));
    // A folder as source and a missing destination folder both fail.
    EXPECT_FALSE(CopyFileNoOverwrite(dir.Path() + "mult", dir.Path() + "mult\\d.wdlp"));
    EXPECT_FALSE(CopyFileNoOverwrite(dir.Path() + "pack.wdlp", dir.Path() + "nofolder\\p.wdlp"));
    EXPECT_EQ(QDir(dir.FilePath("mult")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"old.wdlp", "pack.wdlp"}));  // no temporary file left
}

TEST(CopyFileReplacing, ReplacesAFileOrTheLinkItselfButCopiesNothingOntoItself) {
    TempInstall dir;
    dir.Write("pack.wdlp", "new pack");
    dir.Write("mult/old.wdlp", "old pack");
    dir.Write("elsewhere.wdlp", "kept");
    dir.MakeDir("mult/folder.wdlp");
    ASSERT_EQ(symlink(QFile::encodeName(dir.FilePath("elsewhere.wdlp")).constData(),
                      QFile::encodeName(dir.FilePath("mult/link.wdlp")).constData()), 0);

    EXPECT_TRUE(CopyFileReplacing(dir.Path() + "pack.wdlp", dir.Path() + "\\mult\\old.wdlp"));
    EXPECT_EQ(dir.Read("mult/old.wdlp"), "new pack");
    // A symbolic link at the destination is itself replaced by a regular file, and the file it
    // pointed to keeps its content.
    EXPECT_TRUE(CopyFileReplacing(dir.Path() + "pack.wdlp", dir.Path() + "mult\\link.wdlp"));
    EXPECT_FALSE(QFileInfo(dir.FilePath("mult/link.wdlp")).isSymLink());
    EXPECT_EQ(dir.Read("elsewhere.wdlp"), "kept");

    // Copying a file onto itself fails and keeps its content, as do a folder at the destination
    // and a missing source.
    EXPECT_FALSE(CopyFileReplacing(dir.Path() + "mult\\old.wdlp", dir.Path() + "mult\\old.wdlp"));
    EXPECT_FALSE(CopyFileReplacing(dir.Path() + "pack.wdlp", dir.Path() + "mult\\folder.wdlp"));
    EXPECT_FALSE(CopyFileReplacing(dir.Path() + "missing.wdlp", dir.Path() + "mult\\old.wdlp"));
    EXPECT_EQ(dir.Read("mult/old.wdlp"), "new pack");
    EXPECT_EQ(QDir(dir.FilePath("mult")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"folder.wdlp", "link.wdlp", "old.wdlp"}));  // no temporary file left
}

TEST(WriteFileAtomically, ReplacesContentAndKeepsPermissions) {
    TempInstall dir;
    dir.Write("playlist.txt", "old");
    QFile::setPermissions(dir.FilePath("playlist.txt"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    // The doubled separator folds away, and empty content still creates the file.
    WriteFileAtomically(dir.Path() + "\\playlist.txt", "new content");
    WriteFileAtomically(dir.Path() + "fresh.txt", "");
    EXPECT_EQ(dir.Read("playlist.txt"), "new content");
    // The old permissions survive the replacement. Qt also reports the User bits because the test
    // process owns the file.
    EXPECT_EQ(QFile::permissions(dir.FilePath("playlist.txt")),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
    EXPECT_TRUE(dir.Exists("fresh.txt"));
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"fresh.txt", "playlist.txt"}));
}

TEST(WriteFileAtomically, FailureRaisesAndLeavesTheOldFile) {
    TempInstall dir;
    dir.Write("ro/list.ini", "old folder file");
    dir.Write("locked.ini", "old locked file");
    QFile::setPermissions(dir.FilePath("ro"), QFile::ReadOwner | QFile::ExeOwner);
    QFile::setPermissions(dir.FilePath("locked.ini"), QFile::ReadOwner);

    struct Case { QString path; QString named; };
    // The targets are a file in a folder without write permission, a read-only file, a missing
    // folder and a folder itself; each message quotes the path after conversion to '/'.
    for (const Case& c : {Case{dir.Path() + "ro\\list.ini", dir.FilePath("ro/list.ini")},
                          Case{dir.Path() + "locked.ini", dir.FilePath("locked.ini")},
                          Case{dir.Path() + "missing\\x.ini", dir.FilePath("missing/x.ini")},
                          Case{dir.Path() + "ro", dir.FilePath("ro")}}) {
        const QString message = ErrorMessageOf<FileCreateError>([&] { WriteFileAtomically(c.path, "new"); });
        EXPECT_TRUE(message.contains('"' + c.named + '"')) << message.toStdString();
    }
    // Failed writes keep the old contents, and the read-only folder gets no temporary file.
    EXPECT_EQ(dir.Read("ro/list.ini"), "old folder file");
    EXPECT_EQ(dir.Read("locked.ini"), "old locked file");
    EXPECT_EQ(QDir(dir.FilePath("ro")).entryList(QDir::Files | QDir::Hidden), QStringList{"list.ini"});
    // Write permission is given back to ro, since without it the file inside cannot be removed
    // when the test ends.
    QFile::setPermissions(dir.FilePath("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(ReadWholeFile, ReadsBytesAndRaisesNamingThePath) {
    TempInstall dir;
    // The content holds a NUL byte and CRLF, so the read must be byte-exact, neither stopping at
    // zero nor converting line ends.
    dir.Write("data.bin", QByteArray("a\0b\r\n", 5));
    dir.MakeDir("folder");
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.FilePath("pipe")).constData(), 0644), 0);
    EXPECT_EQ(ReadWholeFile(dir.Path() + "\\data.bin"), QByteArray("a\0b\r\n", 5));
    // A missing file, a folder and a named pipe each raise FileOpenError quoting the converted
    // path; if opening the pipe waited for a writer, this loop would hang.
    for (const char* name : {"missing.txt", "folder", "pipe"}) {
        const QString message = ErrorMessageOf<FileOpenError>([&] { ReadWholeFile(dir.Path() + name); });
        EXPECT_TRUE(message.contains('"' + dir.FilePath(name) + '"')) << message.toStdString();
    }
}

// A read-only mount is reported with the system's own reason, not as a
// missing permission. Mounting needs the superuser; elsewhere it is skipped.
TEST(WriteFileAtomically, ReadOnlyMountGivesTheSystemsReason) {
    TempInstall dir;
    dir.Write("ro/config.ini", "old");
    const QByteArray mountPoint = QFile::encodeName(dir.FilePath("ro"));
    // The folder is bind-mounted onto itself first, so it alone can be remounted read-only.
    if (geteuid() != 0 || mount(mountPoint.constData(), mountPoint.constData(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "no bind mount here";
    // The remount result is kept and asserted only after umount2, so the mount is removed even
    // when the remount failed.
    const int remounted = mount(nullptr, mountPoint.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr);
    if (remounted == 0) {
        // Both replacing an existing file and creating a new one must report EROFS's text, never
        // EACCES's.
        for (const char* file : {"config.ini", "new.ini"}) {
            const QString message = ErrorMessageOf<FileCreateError>(
                [&] { WriteFileAtomically(dir.Path() + "\\ro\\" + file, "new"); });
            EXPECT_TRUE(message.contains(QString::fromLocal8Bit(strerror(EROFS)))) << message.toStdString();
            EXPECT_FALSE(message.contains(QString::fromLocal8Bit(strerror(EACCES)))) << message.toStdString();
        }
        EXPECT_EQ(dir.Read("ro/config.ini"), "old");
    }
    // A lazy detach removes the mount even if something still uses it.
    umount2(mountPoint.constData(), MNT_DETACH);
    ASSERT_EQ(remounted, 0);
}

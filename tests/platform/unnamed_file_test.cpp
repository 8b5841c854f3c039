/*
 * Tests that a writer killed mid-write leaves no new file and the old content in place, for
 * whole-file writes, copies and zip extraction. It also tests that RemoveLeftoverTempFiles deletes
 * temporary files of dead writers and nothing else. Each write runs in a forked child limited to
 * 64 KiB of file size. The parent checks that the child was killed, then lists the target folder
 * with hidden entries included.
 */
#include "library/library_pack.h"
#include "platform/file_system.h"
#include "platform/unnamed_file.h"
#include "platform/zip_file.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// kBig is 1 MiB, far past the 64 KiB limit, so each write is cut short inside its data.
const qsizetype kBig = 1 << 20;
const rlim_t kDieAfter = 64 * 1024;

// Runs `write` in a child process that the kernel kills as soon as a file
// it writes grows past 64 KiB: the writer dies in the middle of the write,
// as under kill -9.
void DieMidWrite(const std::function<void()>& write) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit noCore{0, 0};
        const rlimit fileSize{kDieAfter, kDieAfter};
        // Core dumps are turned off, and writing past the size limit raises SIGXFSZ, whose default
        // action ends the process at once.
        setrlimit(RLIMIT_CORE, &noCore);
        setrlimit(RLIMIT_FSIZE, &fileSize);
        signal(SIGXFSZ, SIG_DFL);
        // If the write throws or finishes instead, _exit(0) ends the child without static
        // destructors or atexit handlers copied from the parent, and the status check below fails.
        try {
            write();
        } catch (...) {
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the writer did not die: " << status;
}

QStringList Entries(const QString& folder) {
    // Hidden and system entries are listed so that a dot-named temporary left behind would show.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}
}  // namespace

TEST(UnnamedFile, AWriterThatDiesMidWriteLeavesNoFileAndTheOldContent) {
    TempInstall source;
    TempInstall library;
    const QByteArray big(kBig, 'x');
    source.Write("pack.wdlp", big);
    WritePack(source.FilePath("big.wdlp"), {{"config.ini", "[happy_end]\r\nproject_name=Big\r\n"},
                                            {"sub/1.gif", big}});
    library.Write("list.ini", "old index");
    library.Write("mult/stored.wdlp", "old pack");
    library.MakeDir("TEMP");

    struct Case {
        const char* what;
        std::function<void()> write;
        QString folder;
        QStringList left;
    };
    // Each case names the folder to list and the entries it must hold afterwards: the old files
    // only, or for extraction the entries written before the kill.
    const Case cases[] = {
        {"whole-file write", [&] { WriteFileAtomically(library.Path() + "list.ini", big); },
         library.Path(), {"list.ini", "mult", "TEMP"}},
        {"copy to a free name", [&] { CopyFileNoOverwrite(source.FilePath("pack.wdlp"), library.Path() + "\\mult\\new.wdlp"); },
         library.FilePath("mult"), {"stored.wdlp"}},
        {"copy over a stored file", [&] { CopyFileReplacing(source.FilePath("pack.wdlp"), library.Path() + "mult\\stored.wdlp"); },
         library.FilePath("mult"), {"stored.wdlp"}},
        {"extraction", [&] { TZipFile::ExtractZipFile(source.FilePath("big.wdlp"), library.Path() + "TEMP\\"); },
         library.FilePath("TEMP"), {"config.ini", "sub"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DieMidWrite(c.write);
        EXPECT_EQ(Entries(c.folder), c.left);
    }
    EXPECT_EQ(library.Read("list.ini"), "old index");
    EXPECT_EQ(library.Read("mult/stored.wdlp"), "old pack");
    // The extraction died inside sub/1.gif, so its folder exists but holds nothing, not even a
    // partial file.
    EXPECT_EQ(Entries(library.FilePath("TEMP/sub")), QStringList());
}

TEST(UnnamedFile, LeftoversOfDeadWritersGoAndEverythingElseStays) {
    TempInstall dir;
    // Going by these cases, a leftover is a dot, a file name, .tmp and one to seven lower-case
    // letters or digits. Names without the leading dot or without the name, with capitals, or with
    // eight characters after .tmp are kept.
    const QStringList leftovers = {".kill03.wdlp.tmp7uxr1z", ".list.ini.tmp0", "sub/.1.gif.tmpzzzzzzz"};
    const QStringList kept = {"pack.wdlp", ".hidden", "x.wdlp.tmpabc", ".x.wdlp.tmpABC", ".tmpabc",
                              ".x.tmp12345678", ".live.ini.tmpabc", "sub/1.gif"};
    for (const QString& name : leftovers + kept)
        dir.Write(name, "data");
    // A folder and a symbolic link whose names match the pattern are kept too.
    dir.MakeDir(".folder.tmp1");
    ASSERT_EQ(symlink("pack.wdlp", QFile::encodeName(dir.FilePath(".link.tmp2")).constData()), 0);
    // A writer that is still alive holds the lock on its file.
    const int live = open(QFile::encodeName(dir.FilePath(".live.ini.tmpabc")).constData(), O_RDONLY | O_CLOEXEC);
    // The held exclusive lock marks a live writer, so its file stays although its name matches.
    ASSERT_EQ(flock(live, LOCK_EX), 0);

    RemoveLeftoverTempFiles(dir.Path(), false);
    EXPECT_TRUE(dir.Exists("sub/.1.gif.tmpzzzzzzz"));  // not looked into
    RemoveLeftoverTempFiles(dir.Path(), true);
    close(live);

    for (const QString& name : leftovers)
        EXPECT_FALSE(dir.Exists(name)) << name.toStdString();
    for (const QString& name : kept + QStringList{".folder.tmp1", ".link.tmp2"})
        EXPECT_TRUE(QFileInfo(dir.FilePath(name)).isSymLink() || dir.Exists(name)) << name.toStdString();
}

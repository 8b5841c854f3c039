#include "library_pack.h"
#include "support/test_env.h"
#include "support/test_windows.h"

#include "library/leftover_files.h"
#include "platform/file_dialog.h"

#include <QDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A library whose "mult/" holds a registered pack that happens to be named
// like a temporary file, and a pack kept there after "−".
class StartUpCleanUp : public testing::Test {
protected:
    StartUpCleanUp() {
        install.MakeDir("TEMP");
        install.Write("list.ini", "[conf]\r\ncol=1\r\n[project1]\r\nproject_name=Old\r\npath=.old.tmp1\r\n");
        install.Write("mult/.old.tmp1", "registered pack");
        install.Write("mult/kept.wdlp", "pack kept after removal");
    }

    TempInstall install;
};
}  // namespace

// The import dies (kill -9 alike) once its copy in "mult/" is complete, while
// the pack is extracted: the next start takes the copy back, and nothing else.
TEST_F(StartUpCleanUp, AnImportKilledAfterItsCopyLeavesNoStrayFile) {
    TempInstall source;
    // Small deflated, over the child's file size limit once extracted.
    WritePack(source.FilePath("big.wdlp"), {{"config.ini", "[happy_end]\r\nproject_name=Big\r\n"},
                                            {"1.gif", QByteArray(1 << 20, 'x')}});
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit noCore{0, 0};
        const rlimit fileSize{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_CORE, &noCore);
        setrlimit(RLIMIT_FSIZE, &fileSize);
        signal(SIGXFSZ, SIG_DFL);
        TestWindows windows;
        TestWindows::UseInstallFolder(install.Path());
        Form2->OpenDialog1->FileName = source.FilePath("big.wdlp");
        bool canClose = true;
        try {
            Form2->OpenDialog1CanClose(canClose);
        } catch (...) {
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the import did not die: " << status;
    ASSERT_TRUE(install.Exists("mult/big.wdlp"));

    library::RemoveLeftoverFiles(install.Path());

    EXPECT_EQ(Entries(install.FilePath("mult")), QStringList({".old.tmp1", "kept.wdlp"}));
    EXPECT_EQ(Entries(install.Path()), QStringList({"list.ini", "mult", "TEMP"}));
}

// What a journal left by an import names is outside input: only a plain name
// of a file in "mult/" that no section names is taken back.
TEST_F(StartUpCleanUp, AnImportJournalTakesBackOnlyAnUnregisteredFileOfMult) {
    install.Write("outside.wdlp", "x");
    install.Write("mult/sub/x.wdlp", "x");
    struct Case {
        QByteArray journal;
        QStringList multLeft;
    };
    const QStringList all = {".old.tmp1", "kept.wdlp", "sub"};
    const Case cases[] = {
        {"kept.wdlp", {".old.tmp1", "sub"}},
        {".old.tmp1", all},
        {"../outside.wdlp", all},
        {"sub/x.wdlp", all},
        {"sub\\x.wdlp", all},
        {"..", all},
        {".", all},
        {"", all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.journal.constData());
        install.Write("mult/.old.tmp1", "registered pack");
        install.Write("mult/kept.wdlp", "pack kept after removal");
        install.Write(".import", c.journal);

        library::RemoveLeftoverFiles(install.Path());

        EXPECT_EQ(Entries(install.FilePath("mult")), c.multLeft);
        EXPECT_EQ(Entries(install.FilePath("mult/sub")), QStringList({"x.wdlp"}));
        EXPECT_EQ(Entries(install.Path()), QStringList({"list.ini", "mult", "outside.wdlp", "TEMP"}));
    }
}

// The file that loading opens for a section is kept however the section
// spells its path, also when a journal names it, and also for a library
// folder string without its final separator, whose packs lie in "<folder>mult".
TEST(StartUpCleanUpOfMult, KeepsTheFileASectionNamesInAnySpelling) {
    struct Case {
        QString library;  // appended to the temporary folder
        QByteArray path;
        QString file;
    };
    const Case cases[] = {
        {"", ".old.tmp1", "mult/.old.tmp1"},
        {"", "./.old.tmp1", "mult/.old.tmp1"},
        {"", "\\.old.tmp1", "mult/.old.tmp1"},
        {"", "sub\\..\\.old.tmp1", "mult/.old.tmp1"},
        {"", "down\\..\\..\\.old.tmp1", "mult/.old.tmp1"},
        {"", "alias.wdlp", "mult/.old.tmp1"},  // a link to it
        {"lib", ".old.tmp1", "libmult/.old.tmp1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.constData());
        TempInstall install;
        install.MakeDir("mult/sub/deeper");
        ASSERT_TRUE(QFile::link("sub/deeper", install.FilePath("mult/down")));
        ASSERT_TRUE(QFile::link(".old.tmp1", install.FilePath("mult/alias.wdlp")));
        install.MakeDir(c.library + "mult");
        install.Write(c.library + "list.ini", "[conf]\r\ncol=1\r\n[project1]\r\nproject_name=Old\r\npath=" + c.path + "\r\n");
        install.Write(c.file, "registered pack");
        install.Write(c.library + "/.import", ".old.tmp1");

        library::RemoveLeftoverFiles(install.Path() + c.library);

        EXPECT_TRUE(install.Exists(c.file));
        EXPECT_FALSE(install.Exists(c.library + "/.import"));
    }
}

// Only what the program's own writers leave goes: in the library folder the
// temporaries of the files it writes there, elsewhere those of any file, and
// nothing behind a link out of the library folder.
TEST(StartUpCleanUpOfLookAlikes, TakesOnlyTheWritersOwnTemporaries) {
    TempInstall install;
    TempInstall elsewhere;
    const QStringList gone = {".list.ini.tmp1", ".playlist.txt.tmpzz", ".config.ini.tmp0", "..import.tmp1z141z3",
                              "TEMP/sub/.1.gif.tmpab", "files/.config.ini.tmp9", "mult/.red.wdlp.tmpq"};
    const QStringList kept = {".notes.tmp1", ".list.ini.tmpABC", ".list.ini.tmp12345678", ".list.ini.tmp",
                              "list.ini.tmp1", "TEMP/out/.1.gif.tmp1", "files/.x", "mult/red.wdlp"};
    const QStringList keptElsewhere = {".1.gif.tmp1", "sub/.2.gif.tmpa", ".red.wdlp.tmpq"};
    install.MakeDir("TEMP/sub");
    install.MakeDir("files");
    install.MakeDir("mult");
    elsewhere.MakeDir("sub");
    ASSERT_TRUE(QFile::link(elsewhere.Path(), install.FilePath("TEMP/out")));
    for (const QString& name : gone + kept)
        install.Write(name, "x");
    for (const QString& name : keptElsewhere)
        elsewhere.Write(name, "x");

    library::RemoveLeftoverFiles(install.Path());

    for (const QString& name : gone)
        EXPECT_FALSE(install.Exists(name)) << qPrintable(name);
    for (const QString& name : kept)
        EXPECT_TRUE(install.Exists(name)) << qPrintable(name);

    // The work folders and "mult" themselves as links to another folder.
    for (const QString& folder : {"TEMP", "files", "mult"}) {
        SCOPED_TRACE(folder.toStdString());
        ASSERT_TRUE(QDir(install.FilePath(folder)).removeRecursively());
        ASSERT_TRUE(QFile::link(elsewhere.Path(), install.FilePath(folder)));

        library::RemoveLeftoverFiles(install.Path());

        for (const QString& name : keptElsewhere)
            EXPECT_TRUE(elsewhere.Exists(name)) << qPrintable(name);
    }
}

// A copy published without a rename that refuses to replace (a file system
// without it) is linked to its name and then unlinked from its temporary
// name: a writer that dies between the two leaves the temporary as a second
// name of the stored pack. That name is no file a section gives as its path
// and goes; the pack keeps its name and content.
TEST(StartUpCleanUpOfMult, TakesATemporaryThatIsASecondNameOfANamedPack) {
    TempInstall install;
    install.Write("list.ini", "[conf]\r\ncol=1\r\n[project1]\r\nproject_name=Red\r\npath=red.wdlp\r\n");
    install.Write("mult/red.wdlp", "registered pack");
    ASSERT_EQ(link(QFile::encodeName(install.FilePath("mult/red.wdlp")).constData(),
                   QFile::encodeName(install.FilePath("mult/.red.wdlp.tmp1k")).constData()),
              0);

    library::RemoveLeftoverFiles(install.Path());

    EXPECT_EQ(Entries(install.FilePath("mult")), QStringList({"red.wdlp"}));
    EXPECT_EQ(install.Read("mult/red.wdlp"), QByteArray("registered pack"));
}

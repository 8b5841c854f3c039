/*
 * Tests `library::RefrashIndexIni` and `library::DeleteFilesFromPath` on a fresh TempInstall per
 * test, so no test sees another's files. Each Renumbering case writes a list.ini, runs the rewrite
 * and compares the whole result byte for byte. That checks header numbers, "col", line endings and
 * encoding together. The error tests check which platform error is raised and that the folder or
 * old file is left as it was. FolderEmptying runs each emptying test on both folder-string forms
 * the callers pass.
 */
#include "library/library_files.h"
#include "platform/errors.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Lets cases be written with "\n" while the expected output carries the CRLF the rewrite writes;
// NegativeColWithoutProjectsStillRewrites shows that an LF input comes back as CRLF.
QByteArray Crlf(const char* lfText) { return QByteArray(lfText).replace("\n", "\r\n"); }

// Starts with the FF FE byte order mark, then writes each UTF-16 code unit low byte first: "К"
// (U+041A) becomes 1A 04. Iterating a QString yields code units, so characters beyond the BMP come
// out as surrogate pairs.
QByteArray Utf16LeWithBom(const QByteArray& utf8) {
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar unit : QString::fromUtf8(utf8))
        bytes.append(char(unit.unicode() & 0xFF)).append(char(unit.unicode() >> 8));
    return bytes;
}

// Sections 1, 2, 4 and 5 with "col" 4, as a removal of pack 3 leaves them.
const char kGap[] =
    "[project1]\nproject_name=A\npath=a.wdlp\n"
    "[project2]\nproject_name=B\npath=b.wdlp\n"
    "[conf]\ncol=4\n"
    "[project4]\nproject_name=C\npath=c.wdlp\n"
    "[project5]\nproject_name=D\npath=d.wdlp\n";
// What the rewrite makes of kGap: 4 and 5 close up to 3 and 4, while "col" and the "[conf]"
// section between them stay where they are.
const char kGapRenumbered[] =
    "[project1]\nproject_name=A\npath=a.wdlp\n"
    "[project2]\nproject_name=B\npath=b.wdlp\n"
    "[conf]\ncol=4\n"
    "[project3]\nproject_name=C\npath=c.wdlp\n"
    "[project4]\nproject_name=D\npath=d.wdlp\n";

// `name` only names the instantiated test and is what a failure prints.
struct RenumberCase {
    const char* name;
    QByteArray before;
    QByteArray after;
};
// Without this overload gtest would print the case's raw byte arrays in failure messages.
void PrintTo(const RenumberCase& c, std::ostream* os) { *os << c.name; }

class Renumbering : public testing::TestWithParam<RenumberCase> {};

// Whole-file equality, so any change of line ending or encoding fails the case too.
TEST_P(Renumbering, RewritesListIni) {
    TempInstall install;
    install.Write("list.ini", GetParam().before);
    library::RefrashIndexIni(install.Path());
    EXPECT_EQ(install.Read("list.ini"), GetParam().after);
}

// The last argument turns each case's `name` into the test name, so names must be unique and valid
// gtest identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, Renumbering,
    testing::Values(
        RenumberCase{"GapClosesAndLfBecomesCrlf", kGap, Crlf(kGapRenumbered)},
        RenumberCase{"ColBelowSectionCountStopsAfterCol",
                     Crlf("[conf]\ncol=2\n[project1]\nproject_name=A\n"
                          "[project3]\nproject_name=B\n[project4]\nproject_name=C\n"),
                     Crlf("[conf]\ncol=2\n[project1]\nproject_name=A\n"
                          "[project2]\nproject_name=B\n[project4]\nproject_name=C\n")},
        RenumberCase{"ColAboveSectionCountRenumbersAllAndKeepsCol",
                     Crlf("[conf]\ncol=5\n[project1]\nproject_name=A\n[project3]\nproject_name=B\n"),
                     Crlf("[conf]\ncol=5\n[project1]\nproject_name=A\n[project2]\nproject_name=B\n")},
        RenumberCase{"ColZeroRenumbersNothing",
                     Crlf("[conf]\ncol=0\n[project2]\nproject_name=A\n"),
                     Crlf("[conf]\ncol=0\n[project2]\nproject_name=A\n")},
        RenumberCase{"NegativeColWithoutProjectsStillRewrites",
                     "[conf]\ncol=-1\n", "[conf]\r\ncol=-1\r\n"},
        RenumberCase{"ValueHoldingHeaderTextKeepsIt",
                     Crlf("[conf]\ncol=4\n[project1]\nproject_name=A\n[project2]\nproject_name=B\n"
                          "[project4]\nproject_name=[project5]\n[project5]\nproject_name=D\n"),
                     Crlf("[conf]\ncol=4\n[project1]\nproject_name=A\n[project2]\nproject_name=B\n"
                          "[project3]\nproject_name=[project5]\n[project4]\nproject_name=D\n")},
        // [Project3] uses up the one number "col" allows, so section 5 keeps 5.
        RenumberCase{"CapitalHeaderCountsButKeepsItsNumber",
                     Crlf("[conf]\ncol=2\n[project1]\nproject_name=A\n"
                          "[Project3]\nproject_name=B\n[project5]\nproject_name=C\n"),
                     Crlf("[conf]\ncol=2\n[project1]\nproject_name=A\n"
                          "[Project3]\nproject_name=B\n[project5]\nproject_name=C\n")},
        RenumberCase{"EmptySectionIsAbsentAndBlanksAroundHeaderStay",
                     Crlf("[conf]\ncol=3\n[project1]\nproject_name=A\n[project2]\n"
                          "  [project3] \nproject_name=B\n"),
                     Crlf("[conf]\ncol=3\n[project1]\nproject_name=A\n[project2]\n"
                          "  [project2] \nproject_name=B\n")},
        // 3 becomes 2 and 5 becomes 3, yet the old 3 and 2 keep their new
        // numbers: each header line moves once; a repeated one moves with it.
        RenumberCase{"OutOfOrderAndRepeatedHeadersEachMoveOnce",
                     Crlf("[conf]\ncol=-1\n[project3]\nproject_name=A\n[project2]\nproject_name=B\n"
                          "[project3]\nproject_name=C\n[project5]\nproject_name=D\n"),
                     Crlf("[conf]\ncol=-1\n[project2]\nproject_name=A\n[project1]\nproject_name=B\n"
                          "[project2]\nproject_name=C\n[project3]\nproject_name=D\n")},
        RenumberCase{"HugeSectionNumberIsReachedAtOnce",
                     Crlf("[conf]\ncol=-1\n[project1]\nproject_name=A\n"
                          "[project2000000000]\nproject_name=B\n"),
                     Crlf("[conf]\ncol=-1\n[project1]\nproject_name=A\n"
                          "[project2]\nproject_name=B\n")},
        RenumberCase{"Utf16LeWithBomKeepsItsEncoding",
                     Utf16LeWithBom("[conf]\ncol=1\n[project2]\nproject_name=Кот\n"),
                     Utf16LeWithBom("[conf]\r\ncol=1\r\n[project1]\r\nproject_name=Кот\r\n")},
        RenumberCase{"Windows1251KeepsItsEncoding",
                     "[conf]\r\ncol=1\r\n[project2]\r\nproject_name=\xCA\xEE\xF2\r\n",
                     "[conf]\r\ncol=1\r\n[project1]\r\nproject_name=\xCA\xEE\xF2\r\n"}),
    [](const testing::TestParamInfo<RenumberCase>& info) { return std::string(info.param.name); });

// With no list.ini the call must throw before writing anything, so not even a temporary file may
// remain in the folder.
TEST(RenumberingErrors, MissingListIniRaisesFileOpenErrorAndCreatesNothing) {
    TempInstall install;
    EXPECT_THROW(library::RefrashIndexIni(install.Path()), FileOpenError);
    EXPECT_TRUE(QDir(install.Path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// Write permission is removed from list.ini. The expected FileCreateError and the unchanged bytes
// mean a rewrite that cannot be written leaves the old index as it was.
TEST(RenumberingErrors, ReadOnlyListIniRaisesFileCreateErrorAndKeepsOldContent) {
    TempInstall install;
    install.Write("list.ini", kGap);
    QFile::setPermissions(install.FilePath("list.ini"), QFile::ReadOwner | QFile::ReadUser);
    EXPECT_THROW(library::RefrashIndexIni(install.Path()), FileCreateError);
    EXPECT_EQ(install.Read("list.ini"), QByteArray(kGap));
}

// The callers' two forms of a folder string: LibraryDir + "TEMP\" and
// InstallDir + "\files\".
class FolderEmptying : public testing::TestWithParam<const char*> {};

// A file that cannot be deleted (read-only) stays silently and does not stop
// the deletion of the files after it.
TEST_P(FolderEmptying, DeletesOrdinaryFilesOnly) {
    TempInstall install;
    // Stripping the backslashes gives the relative folder ("TEMP" or "files") for TempInstall. The
    // call itself receives the raw caller string appended to install.Path().
    const QString folder = QString::fromUtf8(GetParam()).remove(u'\\');
    install.Write(folder + "/1.gif", "gif");
    install.Write(folder + "/config.ini", "[happy_end]\n");
    install.Write(folder + "/a_locked.gif", "r");
    install.Write(folder + "/.hidden", "h");
    install.Write(folder + "/sub/inner.gif", "i");
    // "a_locked.gif" comes before "config.ini" in name order. Its survival together with
    // config.ini's deletion shows that a file left behind does not end the pass.
    QFile::setPermissions(install.FilePath(folder + "/a_locked.gif"), QFile::ReadOwner);

    EXPECT_NO_THROW(library::DeleteFilesFromPath(install.Path() + QString::fromUtf8(GetParam())));

    EXPECT_FALSE(install.Exists(folder + "/1.gif"));
    EXPECT_FALSE(install.Exists(folder + "/config.ini"));
    EXPECT_TRUE(install.Exists(folder + "/a_locked.gif"));
    // Hidden files and anything in a subfolder are expected to stay; only ordinary files directly
    // in the folder go.
    EXPECT_TRUE(install.Exists(folder + "/.hidden"));
    EXPECT_TRUE(install.Exists(folder + "/sub/inner.gif"));
}

TEST_P(FolderEmptying, EmptiedFolderItselfStays) {
    TempInstall install;
    const QString folder = QString::fromUtf8(GetParam()).remove(u'\\');
    install.Write(folder + "/1.gif", "gif");
    library::DeleteFilesFromPath(install.Path() + QString::fromUtf8(GetParam()));
    // A second call on the now empty folder must not remove the folder itself.
    library::DeleteFilesFromPath(install.Path() + QString::fromUtf8(GetParam()));  // now empty
    EXPECT_TRUE(QFileInfo(install.FilePath(folder)).isDir());
    EXPECT_FALSE(install.Exists(folder + "/1.gif"));
}

TEST_P(FolderEmptying, MissingFolderIsNoErrorAndCreatesNothing) {
    TempInstall install;
    // One known entry, so the comparison below fails on anything the call might create, such as
    // the missing folder.
    install.Write("list.ini", "[conf]\n");
    EXPECT_NO_THROW(library::DeleteFilesFromPath(install.Path() + QString::fromUtf8(GetParam())));
    EXPECT_EQ(QDir(install.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"list.ini"});
}

// Both parameters end in a backslash; the second also starts with one, as InstallDir + "\files\"
// does.
INSTANTIATE_TEST_SUITE_P(CallerPaths, FolderEmptying, testing::Values("TEMP\\", "\\files\\"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // Test names come from the parameter's index because the raw strings
                             // hold backslashes, which gtest test names cannot contain.
                             return std::string(info.index == 0 ? "LibraryTemp" : "InstallFiles");
                         });

}  // namespace

/*
 * Checks that the path helpers split an executable path at its last separator, of either kind,
 * into the file name and the folder with its trailing separator. A third helper returns the same
 * folder with every backslash turned into a slash. Also checks that TForm2's methods report the
 * running test binary's own name and folder.
 */
#include "updater/program_folder.h"

#include "library/form2.h"
#include "support/qt_print.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {
// One path with its expected file name, folder as written, and folder with slashes.
struct ExePathCase {
    const char* path;
    const char* fileName;
    const char* folder;
    const char* slashFolder;
};

// "/" separates folders on this platform as "\" does in Windows paths.
const ExePathCase kCases[] = {
    {"C:\\Program Files\\Demo\\player.exe", "player.exe", "C:\\Program Files\\Demo\\", "C:/Program Files/Demo/"},
    {"\\\\server\\share\\p.exe", "p.exe", "\\\\server\\share\\", "//server/share/"},
    {"player.exe", "player.exe", "", ""},
    {"/usr/bin/morvallin", "morvallin", "/usr/bin/", "/usr/bin/"},
    {"C:\\tools/player.exe", "player.exe", "C:\\tools/", "C:/tools/"},
    {"", "", "", ""},
};
}  // namespace

TEST(ProgramFolder, NamesFromExecutablePath) {
    for (const ExePathCase& c : kCases) {
        const QString path = QString::fromUtf8(c.path);
        SCOPED_TRACE(c.path);
        EXPECT_EQ(updater::ExeFileName(path), QString::fromUtf8(c.fileName));
        EXPECT_EQ(updater::ExeFolder(path), QString::fromUtf8(c.folder));
        EXPECT_EQ(updater::ExeFolderWithSlashes(path), QString::fromUtf8(c.slashFolder));
    }
}

// Both folder methods must give the application directory with one trailing slash.
TEST(ProgramFolder, WindowMethodsDescribeTheRunningExecutable) {
    TForm2 window;
    const QString folder = QCoreApplication::applicationDirPath() + u'/';
    EXPECT_EQ(window.ProcessNameFileExe(), QStringLiteral("updater_program_folder_test"));
    EXPECT_EQ(window.ProcessNamePathFileExeA(), folder);
    EXPECT_EQ(window.ProcessNamePathFileExeB(), folder);
}

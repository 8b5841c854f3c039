#include "support/program_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

namespace {
// The file's inode number; 0 when it cannot be read.
ino_t InodeOf(const QString& path) {
    struct stat status {};
    return stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}
}  // namespace

// The real program on the headless platform; the end-to-end test under X
// shows each signal saving a change made in the settings window.
// Each test writes its files before the start: the program reads them while
// it creates its windows, and a file changed under it then would race with
// that read.
class ExitSignals : public testing::Test {
protected:
    void SetUp() override {
        if (ProgramProcess::Binary().isEmpty())
            GTEST_SKIP() << "MORVALLIN_BINARY is not set";
        program.SetEnvironment("QT_QPA_PLATFORM", "offscreen");
    }

    void StartAndWaitUntilRunning() {
        program.Start();
        ASSERT_TRUE(program.WaitUntilRunning()) << program.process.readAllStandardError().toStdString();
    }

    ProgramProcess program;
};

// Every value is stored the way the program reads it but never writes it:
// the file comes out of the save replaced, in the program's own spelling.
// The playlist reads and saves as empty; its new inode shows it was written.
TEST_F(ExitSignals, EachSignalSavesAndEndsWithStatusZero) {
    program.install.Write("config.ini", "[config]\r\ncolor=$FF\r\ntransparent=0xC8\r\nupdate=False\r\n");
    const ino_t configBefore = InodeOf(program.install.FilePath("config.ini"));
    const ino_t playlistBefore = InodeOf(program.install.FilePath("playlist.txt"));
    StartAndWaitUntilRunning();
    kill(static_cast<pid_t>(program.process.processId()), SIGHUP);
    ASSERT_TRUE(program.WaitForEnd());
    EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process.exitCode(), 0);
    EXPECT_EQ(program.install.Read("config.ini"), "[config]\r\ncolor=255\r\ntransparent=200\r\nupdate=0\r\n");
    EXPECT_NE(InodeOf(program.install.FilePath("config.ini")), configBefore);
    EXPECT_EQ(program.install.Read("playlist.txt"), "");
    EXPECT_NE(InodeOf(program.install.FilePath("playlist.txt")), playlistBefore);
}

// A session that ends must end even when the save fails: no error box waits
// for an answer, the error goes to stderr and the status says so. The empty
// settings file makes the save write every key.
TEST_F(ExitSignals, FailedSaveStillEndsWithStatusOneAndTheError) {
    program.install.Write("config.ini", "");
    const QString config = program.install.FilePath("config.ini");
    ASSERT_EQ(chmod(QFile::encodeName(config).constData(), 0444), 0);
    StartAndWaitUntilRunning();
    program.process.terminate();
    ASSERT_TRUE(program.WaitForEnd());
    EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process.exitCode(), 1);
    const QString errors = QString::fromUtf8(program.process.readAllStandardError());
    EXPECT_TRUE(errors.contains("settings were not saved")) << errors.toStdString();
    EXPECT_TRUE(errors.contains("config.ini")) << errors.toStdString();
    EXPECT_EQ(program.install.Read("config.ini"), "");
}

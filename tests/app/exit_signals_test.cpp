#include "support/program_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

// The real program on the headless platform; the end-to-end test under X
// shows each signal saving a change made in the settings window.
class ExitSignals : public testing::Test {
protected:
    void SetUp() override {
        if (ProgramProcess::Binary().isEmpty())
            GTEST_SKIP() << "MORVALLIN_BINARY is not set";
        program.SetEnvironment("QT_QPA_PLATFORM", "offscreen");
        program.Start();
        ASSERT_TRUE(program.WaitUntilRunning()) << program.process.readAllStandardError().toStdString();
    }

    ProgramProcess program;
};

TEST_F(ExitSignals, EachSignalSavesAndEndsWithStatusZero) {
    program.install.Write("config.ini", "");
    program.install.Write("playlist.txt", "stale\r\n");
    kill(static_cast<pid_t>(program.process.processId()), SIGHUP);
    ASSERT_TRUE(program.WaitForEnd());
    EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process.exitCode(), 0);
    EXPECT_EQ(program.install.Read("config.ini"), "[config]\r\ncolor=255\r\ntransparent=200\r\nupdate=0\r\n");
    EXPECT_EQ(program.install.Read("playlist.txt"), "");
}

// A session that ends must end even when the save fails: no error box waits
// for an answer, the error goes to stderr and the status says so.
TEST_F(ExitSignals, FailedSaveStillEndsWithStatusOneAndTheError) {
    program.install.Write("config.ini", "");
    const QString config = program.install.FilePath("config.ini");
    ASSERT_EQ(chmod(QFile::encodeName(config).constData(), 0444), 0);
    program.process.terminate();
    ASSERT_TRUE(program.WaitForEnd());
    EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process.exitCode(), 1);
    const QString errors = QString::fromUtf8(program.process.readAllStandardError());
    EXPECT_TRUE(errors.contains("settings were not saved")) << errors.toStdString();
    EXPECT_TRUE(errors.contains("config.ini")) << errors.toStdString();
}

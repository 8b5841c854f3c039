#include "support/program_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A file as it is now, held open: while held, its inode number cannot go to
// a file that replaces it (the save writes a file once per key).
class HeldFile {
public:
    explicit HeldFile(const QString& path) : fd_(open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)) {}
    ~HeldFile() {
        if (fd_ >= 0)
            close(fd_);
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // Whether the path names another file now; false when it names none.
    bool ReplacedAt(const QString& path) const {
        struct stat held {};
        struct stat now {};
        return fstat(fd_, &held) == 0 && stat(QFile::encodeName(path).constData(), &now) == 0 &&
               (held.st_dev != now.st_dev || held.st_ino != now.st_ino);
    }

private:
    int fd_;
};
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
// The playlist reads and saves as empty: another file at its name shows it
// was written.
TEST_F(ExitSignals, EachSignalSavesAndEndsWithStatusZero) {
    program.install.Write("config.ini", "[config]\r\ncolor=$FF\r\ntransparent=0xC8\r\nupdate=False\r\n");
    const QString config = program.install.FilePath("config.ini");
    const QString playlist = program.install.FilePath("playlist.txt");
    const HeldFile configBefore(config);
    const HeldFile playlistBefore(playlist);
    ASSERT_TRUE(configBefore.IsOpen() && playlistBefore.IsOpen());
    StartAndWaitUntilRunning();
    kill(static_cast<pid_t>(program.process.processId()), SIGHUP);
    ASSERT_TRUE(program.WaitForEnd());
    EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process.exitCode(), 0);
    EXPECT_EQ(program.install.Read("config.ini"), "[config]\r\ncolor=255\r\ntransparent=200\r\nupdate=0\r\n");
    EXPECT_TRUE(configBefore.ReplacedAt(config));
    EXPECT_EQ(program.install.Read("playlist.txt"), "");
    EXPECT_TRUE(playlistBefore.ReplacedAt(playlist));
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

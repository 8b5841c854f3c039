/*
 * Tests whether the program can open a display, first in process and then by running the real
 * binary. In process, a table of environment variables and command-line arguments goes through
 * DisplayCheck's CanOpen, with each case run inside its own DisplayEnvironment. A UnixSocket named
 * wayland-7 in a temporary runtime folder plays the part of a compositor, and UnusedDisplay picks
 * an X display that has no socket. The process tests skip unless ProgramProcess::Binary() names a
 * program, then check the exit code and standard error.
 */
#include "support/program_process.h"

#include "app/display_check.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <map>
#include <vector>

namespace {
// Sets the display variables for one case and puts the old values back.
class DisplayEnvironment {
public:
    // Each name in kDisplayVariables that the case leaves out is unset. A DISPLAY or
    // WAYLAND_DISPLAY from the session running the tests therefore cannot reach any case.
    explicit DisplayEnvironment(const std::map<QByteArray, QByteArray>& values) {
        for (const QByteArray name : kDisplayVariables) {
            // Whether the variable was set is kept apart from its value, so one that was unset is
            // unset again rather than left set to an empty value.
            saved_[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
            const auto value = values.find(name);
            if (value == values.end())
                qunsetenv(name);
            else
                qputenv(name, value->second);
        }
    }
    // This runs at the end of each loop pass, so every case starts from the values saved before
    // it.
    ~DisplayEnvironment() {
        for (const auto& [name, value] : saved_)
            value ? qputenv(name, *value) : qunsetenv(name);
    }

private:
    std::map<QByteArray, std::optional<QByteArray>> saved_;
};

// A display name on which no X server listens.
QByteArray UnusedDisplay() {
    // Counts up from 700 past each display whose socket exists: if X700 and X701 exist, the result
    // is ":702".
    int number = 700;
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
        ++number;
    return ":" + QByteArray::number(number);
}

// A listening Unix socket, as a Wayland compositor keeps in the runtime folder.
class UnixSocket {
public:
    explicit UnixSocket(const QString& path) {
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        // qstrncpy cuts the path to fit sun_path and always ends it with a terminator.
        qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
        bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        listen(fd_, 1);
    }
    ~UnixSocket() { close(fd_); }

private:
    int fd_ = -1;
};

// Builds argv the way main receives it, with the program name first and a null last; argc leaves
// out the null. For example {"-display", ":702"} becomes four entries and argc 3.
bool CanOpen(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "morvallin");
    arguments.push_back(nullptr);
    return DisplayCheck(static_cast<int>(arguments.size()) - 1, const_cast<char**>(arguments.data())).CanOpen();
}
}  // namespace

TEST(DisplayCheck, SeesWhetherAnyPlatformToBeTriedCanOpen) {
    QTemporaryDir runtime;
    // Must outlive the loop, because the Wayland session case looks for wayland-7 here, while
    // wayland-8 is never created.
    const UnixSocket compositor(runtime.path() + "/wayland-7");
    const QByteArray runtimeDir = runtime.path().toUtf8();
    const QByteArray noServer = UnusedDisplay();
    struct Case {
        const char* what;
        std::map<QByteArray, QByteArray> environment;
        std::vector<const char*> arguments;
        bool canOpen;
    };
    const Case cases[] = {
        {"no display at all", {{"QT_QPA_PLATFORM", "xcb;wayland"}, {"XDG_RUNTIME_DIR", runtimeDir}}, {}, false},
        {"DISPLAY names no server", {{"QT_QPA_PLATFORM", "xcb;wayland"}, {"DISPLAY", noServer}}, {}, false},
        {"-display names no server", {{"QT_QPA_PLATFORM", "xcb"}}, {"-display", noServer.constData()}, false},
        {"Wayland session without DISPLAY",
         {{"QT_QPA_PLATFORM", "xcb;wayland"}, {"WAYLAND_DISPLAY", "wayland-7"}, {"XDG_RUNTIME_DIR", runtimeDir}},
         {},
         true},
        {"WAYLAND_DISPLAY names no socket",
         {{"QT_QPA_PLATFORM", "xcb;wayland"}, {"WAYLAND_DISPLAY", "wayland-8"}, {"XDG_RUNTIME_DIR", runtimeDir}},
         {},
         false},
        {"a compositor's socket handed over", {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_SOCKET", "5"}}, {}, true},
        {"the user chose offscreen", {{"QT_QPA_PLATFORM", "offscreen:configfile=/x.json"}}, {}, true},
        {"-platform offscreen over xcb", {{"QT_QPA_PLATFORM", "xcb"}}, {"-platform", "offscreen"}, true},
        {"no platform chosen: Qt's xcb", {}, {}, false},
    };
    for (const Case& c : cases) {
        // Scoped to one pass, so the destructor restores the variables before the next case sets
        // its own.
        const DisplayEnvironment environment(c.environment);
        EXPECT_EQ(CanOpen(c.arguments), c.canOpen) << c.what;
    }
}

TEST(DisplayCheckProgram, WithoutDisplayEndsWithStatusOneAndOneLine) {
    if (ProgramProcess::Binary().isEmpty())
        GTEST_SKIP() << "MORVALLIN_BINARY is not set";
    ProgramProcess program;
    program.Start();
    ASSERT_TRUE(program.WaitForEnd());
    EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
    // Without a display the program ends normally with code 1, writes nothing to stdout, and
    // writes exactly one line to stderr, ending in a newline, that names the run script.
    EXPECT_EQ(program.process.exitCode(), 1);
    EXPECT_EQ(program.process.readAllStandardOutput(), QByteArray());
    const QString errors = QString::fromUtf8(program.process.readAllStandardError());
    EXPECT_EQ(errors.count(u'\n'), 1) << errors.toStdString();
    EXPECT_TRUE(errors.endsWith(u'\n'));
    EXPECT_TRUE(errors.contains("no X display")) << errors.toStdString();
    EXPECT_TRUE(errors.contains("scripts/run.sh")) << errors.toStdString();
}

// A platform that the user chose runs without a display.
TEST(DisplayCheckProgram, UserChosenOffscreenStartsWithoutDisplay) {
    if (ProgramProcess::Binary().isEmpty())
        GTEST_SKIP() << "MORVALLIN_BINARY is not set";
    ProgramProcess program;
    program.SetEnvironment("QT_QPA_PLATFORM", "offscreen");
    program.Start();
    // On failure, stderr is printed to explain why the program did not reach running.
    EXPECT_TRUE(program.WaitUntilRunning()) << program.process.readAllStandardError().toStdString();
}

#include "app/display_check.h"

#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace {
// The value that follows a command-line option of Qt's, if given.
QByteArray OptionValue(int argc, char** argv, const char* option) {
    QByteArray value;
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], option) == 0)
            value = argv[i + 1];
    return value;
}

// An open connection to the X server, or null when it does not answer.
xcb_connection_t* ConnectToXServer(const QByteArray& displayName) {
    xcb_connection_t* connection = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), nullptr);
    if (xcb_connection_has_error(connection) == 0)
        return connection;
    xcb_disconnect(connection);
    return nullptr;
}

// Where the Wayland client library looks for the compositor.
bool WaylandSocketExists() {
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return true;
    QString name = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    if (name.isEmpty())
        name = QStringLiteral("wayland-0");
    if (QFileInfo(name).isAbsolute())
        return QFileInfo::exists(name);
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + u'/' + name);
}
// An X connection that shows the platform opens is kept in *connection.
bool PlatformCanOpen(const QByteArray& name, const QByteArray& displayName, xcb_connection_t** connection) {
    if (name == "xcb")
        return (*connection = ConnectToXServer(displayName)) != nullptr;
    if (name == "wayland")
        return WaylandSocketExists();
    return !name.isEmpty();
}

void PrintNoDisplay(const QByteArray& displayName) {
    const QByteArray shown = displayName.isEmpty() ? qgetenv("DISPLAY") : displayName;
    std::fprintf(stderr,
                 "Morvallin: there is no X display (%s). Run it in a desktop session, set DISPLAY to a running X "
                 "server, or start it with scripts/run.sh, which starts a virtual display.\n",
                 shown.isEmpty() ? "DISPLAY is not set" : qPrintable("\"" + shown + "\" cannot be opened"));
}

// Set while the check holds its X connection.
QByteArray heldDisplayName;
QtMessageHandler previousMessageHandler = nullptr;
std::atomic<bool> qtCouldNotConnect = false;

// Qt warns when its xcb platform cannot connect, and sends a fatal message
// when no platform opened, then aborts. After that warning, the program ends
// with its own line instead: at once, as the application object is half made.
void EndWithLineWhereQtCannotConnect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && qstrcmp(context.category, "qt.qpa.xcb") == 0 &&
        message.startsWith(u"could not connect to display"))
        qtCouldNotConnect = true;
    if (type == QtFatalMsg && qtCouldNotConnect) {
        PrintNoDisplay(heldDisplayName);
        _exit(1);
    }
    previousMessageHandler(type, context, message);
}
}  // namespace

DisplayCheck::DisplayCheck(int argc, char** argv) {
    QByteArray platforms = OptionValue(argc, argv, "-platform");
    if (platforms.isEmpty())
        platforms = qgetenv("QT_QPA_PLATFORM");
    if (platforms.isEmpty())
        platforms = "xcb";  // Qt's default on Linux
    const QByteArray displayName = OptionValue(argc, argv, "-display");
    for (const QByteArray& platform : platforms.split(';')) {
        canOpen_ = PlatformCanOpen(platform.split(':').first().trimmed(), displayName, &connection_);
        if (canOpen_)
            break;
    }
    if (!canOpen_)
        PrintNoDisplay(displayName);
    if (connection_) {
        heldDisplayName = displayName;
        qtCouldNotConnect = false;
        previousMessageHandler = qInstallMessageHandler(EndWithLineWhereQtCannotConnect);
    }
}

DisplayCheck::~DisplayCheck() { Release(); }

void DisplayCheck::Release() {
    if (!connection_)
        return;
    qInstallMessageHandler(previousMessageHandler);
    xcb_disconnect(connection_);
    connection_ = nullptr;
}

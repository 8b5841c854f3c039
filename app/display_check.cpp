#include "app/display_check.h"

#include <QByteArray>
#include <QFileInfo>
#include <QList>

#include <xcb/xcb.h>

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

bool XServerAnswers(const QByteArray& displayName) {
    xcb_connection_t* connection = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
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
bool PlatformCanOpen(const QByteArray& name, const QByteArray& displayName) {
    if (name == "xcb")
        return XServerAnswers(displayName);
    if (name == "wayland")
        return WaylandSocketExists();
    return !name.isEmpty();
}
}  // namespace

bool DisplayCanOpen(int argc, char** argv) {
    QByteArray platforms = OptionValue(argc, argv, "-platform");
    if (platforms.isEmpty())
        platforms = qgetenv("QT_QPA_PLATFORM");
    if (platforms.isEmpty())
        platforms = "xcb";  // Qt's default on Linux
    const QByteArray displayName = OptionValue(argc, argv, "-display");
    for (const QByteArray& platform : platforms.split(';')) {
        if (PlatformCanOpen(platform.split(':').first().trimmed(), displayName))
            return true;
    }
    const QByteArray shown = displayName.isEmpty() ? qgetenv("DISPLAY") : displayName;
    std::fprintf(stderr,
                 "Morvallin: there is no X display (%s). Run it in a desktop session, set DISPLAY to a running X "
                 "server, or start it with scripts/run.sh, which starts a virtual display.\n",
                 shown.isEmpty() ? "DISPLAY is not set" : qPrintable("\"" + shown + "\" cannot be opened"));
    return false;
}

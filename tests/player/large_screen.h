#pragma once

// Included by a test file whose windows need a 1920 × 1080 primary screen.
// The headless platform's screen is 800 × 800 unless a configuration file
// names another; the setting must be in place before the application object
// exists, so it is made by a global constructor, before main() runs.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdlib>

namespace large_screen {

inline QString ConfigPath() {
    return QDir::tempPath() + QStringLiteral("/morvallin-screen-%1.json").arg(QCoreApplication::applicationPid());
}

inline bool Use1920x1080() {
    const QString path = ConfigPath();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(R"({"screens":[{"name":"main","x":0,"y":0,"width":1920,"height":1080,"logicalDpi":96}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toUtf8());
    std::atexit([] { QFile::remove(ConfigPath()); });
    return true;
}

inline const bool kInPlace = Use1920x1080();

}  // namespace large_screen

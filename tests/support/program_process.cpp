/*
 * Starts the real program in a child process on a fresh library folder with private settings and
 * runtime folders. It then waits until the program takes the library's lock, or until it ends.
 */
#include "support/program_process.h"

#include <QFile>
#include <QThread>

ProgramProcess::ProgramProcess() {
    install.Write("list.ini", "[conf]\r\ncol=0\r\n");
    install.Write("playlist.txt", "");
    install.Write("config.ini", "[config]\r\ncolor=255\r\ntransparent=200\r\nupdate=0\r\n");
    QFile store(configHome_.path() + "/Morvallin.conf");
    if (store.open(QIODevice::WriteOnly))
        store.write("[General]\nInstallPath=" + install.Path().toUtf8() + "\nlanguage=russian\n");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : kDisplayVariables)
        environment.remove(QString::fromLatin1(name));
    environment.insert("XDG_CONFIG_HOME", configHome_.path());
    // XDG_RUNTIME_DIR was removed with the display variables and comes back here as a private
    // folder.
    environment.insert("XDG_RUNTIME_DIR", runtimeDir_.path());
    process.setProcessEnvironment(environment);
}

ProgramProcess::~ProgramProcess() {
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
}

QString ProgramProcess::Binary() { return qEnvironmentVariable("MORVALLIN_BINARY"); }

void ProgramProcess::SetEnvironment(const QString& name, const QString& value) {
    // Starting from the current environment keeps earlier changes; it only affects a start made
    // afterwards.
    QProcessEnvironment environment = process.processEnvironment();
    environment.insert(name, value);
    process.setProcessEnvironment(environment);
}

void ProgramProcess::Start() { process.start(Binary(), {}); }

bool ProgramProcess::WaitUntilRunning() {
    if (!process.waitForStarted())
        return false;
    // Up to 600 polls of 100 ms, about a minute; the loop ends early once the process stops
    // running.
    for (int tries = 0; tries < 600 && process.state() == QProcess::Running; ++tries) {
        if (install.Exists(".lock"))
            return true;
        QThread::msleep(100);
    }
    return false;
}

bool ProgramProcess::WaitForEnd() { return process.waitForFinished(60000); }

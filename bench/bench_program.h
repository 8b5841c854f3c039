#pragma once

// The program as a benchmark runs it: headless unless a platform is chosen,
// with a private settings store whose InstallPath names a temporary install
// folder, and the application object.

#include "library/form2.h"
#include "platform/application.h"
#include "platform/pointer_watch.h"
#include "platform/timer.h"
#include "player/form7.h"
#include "player/gated_timer.h"

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>

class BenchProgram {
public:
    BenchProgram(int& argc, char** argv) : environment_(PrepareEnvironment(settings_)), app_(argc, argv) {
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Morvallin"))
            .setValue(QStringLiteral("InstallPath"), install_.path() + u'/');
    }

    // The install folder, without a trailing "/".
    QString Install() const { return install_.path(); }

    static void Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
    }

    // Every timer of the windows stopped: the benchmark drives what it measures.
    static void StopTimers() {
        for (TTimer* timer : {Form2->Timer1, Form2->Timer2, Form2->UpdateTimer, Form7->Timer1, Form7->Timer4})
            timer->SetEnabled(false);
        Form7->Timer2->SetEnabled(false);
        Form7->Timer3->SetEnabled(false);
    }

private:
    static bool PrepareEnvironment(const QTemporaryDir& settings) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
        return true;
    }

    QTemporaryDir settings_;
    QTemporaryDir install_;
    bool environment_;
    Application app_;
};

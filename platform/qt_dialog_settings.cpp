#include "platform/qt_dialog_settings.h"

#include <QDialog>
#include <QFileInfo>
#include <QSettings>

namespace {
// The folder that user-scope settings files go to now (the settings store's
// folder, which tests point elsewhere).
QString UserSettingsFolder() {
    const QSettings probe(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Morvallin"));
    return QFileInfo(probe.fileName()).absolutePath();
}

// A path below a file, which no one can create: a settings write to it
// fails quietly.
const QString kNowhere = QStringLiteral("/dev/null");
}  // namespace

std::mutex& UserSettingsLock() {
    static std::mutex lock;
    return lock;
}

void DeleteQtDialog(QDialog* dialog) {
    if (!dialog)
        return;
    const std::lock_guard<std::mutex> lock(UserSettingsLock());
    const QString folder = UserSettingsFolder();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, kNowhere);
    delete dialog;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
}

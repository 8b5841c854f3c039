/*
 * Gives the test process a settings store in a temporary folder, with helpers that write and clear
 * its values, plus temporary install folders for files by relative path.
 */
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cstdlib>

namespace {
// Lives until the process ends, and is removed then.
const QTemporaryDir& ConfigHome() {
    // The function-local static is created on first use and removed when the process ends.
    static const QTemporaryDir dir;
    return dir;
}
bool g_settingsStoreSet = false;
}  // namespace

void UseTemporarySettingsStore() {
    // Later calls do nothing, so the environment and the QSettings path are set only once.
    if (g_settingsStoreSet)
        return;
    g_settingsStoreSet = true;
    qputenv("XDG_CONFIG_HOME", ConfigHome().path().toUtf8());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ConfigHome().path());
}

QString SettingsStorePath() { return ConfigHome().path() + QStringLiteral("/Morvallin.conf"); }

void SetRegistryValue(const QString& name, const QVariant& value) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Morvallin"));
    settings.setValue(name, value);
    // sync() writes at once, so another QSettings object or a started program sees the value.
    settings.sync();
}

void ClearRegistry() {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Morvallin"));
    settings.clear();
    settings.sync();
    // Removing the file as well leaves no store on disk after clear().
    QFile::remove(SettingsStorePath());
}

TempInstall::TempInstall() = default;

QString TempInstall::Path() const { return dir_.path() + u'/'; }

QString TempInstall::FilePath(const QString& relative) const { return dir_.path() + u'/' + relative; }

void TempInstall::Write(const QString& relative, const QByteArray& bytes) const {
    const QString path = FilePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(bytes);
}

QByteArray TempInstall::Read(const QString& relative) const {
    QFile file(FilePath(relative));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool TempInstall::Exists(const QString& relative) const { return QFileInfo::exists(FilePath(relative)); }

void TempInstall::MakeDir(const QString& relative) const { QDir().mkpath(FilePath(relative)); }

void TempInstall::Register() const { SetRegistryValue(QStringLiteral("InstallPath"), Path()); }

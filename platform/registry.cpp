#include "platform/registry.h"

#include "platform/errors.h"
#include "platform/qt_dialog_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>

namespace {
const QString kOrganisation = QStringLiteral("Morvallin");
const QString kKey = QStringLiteral("Software\\Morvallin");

// Each access opens the store anew, so a value the installer changed is seen.
QSettings OpenStore() { return QSettings(QSettings::NativeFormat, QSettings::UserScope, kOrganisation); }

bool IsOurKey(QString key) {
    while (key.startsWith(u'\\'))
        key.remove(0, 1);
    while (key.endsWith(u'\\'))
        key.chop(1);
    return key.compare(kKey, Qt::CaseInsensitive) == 0;
}

// Text, or a number or truth value, which the store file holds as plain text
// too (a value set in this process is seen with the type it was set with).
bool IsText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool CreateEmptyStore(const QString& file) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile store(file);
    store.open(QIODevice::WriteOnly | QIODevice::NewOnly);  // never truncates a store made meanwhile
    return QFileInfo::exists(file);
}
}  // namespace

bool TRegistry::OpenKey(const QString& key, bool canCreate) {
    open_ = false;
    if (!IsOurKey(key))
        return false;
    const std::lock_guard<std::mutex> lock(UserSettingsLock());
    QSettings store = OpenStore();
    const QString file = store.fileName();
    if (!QFileInfo::exists(file) && !(canCreate && CreateEmptyStore(file)))
        return false;
    open_ = true;
    return true;
}

QString TRegistry::ReadString(const QString& name) const {
    if (!open_)
        return {};
    const std::lock_guard<std::mutex> lock(UserSettingsLock());
    QSettings store = OpenStore();
    QString stored = name;
    if (!store.contains(name)) {
        const QStringList names = store.childKeys();
        const auto it = std::find_if(names.begin(), names.end(), [&](const QString& candidate) {
            return candidate.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (it == names.end())
            return {};
        stored = *it;
    }
    const QVariant value = store.value(stored);
    if (!IsText(value))
        throw RegistryError(QStringLiteral("Invalid data type for '%1'").arg(name));
    return value.toString();
}

void TRegistry::CloseKey() { open_ = false; }

QString ReadRegistryString(const QString& name) {
    TRegistry registry;
    registry.OpenKey(kKey, true);
    const QString value = registry.ReadString(name);
    registry.CloseKey();
    return value;
}

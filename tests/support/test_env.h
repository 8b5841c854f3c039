#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include "support/qt_print.h"

// Points XDG_CONFIG_HOME at a temporary folder for the whole test process.
void UseTemporarySettingsStore();
// The settings store ("registry") of the test process.
QString SettingsStorePath();
void SetRegistryValue(const QString& name, const QVariant& value);
void ClearRegistry();

// A temporary install folder. Path() ends with "/", as InstallPath does.
class TempInstall {
public:
    TempInstall();
    QString Path() const;
    QString FilePath(const QString& relative) const;
    void Write(const QString& relative, const QByteArray& bytes) const;
    QByteArray Read(const QString& relative) const;
    bool Exists(const QString& relative) const;
    void MakeDir(const QString& relative) const;
    // Stores this folder as the registry's InstallPath.
    void Register() const;

private:
    QTemporaryDir dir_;
};

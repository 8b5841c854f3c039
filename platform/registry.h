#pragma once

#include <QString>

// The per-user key "Software\Morvallin": the Qt settings store of
// organisation "Morvallin", user scope ($XDG_CONFIG_HOME/Morvallin.conf).
// The program only reads it.
class TRegistry {
public:
    // Opening creates the store when it is missing; the result is not needed.
    bool OpenKey(const QString& key, bool canCreate);
    // A missing value reads as ""; a value that is not text raises RegistryError.
    QString ReadString(const QString& name) const;
    void CloseKey();

private:
    bool open_ = false;
};

// Reads one string value of "Software\Morvallin" with a registry access of
// its own, opened with creation allowed and closed again.
QString ReadRegistryString(const QString& name);

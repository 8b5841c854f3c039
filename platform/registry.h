#pragma once

#include <QString>

// The per-user key "Software\Morvallin": the Qt settings store of
// organisation "Morvallin" in native format, user scope
// ($XDG_CONFIG_HOME/Morvallin.conf, values in group [General]). The program
// only reads it; the installer writes it.
class TRegistry {
public:
    // Opens "Software\Morvallin", the only key there is (another key does
    // not open). With canCreate, a missing store is created empty (no value
    // is written). False when the key did not open; reads then give "".
    bool OpenKey(const QString& key, bool canCreate);
    // A missing value reads as ""; value names match without letter case.
    // A value that is not text (a list, a byte array, another typed value)
    // raises RegistryError naming the value.
    QString ReadString(const QString& name) const;
    void CloseKey();

private:
    bool open_ = false;
};

// Reads one string value of "Software\Morvallin" with a registry access of
// its own, opened with creation allowed and closed again. Safe to call from
// any thread.
QString ReadRegistryString(const QString& name);

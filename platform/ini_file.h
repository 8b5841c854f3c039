#pragma once

#include <QString>
#include <QStringList>

// A profile (INI) file with the semantics that the stored files rely on:
// section and key names match without letter case, the first match wins,
// blanks around names and values are ignored, values are read up to 2047
// characters, a section is present only while it holds a key. Every write
// reaches the disk at once, through a whole-file rewrite that never leaves
// half a file. A missing file reads as empty. `path` may use "\" or "/".
class TIniFile {
public:
    explicit TIniFile(const QString& path);

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Decimal, or hexadecimal after "0x", "0X" or "$"; anything else gives the default.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    bool SectionExists(const QString& section) const;
    // Names of the sections that hold at least one key, in file order.
    QStringList ReadSections() const;

    // Updates the key in place, or appends it to its section, or appends a
    // new section at the end. Raises IniWriteError naming the file.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void EraseSection(const QString& section);

    const QString& FileName() const { return path_; }

private:
    QString path_;
};

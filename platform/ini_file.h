#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class IniDocument;

// A profile (INI) file with the semantics that the stored files rely on:
// section and key names match without letter case, the first match wins,
// blanks around names and values are ignored, values are read up to 2047
// characters, a section is present only while it holds a key; lines that are
// neither "[section]" nor "key=value" are ignored (see IniDocument). Every
// read sees the file as it is on disk (a parsed file is reused only while
// the kernel's change events vouch for it, else while the file holds the
// very bytes it was parsed from; see FileChangeWatch), and every write
// reaches the disk at once, through
// a whole-file rewrite that never leaves half a file (WriteFileAtomically),
// in the encoding the file was read in (text_file.h; new files UTF-8 without
// a mark, CR LF line ends). A missing or unreadable file reads as empty.
// `path` may use "\" or "/".
class TIniFile {
public:
    explicit TIniFile(const QString& path);

    // The stored text, even empty; the default only when the key is missing.
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Decimal, or hexadecimal after "0x", "0X" or "$" (up to 32 bits, so
    // "$FFFFFFFF" is -1), either after an optional sign; anything else
    // (words, the empty text, a number out of range) gives the default.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    bool SectionExists(const QString& section) const;
    // Names of the sections that hold at least one key, in file order.
    QStringList ReadSections() const;
    // The whole content as it is now, for a caller that reads many values.
    std::shared_ptr<const IniDocument> Content() const;

    // Updates the key in place, or appends it to its section, or appends a
    // new section at the end. Raises IniWriteError naming the file when the
    // file or its folder cannot be written, or the file exists but cannot be
    // read; the file then keeps what it held.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    // Removes every section of that name; a missing section changes nothing.
    void EraseSection(const QString& section);
    // Several changes as one write: `edit` gets the file's content (a
    // missing file is empty) and the result is written whole, even when it
    // is unchanged, so a crash leaves the file as it was or as it is after
    // all of them. Raises IniWriteError as the writes above do.
    void Rewrite(const std::function<void(IniDocument&)>& edit);

    const QString& FileName() const { return path_; }

private:
    QString path_;
};

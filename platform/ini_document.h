#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// The lines of an INI text with the lookups and edits of the INI service.
// A line "[name]" opens a section, a line "key=value" holds a value; blanks
// around names and values are ignored, names match without letter case and
// the first match wins. Every other line (text without "=", keys before the
// first section, binary garbage) is kept as it stands and otherwise ignored.
// Lookups go through an index built with the document and kept up to date
// by each edit (extended in place for lines added at the end and values
// changed in place, built again otherwise), so a caller that visits every
// section stays linear in the file's size.
class IniDocument {
public:
    static constexpr qsizetype kMaxValueLength = 2047;

    // The text that a value written as `value` reads back as: line breaks
    // blanked, blanks at both ends gone, cut to kMaxValueLength characters.
    static QString ReadBackForm(const QString& value);

    IniDocument() = default;
    explicit IniDocument(QStringList lines);
    const QStringList& Lines() const { return lines_; }

    // The value of the first matching key in the first matching section, cut
    // to kMaxValueLength characters; nothing when either is missing.
    std::optional<QString> Value(const QString& section, const QString& key) const;
    // The value as an integer: decimal, or hexadecimal after "0x", "0X" or
    // "$" (up to 32 bits, so "$FFFFFFFF" is -1), either after an optional
    // sign; nothing for a missing key, words, the empty text or a number out
    // of range.
    std::optional<int> IntegerValue(const QString& section, const QString& key) const;
    // True when the first section of that name holds at least one key.
    bool HasKeys(const QString& section) const;
    // Names of the sections that hold at least one key, in file order.
    QStringList SectionsWithKeys() const;

    // Updates the key in place, or appends it after the last line of its
    // section, or appends the section at the end. Line breaks in the texts
    // become blanks, so a write never adds lines. False when nothing changed.
    bool SetValue(const QString& section, const QString& key, const QString& value);
    // Removes every section of that name with its lines. False when none.
    bool EraseSection(const QString& section);

private:
    struct Span {
        qsizetype header = -1;  // index of the "[name]" line, -1 when missing
        qsizetype end = 0;      // index of the next header, or the line count
    };
    // What a lookup needs of the first section of one name.
    struct IndexedSection {
        qsizetype header = -1;           // line of its "[name]"
        QHash<QString, qsizetype> keys;  // folded key name -> line of its first entry
    };
    // Where the pass over the lines stands: the section the next line
    // belongs to.
    struct IndexCursor {
        QString current;      // folded name of that section
        bool first = false;   // that section is the first of its name
        bool listed = false;  // and already holds a key
        QString shownName;
    };

    // The first section of the name, found through the index.
    Span FindFirstSection(const QString& section) const;
    // The next section of the name from line `from` on, found by reading the
    // lines (the index may be out of date meanwhile).
    Span FindSectionFrom(const QString& section, qsizetype from) const;
    qsizetype FindKey(const Span& span, const QString& key) const;
    void Reindex();
    void IndexLine(qsizetype i);
    // Lines appended at the end go on with the pass where it stood, so the
    // usual writes (a new section, a key added to the last one, a value
    // changed in place) never index the whole file again.
    void Append(const QString& line);

    QStringList lines_;
    QHash<QString, IndexedSection> sections_;  // folded section name -> its first section
    QStringList sectionsWithKeys_;
    IndexCursor cursor_;  // after the last line
};

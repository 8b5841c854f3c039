#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Encodings of text files. "Ansi" is this platform's code page, UTF-8; text
// without a byte-order mark that is not valid UTF-8 reads as Windows-1251.
enum class TextEncoding { Ansi, Windows1251, Utf8Bom, Utf16LE, Utf16BE };

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Ansi;
};

// Decodes bytes: a byte-order mark selects its encoding and is skipped;
// without one, valid UTF-8 gives Ansi, anything else Windows1251.
DecodedText DecodeText(const QByteArray& bytes);
// Decodes without looking for a byte-order mark (UTF-8, else Windows-1251);
// a mark stays in the text as U+FEFF.
QString DecodeAnsi(const QByteArray& bytes);
// Encodes text; Utf8Bom and Utf16 encodings write their mark first.
// Characters that Windows-1251 lacks become "?" in that encoding.
QByteArray EncodeText(const QString& text, TextEncoding encoding);
// The encoding to rewrite a file in that was read in `found`: the same one,
// except that text holding characters Windows-1251 lacks is written as UTF-8
// (no mark) in place of that code page, so nothing is lost.
TextEncoding EncodingForRewrite(const QString& text, TextEncoding found);

// Splits at CR, LF or CR LF; every line, an empty one too, is an entry, and a
// break at the very end gives no further line.
QStringList SplitLines(const QString& text);

// A list of text lines loaded from and saved to a file (the string list).
class TStringList {
public:
    QStringList Lines;

    // Raises FileOpenError naming the path when the file cannot be read.
    void LoadFromFile(const QString& path);
    // Every line followed by CR LF, in the encoding the list was loaded in
    // (new lists: UTF-8 without a mark; see EncodingForRewrite). The file is
    // replaced whole (WriteFileAtomically); raises FileCreateError, and the
    // file keeps its old content on failure.
    void SaveToFile(const QString& path) const;

    // The lines joined, each followed by CR LF.
    QString Text() const;
    void SetText(const QString& text);

    TextEncoding Encoding() const { return encoding_; }

private:
    TextEncoding encoding_ = TextEncoding::Ansi;
};

// Reads a text file line by line in the ANSI code page, without looking for
// a byte-order mark; a missing or unreadable file reads as no lines.
QStringList ReadTextFileLines(const QString& path);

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

// Decodes bytes: a byte-order mark selects its encoding and is skipped.
DecodedText DecodeText(const QByteArray& bytes);
// Decodes without looking for a byte-order mark (UTF-8, else Windows-1251).
QString DecodeAnsi(const QByteArray& bytes);
// Encodes text; Utf8Bom and Utf16 encodings write their mark first.
QByteArray EncodeText(const QString& text, TextEncoding encoding);

// Splits at CR, LF or CR LF; a break at the very end gives no further line.
QStringList SplitLines(const QString& text);

// A list of text lines loaded from and saved to a file (the string list).
class TStringList {
public:
    QStringList Lines;

    // Raises FileOpenError naming the path when the file cannot be read.
    void LoadFromFile(const QString& path);
    // Every line followed by CR LF, in the encoding the list was loaded in
    // (new lists: UTF-8 without a mark). Raises FileCreateError; the file
    // keeps its old content on failure.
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

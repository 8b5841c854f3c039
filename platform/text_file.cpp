/*
 * Decoding picks an encoding from a byte-order mark, else from UTF-8 validity, else Windows-1251,
 * and returns it with the text. TStringList keeps that encoding and writes the file back in it
 * unless EncodingForRewrite switches to UTF-8. Any line-break style reads in, and TStringList
 * always writes CR LF.
 */
#include "platform/text_file.h"

#include "platform/errors.h"
#include "platform/file_system.h"
#include "platform/windows1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
const QByteArray kUtf8Mark("\xEF\xBB\xBF", 3);
const QByteArray kUtf16LEMark("\xFF\xFE", 2);
const QByteArray kUtf16BEMark("\xFE\xFF", 2);

// Decodes with Qt's codec; a mark inside the bytes stays in the text.
QString Decode(QStringConverter::Encoding encoding, QByteArrayView bytes, bool* valid = nullptr) {
    // ConvertInitialBom keeps a leading U+FEFF as a character instead of dropping it, so only the
    // slicing in DecodeText removes a mark.
    QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (valid)
        *valid = !decoder.hasError();
    return text;
}

QByteArray Encode(QStringConverter::Encoding encoding, const QString& text) {
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}
}  // namespace

DecodedText DecodeText(const QByteArray& bytes) {
    if (bytes.startsWith(kUtf8Mark))
        return {Decode(QStringConverter::Utf8, QByteArrayView(bytes).sliced(3)), TextEncoding::Utf8Bom};
    if (bytes.startsWith(kUtf16LEMark))
        return {Decode(QStringConverter::Utf16LE, QByteArrayView(bytes).sliced(2)), TextEncoding::Utf16LE};
    if (bytes.startsWith(kUtf16BEMark))
        return {Decode(QStringConverter::Utf16BE, QByteArrayView(bytes).sliced(2)), TextEncoding::Utf16BE};
    // Without a mark, empty or valid UTF-8 bytes give Ansi; a lone 0xC0 byte fails UTF-8 and reads
    // as Windows-1251.
    bool valid = false;
    QString text = Decode(QStringConverter::Utf8, bytes, &valid);
    if (valid)
        return {text, TextEncoding::Ansi};
    return {DecodeWindows1251(bytes), TextEncoding::Windows1251};
}

QString DecodeAnsi(const QByteArray& bytes) {
    bool valid = false;
    QString text = Decode(QStringConverter::Utf8, bytes, &valid);
    return valid ? text : DecodeWindows1251(bytes);
}

QByteArray EncodeText(const QString& text, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Windows1251:
        return EncodeWindows1251(text);
    case TextEncoding::Utf8Bom:
        return kUtf8Mark + Encode(QStringConverter::Utf8, text);
    case TextEncoding::Utf16LE:
        return kUtf16LEMark + Encode(QStringConverter::Utf16LE, text);
    case TextEncoding::Utf16BE:
        return kUtf16BEMark + Encode(QStringConverter::Utf16BE, text);
    // Ansi leaves the switch and is written as plain UTF-8 without a mark.
    case TextEncoding::Ansi:
        break;
    }
    return Encode(QStringConverter::Utf8, text);
}

TextEncoding EncodingForRewrite(const QString& text, TextEncoding found) {
    if (found == TextEncoding::Windows1251 && !FitsWindows1251(text))
        return TextEncoding::Ansi;
    return found;
}

QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // CR LF counts as one break: "a\r\nb\n" gives {"a", "b"}, while "a\n\nb" gives {"a", "",
        // "b"}.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // A last line without a break is kept; empty text gives an empty list.
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

void TStringList::LoadFromFile(const QString& path) {
    DecodedText decoded = DecodeText(ReadWholeFile(path));
    Lines = SplitLines(decoded.text);
    // An error thrown while reading leaves Lines and the encoding unchanged.
    encoding_ = decoded.encoding;
}

void TStringList::SaveToFile(const QString& path) const {
    const QString text = Text();
    // The encoding is chosen from the joined text, so a single line outside Windows-1251 turns the
    // whole file into UTF-8.
    WriteFileAtomically(path, EncodeText(text, EncodingForRewrite(text, encoding_)));
}

QString TStringList::Text() const {
    QString text;
    for (const QString& line : Lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

void TStringList::SetText(const QString& text) { Lines = SplitLines(text); }

QStringList ReadTextFileLines(const QString& path) {
    try {
        // Only FileOpenError becomes no lines; other errors still propagate.
        return SplitLines(DecodeAnsi(ReadWholeFile(path)));
    } catch (const FileOpenError&) {
        return {};
    }
}

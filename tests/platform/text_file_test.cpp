/*
 * Tests the text codecs and TStringList. DecodeText picks the encoding from a byte-order mark,
 * else takes the bytes as UTF-8 if they are valid (reported as Ansi), else as Windows-1251, and
 * EncodeText writes them back with the same mark. SplitLines breaks at CR, LF or CR LF.
 * TStringList loads through these and saves in the encoding it loaded, with CR LF after every
 * line.
 */
#include "platform/errors.h"
#include "platform/text_file.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace {
const QString kCat = QStringLiteral("Кот");  // Cyrillic, in every encoding below
const QByteArray kCatUtf8 = kCat.toUtf8();
const QByteArray kCat1251("\xCA\xEE\xF2");
const QByteArray kCatUtf16LE("\x1A\x04\x3E\x04\x42\x04", 6);
const QByteArray kCatUtf16BE("\x04\x1A\x04\x3E\x04\x42", 6);
}  // namespace

TEST(TextEncoding, MarkSelectsEncodingElseUtf8ElseWindows1251) {
    struct Case { QByteArray bytes; TextEncoding encoding; };
    for (const Case& c : {Case{kCatUtf8, TextEncoding::Ansi},
                          Case{kCat1251, TextEncoding::Windows1251},
                          Case{"\xEF\xBB\xBF" + kCatUtf8, TextEncoding::Utf8Bom},
                          Case{"\xFF\xFE" + kCatUtf16LE, TextEncoding::Utf16LE},
                          Case{"\xFE\xFF" + kCatUtf16BE, TextEncoding::Utf16BE}}) {
        const DecodedText decoded = DecodeText(c.bytes);
        EXPECT_EQ(decoded.text, kCat) << int(c.encoding);
        EXPECT_EQ(decoded.encoding, c.encoding);
        // EncodeText must rebuild the very bytes, mark included, so the round trip checks the
        // detected encoding as well as the text.
        EXPECT_EQ(EncodeText(kCat, c.encoding), c.bytes) << int(c.encoding);
    }
}

TEST(TextEncoding, EveryWindows1251ByteReadsAndWritesBackUnchanged) {
    QByteArray bytes;
    // The run starts with 0x80, a continuation byte with no lead byte, so it is not valid UTF-8
    // and the Windows-1251 fall-back is taken.
    for (int b = 0x80; b <= 0xFF; ++b)
        bytes += static_cast<char>(b);
    const DecodedText decoded = DecodeText(bytes);
    ASSERT_EQ(decoded.encoding, TextEncoding::Windows1251);
    // Offset 0x40 holds byte 0xC0 and offset 0x28 holds byte 0xA8, since the run starts at 0x80.
    EXPECT_EQ(decoded.text.mid(0x40, 3), QStringLiteral("АБВ"));
    EXPECT_EQ(decoded.text.at(0x28), QChar(u'Ё'));
    EXPECT_EQ(EncodeText(decoded.text, TextEncoding::Windows1251), bytes);
    // A character that Windows-1251 lacks is written as '?'.
    EXPECT_EQ(EncodeText(QStringLiteral("a猫"), TextEncoding::Windows1251), "a?");
}

TEST(TextEncoding, LinesBreakAtCrLfAndCrLfWithNoLineAfterTheLastBreak) {
    struct Case { const char* text; QStringList lines; };
    // A break at the very end adds no empty line, so "a\n\n" gives two lines. LF followed by CR
    // counts as two breaks, not one pair.
    for (const Case& c : {Case{"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
                          Case{"a\r\n", {"a"}},
                          Case{"a\n\n", {"a", ""}},
                          Case{"\n\r", {"", ""}},
                          Case{"\r\n", {""}},
                          Case{"", {}}}) {
        EXPECT_EQ(SplitLines(QString::fromUtf8(c.text)), c.lines) << c.text;
    }
}

// A file rewritten whole keeps the encoding it was read in, with CR LF after
// every line.
TEST(TStringList, SaveKeepsTheEncodingItWasLoadedIn) {
    TempInstall dir;
    struct Case { QByteArray mark; QByteArray cat; QByteArray lf; QByteArray crlf; };
    const QByteArray lf16le("\n\0", 2), crlf16le("\r\0\n\0", 4), lf16be("\0\n", 2), crlf16be("\0\r\0\n", 4);
    for (const Case& c : {Case{"", kCatUtf8, "\n", "\r\n"},
                          Case{"", kCat1251, "\n", "\r\n"},
                          Case{"\xEF\xBB\xBF", kCatUtf8, "\n", "\r\n"},
                          Case{"\xFF\xFE", kCatUtf16LE, lf16le, crlf16le},
                          Case{"\xFE\xFF", kCatUtf16BE, lf16be, crlf16be}}) {
        dir.Write("list.ini", c.mark + c.cat + c.lf + c.cat);
        TStringList list;
        list.LoadFromFile(dir.Path() + "list.ini");
        EXPECT_EQ(list.Lines, (QStringList{kCat, kCat}));
        list.Lines.append(kCat);
        list.SaveToFile(dir.Path() + "list.ini");
        // The LF read in becomes CR LF, and a CR LF also ends the last line, which had none.
        EXPECT_EQ(dir.Read("list.ini"), c.mark + c.cat + c.crlf + c.cat + c.crlf + c.cat + c.crlf)
            << c.mark.toHex().toStdString();
    }
}

TEST(TStringList, CharactersWindows1251LacksAreSavedAsUtf8NotLost) {
    TempInstall dir;
    dir.Write("list.ini", kCat1251);
    TStringList list;
    list.LoadFromFile(dir.Path() + "list.ini");
    // This character has no Windows-1251 byte, so the save writes UTF-8, and the reload detects it
    // as such.
    list.Lines.append(QStringLiteral("猫"));
    list.SaveToFile(dir.Path() + "list.ini");
    TStringList again;
    again.LoadFromFile(dir.Path() + "list.ini");
    EXPECT_EQ(again.Lines, (QStringList{kCat, QStringLiteral("猫")}));
}

TEST(TStringList, EmptyListIsZeroBytesAndMissingFileRaises) {
    TempInstall dir;
    TStringList list;
    list.SaveToFile(dir.Path() + "playlist.txt");
    EXPECT_EQ(dir.Read("playlist.txt"), QByteArray());
    EXPECT_TRUE(dir.Exists("playlist.txt"));
    list.Lines = {"x"};
    // Loading an empty file clears the lines that were there before.
    list.LoadFromFile(dir.Path() + "playlist.txt");
    EXPECT_TRUE(list.Lines.isEmpty());

    try {
        list.LoadFromFile(dir.Path() + "missing.txt");
        ADD_FAILURE() << "no error";
    } catch (const FileOpenError& error) {
        EXPECT_TRUE(error.message().contains(dir.FilePath("missing.txt")));
    }
}

TEST(ReadTextFileLines, AnsiWithoutLookingForAMark) {
    TempInstall dir;
    dir.Write("a.txt", "\xEF\xBB\xBF[conf]\r\n" + kCatUtf8 + "\n");
    dir.Write("b.txt", kCat1251 + "\r");
    // The mark is not stripped and stays as U+FEFF at the start of the first line. The
    // Windows-1251 fall-back still applies to b.txt, and its closing CR adds no line. A missing
    // file reads as no lines rather than raising.
    EXPECT_EQ(ReadTextFileLines(dir.Path() + "a.txt"), (QStringList{QStringLiteral("\uFEFF[conf]"), kCat}));
    EXPECT_EQ(ReadTextFileLines(dir.Path() + "b.txt"), QStringList{kCat});
    EXPECT_EQ(ReadTextFileLines(dir.Path() + "missing.txt"), QStringList());
}

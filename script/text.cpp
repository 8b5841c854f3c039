/*
 * Converts between the UTF-8 of source and host text and the UTF-16 of the language's strings by
 * decoding one code point at a time and encoding it again; it also lowers ASCII letters for names.
 * Bad input never stops a conversion: a bad sequence or surrogate becomes U+FFFD and the
 * conversion carries on.
 */
#include "script/text.h"

namespace script {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDFFF; }
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Example: U+00E9 takes two bytes, 0xC0|(0xE9>>6) = 0xC3 and 0x80|(0xE9&0x3F) = 0xA9.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(char(code));
    } else if (code < 0x800) {
        out.push_back(char(0xC0 | (code >> 6)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(char(0xE0 | (code >> 12)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (code >> 18)));
        out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    }
}

// Decodes the sequence at text[pos]; sets `length` to the bytes it takes.
char32_t DecodeUtf8(std::string_view text, size_t pos, size_t& length) {
    const unsigned char lead = static_cast<unsigned char>(text[pos]);
    length = 1;
    if (lead < 0x80) return lead;
    size_t needed;
    char32_t code, smallest;
    // Leads 0xC0, 0xC1 and those above 0xF4 can only start overlong or out-of-range forms, so they
    // are rejected at once with length 1.
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 2, code = lead & 0x1Fu, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 3, code = lead & 0x0Fu, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 4, code = lead & 0x07u, smallest = 0x10000;
    } else {
        return kReplacement;
    }
    // Stops at the first byte that is no continuation, so that byte is decoded next as a lead of
    // its own; length is always at least 1, so the caller always moves forward.
    while (length < needed && pos + length < text.size() &&
           IsContinuation(static_cast<unsigned char>(text[pos + length]))) {
        code = (code << 6) | (static_cast<unsigned char>(text[pos + length]) & 0x3Fu);
        ++length;
    }
    // Cut short, written longer than needed, a surrogate or beyond Unicode.
    if (length < needed || code < smallest || code > 0x10FFFF || IsSurrogate(code)) return kReplacement;
    return code;
}

}  // namespace

std::string LowerAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = LowerAscii(c);
    return result;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string result;
    // There are never more code units than bytes, so reserving the byte count avoids regrowth.
    result.reserve(text.size());
    for (size_t pos = 0, length = 0; pos < text.size(); pos += length) {
        const char32_t code = DecodeUtf8(text, pos, length);
        if (code < 0x10000) {
            result.push_back(char16_t(code));
        } else {
            // Example: U+1F600 minus 0x10000 is 0xF600, which gives 0xD83D and 0xDE00.
            result.push_back(char16_t(0xD800 + ((code - 0x10000) >> 10)));
            result.push_back(char16_t(0xDC00 + ((code - 0x10000) & 0x3FF)));
        }
    }
    return result;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            AppendUtf8(result, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            AppendUtf8(result, IsSurrogate(unit) ? kReplacement : unit);
        }
    }
    return result;
}

}  // namespace script

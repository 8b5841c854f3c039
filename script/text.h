#pragma once

#include <string>
#include <string_view>

namespace script {

// Names and reserved words are matched without letter case; only ASCII
// letters make them.
// Inline: the lexer calls them for every word and digit it reads.
inline char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
std::string LowerAscii(std::string_view text);
inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

// Strings of the language are UTF-16, as Pascal's are: a Char is one code
// unit, Length counts code units and Chr takes 0..65535. The source and the
// argument a host procedure receives are UTF-8. A byte that is no part of a
// valid UTF-8 sequence, and a lone surrogate, become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace script

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace script {

enum class TokenKind : uint8_t {
    EndOfText, Identifier, Integer, Real, String,
    Plus, Minus, Star, Slash, Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual,
    LeftParen, RightParen, Comma, Semicolon, Colon, Assign, Period,
    // Reserved words.
    And, Begin, Const, Div, Else, End, If, Mod, Not, Or, Procedure, Shl, Shr, Then, Xor,
};

struct Token {
    TokenKind kind = TokenKind::EndOfText;
    int line = 1;
    int column = 1;
    std::string_view text;     // the token as written
    uint32_t integer = 0;      // Integer: the literal's 32 bits
    double real = 0;           // Real: the literal's value
    std::string string;        // String: the UTF-8 text between the quotes, quotes undoubled
};

// The token's spelling for messages, e.g. "':='" or "'END'" or "end of text".
std::string Describe(TokenKind kind);

// Cuts Pascal source into tokens, one at a time, so that nothing after the
// program's final "end." is ever read. Names and reserved words are matched
// without letter case; blanks, line breaks and comments ({...}, (*...*),
// //...) separate tokens. Errors are thrown as CompileFailure.
class Lexer {
public:
    explicit Lexer(std::string_view source) : source_(source) {}

    Token Next();

private:
    char Peek(size_t ahead = 0) const {
        return pos_ + ahead < source_.size() ? source_[pos_ + ahead] : '\0';
    }
    void Advance() {
        if (source_[pos_] == '\n') {
            ++line_;
            column_ = 1;
        } else {
            ++column_;
        }
        ++pos_;
    }
    void SkipBlanksAndComments();
    void SkipComment(std::string_view close, int line, int column);
    void ReadWord(Token& token);
    bool ReadDigits(int base, uint32_t& value);
    void SetInteger(Token& token, size_t start, bool fits, uint32_t value);
    void ReadNumber(Token& token);
    void ReadHexNumber(Token& token);
    void ReadString(Token& token);
    void ReadSymbol(Token& token);

    std::string_view source_;
    size_t pos_ = 0;
    int line_ = 1;
    int column_ = 1;
};

}  // namespace script

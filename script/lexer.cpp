/*
 * Turns source text into tokens on demand. Next skips blanks and the three comment forms, records
 * where the token starts, then picks a reader by its first character. Each reader moves pos_ past
 * the token and sets its kind and value. Only Advance moves the position, so line and column stay
 * in step with pos_, and every token and error carries the place where it began. Numbers are read
 * once as 32-bit digit runs; the lexer then keeps them as integers or hands the whole literal to
 * from_chars as a real. Errors go through Fail with the token's start position.
 */
#include "script/lexer.h"

#include "script/errors.h"
#include "script/text.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace script {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

struct ReservedWord {
    std::string_view name;
    TokenKind kind;
};

// Kept lowercase: ReadWord compares without case, and Describe upper-cases each letter by shifting
// it, which works only because every name here is lowercase letters.
constexpr std::array<ReservedWord, 15> kReservedWords{{
    {"and", TokenKind::And},   {"begin", TokenKind::Begin}, {"const", TokenKind::Const},
    {"div", TokenKind::Div},   {"else", TokenKind::Else},   {"end", TokenKind::End},
    {"if", TokenKind::If},     {"mod", TokenKind::Mod},     {"not", TokenKind::Not},
    {"or", TokenKind::Or},     {"procedure", TokenKind::Procedure},
    {"shl", TokenKind::Shl},   {"shr", TokenKind::Shr},     {"then", TokenKind::Then},
    {"xor", TokenKind::Xor},
}};

// Any longer word is an identifier, so ReadWord skips the table for it; this must grow if a longer
// reserved word is added.
constexpr size_t kLongestReservedWord = 9;  // "procedure"

}  // namespace

std::string Describe(TokenKind kind) {
    switch (kind) {
        case TokenKind::EndOfText: return "end of text";
        case TokenKind::Identifier: return "identifier";
        case TokenKind::Integer: return "integer constant";
        case TokenKind::Real: return "real constant";
        case TokenKind::String: return "string constant";
        case TokenKind::Plus: return "'+'";
        case TokenKind::Minus: return "'-'";
        case TokenKind::Star: return "'*'";
        case TokenKind::Slash: return "'/'";
        case TokenKind::Equal: return "'='";
        case TokenKind::NotEqual: return "'<>'";
        case TokenKind::Less: return "'<'";
        case TokenKind::LessEqual: return "'<='";
        case TokenKind::Greater: return "'>'";
        case TokenKind::GreaterEqual: return "'>='";
        case TokenKind::LeftParen: return "'('";
        case TokenKind::RightParen: return "')'";
        case TokenKind::Comma: return "','";
        case TokenKind::Semicolon: return "';'";
        case TokenKind::Colon: return "':'";
        case TokenKind::Assign: return "':='";
        case TokenKind::Period: return "'.'";
        default: break;
    }
    // Reserved words fall through the switch and are found in the table, e.g. TokenKind::Procedure
    // gives "'PROCEDURE'"; a kind in neither place gives "token".
    for (const ReservedWord& word : kReservedWords) {
        if (word.kind == kind) {
            std::string upper(word.name);
            for (char& c : upper) c = char(c - 'a' + 'A');
            return "'" + upper + "'";
        }
    }
    return "token";
}

// Called with the opener already consumed. Line and column are the opener's, so an unterminated
// comment is reported where it began, not at the end of text. Comments do not nest: the first
// closer ends the comment, so "{ a { b } c }" leaves " c }" to scan.
void Lexer::SkipComment(std::string_view close, int line, int column) {
    while (pos_ < source_.size()) {
        if (source_.substr(pos_, close.size()) == close) {
            for (size_t i = 0; i < close.size(); ++i) Advance();
            return;
        }
        Advance();
    }
    Fail(ErrorKind::UnterminatedComment, line, column, "Unterminated comment");
}

void Lexer::SkipBlanksAndComments() {
    while (pos_ < source_.size()) {
        const char c = source_[pos_];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
            Advance();
        } else if (c == '{') {
            const int line = line_, column = column_;
            Advance();
            SkipComment("}", line, column);
        } else if (c == '(' && Peek(1) == '*') {
            const int line = line_, column = column_;
            Advance();
            Advance();
            SkipComment("*)", line, column);
        } else if (c == '/' && Peek(1) == '/') {
            while (pos_ < source_.size() && source_[pos_] != '\n') Advance();
        } else {
            return;
        }
    }
}

// The position is taken after skipping, so line, column and text all start at the token's first
// character; at end of text the token's text stays empty.
Token Lexer::Next() {
    SkipBlanksAndComments();
    Token token;
    token.line = line_;
    token.column = column_;
    const size_t start = pos_;
    if (pos_ >= source_.size()) {
        token.kind = TokenKind::EndOfText;
        return token;
    }
    const char c = source_[pos_];
    if (IsLetter(c))
        ReadWord(token);
    else if (IsDigit(c))
        ReadNumber(token);
    else if (c == '$')
        ReadHexNumber(token);
    else if (c == '\'')
        ReadString(token);
    else
        ReadSymbol(token);
    // Covers the whole spelling whichever reader ran, e.g. "$1F", or 'it''s' with all its quotes,
    // while the value fields hold the decoded form.
    token.text = source_.substr(start, pos_ - start);
    return token;
}

void Lexer::ReadWord(Token& token) {
    const size_t start = pos_;
    while (IsLetter(Peek()) || IsDigit(Peek())) Advance();
    const std::string_view word = source_.substr(start, pos_ - start);
    token.kind = TokenKind::Identifier;
    if (word.size() > kLongestReservedWord) return;
    for (const ReservedWord& reserved : kReservedWords) {
        // "Begin", "BEGIN" and "begin" all give TokenKind::Begin; an identifier's text keeps its
        // case here.
        if (EqualsIgnoringCase(word, reserved.name)) {
            token.kind = reserved.kind;
            break;
        }
    }
}

// Reads a run of digits of the base (10 or 16) into `value`; false when the
// number needs more than 32 bits.
bool Lexer::ReadDigits(int base, uint32_t& value) {
    // Summed in 64 bits so that one more digit on a value up to 0xFFFFFFFF cannot overflow: the
    // most is 0xFFFFFFFF*16+15.
    uint64_t number = 0;
    bool fits = true;
    for (;; Advance()) {
        // Peek gives '\0' at end of text, which is no digit, so the loop ends there; lowering lets
        // "$ff" and "$FF" read alike.
        const char c = LowerAscii(Peek());
        int digit;
        if (IsDigit(c))
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            break;
        number = number * uint64_t(base) + uint64_t(digit);
        // Clamping keeps that bound however many digits follow. E.g. 4294967296 sets fits to
        // false, and the loop still consumes any remaining digits so the literal stays one token.
        if (number > 0xFFFFFFFFu) {
            fits = false;
            number = 0xFFFFFFFFu;
        }
    }
    value = uint32_t(number);
    return fits;
}

// Integer literals take 32 bits: values up to $FFFFFFFF (4294967295) are
// accepted and read as signed, so $FFFFFFFF is -1 and 2147483648 is
// -2147483648, which also makes -2147483648 come out right.
void Lexer::SetInteger(Token& token, size_t start, bool fits, uint32_t value) {
    // The message quotes the literal from its first character, '$' included, through its last
    // digit.
    if (!fits)
        Fail(ErrorKind::InvalidNumber, token.line, token.column,
             "Integer constant too large: " + std::string(source_.substr(start, pos_ - start)));
    token.kind = TokenKind::Integer;
    token.integer = value;
}

void Lexer::ReadNumber(Token& token) {
    const size_t start = pos_;
    uint32_t value;
    const bool fits = ReadDigits(10, value);
    bool isReal = false;
    // A period counts as a decimal point only with a digit after it, so in "1..2" the integer 1
    // ends before the first period.
    if (Peek() == '.' && IsDigit(Peek(1))) {
        isReal = true;
        Advance();
        while (IsDigit(Peek())) Advance();
    }
    // An exponent counts only with a digit after the e or its sign, so "2e" reads as 2 followed by
    // the identifier e.
    if ((Peek() == 'e' || Peek() == 'E') &&
        (IsDigit(Peek(1)) || ((Peek(1) == '+' || Peek(1) == '-') && IsDigit(Peek(2))))) {
        isReal = true;
        Advance();
        if (Peek() == '+' || Peek() == '-') Advance();
        while (IsDigit(Peek())) Advance();
    }
    // Overflow of the integer part matters only when the literal stays an integer; "99999999999.5"
    // goes to from_chars, which reads the whole text again.
    if (!isReal) return SetInteger(token, start, fits, value);
    const std::string_view text = source_.substr(start, pos_ - start);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), token.real);
    // This also rejects values outside the double range, such as 1e999, which from_chars reports
    // as out of range.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        Fail(ErrorKind::InvalidNumber, token.line, token.column,
             "Real constant out of range: " + std::string(text));
    token.kind = TokenKind::Real;
}

void Lexer::ReadHexNumber(Token& token) {
    const size_t start = pos_;
    Advance();  // '$'
    // A bare "$" or "$G" fails here instead of giving an integer with no digits.
    if (!IsHexDigit(Peek()))
        Fail(ErrorKind::InvalidNumber, token.line, token.column,
             "Hexadecimal digits expected after '$'");
    uint32_t value;
    const bool fits = ReadDigits(16, value);
    SetInteger(token, start, fits, value);
}

void Lexer::ReadString(Token& token) {
    Advance();  // opening quote
    for (;;) {
        const char c = Peek();
        // Peek returns '\0' at end of text, so the position is tested first. A line break inside
        // the quotes also ends the literal with an error, reported at the opening quote.
        if (pos_ >= source_.size() || c == '\n' || c == '\r')
            Fail(ErrorKind::UnterminatedString, token.line, token.column, "Unterminated string");
        Advance();
        // A quote ends the literal unless another quote follows it: 'it''s' gives it's, and ''
        // gives the empty string.
        if (c == '\'') {
            if (Peek() != '\'') break;
            Advance();  // a doubled quote stands for one
        }
        // Bytes are kept as written, so non-ASCII text is still UTF-8 at this point.
        token.string.push_back(c);
    }
    token.kind = TokenKind::String;
}

void Lexer::ReadSymbol(Token& token) {
    const char c = Peek();
    const char next = Peek(1);
    auto take = [&](TokenKind kind, int length) {
        for (int i = 0; i < length; ++i) Advance();
        token.kind = kind;
    };
    switch (c) {
        case '+': return take(TokenKind::Plus, 1);
        case '-': return take(TokenKind::Minus, 1);
        case '*': return take(TokenKind::Star, 1);
        case '/': return take(TokenKind::Slash, 1);
        case '=': return take(TokenKind::Equal, 1);
        case '(': return take(TokenKind::LeftParen, 1);
        case ')': return take(TokenKind::RightParen, 1);
        case ',': return take(TokenKind::Comma, 1);
        case ';': return take(TokenKind::Semicolon, 1);
        case '.': return take(TokenKind::Period, 1);
        // Two-character symbols are tried before one-character ones, so ":=", "<>", "<=" and ">="
        // are never split in two.
        case ':': return next == '=' ? take(TokenKind::Assign, 2) : take(TokenKind::Colon, 1);
        case '<':
            if (next == '>') return take(TokenKind::NotEqual, 2);
            return next == '=' ? take(TokenKind::LessEqual, 2) : take(TokenKind::Less, 1);
        case '>':
            return next == '=' ? take(TokenKind::GreaterEqual, 2) : take(TokenKind::Greater, 1);
        default: break;
    }
    // A byte that fits no form is shown as two hex digits, e.g. '#' gives "$23"; eight bytes hold
    // the "$", two digits and the terminator.
    char hex[8];
    std::snprintf(hex, sizeof hex, "$%02X", unsigned(static_cast<unsigned char>(c)));
    Fail(ErrorKind::IllegalCharacter, token.line, token.column,
         std::string("Illegal character in input (") + hex + ")");
}

}  // namespace script

/*
 * Parses the two declaration forms a host may register by taking lexer tokens in a fixed sequence,
 * and returns the declared name lower-cased. Any token out of place, including anything after the
 * final semicolon, and any lexer error become std::invalid_argument quoting the whole declaration.
 */
#include "script/declarations.h"

#include "script/errors.h"
#include "script/lexer.h"
#include "script/text.h"

#include <stdexcept>

namespace script {

namespace {

// Walks the tokens of one declaration; anything unexpected rejects the
// whole declaration with std::invalid_argument.
class DeclarationReader {
public:
    DeclarationReader(std::string_view declaration, const char* what)
        : declaration_(declaration), what_(what), lexer_(declaration) {
        // Loads the first token so that Take can inspect token_ at once.
        Advance();
    }

    std::string_view Take(TokenKind kind) {
        if (token_.kind != kind) Reject();
        const std::string_view text = token_.text;
        Advance();
        return text;
    }

    std::string TakeName() { return LowerAscii(Take(TokenKind::Identifier)); }

    // The word is compared lower-cased, so "Integer" and "STRING" are accepted.
    void TakeWord(std::string_view lowerWord) {
        if (TakeName() != lowerWord) Reject();
    }

    void Skip(TokenKind kind) {
        if (token_.kind == kind) Advance();
    }

private:
    void Advance() {
        // A lexer CompileFailure becomes std::invalid_argument, so a malformed registration stays
        // a host mistake and never turns into a program error.
        try {
            token_ = lexer_.Next();
        } catch (const CompileFailure&) {
            Reject();
        }
    }

    [[noreturn]] void Reject() const {
        throw std::invalid_argument(std::string("Not ") + what_ + ": \"" + std::string(declaration_) + "\"");
    }

    // A view of the caller's text, valid because the reader lives only for one parse call.
    std::string_view declaration_;
    const char* what_;
    Lexer lexer_;
    Token token_;
};

}  // namespace

std::string ParseIntegerVariableDeclaration(std::string_view declaration) {
    DeclarationReader reader(declaration, "an integer variable declaration");
    std::string name = reader.TakeName();
    reader.Take(TokenKind::Colon);
    reader.TakeWord("integer");
    reader.Take(TokenKind::Semicolon);
    reader.Take(TokenKind::EndOfText);
    return name;
}

std::string ParseStringProcedureHeader(std::string_view header) {
    DeclarationReader reader(header, "a procedure header with one string parameter");
    reader.Take(TokenKind::Procedure);
    std::string name = reader.TakeName();
    reader.Take(TokenKind::LeftParen);
    reader.Skip(TokenKind::Const);
    // The parameter's name is required but discarded.
    reader.TakeName();
    reader.Take(TokenKind::Colon);
    reader.TakeWord("string");
    reader.Take(TokenKind::RightParen);
    reader.Take(TokenKind::Semicolon);
    reader.Take(TokenKind::EndOfText);
    return name;
}

}  // namespace script

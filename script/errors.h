#pragma once

#include <stdexcept>
#include <string>

namespace script {

// What went wrong in a compile.
enum class ErrorKind {
    IllegalCharacter,      // a character that starts no token
    UnterminatedString,    // a quoted string without its closing quote on the line
    UnterminatedComment,   // a comment without its closing bracket
    InvalidNumber,         // a number that does not fit or is malformed
    Syntax,                // a token where the grammar expects another
    UndeclaredIdentifier,  // a name that is neither registered nor built in
    IncompatibleTypes,     // operands or an assignment of the wrong types
    NotAssignable,         // the left side of ":=" is no variable
    InvalidCall,           // a routine called with the wrong arguments or in the wrong place
    NestingTooDeep,        // nesting or an expression beyond the fixed limit
    NoProgram,             // nothing to compile
};

// One compile error: its kind, where it is in the module (1-based line and
// column) and a message for people.
struct ScriptError {
    ErrorKind kind;
    int line = 0;
    int column = 0;
    std::string message;

    std::string ToString() const;
};

// A fault while a compiled program runs (division by zero, a real result
// out of range). The host sees it as an ordinary exception.
class ScriptRuntimeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Thrown inside the compiler's stages at the first error; the compiler turns
// it into a false result and an error record.
struct CompileFailure {
    ScriptError error;
};

[[noreturn]] void Fail(ErrorKind kind, int line, int column, std::string message);

// Throws the run-time error for a value beyond the range of its type: Round
// of a real beyond Integer, Chr beyond Char, Succ of a type's last value.
void RangeCheck(bool inRange);

}  // namespace script

/*
 * Formats compile errors as "Line L, column C: message", raises them as CompileFailure, and raises
 * the run-time range error.
 */
#include "script/errors.h"

namespace script {

std::string ScriptError::ToString() const {
    return "Line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

void Fail(ErrorKind kind, int line, int column, std::string message) {
    throw CompileFailure{ScriptError{kind, line, column, std::move(message)}};
}

void RangeCheck(bool inRange) {
    if (!inRange) throw ScriptRuntimeError("Range check error");
}

}  // namespace script

#pragma once

#include <string>
#include <string_view>

namespace script {

// Reads the declarations that the host registers and returns the declared
// name in lower case. Throws std::invalid_argument for a declaration that is
// malformed or of a kind the engine cannot bind.

// "name: integer;" (host storage is a 32-bit integer).
std::string ParseIntegerVariableDeclaration(std::string_view declaration);

// "procedure Name(const Msg: string);" (one string parameter, "const" optional).
std::string ParseStringProcedureHeader(std::string_view header);

}  // namespace script

#pragma once

#include "script/ast.h"
#include "script/lexer.h"

#include <string_view>

namespace script {

// Builds the tree of a program:
//   program   = "begin" statements "end" "."      (text after "end." is ignored)
//   statements= statement { ";" statement }
//   statement = [ name ":=" expression | name [ "(" arguments ")" ]
//               | "begin" statements "end" | "if" expression "then" statement [ "else" statement ] ]
//   expression= simple { ("=" | "<>" | "<" | "<=" | ">" | ">=") simple }
//   simple    = term { ("+" | "-" | "or" | "xor") term }
//   term      = factor { ("*" | "/" | "div" | "mod" | "and" | "shl" | "shr") factor }
//   factor    = number | string | name [ "(" arguments ")" ] | "(" expression ")"
//               | ("not" | "-" | "+") factor
// Throws CompileFailure at the first error.
void ParseProgram(std::string_view source, Tree& tree);

}  // namespace script

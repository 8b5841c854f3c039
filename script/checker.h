#pragma once

#include "script/ast.h"
#include "script/bindings.h"

namespace script {

// Resolves every name of a parsed program against the host's bindings and
// the built-ins, gives every expression its type, puts in the implicit
// conversions (Integer to Real, Char to string) and rejects what Pascal
// rejects: an undeclared name, operands of the wrong types, a real assigned
// to an integer, a condition that is not Boolean, a call with the wrong
// arguments. Throws CompileFailure at the first error.
void CheckProgram(Tree& tree, const Bindings& bindings);

}  // namespace script

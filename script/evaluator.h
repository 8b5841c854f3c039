#pragma once

#include "script/ast.h"
#include "script/bindings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace script {

// A checked program with everything it needs to run: its tree, the host
// integers it reads and writes, and the host procedures it calls.
struct CompiledCode {
    Tree tree;
    std::vector<int32_t*> variables;
    std::vector<StringProcedure> procedures;
    bool completeBooleanEval = false;  // false: "and"/"or" stop once the result is known
};

// Runs the program once. Faults of the program (division by zero, a real
// result out of range) are thrown as ScriptRuntimeError; what a host
// procedure throws passes through unchanged. The run keeps its state on the
// stack, so a host procedure may compile and run other programs meanwhile.
void Execute(const CompiledCode& code);

}  // namespace script

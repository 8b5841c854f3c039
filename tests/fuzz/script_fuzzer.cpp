// Any text, whether as a formula between "rez:=" and ";" or as a whole
// program, either compiles or fails with one error; a compiled program runs
// to its end or stops with a ScriptRuntimeError. Nothing else may happen:
// no crash, no other exception, no hang, no leak.
#include "../script/formula_rig.h"

#include "script/errors.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void CompileAndRun(FormulaRig& rig, bool compiled, size_t sourceSize) {
    if (!compiled) {
        Check(rig.compiler.Errors().size() == 1 && !rig.program.Compiled());
        return;
    }
    Check(rig.compiler.Errors().empty());
    try {
        rig.Run();
    } catch (const script::ScriptRuntimeError&) {
    }
    // Without loops a program cannot show more than its source can build.
    size_t shown = 0;
    for (const std::string& message : rig.messages) shown += message.size();
    Check(shown <= sourceSize * sourceSize + 64);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    FormulaRig formula;
    CompileAndRun(formula, formula.Compile(text), size + 16);
    FormulaRig program;
    CompileAndRun(program, program.CompileLines({text}), size);
    return 0;
}

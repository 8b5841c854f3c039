#include "script/program.h"

#include "script/errors.h"
#include "script/evaluator.h"

TPaxProgram::TPaxProgram() = default;
TPaxProgram::~TPaxProgram() = default;

void TPaxProgram::Run() const {
    if (!code_) throw script::ScriptRuntimeError("The program is not compiled");
    // Holds the code through the run even if a host procedure compiles into
    // this program meanwhile.
    const std::shared_ptr<const script::CompiledCode> code = code_;
    script::Execute(*code);
}

#pragma once

#include <memory>

namespace script {
struct CompiledCode;
}

// A compiled program, filled by TPaxCompiler::Compile.
class TPaxProgram {
public:
    TPaxProgram();
    ~TPaxProgram();
    TPaxProgram(const TPaxProgram&) = delete;
    TPaxProgram& operator=(const TPaxProgram&) = delete;

    // True once a compile into this program has succeeded.
    bool Compiled() const { return code_ != nullptr; }

    // Runs the program to its end. It reads and writes the bound host
    // integers in place and calls the bound host procedures. Throws
    // script::ScriptRuntimeError for a fault of the program (division by
    // zero) and when nothing has been compiled; what a host procedure throws
    // passes through.
    void Run() const;

private:
    friend class TPaxCompiler;
    std::shared_ptr<const script::CompiledCode> code_;
};

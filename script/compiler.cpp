/*
 * Collects the host's registrations and one module's source, then builds a shared CompiledCode
 * that the TPaxProgram keeps. The Register and Add methods validate at once and throw
 * std::invalid_argument. Compile parses the accumulated text and checks it against the bindings,
 * and only then copies the bound addresses and procedure bodies into the code. A compile failure
 * is caught and recorded rather than thrown, so host mistakes and program mistakes reach the
 * caller by different paths.
 */
#include "script/compiler.h"

#include "script/builtins.h"
#include "script/checker.h"
#include "script/declarations.h"
#include "script/evaluator.h"
#include "script/language.h"
#include "script/parser.h"
#include "script/program.h"
#include "script/text.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

TPaxCompiler::TPaxCompiler() = default;
TPaxCompiler::~TPaxCompiler() = default;

void TPaxCompiler::Reset() {
    language_ = nullptr;
    bindings_ = {};
    moduleName_.clear();
    hasModule_ = false;
    source_.clear();
    errors_.clear();
}

void TPaxCompiler::RegisterLanguage(TPaxPascalLanguage& language) { language_ = &language; }

void TPaxCompiler::RequireGlobalLevel(int level) const {
    if (level != 0) throw std::invalid_argument("Only level 0 (global) registrations are supported");
}

// Names arrive lower-cased from the declaration parsers, so "Count" and "COUNT" collide. A name
// for which IsPredefinedName holds is refused as well.
void TPaxCompiler::RequireNewName(const std::string& name) const {
    if (bindings_.FindVariable(name) >= 0 || bindings_.FindProcedure(name) >= 0 ||
        script::IsPredefinedName(name))
        throw std::invalid_argument("Name already declared: '" + name + "'");
}

void TPaxCompiler::RegisterHeader(int level, const std::string& header,
                                  script::StringProcedure procedure) {
    RequireGlobalLevel(level);
    std::string name = script::ParseStringProcedureHeader(header);
    RequireNewName(name);
    if (!procedure) throw std::invalid_argument("No procedure bound to '" + name + "'");
    bindings_.procedures.push_back({std::move(name), std::move(procedure)});
}

void TPaxCompiler::RegisterVariable(int level, const std::string& declaration, int32_t* address) {
    RequireGlobalLevel(level);
    std::string name = script::ParseIntegerVariableDeclaration(declaration);
    RequireNewName(name);
    if (!address) throw std::invalid_argument("No storage bound to '" + name + "'");
    bindings_.variables.push_back({std::move(name), address});
}

void TPaxCompiler::AddModule(const std::string& name, const std::string& languageName) {
    if (!language_ || !script::EqualsIgnoringCase(languageName, language_->GetLanguageName()))
        throw std::invalid_argument("Unknown language: '" + languageName + "'");
    // A second AddModule fails even with the same name; only Reset allows another module.
    if (hasModule_) throw std::invalid_argument("A program has one module; '" + moduleName_ + "' exists");
    moduleName_ = name;
    hasModule_ = true;
}

void TPaxCompiler::AddCode(const std::string& moduleName, const std::string& line) {
    if (!hasModule_ || !script::EqualsIgnoringCase(moduleName, moduleName_))
        throw std::invalid_argument("Unknown module: '" + moduleName + "'");
    // Each line gets its own newline, so lines passed without one stay separate for the parser.
    source_ += line;
    source_ += '\n';
}

bool TPaxCompiler::Compile(TPaxProgram& program) {
    errors_.clear();
    // Cleared before anything can fail, so a failed Compile never leaves the program holding an
    // earlier compile's code.
    program.code_.reset();
    auto code = std::make_shared<script::CompiledCode>();
    try {
        if (!hasModule_) script::Fail(script::ErrorKind::NoProgram, 0, 0, "No module to compile");
        // About one node per two characters of source, reserved up front so
        // that short programs are built without growing the arrays.
        code->tree.nodes.reserve(std::min<size_t>(source_.size() / 2 + 8, 4096));
        script::ParseProgram(source_, code->tree);
        script::CheckProgram(code->tree, bindings_);
    } catch (const script::CompileFailure& failure) {
        // Only one error is ever recorded, because each stage throws at its first error.
        errors_.push_back(failure.error);
        return false;
    }
    // Copied in registration order, which is the order in which the evaluator indexes
    // code.variables and code.procedures by a node's ref.
    code->variables.reserve(bindings_.variables.size());
    code->procedures.reserve(bindings_.procedures.size());
    for (const script::HostVariable& variable : bindings_.variables)
        code->variables.push_back(variable.address);
    for (const script::HostProcedure& procedure : bindings_.procedures)
        code->procedures.push_back(procedure.body);
    // With no registered language, and and or short-circuit.
    code->completeBooleanEval = language_ && language_->CompleteBooleanEval;
    program.code_ = std::move(code);
    return true;
}

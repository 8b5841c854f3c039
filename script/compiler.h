#pragma once

#include "script/bindings.h"
#include "script/errors.h"

#include <cstdint>
#include <string>
#include <vector>

class TPaxPascalLanguage;
class TPaxProgram;

// Compiles a Pascal program over host variables and procedures into a
// TPaxProgram. Use: register the language, the host procedures and
// variables; add a module of that language and its code lines; Compile.
// Mistakes of the host (a malformed declaration, an unknown module or
// language, a level other than 0) throw std::invalid_argument; mistakes of
// the program only make Compile return false and are listed in Errors().
class TPaxCompiler {
public:
    TPaxCompiler();
    ~TPaxCompiler();
    TPaxCompiler(const TPaxCompiler&) = delete;
    TPaxCompiler& operator=(const TPaxCompiler&) = delete;

    // Forgets the language, the registrations, the modules and the errors.
    void Reset();

    // The language must outlive the compiles that use it.
    void RegisterLanguage(TPaxPascalLanguage& language);

    // Binds a procedure with one string parameter, declared by a header
    // such as "procedure ShowMessage(const Msg: string);". Level 0 is the
    // global level, the only one there is.
    void RegisterHeader(int level, const std::string& header, script::StringProcedure procedure);

    // Binds an integer variable declared as "name:integer;" to the host's
    // own storage: the program reads and writes *address at the moment it runs.
    void RegisterVariable(int level, const std::string& declaration, int32_t* address);

    // Adds the one module of the program, in the language of that name.
    void AddModule(const std::string& name, const std::string& languageName);

    // Appends a line of source to the module.
    void AddCode(const std::string& moduleName, const std::string& line);

    // Compiles the module into the program; true on success. On failure the
    // program holds nothing and Errors() says what and where.
    bool Compile(TPaxProgram& program);

    const std::vector<script::ScriptError>& Errors() const { return errors_; }

private:
    void RequireGlobalLevel(int level) const;
    void RequireNewName(const std::string& name) const;

    TPaxPascalLanguage* language_ = nullptr;
    script::Bindings bindings_;
    std::string moduleName_;
    bool hasModule_ = false;
    std::string source_;
    std::vector<script::ScriptError> errors_;
};

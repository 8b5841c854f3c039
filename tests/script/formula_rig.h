#pragma once

#include "script/compiler.h"
#include "script/language.h"
#include "script/program.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// A formula's program set up the way the animation window sets it up: the
// language, ShowMessage and the five integers registered, and the three lines
// around the text. ShowMessage records its texts together with the value rez
// had at that moment. Shared by the engine's tests, its benchmark and its
// fuzzer.
struct FormulaRig {
    int32_t rez = 0;
    int32_t maxtop = 1080;
    int32_t maxleft = 1920;
    int32_t width = 200;
    int32_t height = 160;
    std::vector<std::string> messages;
    std::vector<int32_t> rezAtMessage;
    std::function<void()> onMessage;  // runs inside ShowMessage when set

    TPaxPascalLanguage language;
    TPaxCompiler compiler;
    TPaxProgram program;

    bool Compile(const std::string& formula) {
        return CompileLines({"begin", "rez:=" + formula + ";", "end."});
    }

    bool CompileLines(std::initializer_list<std::string> lines) {
        compiler.Reset();
        compiler.RegisterLanguage(language);
        compiler.RegisterHeader(0, "procedure ShowMessage(const Msg: string);",
                                [this](const std::string& text) {
                                    messages.push_back(text);
                                    rezAtMessage.push_back(rez);
                                    if (onMessage) onMessage();
                                });
        compiler.RegisterVariable(0, "rez:integer;", &rez);
        compiler.RegisterVariable(0, "maxtop:integer;", &maxtop);
        compiler.RegisterVariable(0, "maxleft:integer;", &maxleft);
        compiler.RegisterVariable(0, "width:integer;", &width);
        compiler.RegisterVariable(0, "height:integer;", &height);
        compiler.AddModule("main", language.GetLanguageName());
        for (const std::string& line : lines) compiler.AddCode("main", line);
        return compiler.Compile(program);
    }

    int32_t Run() {
        program.Run();
        return rez;
    }
};

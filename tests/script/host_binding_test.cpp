/*
 * Checks how compiled formulas meet the host. It covers registered integers read and written at
 * each run, texts passed to ShowMessage, host exceptions passing through and programs run inside a
 * host call. It also covers complete boolean evaluation and the compiler refusing malformed
 * registrations.
 */
#include "formula_rig.h"

#include "script/errors.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(HostBinding, ProgramReadsAndWritesHostIntegersWhenItRuns) {
    FormulaRig rig;
    ASSERT_TRUE(rig.Compile("maxleft-width; maxtop := maxtop + 1"));
    EXPECT_EQ(rig.Run(), 1720);
    EXPECT_EQ(rig.maxtop, 1081);
    // The compiled program holds the places, not the values of the compile.
    rig.maxleft = 1280;
    rig.width = 100;
    EXPECT_EQ(rig.Run(), 1180);
    EXPECT_EQ(rig.maxtop, 1082);
}

TEST(HostBinding, ShowMessageRunsAfterRezIsAssigned) {
    FormulaRig rig;
    rig.rez = 99;
    ASSERT_TRUE(rig.Compile("0; ShowMessage('here')"));
    EXPECT_EQ(rig.Run(), 0);
    ASSERT_EQ(rig.messages, std::vector<std::string>{"here"});
    // rez was 99 before the run, so recording 0 shows the assignment happened before the call.
    EXPECT_EQ(rig.rezAtMessage, std::vector<int32_t>{0});
}

TEST(HostBinding, ShowMessageTakesAnyTextExpression) {
    FormulaRig rig;
    ASSERT_TRUE(rig.Compile("1; ShowMessage('it''s ' + IntToStr(maxleft)); ShowMessage('x'); "
                            "ShowMessage(Chr(65) + ''); ShowMessage('Размер'); "
                            "ShowMessage(Chr(200) + Chr(1056) + Chr($D83D) + Chr($DE00)); ShowMessage(Chr($D800))"));
    rig.Run();
    // A doubled quote stands for one quote. Chr of a high and then a low surrogate joins into one
    // character, while a lone surrogate arrives as the replacement character.
    EXPECT_EQ(rig.messages, (std::vector<std::string>{"it's 1920", "x", "A", "Размер", "ÈР😀", "\uFFFD"}));
}

TEST(HostBinding, ExceptionOfHostProcedurePassesThroughAndProgramStaysUsable) {
    int32_t rez = 0;
    int calls = 0;
    TPaxPascalLanguage language;
    TPaxCompiler compiler;
    TPaxProgram program;
    compiler.RegisterLanguage(language);
    compiler.RegisterHeader(0, "procedure Fail(Msg: String);", [&](const std::string& text) {
        if (++calls == 1) throw std::runtime_error(text);
    });
    compiler.RegisterVariable(0, "Rez: Integer;", &rez);
    // The names differ only in case (Fail, Rez, Main), so identifiers and module names match
    // without regard to case.
    compiler.AddModule("Main", "pascal");
    compiler.AddCode("main", "begin rez := 1; fail('boom'); rez := 2 end.");
    ASSERT_TRUE(compiler.Compile(program));
    // The first call throws after rez := 1, so rez := 2 never runs; on the second run the call
    // returns and the program completes.
    EXPECT_THROW(program.Run(), std::runtime_error);
    EXPECT_EQ(rez, 1);
    program.Run();
    EXPECT_EQ(rez, 2);
}

// A message box runs a nested event loop in which another formula may be
// evaluated; that evaluation has its own compiler and program.
TEST(HostBinding, ProgramsMayRunInsideAHostProcedure) {
    FormulaRig outer;
    FormulaRig inner;
    int32_t innerResult = 0;
    outer.onMessage = [&] {
        ASSERT_TRUE(inner.Compile("maxleft-width"));
        innerResult = inner.Run();
    };
    ASSERT_TRUE(outer.Compile("maxtop-height; ShowMessage('x'); rez := rez + 1"));
    // maxtop - height = 1080 - 160 = 920, plus one after the message gives 921; the inner run
    // inside the message yields 1720.
    EXPECT_EQ(outer.Run(), 921);
    EXPECT_EQ(innerResult, 1720);
}

TEST(HostBinding, CompleteBooleanEvalEvaluatesBothOperands) {
    FormulaRig rig;
    rig.language.CompleteBooleanEval = true;
    // Short-circuit evaluation of false and ... would skip the division by zero; complete
    // evaluation runs it, and it raises.
    ASSERT_TRUE(rig.Compile("Ord(false and (1 div 0 = 0))"));
    EXPECT_THROW(rig.Run(), script::ScriptRuntimeError);
}

TEST(HostBinding, FailedCompileLeavesNothingToRun) {
    FormulaRig rig;
    EXPECT_THROW(rig.program.Run(), script::ScriptRuntimeError);
    ASSERT_TRUE(rig.Compile("1"));
    // The failed compile also discards the program of the earlier successful one.
    ASSERT_FALSE(rig.Compile("1+"));
    EXPECT_FALSE(rig.program.Compiled());
    EXPECT_THROW(rig.program.Run(), script::ScriptRuntimeError);
}

TEST(HostBinding, MistakesOfTheHostAreRefused) {
    int32_t value = 0;
    TPaxPascalLanguage language;
    TPaxCompiler compiler;
    const auto show = [](const std::string&) {};
    // Each refusal below throws std::invalid_argument. A language must come first, the first
    // argument must be 0 and the declared type must fit the pointer. Declarations end in ';', and
    // pointers and handlers are not null. Names must not clash, in any case, with Abs or an
    // earlier name, and code needs its one module.
    EXPECT_THROW(compiler.AddModule("main", "Pascal"), std::invalid_argument);  // no language yet
    compiler.RegisterLanguage(language);
    EXPECT_THROW(compiler.RegisterVariable(1, "a:integer;", &value), std::invalid_argument);
    EXPECT_THROW(compiler.RegisterVariable(0, "a:real;", &value), std::invalid_argument);
    EXPECT_THROW(compiler.RegisterVariable(0, "a:integer", &value), std::invalid_argument);
    EXPECT_THROW(compiler.RegisterVariable(0, "a:integer;", nullptr), std::invalid_argument);
    EXPECT_THROW(compiler.RegisterVariable(0, "abs:integer;", &value), std::invalid_argument);
    EXPECT_THROW(compiler.RegisterHeader(0, "procedure P(A: Integer);", show), std::invalid_argument);
    EXPECT_THROW(compiler.RegisterHeader(0, "procedure P(const A: string)", show), std::invalid_argument);
    EXPECT_THROW(compiler.RegisterHeader(0, "procedure P(const A: string);", nullptr),
                 std::invalid_argument);
    compiler.RegisterVariable(0, "a:integer;", &value);
    EXPECT_THROW(compiler.RegisterVariable(0, "A:integer;", &value), std::invalid_argument);
    EXPECT_THROW(compiler.RegisterHeader(0, "procedure a(const M: string);", show), std::invalid_argument);
    EXPECT_THROW(compiler.AddModule("main", "Basic"), std::invalid_argument);
    EXPECT_THROW(compiler.AddCode("main", "begin end."), std::invalid_argument);
    compiler.AddModule("main", "Pascal");
    EXPECT_THROW(compiler.AddModule("second", "Pascal"), std::invalid_argument);
    EXPECT_THROW(compiler.AddCode("other", "begin end."), std::invalid_argument);
}

}  // namespace

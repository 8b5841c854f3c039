/*
 * Checks the compiler's errors: each bad source reports one error with its kind, line, column and
 * message, nesting to the tested depths compiles and runs, and very deep nesting of any construct
 * fails with NestingTooDeep instead of running out of stack.
 */
#include "formula_rig.h"

#include "script/errors.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using script::ErrorKind;

// Compiles a whole program over the formula variables; returns its one error.
script::ScriptError CompileError(const std::string& source) {
    // Unlike FormulaRig::Compile, the source is the whole module and is not wrapped in begin and
    // rez:= lines, so the reported positions are those of the source itself.
    FormulaRig rig;
    rig.compiler.RegisterLanguage(rig.language);
    rig.compiler.RegisterVariable(0, "rez:integer;", &rig.rez);
    rig.compiler.AddModule("main", "Pascal");
    rig.compiler.AddCode("main", source);
    EXPECT_FALSE(rig.compiler.Compile(rig.program)) << source;
    EXPECT_EQ(rig.compiler.Errors().size(), 1u);
    // With no error at all the check above has already failed, and a NoProgram error is returned
    // so that an empty list is never indexed.
    return rig.compiler.Errors().empty() ? script::ScriptError{ErrorKind::NoProgram}
                                         : rig.compiler.Errors()[0];
}

std::string Repeat(const std::string& text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) result += text;
    return result;
}

TEST(CompileError, CarriesKindLineAndColumn) {
    struct Case {
        std::string source;
        ErrorKind kind;
        int line, column;
        std::string message;
    };
    const Case cases[] = {
        {"begin\nrez:=1+;\nend.", ErrorKind::Syntax, 2, 8, "Expression expected but ';' found"},
        {"begin\n  rez := maxright;\nend.", ErrorKind::UndeclaredIdentifier, 2, 10,
         "Undeclared identifier: 'maxright'"},
        {"begin\nrez:=1/2;\nend.", ErrorKind::IncompatibleTypes, 2, 7,
         "Incompatible types: 'Integer' and 'Real'"},
        {"begin rez := 1 end", ErrorKind::Syntax, 2, 1, "'.' expected but end of text found"},
        {"rez := 1.", ErrorKind::Syntax, 1, 1, "'BEGIN' expected but identifier found"},
        {"", ErrorKind::NoProgram, 2, 1, "The program is empty"},
        {"begin\n\n  rez := 'abc\nend.", ErrorKind::UnterminatedString, 3, 10, "Unterminated string"},
    };
    for (const Case& c : cases) {
        const script::ScriptError error = CompileError(c.source);
        EXPECT_EQ(int(error.kind), int(c.kind)) << c.source;
        EXPECT_EQ(error.line, c.line) << c.source;
        EXPECT_EQ(error.column, c.column) << c.source;
        EXPECT_EQ(error.message, c.message) << c.source;
    }
}

TEST(CompileError, NestingWithinTheLimitCompiles) {
    FormulaRig rig;
    // The 150 unary minuses cancel in pairs, so this is maxleft - width = 1920 - 200 = 1720.
    ASSERT_TRUE(rig.Compile(Repeat("(", 150) + "maxleft" + Repeat(")", 150) + " - " +
                            Repeat("-", 150) + "width"));
    EXPECT_EQ(rig.Run(), 1720);
    ASSERT_TRUE(rig.Compile("0" + Repeat("+1", 900)));
    EXPECT_EQ(rig.Run(), 900);
    ASSERT_TRUE(rig.Compile("0; " + Repeat("begin ", 150) + "rez := 5" + Repeat(" end", 150)));
    EXPECT_EQ(rig.Run(), 5);
}

// However deep the input nests, the compile fails cleanly instead of
// exhausting the stack of the compiler or of the running program.
TEST(CompileError, NestingBeyondTheLimitFailsToCompile) {
    const int deep = 100000;
    const std::string formulas[] = {
        Repeat("(", deep) + "1" + Repeat(")", deep),
        Repeat("(", deep),
        Repeat("-", deep) + "1",
        Repeat("not ", deep) + "0",
        "1" + Repeat("+1", deep),
        "0; " + Repeat("begin ", deep) + Repeat(" end", deep),
        "0; " + Repeat("if true then ", deep) + "rez := 1",
        Repeat("Abs(", deep) + "1" + Repeat(")", deep),
    };
    for (const std::string& formula : formulas) {
        FormulaRig rig;
        // Each formula gets a fresh rig, and failure messages show only its first 40 characters.
        ASSERT_FALSE(rig.Compile(formula)) << formula.substr(0, 40);
        EXPECT_EQ(int(rig.compiler.Errors().at(0).kind), int(ErrorKind::NestingTooDeep))
            << formula.substr(0, 40);
    }
}

TEST(CompileError, LongStatementListsAreNoNesting) {
    FormulaRig rig;
    // The 20000 statements follow one another at a single level, so no nesting limit applies; rez
    // starts at 0 and ends at 20000.
    ASSERT_TRUE(rig.Compile("0" + Repeat("; rez := rez + 1", 20000)));
    EXPECT_EQ(rig.Run(), 20000);
}

}  // namespace

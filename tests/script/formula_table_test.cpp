/*
 * Runs every formula of the fixture table formulas.txt through FormulaRig. Each must yield its
 * stated integer, fail to compile with a named error kind, or raise a stated runtime message. Each
 * case is checked under a trace naming its line in the file.
 */
#include "formula_rig.h"

#include "script/errors.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace {

using script::ErrorKind;

struct FormulaCase {
    int line;
    std::string expected;
    std::string formula;
};

// Reads "expected | formula" lines; the formula is everything after "| ".
std::vector<FormulaCase> ReadCases(const std::string& path) {
    std::ifstream file(path);
    std::vector<FormulaCase> cases;
    std::string text;
    // Line numbers also count blank and '#' lines, so the trace points at the real line of the
    // file.
    for (int line = 1; std::getline(file, text); ++line) {
        if (text.empty() || text[0] == '#') continue;
        const size_t bar = text.find('|');
        if (bar == std::string::npos) {
            ADD_FAILURE() << "line " << line << " has no '|': " << text;
            continue;
        }
        std::string expected = text.substr(0, bar);
        while (!expected.empty() && expected.back() == ' ') expected.pop_back();
        // For "3 | 1+2" the expected text is "3" once trailing spaces go, and the formula is "1+2"
        // once the single space after the bar goes; any further leading spaces stay.
        std::string formula = text.substr(bar + 1);
        if (!formula.empty() && formula[0] == ' ') formula.erase(0, 1);
        cases.push_back({line, expected, formula});
    }
    return cases;
}

const std::map<std::string, ErrorKind> kKinds = {
    {"IllegalCharacter", ErrorKind::IllegalCharacter},
    {"UnterminatedString", ErrorKind::UnterminatedString},
    {"UnterminatedComment", ErrorKind::UnterminatedComment},
    {"InvalidNumber", ErrorKind::InvalidNumber},
    {"Syntax", ErrorKind::Syntax},
    {"UndeclaredIdentifier", ErrorKind::UndeclaredIdentifier},
    {"IncompatibleTypes", ErrorKind::IncompatibleTypes},
    {"NotAssignable", ErrorKind::NotAssignable},
    {"InvalidCall", ErrorKind::InvalidCall},
    {"NestingTooDeep", ErrorKind::NestingTooDeep},
};

void CheckCase(const FormulaCase& c) {
    SCOPED_TRACE("formulas.txt line " + std::to_string(c.line) + ": \"" + c.formula + "\"");
    FormulaRig rig;
    const bool compiled = rig.Compile(c.formula);
    // rfind at position 0 tests for a prefix; "error " is six characters, so substr(6) leaves the
    // kind name to look up in kKinds.
    if (c.expected.rfind("error ", 0) == 0) {
        ASSERT_FALSE(compiled);
        ASSERT_EQ(rig.compiler.Errors().size(), 1u);
        const script::ScriptError& error = rig.compiler.Errors()[0];
        const auto kind = kKinds.find(c.expected.substr(6));
        ASSERT_NE(kind, kKinds.end()) << "unknown kind in the table: " << c.expected;
        EXPECT_EQ(int(error.kind), int(kind->second)) << error.ToString();
        // A failed compile must also leave the program without compiled code.
        EXPECT_FALSE(rig.program.Compiled());
        return;
    }
    ASSERT_TRUE(compiled) << rig.compiler.Errors().at(0).ToString();
    if (c.expected.rfind("raises ", 0) == 0) {
        try {
            rig.Run();
            ADD_FAILURE() << "no exception";
        } catch (const script::ScriptRuntimeError& error) {
            // substr(7) drops "raises " and keeps the message the runtime error must carry.
            EXPECT_EQ(std::string(error.what()), c.expected.substr(7));
        }
        return;
    }
    EXPECT_EQ(rig.Run(), std::stoi(c.expected));
    EXPECT_TRUE(rig.messages.empty());
}

TEST(FormulaTable, EveryCaseGivesItsValueOrError) {
    const std::vector<FormulaCase> cases = ReadCases(MORVALLIN_FIXTURES_DIR "/formulas.txt");
    // A missing or unreadable file yields no cases, which this count catches.
    ASSERT_GT(cases.size(), 100u);
    for (const FormulaCase& c : cases) CheckCase(c);
}

}  // namespace

#pragma once

#include "script/types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace script {

enum class NodeKind : uint8_t {
    // Expressions as the parser builds them.
    IntegerLiteral, RealLiteral, StringLiteral, Name, Call, Unary, Binary,
    // Expressions that the checker makes of them.
    BooleanLiteral, CharLiteral, Variable, Builtin, IntegerToReal, CharToString,
    // Statements.
    Assign, ProcedureCall, Compound, If, Empty,
};

enum class Operator : uint8_t {
    None,
    Add, Subtract, Multiply, RealDivide, IntegerDivide, Modulo,
    And, Or, Xor, ShiftLeft, ShiftRight,
    Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual,
    Negate, Plus, Not,
};

constexpr int32_t kNoNode = -1;

// One node of the program tree. Nodes live in Tree::nodes and refer to each
// other by index, so a whole program is one allocation that is cheap to build
// and to free.
struct Node {
    NodeKind kind = NodeKind::Empty;
    Operator op = Operator::None;
    Type type = Type::None;      // set by the checker for expressions
    int32_t first = kNoNode;     // operand, condition, assigned value, first argument or statement
    int32_t second = kNoNode;    // right operand, "then" branch
    int32_t third = kNoNode;     // "else" branch
    int32_t next = kNoNode;      // the following argument or statement of a list
    int32_t ref = -1;            // index of a name, string, variable, procedure or built-in
    int32_t value = 0;           // integer, Boolean or Char literal
    double real = 0;             // real literal
    int32_t height = 1;          // levels of nodes below and including this one
    int32_t line = 0;
    int32_t column = 0;
};

struct Tree {
    std::vector<Node> nodes;
    std::vector<std::string> names;    // identifiers, in lower case
    std::vector<std::u16string> strings;  // string literals
    int32_t root = kNoNode;            // the program's compound statement
};

// Bounds on nesting (brackets, unary operators, blocks, "if" statements) and
// on the height of an expression tree, so that no input can make the
// compiler or the running program exhaust the stack.
constexpr int kMaxNesting = 200;
constexpr int kMaxTreeHeight = 1000;

}  // namespace script

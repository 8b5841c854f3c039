/*
 * Runs a checked tree by walking its nodes recursively, with one evaluation method per result type
 * (Integer, Real, Boolean, Char, String), chosen from the kind and type of each node. Statements
 * write host variables through the stored pointers and call host procedures with the argument
 * converted from the program's UTF-16 strings. Integer arithmetic wraps at 32 bits. Real results,
 * Chr, and Succ or Pred of Char and Boolean are checked and raise ScriptRuntimeError, which leaves
 * Execute with any earlier assignments already made.
 */
#include "script/evaluator.h"

#include "script/builtins.h"
#include "script/errors.h"
#include "script/text.h"

#include <cmath>
#include <limits>

namespace script {

namespace {

// Integer arithmetic wraps around at 32 bits.
int32_t Wrap(uint32_t bits) { return int32_t(bits); }

// Floating-point arithmetic gives NaN or infinity instead of trapping, so each real result is
// tested: 1e200 * 1e200 is infinite and raises "Floating point overflow".
double CheckedReal(double value) {
    if (std::isnan(value)) throw ScriptRuntimeError("Invalid floating point operation");
    if (std::isinf(value)) throw ScriptRuntimeError("Floating point overflow");
    return value;
}

template <class T>
bool Compare(Operator op, const T& left, const T& right) {
    switch (op) {
        case Operator::Equal: return left == right;
        case Operator::NotEqual: return left != right;
        case Operator::Less: return left < right;
        case Operator::LessEqual: return left <= right;
        case Operator::Greater: return left > right;
        case Operator::GreaterEqual: return left >= right;
        default: return false;
    }
}

class Evaluator {
public:
    explicit Evaluator(const CompiledCode& code) : code_(code), nodes_(code.tree.nodes) {}

    // Executes one statement node; expressions are reached only through the typed methods below.
    void Run(int32_t index) {
        const Node& node = nodes_[size_t(index)];
        switch (node.kind) {
            case NodeKind::Compound:
                // A compound's statements form a list linked through next, which ends at kNoNode.
                for (int32_t statement = node.first; statement != kNoNode;
                     statement = nodes_[size_t(statement)].next)
                    Run(statement);
                break;
            case NodeKind::If:
                if (Boolean(node.first))
                    Run(node.second);
                else if (node.third != kNoNode)
                    Run(node.third);
                break;
            case NodeKind::Assign: {
                // The value is computed before the store, so "x := x + 1" reads the old x.
                const int32_t value = Integer(node.first);
                *code_.variables[size_t(node.ref)] = value;
                break;
            }
            case NodeKind::ProcedureCall: {
                const std::string argument = Utf16ToUtf8(String(node.first));
                code_.procedures[size_t(node.ref)](argument);
                break;
            }
            default: break;
        }
    }

private:
    const Node& At(int32_t index) const { return nodes_[size_t(index)]; }

    int32_t Integer(int32_t index) {
        const Node& node = At(index);
        switch (node.kind) {
            case NodeKind::IntegerLiteral: return node.value;
            case NodeKind::Variable: return *code_.variables[size_t(node.ref)];
            case NodeKind::Unary: {
                const uint32_t operand = uint32_t(Integer(node.first));
                // Unsigned arithmetic makes negation wrap, so negating -2147483648 gives
                // -2147483648 again. On integers, not is the bitwise complement, so not 0 is -1.
                if (node.op == Operator::Negate) return Wrap(0u - operand);
                if (node.op == Operator::Not) return Wrap(~operand);
                return Wrap(operand);
            }
            case NodeKind::Binary: return IntegerBinary(node);
            case NodeKind::Builtin: return IntegerBuiltin(node);
            default: return 0;
        }
    }

    int32_t IntegerBinary(const Node& node) {
        const int32_t left = Integer(node.first);
        const int32_t right = Integer(node.second);
        const uint32_t a = uint32_t(left), b = uint32_t(right);
        switch (node.op) {
            case Operator::Add: return Wrap(a + b);
            case Operator::Subtract: return Wrap(a - b);
            case Operator::Multiply: return Wrap(a * b);
            case Operator::IntegerDivide:
            case Operator::Modulo:
                // For -2147483648 div -1 the true quotient 2147483648 does not fit, so the -1 case
                // below returns -2147483648, and x mod -1 is 0. Otherwise -7 div 2 is -3 and -7
                // mod 2 is -1.
                if (right == 0) throw ScriptRuntimeError("Division by zero");
                // The one quotient beyond 32 bits wraps like the other operators.
                if (right == -1) return node.op == Operator::Modulo ? 0 : Wrap(0u - a);
                // C++ truncates towards zero, as Pascal's div and mod do.
                return node.op == Operator::Modulo ? left % right : left / right;
            // On integers, and, or and xor are bitwise: 12 and 10 is 8, and 12 xor 10 is 6.
            case Operator::And: return Wrap(a & b);
            case Operator::Or: return Wrap(a | b);
            case Operator::Xor: return Wrap(a ^ b);
            // Shift counts are taken modulo 32; "shr" shifts in zeros.
            case Operator::ShiftLeft: return Wrap(a << (b & 31u));
            // With the mask, 1 shl 33 is 2, and -1 shr 28 is 15.
            case Operator::ShiftRight: return Wrap(a >> (b & 31u));
            default: return 0;
        }
    }

    int32_t IntegerBuiltin(const Node& node) {
        // The argument's type, not the builtin, decides whether Length evaluates a Char or a
        // String.
        const Type argumentType = At(node.first).type;
        switch (BuiltinId(node.ref)) {
            case BuiltinId::Abs: {
                const int32_t value = Integer(node.first);
                // Abs(-2147483648) wraps back to -2147483648.
                return value < 0 ? Wrap(0u - uint32_t(value)) : value;
            }
            case BuiltinId::Sqr: {
                const uint32_t value = uint32_t(Integer(node.first));
                // The square wraps: Sqr(65536) is 0 and Sqr(46341) is -2147479015.
                return Wrap(value * value);
            }
            case BuiltinId::Round: return RoundHalfToEven(Real(node.first));
            case BuiltinId::Trunc: return TruncateToInteger(Real(node.first));
            case BuiltinId::Random: return RandomBelow(Integer(node.first));
            case BuiltinId::Length:
                if (argumentType == Type::Char) {
                    Char(node.first);  // still evaluated: it may fault
                    return 1;
                }
                // Counts UTF-16 code units, so a character outside the Basic Multilingual Plane
                // counts as 2.
                return int32_t(String(node.first).size());
            case BuiltinId::Ord: return Ordinal(node.first);
            // Integer Succ and Pred wrap, so Succ(2147483647) is -2147483648. The Char and Boolean
            // forms are range-checked instead.
            case BuiltinId::Succ: return Wrap(uint32_t(Integer(node.first)) + 1u);
            case BuiltinId::Pred: return Wrap(uint32_t(Integer(node.first)) - 1u);
            default: return 0;
        }
    }

    int32_t Ordinal(int32_t index) {
        switch (At(index).type) {
            // Ord(False) is 0, Ord(True) is 1, and Ord of a Char is its UTF-16 code unit.
            case Type::Boolean: return Boolean(index) ? 1 : 0;
            case Type::Char: return Char(index);
            default: return Integer(index);
        }
    }

    double Real(int32_t index) {
        const Node& node = At(index);
        switch (node.kind) {
            case NodeKind::RealLiteral: return node.real;
            // Lets an Integer operand take part in real arithmetic as a double.
            case NodeKind::IntegerToReal: return double(Integer(node.first));
            case NodeKind::Unary:
                // Negating a finite double cannot overflow, so no check is made here, and none for
                // Abs.
                return node.op == Operator::Negate ? -Real(node.first) : Real(node.first);
            case NodeKind::Binary: return RealBinary(node);
            case NodeKind::Builtin:
                switch (BuiltinId(node.ref)) {
                    case BuiltinId::Abs: return std::fabs(Real(node.first));
                    case BuiltinId::Sqr: {
                        const double value = Real(node.first);
                        return CheckedReal(value * value);
                    }
                    case BuiltinId::Random: return RandomFraction();
                    default: return 0;
                }
            default: return 0;
        }
    }

    double RealBinary(const Node& node) {
        const double left = Real(node.first);
        const double right = Real(node.second);
        switch (node.op) {
            case Operator::Add: return CheckedReal(left + right);
            case Operator::Subtract: return CheckedReal(left - right);
            case Operator::Multiply: return CheckedReal(left * right);
            case Operator::RealDivide:
                // Tested before dividing, because the division would give NaN for 0/0 and infinity
                // for 5/0. The two cases get two distinct messages.
                if (right == 0) {
                    if (left == 0) throw ScriptRuntimeError("Invalid floating point operation");
                    throw ScriptRuntimeError("Floating point division by zero");
                }
                return CheckedReal(left / right);
            default: return 0;
        }
    }

    bool Boolean(int32_t index) {
        const Node& node = At(index);
        switch (node.kind) {
            case NodeKind::BooleanLiteral: return node.value != 0;
            // Every Boolean unary node is taken as not.
            case NodeKind::Unary: return !Boolean(node.first);
            case NodeKind::Binary: return BooleanBinary(node);
            case NodeKind::Builtin:
                switch (BuiltinId(node.ref)) {
                    // The low bit gives oddness for negative values too, since -3 in two's
                    // complement ends in 1.
                    case BuiltinId::Odd: return (Integer(node.first) & 1) != 0;
                    // Succ(False) is True and Pred(True) is False; beyond that
                    // there is no Boolean value.
                    case BuiltinId::Succ: RangeCheck(!Boolean(node.first)); return true;
                    case BuiltinId::Pred: RangeCheck(Boolean(node.first)); return false;
                    default: return false;
                }
            default: return false;
        }
    }

    bool BooleanBinary(const Node& node) {
        const Operator op = node.op;
        if (op == Operator::And || op == Operator::Or || op == Operator::Xor) {
            const bool left = Boolean(node.first);
            // When the result is already decided, the right operand is never evaluated, so a fault
            // in it, such as a division by zero, does not occur. Xor always needs both operands.
            if (!code_.completeBooleanEval) {
                if (op == Operator::And && !left) return false;
                if (op == Operator::Or && left) return true;
            }
            const bool right = Boolean(node.second);
            if (op == Operator::And) return left && right;
            if (op == Operator::Or) return left || right;
            return left != right;
        }
        // A comparison; both operands have the same type.
        switch (At(node.first).type) {
            // The dispatch uses the left operand's type alone. Boolean compares False below True,
            // and strings compare code unit by code unit, so 'ab' < 'b'.
            case Type::Integer: return Compare(op, Integer(node.first), Integer(node.second));
            case Type::Real: return Compare(op, Real(node.first), Real(node.second));
            case Type::Boolean: return Compare(op, Boolean(node.first), Boolean(node.second));
            case Type::Char: return Compare(op, Char(node.first), Char(node.second));
            case Type::String: return Compare(op, String(node.first), String(node.second));
            case Type::None: break;
        }
        return false;
    }

    char16_t Char(int32_t index) {
        const Node& node = At(index);
        switch (node.kind) {
            case NodeKind::CharLiteral: return char16_t(node.value);
            case NodeKind::Builtin:
                switch (BuiltinId(node.ref)) {
                    case BuiltinId::Chr: {
                        const int32_t code = Integer(node.first);
                        // Chr accepts 0 to 65535; Chr(65536) raises "Range check error".
                        RangeCheck(code >= 0 && code <= 0xFFFF);
                        return char16_t(code);
                    }
                    case BuiltinId::Succ: {
                        const char16_t c = Char(node.first);
                        RangeCheck(c != 0xFFFF);
                        return char16_t(c + 1);
                    }
                    case BuiltinId::Pred: {
                        const char16_t c = Char(node.first);
                        RangeCheck(c != 0);
                        return char16_t(c - 1);
                    }
                    default: return 0;
                }
            default: return 0;
        }
    }

    std::u16string String(int32_t index) {
        const Node& node = At(index);
        switch (node.kind) {
            // Returns a copy of the literal stored in tree.strings.
            case NodeKind::StringLiteral: return code_.tree.strings[size_t(node.ref)];
            case NodeKind::CharToString: return std::u16string(1, Char(node.first));
            case NodeKind::Binary: return String(node.first) + String(node.second);
            case NodeKind::Builtin: {  // IntToStr
                // The decimal digits of the integer, -42 giving "-42", widen unchanged from ASCII
                // to char16_t.
                const std::string digits = std::to_string(Integer(node.first));
                return std::u16string(digits.begin(), digits.end());
            }
            default: return {};
        }
    }

    const CompiledCode& code_;
    const std::vector<Node>& nodes_;
};

}  // namespace

// The Evaluator holds references into code, so code must stay alive for the whole run.
void Execute(const CompiledCode& code) {
    if (code.tree.root != kNoNode) Evaluator(code).Run(code.tree.root);
}

}  // namespace script

/*
 * Walks the parsed program tree from its root and gives each expression node its type. Names are
 * resolved against the host bindings, the built-ins and True/False, in that order. Nodes are
 * rewritten in place: names become Variable, BooleanLiteral or Builtin nodes, one-character
 * strings become Char literals, and conversion nodes are appended where an Integer meets a Real or
 * a Char meets a String. The first mismatch ends checking through the no-return Fail, with the
 * offending node's line and column; CheckProgram is the one entry point.
 */
#include "script/checker.h"

#include "script/builtins.h"
#include "script/errors.h"

namespace script {

namespace {

// Spells an operator for error messages. Negate and Plus reuse the signs of Subtract and Add, and
// None gives "?".
const char* OperatorName(Operator op) {
    switch (op) {
        case Operator::Add: return "+";
        case Operator::Subtract: return "-";
        case Operator::Multiply: return "*";
        case Operator::RealDivide: return "/";
        case Operator::IntegerDivide: return "div";
        case Operator::Modulo: return "mod";
        case Operator::And: return "and";
        case Operator::Or: return "or";
        case Operator::Xor: return "xor";
        case Operator::ShiftLeft: return "shl";
        case Operator::ShiftRight: return "shr";
        case Operator::Equal: return "=";
        case Operator::NotEqual: return "<>";
        case Operator::Less: return "<";
        case Operator::LessEqual: return "<=";
        case Operator::Greater: return ">";
        case Operator::GreaterEqual: return ">=";
        case Operator::Negate: return "-";
        case Operator::Plus: return "+";
        case Operator::Not: return "not";
        case Operator::None: break;
    }
    return "?";
}

// Relies on the enum order: Equal through GreaterEqual are declared next to each other, so an
// operator added between them would count as relational.
bool IsRelational(Operator op) { return op >= Operator::Equal && op <= Operator::GreaterEqual; }

// Holds the tree by reference and changes it: kinds, refs, types and child links of nodes are
// rewritten, and conversion nodes are pushed onto tree_.nodes.
class Checker {
public:
    Checker(Tree& tree, const Bindings& bindings) : tree_(tree), bindings_(bindings) {}

    void CheckStatement(int32_t index) {
        switch (At(index).kind) {
            case NodeKind::Compound:
                // A compound's statements form a list that starts at first and is linked through
                // next.
                for (int32_t statement = At(index).first; statement != kNoNode;
                     statement = At(statement).next)
                    CheckStatement(statement);
                break;
            case NodeKind::If: {
                const int32_t condition = At(index).first;
                // The condition must be exactly Boolean; an Integer condition is refused, although
                // 'not' accepts integers.
                if (CheckExpression(condition) != Type::Boolean)
                    FailAt(condition, ErrorKind::IncompatibleTypes,
                           std::string("Type of expression must be Boolean, not ") +
                               TypeName(At(condition).type));
                CheckStatement(At(index).second);
                // third is kNoNode when the if has no else branch.
                if (At(index).third != kNoNode) CheckStatement(At(index).third);
                break;
            }
            case NodeKind::Assign: CheckAssignment(index); break;
            case NodeKind::ProcedureCall: CheckProcedureCall(index); break;
            default: break;
        }
    }

private:
    // Returns a reference into tree_.nodes, which Convert's push_back may reallocate, so a
    // reference from At must not be held across a Convert call. Lines such as At(index).first =
    // Convert(...) work because C++17 evaluates the right side of an assignment first.
    Node& At(int32_t index) { return tree_.nodes[size_t(index)]; }
    // Reads the name through ref, so it must be called before ref is rewritten to a variable,
    // procedure or built-in index.
    const std::string& NameOf(int32_t index) { return tree_.names[size_t(At(index).ref)]; }

    [[noreturn]] void FailAt(int32_t index, ErrorKind kind, std::string message) {
        Fail(kind, At(index).line, At(index).column, std::move(message));
    }

    [[noreturn]] void Incompatible(int32_t index, Type left, Type right) {
        FailAt(index, ErrorKind::IncompatibleTypes,
               std::string("Incompatible types: '") + TypeName(left) + "' and '" +
                   TypeName(right) + "'");
    }

    [[noreturn]] void Undeclared(int32_t index, const std::string& name) {
        FailAt(index, ErrorKind::UndeclaredIdentifier, "Undeclared identifier: '" + name + "'");
    }

    // Counts host variables and procedures, built-ins, True and False; used only to choose the
    // more specific error message.
    bool IsDeclared(const std::string& name) const {
        return bindings_.FindVariable(name) >= 0 || bindings_.FindProcedure(name) >= 0 ||
               IsPredefinedName(name);
    }

    // Only host variables may be assigned: 'abs := 1' fails as not assignable, while 'foo := 1'
    // fails as undeclared.
    void CheckAssignment(int32_t index) {
        const std::string& name = NameOf(index);
        const int variable = bindings_.FindVariable(name);
        if (variable < 0) {
            if (IsDeclared(name)) FailAt(index, ErrorKind::NotAssignable, "Left side cannot be assigned to");
            Undeclared(index, name);
        }
        // From here on, ref indexes bindings_.variables instead of tree_.names.
        At(index).ref = variable;
        // Host variables are integers: only an integer value may go there.
        const int32_t value = At(index).first;
        const Type type = CheckExpression(value);
        // Only an Integer is accepted, so 'rez := 7 / 2' fails; the formula must use div, Round or
        // Trunc instead.
        if (type != Type::Integer) Incompatible(value, Type::Integer, type);
    }

    void CheckProcedureCall(int32_t index) {
        const std::string& name = NameOf(index);
        const int procedure = bindings_.FindProcedure(name);
        if (procedure < 0) {
            if (IsDeclared(name))
                FailAt(index, ErrorKind::InvalidCall, "Statement expected, but expression found");
            Undeclared(index, name);
        }
        At(index).ref = procedure;
        // Host procedures take one string.
        const int32_t argument = At(index).first;
        // Exactly one argument is allowed: having none, or having a second one linked through
        // next, is an error.
        if (argument == kNoNode || At(argument).next != kNoNode)
            FailAt(index, ErrorKind::InvalidCall, "Wrong number of arguments in call to '" + name + "'");
        const Type type = CheckExpression(argument);
        // Both String and Char are accepted; a Char argument is wrapped in a CharToString node.
        if (!IsText(type)) Incompatible(argument, Type::String, type);
        At(index).first = Convert(argument, Type::String);
    }

    // Wraps the expression in a conversion to `target` where one is needed;
    // returns the index that takes the expression's place.
    int32_t Convert(int32_t index, Type target) {
        const Type type = At(index).type;
        NodeKind kind;
        if (type == Type::Integer && target == Type::Real)
            kind = NodeKind::IntegerToReal;
        else if (type == Type::Char && target == Type::String)
            kind = NodeKind::CharToString;
        else
            return index;
        // The conversion copies the original's line and column for error messages and takes over
        // its next link, so it replaces the original in an argument list. Its height is one more
        // than the original's.
        Node conversion{.kind = kind, .type = target};
        conversion.first = index;
        conversion.next = At(index).next;
        conversion.height = At(index).height + 1;
        conversion.line = At(index).line;
        conversion.column = At(index).column;
        // Unlinks the original from the list it belonged to, so the list passes through the
        // conversion only.
        At(index).next = kNoNode;
        tree_.nodes.push_back(conversion);
        return int32_t(tree_.nodes.size() - 1);
    }

    // Stores the type on the node, where Convert and the parent's checks read it back.
    Type CheckExpression(int32_t index) {
        const Type type = TypeOf(index);
        At(index).type = type;
        return type;
    }

    Type TypeOf(int32_t index) {
        switch (At(index).kind) {
            case NodeKind::IntegerLiteral: return Type::Integer;
            case NodeKind::RealLiteral: return Type::Real;
            case NodeKind::StringLiteral: {
                const std::u16string& text = tree_.strings[size_t(At(index).ref)];
                // A literal of exactly one UTF-16 code unit becomes a Char literal holding that
                // unit; a literal of any other length stays String.
                if (text.size() != 1) return Type::String;
                At(index).kind = NodeKind::CharLiteral;
                At(index).value = text[0];
                return Type::Char;
            }
            case NodeKind::Name: return ResolveName(index);
            case NodeKind::Call: return CheckCall(index);
            case NodeKind::Unary: return CheckUnary(index);
            case NodeKind::Binary: return CheckBinary(index);
            // Kinds not listed here return the type already stored on the node.
            default: return At(index).type;
        }
    }

    Type ResolveName(int32_t index) {
        const std::string& name = NameOf(index);
        // Host variables are looked up first, so a host variable shadows True, False or a built-in
        // of the same name.
        if (const int variable = bindings_.FindVariable(name); variable >= 0) {
            At(index).kind = NodeKind::Variable;
            At(index).ref = variable;
            // Host variables are always Integer.
            return Type::Integer;
        }
        if (bindings_.FindProcedure(name) >= 0)
            FailAt(index, ErrorKind::InvalidCall, "'" + name + "' is a procedure and has no value");
        if (name == "true" || name == "false") {
            At(index).kind = NodeKind::BooleanLiteral;
            At(index).value = name == "true";
            return Type::Boolean;
        }
        BuiltinId builtin;
        if (FindBuiltin(name, builtin)) {
            // Random is the one built-in that may go without arguments.
            if (builtin != BuiltinId::Random)
                FailAt(index, ErrorKind::InvalidCall, "Not enough actual parameters for '" + name + "'");
            At(index).kind = NodeKind::Builtin;
            At(index).ref = int32_t(builtin);
            // A bare Random is typed Real, a fraction in [0, 1), whereas Random(n) is typed
            // Integer.
            return Type::Real;
        }
        Undeclared(index, name);
    }

    Type CheckCall(int32_t index) {
        const std::string& name = NameOf(index);
        BuiltinId builtin;
        // A call with arguments is valid only for a built-in; host procedures and variables get
        // their own errors.
        if (!FindBuiltin(name, builtin)) {
            if (bindings_.FindProcedure(name) >= 0)
                FailAt(index, ErrorKind::InvalidCall, "'" + name + "' is a procedure and has no value");
            if (bindings_.FindVariable(name) >= 0)
                FailAt(index, ErrorKind::InvalidCall, "'" + name + "' is not a routine");
            Undeclared(index, name);
        }
        const int32_t argument = At(index).first;
        // Every built-in takes one argument, so a second argument linked through next is an error.
        if (At(argument).next != kNoNode)
            FailAt(index, ErrorKind::InvalidCall, "Too many actual parameters for '" + name + "'");
        // From here on, the node is a Builtin whose ref holds the BuiltinId value.
        At(index).kind = NodeKind::Builtin;
        At(index).ref = int32_t(builtin);
        const Type type = CheckExpression(argument);
        auto require = [&](bool accepted) {
            if (!accepted)
                FailAt(argument, ErrorKind::IncompatibleTypes,
                       std::string("Incompatible argument type ") + TypeName(type) + " for '" + name + "'");
        };
        switch (builtin) {
            case BuiltinId::Abs:
            // Abs and Sqr keep the argument's type: Abs(-3) is Integer and Abs(-3.5) is Real.
            case BuiltinId::Sqr: require(IsNumeric(type)); return type;
            case BuiltinId::Round:
            case BuiltinId::Trunc:
                require(IsNumeric(type));
                // Round and Trunc always receive a Real: in Round(7 div 2), the Integer argument
                // is wrapped in IntegerToReal.
                At(index).first = Convert(argument, Type::Real);
                return Type::Integer;
            case BuiltinId::Odd: require(type == Type::Integer); return Type::Boolean;
            case BuiltinId::Random: require(type == Type::Integer); return Type::Integer;
            case BuiltinId::IntToStr: require(type == Type::Integer); return Type::String;
            case BuiltinId::Length: require(IsText(type)); return Type::Integer;
            case BuiltinId::Ord: require(IsOrdinal(type)); return Type::Integer;
            case BuiltinId::Chr: require(type == Type::Integer); return Type::Char;
            case BuiltinId::Succ:
            case BuiltinId::Pred: require(IsOrdinal(type)); return type;
        }
        // Not reached for any listed BuiltinId; it gives the function a return value on every
        // path.
        return Type::None;
    }

    Type CheckUnary(int32_t index) {
        const Operator op = At(index).op;
        const Type type = CheckExpression(At(index).first);
        // 'not' takes a Boolean or an Integer, while '-' and '+' take an Integer or a Real; the
        // result keeps the operand's type.
        const bool accepted = op == Operator::Not ? (type == Type::Boolean || type == Type::Integer)
                                                  : IsNumeric(type);
        if (!accepted)
            FailAt(index, ErrorKind::IncompatibleTypes,
                   std::string("Operator '") + OperatorName(op) + "' not applicable to " + TypeName(type));
        return type;
    }

    // Brings both operands to `common` and returns `result`.
    Type Unify(int32_t index, Type common, Type result) {
        // Each operand is converted on its own, so in 'width + 1.5' only the width variable is
        // wrapped in IntegerToReal.
        At(index).first = Convert(At(index).first, common);
        At(index).second = Convert(At(index).second, common);
        return result;
    }

    Type CheckBinary(int32_t index) {
        const Operator op = At(index).op;
        const Type left = CheckExpression(At(index).first);
        const Type right = CheckExpression(At(index).second);
        const bool numeric = IsNumeric(left) && IsNumeric(right);
        const bool integers = left == Type::Integer && right == Type::Integer;
        // Integer only when both sides are Integer, otherwise Real; it is used only where numeric
        // holds.
        const Type wider = integers ? Type::Integer : Type::Real;
        const bool booleans = left == Type::Boolean && right == Type::Boolean;
        const bool texts = IsText(left) && IsText(right);
        switch (op) {
            case Operator::Add:
                // Two texts under '+' are typed String, with a Char side converted, so 'a' + 'b'
                // gives a String.
                if (texts) return Unify(index, Type::String, Type::String);
                // A '+' on operands that are not both texts follows the numeric rules of '-' and
                // '*'.
                [[fallthrough]];
            case Operator::Subtract:
            case Operator::Multiply:
                if (numeric) return Unify(index, wider, wider);
                break;
            case Operator::RealDivide:
                // '/' is Real even for two integers: 7 / 2 is typed Real.
                if (numeric) return Unify(index, Type::Real, Type::Real);
                break;
            case Operator::IntegerDivide:
            case Operator::Modulo:
            case Operator::ShiftLeft:
            case Operator::ShiftRight:
                // div, mod, shl and shr accept only two Integers, so no conversion is needed.
                if (integers) return Type::Integer;
                break;
            case Operator::And:
            case Operator::Or:
            case Operator::Xor:
                // Both sides must be Integer or both Boolean; a mixed pair such as 1 and True
                // fails.
                if (integers || booleans) return left;
                break;
            default:
                if (!IsRelational(op)) break;
                // Numeric pairs compare after widening. Otherwise equal types other than None
                // compare as they stand, for example 'a' = 'b' with two Chars. A String and a Char
                // compare after the Char is converted.
                if (numeric) return Unify(index, wider, Type::Boolean);
                if (left == right && left != Type::None) return Type::Boolean;
                if (texts) return Unify(index, Type::String, Type::Boolean);
                break;
        }
        // Every operator and type pair that did not return above fails here.
        FailAt(index, ErrorKind::IncompatibleTypes,
               std::string("Operator '") + OperatorName(op) + "' not applicable to " + TypeName(left) +
                   " and " + TypeName(right));
    }

    Tree& tree_;
    const Bindings& bindings_;
};

}  // namespace

// Checks the tree from its root compound statement; the first error stops the whole check.
void CheckProgram(Tree& tree, const Bindings& bindings) { Checker(tree, bindings).CheckStatement(tree.root); }

}  // namespace script

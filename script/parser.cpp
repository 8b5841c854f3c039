/*
 * Builds the tree by recursive descent with one token of lookahead. The constructor primes token_,
 * and each Parse method starts at token_ and leaves it on the first token it did not use. A node
 * enters tree_.nodes only after its children, so every child's index is lower than its parent's,
 * and AddNode derives the node's height from children already stored. Statement lists and argument
 * lists are chained through the `next` field of their members, set after each member is stored.
 * Names are stored lowercased with one entry per occurrence, and string literals are stored as
 * UTF-16; nodes refer to both by index.
 */
#include "script/parser.h"

#include "script/errors.h"
#include "script/text.h"

#include <algorithm>

namespace script {

namespace {

// The three operator tables give Pascal's precedence: relational lowest, then adding, then
// multiplying. So "and" binds like '*', and "a = 1 and b" parses as a = (1 and b).
Operator RelationalOperator(TokenKind kind) {
    switch (kind) {
        case TokenKind::Equal: return Operator::Equal;
        case TokenKind::NotEqual: return Operator::NotEqual;
        case TokenKind::Less: return Operator::Less;
        case TokenKind::LessEqual: return Operator::LessEqual;
        case TokenKind::Greater: return Operator::Greater;
        case TokenKind::GreaterEqual: return Operator::GreaterEqual;
        default: return Operator::None;
    }
}

Operator AddingOperator(TokenKind kind) {
    switch (kind) {
        case TokenKind::Plus: return Operator::Add;
        case TokenKind::Minus: return Operator::Subtract;
        case TokenKind::Or: return Operator::Or;
        case TokenKind::Xor: return Operator::Xor;
        default: return Operator::None;
    }
}

Operator MultiplyingOperator(TokenKind kind) {
    switch (kind) {
        case TokenKind::Star: return Operator::Multiply;
        case TokenKind::Slash: return Operator::RealDivide;
        case TokenKind::Div: return Operator::IntegerDivide;
        case TokenKind::Mod: return Operator::Modulo;
        case TokenKind::And: return Operator::And;
        case TokenKind::Shl: return Operator::ShiftLeft;
        case TokenKind::Shr: return Operator::ShiftRight;
        default: return Operator::None;
    }
}

class Parser {
public:
    // Reads the first token at once, so every Parse method can look at token_ without calling
    // Advance first.
    Parser(std::string_view source, Tree& tree) : lexer_(source), tree_(tree) { Advance(); }

    void ParseProgram() {
        // Empty text gets its own error kind instead of "'BEGIN' expected but end of text found".
        if (token_.kind == TokenKind::EndOfText)
            Fail(ErrorKind::NoProgram, token_.line, token_.column, "The program is empty");
        Expect(TokenKind::Begin);
        tree_.root = ParseBlockAfterBegin(token_.line, token_.column);
        // Whatever follows the final "end." is not part of the program.
        Expect(TokenKind::Period);
    }

private:
    // Counts one level of nesting for the lifetime of a parsing function.
    class NestingLevel {
    public:
        // Counted in ParseStatement and ParseFactor, the places that recursion passes through for
        // nested statements, parentheses and unary operators. Deep input therefore fails with an
        // error before the parser's recursion grows any further.
        explicit NestingLevel(Parser& parser) : parser_(parser) {
            if (++parser_.nesting_ > kMaxNesting)
                Fail(ErrorKind::NestingTooDeep, parser_.token_.line, parser_.token_.column,
                     "Nesting too deep");
        }
        // Releasing on destruction keeps the count balanced on every path out of the counted
        // function.
        ~NestingLevel() { --parser_.nesting_; }
        NestingLevel(const NestingLevel&) = delete;
        NestingLevel& operator=(const NestingLevel&) = delete;

    private:
        Parser& parser_;
    };

    void Advance() { token_ = lexer_.Next(); }

    [[noreturn]] void Unexpected(const std::string& expected) {
        Fail(ErrorKind::Syntax, token_.line, token_.column,
             expected + " expected but " + Describe(token_.kind) + " found");
    }

    // Consumes the token only when it matches; otherwise the message names both tokens, e.g. "')'
    // expected but ';' found".
    void Expect(TokenKind kind) {
        if (token_.kind != kind) Unexpected(Describe(kind));
        Advance();
    }

    // Each occurrence gets a new entry, so "x := x" adds "x" twice; no lookup happens here.
    int32_t AddName(std::string_view text) {
        tree_.names.push_back(LowerAscii(text));
        return int32_t(tree_.names.size() - 1);
    }

    // Appends a node; its height is one more than the highest of its
    // children, the members of a list that starts at `first` included.
    int32_t AddNode(Node node, int line, int column) {
        node.line = line;
        node.column = column;
        int32_t below = 0;
        // Walks the whole sibling chain from `first`, so a Compound or Call counts its tallest
        // statement or argument, not only the first one. Example: an If over a Binary of two
        // literals (height 2) and an Assign of a literal (height 2) gets height 3.
        for (int32_t child = node.first; child != kNoNode; child = tree_.nodes[size_t(child)].next)
            below = std::max(below, tree_.nodes[size_t(child)].height);
        for (int32_t child : {node.second, node.third})
            if (child != kNoNode) below = std::max(below, tree_.nodes[size_t(child)].height);
        node.height = below + 1;
        // Chains such as a+b+c+... grow the tree in a loop that NestingLevel never sees, so height
        // is also capped here.
        if (node.height > kMaxTreeHeight) Fail(ErrorKind::NestingTooDeep, line, column, "Expression too complex");
        tree_.nodes.push_back(node);
        return int32_t(tree_.nodes.size() - 1);
    }

    // Statements up to the matching "end", which is consumed.
    int32_t ParseBlockAfterBegin(int line, int column) {
        // A missing statement before ';' or "end" becomes an Empty node, so "begin end" holds one
        // Empty statement and "begin x := 1; end" ends with one.
        int32_t first = ParseStatement();
        int32_t last = first;
        while (token_.kind == TokenKind::Semicolon) {
            Advance();
            const int32_t statement = ParseStatement();
            // Links are set after each statement is stored; the Compound is added last and points
            // at the first statement.
            tree_.nodes[size_t(last)].next = statement;
            last = statement;
        }
        // Anything else after a statement, such as a missing ';', is reported as "'END' expected".
        if (token_.kind != TokenKind::End) Unexpected("'END'");
        Advance();
        Node block{.kind = NodeKind::Compound};
        block.first = first;
        return AddNode(block, line, column);
    }

    int32_t ParseStatement() {
        NestingLevel level(*this);
        const int line = token_.line, column = token_.column;
        switch (token_.kind) {
            case TokenKind::Begin:
                Advance();
                return ParseBlockAfterBegin(line, column);
            case TokenKind::If: return ParseIf();
            case TokenKind::Identifier: return ParseNameStatement();
            // These tokens can follow a statement, so an empty statement is made without consuming
            // them, e.g. the then-branch of "if c then else x".
            case TokenKind::Semicolon:
            case TokenKind::End:
            case TokenKind::Else: return AddNode(Node{.kind = NodeKind::Empty}, line, column);
            default: Unexpected("Statement");
        }
    }

    int32_t ParseIf() {
        const int line = token_.line, column = token_.column;
        Advance();
        Node node{.kind = NodeKind::If};
        node.first = ParseExpression();
        Expect(TokenKind::Then);
        node.second = ParseStatement();
        // The else goes to the innermost if that is still open, so in "if a then if b then x else
        // y" the y belongs to the inner if.
        if (token_.kind == TokenKind::Else) {
            Advance();
            node.third = ParseStatement();
        }
        return AddNode(node, line, column);
    }

    // An assignment "name := expression" or a procedure call "name(arguments)".
    int32_t ParseNameStatement() {
        const int line = token_.line, column = token_.column;
        Node node;
        node.ref = AddName(token_.text);
        Advance();
        if (token_.kind == TokenKind::Assign) {
            Advance();
            node.kind = NodeKind::Assign;
            node.first = ParseExpression();
        } else {
            node.kind = NodeKind::ProcedureCall;
            // A call without parentheses leaves `first` untouched, so it has no argument list.
            if (token_.kind == TokenKind::LeftParen) node.first = ParseArguments();
        }
        return AddNode(node, line, column);
    }

    // "(" expression { "," expression } ")": returns the first argument, the
    // others linked through `next`.
    int32_t ParseArguments() {
        // At least one expression is required, so "p()" fails with "Expression expected".
        Expect(TokenKind::LeftParen);
        const int32_t first = ParseExpression();
        int32_t last = first;
        while (token_.kind == TokenKind::Comma) {
            Advance();
            const int32_t argument = ParseExpression();
            tree_.nodes[size_t(last)].next = argument;
            last = argument;
        }
        Expect(TokenKind::RightParen);
        return first;
    }

    int32_t Binary(Operator op, int32_t left, int32_t right, int line, int column) {
        Node node{.kind = NodeKind::Binary, .op = op};
        node.first = left;
        node.second = right;
        return AddNode(node, line, column);
    }

    int32_t ParseExpression() {
        int32_t left = ParseSimpleExpression();
        // Relational operators also loop, so "a < b < c" is accepted as (a < b) < c; no rule here
        // stops this.
        for (Operator op; (op = RelationalOperator(token_.kind)) != Operator::None;) {
            const int line = token_.line, column = token_.column;
            Advance();
            left = Binary(op, left, ParseSimpleExpression(), line, column);
        }
        return left;
    }

    int32_t ParseSimpleExpression() {
        int32_t left = ParseTerm();
        for (Operator op; (op = AddingOperator(token_.kind)) != Operator::None;) {
            const int line = token_.line, column = token_.column;
            Advance();
            left = Binary(op, left, ParseTerm(), line, column);
        }
        return left;
    }

    int32_t ParseTerm() {
        int32_t left = ParseFactor();
        for (Operator op; (op = MultiplyingOperator(token_.kind)) != Operator::None;) {
            const int line = token_.line, column = token_.column;
            Advance();
            left = Binary(op, left, ParseFactor(), line, column);
        }
        return left;
    }

    int32_t ParseFactor() {
        NestingLevel level(*this);
        const int line = token_.line, column = token_.column;
        Node node;
        switch (token_.kind) {
            case TokenKind::Integer:
                node.kind = NodeKind::IntegerLiteral;
                // Reinterprets the literal's 32 bits, so $FFFFFFFF becomes -1, as SetInteger
                // describes.
                node.value = int32_t(token_.integer);
                Advance();
                break;
            case TokenKind::Real:
                node.kind = NodeKind::RealLiteral;
                node.real = token_.real;
                Advance();
                break;
            case TokenKind::String:
                node.kind = NodeKind::StringLiteral;
                // The lexer's UTF-8 bytes are converted to UTF-16, the form that text.h gives the
                // language's strings.
                tree_.strings.push_back(Utf8ToUtf16(token_.string));
                node.ref = int32_t(tree_.strings.size() - 1);
                Advance();
                break;
            case TokenKind::Identifier:
                node.ref = AddName(token_.text);
                Advance();
                node.kind = NodeKind::Name;
                // A following '(' turns the name into a function call. Without one the node is a
                // plain Name, so a call with no arguments cannot be told apart from a variable
                // here.
                if (token_.kind == TokenKind::LeftParen) {
                    node.kind = NodeKind::Call;
                    node.first = ParseArguments();
                }
                break;
            case TokenKind::LeftParen: {
                Advance();
                const int32_t inner = ParseExpression();
                Expect(TokenKind::RightParen);
                // Parentheses add no node and no height; only their NestingLevel counts.
                return inner;
            }
            case TokenKind::Not:
            case TokenKind::Minus:
            case TokenKind::Plus:
                node.kind = NodeKind::Unary;
                node.op = token_.kind == TokenKind::Not     ? Operator::Not
                          : token_.kind == TokenKind::Minus ? Operator::Negate
                                                            : Operator::Plus;
                Advance();
                // The operand is a factor, so a sign or "not" binds tighter than any binary
                // operator: "-a * b" is (-a) * b, and "not a and b" is (not a) and b.
                node.first = ParseFactor();
                break;
            default: Unexpected("Expression");
        }
        return AddNode(node, line, column);
    }

    Lexer lexer_;
    Tree& tree_;
    Token token_;
    int nesting_ = 0;
};

}  // namespace

// Uses a temporary Parser per call; a failure leaves `tree` holding whatever was added before it.
void ParseProgram(std::string_view source, Tree& tree) { Parser(source, tree).ParseProgram(); }

}  // namespace script

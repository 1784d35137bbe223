#pragma once

// The parse of one text: the stack elements that carry values, the current value and
// the reduce action that builds each rule's value (algebra_parser_actions.cpp). The
// Bison parser (algebra_grammar.y) drives it: it asks for tokens, reports syntax
// errors and calls Reduce for every rule it reduces.
//
// Limits. The parse stack holds at most AlgebraGrammarMaxStackDepth() entries; a
// value nests at most kMaxImageNesting levels deep (what the expression image can
// hold; each rule counts an upper bound of its nesting), a derivative f'' ... at most
// kMaxParsedPrimes primes (each one differentiates the definition once more), and a sum or product
// has at most SymScalar::kMaxExpandedOperands operands. Deeper or larger input fails like a syntax
// error (stack) or like a value that cannot be built (nesting, size), so that huge or deeply
// bracketed text never exhausts the machine stack, and the recursive printers, simplifiers and
// destructors of the expressions stay within bounds.

#include <cstdint>
#include <deque>
#include <exception>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/expr/sym_expression.h"
#include "engine/notation/parser/algebra_lexer.h"

namespace qb {

class AlgebraParser;

// The most primes of a derivative f''...: the value of each new derivative function
// differentiates the previous definition once more (and the default definitions grow
// with every derivative), so f with 64 primes costs half a second.
inline constexpr int32_t kMaxParsedPrimes = 16;

// The rules of the parse tables, for the tests: false past the last rule.
bool AlgebraGrammarRule(int32_t rule, const char** leftSide, int32_t* length);
int32_t AlgebraGrammarMaxStackDepth();

// A parse-stack element: the value of a nonterminal, or the text of a token.
//
// A chain a + b - c + d ... (or a * b / c * d ...) is kept as operand lists while it
// grows and made a node only when something else uses it: building every
// intermediate sum and splicing it into the next costs time quadratic in the length.
// The node made at the end is the one the step-by-step building gives (the same
// operands in the same order and nesting, the same cached values): a + b splices a
// sum a into the new sum (b first, then a's operands), while a - b keeps a as the
// first operand of a new sum with -b (pending until the next + splices it).
struct AlgebraParserStackElement {
    // A chain in the making: the operands of the value's node and its cached value.
    struct Chain {
        // A term of a - b (the -b) or a / b (the b^-1) not spliced yet, with the
        // cached value of the node it makes and how deep it nests.
        struct Pending {
            SymScalar term;
            HBReal value;
            int32_t depth;
        };
        NodeTag tag;
        // The operands of the flat node, none of them of its kind; their deepest
        // nesting; the node's cached value.
        std::deque<SymScalar> operands;
        int32_t operandDepth;
        HBReal value;
        // Each pending term makes a node of the kind over the node before it.
        std::vector<Pending> pending;

        HBReal WholeValue() const { return pending.empty() ? value : pending.back().value; }
        int32_t Depth() const;
    };

    SymExpression value;
    // While there is a chain, value is not set yet.
    std::unique_ptr<Chain> chain;
    std::wstring text;
    // At least how deep the value's nodes nest (0 for a token).
    int32_t depth = 0;
    // The derivative functions nested in the value's function (f'' has 2).
    int32_t primes = 0;
};

class AlgebraParserYaccClass {
  public:
    static constexpr int32_t kSyntaxErrorCode = 16;
    static constexpr int32_t kFailedProductionCode = 13;
    static const wchar_t* const kSyntaxErrorMessage;
    static const wchar_t* const kFailedProductionMessage;

    AlgebraParserYaccClass(AlgebraParserLexClass& lexer, const AlgebraParser& parser);
    // Hands the element storage back for the next parse on the thread.
    ~AlgebraParserYaccClass();
    AlgebraParserYaccClass(const AlgebraParserYaccClass&) = delete;
    AlgebraParserYaccClass& operator=(const AlgebraParserYaccClass&) = delete;

    // Runs the parse; true when the text is accepted. An exception of the expression
    // layer raised by a reduce action is passed on after the parse has unwound.
    bool Parse();
    // The value of the last reduction (the whole text's after an accepted parse); an
    // empty holder before any.
    SymExpression CurrentValue() const;
    int32_t FailureCode() const { return failureCode_; }
    const std::wstring& FailureMessage() const { return failureMessage_; }
    // The token the parse failed at: its start in the text and its length (the text's
    // end and 0 when the text ended too early).
    size_t FailureStart() const { return failureStart_; }
    size_t FailureLength() const { return failureLength_; }

    // --- Called by the generated parser -----------------------------------------------
    // The next token; its text becomes a new stack element whose index is element.
    int NextToken(int32_t& element);
    void SyntaxError();
    // Builds the value of the rule from the elements of its right-hand side, stores it
    // as the current value and gives its index in result; false when the value cannot
    // be built (the failure is recorded).
    bool Reduce(int32_t rule, std::initializer_list<int32_t> elements, int32_t& result);

  private:
    // The rule's value; throws ProductionFailed when it cannot be built.
    AlgebraParserStackElement Build(int32_t rule, const std::vector<int32_t>& rhs);
    const AlgebraParserStackElement& At(int32_t index) const;
    int32_t Push(AlgebraParserStackElement element);
    void Fail(int32_t code, const std::wstring& message);

    // Values of the rules (algebra_parser_actions.cpp).
    AlgebraParserStackElement Call(const std::wstring& name, const AlgebraParserStackElement& args);
    AlgebraParserStackElement FirstDerivative(const std::wstring& name);
    AlgebraParserStackElement FurtherDerivative(const AlgebraParserStackElement& function);
    AlgebraParserStackElement ApplyDerivative(const AlgebraParserStackElement& function,
                                              const AlgebraParserStackElement& args);
    AlgebraParserStackElement Subscripted(const std::wstring& base,
                                          const AlgebraParserStackElement& subscript);
    AlgebraParserStackElement Identifier(const std::wstring& name);
    AlgebraParserStackElement Number(const std::wstring& text, bool integer);

    // An element for the value of the given nesting depth; throws ProductionFailed
    // when the value is too deep or too wide.
    AlgebraParserStackElement Valued(SymExpression value, int32_t depth);
    // a + b, a - b, a * b or a / b (rules 20, 21, 23, 24), growing a's chain when it
    // has one.
    AlgebraParserStackElement Chain(int32_t rule, const std::vector<int32_t>& rhs);
    // The holder's operation for a step the chain does not take, starting a chain of
    // its result where it can.
    AlgebraParserStackElement ChainStart(int32_t rule, AlgebraParserStackElement& a,
                                         AlgebraParserStackElement& b);
    // Makes the value of a chain.
    static void Materialize(AlgebraParserStackElement& element);
    void Release(int32_t index);

    AlgebraParserLexClass& lexer_;
    const AlgebraParser& parser_;
    std::vector<AlgebraParserStackElement> elements_;
    int32_t current_ = -1;
    // Slots of elements that are off the stack.
    std::vector<int32_t> free_;
    int32_t failureCode_ = 0;
    std::wstring failureMessage_;
    size_t failureStart_ = 0;
    size_t failureLength_ = 0;
    std::exception_ptr pending_;
};

}  // namespace qb

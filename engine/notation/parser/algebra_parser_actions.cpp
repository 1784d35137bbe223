// The reduce action of the algebra input language: the value each grammar rule
// builds, selected by the rule's number (see algebra_grammar.y for the rules).

#include <algorithm>

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/nodes/function_application.h"
#include "engine/expr/streams/hb_stream_format.h"
#include "engine/expr/nodes/list_rvalue.h"
#include "engine/expr/nodes/logic_rvalue.h"
#include "engine/expr/nodes/product_rvalue.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/rv_real.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/nodes/sum_rvalue.h"
#include "engine/expr/sym_function.h"
#include "engine/notation/parser/algebra_parser.h"
#include "engine/notation/parser/algebra_parser_yacc.h"

// The generated parser (algebra_grammar.y).
int qb_algebra_parse(qb::AlgebraParserYaccClass& parser);

namespace qb {

namespace {

// Bison's token for a lexer error: the parse unwinds without a syntax-error report.
constexpr int kLexerErrorToken = 256;

// A rule whose value cannot be built; caught by Reduce.
struct ProductionFailed {};

// A holder of a scalar of the new node.
SymExpression HeldNode(RValue* node) { return SymExpression(SymScalar(node)); }

// Relation kinds of the inequality operators: "<" 0, "<=" 1, ">=" 2, ">" 3.
int32_t RelationKind(const std::wstring& text) { return InequalityRValue::RelationFromText(text); }

SymScalar Inequality(const SymScalar& left, const std::wstring& relation, const SymScalar& right) {
    return SymScalar(new InequalityRValue(left, right, RelationKind(relation)));
}

}  // namespace

const wchar_t* const AlgebraParserYaccClass::kSyntaxErrorMessage =
    L"SSYacc0105e: Error token failed, no valid token";
const wchar_t* const AlgebraParserYaccClass::kFailedProductionMessage =
    L"SSYacc0102e: Parse failed, invalid table";

namespace {

// The element storage of the last parse on this thread, emptied but with its room
// kept. Deeply nested text keeps thousands of elements on the stack at once; storage
// made afresh at every parse is memory the system hands out and the parse then faults
// in page by page, which costs more than the parse itself. A parse started inside
// another one finds no spare storage and makes its own.
struct AlgebraParserSpareStorage {
    std::vector<AlgebraParserStackElement> elements;
    std::vector<int32_t> free;
};
thread_local AlgebraParserSpareStorage tAlgebraParserSpare;
// Storage above this many elements (about 3.5 MB) is given back rather than kept.
constexpr size_t kMaxKeptParserElements = size_t{1} << 16;

}  // namespace

AlgebraParserYaccClass::AlgebraParserYaccClass(AlgebraParserLexClass& lexer,
                                               const AlgebraParser& parser)
    : lexer_(lexer),
      parser_(parser),
      elements_(std::move(tAlgebraParserSpare.elements)),
      free_(std::move(tAlgebraParserSpare.free)) {
    // A moved-from vector is valid but unspecified: start from empty.
    elements_.clear();
    free_.clear();
}

AlgebraParserYaccClass::~AlgebraParserYaccClass() {
    elements_.clear();
    free_.clear();
    if (elements_.capacity() <= kMaxKeptParserElements &&
        elements_.capacity() >= tAlgebraParserSpare.elements.capacity()) {
        tAlgebraParserSpare.elements = std::move(elements_);
        tAlgebraParserSpare.free = std::move(free_);
    }
}

bool AlgebraParserYaccClass::Parse() {
    const int result = qb_algebra_parse(*this);
    if (pending_) std::rethrow_exception(pending_);
    if (result != 0 && failureCode_ == 0) Fail(kSyntaxErrorCode, kSyntaxErrorMessage);
    if (result == 0 && current_ >= 0) Materialize(elements_[static_cast<size_t>(current_)]);
    return result == 0;
}

SymExpression AlgebraParserYaccClass::CurrentValue() const {
    return current_ < 0 ? SymExpression() : At(current_).value;
}

int AlgebraParserYaccClass::NextToken(int32_t& element) {
    element = -1;
    AlgebraLexeme lexeme;
    if (!lexer_.Next(lexeme)) {
        Fail(AlgebraParserLexClass::kInvalidTokenCode, lexer_.ErrorMessage());
        return kLexerErrorToken;
    }
    if (lexeme.token == kTokenEof) return kTokenEof;
    AlgebraParserStackElement token;
    token.text = std::move(lexeme.text);
    element = Push(std::move(token));
    return lexeme.token;
}

void AlgebraParserYaccClass::SyntaxError() {
    // Also the report of a full parse stack.
    if (failureCode_ == 0) Fail(kSyntaxErrorCode, kSyntaxErrorMessage);
}

void AlgebraParserYaccClass::Fail(int32_t code, const std::wstring& message) {
    failureCode_ = code;
    failureMessage_ = message;
    // The parser fails on the token it has just read: the lookahead it cannot take.
    failureStart_ = lexer_.LastTokenStart();
    failureLength_ = lexer_.LastTokenLength();
}

const AlgebraParserStackElement& AlgebraParserYaccClass::At(int32_t index) const {
    return elements_[static_cast<size_t>(index)];
}

int32_t AlgebraParserYaccClass::Push(AlgebraParserStackElement element) {
    if (!free_.empty()) {
        const int32_t index = free_.back();
        free_.pop_back();
        elements_[static_cast<size_t>(index)] = std::move(element);
        return index;
    }
    elements_.push_back(std::move(element));
    return static_cast<int32_t>(elements_.size() - 1);
}

void AlgebraParserYaccClass::Release(int32_t index) {
    elements_[static_cast<size_t>(index)] = AlgebraParserStackElement();
    free_.push_back(index);
}

bool AlgebraParserYaccClass::Reduce(int32_t rule, std::initializer_list<int32_t> elements,
                                    int32_t& result) {
    try {
        const std::vector<int32_t> rhs(elements);
        AlgebraParserStackElement value = Build(rule, rhs);

        if (value.depth < 0) {
            // A rule that passes an element on (or keeps the current value): the
            // element's index was put into the depth field by Build.
            result = -value.depth - 1;
        } else {
            result = Push(std::move(value));
        }
        current_ = result;
        // The other elements of the right-hand side are off the stack now: their slots
        // are reused, so that a long text keeps only the values still on the stack.
        for (int32_t index : rhs) {
            if (index >= 0 && index != result) Release(index);
        }
        return true;
    } catch (const ProductionFailed&) {
        Fail(kFailedProductionCode, kFailedProductionMessage);
    } catch (...) {
        pending_ = std::current_exception();
    }
    return false;
}

namespace {

// An element standing for an existing one (see Reduce).
AlgebraParserStackElement Passes(int32_t index) {
    AlgebraParserStackElement element;
    element.depth = -index - 1;
    return element;
}

}  // namespace

AlgebraParserStackElement AlgebraParserYaccClass::Build(int32_t rule,
                                                        const std::vector<int32_t>& rhs) {
    if (rule != 20 && rule != 21 && rule != 23 && rule != 24) {
        for (int32_t index : rhs) Materialize(elements_[static_cast<size_t>(index)]);
    }
    const auto& e = [&](size_t k) -> const AlgebraParserStackElement& { return At(rhs[k]); };
    const auto& s = [&](size_t k) { return e(k).value.AsScalar(); };
    // Nesting of a new node over elements: at most two levels above the deepest (the
    // node and a wrapper such as the -b of a - b or the b^-1 of a / b).
    const auto over = [&](std::initializer_list<size_t> ks) {
        int32_t depth = 0;
        for (size_t k : ks) depth = std::max(depth, e(k).depth);
        return depth + 2;
    };
    switch (rule) {
        // Rules that pass element 0 on.
        case 1:
        case 2:
        case 3:
        case 4:
        case 7:
        case 8:
        case 10:
        case 12:
        case 18:
        case 19:
        case 22:
        case 25:
        case 28:
        case 30:
            return Passes(rhs[0]);
        // Rules that pass element 1 on: parentheses, the sign +, the list in braces.
        case 17:
        case 26:
        case 44:
        case 47:
            return Passes(rhs[1]);
        case 5:
            return Valued(VectorFromExpressions(e(1).value, e(3).value), over({1, 3}));
        case 6:
            // A triple builds no value of its own: the current value (the third
            // component's) stays.
            return Passes(current_);
        case 9:
            return Valued(HeldNode(new LogicalOrRValue(s(0), s(2))), over({0, 2}));
        case 11:
            return Valued(HeldNode(new LogicalAndRValue(s(0), s(2))), over({0, 2}));
        case 13:
            return Valued(HeldNode(new LogicalNotRValue(s(1))), over({1}));
        case 14:
            return Valued(HeldNode(new EqualRValue(s(0), s(2), false, true)), over({0, 2}));
        case 15:
            return Valued(SymExpression(Inequality(s(0), e(1).text, s(2))), over({0, 2}));
        case 16: {
            // a R1 b R2 c: (a R1 b) and (b R2 c), b shared.
            const SymScalar first = Inequality(s(0), e(1).text, s(2));
            const SymScalar second = Inequality(s(2), e(3).text, s(4));
            return Valued(HeldNode(new LogicalAndRValue(first, second)), over({0, 2, 4}));
        }
        case 20:
        case 21:
        case 23:
        case 24:
            return Chain(rule, rhs);
        case 27:
            return Valued(e(1).value.Negated(), over({1}));
        case 29:
            return Valued(PowExpressions(e(0).value, e(2).value), over({0, 2}));
        case 31:
        case 33:
            throw ProductionFailed();  // f() and f'(): no arguments
        case 32:
            return Call(e(0).text, e(2));
        case 34:
            return ApplyDerivative(e(0), e(2));
        case 35:
            return Valued(SymExpression(Sqrt(s(2))), over({2}));
        case 36:
            return Call(L"arc" + e(0).text, e(3));
        case 37:
            return Call(L"diff", e(2));
        case 38:
            return Subscripted(e(0).text, e(2));
        case 39:
            return Identifier(e(0).text);
        case 40:
            return FurtherDerivative(e(0));
        case 41:
            return FirstDerivative(e(0).text);
        case 42:
            return Number(e(0).text, false);
        case 43:
            return Number(e(0).text, true);
        case 45:
            return Valued(SymExpression(Exp(SymScalar(1))), 2);
        case 46:
            return Valued(HeldNode(new ListRValue()), 1);
        case 48:
        case 50:
            return Valued(HeldNode(new ListRValue(NaryRValue::OperandList{s(0)})), over({0}));
        case 49:
        case 51: {
            // The element joins the list node in place; the list keeps its element.
            if (!e(2).value.IsScalar()) return Passes(rhs[0]);
            const int32_t depth = std::max(e(0).depth, e(2).depth + 1);
            if (depth > kMaxImageNesting) throw ProductionFailed();
            e(0).value.AppendToList(e(2).value);
            elements_[static_cast<size_t>(rhs[0])].depth = depth;
            return Passes(rhs[0]);
        }
        default:
            throw ProductionFailed();
    }
}

// --- Values of the rules -----------------------------------------------------------------

AlgebraParserStackElement AlgebraParserYaccClass::Call(const std::wstring& name,
                                                       const AlgebraParserStackElement& args) {
    SymExpression value = parser_.BuildFunction(name, args.value);
    if (value.IsEmpty()) throw ProductionFailed();
    // The built node takes the arguments (elements of the list) as its operands.
    return Valued(std::move(value), args.depth + 2);
}

AlgebraParserStackElement AlgebraParserYaccClass::FirstDerivative(const std::wstring& name) {
    const SymScalar dummy(std::wstring(L"DUMMY_VAR"), HBReal(0.0));
    const SymExpression value = parser_.BuildFunction(name, SymExpression(dummy));
    const auto* application = value.AsScalar().As<FunctionApplication>();
    if (!value.IsScalar() || application == nullptr) throw ProductionFailed();
    const SymFunction derivative(new SymDerivativeFunction(application->Function()));
    AlgebraParserStackElement element =
        Valued(HeldNode(new FunctionApplication(derivative, application->Operand1())), 2);
    element.primes = 1;
    return element;
}

AlgebraParserStackElement AlgebraParserYaccClass::FurtherDerivative(
    const AlgebraParserStackElement& function) {
    const SymScalar node = function.value.AsScalar();
    const auto* application = node.As<FunctionApplication>();
    if (!function.value.IsScalar() || application == nullptr) return Passes(current_);
    // Every prime nests the function once more, and the value of each new derivative
    // differentiates the previous one's definition again.
    if (function.primes >= kMaxParsedPrimes) throw ProductionFailed();
    const SymFunction derivative(new SymDerivativeFunction(application->Function()));
    AlgebraParserStackElement element =
        Valued(HeldNode(new FunctionApplication(derivative, application->Operand1())), function.depth);
    element.primes = function.primes + 1;
    return element;
}

AlgebraParserStackElement AlgebraParserYaccClass::ApplyDerivative(
    const AlgebraParserStackElement& function, const AlgebraParserStackElement& args) {
    const SymScalar node = function.value.AsScalar();
    const auto* application = node.As<FunctionApplication>();
    if (!function.value.IsScalar() || application == nullptr) return Passes(current_);
    const SymScalar list = args.value.AsScalar();
    // The first argument; further arguments are ignored.
    const SymScalar argument = list.IsTag(NodeTag::List) ? list->Operand1() : list;
    return Valued(HeldNode(new FunctionApplication(application->Function(), argument)), args.depth + 2);
}

AlgebraParserStackElement AlgebraParserYaccClass::Subscripted(
    const std::wstring& base, const AlgebraParserStackElement& subscript) {
    const HBName name(base, subscript.value.ToText(15));
    return Valued(SymExpression(SymScalar(name, HBReal(0.0))), 1);
}

AlgebraParserStackElement AlgebraParserYaccClass::Identifier(const std::wstring& name) {
    if (name == L"\u03C0" || name == L"Pi" || name == L"pi") {
        return Valued(SymExpression(PiConstant()), 1);
    }
    return Valued(SymExpression(SymScalar(name, HBReal(0.0))), 1);
}

AlgebraParserStackElement AlgebraParserYaccClass::Number(const std::wstring& text, bool integer) {
    if (integer) return Valued(HeldNode(new RVInteger(BigInteger(text))), 1);
    if (text == L"0") return Valued(SymExpression(SymScalar(0)), 1);
    return Valued(HeldNode(new RVReal(HBReal(text))), 1);
}

// --- Limits ------------------------------------------------------------------------------

namespace {

// The operands a node of the kind over the given operands has after splicing: an
// operand of the kind is replaced by its operands, which join the end of the queue
// and are examined in turn (as NaryRValue::Flatten does).
std::deque<SymScalar> SplicedOperands(std::deque<SymScalar> queue, NodeTag tag) {
    std::deque<SymScalar> operands;
    while (!queue.empty()) {
        SymScalar operand = std::move(queue.front());
        queue.pop_front();
        if (!operand.IsTag(tag)) {
            operands.push_back(std::move(operand));
            continue;
        }
        const auto& nested = static_cast<const NaryRValue&>(operand.Node()).Operands();
        queue.insert(queue.end(), nested.begin(), nested.end());
    }
    return operands;
}

std::deque<SymScalar> OperandsOf(const SymScalar& node) {
    const auto& operands = static_cast<const NaryRValue&>(node.Node()).Operands();
    return std::deque<SymScalar>(operands.begin(), operands.end());
}

// Whether no operand of the node is of its kind (a sum of no sums).
bool IsFlat(const SymScalar& node) {
    for (const SymScalar& operand : static_cast<const NaryRValue&>(node.Node()).Operands()) {
        if (operand.IsTag(node.Tag())) return false;
    }
    return true;
}

bool IsInverseStep(int32_t rule) { return rule == 21 || rule == 24; }

}  // namespace

int32_t AlgebraParserStackElement::Chain::Depth() const {
    int32_t depth = operandDepth + 1;
    for (const Pending& p : pending) depth = std::max(depth, p.depth) + 1;
    return depth;
}

void AlgebraParserYaccClass::Materialize(AlgebraParserStackElement& element) {
    if (!element.chain) return;
    auto& chain = *element.chain;
    NaryRValue::OperandList operands(std::make_move_iterator(chain.operands.begin()),
                                     std::make_move_iterator(chain.operands.end()));
    const auto make = [&](NaryRValue::OperandList list) -> RValue* {
        if (chain.tag == NodeTag::Sum) return new SumRValue(std::move(list));
        return new ProductRValue(std::move(list));
    };
    SymScalar node(make(std::move(operands)), chain.value);
    for (auto& p : chain.pending) {
        node =
            SymScalar(make(NaryRValue::OperandList{std::move(node), std::move(p.term)}), p.value);
    }
    element.value = SymExpression(std::move(node));
    element.chain.reset();
}

AlgebraParserStackElement AlgebraParserYaccClass::ChainStart(int32_t rule,
                                                             AlgebraParserStackElement& a,
                                                             AlgebraParserStackElement& b) {
    const NodeTag tag = rule <= 21 ? NodeTag::Sum : NodeTag::Product;
    Materialize(a);
    const SymExpression& x = a.value;
    const SymExpression& y = b.value;
    SymExpression value = rule == 20 ? x + y : rule == 21 ? x - y : rule == 23 ? x * y : x / y;
    const bool aOfKind = x.IsScalar() && x.AsScalar().IsTag(tag);
    const bool bOfKind = y.IsScalar() && y.AsScalar().IsTag(tag);
    // Upper bounds of the nesting: the new node's operands come from a (its operands
    // when it is spliced) and from b or the term made of b (one level more).
    const int32_t fromA = aOfKind && !IsInverseStep(rule) ? a.depth - 1 : a.depth;
    const int32_t fromB = bOfKind && !IsInverseStep(rule) ? b.depth - 1 : b.depth + 1;
    AlgebraParserStackElement result = Valued(std::move(value), std::max(fromA, fromB) + 1);
    const SymScalar node = result.value.AsScalar();
    if (!result.value.IsScalar() || !node.IsTag(tag)) return result;
    using Chain = AlgebraParserStackElement::Chain;
    if (IsFlat(node)) {
        result.chain = std::make_unique<Chain>(
            Chain{tag, OperandsOf(node), std::max(fromA, fromB), node.Value(), {}});
    } else if (IsInverseStep(rule) && node->OperandCount() == 2 && aOfKind &&
               node->OperandAt(0)->SameNode(x.AsScalar()) && IsFlat(x.AsScalar()) &&
               !node->OperandAt(1)->IsTag(tag)) {
        // a - b over a flat sum a: a's operands, then -b pending.
        result.chain = std::make_unique<Chain>(
            Chain{tag,
                  OperandsOf(x.AsScalar()),
                  a.depth - 1,
                  x.AsScalar().Value(),
                  {Chain::Pending{*node->OperandAt(1), node.Value(), b.depth + 1}}});
    } else {
        return result;
    }
    result.value.Clear();
    return result;
}

AlgebraParserStackElement AlgebraParserYaccClass::Chain(int32_t rule,
                                                        const std::vector<int32_t>& rhs) {
    const bool sum = rule <= 21;
    const NodeTag tag = sum ? NodeTag::Sum : NodeTag::Product;
    AlgebraParserStackElement& a = elements_[static_cast<size_t>(rhs[0])];
    AlgebraParserStackElement& b = elements_[static_cast<size_t>(rhs[2])];
    Materialize(b);
    if (!a.chain || a.chain->tag != tag || !b.value.IsScalar()) return ChainStart(rule, a, b);
    auto& chain = *a.chain;
    const SymScalar operand = b.value.AsScalar();
    // The shortcuts of the operations on a sum (product) node, which is neither zero
    // nor one: + 0, - 0, * 1 and / 1 leave it as it is, * 0 gives a new integer 0.
    if (sum ? operand.IsZero() : operand.IsOne()) return Passes(rhs[0]);
    if (!sum && operand.IsZero() && !IsInverseStep(rule)) {
        return Valued(SymExpression(SymScalar(0)), 1);
    }
    if (IsInverseStep(rule)) {
        // a - b is a new sum of a and -b, a / b a new product of a and b^-1.
        SymScalar term = sum ? -operand : Pow(operand, SymScalar(-1));
        if (term.IsTag(tag)) return ChainStart(rule, a, b);
        const HBReal whole = chain.WholeValue();
        const HBReal value =
            sum ? whole - operand.Value() : whole * HBReal::Reciprocal(operand.Value());
        chain.pending.push_back({std::move(term), value, b.depth + 1});
    } else if (operand.IsTag(tag)) {
        // A nested node of the kind joins at the end, its operands spliced in turn; with
        // pending terms the splicing order interleaves them, so the holder's operation
        // takes this step.
        if (!chain.pending.empty()) return ChainStart(rule, a, b);
        for (SymScalar& spliced : SplicedOperands(OperandsOf(operand), tag)) {
            chain.operands.push_back(std::move(spliced));
        }
        chain.operandDepth = std::max(chain.operandDepth, b.depth - 1);
        chain.value = sum ? chain.value + operand.Value() : chain.value * operand.Value();
    } else {
        // Splicing the pending nodes: their terms come first, the latest first, and the
        // new operand before them.
        const HBReal whole = chain.WholeValue();
        for (auto& p : chain.pending) {
            chain.operandDepth = std::max(chain.operandDepth, p.depth);
            chain.operands.push_front(std::move(p.term));
        }
        chain.pending.clear();
        chain.operands.push_front(operand);
        chain.operandDepth = std::max(chain.operandDepth, b.depth);
        chain.value = sum ? whole + operand.Value() : whole * operand.Value();
    }
    a.depth = chain.Depth();
    if (a.depth > kMaxImageNesting ||
        static_cast<int32_t>(chain.operands.size()) > SymScalar::kMaxExpandedOperands) {
        throw ProductionFailed();
    }
    return Passes(rhs[0]);
}

AlgebraParserStackElement AlgebraParserYaccClass::Valued(SymExpression value, int32_t depth) {
    if (depth > kMaxImageNesting) throw ProductionFailed();
    if (value.IsScalar()) {
        const SymScalar scalar = value.AsScalar();
        if ((scalar.IsTag(NodeTag::Sum) || scalar.IsTag(NodeTag::Product)) &&
            scalar->OperandCount() > SymScalar::kMaxExpandedOperands) {
            throw ProductionFailed();
        }
    }
    AlgebraParserStackElement element;
    element.value = std::move(value);
    element.depth = depth;
    return element;
}

}  // namespace qb

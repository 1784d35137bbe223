/*
 * Turns algebra text into expression nodes. A parse runs the lexer and the grammar parser over the
 * text, and the grammar's actions call back into BuildFunction whenever they meet a function call,
 * so name lookup and node building for calls happen here. An empty expression is the signal that a
 * call cannot be built: the builders return it, the grammar action turns it into a failure, and
 * Parse turns that into an error node. The text entry at the end reshapes coordinate text if
 * asked, parses it and reports plain success or failure.
 */
#include "engine/notation/parser/algebra_parser.h"

#include <algorithm>
#include <cctype>

#include "engine/algebra/function_definitions.h"
#include "engine/codegen/engine_initialization.h"
#include "engine/expr/arity_rvalue.h"
#include "engine/expr/nodes/derivative_rvalue.h"
#include "engine/expr/nodes/function_application.h"
#include "engine/expr/nodes/gcd_rvalue.h"
#include "engine/expr/nodes/implicitize_rvalue.h"
#include "engine/expr/nodes/integral_rvalue.h"
#include "engine/expr/nodes/piecewise_rvalue.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/nodes/solve_rvalue.h"
#include "engine/expr/nodes/special_unary_rvalue.h"
#include "engine/expr/nodes/unevaluated_sum_rvalue.h"
#include "engine/notation/parser/algebra_parser_yacc.h"

namespace qb {

namespace {

// Codes of the built-in names.
enum BuiltIn : int32_t {
    // Codes start at 1 because BuiltInCode answers 0 for an unknown name. A new function needs a
    // code here, an entry in the constructor's name table and a case in BuildBuiltIn; without the
    // case its calls fail to build.
    kCos = 1,
    kSin = 2,
    kTan = 3,
    kArcCos = 4,
    kArcSin = 5,
    kArcTan = 6,
    kSqrt = 7,
    kCosh = 11,
    kSinh = 12,
    kTanh = 13,
    kArcCosh = 14,
    kArcSinh = 15,
    kArcTanh = 16,
    kAbs = 17,
    kSignum = 18,
    kExp = 19,
    kLog = 20,
    kExpand = 21,
    kGcd = 22,
    kSimplify = 23,
    kDiff = 24,
    kImplicitize = 25,
    kSolve = 26,
    kPiecewise = 27,
    kIntegrate = 28,
    kSum = 29,
};

SymExpression Held(RValue* node) { return SymExpression(SymScalar(node)); }

// Element i (from 0) of a list, integer 0 past its end; the node's own operands when it
// is no list.
SymScalar Element(const SymScalar& a, int32_t i) {
    // Every index from 3 up reads the fourth operand, so callers must stay within 0 to 3.
    switch (i) {
        case 0:
            return a->Operand1();
        case 1:
            return a->Operand2();
        case 2:
            return a->Operand3();
        default:
            return a->Operand4();
    }
}

// piecewise({v, c}, ..., {v, otherwise}): the pieces, or empty after a rejected one.
SymExpression BuildPiecewise(const SymScalar& a, bool several) {
    // several is set only for two or more arguments, so a piecewise with a single piece is
    // rejected.
    if (!several || !a.IsTag(NodeTag::List)) return SymExpression();
    NaryRValue::OperandList pieces;
    const int32_t count = a->OperandCount();
    for (int32_t i = 0; i < count; ++i) {
        const SymScalar piece = *a->OperandAt(i);
        // An argument that is no list is passed over and does not reject the whole call.
        if (!piece.IsTag(NodeTag::List)) continue;
        const int32_t size = piece->OperandCount();
        if (size == 2) {
            const SymScalar value = piece->Operand1();
            const SymScalar condition = piece->Operand2();
            if (condition->IsCondition()) {
                pieces.push_back(piece);
            } else if (condition.ToText(15) == L"otherwise") {
                // The word "otherwise" parses as an ordinary identifier, hence the comparison by
                // text. Its piece is stored as the bare value, while a conditional piece is stored
                // as the whole {v, c} list; that difference marks the default.
                pieces.push_back(value);
            } else {
                return SymExpression();
            }
        } else if (size != 1) {
            return SymExpression();
        }
        // A piece whose first element is itself a condition is no piece.
        if (piece->Operand1()->IsCondition()) return SymExpression();
    }
    return Held(new PiecewiseRValue(std::move(pieces)));
}

// integrate(f, x), integrate(f, x, a) (the same) and integrate(f, x, a, b).
SymExpression BuildIntegral(const SymScalar& a) {
    const int32_t n = a->OperandCount();
    if (n == 2 || n == 3) return Held(new IndefiniteIntegralRValue(Element(a, 0), Element(a, 1)));
    if (n == 4) {
        return Held(new IntegralRValue(Element(a, 0), Element(a, 1), Element(a, 2), Element(a, 3)));
    }
    return SymExpression();
}

// sum(f, k = a, b): the index and the lower bound are the equation's two sides.
SymExpression BuildSum(const SymScalar& a) {
    // For sum(k^2, k = 1, 10) the second argument is the equation k = 1, which gives the index k
    // and the lower bound 1; the third argument, 10, is the upper bound.
    if (a->OperandCount() != 3) return SymExpression();
    const SymScalar range = Element(a, 1);
    return Held(new UnevaluatedSumRValue(Element(a, 0), range->Operand1(), range->Operand2(),
                                         Element(a, 2)));
}

}  // namespace

// The grammar actions also look up names they compose themselves: "diff" for the derivative sign,
// and "arc" plus the function's name for the inverse mark. Renaming those entries would turn such
// input into user functions or failures. "ln" and "log" share one code.
AlgebraParser::AlgebraParser(bool acceptUserFunctions)
    : names_{{L"cos", kCos},
             {L"sin", kSin},
             {L"tan", kTan},
             {L"arccos", kArcCos},
             {L"arcsin", kArcSin},
             {L"arctan", kArcTan},
             {L"sqrt", kSqrt},
             {L"cosh", kCosh},
             {L"sinh", kSinh},
             {L"tanh", kTanh},
             {L"arccosh", kArcCosh},
             {L"arcsinh", kArcSinh},
             {L"arctanh", kArcTanh},
             {L"abs", kAbs},
             {L"signum", kSignum},
             {L"exp", kExp},
             {L"log", kLog},
             {L"ln", kLog},
             {L"expand", kExpand},
             {L"gcd", kGcd},
             {L"simplify", kSimplify},
             {L"diff", kDiff},
             {L"implicitize", kImplicitize},
             {L"solve", kSolve},
             {L"piecewise", kPiecewise},
             {L"integrate", kIntegrate},
             {L"sum", kSum}},
      acceptUserFunctions_(acceptUserFunctions) {
    // Pairs (a, b) are symbolic vectors, and the parser may be the first thing a
    // program uses.
    InitializeEngine();
}

int32_t AlgebraParser::BuiltInCode(const std::wstring& name) const {
    const auto found = names_.find(name);
    return found == names_.end() ? 0 : found->second;
}

SymExpression AlgebraParser::Parse(const std::wstring& text, bool simplify) {
    AlgebraParserLexClass lexer(text);
    AlgebraParserYaccClass parser(lexer, *this);
    // Code, offset and token are reset before parsing because the accessors describe the latest
    // call; the message is left alone and means something only while the code is not 0.
    errorCode_ = 0;
    errorOffset_ = 0;
    errorToken_.clear();
    if (!parser.Parse()) {
        errorCode_ = parser.FailureCode();
        errorMessage_ = parser.FailureMessage();
        // substr throws for a start beyond the text, so the offset is clamped. A text that ends
        // too early, such as "(1", fails at offset 2 with length 0 and gives an empty token.
        errorOffset_ = std::min(parser.FailureStart(), text.size());
        errorToken_ = text.substr(errorOffset_, parser.FailureLength());
        return Held(new RVError(errorCode_));
    }
    SymExpression result = parser.CurrentValue();
    // A parse can succeed without leaving a value. The result is then an error node although
    // ErrorCode() stays 0, so callers must test the node as well as the code.
    if (result.IsEmpty()) return Held(new RVError(0));
    if (simplify) result = result.Object()->SimplifiedExpression();
    return result;
}

SymExpression AlgebraParser::BuildFunction(const std::wstring& name,
                                           const SymExpression& arguments) const {
    // Arguments that are not scalar go back unchanged; an empty value thus stays empty and the
    // calling action reports the failure.
    if (!arguments.IsScalar()) return arguments;
    const SymScalar a = arguments.AsScalar();
    const int32_t code = BuiltInCode(name);
    // Built-in names are tried first, so a user function can never replace one of them.
    if (code != 0) return BuildBuiltIn(code, a);
    if (!acceptUserFunctions_) return SymExpression();
    // A fresh generic function with the provisional bump definition; the engine's
    // function table makes all uses of the name share one function later.
    const SymScalar x1 = a.IsTag(NodeTag::List) && a->OperandCount() >= 1 ? Element(a, 0) : a;
    // Only the first argument is used: f(a, b) applies f to a. Arguments that are no list occur
    // too, since the rule for a first derivative f' passes a bare dummy variable to obtain the
    // function.
    return Held(new FunctionApplication(MakeGenericFunction(HBName(name), 0), x1));
}

SymExpression AlgebraParser::BuildBuiltIn(int32_t code, const SymScalar& a) const {
    // Most cases work on x1 and x2: a single argument is unwrapped from its list, a missing second
    // one is integer 0, and extra ones are dropped, so cos(a, b) is cos(a). Cases with their own
    // argument layout read the list a directly.
    SymScalar x1 = a;
    SymScalar x2(0);
    bool several = false;
    if (a.IsTag(NodeTag::List)) {
        const int32_t count = a->OperandCount();
        if (count == 1) x1 = Element(a, 0);
        if (count >= 2) {
            x1 = Element(a, 0);
            x2 = Element(a, 1);
            several = true;
        }
    }
    switch (code) {
        case kCos:
            return SymExpression(Cos(x1, false));
        case kSin:
            return SymExpression(Sin(x1, false));
        case kTan:
            return SymExpression(Tan(x1, false));
        case kArcCos:
            return SymExpression(ACos(x1));
        case kArcSin:
            return SymExpression(ASin(x1));
        case kArcTan:
            // With two arguments, arctan(a, b) becomes ATan2(a, b), in the order typed.
            return SymExpression(several ? ATan2(x1, x2) : ATan(x1));
        case kSqrt:
            return SymExpression(Sqrt(x1));
        case kCosh:
            return SymExpression(Cosh(x1));
        case kSinh:
            return SymExpression(Sinh(x1));
        case kTanh:
            return SymExpression(Tanh(x1));
        case kArcCosh:
            return SymExpression(ACosh(x1));
        case kArcSinh:
            return SymExpression(ASinh(x1));
        case kArcTanh:
            return SymExpression(ATanh(x1));
        case kAbs:
            return SymExpression(Abs(x1));
        case kSignum:
            return SymExpression(Signum(x1));
        case kExp:
            return SymExpression(Exp(x1));
        case kLog:
            return SymExpression(Log(x1));
        case kExpand:
            return Held(new ExpandRValue(x1));
        case kGcd:
            return Held(new GCDRValue(Element(a, 0), Element(a, 1)));
        case kSimplify:
            return Held(new SimplifyRValue(x1));
        case kDiff:
            return Held(new DerivativeRValue(x1, x2));
        case kImplicitize:
            return Held(new ImplicitizeRValue(Element(a, 0), Element(a, 1), Element(a, 2)));
        case kSolve:
            return Held(new SolveRValue(Element(a, 0), Element(a, 1), HBReal(1.0)));
        case kPiecewise:
            return BuildPiecewise(a, several);
        case kIntegrate:
            return BuildIntegral(a);
        case kSum:
            return BuildSum(a);
        default:
            return SymExpression();
    }
}

// --- Text entry --------------------------------------------------------------------------

bool ParseAlgebraText(const MUIRef& layout, SymExpression& result, bool simplify,
                      bool normalisePoint) {
    if (!layout) return false;
    AlgebraParser parser(true);
    std::wstring text = layout->ToLinearText();
    if (normalisePoint) NormalisePointText(text);
    const SymExpression value = parser.Parse(text, simplify);
    if (parser.ErrorCode() != 0 || value.IsEmpty()) return false;
    // Catches the error node that Parse returns with code 0 when the text produced no value.
    if (value.IsScalar() && value.AsScalar().IsTag(NodeTag::Error)) return false;
    // The result is simplified here even when simplify is false; the flag only adds the pass
    // inside Parse. Assigning after all the checks keeps the caller's value intact on failure.
    result = value.Object()->SimplifiedExpression();
    return true;
}

namespace {

// Characters below U+007F that the C library counts as white space.
bool IsBlank(wchar_t c) { return c < 0x7F && std::isspace(static_cast<unsigned char>(c)) != 0; }

// Appends the missing ")" or puts the missing "(" in front.
std::wstring Balanced(std::wstring text) {
    // Only the totals are compared, not the order: "1))" becomes "((1))", while ")(" counts as
    // balanced and stays.
    std::ptrdiff_t n = 0;
    for (wchar_t c : text) n += c == L'(' ? 1 : c == L')' ? -1 : 0;
    if (n > 0) text.append(static_cast<size_t>(n), L')');
    if (n < 0) text.insert(0, static_cast<size_t>(-n), L'(');
    return text;
}

// The number of c at the start of the text (forward) or at its end (backward),
// blanks between them skipped.
size_t RunLength(const std::wstring& text, wchar_t c, bool forward) {
    size_t count = 0;
    size_t i = 0;
    const size_t n = text.size();
    while (true) {
        while (i < n && IsBlank(text[forward ? i : n - 1 - i])) ++i;
        // The bound is tested before the character is read, so an empty or all-blank text ends
        // with the count so far.
        if (i >= n || text[forward ? i : n - 1 - i] != c) return count;
        ++count;
        ++i;
    }
}

// Removes the first m "(" with the blanks before and between them, and the last m ")"
// likewise, m being the smaller run.
void StripOuterParentheses(std::wstring& text) {
    // Taking the smaller run keeps inner parentheses that have no partner at the other end:
    // "((a)*b)" has runs of 2 and 1 and becomes "(a)*b".
    const size_t m = std::min(RunLength(text, L'(', true), RunLength(text, L')', false));
    if (m == 0) return;
    size_t front = 0;
    // The blank skipping needs no bounds check, because RunLength has already found m parentheses
    // from this end; the same holds for the loop from the back.
    for (size_t removed = 0; removed < m; ++removed) {
        while (IsBlank(text[front])) ++front;
        ++front;  // the "("
    }
    size_t back = text.size();
    for (size_t removed = 0; removed < m; ++removed) {
        while (IsBlank(text[back - 1])) --back;
        --back;  // the ")"
    }
    // Runs that meet (as in "()") leave nothing between them.
    text = back > front ? text.substr(front, back - front) : std::wstring();
}

}  // namespace

// Balancing must come first, since stripping compares the runs at both ends: "(1, 2" is completed
// to "(1, 2)" and then stripped to "1, 2".
void NormalisePointText(std::wstring& text) {
    text = Balanced(std::move(text));
    StripOuterParentheses(text);

    size_t depth = 0;
    size_t commas = 0;
    size_t lastComma = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'(') ++depth;
        // Stripping can remove parentheses that were not partners, so a ")" may come before its
        // "(". Holding the depth at 0 keeps the following comma top-level.
        if (text[i] == L')' && depth > 0) --depth;
        if (text[i] == L',' && depth == 0) {
            ++commas;
            lastComma = i;
        }
    }
    // Each half is balanced on its own to restore what stripping took. "(1+2)*3,4*(5+6)" is
    // stripped to "1+2)*3,4*(5+6"; the halves become "(1+2)*3" and "4*(5+6)", and the pair is
    // "((1+2)*3,4*(5+6))". With no such comma, or several, the text goes on to the plain wrapping
    // below.
    if (commas == 1) {
        text = L"(" + Balanced(text.substr(0, lastComma)) + L"," +
               Balanced(text.substr(lastComma + 1)) + L")";
    }

    const size_t first = text.find_first_not_of(L" \t\n\v\f\r");
    const size_t last = text.find_last_not_of(L" \t\n\v\f\r");
    // The npos test guards the two index reads for blank text. After stripping, at least one end
    // has no parenthesis left, so only a pair built above skips the wrapping; "1,2,3" becomes
    // "(1,2,3)".
    if (first == std::wstring::npos || text[first] != L'(' || text[last] != L')') {
        text = L"(" + text + L")";
    }
}

}  // namespace qb

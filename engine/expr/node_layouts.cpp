// Typeset layouts of the expression node kinds: numbers, quotients, relations,
// logic, the function kinds and the special nodes. Every layout reads the tree as it
// is (nothing is simplified, reordered or re-evaluated); operand layouts are built
// with the same options.

#include "engine/expr/nodes/assumption_rvalue.h"
#include "engine/expr/nodes/atan2_rvalue.h"
#include "engine/expr/nodes/divide_rvalue.h"
#include "engine/expr/nodes/function_rvalue.h"
#include "engine/expr/nodes/implicitize_rvalue.h"
#include "engine/expr/nodes/integral_rvalue.h"
#include "engine/expr/nodes/logic_rvalue.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/solve_rvalue.h"
#include "engine/expr/nodes/sum_rvalue.h"
#include "engine/expr/sym_scalar.h"
#include "engine/expr/nodes/unevaluated_sum_rvalue.h"
#include "engine/notation/layout/typeset.h"
#include "engine/expr/stack_depth.h"

namespace qb {

namespace {

MUIRef Text(const wchar_t* text) { return MakeStringLayout(text); }

// This call is the recursive step: it dispatches to the operand node's own BuildLayout, so the C++
// stack grows with the depth of the expression tree. That is why each BuildLayout below runs
// CheckStackDepth before it touches an operand; a new one should do the same.
MUIRef LayoutOf(const SymScalar& x, const LayoutOptions& options) {
    return x->BuildLayout(options);
}

// The pieces side by side with the join of the layout objects.
MUIRef Join(std::initializer_list<MUIRef> parts) {
    // The empty string layout is only a seed, so that the loop has something to concatenate onto;
    // an empty list yields it unchanged. Concatenate hands back the joined layout, so its result
    // has to be assigned to row each time.
    MUIRef row = MakeStringLayout(std::wstring());
    for (const MUIRef& part : parts) row = row->Concatenate(part);
    return row;
}

// name(a,b,...): the operands' layouts joined by commas, bracketed, the name in front.
MUIRef CallLayout(const wchar_t* name, std::initializer_list<SymScalar> operands,
                  const LayoutOptions& options) {
    MUIRef arguments = MakeStringLayout(std::wstring());
    bool first = true;
    for (const SymScalar& operand : operands) {
        // The comma goes in front of each operand but the first, so none trails. For operands a
        // and b the row grows as "a", "a,", "a,b".
        if (!first) arguments = arguments->Concatenate(Text(L","));
        arguments = arguments->Concatenate(LayoutOf(operand, options));
        first = false;
    }
    // The brackets are put round the finished row, not round single operands, and the name is
    // joined last so that it stays outside them: f, a, b gives f(a,b).
    return Text(name)->Concatenate(arguments->Parenthesize());
}

}  // namespace

// --- Numbers -------------------------------------------------------------------------

CountedRef<MUIObject> RVRational::BuildLayout(const LayoutOptions&) const {
    CheckStackDepth();
    // Both parts are plain numbers turned straight into text, so nothing recurses here and the
    // options are not needed. 3/4 is drawn as "3" over "4".
    return MUIRef(new MUIDivide(MakeStringLayout(Numerator().ToString()),
                                MakeStringLayout(Denominator().ToString())));
}

// --- Quotients and relations ---------------------------------------------------------

CountedRef<MUIObject> DivideRValue::BuildLayout(const LayoutOptions& options) const {
    CheckStackDepth();
    // Neither operand is bracketed: the fraction bar already shows where each one begins and ends,
    // even when it is a sum.
    return MUIRef(new MUIDivide(LayoutOf(Numerator(), options), LayoutOf(Denominator(), options)));
}

CountedRef<MUIObject> EqualRValue::BuildLayout(const LayoutOptions& options) const {
    CheckStackDepth();
    return Join({LayoutOf(Left(), options), Text(L"="), LayoutOf(Right(), options)});
}

CountedRef<MUIObject> InequalityRValue::BuildLayout(const LayoutOptions& options) const {
    CheckStackDepth();
    // The sign is looked up from the node's stored relation code, so one class covers the
    // different inequalities.
    return Join({LayoutOf(Left(), options), MakeStringLayout(RelationText(RelationCode())),
                 LayoutOf(Right(), options)});
}

CountedRef<MUIObject> LogicalAndRValue::BuildLayout(const LayoutOptions& options) const {
    CheckStackDepth();
    // Join adds no spacing of its own, so the blanks round the word must be part of the literal;
    // without them the operands would run into it.
    return Join({LayoutOf(Left(), options), Text(L" and "), LayoutOf(Right(), options)});
}

CountedRef<MUIObject> LogicalOrRValue::BuildLayout(const LayoutOptions& options) const {
    CheckStackDepth();
    return Join({LayoutOf(Left(), options), Text(L" or "), LayoutOf(Right(), options)});
}

CountedRef<MUIObject> LogicalNotRValue::BuildLayout(const LayoutOptions& options) const {
    CheckStackDepth();
    return Join({Text(L" not "), LayoutOf(Argument(), options)});
}

// --- Functions -----------------------------------------------------------------------

// The name followed by the bracketed argument; absolute values draw bars and square
// roots a radical (the square-root node's own name is empty, so the general rule
// would show the bare bracketed argument, losing the root).
CountedRef<MUIObject> FunctionRValue::BuildLayout(const LayoutOptions& options) const {
    CheckStackDepth();
    const MUIRef argument = LayoutOf(Argument(), options);
    // These two tests must come before the general rule, which would otherwise handle both kinds
    // by name. The bars and the radical enclose the argument themselves, so it gets no brackets
    // here.
    if (IsTag(NodeTag::Fabs)) return MUIRef(new MUIAbs(argument));
    if (IsTag(NodeTag::Sqrt)) return MUIRef(new MUISqrt(argument));
    return MakeStringLayout(OwnName())->Concatenate(argument->Parenthesize());
}

CountedRef<MUIObject> ATan2RValue::BuildLayout(const LayoutOptions& options) const {
    CheckStackDepth();
    // Y is the numerator and X the denominator: Y = 1 and X = 2 show as arctan of the fraction
    // 1/2. The node's two operands thus appear as one quotient, not as a list with a comma.
    const MUIRef quotient(new MUIDivide(LayoutOf(Y(), options), LayoutOf(X(), options)));
    return Text(L"arctan")->Concatenate(quotient->Parenthesize());
}

// --- Special nodes -------------------------------------------------------------------

CountedRef<MUIObject> SolveRValue::BuildLayout(const LayoutOptions& options) const {
    CheckStackDepth();
    return CallLayout(L"solve", {Equation(), Unknown()}, options);
}

CountedRef<MUIObject> ImplicitizeRValue::BuildLayout(const LayoutOptions& options) const {
    CheckStackDepth();
    return CallLayout(L"implicitize", {Operand(0), Operand(1), Operand(2)}, options);
}

CountedRef<MUIObject> IntegralRValue::BuildLayout(const LayoutOptions& options) const {
    CheckStackDepth();
    // The upper limit is passed before the lower one. Both are the same type, so exchanging them
    // would still compile and would draw the limits the wrong way round.
    const MUIRef integral(new MUIIntegration(LayoutOf(Upper(), options), LayoutOf(Lower(), options),
                                             LayoutOf(Integrand(), options)));
    return Join({integral, Text(L"d"), LayoutOf(Variable(), options)});
}

CountedRef<MUIObject> IndefiniteIntegralRValue::BuildLayout(const LayoutOptions& options) const {
    CheckStackDepth();
    // This node has a variable but no limits of its own, so the drawing uses the variable as the
    // upper limit and a literal 0 as the lower. With integrand f and variable x it reads as the
    // integral from 0 to x of f, then "dx".
    const MUIRef integral(new MUIIntegration(LayoutOf(Variable(), options), Text(L"0"),
                                             LayoutOf(Integrand(), options)));
    return Join({integral, Text(L"d"), LayoutOf(Variable(), options)});
}

CountedRef<MUIObject> UnevaluatedSumRValue::BuildLayout(const LayoutOptions& options) const {
    CheckStackDepth();
    // The index and its start value form one row for the place below the sign, such as "i=1"; the
    // upper limit stands alone. The summand is bracketed because a summand a+b would otherwise
    // read as if only a were summed.
    const MUIRef lower = Join({LayoutOf(Index(), options), Text(L"="), LayoutOf(Lower(), options)});
    return MUIRef(new MUISummation(LayoutOf(Upper(), options), lower,
                                   LayoutOf(Summand(), options)->Parenthesize()));
}

// A side condition after a bar: x - 3 > 0 shows as " | x>3".
CountedRef<MUIObject> RVAssumption::BuildLayout(const LayoutOptions& options) const {
    CheckStackDepth();
    // Other kinds can occur, since ReadBody keeps whatever integer the stream holds. They state no
    // relation, so nothing is drawn, not even the bar.
    if (Kind() != 0 && Kind() != 1) return MakeStringLayout(std::wstring());
    // These are the sides for an operand that is not a sum: the whole operand against 0, so a
    // product a*b of kind 1 shows as " | a*b<0". Only a sum has both replaced by SplitSides, which
    // receives them as its outputs.
    SymScalar left = Argument();
    SymScalar right(0);
    if (const SumRValue* sum = Argument().As<SumRValue>()) sum->SplitSides(left, right);
    return Join({Text(L" | "), LayoutOf(left, options), Text(Kind() == 0 ? L">" : L"<"),
                 LayoutOf(right, options)});
}

// The expression above its side conditions, one per row.
CountedRef<MUIObject> RVExpressionWithAssumptions::BuildLayout(const LayoutOptions& options) const {
    CheckStackDepth();
    const SymScalarList& assumptions = Assumptions();
    // Without conditions the expression is returned directly, which avoids wrapping it in a table
    // of a single cell.
    if (assumptions.Count() == 0) return LayoutOf(Expression(), options);
    // One column, with row 0 for the expression and row i + 1 for assumption i. Two assumptions
    // therefore need 3 rows, and the + 1 here must stay in step with the one in the loop.
    const CountedRef<MUIArray> table(new MUIArray(assumptions.Count() + 1, 1));
    table->SetCell(0, 0, LayoutOf(Expression(), options));
    for (int32_t i = 0; i < assumptions.Count(); ++i) {
        table->SetCell(i + 1, 0, LayoutOf(*assumptions.At(i), options));
    }
    return table;
}

// --- Intermediate variables ----------------------------------------------------------

CountedRef<MUIObject> RVIntermediateVariable::BuildDefinitionLayout(
    const LayoutOptions& options) const {
    // The left side is the layout of the shown node and the right side that of the definition, so
    // a variable v defined as a+b reads "v=a+b".
    return Join({ShownNode().BuildLayout(options), Text(L"="), LayoutOf(Definition(), options)});
}

}  // namespace qb

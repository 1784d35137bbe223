/*
 * Turns the child values collected for one content MathML element into that element's value. The
 * reader appends children in document order and calls Build when the element closes; the result
 * then becomes a child of the builder below on the stack. Cases are told apart by child count,
 * position and node tag, so a child lost in front changes the meaning of those after it. Missing
 * or non-scalar children read as 0, so an incomplete element still builds. Pairs go through the
 * registered geometry factory, and calls by name through the algebra parser.
 */
#include "engine/notation/mathml/content_mathml_builders.h"

#include <cwctype>

#include "engine/expr/nodes/assumption_rvalue.h"
#include "engine/expr/nodes/function_application.h"
#include "engine/expr/hb_name.h"
#include "engine/expr/nodes/implicitize_rvalue.h"
#include "engine/expr/nodes/integral_rvalue.h"
#include "engine/expr/nodes/list_rvalue.h"
#include "engine/expr/nodes/product_rvalue.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/nodes/rv_variable.h"
#include "engine/expr/nodes/sum_rvalue.h"
#include "engine/expr/sym_function.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/expr/nodes/unevaluated_sum_rvalue.h"
#include "engine/notation/parser/algebra_parser.h"

namespace qb {

namespace {

SymExpression Value(const SymScalar& s) { return SymExpression(s); }

// The variable starts with the numeric value 0; the reader replaces it when the element that built
// it has a variable-value attribute.
SymScalar Variable(const HBName& name) { return SymScalar(name, HBReal(0.0)); }

// f(argument) by the built-in name table, a user function for any other name.
SymExpression CallByName(const std::wstring& name, const SymScalar& argument) {
    const AlgebraParser parser(true);
    return parser.BuildFunction(name, SymExpression(argument));
}

bool IsSubscriptedVariable(const SymScalar& s) {
    // The tag test has to come first, because the cast below is unchecked. The two split parts are
    // discarded; just the answer counts.
    if (!s.IsTag(NodeTag::Variable)) return false;
    std::wstring base, subscript;
    return static_cast<const RVVariable&>(s.Node()).Name().SplitSubscript(base, subscript);
}

// The components of a value: one scalar, or the two coordinates of a vector or point.
std::vector<SymScalar> Components(const SymExpression& value) {
    if (value.IsScalar()) return {value.AsScalar()};
    SymScalar x, y;
    const SymGeometryValueFactory* factory = RegisteredSymGeometryValueFactory();
    // An empty holder, a missing factory or an object without coordinates ends in an empty vector,
    // which FromComponents turns into an empty holder.
    if (factory != nullptr && value.Object() != nullptr &&
        factory->coordinates(*value.Object(), x, y)) {
        return {x, y};
    }
    return {};
}

// The components made back into a value: one gives a scalar, two a vector.
SymExpression FromComponents(const std::vector<SymScalar>& components) {
    if (components.size() == 1) return Value(components.front());
    const SymGeometryValueFactory* factory = RegisteredSymGeometryValueFactory();
    if (components.size() == 2 && factory != nullptr) {
        return SymExpression(factory->make(kSymExpressionVector, components[0], components[1]));
    }
    return SymExpression();
}

// Gives an empty holder until a factory is registered, which is why the reader initializes the
// engine before its walk.
SymExpression PairOf(int32_t kind, const SymScalar& x, const SymScalar& y) {
    const SymGeometryValueFactory* factory = RegisteredSymGeometryValueFactory();
    if (factory == nullptr) return SymExpression();
    return SymExpression(factory->make(kind, x, y));
}

// The derivative function of an applied function.
SymFunction DerivativeOf(const SymFunction& function) {
    return SymFunction(new SymDerivativeFunction(function));
}

// Unchecked cast: callers test for NodeTag::FunctionApplication first.
const FunctionApplication& AsApplication(const SymScalar& s) {
    return static_cast<const FunctionApplication&>(s.Node());
}

}  // namespace

// --- Apply ---------------------------------------------------------------------------

SymExpression Apply::Build() { return GetChild(0); }

SymExpression Apply::GetChild(int32_t i) const {
    // Tested while still signed: a negative index cast to size_t would become a huge one.
    if (i < 0 || i >= ChildCount()) return SymExpression();
    return children[static_cast<std::size_t>(i)];
}

// A vector or point child also reads as 0 here, as does an empty holder, so builders based on this
// method work on scalars alone.
SymScalar Apply::GetScalarChild(int32_t i) const {
    if (i < 0 || i >= ChildCount()) return SymScalar(0);
    const SymExpression& child = children[static_cast<std::size_t>(i)];
    return child.IsScalar() ? child.AsScalar() : SymScalar(0);
}

// Names reach the builders as values too: a variable x gives the text "x" and the number 1 gives
// "1", so the result can serve as a name or a subscript.
std::wstring Apply::ChildText(int32_t i) const {
    if (i < 0 || i >= ChildCount()) return std::wstring();
    return children[static_cast<std::size_t>(i)].ToText(15);
}

// --- Containers and limits -----------------------------------------------------------

SymExpression ApplyMatrix::Build() { return GetChild(0); }
// The limits and the bound variable build a scalar rather than pass child 0 on. An empty element
// thus yields 0, not an empty holder, which the reader would drop, moving the later children of an
// integral or sum one place forward.
SymExpression ApplyBvar::Build() { return Value(GetScalarChild(0)); }
SymExpression ApplyLowLimit::Build() { return Value(GetScalarChild(0)); }
SymExpression ApplyUpLimit::Build() { return Value(GetScalarChild(0)); }

SymExpression ApplyMatrixRow::Build() {
    // A row with the cells 3 and 4 becomes the point (3, 4), which ApplyMatrix then passes on as
    // its first child. Any other cell count gives the first cell unchanged.
    if (ChildCount() == 2) {
        return PairOf(kSymExpressionPoint, GetScalarChild(0), GetScalarChild(1));
    }
    return GetChild(0);
}

SymExpression ApplyVector::Build() {
    if (ChildCount() == 2) {
        return PairOf(kSymExpressionVector, GetScalarChild(0), GetScalarChild(1));
    }
    return GetChild(0);
}

// --- Functions -----------------------------------------------------------------------

SymExpression ApplyAbs::Build() { return Value(Abs(GetScalarChild(0))); }
SymExpression ApplyArcCos::Build() { return Value(ACos(GetScalarChild(0))); }
SymExpression ApplyArcSin::Build() { return Value(ASin(GetScalarChild(0))); }
SymExpression ApplyArcTan::Build() { return Value(ATan(GetScalarChild(0))); }
SymExpression ApplyArcCosh::Build() { return Value(ACosh(GetScalarChild(0))); }
SymExpression ApplyArcSinh::Build() { return Value(ASinh(GetScalarChild(0))); }
SymExpression ApplyArcTanh::Build() { return Value(ATanh(GetScalarChild(0))); }
SymExpression ApplyCos::Build() { return Value(Cos(GetScalarChild(0), false)); }
SymExpression ApplySin::Build() { return Value(Sin(GetScalarChild(0), false)); }
SymExpression ApplyTan::Build() { return Value(Tan(GetScalarChild(0), false)); }
SymExpression ApplyCosh::Build() { return Value(Cosh(GetScalarChild(0))); }
SymExpression ApplySinh::Build() { return Value(Sinh(GetScalarChild(0))); }
SymExpression ApplyTanh::Build() { return Value(Tanh(GetScalarChild(0))); }
SymExpression ApplyExp::Build() { return Value(Exp(GetScalarChild(0))); }
SymExpression ApplyLn::Build() { return Value(Log(GetScalarChild(0))); }
SymExpression ApplySignum::Build() { return Value(Signum(GetScalarChild(0))); }

// --- Arithmetic ----------------------------------------------------------------------

SymExpression ApplyDivide::Build() { return Value(GetScalarChild(0) / GetScalarChild(1)); }

SymExpression ApplyMinus::Build() {
    // The child count alone separates negation from subtraction: an explicit x - 0 has two
    // children and takes the line below.
    if (ChildCount() == 1) return Value(-GetScalarChild(0));
    return Value(GetScalarChild(0) - GetScalarChild(1));
}

SymExpression ApplyPower::Build() { return Value(Pow(GetScalarChild(0), GetScalarChild(1))); }

// The degree comes first: root(3, x) is x^(1/3).
SymExpression ApplyRoot::Build() {
    // Without a degree the radicand is the only child, so it sits at index 0 and the root is a
    // square root. With a degree it moves to index 1.
    if (ChildCount() == 1) return Value(Sqrt(GetScalarChild(0)));
    return Value(Pow(GetScalarChild(1), Reciprocal(GetScalarChild(0))));
}

// Sums and products are made as written: no flattening, no collecting.
SymExpression ApplyPlus::Build() {
    NaryRValue::OperandList operands;
    // A single child still gives a sum node, with one operand, and repeated terms stay separate
    // operands.
    for (int32_t i = 0; i < ChildCount(); ++i) operands.push_back(GetScalarChild(i));
    return Value(SymScalar(new SumRValue(std::move(operands))));
}

SymExpression ApplyTimes::Build() {
    NaryRValue::OperandList operands;
    for (int32_t i = 0; i < ChildCount(); ++i) operands.push_back(GetScalarChild(i));
    return Value(SymScalar(new ProductRValue(std::move(operands))));
}

// --- Relations and special nodes -----------------------------------------------------

namespace {

// a > b as an assumption on a - b, or on a itself when b is zero.
SymExpression Assumption(const SymScalar& a, const SymScalar& b, int32_t kind) {
    // The direction lies in kind, not in the operand order: x > 3 gives x - 3 with kPositive, x <
    // 3 gives x - 3 with kNegative, and x > 0 gives x itself. A missing right side reads as 0 and
    // takes that last path.
    const SymScalar operand = b.IsZero() ? a : a - b;
    return Value(SymScalar(new RVAssumption(operand, kind)));
}

}  // namespace

SymExpression ApplyGt::Build() {
    return Assumption(GetScalarChild(0), GetScalarChild(1), RVAssumption::kPositive);
}

SymExpression ApplyLt::Build() {
    return Assumption(GetScalarChild(0), GetScalarChild(1), RVAssumption::kNegative);
}

SymExpression ApplyImplicitize::Build() {
    return Value(
        SymScalar(new ImplicitizeRValue(GetScalarChild(0), GetScalarChild(1), GetScalarChild(2))));
}

// Children: bvar and integrand (indefinite), or bvar, lowlimit, uplimit, integrand.
SymExpression ApplyInt::Build() {
    // The node takes the integrand first, while the document puts it last. The integral of x^2
    // from 0 to 1 has the children x, 0, 1, x^2, passed on as 3, 0, 1, 2. Any count other than 2
    // is read in this four-child form.
    if (ChildCount() == 2) {
        return Value(SymScalar(new IndefiniteIntegralRValue(GetScalarChild(1), GetScalarChild(0))));
    }
    return Value(SymScalar(new IntegralRValue(GetScalarChild(3), GetScalarChild(0),
                                              GetScalarChild(1), GetScalarChild(2))));
}

SymExpression ApplySum::Build() {
    // Same child order as a definite integral: variable, lower limit, upper limit, summand. There
    // is no two-child form here.
    return Value(SymScalar(new UnevaluatedSumRValue(GetScalarChild(3), GetScalarChild(0),
                                                    GetScalarChild(1), GetScalarChild(2))));
}

SymExpression ApplyMsub::Build() { return Value(Variable(HBName(ChildText(0), ChildText(1)))); }

// The fn element pushes no builder of its own, so the name inside it lands as child 0 of the
// surrounding apply and the argument as child 1.
SymExpression ApplyFn::Build() { return CallByName(ChildText(0), GetScalarChild(1)); }

// Serves an apply whose operator is itself an apply. If the inner one is diff of f, child 0 is the
// derivative of f applied to DUMMY_VAR; its function is taken out and applied to child 1, so the
// placeholder disappears. A child 0 that is no function application gives 0.
SymExpression ApplyApply::Build() {
    const SymScalar s0 = GetScalarChild(0);
    if (!s0.IsTag(NodeTag::FunctionApplication)) return Value(SymScalar(0));
    return Value(
        SymScalar(new FunctionApplication(AsApplication(s0).Function(), GetScalarChild(1))));
}

// Built both for a ci element and for an apply whose operator is a ci. The first normally holds
// one child, its variable; the second holds the function's name followed by the argument.
SymExpression ApplyCi::Build() {
    std::wstring lead = ChildText(0);
    // Lowercasing affects just this copy, used for the keyword test, so "Subscript" matches too.
    // The call below reads the name afresh and keeps its case.
    for (wchar_t& c : lead) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    if (lead == L"subscript" && ChildCount() == 3) {
        // The children subscript, x, 1 give a variable named x[1].
        return Value(Variable(HBName(ChildText(1) + L"[" + ChildText(2) + L"]")));
    }
    if (ChildCount() >= 2) return CallByName(GetScalarChild(0).ToText(15), GetScalarChild(1));
    return Value(GetScalarChild(0));
}

// diff of a named function gives its derivative applied to a placeholder variable.
SymExpression ApplyDiff::Build() {
    const SymScalar placeholder = Variable(HBName(L"DUMMY_VAR"));
    SymScalar f = GetScalarChild(0);
    SymExpression value;
    // A bare name f is first turned into the call f(DUMMY_VAR), so that the next test handles a
    // name and a ready application alike. If the name yields something other than an application,
    // that value is returned as it is; a child that is neither leaves the holder empty.
    if (f.IsTag(NodeTag::Variable)) {
        value = CallByName(f.ToText(15), placeholder);
        if (value.IsScalar()) f = value.AsScalar();
    }
    if (f.IsTag(NodeTag::FunctionApplication)) {
        value = Value(SymScalar(
            new FunctionApplication(DerivativeOf(AsApplication(f).Function()), placeholder)));
    }
    return value;
}

SymExpression ApplyPartialDiff::Build() {
    // The children are the variable, an optional order and the function, so the function's index
    // depends on the count.
    if (ChildCount() != 2 && ChildCount() != 3) return SymExpression();
    const SymScalar x = GetScalarChild(0);
    const bool withOrder = ChildCount() == 3;
    // The order's integer part; capped by what a document could mean, so that a huge
    // or undefined number neither spins nor converts out of range.
    const double written = withOrder ? GetScalarChild(1).Value().GetValue() : 1.0;
    // An order of 2.9 gives 2, 0 gives 1 and 100 gives 64. NaN fails both comparisons and gives 1.
    // The cast is reached just for values from 1 to below 64.
    const int32_t order =
        written >= 64.0 ? 64 : (written >= 1.0 ? static_cast<int32_t>(written) : 1);
    const SymScalar g = GetScalarChild(withOrder ? 2 : 1);
    const std::wstring name = ChildText(withOrder ? 2 : 1);
    SymExpression value = g.IsTag(NodeTag::FunctionApplication) ? Value(g) : CallByName(name, x);
    if (!value.IsScalar() || !value.AsScalar().IsTag(NodeTag::FunctionApplication)) return value;
    SymFunction h = DerivativeOf(AsApplication(value.AsScalar()).Function());
    // Starts at 1 because the line above already took the first derivative: order 2 runs the loop
    // once.
    for (int32_t i = 1; i < order; ++i) h = DerivativeOf(h);
    return Value(SymScalar(new FunctionApplication(h, x)));
}

SymExpression ApplyEq::Build() {
    const SymScalar left = GetScalarChild(0);
    // inList_ is set from the reader's list depth when the apply opens, so it also holds for an
    // equation nested deeper inside a list. Elsewhere s[1] = x stays an ordinary equation.
    if (inList_ && IsSubscriptedVariable(left)) {
        return Value(SymScalar(new RVIntermediateVariable(left, GetScalarChild(1), 0)));
    }
    return Value(SymScalar(new EqualRValue(left, GetScalarChild(1), false, true)));
}

// --- Lists ---------------------------------------------------------------------------

SymExpression ApplyList::Build() {
    // A list of one is its element, and an empty list gives an empty holder.
    if (ChildCount() < 2) return GetChild(0);
    const SymScalar second = GetScalarChild(1);
    // The second entry alone decides the form of the list; the first is the expression the others
    // qualify.
    if (second.ContainsType(NodeTag::Assumption)) {
        // list(expression, assumption, ...): the expression under the assumptions.
        SymScalarList assumptions;
        for (int32_t i = 1; i < ChildCount(); ++i) assumptions.Append(GetScalarChild(i));
        std::vector<SymScalar> components = Components(GetChild(0));
        // A pair is taken apart so that both coordinates carry the full set of assumptions, then
        // put together again.
        for (SymScalar& c : components) {
            c = SymScalar(new RVExpressionWithAssumptions(c, assumptions));
        }
        return FromComponents(components);
    }
    if (second.IsTag(NodeTag::IntermediateVariable)) {
        // list(expression, s1 = definition, ...): the named variables become the
        // intermediate variables, definitions referring to each other included.
        std::vector<SymScalar> definitions;
        for (int32_t i = 1; i < ChildCount(); ++i) definitions.push_back(GetScalarChild(i));
        // Links the definitions to each other before the expression is touched. With s[1] = x + 1
        // and s[2] = s[1]^2, the plain variable s[1] inside the second definition is replaced by
        // the intermediate variable itself. Both directions of a pair are tried, so the order in
        // the list doesn't matter.
        for (const SymScalar& target : definitions) {
            if (!target.IsTag(NodeTag::IntermediateVariable)) continue;
            auto& iv = static_cast<RVIntermediateVariable&>(target.MutableNode());
            for (const SymScalar& other : definitions) {
                // A variable is never put into its own definition, which would make the node
                // contain itself.
                if (other.SameNode(target) || !other.IsTag(NodeTag::IntermediateVariable)) {
                    continue;
                }
                const auto& named = static_cast<const RVIntermediateVariable&>(other.Node());
                // Uses of the name were read as plain variables, so the one to replace is rebuilt
                // from the symbol's text.
                const SymScalar variable = Variable(HBName(named.Symbol().ToText(15)));
                iv.SetDefinition(iv.Definition()->Substitute(variable, other, false));
            }
        }
        std::vector<SymScalar> components = Components(GetChild(0));
        for (SymScalar& c : components) {
            // The definitions are applied one after another to the same component, each to the
            // result of the one before.
            for (const SymScalar& definition : definitions) {
                if (!definition.IsTag(NodeTag::IntermediateVariable)) continue;
                const auto& named = static_cast<const RVIntermediateVariable&>(definition.Node());
                const SymScalar variable = Variable(HBName(named.Symbol().ToText(15)));
                c = c->Substitute(variable, definition, false);
            }
        }
        return FromComponents(components);
    }
    // Neither special form: the entries become a plain list, in document order and with duplicates
    // kept.
    NaryRValue::OperandList operands;
    for (int32_t i = 0; i < ChildCount(); ++i) operands.push_back(GetScalarChild(i));
    return Value(SymScalar(new ListRValue(std::move(operands))));
}

}  // namespace qb

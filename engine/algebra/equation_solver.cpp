// The symbolic equation solver: see equation_solver.h.

#include "engine/algebra/equation_solver.h"

#include <cmath>

#include "engine/algebra/polynomial.h"
#include "engine/expr/angle_quantity.h"
#include "engine/expr/arity_rvalue.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/solve_rvalue.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/expr/nodes/trig_rvalue.h"
#include "engine/numeric/math_constants.h"

namespace qb {

EquationSolver::EquationSolver(SymScalar equation, SymScalar unknown)
    : unknown_(std::move(unknown)), equation_(std::move(equation)) {}

namespace {

// Pops every item of the list (including those appended meanwhile) into the step.
template <class Step>
void Drain(SymScalarList& list, Step&& step) {
    SymScalar item(nullptr);
    while (list.PopFrontInto(item)) step(item);
}

}  // namespace

void EquationSolver::Run() {
    pending_.Append(equation_);
    while (!(pending_.IsEmpty() && factorCandidates_.IsEmpty() && polynomialCandidates_.IsEmpty() &&
             inversions_.IsEmpty() && severalKernels_.IsEmpty())) {
        Drain(pending_, [this](const SymScalar& e) { SplitEquation(e); });
        Drain(factorCandidates_, [this](const SymScalar& e) { SplitOverCommonDenominator(e); });
        Drain(polynomialCandidates_, [this](const SymScalar& e) { SolvePolynomial(e); });
        Drain(inversions_, [this](const SymScalar& e) { InvertFunction(e); });
        Drain(severalKernels_, [](const SymScalar&) {});
    }
}

void EquationSolver::AddFactors(const SymScalar& e, SymScalarList& list) {
    if (const auto* product = dynamic_cast<const NaryRValue*>(&e.Node());
        product != nullptr && e.IsTag(NodeTag::Product)) {
        for (const SymScalar& factor : product->Operands()) list.Append(factor);
    } else if (e.IsTag(NodeTag::Power)) {
        list.Append(static_cast<const BinaryRValue&>(e.Node()).Left());
    } else {
        list.Append(e);
    }
}

void EquationSolver::SplitEquation(const SymScalar& e) {
    SymScalar d = e;
    if (const auto* equation = e.As<EqualRValue>()) d = equation->Left() - equation->Right();
    d = Canonicalized(d)->NormalizeFraction();
    SymScalar numerator(nullptr);
    SymScalar denominator(nullptr);
    d->SplitNumeratorDenominator(numerator, denominator, false);
    AddFactors(numerator, factorCandidates_);
}

void EquationSolver::SplitOverCommonDenominator(const SymScalar& e) {
    const SymScalar combined =
        e.IsTag(NodeTag::Sum) ? Simplified(e->CombineOverCommonDenominator()) : e;
    AddFactors(combined, polynomialCandidates_);
}

void EquationSolver::SolvePolynomial(const SymScalar& e) {
    OrderedSymScalarList kernels;
    e.PolyVarListContaining(kernels, unknown_);
    if (kernels.IsEmpty()) return;
    if (kernels.Count() > 1) {
        severalKernels_.Append(e);
        return;
    }
    const SymScalar kernel = *kernels.First();
    const Polynomial p(e, kernel);
    SymScalarList roots;
    if (!p.Roots(roots)) {
        unsolved_.Append(e);
        return;
    }
    const bool isUnknown = AreCanonicallyEqual(kernel, unknown_);
    // The root formulas build their terms as they are (4^(1/2), (-b + g)/(2a)); the
    // solutions and the equations to invert are kept simplified.
    Drain(roots, [&](const SymScalar& r) {
        if (isUnknown) {
            solutions_.Append(Simplified(r));
        } else {
            inversions_.Append(SymScalar(new EqualRValue(kernel, Simplified(r))));
        }
    });
}

namespace {

// Slack for values computed in floating point at the ends of a range.
constexpr double kRangeSlack = 1e-12;

// Whether f(u) = v cannot hold because the current value of v lies outside the values
// the function takes (exp, sin, cos) or, for the inverse functions, outside the range
// of their principal values: arctan(u) = 2 has no solution, and u = tan(2) would not
// satisfy it. Undecided (false) when v has no finite value.
bool ValueOutsideRange(NodeTag function, const HBReal& value) {
    if (!value.IsFinite()) return false;
    const double v = value.GetValue();
    switch (function) {
        case NodeTag::Exp:
            return v <= 0;
        case NodeTag::Sin:
        case NodeTag::Cos:
            return std::fabs(v) > 1 + kRangeSlack;
        case NodeTag::ASin:
            return std::fabs(v) > kHalfPi + kRangeSlack;
        case NodeTag::ACos:
            return v < -kRangeSlack || v > 2 * kHalfPi + kRangeSlack;
        case NodeTag::ATan:
            return std::fabs(v) >= kHalfPi;
        case NodeTag::ACosh:
            return v < -kRangeSlack;
        default:
            return false;
    }
}

}  // namespace

void EquationSolver::InvertFunction(const SymScalar& e) {
    const auto* equation = e.As<EqualRValue>();
    if (equation == nullptr) return;
    const SymScalar& f = equation->Left();
    const auto* unary = dynamic_cast<const UnaryRValue*>(&f.Node());
    if (unary == nullptr) return;
    const SymScalar& u = unary->Argument();
    const SymScalar& v = equation->Right();
    SymScalar inverse(nullptr);
    switch (f.Tag()) {
        case NodeTag::Log:
            inverse = Exp(v);
            break;
        case NodeTag::Exp:
            inverse = Log(v);
            break;
        case NodeTag::Sin:
            inverse = ASin(v);
            break;
        case NodeTag::Cos:
            inverse = ACos(v);
            break;
        case NodeTag::Tan:
            inverse = ATan(v);
            break;
        case NodeTag::ASin:
            inverse = Sin(v, false);
            break;
        case NodeTag::ACos:
            inverse = Cos(v, false);
            break;
        case NodeTag::ATan:
            inverse = Tan(v, false);
            break;
        case NodeTag::ASinh:
            inverse = Sinh(v);
            break;
        case NodeTag::ACosh:
            inverse = Cosh(v);
            break;
        case NodeTag::ATanh:
            inverse = Tanh(v);
            break;
        default:
            return;
    }
    if (ValueOutsideRange(f.Tag(), v->NumericValue())) return;
    // The inverse functions answer in radians; the argument of a degree-mode sine,
    // cosine or tangent is in degrees.
    const auto* trig = dynamic_cast<const TrigRValue*>(unary);
    if (trig != nullptr && trig->Degrees()) inverse = RadiansToDegrees(inverse);
    pending_.Append(SymScalar(new EqualRValue(u, inverse)));
}

SymScalar EquationSolver::ChooseSolution(const HBReal& target) const {
    if (solutions_.IsEmpty()) {
        return SymScalar(new SolveRValue(equation_, unknown_, HBReal(1)));
    }
    // Solutions without a finite value (the square root of a negative discriminant) are
    // considered only when no solution has one: an undefined root listed first must not
    // hide a real one.
    const auto defined = [](const SymScalar& s) { return s->NumericValue().IsFinite(); };
    bool anyDefined = false;
    SymScalarListIterator scan(solutions_);
    for (const SymScalar* s = scan.Next(); s != nullptr && !anyDefined; s = scan.Next()) {
        anyDefined = defined(*s);
    }
    const SymScalar* best = nullptr;
    HBReal bestDistance;
    SymScalarListIterator it(solutions_);
    for (const SymScalar* s = it.Next(); s != nullptr; s = it.Next()) {
        if (anyDefined && !defined(*s)) continue;
        const HBReal distance = HBReal::Abs((*s)->NumericValue() - target);
        if (best == nullptr || distance < bestDistance) {
            best = s;
            bestDistance = distance;
        }
    }
    return *best;
}

SymScalar PerformSolveMorpher::Morph(const SymScalar& in) const {
    if (!in.IsTag(NodeTag::Solve)) return in;
    const SymScalar copy = Canonicalized(in);
    const auto* solve = copy.As<SolveRValue>();
    EquationSolver solver(solve->Equation(), solve->Unknown());
    solver.Run();
    return solver.ChooseSolution(in->NumericValue());
}

}  // namespace qb

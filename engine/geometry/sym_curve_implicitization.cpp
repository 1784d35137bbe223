// The implicit equation of a parametric curve (x(t), y(t)).
//
// Each coordinate equation X = x(t), Y = y(t) is turned into a polynomial equation in
// the parameter: over a common denominator, sines and cosines (circular or hyperbolic)
// written with the tangent of the half parameter, even roots and absolute values
// squared away once. When both end up polynomial in the same parameter, the parameter
// is eliminated by a resultant, and the result is cleaned of its constant content, its
// repeated factors and its factors free of X and Y. Otherwise, when one coordinate is
// linear in the parameter, the parameter is solved from it and substituted into the
// other, which gives an equation X = ... or Y = ....

#include <initializer_list>
#include <utility>

#include "engine/algebra/bezout_matrix.h"
#include "engine/algebra/morpher.h"
#include "engine/algebra/polynomial.h"
#include "engine/algebra/simplification_strategies.h"
#include "engine/algebra/special_morphers.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/canonical_comparison.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/geometry/sym_parametric_curve.h"

namespace qb {

namespace {

// e over a common denominator, split into numerator and denominator.
void SplitFraction(SymScalar& e, SymScalar& numerator, SymScalar& denominator) {
    e = e->CombineOverCommonDenominator();
    e.SplitNumeratorDenominator(numerator, denominator);
}

// The polynomial atoms of N and D that contain the parameter, each once.
void CollectKernels(const SymScalar& numerator, const SymScalar& denominator,
                    const SymScalar& parameter, OrderedSymScalarSet& kernels) {
    kernels.Clear();
    numerator.PolyVarListContaining(kernels, parameter);
    denominator.PolyVarListContaining(kernels, parameter);
}

bool HoldsTag(const OrderedSymScalarSet& kernels, std::initializer_list<NodeTag> tags) {
    SymScalarListIterator it(kernels);
    for (const SymScalar* k = it.Next(); k != nullptr; k = it.Next()) {
        for (NodeTag tag : tags) {
            if (k->IsTag(tag)) return true;
        }
    }
    return false;
}

// A square root (or another root of even index) or an absolute value.
bool HoldsEvenRootOrAbs(const OrderedSymScalarSet& kernels) {
    SymScalarListIterator it(kernels);
    for (const SymScalar* k = it.Next(); k != nullptr; k = it.Next()) {
        if (k->IsTag(NodeTag::Fabs)) return true;
        if (k->IsTag(NodeTag::Power) && k->IsEvenRoot()) return true;
    }
    return false;
}

SymScalar BaseOfPower(const SymScalar& s) {
    if (const auto* power = s.As<PowerRValue>()) return power->Base();
    return s;
}

bool ImplicitizeCurve(const SymScalar& x, const SymScalar& y, const SymScalar& parameter,
                      SymScalar& equation) {
    return SymParametricCurve(x, y, parameter).Implicitize(equation);
}

}  // namespace

bool SymParametricCurve::Implicitize(SymScalar& result) const {
    const SymScalar X(std::wstring(L"X"), HBReal(1));
    const SymScalar Y(std::wstring(L"Y"), HBReal(1));
    SymScalar x = Canonicalized(x_);
    SymScalar y = Canonicalized(y_);
    // The parameter may hide in intermediate variables.
    x = x.SubstituteIVContaining(parameter_);
    y = y.SubstituteIVContaining(parameter_);
    const ExpandAndSinSquaredRemovalMorpher squares(NodeTag::Sin, NodeTag::Cosh);
    x = squares.Morph(x);
    y = squares.Morph(y);
    SymScalar t1 = parameter_;
    SymScalar t2 = parameter_;
    const SymScalar x0 = Canonicalized(x);
    const SymScalar y0 = Canonicalized(y);

    if (ToPolynomialEquation(x, X, t1) && ToPolynomialEquation(y, Y, t2) &&
        t1.CompareTo(t2, CanonicalComparison()) == 0) {
        result = ReduceImplicitEquation(EliminateByResultant(x, y, t1), X, Y);
        return true;
    }
    if (EliminateLinearParameter(Y, y0, X, x0, parameter_, result)) return true;
    return EliminateLinearParameter(X, x0, Y, y0, parameter_, result);
}

bool SymParametricCurve::ToPolynomialEquation(SymScalar& e, SymScalar v, SymScalar& parameter) {
    try {
        SymScalar numerator, denominator;
        SplitFraction(e, numerator, denominator);
        OrderedSymScalarSet kernels;
        CollectKernels(numerator, denominator, parameter, kernels);

        if (HoldsTag(kernels, {NodeTag::Sin, NodeTag::Cos, NodeTag::Cosh, NodeTag::Sinh})) {
            numerator = RationalizeTrig(numerator, parameter);
            denominator = RationalizeTrig(denominator, parameter);
            e = Simplified(numerator / denominator);
            SplitFraction(e, numerator, denominator);
            CollectKernels(numerator, denominator, parameter, kernels);
        }
        if (HoldsEvenRootOrAbs(kernels)) {
            // Once only: a second root is left and makes the equation fail below.
            const SymScalar two(2);
            numerator = Pow(numerator, two);
            denominator = Pow(denominator, two);
            v = Pow(v, two);
            e = Simplified(numerator / denominator).Expand();
            SplitFraction(e, numerator, denominator);
            CollectKernels(numerator, denominator, parameter, kernels);
        }
        if (kernels.Count() > 1) return false;
        if (kernels.Count() == 1) parameter = *kernels.First();
        e = Simplified(numerator - denominator * v);
        return true;
    } catch (const AlgebraException&) {
        return false;
    }
}

SymScalar SymParametricCurve::RationalizeTrig(const SymScalar& e, const SymScalar& parameter) {
    SymScalar r = e;
    r = r.TrigExpand();
    r = r.TanHalfAngleSubstitution(parameter);
    r = Simplified(r).Expand();
    return r->CombineOverCommonDenominator();
}

SymScalar SymParametricCurve::EliminateByResultant(const SymScalar& p, const SymScalar& q,
                                                   const SymScalar& parameter) {
    // BezoutResultant divides out the lowest powers of the parameter (so that neither
    // polynomial has a zero constant term) and returns the determinant of the Bezout
    // matrix, larger degree first, already simplified and expanded.
    return BezoutResultant(p, q, parameter);
}

bool SymParametricCurve::EliminateLinearParameter(const SymScalar& v1, SymScalar e1,
                                                  const SymScalar& v2, SymScalar e2,
                                                  const SymScalar& parameter, SymScalar& result) {
    e1 = Canonicalized(e1);
    e2 = Canonicalized(e2);
    const Polynomial polynomial(e1, parameter);
    if (polynomial.Degree() != 1) return false;
    const SymScalar b = polynomial.Coefficient(1);
    const SymScalar c = polynomial.Coefficient(0);
    if (b.Contains(parameter) || c.Contains(parameter)) return false;
    const SymScalar at = (v1 - c) / b;
    const SymScalar r = Simplified(e2->Substitute(parameter, at, true));
    result = SymScalar(new EqualRValue(v2, r));
    return true;
}

SymScalar SymParametricCurve::ReduceImplicitEquation(const SymScalar& f, const SymScalar& x,
                                                     const SymScalar& y) {
    SymScalar r = f;
    SymScalar content;
    r.ExtractContent(content, x);
    if (content.Contains(y)) r = f;
    const SymScalar& v = r.Contains(x) ? x : y;
    r = r.SquareFreeFactor(v);
    if (r.IsTag(NodeTag::Power)) return BaseOfPower(r);
    if (!r.IsTag(NodeTag::Product)) return r;
    SymScalar kept(1);
    const RValue& product = r.Node();
    for (int32_t i = 0; i < product.OperandCount(); ++i) {
        const SymScalar& factor = *product.OperandAt(i);
        if (!factor.Contains(x) && !factor.Contains(y)) continue;
        kept = kept * BaseOfPower(factor);
    }
    return kept;
}

void RegisterCurveImplicitizer() { SetCurveImplicitizer(&ImplicitizeCurve); }

}  // namespace qb

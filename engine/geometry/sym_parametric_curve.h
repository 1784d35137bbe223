#pragma once

// SymParametricCurve: a plane curve given by two coordinate expressions in a
// parameter, (x(t), y(t)). The implicitization of the symbolic geometry and the
// parametric-curve objects of the figure create it; the auxiliary variables its
// operations need come from its own name generator ("___0", "___1", ...), which
// registers them in no name space. Every curve, copies included, starts a generator
// of its own; an assignment keeps the target's.

#include "engine/constraint/names/name_generator.h"
#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_geometry.h"

namespace qb {

class SymLine;
class SymPoint;
class SymTransform;

class SymParametricCurve final : public SymGeometry {
  public:
    SymParametricCurve(const SymScalar& x, const SymScalar& y, const SymScalar& parameter)
        : x_(x), y_(y), parameter_(parameter) {}
    // The curve (0, 0) in the parameter, whose coordinates are assigned later.
    explicit SymParametricCurve(const SymScalar& parameter) : parameter_(parameter) {}
    SymParametricCurve(const SymParametricCurve& other)
        : SymGeometry(), x_(other.x_), y_(other.y_), parameter_(other.parameter_) {}
    SymParametricCurve& operator=(const SymParametricCurve& other) {
        x_ = other.x_;
        y_ = other.y_;
        parameter_ = other.parameter_;
        return *this;
    }
    ~SymParametricCurve() override = default;

    const SymScalar& X() const { return x_; }
    const SymScalar& Y() const { return y_; }
    const SymScalar& Parameter() const { return parameter_; }
    // The generator of auxiliary variable names.
    SimpleNameGenerator& AuxiliaryNames() { return auxiliaryNames_; }

    // --- Geometry (sym_parametric_curve.cpp) --------------------------------------------
    // The point at the parameter value (the value substituted, nothing simplified).
    SymPoint PointAt(const SymScalar& value) const;
    // The tangent line at the parameter value: through PointAt(value) with normal
    // (-y', x'), the derivatives taken by the parameter. Where both derivatives vanish
    // the normal is zero.
    SymLine TangentAt(const SymScalar& value) const;
    // The image under t, in the same parameter.
    SymParametricCurve Transformed(const SymTransform& t) const;

    // --- Implicitization (sym_curve_implicitization.cpp) -----------------------------------
    // One relation in new variables "X" and "Y" that the curve's points satisfy: a
    // polynomial F(X, Y) meaning F = 0 (the parameter eliminated by a resultant after
    // trigonometric functions are rationalised and roots squared away), or, when that
    // fails, an equation X = ... or Y = ... from a coordinate linear in the parameter.
    // False when neither works (result unspecified). Only cancellation and failures
    // outside the polynomial conversion throw.
    bool Implicitize(SymScalar& result) const;

    // The steps of Implicitize.
    // V = e rewritten as the polynomial equation N - D V = 0 (e = N / D), in the
    // parameter or in the one non-polynomial kernel of it left after rationalising
    // (then the new parameter); false when two different kernels remain or the algebra
    // fails.
    static bool ToPolynomialEquation(SymScalar& e, SymScalar v, SymScalar& parameter);
    // Sines and cosines of the parameter written with the tangent of its half.
    static SymScalar RationalizeTrig(const SymScalar& e, const SymScalar& parameter);
    // The resultant of P and Q in the parameter, simplified and expanded.
    static SymScalar EliminateByResultant(const SymScalar& p, const SymScalar& q,
                                          const SymScalar& parameter);
    // With e1 linear in the parameter: the equation V2 = e2 at the parameter where e1 is
    // V1. False otherwise.
    static bool EliminateLinearParameter(const SymScalar& v1, SymScalar e1, const SymScalar& v2,
                                         SymScalar e2, const SymScalar& parameter,
                                         SymScalar& result);
    // The implicit polynomial without its constant content, repeated factors and
    // factors free of X and Y.
    static SymScalar ReduceImplicitEquation(const SymScalar& f, const SymScalar& x,
                                            const SymScalar& y);

  private:
    SymScalar x_;
    SymScalar y_;
    SymScalar parameter_;
    SimpleNameGenerator auxiliaryNames_{L"___", nullptr};
};

// Makes the implicitize operation of the simplification (PerformImplicitizationMorpher)
// use SymParametricCurve::Implicitize. Calling it again changes nothing.
void RegisterCurveImplicitizer();

}  // namespace qb

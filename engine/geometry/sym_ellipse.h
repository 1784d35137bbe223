#pragma once

// SymEllipse: the engine's symbolic conic (ellipses, hyperbolas and parabolas alike),
// held in two forms at once:
// - the points form: basePoint (centre, or the vertex of a parabola), axisPoint (end of
//   the first semi-axis, or the focus of a parabola), the signed square of the second
//   semi-axis (b^2 for an ellipse, -b^2 for a hyperbola) and a kind;
// - the coefficient form A x^2 + 2H xy + B y^2 + 2G x + 2F y + C = 0, coefficients in
//   the order A, B, H, G, F, C (as in SymQuadraticForm).
// One form defines the conic (definedByPoints) and the other is derived: a conic built
// from points places the canonical conic of its kind (CanonicalTransform) and reads the
// coefficients off; a conic built from coefficients, or moved by a transform,
// classifies itself and derives its points. The numeric branch choices read the cached
// values; every result is an expression in the inputs.

#include <cstdint>

#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_geometry.h"
#include "engine/geometry/sym_line.h"
#include "engine/geometry/sym_point.h"
#include "engine/geometry/sym_vector.h"
#include "engine/numeric/s_ellipse.h"

namespace qb {

class HBReadFile;
class HBWriteFile;
class SymbolicVariableProvider;
class SymQuadraticForm;
class SymTransform;

// Kind codes of a symbolic conic. Kind 3 is a conic given by its coefficients only; the
// numeric conics use 3 for a line pair and 4 for "coefficients only", so kinds cross
// between the two only through the conversions below.
enum SymConicKind : int32_t {
    kSymConicEllipse = 0,
    kSymConicHyperbola = 1,
    kSymConicParabola = 2,
    kSymConicGeneral = 3,
};

// Ellipse, hyperbola and parabola map to themselves; a general conic (and any other
// code) is an Unclassified numeric conic.
ConicKind ToNumericConicKind(int32_t symbolicKind);
// A numeric line pair or unclassified conic is a general symbolic conic.
int32_t FromNumericConicKind(ConicKind numericKind);

class SymEllipse : public SymGeometry {
  public:
    // --- Construction (the conic's own changes are further below) -----------------------
    // The unit circle: basePoint (0, 0), axisPoint (1, 0), secondAxisSquare 1, kind 0.
    explicit SymEllipse(SymGeometricSolver* solver);
    // From points: centre, end of the first semi-axis, signed square of the second
    // semi-axis and kind; the coefficients are derived.
    SymEllipse(SymGeometricSolver* solver, SymVector base, SymVector axis,
               SymScalar secondAxisSquare, int32_t kind);
    // The parabola with this focus and vertex (focus first; stored as basePoint = vertex,
    // axisPoint = focus).
    SymEllipse(SymGeometricSolver* solver, SymVector focus, SymVector vertex);
    // From the six coefficients: kind and points are derived (SetFromCoefficients).
    SymEllipse(SymGeometricSolver* solver, SymScalar A, SymScalar B, SymScalar H, SymScalar G,
               SymScalar F, SymScalar C);
    // Copies and assignments copy every member, the solver included.
    SymEllipse(const SymEllipse& other);
    SymEllipse& operator=(const SymEllipse& other);
    ~SymEllipse() override = default;

    // --- Record -------------------------------------------------------------------------
    // The stored coefficient, negated while negated is raised.
    SymScalar CoefficientA() const { return Signed(a_); }
    SymScalar CoefficientB() const { return Signed(b_); }
    SymScalar CoefficientH() const { return Signed(h_); }
    SymScalar CoefficientG() const { return Signed(g_); }
    SymScalar CoefficientF() const { return Signed(f_); }
    SymScalar CoefficientC() const { return Signed(c_); }
    // The stored coefficients, never negated.
    void GetCoefficients(SymScalar* A, SymScalar* B, SymScalar* H, SymScalar* G, SymScalar* F,
                         SymScalar* C) const;
    // Stores the six; nothing else changes.
    void SetCoefficients(SymScalar A, SymScalar B, SymScalar H, SymScalar G, SymScalar F,
                         SymScalar C);
    SymPoint BasePoint() const { return basePoint_; }
    SymPoint AxisPoint() const { return axisPoint_; }
    SymScalar SecondAxisSquare() const { return secondAxisSquare_; }
    int32_t Kind() const noexcept { return kind_; }
    bool DefinedByPoints() const noexcept { return definedByPoints_; }
    bool DerivedPointsValid() const noexcept { return derivedPointsValid_; }
    bool Negated() const noexcept { return negated_; }
    bool Flipped() const noexcept { return flipped_; }

    // The solver's variable provider, or null without a solver.
    SymbolicVariableProvider* VariableProvider() const;
    // x wrapped in a new intermediate variable phi (unless exactly 0 or 1) with a
    // provider; x itself without one.
    SymScalar MakeIntermediate(const SymScalar& x) const;

    // Invariants of the coefficients (read through the accessors).
    // The negated determinant of the 3 x 3 matrix.
    SymScalar MinusDeterminant() const;
    // The difference of the eigenvalues of [[A, H], [H, B]] (no root when H is exactly 0).
    SymScalar EigenvalueDifference() const;
    SymScalar Cofactor11() const;
    SymScalar Cofactor22() const;
    SymScalar Cofactor12() const;
    SymScalar Cofactor13() const;
    SymScalar Cofactor23() const;
    SymScalar Cofactor33() const;
    // A X^2 + B Y^2 + 2H X Y + 2G X + 2F Y + C = 0 in fresh variables "X" and "Y".
    SymScalar Equation() const;

    // --- Conversions and changes --------------------------------------------------------
    // The form of the stored coefficients.
    void ToQuadraticForm(SymQuadraticForm& form) const;
    // Moves the conic by t; from then on it is defined by its coefficients.
    void Transform(const SymTransform& t);
    // Re-derives the points form as a conic of kind k (nothing when k is the kind).
    void SetKind(int32_t k);

    // --- Points form from the coefficients ----------------------------------------------
    // Classifies (parabola when |AB - H^2| < 1e-6 in value, else hyperbola or ellipse by
    // its sign) and derives the points form. A parabola the coefficients do not describe
    // leaves the conic a general conic (kind 3) and answers false.
    bool SetFromCoefficients(SymScalar A, SymScalar B, SymScalar H, SymScalar G, SymScalar F,
                             SymScalar C);
    // Centre, first axis end and secondAxisSquare of a central conic (kind 2: the
    // parabola). The kind is not stored.
    bool SetCentralFromCoefficients(int32_t kind, SymScalar A, SymScalar B, SymScalar H,
                                    SymScalar G, SymScalar F, SymScalar C);
    // Vertex and focus; false (nothing changed) when B < 0 after making A >= 0.
    bool SetParabolaFromCoefficients(SymScalar A, SymScalar B, SymScalar H, SymScalar G,
                                     SymScalar F, SymScalar C);
    bool ApplyKind(int32_t kind);
    void RefreshFromCoefficients();
    // Recomputes the coefficients' cached values (one functional for all six); a conic
    // defined by its coefficients then derives its points again.
    void Reevaluate();
    // A coefficient-defined conic takes its first axis the other way.
    void Flip();

    // --- Points form to the coefficients ------------------------------------------------
    // The placement of the canonical conic of the kind: scaling, rotation onto the axis,
    // translation to basePoint.
    void CanonicalTransform(SymTransform& out) const;
    // The canonical form of the kind (kind 3: the stored coefficients) moved by the
    // placement.
    void BuildQuadraticForm(SymQuadraticForm& form) const;
    // The coefficients from the points form.
    void UpdateCoefficients();
    // The point at parameter t (radians).
    void PointAtParameter(const SymScalar& t, SymScalar* x, SymScalar* y) const;
    // The semi-axes and the unit direction (c, s) of the first axis.
    void AxesAndDirection(SymScalar* a, SymScalar* b, SymScalar* c, SymScalar* s) const;
    // The end of the second semi-axis, on the left of the first axis direction.
    SymPoint SecondAxisPoint() const;

    // --- Foci and vertices (sym_ellipse_foci.cpp) ----------------------------------------
    // The derived points: both foci of an ellipse or hyperbola (the second on the side of
    // the axis point), the vertex (first) and the focus (second) of a parabola. A conic
    // defined by points derives them from its points; one defined by coefficients from
    // the cofactors, the signs of its square roots paired with the numeric foci given as
    // hints (the derived first focus lies on the side of hintFirst). A general conic
    // (kind 3) defined by coefficients leaves both unwritten.
    void ComputeDerivedPoints(SymVector* first, SymVector* second, const s_point& hintFirst,
                              const s_point& hintSecond);
    void DerivedPointsFromCoefficients(SymVector* first, SymVector* second,
                                       const s_point& hintFirst, const s_point& hintSecond);
    // Derives the points with the foci of the numeric conic as hints and caches them.
    void RefreshDerivedPoints();
    // Refreshes the cache when it is not valid, then makes the derived points the points
    // form (basePoint the first, axisPoint the second); axis receives axisPoint and base
    // basePoint.
    void DerivedPoints(SymVector* axis, SymVector* base);

    // --- Numeric values (sym_ellipse_numeric.cpp) ---------------------------------------
    // The numeric conic of the cached values: from the points (and the second axis end)
    // when defined by points, else from the coefficients, axes reversed when flipped.
    s_ellipse ToNumeric() const;
    // Writes the numeric conic's points, second-axis square and coefficients into the
    // cached values (and the variables among them). With matchScale the coefficients keep
    // this conic's scale: the first coefficient of magnitude at least 1e-8 in both gives
    // the factor.
    void SetNumericValues(const s_ellipse& n, bool matchScale);

    // Byte image: basePoint, axisPoint, secondAxisSquare, the two derived points, the six
    // coefficients (A, B, H, G, F, C), the kind (int32) and the four flags
    // (definedByPoints, derivedPointsValid, negated, flipped; one byte each). Reading is
    // all or nothing (StreamFormatError leaves the conic unchanged). The solver is not
    // part of the value written.
    void WriteTo(HBWriteFile& stream) const;
    void ReadFrom(HBReadFile& stream);

  private:
    SymScalar Signed(const SymScalar& s) const { return negated_ ? -s : s; }
    // The common quantities of the points form: first semi-axis a, second b (numeric sign
    // test on secondAxisSquare) and the unit axis direction u.
    SymScalar FirstSemiAxis() const;
    SymScalar SecondSemiAxis() const;
    SymPoint IntersectAxisLines(const SymLine& axis, const SymLine& tangent) const;

    SymPoint basePoint_;
    SymPoint axisPoint_;
    SymScalar secondAxisSquare_;
    SymPoint derivedBasePoint_;
    SymPoint derivedAxisPoint_;
    SymScalar a_, b_, h_, g_, f_, c_;
    bool definedByPoints_ = true;
    int32_t kind_ = kSymConicEllipse;
    bool derivedPointsValid_ = false;
    bool negated_ = false;
    bool flipped_ = false;
};

}  // namespace qb

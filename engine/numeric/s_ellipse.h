#pragma once

// The numeric conic: an ellipse, a hyperbola, a parabola, a pair of lines, or a conic known only
// by its equation. A value carries two descriptions of the same curve:
// - a geometric one: for a central conic the centre and the ends of the two semi-axes, for a
//   parabola the vertex and the focus, for a line pair the two lines;
// - the six coefficients of c0 x^2 + c1 y^2 + 2 c2 x y + 2 c3 x + 2 c4 y + c5 = 0, in the order
//   of quadratic_form (the mixed and linear coefficients stored halved).
// definedByPoints says which one is primary; the other is derived from it when the value is
// made (UpdateCoefficients from the points, ClassifyCoefficients from the coefficients) and is
// not re-derived when single fields change later.
//
// All arithmetic is HBReal arithmetic: infinite and indeterminate values propagate, nothing is
// thrown, nothing is allocated.

#include <array>
#include <cstdint>
#include <type_traits>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/quadratic_form.h"
#include "engine/numeric/s_geometry.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_vector.h"
#include "engine/numeric/transform.h"

namespace qb {

class s_circle;
class s_region;

// Stored as a 32-bit integer; values outside the list are kept as they are and behave like
// Unclassified where a kind selects a standard conic.
enum class ConicKind : int32_t {
    Ellipse = 0,       // standard conic: the unit circle x^2 + y^2 = 1
    Hyperbola = 1,     // x^2 - y^2 = 1
    Parabola = 2,      // y = x^2
    LinePair = 3,      // the product of the two line equations
    Unclassified = 4,  // the coefficients only; the points carry no meaning
};

class s_ellipse : public s_geometry {
  public:
    // Ellipse, Hyperbola: the centre. Parabola: the vertex. LinePair: the centre computed from
    // the equation.
    s_point point1;
    // Ellipse, Hyperbola: the end of the first semi-axis (for a hyperbola the transverse one).
    // Parabola: the focus.
    s_point point2{HBReal(1), HBReal(0)};
    // Ellipse, Hyperbola: the end of the second semi-axis. Only its distance from point1 enters
    // the equation; the axis is taken perpendicular to the first.
    s_point point3{HBReal(0), HBReal(1)};
    // LinePair: the two lines.
    s_line line1;
    s_line line2;
    std::array<HBReal, 6> coef{};
    bool definedByPoints = true;
    ConicKind kind = ConicKind::Ellipse;
    // Orientation choice when points are derived from coefficients: both axis directions are
    // reversed.
    bool flipped = false;

    // The unit circle: points (0, 0), (1, 0), (0, 1), kind Ellipse.
    s_ellipse();
    // The conic of the kind with these defining points (see the fields); coefficients derived.
    s_ellipse(const s_point& p1, const s_point& p2, const s_point& p3, ConicKind conicKind);
    // The parabola with this focus and vertex (focus first); point3 is (0, 0).
    s_ellipse(const s_point& focus, const s_point& vertex);
    // The conic of these coefficients, stored as given; kind and points (or lines) derived by
    // ClassifyCoefficients, kind Unclassified when that fails.
    s_ellipse(HBReal c0, HBReal c1, HBReal c2, HBReal c3, HBReal c4, HBReal c5);
    // The same with the coefficients of the form.
    explicit s_ellipse(const quadratic_form& form);
    s_ellipse(const s_ellipse&) = default;
    s_ellipse& operator=(const s_ellipse&) = default;

    // --- Points and frame ----------------------------------------------------------------------
    // point1: the centre of a central conic, the vertex of a parabola.
    s_point Center() const { return point1; }
    // point2: the end of the first semi-axis, the focus of a parabola.
    s_point AxisEnd() const { return point2; }
    s_point SecondAxisEnd() const { return point3; }
    // The semi-axis vectors point2 - point1 and point3 - point1.
    void AxisVectors(s_vector& u, s_vector& v) const;
    // p = point2, q = point1.
    void GetDefiningPoints(s_vector& p, s_vector& q) const;
    // Moves the three points by v; the coefficients and lines are NOT recomputed.
    void Translate(s_vector v);
    // Makes storage the parabola with focus F and vertex V (the two-point constructor) and
    // returns it.
    static s_ellipse& Construct(s_ellipse& storage, const s_point& F, const s_point& V);

    // The affine map that carries the standard conic of the kind onto this conic, from the
    // points. Parabola: vertex to point1, focus to point2. Other kinds: x axis along
    // point2 - point1 with length |point2 - point1|, the y axis perpendicular with length
    // |point3 - point1|. Coincident points give a zero scale (and infinite inverse entries).
    transform FrameTransform() const;

    // --- Measurements and curve points ------------------------------------------------------
    // Throughout, C = point1, A = |point2 - C|, B = |point3 - C|, u = point2 - C made unit (a
    // length of at most 1e-12 gives (1, 0)) and F = FrameTransform(), the map of the standard
    // conic of the kind onto this conic. Degenerate conics give the values the formulas produce
    // (square roots of negative numbers are indeterminate).

    // first = A; second = B, negated for a hyperbola.
    void SemiAxes(HBReal& first, HBReal& second) const;

    // 1/A^2 + 1/B^2 (a hyperbola: 1/A^2 - 1/B^2). A semi-axis below 1e-8 enters as itself
    // instead of its inverse square.
    HBReal InverseSquareSum() const;

    // Hyperbola: A. Otherwise the larger of A and B.
    HBReal MajorSemiAxis() const;
    // Hyperbola: -B. Otherwise the smaller of A and B.
    HBReal MinorSemiAxis() const;

    // The two foci:
    // - Parabola: the vertex (point1) and the focus (point2).
    // - Hyperbola: C -+ sqrt(A^2 + B^2) u.
    // - Ellipse: along the longer axis, C -+ sqrt(|A^2 - B^2|) times u, or times u turned a
    //   quarter counter-clockwise when B > A.
    // - LinePair, Unclassified: both at C.
    void Foci(s_vector& f1, s_vector& f2) const;

    // The point of the curve for parameter t: F applied to the standard point of the kind,
    //   Ellipse (cos t, sin t); Hyperbola (1 / cos t, tan t); Parabola (t / 2, t^2 / 4);
    //   any other kind (0, 0).
    // An ellipse starts at point2 (t = 0) and reaches C + B (u turned a quarter
    // counter-clockwise) at pi/2. A hyperbola traces the branch through point2 for t in
    // (-pi/2, pi/2) and the other branch for t in (pi/2, 3 pi/2); within 1e-12 of the poles
    // cos t the point is infinite. A parabola has its vertex at t = 0. t is not reduced to a
    // range. status is always 0.
    s_point PointAtParameter(HBReal t, int& status) const;
    s_point PointAtParameter(HBReal t) const;

    // A point of the curve near p:
    // - Parabola: the point of the curve above or below p in the standard frame (same abscissa).
    // - Hyperbola: the point of the branch on p's side with the same standard ordinate.
    // - Ellipse: the radial projection from the centre (p itself when the direction from the
    //   centre is not a real direction of the curve; the centre projects along (1, 0)).
    // - LinePair, Unclassified: p unchanged.
    s_point ProjectOntoCurve(const s_point& p) const;

    // The diameter through p: for a parabola the parallel to its axis through p, for the other
    // kinds the line through p and C (LineThroughPoints, fallback normal (1, 0)).
    s_line DiameterThrough(const s_point& p) const;

    // The smallest axis-aligned box that holds an ellipse: with u = (ux, uy) the first axis, the
    // half-width is sqrt(A^2 ux^2 + B^2 uy^2) and the half-height sqrt(A^2 uy^2 + B^2 ux^2),
    // about C. This holds whichever semi-axis is the longer one. Hyperbolas, parabolas and the
    // other kinds have no bounding box: the result is the empty region (hasValue 0).
    s_region BoundingRegion() const;

    // --- Coefficients ----------------------------------------------------------------------------
    // coef from the primary geometric description: the product of the lines for a LinePair, the
    // standard conic of the kind through FrameTransform otherwise (the unit circle for
    // Unclassified and any other kind value).
    void UpdateCoefficients();

    // Sets kind and the points (or lines) from the six coefficients; coef is not written (the
    // callers store it). Returns false for an equation it cannot classify (a zero eigenvalue of
    // a central conic, a parabola without a term in its axis direction, which includes parallel
    // line pairs, or no quadratic part); the kind and points are then left as far as they got
    // and the callers mark the conic Unclassified.
    //
    // The classification does not depend on the scale of the equation: the six values are
    // scaled by the power of two that brings the largest of |c0|, |c1|, |c2| into [1, 2) before
    // the tolerances (1e-8) are applied. An equation whose quadratic part is below 1e-12 of its
    // linear part describes features further than about 1e12 away and is treated as a line
    // (false). An infinite or indeterminate coefficient gives false with nothing changed.
    //
    // Branch choices, which the points of a coefficient-defined conic follow while its equation
    // changes smoothly:
    // - kind: Parabola when |c0 c1 - c2^2| < 1e-8 (ClassifyParabola), else Hyperbola when it is
    //   negative, else Ellipse; LinePair when the equation vanishes at the centre (< 1e-8).
    // - axes: u1 is (1, 0) when |c2| < 1e-8, else the eigenvector of the larger eigenvalue with
    //   positive y component; u2 = u1 turned a quarter counter-clockwise; flipped negates both.
    // - point2 is the end of the longer semi-axis of an ellipse and of the transverse semi-axis
    //   of a hyperbola. With r1, r2 the squared radii along u1, u2 (negative when imaginary):
    //   r1 < 0: point2 along +u2, point3 along +u1; else r2 > r1: point2 along +u2, point3 along
    //   -u1; else point2 along +u1, point3 along +u2. Equal radii (a circle) put point2 on u1.
    //   So the axis ends move continuously with the equation except where an axis passes the
    //   horizontal or the vertical direction: there u1 changes sign (its y component stays
    //   positive, or it becomes (1, 0)) and point2 and point3 move to the opposite ends.
    // - An equation without real points (x^2 + y^2 + 1 = 0) stays an Ellipse whose points use
    //   the magnitudes of the imaginary radii.
    bool ClassifyCoefficients(HBReal c0, HBReal c1, HBReal c2, HBReal c3, HBReal c4, HBReal c5);

    // The parabola branch of ClassifyCoefficients: sets point1 (vertex) and point2 (focus) and
    // returns true, or returns false when the equation has no parabola (no term in the direction
    // of its axis: parallel lines, a double line or nothing; or no quadratic part). point3 and
    // kind are not touched. Scaled like ClassifyCoefficients.
    bool ClassifyParabola(HBReal c0, HBReal c1, HBReal c2, HBReal c3, HBReal c4, HBReal c5);

    // The form of the six coefficients.
    quadratic_form QuadraticForm() const;

    // For a coefficient-defined conic: toggles flipped and classifies again (Unclassified on
    // failure). A conic defined by points is left unchanged.
    void FlipOrientation();

    // Maps the conic through t in place: the form is transformed, classified again (Unclassified
    // on failure) and stored as the new coefficients. definedByPoints keeps its value.
    void ApplyTransform(const transform& t);

    // The two forms entry by entry within tolerance. Equations that differ by a factor are not
    // near.
    bool IsNear(const s_ellipse& other, HBReal tolerance) const;

    // c0 .. c5 for index 0 .. 5; finite 0 for any other index.
    HBReal Coefficient(int index) const;
    void GetCoefficients(HBReal& c0, HBReal& c1, HBReal& c2, HBReal& c3, HBReal& c4,
                         HBReal& c5) const;
    // As GetCoefficients, all six negated when LeadingCoefficient is negative (kind-aware), so
    // that the same curve gives the same signs.
    void GetNormalizedCoefficients(HBReal& c0, HBReal& c1, HBReal& c2, HBReal& c3, HBReal& c4,
                                   HBReal& c5) const;
    // The first of c0 .. c4 whose magnitude is not below 1e-8; c5 when all five are.
    HBReal LeadingCoefficient() const;
    // Multiplies the six coefficients by k; points and lines are not touched.
    void ScaleCoefficients(HBReal k);
    // f with this conic's coefficients about f times the other's: the geometric mean of the
    // magnitudes of the ratios of the coefficients that are at least 1e-8 in both, negative
    // when one of the quadratic ratios (c0, c1, c2) is. 1 when no coefficient is common.
    HBReal ScaleFactorTo(const s_ellipse& other) const;

  private:
    bool ClassifyParabolaScaled(const HBReal (&v)[6]);
};

static_assert(std::is_nothrow_copy_constructible_v<s_ellipse>);
static_assert(std::is_nothrow_copy_assignable_v<s_ellipse>);

// The image of e under t, always coefficient-defined (built from the transformed form).
s_ellipse TransformConic(const transform& t, const s_ellipse& e);

// The coefficient-defined conic (1, 1, 0, -cx, -cy, cx^2 + cy^2 - r^2) of the circle.
s_ellipse CircleAsConic(const s_circle& circle);

}  // namespace qb

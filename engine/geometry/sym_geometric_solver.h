#pragma once

// SymGeometricSolver: the routines that compute the symbolic value of one constructed
// object (a point, a line, a circle ...) from the symbolic values of the objects that
// determine it. The engine makes one solver, after its variable provider, and hands a
// pointer to it to every symbolic graph object and construction step.
//
// Conventions shared by every routine:
// - A line is a normal n = (a, b) and a scalar c: the points X with n.X + c = 0. The
//   normal is not normalised; the signed distance of P is (n.P + c) / |n|, positive on
//   the side n points to. The line through P with normal n has c = (-n).P.
// - The routines build expressions only: one SymScalar operation per arithmetic step,
//   in the stated order, with no simplification beyond the operators' shortcuts (an
//   exact 0 or 1 operand). Integer constants are exact integers.
// - Selected sub-expressions (determinants, denominators, discriminants: φ; distances
//   and offsets: d) are named by intermediate variables through the provider, in the
//   order each routine states; an expression exactly 0 or 1 stays unwrapped.
// - Inputs are not tested for degeneracy: parallel lines or a zero normal leave a zero
//   denominator inside the result, whose cached value is then infinite or
//   indeterminate. No routine throws on such input.
//
// The solver has no state of its own; a call changes only the provider's counters. Its
// algebra component (quadratic roots, a line meeting a conic) works over the same
// provider.

#include "engine/algebra/quadratic_solver.h"
#include "engine/expr/sym_scalar.h"
#include "engine/expr/sym_vector3d.h"
#include "engine/geometry/sym_circle.h"
#include "engine/geometry/sym_ellipse.h"
#include "engine/geometry/sym_line.h"
#include "engine/geometry/sym_point.h"
#include "engine/numeric/hbreal.h"
#include "engine/numeric/quadratic_form.h"
#include "engine/numeric/s_ellipse.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_vector.h"

namespace qb {

class SymbolicVariableProvider;
class SymQuadraticForm;

// The symbolic polynomial routines the geometric solvers call.
using SymAlgebraicSolver = IntersectionSolver;

class SymGeometricSolver {
  public:
    // The provider must outlive the solver.
    explicit SymGeometricSolver(SymbolicVariableProvider& variables) noexcept
        : variables_(&variables), algebra_(variables) {}

    SymbolicVariableProvider& Variables() const noexcept { return *variables_; }
    // The algebra component, over the same provider. It keeps nothing but the provider,
    // so handing it out from a const solver changes no state of the solver.
    SymAlgebraicSolver& Algebra() const noexcept { return algebra_; }

    // While set, the steps that honour it compute only their numeric values: a run whose
    // exact results are thrown away (a drag's trial, evaluated again once the trial
    // closes) skips building them.
    void SetNumericOnly(bool on) noexcept { numericOnly_ = on; }
    bool NumericOnly() const noexcept { return numericOnly_; }

    // --- Line and point primitives ------------------------------------------------------
    // The line through A with normal perp(B - A): from (0,0) to (1,0) it is the x-axis
    // with normal (0, 1).
    SymLine LineThroughPoints(const SymPoint& a, const SymPoint& b) const;
    // The line through (A + B)/2 with normal B - A.
    SymLine PerpendicularBisector(const SymPoint& a, const SymPoint& b) const;
    // The orthogonal projection of P on L:
    //   x = (((b*b)*Px - (a*b)*Py) - a*c) / (n.n),  y = (((a*a)*Py - (a*b)*Px) - b*c) / (n.n).
    SymPoint FootOfPerpendicular(const SymPoint& p, const SymLine& line) const;
    // P - n*(d/|n|): P moved by -d along the unit normal; the foot of P when d is the
    // signed distance of P from L.
    SymPoint OffsetAlongNormal(const SymPoint& p, const SymLine& line, const SymScalar& d) const;
    // The common point over the determinant D = Cross(n1, n2), named φ:
    //   y = (a2*c1 - a1*c2) / D,  x = ((-b2)*c1 + b1*c2) / D.
    SymPoint IntersectLines(const SymLine& line1, const SymLine& line2) const;
    // The line through P whose normal is L's turned counter-clockwise by t (radians):
    // t = 0 gives the parallel through P.
    SymLine LineAtAngle(const SymLine& line, const SymScalar& t, const SymPoint& p) const;
    // The line with L's normal and scalar c - s*|n|: at signed distance s from L.
    SymLine ParallelAtDistance(const SymLine& line, const SymScalar& s) const;
    // IntersectLines of the parallels at s1 from L1 and at s2 from L2.
    SymPoint PointAtDistancesFromLines(const SymLine& line1, const SymScalar& s1,
                                       const SymLine& line2, const SymScalar& s2) const;

    // --- Directed lines, bisectors and side tests (sym_solver_directed_lines.cpp) ----------
    // The line through A with direction d and normal perp(d). With useAngle, d is the
    // unit polar vector at angle t (negated when sign < 0; B, s and normalise unread);
    // otherwise d = B - A for sign > 0 and A - B else, and with normalise the normal is
    // the unit vector perp(d) / s. The constant (-m).A is named d.
    SymLine DirectedLineThroughPoint(const SymPoint& a, const SymPoint& b, int sign,
                                     const SymScalar& s, bool normalise, const SymScalar& t,
                                     bool useAngle) const;
    // Two polar vectors: the unit polar vector at the mean angle, turned by π when the
    // angles differ by more than π at their values. Otherwise the sum of the two
    // normalised vectors (not normalised again; zero for opposite directions).
    SymVector BisectorDirection(SymVector u, SymVector v) const;
    // The line with normal perp(BisectorDirection(n1, n2)) through P (haveP) or through
    // the lines' intersection; a flip of exactly -1 negates that line's normal first.
    // On it the signed distances from L1 and L2 along the chosen normals are equal.
    SymLine AngleBisectorLine(const SymLine& line1, int flip1, const SymLine& line2, int flip2,
                              const SymPoint& p, bool haveP) const;
    // +1 when P3 lies left of the directed line P1 -> P2, on it, or the value is
    // indeterminate; -1 when it lies to the right.
    int SideSign(const SymPoint& p1, const SymPoint& p2, const SymPoint& p3) const;
    // +1 when X = IntersectLines(L1, L2) and Q lie on the same side of the line through P
    // perpendicular to Q - P ((X - P).(Q - P) not negative in value), else -1.
    int IntersectionSideSign(const SymPoint& p, const SymLine& line1, const SymLine& line2,
                             const SymPoint& q) const;
    // |twice the signed area| of the triangle, built as minus twice the signed area and
    // negated when its value is negative.
    SymScalar TwiceTriangleArea(const SymPoint& p1, const SymPoint& p2, const SymPoint& p3) const;

    // --- Circle solvers (sym_solver_circles.cpp) -------------------------------------------
    // One common point of the circle (A, r) and L, d being the signed distance of A from
    // L: the foot F of A moved by h = sqrt(r r - d d) / |n| (named d) along perp(n), or
    // against it when sign < 0. An exact-zero d takes F = A and h = r / |n|. status is 0,
    // or 1 when the point's value is not finite (the line misses the circle).
    SymPoint IntersectCircleLine(const SymPoint& a, const SymScalar& r, const SymLine& line,
                                 const SymScalar& d, int sign, int& status) const;
    // IntersectCircleLine with the parallel at signed distance s from L (A's distance
    // from it being d - s).
    SymPoint IntersectCircleParallel(const SymPoint& a, const SymScalar& r, const SymLine& line,
                                     const SymScalar& s, const SymScalar& d, int sign,
                                     int& status) const;
    // The point of the larger circle (by value; the first on a tie) towards the other
    // centre: where two touching circles meet.
    SymPoint TouchingPointOfCircles(const SymCircle& circle1, const SymCircle& circle2) const;
    // The plane w.(x, y, ρ) = e of the circles (centre (x, y), radius ρ) touching L from
    // side k with the offset r: w = (a, b, (-k)|n|) (third component 0 without radius),
    // e = (k r)|n| - c.
    void LineTangencyPlane(const SymLine& line, const SymScalar& r, bool withRadius, int k,
                           SymVector3D& w, SymScalar& e) const;
    // Radii from the curvature relation of four mutually touching circles (curvatures
    // 1/ri; each radius and the root named φ). The circle in the gap touching all three
    // from outside: count 1, rho2 unwritten.
    int InnerTangentRadius(const SymScalar& r1, const SymScalar& r2, const SymScalar& r3,
                           SymScalar& rho1, SymScalar& rho2) const;
    // The circles inside the first (which encloses the other two) touching it from inside
    // and the others from outside: both written; count 1 when rho2's value is negative.
    int EnclosedTangentRadii(const SymScalar& r1, const SymScalar& r2, const SymScalar& r3,
                             SymScalar& rho1, SymScalar& rho2) const;
    // The circle enclosing all three and touching each from inside: count 1.
    int OuterTangentRadius(const SymScalar& r1, const SymScalar& r2, const SymScalar& r3,
                           SymScalar& rho1, SymScalar& rho2) const;

    // --- Three planes and two planes (sym_solver_planes.cpp) -------------------------------
    // The common point of the planes Nk.X = dk by Cramer's rule over the determinant named
    // φ. status is left alone unless the point's value is not finite (no single common
    // point): then it becomes 1.
    SymVector3D SolveLinear3(const SymVector3D& n1, const SymScalar& d1, const SymVector3D& n2,
                             const SymScalar& d2, const SymVector3D& n3, const SymScalar& d3,
                             int& status) const;
    // The line P + t U common to N1.X = d1 and N2.X = d2: U = N1 x N2, P the line's point
    // nearest the origin. Names, in order: U's components, N1.N1, N2.N2, N1.N2, the Gram
    // determinant D, P's two coefficients and P's components. status is left alone unless
    // P's value is not finite (parallel planes): then it becomes 1.
    void IntersectPlanes(const SymVector3D& n1, const SymScalar& d1, const SymVector3D& n2,
                         const SymScalar& d2, SymVector3D& p, SymVector3D& u, int& status) const;

    // --- Lines from one or two conditions (sym_solver_condition_lines.cpp) ----------------
    // The normal of L turned by t, with a new free d as constant valued h |normal|.
    SymLine LineAtAngleFree(const SymLine& line, const SymScalar& t, const HBReal& h) const;
    // ParallelAtDistance(LineAtAngle(L, t, P), -s): P at signed distance s.
    SymLine LineAtAngleAndDistanceFromPoint(const SymLine& line, const SymScalar& t,
                                            const SymPoint& p, const SymScalar& s) const;
    // Normal perp(V), constant a new free d valued h |perp(V)|.
    SymLine LineWithDirectionFree(const SymVector& v, const HBReal& h) const;
    // Normal UnitNormal(V), P at signed distance s.
    SymLine LineWithDirectionAndDistance(const SymVector& v, const SymPoint& p,
                                         const SymScalar& s) const;
    // Through P with the unit polar normal at a new free θ valued at the angle of the
    // numeric line's normal (s is not read).
    SymLine LineThroughPointFree(const SymPoint& p, const SymScalar& s, const s_line& line) const;
    // LineThroughPointFree moved so that P has signed distance s.
    SymLine LineAtDistanceFromPointFree(const SymPoint& p, const SymScalar& s,
                                        const s_line& line) const;
    // The line with unit normal on which P1 and P2 have signed distances d1 and d2; k = 1
    // takes the normal turned counter-clockwise from P2 - P1, any other k the mirror one.
    // status is 0, or 1 when the line's value is not finite (one circle inside the other,
    // or equal points). knownDistance, when given, is an exact distance between P1 and P2
    // the figure already states: |P2 - P1|^2 is then taken as its square, so the line is
    // written in the figure's own terms rather than in the coordinates' difference.
    SymLine LineAtDistancesFromTwoPoints(const SymPoint& p1, const SymScalar& d1,
                                         const SymPoint& p2, const SymScalar& d2, int k,
                                         int& status,
                                         const SymScalar* knownDistance = nullptr) const;

    // --- Points at given distances (sym_solver_distance_points.cpp) -----------------------
    // The point at distance rho1 from P1 and rho2 from P2 (D their distance as the caller
    // computes it): left of P1 -> P2 for sign >= 0, right for sign < 0. Coincident centres
    // with equal distances (by value) fall back to PointAtDistanceFreeDirection towards Q.
    // status is 0, or 1 when the point's value is not finite (the circles do not meet).
    SymPoint PointAtDistancesFromTwoPoints(const SymPoint& p1, const SymScalar& rho1,
                                           const SymPoint& p2, const SymScalar& rho2,
                                           const SymScalar& distance, int sign, int& status,
                                           const s_vector& q);
    // P plus the polar vector of length rho at a new free θ valued at the direction of Q
    // from P; theta receives θ.
    SymPoint PointAtDistanceFreeDirection(const SymPoint& p, const SymScalar& rho, const s_point& q,
                                          SymScalar& theta) const;
    // The point of L at a new free d along (ny, -nx), valued so that the point is the
    // foot of Q; with an anchor set, the provider places the point instead.
    SymPoint PointOnLineFree(const SymLine& line, const s_point& q);
    // PointOnLineFree on the parallel at signed distance s.
    SymPoint PointOnParallelFree(const SymLine& line, const SymScalar& s, const s_point& q);

    // --- Circles in centre-radius space (sym_solver_circle_space.cpp) ---------------------
    // The common line of the planes (N1, d1), (N2, d2) met with the vertical cylinder
    // |(x, y) - P| = R: up to two candidates (x, y, ρ) written into q1 and q2, the count
    // returned (0 without solving when status is already set). doubleContact lets the
    // quadratic collapse a nearly double root into one.
    int IntersectLineWithCylinder(const SymVector3D& n1, const SymScalar& d1, const SymVector3D& n2,
                                  const SymScalar& d2, const SymVector& p, const SymScalar& r,
                                  SymVector3D& q1, SymVector3D& q2, int& status,
                                  bool doubleContact) const;
    // The same line met with the cone (x - Cx)^2 + (y - Cy)^2 = (ρ - Cz)^2 + q^2.
    int IntersectLineWithCone(const SymVector3D& n1, const SymScalar& d1, const SymVector3D& n2,
                              const SymScalar& d2, const SymVector3D& c, const SymScalar& q,
                              SymVector3D& q1, SymVector3D& q2, int& status,
                              bool doubleContact) const;
    // k != 0: the cone with apex (Kx, Ky, k Kz) (q unread); k = 0: the cylinder about
    // (Kx, Ky) with radius sqrt(Kz^2 + q^2).
    int IntersectPlanesWithQuadric(const SymVector3D& n1, const SymScalar& d1,
                                   const SymVector3D& n2, const SymScalar& d2, SymVector3D k,
                                   const SymScalar& q, int kind, SymVector3D& q1, SymVector3D& q2,
                                   int& status, bool doubleContact) const;
    // The circle (centre X, radius ρ) with |X - Pi| = |ρ - si ri| for i = 1, 2, 3: si = -1
    // keeps ρ + ri (outer contact), si = +1 keeps |ρ - ri|, si = 0 puts the centre at ri.
    // Of two candidates with positive radius, SideOfOrthogonalCircle times the branch
    // chooses. No admissible circle: status 1 and the unit circle.
    SymCircle CircleAtDistancesFromThreeCircles(const SymPoint& p1, const SymScalar& r1, int s1,
                                                const SymPoint& p2, const SymScalar& r2, int s2,
                                                const SymPoint& p3, const SymScalar& r3, int s3,
                                                int branch, int unused, int& status,
                                                bool doubleContact) const;

    // --- Circles from three conditions (sym_solver_three_condition_circles.cpp) ------------
    // Point and circle conditions read |X - Pi| = ρ + si di (si = 0: |X - Pi| = di); line
    // conditions as LineTangencyPlane reads them, with radius when si != 0, side ki.
    // The circumcircle: centre from two perpendicular bisectors, radius the product of
    // the sides over four times the area.
    SymCircle CircleThroughThreePoints(const SymPoint& p1, const SymPoint& p2,
                                       const SymPoint& p3) const;
    // The common point of the three lines' tangency planes. status is left alone unless
    // the result has no finite value (dependent planes, or a negative radius).
    SymCircle CircleAtDistancesFromThreeLines(const SymLine& l1, const SymScalar& d1, int s1,
                                              int k1, const SymLine& l2, const SymScalar& d2,
                                              int s2, int k2, const SymLine& l3,
                                              const SymScalar& d3, int s3, int k3,
                                              int& status) const;
    // Through P1 and P2 with its centre on the perpendicular to L at P1 (so touching L at
    // P1 when P1 lies on L); the radius is named d.
    SymCircle CircleTangentAtPointThroughPoint(const SymPoint& p1, const SymPoint& p2,
                                               const SymLine& line, int& status) const;

    // --- Two-candidate circles (sym_solver_two_candidate_circles.cpp) ----------------------
    // Two point or circle conditions and one line condition: the difference of the point
    // conditions, the line's plane and the second point's cone (cylinder for s2 = 0).
    // Two positive candidates: SideSign(P1, P2, centre) times the branch chooses.
    SymCircle CircleAtDistancesFromTwoPointsAndLine(const SymPoint& p1, const SymScalar& d1, int s1,
                                                    const SymPoint& p2, const SymScalar& d2, int s2,
                                                    const SymLine& line, const SymScalar& dL,
                                                    int sL, int kL, int branch, int& status,
                                                    bool doubleContact) const;
    // One point or circle condition and two line conditions. A point on one of the lines
    // (on1, on2) with all distances exactly 0 takes the closed form of
    // CirclesTangentToLineAtPointAndLine. Two positive candidates:
    // IntersectionSideSign(P, L1, L2, centre) times the branch chooses.
    SymCircle CircleAtDistancesFromPointAndTwoLines(const SymPoint& p, const SymScalar& dP, int sP,
                                                    const SymLine& l1, const SymScalar& d1, int s1,
                                                    int k1, bool on1, const SymLine& l2,
                                                    const SymScalar& d2, int s2, int k2, bool on2,
                                                    int branch, int& status,
                                                    bool doubleContact) const;
    // The circles touching L1 at its point P and touching L2 (withRadius) or centred on
    // L2: c1 and c2 on the two angle bisectors (equal without radius). Parallel lines
    // have one touching circle, half the gap wide: c1 = c2 = that circle. status is not
    // written: every configuration has a circle.
    void CirclesTangentToLineAtPointAndLine(const SymPoint& p, const SymLine& l1, int k1,
                                            const SymLine& l2, int k2, bool withRadius,
                                            SymCircle& c1, SymCircle& c2, int& status) const;

    // --- Circles touching objects that touch (sym_solver_touching_circles.cpp) -------------
    // Side code 1: the sought circle touches Ci from outside; another code: from inside or
    // enclosing it. Exactly one code 1 is not solved: status 1 and the unit circle.
    SymCircle CircleTangentToThreeTouchingCircles(const SymCircle& c1, int s1, const SymCircle& c2,
                                                  int s2, const SymCircle& c3, int s3, int branch,
                                                  const s_point& q, int& status);
    // The circle in the gap between two touching circles (codes 1) and a line they both
    // touch from one side; otherwise status 1 and the unit circle.
    SymCircle CircleTangentToTwoTouchingCirclesAndLine(const SymCircle& c1, int s1,
                                                       const SymCircle& c2, int s2,
                                                       const SymLine& line, int& status) const;
    // The next circle of the chain inscribed in the angle of L1 and L2 that C touches:
    // towards the vertex when t times the component of (vertex - centre of C) along L1's
    // unit direction is positive, away from it otherwise. Parallel lines: C moved one
    // diameter along L1's direction times t.
    SymCircle CircleTangentToTwoLinesAndCircle(const SymCircle& c, const SymLine& l1, int t,
                                               const SymLine& l2, int& status) const;

    // --- Conics from foci and from points (sym_solver_conics.cpp) --------------------------
    // The conic with foci F1, F2 (f their distance) and first semi-axis a: centre M the
    // midpoint, vertex M + (a/f)(F2 - F1), second-axis square a^2 - (f/2)^2 (negative for
    // a hyperbola); a and that square named d. kind 0 or 1.
    SymEllipse ConicFromFoci(const SymPoint& f1, const SymPoint& f2, const SymScalar& f,
                             const SymScalar& a, int kind) const;
    // ConicFromFoci with a = (d1 + d2) / 2 (kind 0) or |d1 - d2| / 2, d1 and d2 the
    // distances of a point of the curve from the foci.
    SymEllipse ConicFromFociAndDistances(const SymPoint& f1, const SymPoint& f2, const SymScalar& f,
                                         const SymScalar& d1, const SymScalar& d2, int kind) const;
    // The parabola with focus F and vertex V.
    SymEllipse ParabolaFromPoints(const SymPoint& focus, const SymPoint& vertex) const;
    // The coefficients (A, B, H, G, F, C) of the line pair L1 L2 = 0.
    void LinePairCoefficients(const SymLine& l1, const SymLine& l2, SymScalar& A, SymScalar& B,
                              SymScalar& H, SymScalar& G, SymScalar& F, SymScalar& C) const;
    // L1 L3 - k L2 L4 = 0 with k = (e1 e3) / (e2 e4), ei the value of Li at P (each named
    // φ, then k, then the six coefficients): the conic of the pencil through P.
    SymEllipse ConicFromFourLinesAndPoint(const SymLine& l1, const SymLine& l2, const SymLine& l3,
                                          const SymLine& l4, const SymPoint& p) const;
    // The conic through five points: the pencil of the lines P1P2, P2P3, P3P4, P4P1
    // through P5.
    SymEllipse ConicThroughFivePoints(const SymPoint& p1, const SymPoint& p2, const SymPoint& p3,
                                      const SymPoint& p4, const SymPoint& p5) const;
    // L1 L3 + φ L2 L4 = 0 with φ a new free variable valued at the pencil member closest
    // to the figure's numeric conic.
    SymEllipse ConicFromFourLinesFitted(const SymLine& l1, const SymLine& l2, const SymLine& l3,
                                        const SymLine& l4, const s_ellipse& target) const;
    // The conic through four points closest to the figure's numeric conic.
    SymEllipse ConicThroughFourPoints(const SymPoint& p1, const SymPoint& p2, const SymPoint& p3,
                                      const SymPoint& p4, const s_ellipse& target) const;
    // The conic with centre M through P2, P3, P4 (and the mirror images of P2 and P3).
    SymEllipse CentralConicThroughThreePoints(const SymPoint& m, const SymPoint& p2,
                                              const SymPoint& p3, const SymPoint& p4) const;
    // The conic with centre M through P2, P3 closest to the figure's numeric conic.
    SymEllipse CentralConicThroughTwoPoints(const SymPoint& m, const SymPoint& p2,
                                            const SymPoint& p3, const s_ellipse& target) const;

    // --- Line-conic intersection and tangents (sym_solver_line_conic.cpp) -------------------
    // A b^2 + B a^2 - 2H a b: the conic's quadratic part along the direction (b, -a) of a
    // line with normal (a, b). The last term is not built when H is exactly 0.
    SymScalar ConicDirectionValue(const SymEllipse& conic, const SymScalar& a,
                                  const SymScalar& b) const;
    // The midpoint of the chord the line cuts from the conic (Q its direction value).
    SymPoint ChordMidpoint(const SymEllipse& conic, const SymLine& line, const SymScalar& q) const;
    // t with the chord's ends at the midpoint +- t perp(n); status 1 (and 0) when the
    // line misses the conic.
    SymScalar ChordHalfParameter(const SymEllipse& conic, const SymLine& line, const SymScalar& q,
                                 int& status) const;
    // The two common points of the line and the conic; status 1 (points not written)
    // when the line misses it.
    void IntersectLineConic(const SymEllipse& conic, const SymLine& line, SymPoint& x1,
                            SymPoint& x2, int& status) const;
    // The tangent with normal (a, b): p q is the discriminant of the quadratic in the
    // constant (the steps pass the direction value and the negated determinant), sign
    // chooses the root. status 1 when there is no such tangent (a line is built anyway).
    SymLine TangentLineWithNormal(const SymEllipse& conic, const SymScalar& a, const SymScalar& b,
                                  const SymScalar& p, const SymScalar& q, int sign,
                                  int& status) const;
    // The line a x + b y + c = 0 met with the form through the algebra component: the
    // count of solutions, written into X1 (and X2 for two).
    int IntersectConicLineAlgebraic(const SymQuadraticForm& form, const SymScalar& a,
                                    const SymScalar& b, const SymScalar& c, SymPoint& x1,
                                    SymPoint& x2, int& status) const;

  private:
    SymbolicVariableProvider* variables_;  // not owned
    mutable SymAlgebraicSolver algebra_;
    bool numericOnly_ = false;
};

}  // namespace qb

// Seeded property tests of the conic solvers: on a few thousand random figures the
// symbolic conics through points and from foci, the points where lines meet them, their
// tangents with a given normal and their foci evaluate to what the numeric
// constructions give for the same figure. Each figure is checked at the values its
// variables were created with (the cached values) and, where the construction has no
// branch that the move could cross, after every variable has moved (the expression
// trees evaluated afresh).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/geometry/sym_ellipse.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_vector_arithmetic.h"
#include "engine/geometry/tests/random_figure.h"
#include "engine/geometry/tests/recording_variable_provider.h"
#include "engine/numeric/central_conic_constructions.h"
#include "engine/numeric/s_ellipse.h"
#include "engine/numeric/solve_linear_with_quadric.h"

namespace qb {
namespace test_sym_conic_properties {

using test_doubles::RandomFigure;
using test_doubles::RecordingVariableProvider;

// Tests draw figures from the fixture's generator, build symbolic conics once through its solver,
// and then evaluate them against numeric twins made from the same figure. Both sides are reduced
// to six coefficients in the order A, B, H, G, F, C, so conics are compared up to a common factor,
// as scaling an equation does not change its curve. State 0 reads the created values and state 1
// the moved ones. Statuses and kinds are settled at build time, so they are checked against state
// 0. Badly conditioned figures are skipped, and several tests end with counts that fail if the
// filters leave too few.
constexpr int kFigures = 2000;
using Six = std::array<double, 6>;

// The six values belong to A x^2 + B y^2 + 2H xy + 2G x + 2F y + C, so the mixed and linear
// coefficients are stored halved. The conic must have been built from the variables of this same
// figure f, or the move to state 1 would not reach its expressions.
Six SymbolicCoefficients(const RandomFigure& f, const SymEllipse& e, int state) {
    SymScalar k[6];
    e.GetCoefficients(&k[0], &k[1], &k[2], &k[3], &k[4], &k[5]);
    Six v;
    for (int i = 0; i < 6; ++i) v[i] = f.Evaluate(k[i], state);
    return v;
}

// Index order must match SymbolicCoefficients, because the helpers below and the exact comparison
// in NumericValuesCrossBothWays pair the entries by position.
Six NumericCoefficients(const s_ellipse& n) {
    Six v;
    for (int i = 0; i < 6; ++i) v[i] = n.Coefficient(i).GetValue();
    return v;
}

// Gives 0 for six zeros. Callers that divide by it rely on a conic with at least one nonzero
// coefficient.
double MaxMagnitude(const Six& k) {
    double m = 0;
    for (double x : k) m = std::max(m, std::abs(x));
    return m;
}

// got = r want for one factor r.
::testing::AssertionResult Proportional(const Six& got, const Six& want, double tolerance = 1e-7) {
    // The factor is read at the largest wanted coefficient, since a quotient of two nearly
    // vanishing entries would be mostly rounding noise. For want (1, 0, -4, 0, 0, 0) and got (2,
    // 0, -8, 0, 0, 0) the lead is index 2 and r is 2.
    int lead = 0;
    for (int i = 1; i < 6; ++i)
        if (std::abs(want[i]) > std::abs(want[lead])) lead = i;
    // r may be negative: an equation multiplied by -1 describes the same conic.
    const double r = got[lead] / want[lead];
    // One scale serves the six comparisons, so a coefficient that should vanish is judged against
    // the conic's largest one and not against its own size of about zero.
    const double scale = std::abs(r) * MaxMagnitude(want);
    for (int i = 0; i < 6; ++i) {
        // Written as a negated <= so that a NaN on either side counts as a failure; a plain >
        // would let it pass.
        if (!(std::abs(got[i] - r * want[i]) <= tolerance * scale)) {
            return ::testing::AssertionFailure()
                   << "coefficient " << i << ": " << got[i] << " against " << r * want[i];
        }
    }
    return ::testing::AssertionSuccess();
}

// The conic's value at (x, y) relative to the size of its terms there.
double RelativeValue(const Six& k, double x, double y) {
    // The factors 2 undo the halved storage of H, G and F. For the unit circle (1, 1, 0, 0, 0, -1)
    // at (2, 0) the nonzero terms are 4 and -1, giving 3 / 5 = 0.6.
    const double terms[] = {k[0] * x * x, k[1] * y * y, 2 * k[2] * x * y,
                            2 * k[3] * x, 2 * k[4] * y, k[5]};
    double sum = 0, size = 0;
    for (double t : terms) sum += t, size += std::abs(t);
    // The floor keeps the quotient at 0 when the terms all vanish, instead of 0 / 0.
    return sum / std::max(size, 1e-300);
}

// The conic passes through every point (relative to the size of its terms there).
::testing::AssertionResult PassesThrough(const Six& k, const std::vector<s_point>& points) {
    for (const s_point& p : points) {
        const double value = RelativeValue(k, p.x.GetValue(), p.y.GetValue());
        // The negated comparison also rejects a NaN value.
        if (!(std::abs(value) <= 1e-9))
            return ::testing::AssertionFailure() << "relative value " << value;
    }
    return ::testing::AssertionSuccess();
}

// The adjugate quadratic l adj(M) l of the line (a, b, c), relative to its terms: zero
// for a tangent, negative for a line that meets the conic twice.
double DualValue(const Six& k, double a, double b, double c) {
    // The terms are the cofactors of the symmetric matrix with rows (A, H, G), (H, B, F), (G, F,
    // C). For the unit circle, y = 0 gives -1, y = 1 gives 0, and y = 2, as (0, 1, -2), gives (-1
    // + 4) / 5 = 0.6. The cofactors are quadratic in the coefficients, so the sign survives
    // multiplying the conic by -1.
    const double A = k[0], B = k[1], H = k[2], G = k[3], F = k[4], C = k[5];
    const double terms[] = {(B * C - F * F) * a * a,     (A * C - G * G) * b * b,
                            (A * B - H * H) * c * c,     2 * (F * G - H * C) * a * b,
                            2 * (H * F - B * G) * a * c, 2 * (H * G - A * F) * b * c};
    double sum = 0, size = 0;
    for (double t : terms) sum += t, size += std::abs(t);
    return sum / std::max(size, 1e-300);
}

// The quadratic part along the direction of the line with normal (a, b), relative.
double DirectionValue(const Six& k, double a, double b) {
    // The line with normal (a, b) runs along (b, -a), which is put into A x^2 + 2H xy + B y^2. A
    // value near zero means the line runs almost along an asymptote or a parabola's axis, where
    // one of its intersections moves off to infinity. Unlike DualValue, the sign flips when the
    // conic is multiplied by -1.
    const double q = k[0] * b * b + k[1] * a * a - 2 * k[2] * a * b;
    return q / (MaxMagnitude(k) * (a * a + b * b));
}

// The tolerance is relative for large scales and an absolute 1e-6 for scales up to 1, so
// coordinates near zero can still match.
bool Near(double x, double y, double scale) {
    return std::abs(x - y) <= 1e-6 * std::max(1.0, scale);
}
// The scale comes from the second point alone, so the expected point goes second. Both coordinates
// share it: a y near 0 beside an x of 100 is allowed an error of 1e-4.
bool SamePoint(double x1, double y1, double x2, double y2) {
    const double scale = std::max({std::abs(x2), std::abs(y2)});
    return Near(x1, x2, scale) && Near(y1, y2, scale);
}

// Distinct points with no three nearly on a line (the pencil's line pairs are then far
// from passing through the other points).
bool WellSpread(const std::vector<s_point>& points) {
    // Triples are measured by the sine of the angle at points[i], and 0.15 is about 8.6 degrees.
    // The distance from i to k is tested only once j reaches that index, so a near-coincident pair
    // is still refused, just later than the triples containing it.
    for (size_t i = 0; i < points.size(); ++i) {
        for (size_t j = i + 1; j < points.size(); ++j) {
            if (Distance(points[i], points[j]).GetValue() < 1) return false;
            for (size_t k = j + 1; k < points.size(); ++k) {
                const s_vector u = points[j] - points[i], v = points[k] - points[i];
                const double sine =
                    std::abs(Cross(u, v).GetValue()) / (u.Length() * v.Length()).GetValue();
                if (sine < 0.15) return false;
            }
        }
    }
    return true;
}

// A point whose coordinates are variables of their own names: the parabola's placement
// compares the coordinates of focus and vertex by name.
RandomFigure::Point NamedPoint(RandomFigure& f, const wchar_t* x, const wchar_t* y) {
    // The two scalars are drawn x first, then y, so the generator's sequence is fixed. The lambda
    // copies them because it outlives this function inside the returned point.
    const auto px = f.NewScalar(x, -10, 10), py = f.NewScalar(y, -10, 10);
    return {SymPoint(px.symbolic, py.symbolic),
            [px, py](int s) { return s_point(HBReal(px.numeric(s)), HBReal(py.numeric(s))); }};
}

// GoogleTest constructs a new fixture for each test, so a test starts from the same seed and an
// unused provider whatever ran before it. Within a test the figures share one provider, and names
// pile up across the loop.
class ConicProperties : public ::testing::Test {
  protected:
    // A draw added to or removed from a loop shifts the later figures of that test, which can
    // change how many pass the filters.
    std::mt19937_64 rng{20261225};
    RecordingVariableProvider provider;
    // Declared after provider because it is constructed from it; members are initialised in
    // declaration order.
    SymGeometricSolver solver{provider};

    // Five random points and their numeric twins in both states.
    struct FivePoints {
        std::vector<RandomFigure::Point> points;
        // Returned in the order the points were drawn, so index i here is the twin of
        // points[i].symbolic.
        std::vector<s_point> Numeric(int state) const {
            std::vector<s_point> out;
            for (const auto& p : points) out.push_back(p.numeric(state));
            return out;
        }
    };
    FivePoints NewFivePoints(RandomFigure& f) {
        FivePoints five;
        for (int i = 0; i < 5; ++i) five.points.push_back(f.NewPoint());
        return five;
    }
    SymEllipse ThroughFive(const FivePoints& p) {
        return solver.ConicThroughFivePoints(p.points[0].symbolic, p.points[1].symbolic,
                                             p.points[2].symbolic, p.points[3].symbolic,
                                             p.points[4].symbolic);
    }
    // Reads the first five entries, so n must hold at least that many.
    static s_ellipse NumericThroughFive(const std::vector<s_point>& n) {
        return ConicThroughFivePoints(n[0], n[1], n[2], n[3], n[4]);
    }
};

// The symbolic conic is built once per figure and read in both states, so state 1 shows that its
// expressions follow the points and do not merely repeat the values found at creation.
TEST_F(ConicProperties, ConicsThroughFivePoints) {
    int checked = 0;
    for (int i = 0; i < kFigures; ++i) {
        RandomFigure f(rng);
        const FivePoints five = NewFivePoints(f);
        const SymEllipse conic = ThroughFive(five);
        for (int state : {0, 1}) {
            const std::vector<s_point> n = five.Numeric(state);
            // Tested per state because the move can bring a well spread figure close to
            // degenerate, or the reverse.
            if (!WellSpread(n)) continue;
            SCOPED_TRACE(::testing::Message() << "figure " << i << " state " << state);
            const Six got = SymbolicCoefficients(f, conic, state);
            ASSERT_TRUE(Proportional(got, NumericCoefficients(NumericThroughFive(n))));
            // Proportional compares two constructions with each other; this ties the symbolic one
            // to the points themselves.
            ASSERT_TRUE(PassesThrough(got, n));
            ++checked;
        }
    }
    // With both states counted there are up to 4000 checks, and more than 500 must survive the
    // filter. Without this, a filter that rejected everything would leave the test passing.
    EXPECT_GT(checked, kFigures / 4);
}

// Four points leave a one-parameter family of conics. The solver picks the member through a free
// variable whose value it fits to a numeric target, and this test checks that fit and what remains
// of it after a move.
TEST_F(ConicProperties, ConicsThroughFourPointsFitTheFigure) {
    int checked = 0;
    for (int i = 0; i < kFigures; ++i) {
        RandomFigure f(rng);
        const FivePoints five = NewFivePoints(f);
        const std::vector<s_point> n = five.Numeric(0);
        if (!WellSpread(n)) continue;
        SCOPED_TRACE(::testing::Message() << "figure " << i);
        // The figure's conic passes through the four points and a fifth one.
        const s_ellipse target = NumericThroughFive(n);
        // A name that comes with a definition also adds a record, while a free variable adds a
        // name alone. The difference of the two growths therefore counts the free ones: 8 new
        // names with 7 new records leave 1. Both counts are taken before the call because earlier
        // figures have filled the provider.
        const size_t names = provider.Names().size(), records = provider.Records().size();
        const SymEllipse conic =
            solver.ConicThroughFourPoints(five.points[0].symbolic, five.points[1].symbolic,
                                          five.points[2].symbolic, five.points[3].symbolic, target);
        // One new free variable per call.
        ASSERT_EQ((provider.Names().size() - names) - (provider.Records().size() - records), 1u);
        const Six got = SymbolicCoefficients(f, conic, 0);
        ASSERT_TRUE(Proportional(got, NumericCoefficients(target), 1e-6));
        // The target itself passes through the four points, so the numeric search for the conic
        // nearest to it has to come back to the target.
        const s_ellipse nearest =
            ConicThroughFourPointsNearReference(n[0], n[1], n[2], n[3], target.QuadraticForm());
        ASSERT_TRUE(Proportional(got, NumericCoefficients(nearest), 1e-6));
        // Moved, the free variable keeps its value and the conic its four points.
        const std::vector<s_point> moved = five.Numeric(1);
        if (WellSpread(moved)) {
            // The moved fifth point is left out: it entered through the target alone, so the conic
            // has no dependence on it to follow.
            ASSERT_TRUE(PassesThrough(SymbolicCoefficients(f, conic, 1),
                                      {moved[0], moved[1], moved[2], moved[3]}));
        }
        ++checked;
    }
    EXPECT_GT(checked, kFigures / 4);
}

// Covers a centre with three points, which fixes the conic, and a centre with two points, which
// leaves one parameter to be fitted to a numeric figure.
TEST_F(ConicProperties, CentralConicsThroughThreeOrTwoPoints) {
    int checked = 0;
    for (int i = 0; i < kFigures; ++i) {
        RandomFigure f(rng);
        const FivePoints five = NewFivePoints(f);  // centre, three points, a spare
        const auto& m = five.points[0];
        const SymEllipse three = solver.CentralConicThroughThreePoints(
            m.symbolic, five.points[1].symbolic, five.points[2].symbolic, five.points[3].symbolic);
        std::vector<s_point> n0 = five.Numeric(0);
        // A conic with centre M that contains P also contains 2M - P: for centre (1, 2) the point
        // (3, 2) brings (-1, 2). The three points and two of their mirror images make five points
        // that determine the conic, so WellSpread can judge this figure as it does a five-point
        // one.
        const auto mirrored = [](const std::vector<s_point>& n) {
            return std::vector<s_point>{n[1], n[2], n[3], s_point(n[0] * HBReal(2) - n[1]),
                                        s_point(n[0] * HBReal(2) - n[2])};
        };
        // State 0 has to pass before the numeric figure is built, because that figure is the
        // target to which the two-point conic is fitted.
        if (!WellSpread(mirrored(n0))) continue;
        const s_ellipse figure =
            CentralConicThroughPointsCase(n0[0], n0[1], n0[2], n0[3], s_ellipse());
        const SymEllipse two = solver.CentralConicThroughTwoPoints(
            m.symbolic, five.points[1].symbolic, five.points[2].symbolic, figure);
        for (int state : {0, 1}) {
            const std::vector<s_point> n = five.Numeric(state);
            if (!WellSpread(mirrored(n))) continue;
            SCOPED_TRACE(::testing::Message() << "figure " << i << " state " << state);
            const Six got = SymbolicCoefficients(f, three, state);
            ASSERT_TRUE(Proportional(got, NumericCoefficients(CentralConicThroughPointsCase(
                                              n[0], n[1], n[2], n[3], s_ellipse()))));
            // The two-point conic is the figure's in its drawn state; moved, it keeps its
            // centre and its two points.
            const Six fitted = SymbolicCoefficients(f, two, state);
            if (state == 0) {
                ASSERT_TRUE(Proportional(fitted, NumericCoefficients(figure), 1e-6));
            }
            // At the centre both half-derivatives vanish: A x + H y + G = 0 and H x + B y + F = 0.
            // For the coefficients (0.25, 1, 0, -0.25, -2, 3.25) with centre (1, 2) they are 0.25
            // - 0.25 and 2 - 2. Dividing by size makes the 1e-9 independent of the conic's scale
            // and its distance from the origin.
            const double mx = n[0].x.GetValue(), my = n[0].y.GetValue();
            const double size = MaxMagnitude(fitted) * (1 + std::abs(mx) + std::abs(my));
            ASSERT_NEAR((fitted[0] * mx + fitted[2] * my + fitted[3]) / size, 0, 1e-9);
            ASSERT_NEAR((fitted[2] * mx + fitted[1] * my + fitted[4]) / size, 0, 1e-9);
            ASSERT_TRUE(PassesThrough(fitted, {n[1], n[2]}));
            ++checked;
        }
    }
    EXPECT_GT(checked, kFigures / 4);
}

// Builds the same kind of conic in two ways, from the foci with a semi-axis and from the foci with
// the distances of a point, and compares each with its numeric construction where that is well
// conditioned.
TEST_F(ConicProperties, ConicsFromFoci) {
    for (int i = 0; i < kFigures; ++i) {
        RandomFigure f(rng);
        const auto f1 = f.NewPoint(), f2 = f.NewPoint(), p = f.NewPoint();
        // Even figures are ellipses (0) and odd ones hyperbolas (1).
        const int kind = i % 2;
        const auto a = f.NewScalar(L"a", 0.5, 15);
        const SymScalar focal = (f2.symbolic - f1.symbolic).Length();
        const SymEllipse fromAxis =
            solver.ConicFromFoci(f1.symbolic, f2.symbolic, focal, a.symbolic, kind);
        const SymScalar d1 = (p.symbolic - f1.symbolic).Length();
        const SymScalar d2 = (p.symbolic - f2.symbolic).Length();
        // The solver receives the two distances and not the point p, so passing through p is a
        // result to be checked below.
        const SymEllipse throughP =
            solver.ConicFromFociAndDistances(f1.symbolic, f2.symbolic, focal, d1, d2, kind);
        const ConicKind numericKind = kind == 0 ? ConicKind::Ellipse : ConicKind::Hyperbola;
        for (int state : {0, 1}) {
            const s_point n1 = f1.numeric(state), n2 = f2.numeric(state), np = p.numeric(state);
            const double c = Distance(n1, n2).GetValue() / 2;
            if (c < 0.5) continue;
            SCOPED_TRACE(::testing::Message() << "figure " << i << " state " << state);
            const double av = a.numeric(state);
            // The squared second semi-axis: foci at distance 3 from the centre with a = 5 give 25
            // - 9 = 16 for an ellipse, and distance 5 with a = 3 gives 25 - 9 = 16 for a
            // hyperbola.
            const double b2 = kind == 0 ? av * av - c * c : c * c - av * av;
            // a is drawn without regard to the foci, so b2 can be negative, meaning no such conic
            // exists. The margin also keeps nearly flat conics out. Only the comparison by axis is
            // skipped; the one through p still runs.
            if (b2 > 0.25) {
                const s_ellipse numeric =
                    CentralConicFromFociAndAxis(n1, n2, HBReal(std::sqrt(b2)), numericKind);
                ASSERT_TRUE(Proportional(SymbolicCoefficients(f, fromAxis, state),
                                         NumericCoefficients(numeric), 1e-6));
            }
            const double e1 = Distance(n1, np).GetValue(), e2 = Distance(n2, np).GetValue();
            // The semi-axis that p implies: distances 4 and 6 give 5 for an ellipse, distances 2
            // and 8 give 3 for a hyperbola.
            const double half = kind == 0 ? (e1 + e2) / 2 : std::abs(e1 - e2) / 2;
            // When half is close to c, p lies almost on the line of the foci and the second axis
            // collapses. For a hyperbola, half near 0 puts p near the perpendicular bisector of
            // the foci, where the two branches flatten into one line.
            if (std::abs(half - c) < 0.1 || (kind == 1 && half < 0.1)) continue;
            const Six got = SymbolicCoefficients(f, throughP, state);
            ASSERT_TRUE(Proportional(
                got, NumericCoefficients(CentralConicFromFociAndPoint(n1, n2, np, numericKind)),
                1e-6));
            ASSERT_NEAR(RelativeValue(got, np.x.GetValue(), np.y.GetValue()), 0, 1e-8);
        }
    }
}

TEST_F(ConicProperties, LinesMeetConicsWhereTheNumericIntersectionDoes) {
    int met = 0, missed = 0;
    for (int i = 0; i < kFigures; ++i) {
        RandomFigure f(rng);
        const FivePoints five = NewFivePoints(f);
        const auto line = f.NewLine();
        const SymEllipse conic = ThroughFive(five);
        // Placeholder points: IntersectLineConic leaves them as they are when the line misses, so
        // they are read further down only after status 0.
        SymPoint x1(SymScalar(0), SymScalar(0)), x2(SymScalar(0), SymScalar(0));
        int status = -1;
        solver.IntersectLineConic(conic, line.symbolic, x1, x2, status);
        for (int state : {0, 1}) {
            const std::vector<s_point> n = five.Numeric(state);
            if (!WellSpread(n)) continue;
            SCOPED_TRACE(::testing::Message() << "figure " << i << " state " << state);
            const s_ellipse numeric = NumericThroughFive(n);
            const Six k = NumericCoefficients(numeric);
            const s_line l = line.numeric(state);
            const double a = l.n.x.GetValue(), b = l.n.y.GetValue(), c = l.c.GetValue();
            const double dual = DualValue(k, a, b, c);
            // Near tangency rounding could decide between two points and none, and along a nearly
            // asymptotic direction one point runs far away.
            if (std::abs(dual) < 1e-6 || std::abs(DirectionValue(k, a, b)) < 1e-3) continue;
            if (state == 0) {
                // The status was set once, from the created values, so it says nothing about
                // whether the line meets the moved conic.
                ASSERT_EQ(status, dual < 0 ? 0 : 1);
            }
            // In state 1 the figure may have crossed from meeting to missing, or the points may
            // not have been built at all; either way there is nothing to compare. Only state 0
            // adds to the count.
            if (dual > 0 || status != 0) {
                missed += state == 0;
                continue;
            }
            s_point p1, p2;
            int numericStatus = -1;
            ASSERT_EQ(IntersectConicWithLine(numeric.QuadraticForm(), l.n.x, l.n.y, l.c, p1, p2,
                                             numericStatus),
                      2);
            const double sx1 = f.Evaluate(x1.X(), state), sy1 = f.Evaluate(x1.Y(), state);
            const double sx2 = f.Evaluate(x2.X(), state), sy2 = f.Evaluate(x2.Y(), state);
            const double nx1 = p1.x.GetValue(), ny1 = p1.y.GetValue();
            const double nx2 = p2.x.GetValue(), ny2 = p2.y.GetValue();
            // The two constructions may list the points in opposite order, so both pairings are
            // accepted, but a whole pairing must hold: two symbolic points at the same place do
            // not pass.
            const bool same = SamePoint(sx1, sy1, nx1, ny1) && SamePoint(sx2, sy2, nx2, ny2);
            const bool swapped = SamePoint(sx1, sy1, nx2, ny2) && SamePoint(sx2, sy2, nx1, ny1);
            ASSERT_TRUE(same || swapped)
                << "(" << sx1 << ", " << sy1 << ") (" << sx2 << ", " << sy2 << ") against (" << nx1
                << ", " << ny1 << ") (" << nx2 << ", " << ny2 << ")";
            met += state == 0;
        }
    }
    // More than 200 figures must meet and more than 50 must miss, so both outcomes of the status
    // are exercised.
    EXPECT_GT(met, kFigures / 10);
    EXPECT_GT(missed, kFigures / 40);
}

TEST_F(ConicProperties, TangentsWithAGivenNormal) {
    int touched = 0, none = 0;
    for (int i = 0; i < kFigures; ++i) {
        RandomFigure f(rng);
        const FivePoints five = NewFivePoints(f);
        const auto na = f.NewScalar(L"a", -3, 3), nb = f.NewScalar(L"b", -3, 3);
        const SymEllipse conic = ThroughFive(five);
        SymbolicVariableProvider& names = provider;
        // The two discriminant factors are named once and shared by both tangent calls, which
        // differ only in the sign of the root.
        const SymScalar p = names.MakeIntermediatePhi(
            solver.ConicDirectionValue(conic, na.symbolic, nb.symbolic), 0);
        const SymScalar q = names.MakeIntermediatePhi(conic.MinusDeterminant(), 0);
        int status[2] = {-1, -1};
        const SymLine tangents[2] = {
            solver.TangentLineWithNormal(conic, na.symbolic, nb.symbolic, p, q, 1, status[0]),
            solver.TangentLineWithNormal(conic, na.symbolic, nb.symbolic, p, q, -1, status[1])};
        // A parabola has a single tangent for a suitable normal, so the pair expected here does
        // not apply; TangentsOfParabolas covers that case.
        if (conic.Kind() == kSymConicParabola) continue;
        for (int state : {0, 1}) {
            const std::vector<s_point> n = five.Numeric(state);
            const double a = na.numeric(state), b = nb.numeric(state);
            if (!WellSpread(n) || std::hypot(a, b) < 0.3) continue;
            SCOPED_TRACE(::testing::Message() << "figure " << i << " state " << state);
            const Six k = NumericCoefficients(NumericThroughFive(n));
            const double m = MaxMagnitude(k);
            // D, Q and minusDet are divided by the power of m that matches their degree in the
            // coefficients (2, 1 and 3), so the thresholds below do not depend on the conic's
            // scale. They exclude figures close to a parabola, to an asymptotic direction and to a
            // line pair.
            const double D = (k[0] * k[1] - k[2] * k[2]) / (m * m);
            const double Q = DirectionValue(k, a, b);
            const double det = k[0] * (k[1] * k[5] - k[4] * k[4]) -
                               k[2] * (k[2] * k[5] - k[4] * k[3]) +
                               k[3] * (k[2] * k[4] - k[1] * k[3]);
            const double minusDet = -det / (m * m * m);
            if (std::abs(D) < 1e-3 || std::abs(Q) < 1e-3 || std::abs(minusDet) < 1e-6) continue;
            // The tangency condition is quadratic in the line's constant, and its discriminant has
            // the sign of Q * minusDet. For the unit circle and normal (0, 1) both are 1, so
            // tangents exist. Multiplying the conic by -1 flips both factors and leaves the
            // product's sign alone.
            const bool exists = Q * minusDet > 0;
            if (state == 0) {
                ASSERT_EQ(status[0], exists ? 0 : 1);
                ASSERT_EQ(status[1], status[0]);
            }
            if (!exists || status[0] != 0) {
                none += state == 0;
                continue;
            }
            double constants[2];
            for (int s = 0; s < 2; ++s) {
                const double ta = f.Evaluate(tangents[s].NormalX(), state);
                const double tb = f.Evaluate(tangents[s].NormalY(), state);
                constants[s] = f.Evaluate(tangents[s].Constant(), state);
                // The normal has to come back as it was given and not normalised, since the
                // constant is meaningful only together with it.
                ASSERT_DOUBLE_EQ(ta, a);
                ASSERT_DOUBLE_EQ(tb, b);
                ASSERT_NEAR(DualValue(k, a, b, constants[s]), 0, 1e-7) << constants[s];
            }
            // The two signs must give two different lines; for the unit circle with normal (0, 1)
            // the constants are 1 and -1.
            ASSERT_GT(std::abs(constants[0] - constants[1]), 1e-6);
            touched += state == 0;
        }
    }
    EXPECT_GT(touched, kFigures / 20);
    EXPECT_GT(none, kFigures / 40);
}

TEST_F(ConicProperties, TangentsOfParabolas) {
    for (int i = 0; i < kFigures; ++i) {
        RandomFigure f(rng);
        const auto focus = NamedPoint(f, L"p", L"q"), vertex = NamedPoint(f, L"r", L"s");
        const auto na = f.NewScalar(L"a", -3, 3), nb = f.NewScalar(L"b", -3, 3);
        const SymEllipse parabola = solver.ParabolaFromPoints(focus.symbolic, vertex.symbolic);
        int status = -1;
        // One sign is enough because the condition on the constant becomes linear for a parabola.
        // The factors are passed as plain expressions here, without names of their own.
        const SymLine tangent = solver.TangentLineWithNormal(
            parabola, na.symbolic, nb.symbolic,
            solver.ConicDirectionValue(parabola, na.symbolic, nb.symbolic),
            parabola.MinusDeterminant(), 1, status);
        for (int state : {0, 1}) {
            const s_point nf = focus.numeric(state), nv = vertex.numeric(state);
            const double a = na.numeric(state), b = nb.numeric(state);
            if (Distance(nf, nv).GetValue() < 0.5 || std::hypot(a, b) < 0.3) continue;
            // No tangent is parallel to the axis.
            const s_vector axis = nf - nv;
            const double along = (a * axis.x.GetValue() + b * axis.y.GetValue()) /
                                 (std::hypot(a, b) * axis.Length().GetValue());
            if (std::abs(along) > 0.999) continue;
            SCOPED_TRACE(::testing::Message() << "figure " << i << " state " << state);
            if (state == 0) {
                ASSERT_EQ(status, 0);
            }
            // State 0 may have been skipped before its assertion, so a nonzero status can still
            // reach state 1, where the tangent is not to be compared.
            if (status != 0) continue;
            const Six k = NumericCoefficients(s_ellipse(nf, nv));
            const double c = f.Evaluate(tangent.Constant(), state);
            ASSERT_NEAR(DualValue(k, a, b, c), 0, 1e-7)
                << c << " k " << k[0] << " " << k[1] << " " << k[2] << " " << k[3] << " " << k[4]
                << " " << k[5] << " n " << a << " " << b << " f " << nf.x.GetValue() << " "
                << nf.y.GetValue() << " v " << nv.x.GetValue() << " " << nv.y.GetValue();
        }
    }
}

TEST_F(ConicProperties, FociFromCoefficientsPairWithTheNumericFoci) {
    int checked = 0;
    for (int i = 0; i < kFigures; ++i) {
        RandomFigure f(rng);
        const FivePoints five = NewFivePoints(f);
        const std::vector<s_point> n = five.Numeric(0);
        if (!WellSpread(n)) continue;
        SymEllipse conic = ThroughFive(five);
        const s_ellipse twin = NumericThroughFive(n);
        // A parabola has one finite focus, and near the border between kinds rounding can class
        // the two constructions differently, so both cases are left out.
        if (conic.Kind() == kSymConicParabola || twin.kind != ToNumericConicKind(conic.Kind()))
            continue;
        SCOPED_TRACE(::testing::Message() << "figure " << i);
        // The hints: the foci of the numeric conic of the symbolic one.
        s_vector h1, h2;
        conic.ToNumeric().Foci(h1, h2);
        // The start values are arbitrary. DerivedPoints writes the second focus to its first
        // argument and the first focus to its second, which is the order the next assertions
        // expect.
        SymVector axis = five.points[0].symbolic, base = five.points[0].symbolic;
        conic.DerivedPoints(&axis, &base);
        const double bx = f.Evaluate(base.X(), 0), by = f.Evaluate(base.Y(), 0);
        const double ax = f.Evaluate(axis.X(), 0), ay = f.Evaluate(axis.Y(), 0);
        ASSERT_TRUE(SamePoint(bx, by, h1.x.GetValue(), h1.y.GetValue()))
            << bx << ", " << by << " against " << h1.x.GetValue() << ", " << h1.y.GetValue();
        ASSERT_TRUE(SamePoint(ax, ay, h2.x.GetValue(), h2.y.GetValue()));
        // The same two points as the foci of the numeric construction's conic.
        s_vector t1, t2;
        twin.Foci(t1, t2);
        // The twin is a separate construction and may name its foci in the other order, so here
        // either pairing will do, while the comparison with the hints above fixes the order.
        const bool same = SamePoint(bx, by, t1.x.GetValue(), t1.y.GetValue()) &&
                          SamePoint(ax, ay, t2.x.GetValue(), t2.y.GetValue());
        const bool swapped = SamePoint(bx, by, t2.x.GetValue(), t2.y.GetValue()) &&
                             SamePoint(ax, ay, t1.x.GetValue(), t1.y.GetValue());
        ASSERT_TRUE(same || swapped);
        ++checked;
    }
    EXPECT_GT(checked, kFigures / 4);
}

// A round trip: points go into a construction and must come out of DerivedPoints, for a conic that
// was given its foci and for a parabola known by its coefficients alone.
TEST_F(ConicProperties, FociOfConicsFromFociAndOfParabolasComeBack) {
    int indeterminate = 0;
    for (int i = 0; i < kFigures; ++i) {
        RandomFigure f(rng);
        const auto f1 = NamedPoint(f, L"p", L"q"), f2 = NamedPoint(f, L"r", L"s");
        const int kind = i % 2;
        const auto a = f.NewScalar(L"a", 0.5, 15);
        const SymScalar focal = (f2.symbolic - f1.symbolic).Length();
        SymEllipse central =
            solver.ConicFromFoci(f1.symbolic, f2.symbolic, focal, a.symbolic, kind);
        // A parabola given by its coefficients (those of the focus-vertex parabola).
        const SymEllipse placed = solver.ParabolaFromPoints(f2.symbolic, f1.symbolic);
        SymScalar k[6];
        placed.GetCoefficients(&k[0], &k[1], &k[2], &k[3], &k[4], &k[5]);
        // Rebuilding from the six coefficients drops the focus and vertex that placed was made
        // from, so they have to be recovered by computation. f2 is the focus and f1 the vertex.
        SymEllipse parabola(&solver, k[0], k[1], k[2], k[3], k[4], k[5]);
        const s_point n1 = f1.numeric(0), n2 = f2.numeric(0);
        const double c = Distance(n1, n2).GetValue() / 2;
        const double av = a.numeric(0);
        // Leaves out coinciding foci, a semi-axis so close to c that the second axis vanishes, and
        // coefficients that rounding has classed as something other than a parabola.
        if (c < 0.5 || std::abs(av - c) < 0.1 || parabola.Kind() != kSymConicParabola) continue;
        SymVector axis = f1.symbolic, base = f1.symbolic;
        central.DerivedPoints(&axis, &base);
        SymVector focus = f1.symbolic, vertex = f1.symbolic;
        parabola.DerivedPoints(&focus, &vertex);
        for (int state : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << "figure " << i << " state " << state);
            const s_point m1 = f1.numeric(state), m2 = f2.numeric(state);
            // The semi-axis is not tested again after the move: the foci must follow f1 and f2
            // whatever value a has taken.
            if (Distance(m1, m2).GetValue() < 1) continue;
            const auto at = [&](const SymVector& v, const s_point& p) {
                return SamePoint(f.Evaluate(v.X(), state), f.Evaluate(v.Y(), state), p.x.GetValue(),
                                 p.y.GetValue());
            };
            ASSERT_TRUE(at(base, m1));
            ASSERT_TRUE(at(axis, m2));
            // The cofactor formulas of a wide parabola divide by the square of values
            // below 1e-6, which the extended reals take for zero: no value to compare.
            if (state == 0 && !vertex.X().Value().IsFinite()) {
                ++indeterminate;
                continue;
            }
            ASSERT_TRUE(at(vertex, m1));
            ASSERT_TRUE(at(focus, m2));
        }
    }
    // Fewer than 200 figures may be excused this way, so the exception cannot grow to cover a real
    // failure.
    EXPECT_LT(indeterminate, kFigures / 10);
}

TEST_F(ConicProperties, NumericValuesCrossBothWays) {
    for (int i = 0; i < kFigures / 4; ++i) {
        RandomFigure f(rng);
        const FivePoints five = NewFivePoints(f);
        const std::vector<s_point> n = five.Numeric(0);
        if (!WellSpread(n)) continue;
        SCOPED_TRACE(::testing::Message() << "figure " << i);
        SymEllipse conic = ThroughFive(five);
        const Six own = SymbolicCoefficients(f, conic, 0);
        // The numeric conic carries the cached coefficients as they are.
        ASSERT_EQ(NumericCoefficients(conic.ToNumeric()), own);
        // Writing the numeric construction's conic back keeps the own scale.
        const s_ellipse twin = NumericThroughFive(five.Numeric(1));
        conic.SetNumericValues(twin, true);
        const Six written = SymbolicCoefficients(f, conic, 0);
        // The tolerance is far tighter than elsewhere because writing back amounts to a rescaling
        // and not a new construction.
        ASSERT_TRUE(Proportional(written, NumericCoefficients(twin), 1e-12));
        // Finds the first coefficient that is clearly nonzero on both sides, the one expected to
        // keep its value while the others scale with it. If own starts with 2 and the twin with 4
        // and 6, the factor is 0.5 and the written values start with 2 and 3.
        int lead = 0;
        while (std::abs(own[lead]) < 1e-8 || std::abs(twin.Coefficient(lead).GetValue()) < 1e-8)
            ++lead;
        ASSERT_DOUBLE_EQ(written[lead], own[lead]);
        // The coefficients alone are not enough: the base point's cached value must move to the
        // twin's first point too.
        ASSERT_TRUE(SamePoint(f.Evaluate(conic.BasePoint().X(), 0),
                              f.Evaluate(conic.BasePoint().Y(), 0), twin.point1.x.GetValue(),
                              twin.point1.y.GetValue()));
    }
}

}  // namespace test_sym_conic_properties
}  // namespace qb

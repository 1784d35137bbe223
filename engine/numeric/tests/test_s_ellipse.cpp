/*
 * Checks conics held both as six coefficients, in the order x^2, y^2, 2xy, 2x, 2y, constant, and
 * as points or a pair of lines. One direction builds the equation from the points or lines, the
 * other classifies an equation and finds its points, and several tests go round both ways.
 * Equations that may differ by a factor are compared after scaling; axis ends that may land on
 * either side of the centre are compared by distance or residual. Later tests cover transforms,
 * coefficient helpers, axis ends that must not jump while a conic turns, and random conics from a
 * fixed seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>

#include "engine/numeric/conic_coefficients.h"
#include "engine/numeric/hbreal.h"
#include "engine/numeric/line_through_points.h"
#include "engine/numeric/quadratic_form.h"
#include "engine/numeric/s_circle.h"
#include "engine/numeric/s_ellipse.h"
#include "engine/numeric/tests/geometry_expect.h"
#include "engine/numeric/transform.h"

namespace qb {
namespace test_s_ellipse {

using geometry_test::Indeterminate;
using geometry_test::IsFiniteNear;
using geometry_test::IsVectorNear;
using geometry_test::PlusInfinity;

constexpr double kPi = std::numbers::pi;
using Coefficients = std::array<double, 6>;

::testing::AssertionResult HasCoefficients(const s_ellipse& e, const Coefficients& expected,
                                           double tolerance = 1e-12) {
    // The coefficients are compared as stored, with no common factor divided out, so a doubled
    // equation fails here. The first mismatch ends the check and puts its index in the message.
    for (int i = 0; i < 6; ++i) {
        const auto r = IsFiniteNear(e.coef[i], expected[i], tolerance);
        if (!r) return ::testing::AssertionFailure() << "c" << i << ": " << r.message();
    }
    return ::testing::AssertionSuccess();
}

Coefficients Values(const s_ellipse& e) {
    Coefficients c;
    for (int i = 0; i < 6; ++i) c[i] = e.coef[i].GetValue();
    return c;
}

// The two equations describe the same curve: after dividing each by its largest coefficient
// (sign included, taken from the first one in order that is not negligible) they agree within a
// relative tolerance.
::testing::AssertionResult SameEquation(const Coefficients& a, const Coefficients& b,
                                        double tolerance) {
    // Multiplying an equation by a non-zero number leaves its curve alone, so size and sign are
    // both divided out: {-2, 0, 0, 0, 4, 0} becomes {0.5, 0, 0, 0, -1, 0}.
    auto normalized = [](Coefficients c) {
        double largest = 0;
        for (double x : c) largest = std::max(largest, std::fabs(x));
        double sign = 1;
        for (double x : c) {
            // A coefficient that should be zero can come out as rounding noise of either sign. If
            // it chose the sign, two equal equations could end up opposite, so entries up to 1e-6
            // of the largest are passed over.
            if (std::fabs(x) > 1e-6 * largest) {
                sign = x < 0 ? -1 : 1;
                break;
            }
        }
        for (double& x : c) x = sign * x / largest;
        return c;
    };
    const Coefficients na = normalized(a), nb = normalized(b);
    for (int i = 0; i < 6; ++i) {
        // Written as a negated <= so that a NaN, such as the 0 / 0 of an all-zero equation, counts
        // as a mismatch.
        if (!(std::fabs(na[i] - nb[i]) <= tolerance)) {
            return ::testing::AssertionFailure()
                   << "c" << i << ": " << na[i] << " vs " << nb[i] << " (scaled)";
        }
    }
    return ::testing::AssertionSuccess();
}

// |value of the equation at p| relative to the size of its terms.
double RelativeResidual(const s_ellipse& e, const s_point& p) {
    const double x = p.x.GetValue(), y = p.y.GetValue();
    const Coefficients c = Values(e);
    // The cross and linear terms carry a factor 2 because their coefficients are stored halved: x
    // y = 0 has coef[2] = 0.5.
    const double terms[6] = {c[0] * x * x, c[1] * y * y, 2 * c[2] * x * y,
                             2 * c[3] * x, 2 * c[4] * y, c[5]};
    double sum = 0, size = 0;
    for (double t : terms) {
        sum += t;
        size += std::fabs(t);
    }
    // Dividing by the summed sizes makes the result independent of the equation's factor. If all
    // terms are 0 the equation holds exactly, and returning 0 avoids 0 / 0.
    return size == 0 ? 0 : std::fabs(sum) / size;
}

bool LinesAgree(const s_line& l, double a, double b, double c, double tolerance) {
    // Same line up to orientation; both with unit normals.
    const double d1 = std::fabs(l.n.x.GetValue() - a) + std::fabs(l.n.y.GetValue() - b) +
                      std::fabs(l.c.GetValue() - c);
    // (a, b, c) and (-a, -b, -c) are one line, so the difference from the negated triple is taken
    // too and the smaller one decides.
    const double d2 = std::fabs(l.n.x.GetValue() + a) + std::fabs(l.n.y.GetValue() + b) +
                      std::fabs(l.c.GetValue() + c);
    return std::min(d1, d2) <= tolerance;
}

// --- Conics from points -------------------------------------------------------------------

TEST(SEllipseFromPoints, DefaultIsTheUnitCircle) {
    const s_ellipse e;
    EXPECT_EQ(e.kind, ConicKind::Ellipse);
    EXPECT_TRUE(e.definedByPoints);
    EXPECT_FALSE(e.flipped);
    EXPECT_TRUE(HasCoefficients(e, {1, 1, 0, 0, 0, -1}));
    EXPECT_TRUE(IsVectorNear(e.Center(), 0, 0, 0));
    EXPECT_TRUE(IsVectorNear(e.AxisEnd(), 1, 0, 0));
    EXPECT_TRUE(IsVectorNear(e.SecondAxisEnd(), 0, 1, 0));
}

TEST(SEllipseFromPoints, CentralConicsFromTheirAxes) {
    // Semi-axes 2 and 1 along x and y give x^2 / 4 + y^2 = 1, hence 0.25 and 1. The hyperbola
    // differs only in the sign of its y^2 term.
    const s_ellipse ellipse(s_point(0, 0), s_point(2, 0), s_point(0, 1), ConicKind::Ellipse);
    EXPECT_TRUE(HasCoefficients(ellipse, {0.25, 1, 0, 0, 0, -1}));
    const s_ellipse hyperbola(s_point(0, 0), s_point(2, 0), s_point(0, 1), ConicKind::Hyperbola);
    EXPECT_TRUE(HasCoefficients(hyperbola, {0.25, -1, 0, 0, 0, -1}));

    // Only the distance of point3 matters: a slanted point3 gives the same conic.
    const s_ellipse slanted(s_point(0, 0), s_point(2, 0), s_point(0.6, 0.8), ConicKind::Ellipse);
    // (0.6, 0.8) is at distance 1 from the centre, like (0, 1), so the second semi-axis is again 1
    // and is laid square to the first.
    EXPECT_TRUE(HasCoefficients(slanted, {0.25, 1, 0, 0, 0, -1}, 1e-15));

    // A turned and moved ellipse: its axis ends lie on it.
    const s_ellipse turned(s_point(1, 2), s_point(4, 6), s_point(-3, 5), ConicKind::Ellipse);
    // The offsets from the centre (1, 2) are (3, 4) and (-4, 3). Negating them gives the opposite
    // ends (-2, -2) and (5, -1).
    for (const s_point& p : {s_point(4, 6), s_point(-2, -2), s_point(-3, 5), s_point(5, -1)}) {
        EXPECT_LT(RelativeResidual(turned, p), 1e-15);
    }
}

TEST(SEllipseFromPoints, ParabolaFromFocusAndVertex) {
    const s_ellipse parabola(s_point(0, 1), s_point(0, 0));  // focus first
    EXPECT_EQ(parabola.kind, ConicKind::Parabola);
    // The arguments are stored in swapped order: point1 holds the vertex and point2 the focus.
    // Code that rebuilds a parabola from its stored points must pass point2 first.
    EXPECT_TRUE(IsVectorNear(parabola.point1, 0, 0, 0));
    EXPECT_TRUE(IsVectorNear(parabola.point2, 0, 1, 0));
    // y = x^2 / 4.
    EXPECT_TRUE(SameEquation(Values(parabola), {1, 0, 0, 0, -2, 0}, 1e-15));

    // Opening to the left from (1, 1) with focal distance 2: (y - 1)^2 = -8 (x - 1).
    const s_ellipse left(s_point(-1, 1), s_point(1, 1));
    // Multiplied out, this is y^2 + 8 x - 2 y - 7 = 0, and halving the linear terms gives 4 and
    // -1.
    EXPECT_TRUE(SameEquation(Values(left), {0, 1, 0, 4, -1, -7}, 1e-15));
}

TEST(SEllipseFromPoints, LinePairFromItsLines) {
    s_ellipse pair;
    pair.kind = ConicKind::LinePair;
    pair.line1 = s_line(1, 0, -1);
    pair.line2 = s_line(0, 1, 0);
    // The lines were assigned straight to the fields, so the coefficients are still those of the
    // default circle until this call multiplies the two line equations.
    pair.UpdateCoefficients();
    EXPECT_TRUE(HasCoefficients(pair, {0, 0, 0.5, 0, -0.5, 0}));  // (x - 1) y
}

TEST(SEllipseFromPoints, OtherKindsUseTheUnitCircle) {
    const s_ellipse e(s_point(0, 0), s_point(3, 0), s_point(0, 3), ConicKind::Unclassified);
    // A kind with no standard form of its own, even the bare value 17 below, is built from x^2 +
    // y^2 = 1 scaled to the axes, here to radius 3.
    EXPECT_TRUE(HasCoefficients(e, {1.0 / 9, 1.0 / 9, 0, 0, 0, -1}, 1e-15));
    const s_ellipse odd(s_point(0, 0), s_point(3, 0), s_point(0, 3), static_cast<ConicKind>(17));
    EXPECT_TRUE(HasCoefficients(odd, {1.0 / 9, 1.0 / 9, 0, 0, 0, -1}, 1e-15));
}

TEST(SEllipseFromPoints, CoincidentPointsGiveADegenerateFormWithoutFailing) {
    // With point2 on the centre the first axis has length 0, so the frame has no inverse. The
    // constructor still finishes and keeps the requested kind; the coefficients show the effect.
    const s_ellipse e(s_point(1, 1), s_point(1, 1), s_point(1, 2), ConicKind::Ellipse);
    EXPECT_EQ(e.kind, ConicKind::Ellipse);
    bool allDefined = true;
    for (const HBReal& c : e.coef) allDefined = allDefined && c.IsFinite();
    EXPECT_FALSE(allDefined);
    // Reading it back as an equation is refused rather than given undefined points.
    const s_ellipse back(e.QuadraticForm());
    EXPECT_EQ(back.kind, ConicKind::Unclassified);
    EXPECT_TRUE(IsVectorNear(back.point1, 0, 0, 0));
}

TEST(SEllipseFromPoints, FrameTransformCarriesTheStandardConic) {
    const s_ellipse e(s_point(1, -2), s_point(4, 2), s_point(0, 0), ConicKind::Hyperbola);
    // The frame is the affine map that takes the standard curve to this one: the origin goes to
    // the centre and (1, 0) to point2.
    const transform frame = e.FrameTransform();
    EXPECT_TRUE(IsVectorNear(transform::ApplyToPoint(frame, s_point(0, 0)), 1, -2, 1e-15));
    EXPECT_TRUE(IsVectorNear(transform::ApplyToPoint(frame, s_point(1, 0)), 4, 2, 1e-14));
    for (double t : {-1.2, -0.3, 0.0, 0.7, 1.4}) {
        // cosh^2 - sinh^2 = 1 puts these points on x^2 - y^2 = 1. Since cosh is at least 1, they
        // sample the branch that holds point2.
        const s_point p = transform::ApplyToPoint(frame, s_point(std::cosh(t), std::sinh(t)));
        EXPECT_LT(RelativeResidual(e, p), 1e-14);
    }

    const s_ellipse parabola(s_point(3, 3), s_point(1, 2));
    const transform pframe = parabola.FrameTransform();
    // The standard parabola is y = x^2 with its focus at (0, 0.25), so the frame must carry that
    // point to the drawn focus (3, 3).
    EXPECT_TRUE(IsVectorNear(transform::ApplyToPoint(pframe, s_point(0, 0.25)), 3, 3, 1e-14));
    for (double x : {-2.0, 0.5, 3.0}) {
        EXPECT_LT(RelativeResidual(parabola, transform::ApplyToPoint(pframe, s_point(x, x * x))),
                  1e-14);
    }
}

// --- Conics from coefficients ---------------------------------------------------------------

TEST(SEllipseFromCoefficients, UnitCircleAndItsFlippedAxes) {
    s_ellipse e(1, 1, 0, 0, 0, -1);
    EXPECT_EQ(e.kind, ConicKind::Ellipse);
    EXPECT_FALSE(e.definedByPoints);
    EXPECT_TRUE(IsVectorNear(e.point1, 0, 0, 0));
    EXPECT_TRUE(IsVectorNear(e.point2, 1, 0, 0));
    EXPECT_TRUE(IsVectorNear(e.point3, 0, 1, 0));
    // An equation fixes its axis directions only up to sign. The flip mirrors both ends through
    // the centre, and a second flip undoes it.
    e.FlipOrientation();
    EXPECT_TRUE(e.flipped);
    EXPECT_TRUE(IsVectorNear(e.point2, -1, 0, 0));
    EXPECT_TRUE(IsVectorNear(e.point3, 0, -1, 0));
    e.FlipOrientation();
    EXPECT_TRUE(IsVectorNear(e.point2, 1, 0, 0));

    // A conic defined by its points keeps them.
    s_ellipse byPoints(s_point(0, 0), s_point(2, 0), s_point(0, 1), ConicKind::Ellipse);
    // Here the points are the definition, so the call changes neither them nor the flag.
    byPoints.FlipOrientation();
    EXPECT_FALSE(byPoints.flipped);
    EXPECT_TRUE(IsVectorNear(byPoints.point2, 2, 0, 0));
}

TEST(SEllipseFromCoefficients, LongerAxisAndTransverseAxisComeFirst) {
    // x^2 / 4 + y^2 / 9 = 1: the longer semi-axis lies on y.
    const s_ellipse tall(1.0 / 4, 1.0 / 9, 0, 0, 0, -1);
    EXPECT_EQ(tall.kind, ConicKind::Ellipse);
    // The semi-axes are 2 on x and 3 on y, so point2 takes y. point3 lies along the left quarter
    // turn of that direction, which is the negative x side.
    EXPECT_TRUE(IsVectorNear(tall.point2, 0, 3, 1e-15));
    EXPECT_TRUE(IsVectorNear(tall.point3, -2, 0, 1e-15));

    // y^2 / 4 - x^2 = 1: the transverse axis is y.
    const s_ellipse hyperbola(-1, 0.25, 0, 0, 0, -1);
    EXPECT_EQ(hyperbola.kind, ConicKind::Hyperbola);
    // The curve meets the y axis at 2 and -2 and the x axis nowhere, so point2 must be on y.
    // point3 is on the positive x side, unlike in the ellipse above.
    EXPECT_TRUE(IsVectorNear(hyperbola.point2, 0, 2, 1e-15));
    EXPECT_TRUE(IsVectorNear(hyperbola.point3, 1, 0, 1e-15));

    // Turned by 45 degrees and moved to (1, -1).
    const s_ellipse turned(s_point(1, -1), s_point(1 + 3 * std::sqrt(0.5), -1 + 3 * std::sqrt(0.5)),
                           s_point(1, 0), ConicKind::Hyperbola);
    const s_ellipse back(turned.QuadraticForm());
    EXPECT_EQ(back.kind, ConicKind::Hyperbola);
    EXPECT_TRUE(IsVectorNear(back.point1, 1, -1, 1e-14));
    // Either end of an axis is a valid answer, so the lengths 3 and 1 are compared instead of the
    // points, and the residual shows that point2 is on the curve.
    EXPECT_NEAR(Distance(back.point1, back.point2).GetValue(), 3, 1e-14);
    EXPECT_NEAR(Distance(back.point1, back.point3).GetValue(), 1, 1e-14);
    EXPECT_LT(RelativeResidual(turned, back.point2), 1e-15);
}

TEST(SEllipseFromCoefficients, ParabolaLinePairsAndFailures) {
    const s_ellipse parabola(1, 0, 0, 0, -0.5, 0);
    EXPECT_EQ(parabola.kind, ConicKind::Parabola);
    // The stored -0.5 stands for -y, so this is y = x^2, with the focus 1/4 above the vertex.
    EXPECT_TRUE(IsVectorNear(parabola.point1, 0, 0, 1e-15));
    EXPECT_TRUE(IsVectorNear(parabola.point2, 0, 0.25, 1e-15));

    // y^2 = 4 x: the axis is x, so the quarter turn is used.
    const s_ellipse sideways(0, 1, 0, -2, 0, 0);
    EXPECT_EQ(sideways.kind, ConicKind::Parabola);
    EXPECT_TRUE(IsVectorNear(sideways.point1, 0, 0, 1e-15));
    EXPECT_TRUE(IsVectorNear(sideways.point2, 1, 0, 1e-15));

    const s_ellipse crossing(1, -1, 0, 0, 0, 0);
    EXPECT_EQ(crossing.kind, ConicKind::LinePair);
    // x^2 - y^2 = (x + y)(x - y). Which factor becomes line1 is left open, so each line may match
    // either one.
    EXPECT_TRUE(LinesAgree(crossing.line1, std::sqrt(0.5), std::sqrt(0.5), 0, 1e-15) ||
                LinesAgree(crossing.line1, std::sqrt(0.5), -std::sqrt(0.5), 0, 1e-15));
    EXPECT_TRUE(LinesAgree(crossing.line2, std::sqrt(0.5), std::sqrt(0.5), 0, 1e-15) ||
                LinesAgree(crossing.line2, std::sqrt(0.5), -std::sqrt(0.5), 0, 1e-15));
    // The checks above would also accept the same line returned twice; this one does not.
    EXPECT_FALSE(LinesAgree(crossing.line1, crossing.line2.n.x.GetValue(),
                            crossing.line2.n.y.GetValue(), crossing.line2.c.GetValue(), 1e-6));

    struct Failure {
        const char* name;
        Coefficients c;
    };
    // None of these has a single centre, vertex or crossing point to report. In the last row the
    // quadratic terms are at most 1e-17 beside a linear one of 0.5, so they have to count as zero.
    const Failure failures[] = {
        {"a line", {0, 0, 0, 1, 1, 0}},
        {"parallel lines x = +-1", {1, 0, 0, 0, 0, -1}},
        {"a double line", {1, 0, 0, -1, 0, 1}},
        {"nothing but a constant", {0, 0, 0, 0, 0, 3}},
        {"rounding noise on a line", {1e-17, 3e-18, 1e-17, 0.5, 0.3, 0.1}},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        const s_ellipse e(f.c[0], f.c[1], f.c[2], f.c[3], f.c[4], f.c[5]);
        EXPECT_EQ(e.kind, ConicKind::Unclassified);
        EXPECT_FALSE(e.definedByPoints);
        // A refused equation is still stored unchanged, hence tolerance 0.
        EXPECT_TRUE(HasCoefficients(e, f.c, 0));
    }
}

TEST(SEllipseFromCoefficients, BothLinesOfXYKept) {
    // With neither an x^2 nor a y^2 term, a split into factors cannot divide by those
    // coefficients, yet both x = 0 and y = 0 must come out.
    const s_ellipse xy(0, 0, 0.5, 0, 0, 0);
    ASSERT_EQ(xy.kind, ConicKind::LinePair);
    const bool firstIsX = LinesAgree(xy.line1, 1, 0, 0, 1e-15);
    EXPECT_TRUE(firstIsX || LinesAgree(xy.line1, 0, 1, 0, 1e-15));
    // Whichever line came first, the second must be the other one.
    EXPECT_TRUE(LinesAgree(xy.line2, firstIsX ? 0 : 1, firstIsX ? 1 : 0, 0, 1e-15));

    // Moved: (x - 2)(y + 1) = 0.
    const s_ellipse moved(0, 0, 0.5, 0.5, -1, -2);
    ASSERT_EQ(moved.kind, ConicKind::LinePair);
    // For a line pair point1 is the crossing point. The product is x y + x - 2 y - 2, which gives
    // 0.5, 0.5, -1 and -2 after halving.
    EXPECT_TRUE(IsVectorNear(moved.point1, 2, -1, 1e-15));
    for (const s_line* l : {&moved.line1, &moved.line2}) {
        EXPECT_TRUE(LinesAgree(*l, 1, 0, -2, 1e-15) || LinesAgree(*l, 0, 1, 1, 1e-15));
    }
}

TEST(SEllipseFromCoefficients, EquationsWithoutRealPointsStayEllipses) {
    const s_ellipse e(1, 1, 0, 0, 0, 1);
    // x^2 + y^2 = -1 has no real solution, yet finite axes of length 1 come back. The kind Ellipse
    // therefore does not promise that the curve has points.
    EXPECT_EQ(e.kind, ConicKind::Ellipse);
    EXPECT_NEAR(Distance(e.point1, e.point2).GetValue(), 1, 1e-15);
    EXPECT_NEAR(Distance(e.point1, e.point3).GetValue(), 1, 1e-15);

    // A point conic is a line pair whose lines are not real.
    const s_ellipse point(1, 1, 0, 0, 0, 0);
    // Only the origin satisfies x^2 + y^2 = 0. The kind alone does not say that the lines are
    // real, so a caller has to test them before use.
    EXPECT_EQ(point.kind, ConicKind::LinePair);
    EXPECT_TRUE(point.line1.n.x.IsIndeterminate());
}

TEST(SEllipseFromCoefficients, TheScaleOfTheEquationDoesNotMatter) {
    // A circle of radius 200 has x^2 coefficient 1/40000, and an ellipse with semi-axes 100 and
    // 10000 one of 1e-8: both are ordinary ellipses whatever factor their equation carries.
    const Coefficients circle = {1.0 / 40000, 1.0 / 40000, 0, -3.0 / 40000, 0, 9.0 / 40000 - 1};
    // 1 / 100^2 = 1e-4 on x and 1 / 10000^2 = 1e-8 on y. The circle above is (x - 3)^2 + y^2 =
    // 40000 divided by 40000, so its centre is (3, 0).
    const Coefficients wide = {1e-4, 1e-8, 0, 0, 0, -1};
    for (int which = 0; which < 2; ++which) {
        const Coefficients& c = which == 0 ? circle : wide;
        // At 1e-9 the y^2 coefficient of the wide ellipse is 1e-17, as small as the noise refused
        // in the failure table. A cutoff of fixed size could not tell the two apart; it has to be
        // relative to the other coefficients.
        for (double factor : {1e-9, 1.0, 3.0, 1e12}) {
            SCOPED_TRACE(testing::Message() << which << " " << factor);
            const s_ellipse e(factor * c[0], factor * c[1], factor * c[2], factor * c[3],
                              factor * c[4], factor * c[5]);
            ASSERT_EQ(e.kind, ConicKind::Ellipse);
            if (which == 0) {
                EXPECT_TRUE(IsVectorNear(e.point1, 3, 0, 1e-9));
                EXPECT_NEAR(Distance(e.point1, e.point2).GetValue(), 200, 1e-9);
            } else {
                EXPECT_TRUE(IsVectorNear(e.point2, 0, 10000, 1e-7));
                EXPECT_NEAR(Distance(e.point1, e.point3).GetValue(), 100, 1e-9);
            }
        }
    }

    // Enlarging a coefficient-defined unit circle 200 times.
    s_ellipse unit(1, 1, 0, 0, 0, -1);
    unit.ApplyTransform(transform::UniformScaling(200));
    // The image is x^2 + y^2 = 40000 up to a factor, and the points must be found again from it.
    EXPECT_EQ(unit.kind, ConicKind::Ellipse);
    EXPECT_NEAR(Distance(unit.point1, unit.point2).GetValue(), 200, 1e-9);
}

TEST(SEllipseFromCoefficients, NearlyCircularEllipsesKeepTheirAxes) {
    // Semi-axes 10.0004 and 10 along the diagonals: the axes differ by 4e-4 and the foci lie
    // 0.0894 from the centre; the classification must not round them into a circle.
    const double a = 10.0004, b = 10;
    const s_ellipse drawn(s_point(0, 0), s_point(a * std::sqrt(0.5), a * std::sqrt(0.5)),
                          s_point(-b * std::sqrt(0.5), b * std::sqrt(0.5)), ConicKind::Ellipse);
    // In this equation x^2 and y^2 have the same coefficient, about 0.01, and the difference of
    // the axes survives only in coef[2], about -4e-7. Dropping that as negligible would leave a
    // circle with no axis direction of its own.
    const s_ellipse back(drawn.QuadraticForm());
    ASSERT_EQ(back.kind, ConicKind::Ellipse);
    EXPECT_NEAR(Distance(back.point1, back.point2).GetValue(), a, 1e-12);
    EXPECT_NEAR(Distance(back.point1, back.point3).GetValue(), b, 1e-12);
    // A zero product with (1, -1) means that the long axis runs along y = x. Which end was chosen
    // stays open.
    EXPECT_NEAR(std::fabs(Dot(back.point2 - back.point1, s_vector(1, -1)).GetValue()), 0, 1e-9);
}

TEST(SEllipseFromCoefficients, UndefinedCoefficientsLeaveTheConicUnclassified) {
    const s_ellipse e(Indeterminate(), 1, 0, 0, 0, -1);
    // An undefined or infinite input stops the classification, but the values stay in coef as
    // given.
    EXPECT_EQ(e.kind, ConicKind::Unclassified);
    EXPECT_FALSE(e.definedByPoints);
    EXPECT_TRUE(e.coef[0].IsIndeterminate());
    const s_ellipse f(1, 1, 0, PlusInfinity(), 0, -1);
    EXPECT_EQ(f.kind, ConicKind::Unclassified);
    EXPECT_TRUE(f.coef[3].IsInfinite());
    const s_ellipse g(1, 1, 0, 0, 0, std::nan(""));
    EXPECT_EQ(g.kind, ConicKind::Unclassified);

    // A later failure keeps the points of the last classification.
    s_ellipse h(1, 1, 0, 0, 0, -4);
    // x^2 + y^2 = 4 puts point2 at (2, 0). The return value tells whether the points were renewed;
    // after false they still describe the earlier equation.
    EXPECT_TRUE(h.ClassifyCoefficients(1, 1, 0, 0, 0, -4));
    EXPECT_FALSE(h.ClassifyCoefficients(1, Indeterminate(), 0, 0, 0, -4));
    EXPECT_TRUE(IsVectorNear(h.point2, 2, 0, 0));
}

TEST(SEllipseFromCoefficients, FromAQuadraticForm) {
    const quadratic_form form(0.25, 1, 0, -0.25, 0, -0.75);  // (x - 1)^2 / 4 + y^2 = 1
    const s_ellipse e(form);
    EXPECT_EQ(e.kind, ConicKind::Ellipse);
    EXPECT_TRUE(IsVectorNear(e.point1, 1, 0, 1e-15));
    EXPECT_TRUE(IsVectorNear(e.point2, 3, 0, 1e-15));
    EXPECT_TRUE(HasCoefficients(e, {0.25, 1, 0, -0.25, 0, -0.75}, 0));
    EXPECT_TRUE(e.QuadraticForm().IsNear(form, 0));
}

// --- Transforms -------------------------------------------------------------------------------

TEST(SEllipseTransforms, TransformConicAndApplyTransform) {
    const s_ellipse e(s_point(0, 0), s_point(2, 0), s_point(0, 1), ConicKind::Ellipse);
    // The turn comes first, then the shift: the centre ends at (5, 1) and the axis (2, 0) becomes
    // vertical.
    const transform t =
        transform::Compose(transform::Translation(s_vector(5, 1)), transform::Rotation(kPi / 2));
    const s_ellipse image = TransformConic(t, e);
    EXPECT_FALSE(image.definedByPoints);
    EXPECT_EQ(image.kind, ConicKind::Ellipse);
    EXPECT_TRUE(IsVectorNear(image.point1, 5, 1, 1e-14));
    EXPECT_NEAR(Distance(image.point1, image.point2).GetValue(), 2, 1e-14);
    // The end may lie above or below the centre, so only its x offset is checked.
    EXPECT_NEAR(std::fabs((image.point2 - image.point1).x.GetValue()), 0, 1e-14);

    s_ellipse inPlace = e;
    inPlace.ApplyTransform(t);
    EXPECT_TRUE(inPlace.definedByPoints);  // keeps its flag
    EXPECT_TRUE(inPlace.IsNear(image, HBReal(1e-14)));

    // A map that collapses the plane leaves nothing to classify.
    s_ellipse collapsed = e;
    // Scaling(1, 0) has determinant 0 and so no inverse with which to carry the equation over.
    collapsed.ApplyTransform(transform::Scaling(1, 0));
    EXPECT_EQ(collapsed.kind, ConicKind::Unclassified);
}

TEST(SEllipseTransforms, CircleAsConic) {
    const s_ellipse e = CircleAsConic(s_circle(s_point(1, 2), 3));
    // (x - 1)^2 + (y - 2)^2 = 9 has the constant 1 + 4 - 9 = -4 and the halved linear terms -1 and
    // -2. Whole numbers this small are exact, so tolerance 0 is fair.
    EXPECT_TRUE(HasCoefficients(e, {1, 1, 0, -1, -2, -4}, 0));
    EXPECT_EQ(e.kind, ConicKind::Ellipse);
    EXPECT_FALSE(e.definedByPoints);
    EXPECT_TRUE(IsVectorNear(e.Center(), 1, 2, 1e-15));
    EXPECT_NEAR(Distance(e.point1, e.point2).GetValue(), 3, 1e-15);
}

TEST(SEllipseTransforms, IsNearComparesEquationsNotCurves) {
    const s_ellipse e(1, 2, 0.5, 0, 1, -3);
    s_ellipse doubled = e;
    // Twice the equation is the same curve, yet its first coefficient is 2 against 1, far beyond
    // 1e-6.
    doubled.ScaleCoefficients(2);
    EXPECT_TRUE(e.IsNear(e, HBReal(0)));
    EXPECT_FALSE(e.IsNear(doubled, HBReal(1e-6)));
}

// --- Coefficient services ----------------------------------------------------------------------

TEST(SEllipseCoefficients, AccessAndNormalization) {
    const s_ellipse e(-1, 1, 0, 0, 0, 1);
    EXPECT_TRUE(IsFiniteNear(e.Coefficient(0), -1, 0));
    EXPECT_TRUE(IsFiniteNear(e.Coefficient(5), 1, 0));
    // An index outside 0 to 5 reads as 0 instead of going past the array.
    EXPECT_TRUE(IsFiniteNear(e.Coefficient(6), 0, 0));
    EXPECT_TRUE(IsFiniteNear(e.Coefficient(-1), 0, 0));

    HBReal c[6];
    // Normalizing flips the signs so that the leading coefficient is positive. It does not divide
    // by its size, as the -3 that becomes 3 below shows.
    e.GetNormalizedCoefficients(c[0], c[1], c[2], c[3], c[4], c[5]);
    const double expected[6] = {1, -1, 0, 0, 0, -1};
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(IsFiniteNear(c[i], expected[i], 0)) << i;

    s_ellipse constant = e;
    constant.coef = {HBReal(0), HBReal(1e-9), HBReal(0), HBReal(0), HBReal(0), HBReal(-3)};
    // 1e-9 is too small beside -3 to lead, so the constant decides the sign and 1e-9 turns into
    // -1e-9.
    EXPECT_TRUE(IsFiniteNear(constant.LeadingCoefficient(), -3, 0));
    constant.GetNormalizedCoefficients(c[0], c[1], c[2], c[3], c[4], c[5]);
    EXPECT_TRUE(IsFiniteNear(c[5], 3, 0));
    EXPECT_TRUE(IsFiniteNear(c[1], -1e-9, 0));

    HBReal g[6];
    e.GetCoefficients(g[0], g[1], g[2], g[3], g[4], g[5]);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(g[i] == e.coef[i]);
}

TEST(SEllipseCoefficients, ScaleFactorTo) {
    const s_ellipse unit(1, 1, 0, 0, 0, -1);
    EXPECT_TRUE(IsFiniteNear(s_ellipse(2, 2, 0, 0, 0, -2).ScaleFactorTo(unit), 2, 1e-15));
    EXPECT_TRUE(IsFiniteNear(
        s_ellipse(2, 2, 0, 0, 0, -2).ScaleFactorTo(s_ellipse(-1, -1, 0, 0, 0, 1)), -2, 1e-15));
    // Nothing in common: 1.
    EXPECT_TRUE(
        IsFiniteNear(s_ellipse(0, 0, 0, 1, 1, 0).ScaleFactorTo(s_ellipse(1, 1, 0, 0, 0, 0)), 1, 0));
    // Small factors over many coefficients: the product of six ratios 0.01 is 1e-12, its sixth
    // root still 0.01.
    const s_ellipse general(1, 2, 0.5, -1, 3, -4);
    // For -0.01 the six ratios also multiply to +1e-12, so the sign has to be found apart from the
    // root. The limit is scaled by the factor to keep it relative.
    for (double factor : {0.01, 1e-5, 1e5, -0.01}) {
        SCOPED_TRACE(factor);
        s_ellipse scaled = general;
        scaled.ScaleCoefficients(factor);
        EXPECT_TRUE(IsFiniteNear(scaled.ScaleFactorTo(general), factor, 1e-12 * std::fabs(factor)));
    }
}

TEST(SEllipseCoefficients, PointServices) {
    s_ellipse e(s_point(1, 1), s_point(3, 1), s_point(1, 2), ConicKind::Ellipse);
    s_vector u, v;
    // The axis vectors are offsets from the centre: (3, 1) - (1, 1) and (1, 2) - (1, 1).
    e.AxisVectors(u, v);
    EXPECT_TRUE(IsVectorNear(u, 2, 0, 0));
    EXPECT_TRUE(IsVectorNear(v, 0, 1, 0));
    s_vector p, q;
    // p receives point2 and q point1, the order in which the two-point constructor takes focus and
    // vertex.
    e.GetDefiningPoints(p, q);
    EXPECT_TRUE(IsVectorNear(p, 3, 1, 0));
    EXPECT_TRUE(IsVectorNear(q, 1, 1, 0));

    const Coefficients before = Values(e);
    // Translate moves the three points only. Until UpdateCoefficients runs, the points and the
    // equation describe different curves.
    e.Translate(s_vector(-1, 2));
    EXPECT_TRUE(IsVectorNear(e.point1, 0, 3, 0));
    EXPECT_TRUE(IsVectorNear(e.point2, 2, 3, 0));
    EXPECT_TRUE(IsVectorNear(e.point3, 0, 4, 0));
    EXPECT_TRUE(HasCoefficients(e, before, 0));  // not recomputed
    e.UpdateCoefficients();
    EXPECT_LT(RelativeResidual(e, s_point(2, 3)), 1e-15);
}

// --- Branches followed while the equation changes ----------------------------------------------

TEST(SEllipseBranches, AxisEndsFollowATurningConic) {
    for (ConicKind kind : {ConicKind::Ellipse, ConicKind::Hyperbola}) {
        for (bool flip : {false, true}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(kind) << " " << flip);
            s_point previous;
            for (int step = 0; step <= 300; ++step) {
                // Clear of the horizontal and vertical directions, where the axis ends change
                // sides by convention.
                const double angle = 0.1 + 0.004 * step;
                // The angle runs from 0.1 to 0.1 + 0.004 * 300 = 1.3, short of pi / 2, which is
                // about 1.571.
                const s_point c(0.5, -1);
                const s_vector axis(std::cos(angle), std::sin(angle));
                const s_ellipse drawn(c, c + HBReal(3) * axis,
                                      c + HBReal(1.5) * s_vector(-axis.y, axis.x), kind);
                // Only the equation is handed on, so each step chooses its axis ends with no
                // memory of the step before.
                s_ellipse e(drawn.QuadraticForm());
                if (flip) e.FlipOrientation();
                ASSERT_EQ(e.kind, kind);
                if (step > 0) {
                    // One step moves the end by about 3 * 0.004 = 0.012, while a jump to the
                    // opposite end would be about 6. The limit 0.05 lies between the two.
                    EXPECT_LT(Distance(previous, e.point2).GetValue(), 0.05);
                }
                previous = e.point2;
            }
        }
    }
}

// --- Defining conditions on random conics ------------------------------------------------------

class RandomConics : public ::testing::Test {
  protected:
    // The fixed seed repeats the same numbers on each run. The C++ standard fixes the engine's
    // output but not that of the distributions, so another library may draw other conics from it.
    std::mt19937_64 rng{987654321};
    std::uniform_real_distribution<double> coordinate{-10.0, 10.0};
    // Lengths start at 0.5 so that no axis shrinks towards zero, where the conic would become
    // degenerate.
    std::uniform_real_distribution<double> length{0.5, 8.0};
    std::uniform_real_distribution<double> angle{0.0, 2 * kPi};

    // The evaluation order of the two arguments is not fixed, so another compiler may swap x and
    // y. Checks should not rely on particular values.
    s_point Point() { return s_point(coordinate(rng), coordinate(rng)); }
};

TEST_F(RandomConics, ClassifiedConicsRebuildTheirEquation) {
    constexpr double kRelative = 1e-9;
    for (int i = 0; i < 3000; ++i) {
        SCOPED_TRACE(i);
        // The kinds take turns, 750 rounds each. Values 0 to 2 are cast to ConicKind further down,
        // so a change to the enum's values could change what is tested here.
        const int kindIndex = i % 4;
        const s_point c = Point();
        const double phi = angle(rng);
        const s_vector axis(std::cos(phi), std::sin(phi));
        const s_vector normal(-axis.y, axis.x);
        const HBReal a = length(rng), b = length(rng);

        if (kindIndex == 3) {
            // A crossing line pair: both lines come back, and their points satisfy it.
            const s_line l1 = LineThroughPoints(c, c + axis, s_line());
            // b is at least 0.5 and a at most 8, so the lines meet at more than 3.5 degrees.
            // Nearly parallel lines would blur the crossing point beyond the limits below.
            const s_line l2 = LineThroughPoints(c, c + a * axis + b * normal, s_line());
            HBReal k[6];
            LinePairCoefficients(l1, l2, k[0], k[1], k[2], k[3], k[4], k[5]);
            const s_ellipse pair(k[0], k[1], k[2], k[3], k[4], k[5]);
            ASSERT_EQ(pair.kind, ConicKind::LinePair);
            EXPECT_TRUE(IsVectorNear(pair.point1, c.x.GetValue(), c.y.GetValue(), kRelative * 10));
            for (const s_line* found : {&pair.line1, &pair.line2}) {
                EXPECT_TRUE(LinesAgree(*found, l1.n.x.GetValue(), l1.n.y.GetValue(),
                                       l1.c.GetValue(), kRelative * 10) ||
                            LinesAgree(*found, l2.n.x.GetValue(), l2.n.y.GetValue(),
                                       l2.c.GetValue(), kRelative * 10));
                // Starts at the line's base point and walks along its normal turned by 90 degrees,
                // a random distance up to 10 either way.
                const s_point on = s_point(found->BasePoint() + s_vector(-found->n.y, found->n.x) *
                                                                    HBReal(coordinate(rng)));
                EXPECT_LT(RelativeResidual(pair, on), kRelative);
            }
            s_ellipse rebuilt = pair;
            // Multiplies the found lines back together. The factor and sign may differ from the
            // original, hence SameEquation.
            rebuilt.UpdateCoefficients();
            EXPECT_TRUE(SameEquation(Values(pair), Values(rebuilt), kRelative));
            continue;
        }

        const ConicKind kind = static_cast<ConicKind>(kindIndex);
        // The parabola takes its focus first and needs no third point; a is then its focal
        // distance.
        const s_ellipse drawn = kind == ConicKind::Parabola
                                    ? s_ellipse(c + a * axis, c)
                                    : s_ellipse(c, c + a * axis, c + b * normal, kind);
        const transform frame = drawn.FrameTransform();

        // Points produced on the conic satisfy its equation.
        for (int j = 0; j < 4; ++j) {
            // t lies between -pi and pi: once round the ellipse, and a bounded stretch of the open
            // curves, where cosh reaches about 11.6.
            const double t = angle(rng) - kPi;
            const s_point standard = kind == ConicKind::Ellipse ? s_point(std::cos(t), std::sin(t))
                                     : kind == ConicKind::Hyperbola
                                         ? s_point(std::cosh(t), std::sinh(t))
                                         : s_point(t, t * t);
            EXPECT_LT(RelativeResidual(drawn, transform::ApplyToPoint(frame, standard)), kRelative);
        }

        // Classified from its equation, then rebuilt from the points found.
        const s_ellipse classified(drawn.QuadraticForm());
        ASSERT_EQ(classified.kind, kind);
        // The vertex found (the parabola's point1, the end of the first axis otherwise) lies on
        // the curve.
        const s_point vertex = kind == ConicKind::Parabola ? classified.point1 : classified.point2;
        EXPECT_LT(RelativeResidual(drawn, vertex), kRelative);
        // The ends found may be opposite to the drawn ones, so the rebuilt equation is compared
        // and not the points. The parabola's stored points go back in swapped order, focus first.
        const s_ellipse rebuilt =
            kind == ConicKind::Parabola
                ? s_ellipse(classified.point2, classified.point1)
                : s_ellipse(classified.point1, classified.point2, classified.point3, kind);
        EXPECT_TRUE(SameEquation(Values(drawn), Values(rebuilt), kRelative));

        // The same after an arbitrary affine map (a sheared image is still of the same kind).
        const transform shear(s_vector(1.3, 0.4), s_vector(-0.2, 0.9), s_vector(2, -1),
                              s_vector(0.9 / 1.25, -0.4 / 1.25), s_vector(0.2 / 1.25, 1.3 / 1.25),
                              s_vector((-0.9 * 2 + 0.4 * -1) / 1.25, (-0.2 * 2 - 1.3 * -1) / 1.25));
        // Read as rows, the map is x' = 1.3 x + 0.4 y + 2 and y' = -0.2 x + 0.9 y - 1, with
        // determinant 1.17 + 0.08 = 1.25. The last three arguments are its inverse, with offset
        // (-2.2, 0.9) / 1.25, and must be worked out again if the first three change.
        const s_ellipse image = TransformConic(shear, drawn);
        ASSERT_EQ(image.kind, kind);
        const s_ellipse imageRebuilt =
            kind == ConicKind::Parabola ? s_ellipse(image.point2, image.point1)
                                        : s_ellipse(image.point1, image.point2, image.point3, kind);
        EXPECT_TRUE(SameEquation(Values(image), Values(imageRebuilt), kRelative));
        // An affine map keeps a point on its curve but need not keep it a vertex, so the mapped
        // vertex is tested by residual and not compared with the image's own points.
        EXPECT_LT(RelativeResidual(image, transform::ApplyToPoint(shear, vertex)), kRelative);
    }
}

}  // namespace test_s_ellipse
}  // namespace qb

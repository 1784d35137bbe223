// Seeded property tests of the symbolic conic against the numeric conics: conics of every
// kind (including nearly circular, very thin, nearly axis-aligned and tiny or huge ones)
// are made numerically from random frames, their coefficients handed to the symbolic
// conic as variables, and the symbolic classification and frame compared with the
// numeric ones; the symbolic frame must also give back the equation.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "engine/geometry/sym_ellipse.h"
#include "engine/geometry/sym_quadratic_form.h"
#include "engine/geometry/sym_transform.h"
#include "engine/geometry/tests/random_figure.h"
#include "engine/geometry/tests/random_transform.h"
#include "engine/numeric/s_ellipse.h"

namespace qb {
namespace test_sym_ellipse_properties {

double V(const SymScalar& s) { return s.Value().GetValue(); }

struct Sample {
    s_ellipse numeric;
    double scale;  // the size of the figure, for the tolerances
};

// A conic of the kind with a random frame; shape picks the near-degenerate variants.
Sample RandomConic(std::mt19937_64& rng, int kind, int shape) {
    std::uniform_real_distribution<double> unit(-1, 1);
    const double size = std::pow(10.0, 3 * unit(rng));  // 1e-3 .. 1e3
    const s_point centre(HBReal(size * 5 * unit(rng)), HBReal(size * 5 * unit(rng)));
    double angle = std::numbers::pi * unit(rng);
    if (shape == 1) angle = 1e-10 * unit(rng);                         // nearly axis-aligned
    if (shape == 2) angle = std::numbers::pi / 2 + 1e-10 * unit(rng);  // nearly vertical
    const double a = size * (0.5 + std::abs(unit(rng)));
    double b = size * (0.5 + std::abs(unit(rng)));
    if (shape == 3) b = a * (1 + 1e-6 * unit(rng));  // nearly a circle
    if (shape == 4) b = a * 1e-3;                    // very thin
    const s_vector u(HBReal(std::cos(angle)), HBReal(std::sin(angle)));
    const s_vector n(-u.y, u.x);
    const s_point p2(centre.x + u.x * HBReal(a), centre.y + u.y * HBReal(a));
    const s_point p3(centre.x + n.x * HBReal(b), centre.y + n.y * HBReal(b));
    s_ellipse conic =
        kind == 2 ? s_ellipse(p2, centre) : s_ellipse(centre, p2, p3, static_cast<ConicKind>(kind));
    // Equations are known only up to a factor: the largest quadratic coefficient is made
    // 1e-2 .. 1e2 in magnitude, either sign. (Much smaller quadratic parts make the cached
    // values of the parabola's quotients by (A + B)^2 infinite under the extended-real
    // rules, which treat divisors below 1e-12 as zero.)
    double largest = 0;
    for (int i = 0; i < 3; ++i)
        largest = std::max(largest, std::abs(conic.Coefficient(i).GetValue()));
    conic.ScaleCoefficients(
        HBReal(std::pow(10.0, 2 * unit(rng)) * (unit(rng) < 0 ? -1 : 1) / largest));
    // Classified from its coefficients, as the symbolic conic will be.
    const s_ellipse classified(conic.Coefficient(0), conic.Coefficient(1), conic.Coefficient(2),
                               conic.Coefficient(3), conic.Coefficient(4), conic.Coefficient(5));
    return {classified, size * 6};
}

bool Near(double x, double y, double scale) {
    return std::abs(x - y) <= 1e-9 * std::max(scale, 1.0);
}

// The symbolic coefficients in value, scaled to the largest magnitude with its sign
// positive, against the same for numeric coefficients.
::testing::AssertionResult SameEquation(const std::vector<double>& got,
                                        const std::vector<double>& want, double tolerance = 1e-7) {
    const auto normalise = [](std::vector<double> v) {
        double big = 0, sign = 1;
        for (double x : v)
            if (std::abs(x) > big) big = std::abs(x), sign = x < 0 ? -1 : 1;
        for (double& x : v) x /= sign * big;
        return v;
    };
    const std::vector<double> g = normalise(got), w = normalise(want);
    for (int i = 0; i < 6; ++i)
        if (std::abs(g[i] - w[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "coefficient " << i << ": " << g[i] << " against " << w[i];
    return ::testing::AssertionSuccess();
}

TEST(SymEllipseProperties, ClassificationAndFrameAgreeWithTheNumericConic) {
    std::mt19937_64 rng(9140);
    int compared = 0;
    for (int round = 0; round < 3600; ++round) {
        const int kind = round % 3;
        const int shape = (round / 3) % 5;
        const Sample sample = RandomConic(rng, kind, shape);
        const s_ellipse& numeric = sample.numeric;
        SCOPED_TRACE(::testing::Message()
                     << "round " << round << " kind " << kind << " shape " << shape);
        SymScalar c[6];
        const wchar_t* names[6] = {L"A", L"B", L"H", L"G", L"F", L"C"};
        for (int i = 0; i < 6; ++i) c[i] = SymScalar(names[i], numeric.Coefficient(i));
        // A conic that is a parabola only within the symbolic 1e-6 band is not compared.
        const double d = (numeric.Coefficient(0) * numeric.Coefficient(1) -
                          numeric.Coefficient(2) * numeric.Coefficient(2))
                             .GetValue();
        if (kind != 2 && std::abs(d) < 1e-5) continue;
        // The symbolic conics know no line pairs: an equation the numeric side calls one
        // (a very thin ellipse within its tolerance) is not compared.
        if (numeric.kind == ConicKind::LinePair) continue;
        const SymEllipse conic(nullptr, c[0], c[1], c[2], c[3], c[4], c[5]);
        ASSERT_EQ(ToNumericConicKind(conic.Kind()), numeric.kind);
        const double scale = sample.scale;
        const SymPoint base = conic.BasePoint(), axis = conic.AxisPoint();
        ASSERT_TRUE(Near(V(base.X()), numeric.point1.x.GetValue(), scale));
        ASSERT_TRUE(Near(V(base.Y()), numeric.point1.y.GetValue(), scale));
        // The first axis end: the numeric one, or the opposite end where the two take the
        // axis direction from different sides of the horizontal (H zero to 1e-8 only).
        const double ax = V(axis.X()), ay = V(axis.Y());
        const double nx = numeric.point2.x.GetValue(), ny = numeric.point2.y.GetValue();
        const double ox = 2 * numeric.point1.x.GetValue() - nx;
        const double oy = 2 * numeric.point1.y.GetValue() - ny;
        // A nearly circular conic has an ill-conditioned axis direction: only the length
        // of its first semi-axis is compared.
        const double px = numeric.point1.x.GetValue(), py = numeric.point1.y.GetValue();
        const bool roundish = shape == 3 && kind == 0;
        if (roundish) {
            ASSERT_NEAR(std::hypot(ax - V(base.X()), ay - V(base.Y())),
                        std::hypot(nx - px, ny - py), 1e-5 * scale);
        }
        const bool same = roundish || (Near(ax, nx, scale) && Near(ay, ny, scale));
        const bool opposite = kind != 2 && Near(ax, ox, scale) && Near(ay, oy, scale);
        ASSERT_TRUE(same || opposite)
            << "(" << ax << ", " << ay << ") against (" << nx << ", " << ny << ")";
        if (kind != 2) {
            const s_vector second = numeric.point3 - numeric.point1;
            const double b2 = (second.x * second.x + second.y * second.y).GetValue();
            ASSERT_NEAR(std::abs(V(conic.SecondAxisSquare())), b2,
                        (roundish ? 1e-5 : 1e-9) * std::max(scale * scale, 1.0));
            ASSERT_EQ(V(conic.SecondAxisSquare()) < 0, kind == 1);
        }
        // The frame gives the equation back.
        const SymEllipse rebuilt(nullptr, base, axis, conic.SecondAxisSquare(), conic.Kind());
        SymScalar A, B, H, G, F, C;
        rebuilt.GetCoefficients(&A, &B, &H, &G, &F, &C);
        std::vector<double> want(6);
        for (int i = 0; i < 6; ++i) want[i] = numeric.Coefficient(i).GetValue();
        ASSERT_TRUE(
            SameEquation({V(A), V(B), V(H), V(G), V(F), V(C)}, want, roundish ? 1e-5 : 1e-7));
        ++compared;
    }
    EXPECT_GT(compared, 3000);
}

TEST(SymEllipseProperties, TransformedConicsAgreeWithTheNumericConic) {
    std::mt19937_64 rng(1109);
    for (int round = 0; round < 1500; ++round) {
        test_doubles::RandomFigure f(rng);
        const test_doubles::TransformPair t = test_doubles::RandomTransform(f, rng, 1);
        const Sample sample = RandomConic(rng, round % 3, 0);
        SCOPED_TRACE(::testing::Message() << "round " << round);
        SymScalar c[6];
        for (int i = 0; i < 6; ++i) c[i] = SymScalar(L"c", sample.numeric.Coefficient(i));
        SymEllipse conic(nullptr, c[0], c[1], c[2], c[3], c[4], c[5]);
        conic.Transform(t.symbolic);
        s_ellipse numeric = sample.numeric;
        numeric.ApplyTransform(t.numeric(0));
        SymScalar A, B, H, G, F, C;
        conic.GetCoefficients(&A, &B, &H, &G, &F, &C);
        std::vector<double> want(6);
        for (int i = 0; i < 6; ++i) want[i] = numeric.Coefficient(i).GetValue();
        ASSERT_TRUE(SameEquation({V(A), V(B), V(H), V(G), V(F), V(C)}, want));
        EXPECT_FALSE(conic.DefinedByPoints());
        // An affine map keeps the kind (a parabola stays within the 1e-6 band only when
        // its quadratic part is not blown up; compare the clear cases).
        if (numeric.kind != ConicKind::Parabola) {
            EXPECT_EQ(ToNumericConicKind(conic.Kind()), numeric.kind);
        }
    }
}

}  // namespace test_sym_ellipse_properties
}  // namespace qb

/*
 * Checks the symbolic circle x² + y² + d·x + e·y + f = 0 in both directions, from centre and
 * radius to d, e, f and back, then its derived forms, copying and byte image. Expected texts fix
 * the exact shape of the expression trees, while the expected numbers check the values cached with
 * them. The byte image tests write a circle to memory and read it into another object, including
 * an image that must be refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/geometry/sym_circle.h"
#include "engine/numeric/byte_stream.h"

namespace qb {
namespace test_sym_circle {

SymScalar Var(const wchar_t* name, double value) { return SymScalar(name, HBReal(value)); }

double V(const SymScalar& s) { return s.Value().GetValue(); }

// Requires an integer node as well as the value, so a variable or an unfolded tree that happens to
// equal n does not pass.
bool IsInteger(const SymScalar& s, double n) {
    return s.IsTag(NodeTag::Integer) && s.Value().GetValue() == n;
}

// --- Centre and radius to coefficients -------------------------------------------------

struct CoefficientCase {
    // Shown by SCOPED_TRACE, so a failure names its case.
    const char* what;
    SymCircle circle;
    std::wstring d, e, f;
    double dValue, eValue, fValue;
};

// The rule is d = -2·cx, e = -2·cy, f = cx² + cy² - r². For p = 1, q = 2, r = 3 that gives -2, -4
// and 1 + 4 - 9 = -4.
TEST(SymCircle, CoefficientsFromCentreAndRadius) {
    const SymScalar p = Var(L"p", 1), q = Var(L"q", 2), r = Var(L"r", 3);
    // The space point supplies the centre from its first two components and the radius from the
    // third: (1, 0, 3) gives f = 1 - 9 = -8. The polar centre of length 2 at angle 0 gives f = 4 -
    // 9 = -5 and keeps cos(t) and sin(t) in the texts.
    const std::vector<CoefficientCase> cases = {
        {"unit circle", SymCircle(), L"0", L"0", L"(-1)", 0, 0, -1},
        {"integers", SymCircle(SymScalar(1), SymScalar(2), SymScalar(3)), L"(-2)", L"((-2)*2)",
         L"((1+(2*2))+((-1)*(3*3)))", -2, -4, -4},
        {"variables", SymCircle(SymPoint(p, q), r), L"((-2)*p)", L"((-2)*q)",
         L"(((p*p)+(q*q))+((-1)*(r*r)))", -2, -4, -4},
        {"space point", SymCircle(SymVector3D(p, SymScalar(0), r)), L"((-2)*p)", L"0",
         L"((p*p)+((-1)*(r*r)))", -2, 0, -8},
        {"polar centre",
         SymCircle(
             SymPoint(SymVector(std::make_unique<SymPolarVector>(SymScalar(2), Var(L"t", 0)))), r),
         L"((-2)*2*cos(t))", L"((-2)*2*sin(t))",
         L"(((2*cos(t)*2*cos(t))+(2*sin(t)*2*sin(t)))+((-1)*(r*r)))", -4, 0, -5},
    };
    for (const CoefficientCase& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(test.circle.d.ToText(), test.d);
        EXPECT_EQ(test.circle.e.ToText(), test.e);
        EXPECT_EQ(test.circle.f.ToText(), test.f);
        EXPECT_DOUBLE_EQ(V(test.circle.d), test.dValue);
        EXPECT_NEAR(V(test.circle.e), test.eValue, 1e-15);
        EXPECT_DOUBLE_EQ(V(test.circle.f), test.fValue);
    }
}

// --- Coefficients to centre and radius -------------------------------------------------

struct CentreCase {
    // Holds the given coefficients, then the expected texts and values of the centre and radius
    // that follow from them.
    const char* what;
    SymScalar d, e, f;
    std::wstring centre, radius;
    double cx, cy, r;
};

// The inverse rule is centre (-d/2, -e/2) and radius √(cx² + cy² - f). For -2, -4, -4 that gives
// (1, 2) and √(1 + 4 + 4) = 3; for 0, 6, 5 it gives (0, -3) and √(9 - 5) = 2.
TEST(SymCircle, CentreAndRadiusFromCoefficients) {
    // Integer coefficients are negated to plain integers in the texts, while variables keep a
    // factor (-1); the halving stays an unevaluated power in both.
    const std::vector<CentreCase> cases = {
        {"integers", SymScalar(-2), SymScalar(-4), SymScalar(-4),
         L"((2*(2)^((-1))),(4*(2)^((-1))))",
         L"(((((2*(2)^((-1))))^(2)+((4*(2)^((-1))))^(2))+4))^(1/2)", 1, 2, 3},
        {"variables", Var(L"d", -2), Var(L"e", -4), Var(L"f", -4),
         L"((((-1)*d)*(2)^((-1))),(((-1)*e)*(2)^((-1))))",
         L"(((((((-1)*d)*(2)^((-1))))^(2)+((((-1)*e)*(2)^((-1))))^(2))+((-1)*f)))^(1/2)", 1, 2, 3},
        {"zero x coefficient", SymScalar(0), Var(L"e", 6), Var(L"f", 5),
         L"((0*(2)^((-1))),(((-1)*e)*(2)^((-1))))",
         L"(((((0*(2)^((-1))))^(2)+((((-1)*e)*(2)^((-1))))^(2))+((-1)*f)))^(1/2)", 0, -3, 2},
    };
    for (const CentreCase& test : cases) {
        SCOPED_TRACE(test.what);
        // The starting names and values occur in none of the cases, so anything SetCoefficients
        // failed to replace would show up in the texts.
        SymCircle circle(Var(L"x", 9), Var(L"y", 9), Var(L"s", 9));
        circle.SetCoefficients(test.d, test.e, test.f);
        EXPECT_EQ(circle.centre.Representation().Kind(), kCartesianVector);
        EXPECT_EQ(circle.centre.ToText(15), test.centre);
        EXPECT_EQ(circle.radius.ToText(), test.radius);
        EXPECT_DOUBLE_EQ(V(circle.centre.X()), test.cx);
        EXPECT_DOUBLE_EQ(V(circle.centre.Y()), test.cy);
        EXPECT_DOUBLE_EQ(V(circle.radius), test.r);
        // The coefficients keep the given expressions.
        EXPECT_TRUE(circle.d.SameNode(test.d));
        // The same node, not just an equal expression, must be held.
        EXPECT_TRUE(circle.f.SameNode(test.f));
    }

    // No real circle: the radius's cached value is indeterminate.
    SymCircle none;
    // The centre is the origin and the radius would be √(0 - 1).
    none.SetCoefficients(SymScalar(0), SymScalar(0), SymScalar(1));
    EXPECT_TRUE(none.radius.Value().IsIndeterminate());
}

TEST(SymCircle, EquationPolynomial) {
    // The zero terms vanish by the shortcuts; the constant is appended first.
    EXPECT_EQ(SymCircle().EquationPolynomial().ToText(), L"((-1)+(X*X)+(Y*Y))");
    const SymCircle circle(SymPoint(Var(L"p", 1), Var(L"q", 2)), Var(L"r", 3));
    // The constant term is spliced in as separate summands p·p, q·q and (-1)·(r·r), not kept as
    // one nested sum.
    EXPECT_EQ(circle.EquationPolynomial().ToText(),
              L"((Y*(-2)*q)+(X*(-2)*p)+(X*X)+(Y*Y)+((-1)*(r*r))+(p*p)+(q*q))");
    // Fresh variables each call.
    EXPECT_FALSE(circle.EquationPolynomial().SameNode(circle.EquationPolynomial()));
}

TEST(SymCircle, ParametricFormAndNumericValue) {
    const SymCircle circle(SymPoint(Var(L"p", 1), Var(L"q", 2)), Var(L"r", 3));
    SymScalar x, y;
    // At t = 0 the point is (1 + 3·cos 0, 2 + 3·sin 0) = (4, 2).
    circle.ParametricForm(Var(L"t", 0), x, y);
    EXPECT_EQ(x.ToText(), L"(p+(r*cos(t)))");
    EXPECT_DOUBLE_EQ(V(x), 4.0);
    EXPECT_DOUBLE_EQ(V(y), 2.0);
    const s_circle numeric = circle.ToNumeric();
    EXPECT_EQ(numeric.center.x.GetValue(), 1.0);
    EXPECT_EQ(numeric.radius.GetValue(), 3.0);
}

TEST(SymCircle, CopiesKeepTheSolverAndTheCentreRepresentation) {
    const SymCircle polar(
        SymPoint(SymVector(std::make_unique<SymPolarVector>(SymScalar(2), Var(L"t", 1)))),
        SymScalar(1));
    EXPECT_EQ(polar.Centre().Representation().Kind(), kPolarVector);
    const SymCircle copy(polar);
    EXPECT_EQ(copy.centre.Representation().Kind(), kPolarVector);
    SymCircle assigned;
    assigned = polar;
    EXPECT_EQ(assigned.centre.Representation().Kind(), kPolarVector);
    EXPECT_TRUE(assigned.f.SameNode(polar.f));  // nothing recomputed
    // Self-assignment must keep the contents; writing it as *& avoids the compiler warning about a
    // plain one.
    assigned = *&assigned;
    EXPECT_TRUE(IsInteger(assigned.Radius(), 1));
}

// --- Byte image ------------------------------------------------------------------------

SymCircle RoundTrip(const SymCircle& circle) {
    // The image is declared before the stream that reads it and so is destroyed after it.
    const CountedRef<HBBufObject> image =
        WriteMemoryImage([&circle](HBWriteFile& stream) { circle.WriteTo(stream); });
    HBMemReadFile stream(*image);
    // Starts as the default circle, so a field that ReadFrom skipped would differ from the
    // original in most of the cases.
    SymCircle back;
    back.ReadFrom(stream);
    return back;
}

TEST(SymCircle, ByteImageKeepsEveryField) {
    const SymScalar p = Var(L"p", 1.5), q = Var(L"q", -2), r = Var(L"r", 0.25);
    SymCircle inconsistent(p, q, r);
    // From p, q and r the coefficient would be 2.25 + 4 - 0.0625 = 6.1875, so the 7 tells reading
    // apart from recomputing.
    inconsistent.f = Var(L"f", 7);  // read as written, not recomputed
    // Covers the default circle, a radius that is a compound tree, a polar centre and a centre
    // built with its flag true.
    const std::vector<SymCircle> circles = {
        SymCircle(),
        SymCircle(p, q, r * r + SymScalar(1)),
        SymCircle(SymPoint(SymVector(std::make_unique<SymPolarVector>(r, q))), p),
        SymCircle(SymPoint(SymVector(p, q, true)), r),
        inconsistent,
    };
    for (const SymCircle& circle : circles) {
        const SymCircle back = RoundTrip(circle);
        EXPECT_EQ(back.centre.Representation().Kind(), circle.centre.Representation().Kind());
        EXPECT_EQ(back.centre.ToText(15), circle.centre.ToText(15));
        // Pointers to members run the same two checks over the radius and all three coefficients.
        for (auto member : {&SymCircle::radius, &SymCircle::d, &SymCircle::e, &SymCircle::f}) {
            EXPECT_EQ((back.*member).ToText(), (circle.*member).ToText());
            // Exact equality is intended: the values must come back from the image without any
            // rounding.
            EXPECT_EQ(V(back.*member), V(circle.*member));
        }
    }
}

// A failed read must leave the target as it was. The image's centre values come before the null
// scalar, so reading has to finish before anything is assigned to the circle.
TEST(SymCircle, DamagedImageLeavesTheCircle) {
    const CountedRef<HBBufObject> truncated = WriteMemoryImage([](HBWriteFile& stream) {
        stream.WriteInt(kCartesianVector);
        SymScalar(1).WriteTo(stream);
        SymScalar(2).WriteTo(stream);
        SymScalar(3).WriteTo(stream);
        // The null scalar among otherwise ordinary ones is what makes this image unacceptable.
        SymScalar(nullptr).WriteTo(stream);
        SymScalar(4).WriteTo(stream);
        SymScalar(5).WriteTo(stream);
    });
    // Values 7 to 9 do not occur among the image's scalars 1 to 5, so a partly applied read would
    // be noticed in the radius or the centre's x.
    SymCircle circle(SymScalar(7), SymScalar(8), SymScalar(9));
    HBMemReadFile stream(*truncated);
    EXPECT_THROW(circle.ReadFrom(stream), StreamFormatError);
    EXPECT_TRUE(IsInteger(circle.radius, 9));
    EXPECT_TRUE(IsInteger(circle.centre.X(), 7));
}

}  // namespace test_sym_circle
}  // namespace qb

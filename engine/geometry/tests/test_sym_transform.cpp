/*
 * Checks symbolic affine transforms of the plane in two ways. Hand-worked cases build a transform
 * from a factory, apply it to points, vectors and lines, and look either at the value of the
 * result or at its node tags and text, which show whether terms collapsed. A seeded comparison
 * then builds random symbolic transforms next to their numeric counterparts and requires the same
 * images, inverse images and determinants. Further cases cover the stored inverse, determinant and
 * scale, and a round trip through a byte image.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/geometry/sym_transform.h"
#include "engine/geometry/tests/random_figure.h"
#include "engine/geometry/tests/random_transform.h"
#include "engine/geometry/tests/recording_variable_provider.h"
#include "engine/numeric/byte_stream.h"
#include "engine/numeric/transform.h"

namespace qb {
namespace test_sym_transform {

using test_doubles::Close;
using test_doubles::RandomFigure;
using test_doubles::RandomTransform;
using test_doubles::TransformPair;

// The node carries both a name and a current value, so one expression can be checked as text and
// as a number.
SymScalar Var(const wchar_t* name, double value) { return SymScalar(name, HBReal(value)); }
double V(const SymScalar& s) { return s.Value().GetValue(); }
// The tag is tested as well as the value: a Real node holding 1.0 fails here, so passing shows
// that the result is an exact integer node.
bool IsInteger(const SymScalar& s, double n) {
    return s.IsTag(NodeTag::Integer) && s.Value().GetValue() == n;
}
// The last argument false leaves the vector unmarked as a unit vector, whatever its length happens
// to be.
SymVector Vec(double x, double y) {
    return SymVector(SymScalar(HBReal(x)), SymScalar(HBReal(y)), false);
}
SymPoint Pt(double x, double y) { return SymPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y))); }

::testing::AssertionResult MapsTo(const SymTransform& t, SymPoint p, double x, double y) {
    // The tolerance is absolute, which suits the small coordinates used below; images in the
    // thousands would need a relative one.
    const SymPoint q = SymTransform::ApplyToPoint(t, std::move(p));
    if (std::abs(V(q.X()) - x) < 1e-12 && std::abs(V(q.Y()) - y) < 1e-12)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << V(q.X()) << ", " << V(q.Y()) << ")";
}

::testing::AssertionResult NumericallyIdentity(const SymTransform& t) {
    // Reads the forward entries and not the stored inverse, and compares values, so an entry such
    // as u + (-u) passes without having collapsed to integer 0.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (std::abs(V(t.Entry(i, j)) - (i == j ? 1 : 0)) > 1e-12)
                return ::testing::AssertionFailure()
                       << "entry " << i << j << " " << V(t.Entry(i, j));
    return ::testing::AssertionSuccess();
}

// --- Construction and algebra --------------------------------------------------------

TEST(SymTransform, IdentityAndItsInverse) {
    const SymTransform identity;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            EXPECT_TRUE(IsInteger(identity.Entry(i, j), i == j ? 1 : 0));
            EXPECT_TRUE(IsInteger(identity.InverseEntry(i, j), i == j ? 1 : 0));
        }
    const SymTransform inverse = identity.Inverse();
    EXPECT_TRUE(IsInteger(inverse.Determinant(), 1));
    EXPECT_TRUE(IsInteger(inverse.Scale(), 1));
    const SymPoint p(Var(L"x", 2), Var(L"y", 3));
    const SymPoint image = SymTransform::ApplyToPoint(identity, p);
    // The text is the bare coordinates, so the products with 1 and the sums with 0 have vanished
    // instead of leaving something like 1*x+0*y+0.
    EXPECT_EQ(image.ToText(15), L"(x,y)");
}

TEST(SymTransform, FactoryEdgeCases) {
    const SymTransform quarter = SymTransform::Rotation(PiConstant() / SymScalar(2));
    // A positive angle turns counterclockwise: the quarter turn takes (1, 0) to (0, 1), and its
    // inverse takes it back.
    EXPECT_TRUE(MapsTo(quarter, Pt(1, 0), 0, 1));
    EXPECT_TRUE(MapsTo(quarter.Inverse(), Pt(0, 1), 1, 0));

    // The direction is easy to get backwards: the result turns the second vector onto the first.
    // With rows (0, 1) and (-1, 0) the point (0, 1) goes to (1, 0), which is a clockwise quarter
    // turn.
    const SymTransform between = SymTransform::RotationBetween(Vec(1, 0), Vec(0, 1));
    EXPECT_DOUBLE_EQ(V(between.Entry(0, 0)), 0);
    EXPECT_DOUBLE_EQ(V(between.Entry(1, 0)), -1);  // s = -1
    EXPECT_TRUE(MapsTo(between, Pt(0, 1), 1, 0));

    const SymPoint centre(Var(L"p", 2), Var(L"q", -1));
    // The centre has to stay fixed whatever the angle, including zero, a negative angle and one
    // beyond a half turn.
    for (double angle : {0.0, 0.3, 2.0, -5.0}) {
        const SymTransform about = SymTransform::RotationAbout(Var(L"a", angle), centre);
        EXPECT_TRUE(MapsTo(about, centre, 2, -1)) << angle;
    }

    // With factor 2 and centre (1, 1) a coordinate goes to 2x - 1, so 3 becomes 5 and 1 stays. The
    // inverse is x/2 + 1/2, hence the 0.5 in its translation column, and the determinant is 2 * 2
    // = 4.
    const SymTransform dilatation = SymTransform::Dilatation(SymScalar(2), Vec(1, 1));
    EXPECT_TRUE(MapsTo(dilatation, Pt(3, 1), 5, 1));
    EXPECT_DOUBLE_EQ(V(dilatation.InverseEntry(0, 2)), 0.5);
    EXPECT_DOUBLE_EQ(V(dilatation.InverseEntry(1, 2)), 0.5);
    EXPECT_DOUBLE_EQ(V(dilatation.Determinant()), 4);
    EXPECT_DOUBLE_EQ(V(dilatation.Scale()), 2);

    // The scale of a uniform scaling keeps its sign, while the determinant (-2) * (-2) = 4 loses
    // it, so the scale cannot be recovered from the determinant alone.
    const SymTransform negative = SymTransform::UniformScaling(SymScalar(-2));
    EXPECT_DOUBLE_EQ(V(negative.Scale()), -2);
    EXPECT_DOUBLE_EQ(V(negative.Determinant()), 4);

    const SymTransform axes = SymTransform::AxisScaling(SymScalar(2), SymScalar(3));
    EXPECT_DOUBLE_EQ(V(axes.Determinant()), 6);
    // With unequal factors the scale is the square root of the absolute determinant, here sqrt(6).
    // Comparing texts checks the formula as well as the number.
    EXPECT_EQ(axes.Scale().ToText(), Sqrt(Abs(axes.Determinant())).ToText());
    const SymTransform tiny =
        SymTransform::AxisScaling(SymScalar(HBReal(1e-7)), SymScalar(HBReal(1e-7)));
    // The determinant is about 1e-14, and the scale comes back as an exact integer 0 instead of a
    // real near 1e-7. Code that divides by the scale has to allow for this.
    EXPECT_TRUE(IsInteger(tiny.Scale(), 0));

    const SymVector v(Var(L"u", 3), Var(L"v", -4), false);
    const SymTransform there = SymTransform::Translation(v);
    EXPECT_TRUE(NumericallyIdentity(Compose(there, SymTransform::Translation(v.Negated()))));
}

TEST(SymTransform, ReflectionInTheXAxis) {
    const SymPoint p(Var(L"x", 2), Var(L"y", 3));
    // The line is y = 0 with a normal marked as unit, so the determinant can come out as an exact
    // integer -1.
    const SymTransform unit =
        SymTransform::Reflection(SymLine(SymScalar(0), SymScalar(1), SymScalar(0), true), nullptr);
    EXPECT_TRUE(MapsTo(unit, p, 2, -3));
    EXPECT_TRUE(IsInteger(unit.Determinant(), -1));
    EXPECT_TRUE(IsInteger(unit.Scale(), 1));
    // Its own inverse (the first two rows share their nodes).
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_TRUE(unit.Entry(i, j).SameNode(unit.InverseEntry(i, j)));

    // The same line with a normal of length 2 and no unit mark. The reflection must divide by the
    // squared length 4, or (2, 3) would not land on (2, -3).
    const SymLine twice(SymScalar(0), SymScalar(2), SymScalar(0), false);
    EXPECT_TRUE(MapsTo(SymTransform::Reflection(twice, nullptr), p, 2, -3));

    test_doubles::RecordingVariableProvider provider;
    // Given a provider, the reflection names the squared normal length, 0 * 0 + 2 * 2 = 4, as one
    // new variable, and the entries refer to that name.
    const SymTransform named = SymTransform::Reflection(twice, &provider);
    EXPECT_TRUE(MapsTo(named, p, 2, -3));
    ASSERT_EQ(provider.Records().size(), 1u);
    EXPECT_DOUBLE_EQ(V(provider.Records()[0].definition), 4);
    EXPECT_NE(named.Entry(1, 1).ToText().find(provider.Names()[0]), std::wstring::npos);
}

TEST(SymTransform, ImagesOfVectorsAndLines) {
    const SymVector w(Var(L"p", 1), Var(L"q", 2), false);
    const SymVector v(Var(L"x", 5), Var(L"y", 7), false);
    const SymTransform shift = SymTransform::Translation(w);
    // A vector has no position, so the translation leaves it alone; the same components taken as a
    // point are shifted.
    EXPECT_EQ(SymTransform::ApplyToVector(shift, v).ToText(15), L"(x,y)");
    EXPECT_EQ(SymTransform::ApplyToPoint(shift, SymPoint(v)).ToText(15), L"((x+p),(y+q))");

    const SymVector unit(SymScalar(0), SymScalar(1), true);
    // The unit mark survives a rotation and a scaling by 1 but is dropped for a factor of 2, where
    // keeping it would make the length wrongly 1.
    const auto kind = [](const SymVector& image) { return image.Representation().Kind(); };
    EXPECT_EQ(kind(SymTransform::ApplyToVector(SymTransform::Rotation(Var(L"t", 1)), unit)),
              kUnitVector);
    EXPECT_EQ(kind(SymTransform::ApplyToVector(SymTransform::UniformScaling(SymScalar(1)), unit)),
              kUnitVector);
    EXPECT_EQ(kind(SymTransform::ApplyToVector(SymTransform::UniformScaling(SymScalar(2)), unit)),
              kCartesianVector);
    EXPECT_EQ(kind(SymTransform::ApplyToVector(SymTransform::Rotation(Var(L"t", 1)), v)),
              kCartesianVector);
    // A polar input comes back Cartesian even from the identity, because the image is formed from
    // x and y.
    const SymVector polar(std::make_unique<SymPolarVector>(SymScalar(2), Var(L"t", 0.5)));
    EXPECT_EQ(kind(SymTransform::ApplyToVector(SymTransform(), polar)), kCartesianVector);
    EXPECT_EQ(kind(SymTransform::ApplyToPoint(SymTransform(), SymPoint(polar))), kCartesianVector);

    const SymLine xAxis(SymScalar(0), SymScalar(1), SymScalar(0), true);
    // Moving y = 0 up by 2 gives y - 2 = 0: the normal stays (0, 1) and the constant becomes -2.
    const SymLine moved = SymTransform::ApplyToLine(SymTransform::Translation(Vec(0, 2)), xAxis);
    EXPECT_EQ(moved.Normal().Representation().Kind(), kUnitVector);
    EXPECT_DOUBLE_EQ(V(moved.NormalX()), 0);
    EXPECT_DOUBLE_EQ(V(moved.NormalY()), 1);
    EXPECT_DOUBLE_EQ(V(moved.Constant()), -2);

    // The reflection in y = x takes x = 1 to y = 1.
    const SymLine diagonal(SymScalar(1), SymScalar(-1), SymScalar(0), false);
    const SymLine image =
        SymTransform::ApplyToLine(SymTransform::Reflection(diagonal, nullptr),
                                  SymLine(SymScalar(1), SymScalar(0), SymScalar(-1), false));
    EXPECT_NEAR(V(image.NormalX()), 0, 1e-15);
    // A line's coefficients are fixed only up to a common factor, so the ratio is compared: b*y +
    // c = 0 with c/b = -1 means y = 1.
    EXPECT_NEAR(V(image.Constant()) / V(image.NormalY()), -1, 1e-15);
}

TEST(SymTransform, StreamRoundTripKeepsEveryField) {
    test_doubles::RecordingVariableProvider provider;
    // Composing two factories over named variables gives entries with real structure, among them
    // the provider's variable, so a misplaced field would show in the texts.
    const SymTransform t = Compose(
        SymTransform::RotationAbout(Var(L"a", 0.7), SymVector(Var(L"p", 1), Var(L"q", 2), false)),
        SymTransform::Reflection(SymLine(Var(L"u", 1), Var(L"v", 2), Var(L"c", 3), false),
                                 &provider));
    const CountedRef<HBBufObject> image =
        WriteMemoryImage([&t](HBWriteFile& stream) { t.WriteTo(stream); });
    SymTransform read;
    HBMemReadFile stream(*image);
    read.ReadFrom(stream);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Reading creates new nodes, so node identity cannot be compared and text stands in
            // for it.
            EXPECT_EQ(read.Entry(i, j).ToText(), t.Entry(i, j).ToText());
            EXPECT_EQ(read.InverseEntry(i, j).ToText(), t.InverseEntry(i, j).ToText());
        }
    EXPECT_EQ(read.Determinant().ToText(), t.Determinant().ToText());
    EXPECT_EQ(read.Scale().ToText(), t.Scale().ToText());

    // A damaged image leaves the transform as it was.
    const CountedRef<HBBufObject> damaged = WriteMemoryImage([](HBWriteFile& stream) {
        // Twenty scalars in all, as many as nine entries, nine inverse entries, determinant and
        // scale, with the sixth one null.
        for (int i = 0; i < 5; ++i) SymScalar(i).WriteTo(stream);
        SymScalar(nullptr).WriteTo(stream);
        for (int i = 0; i < 14; ++i) SymScalar(i).WriteTo(stream);
    });
    SymTransform kept = SymTransform::UniformScaling(SymScalar(3));
    HBMemReadFile damagedStream(*damaged);
    // Five readable scalars come before the null one, so the factor 3 still being there guards
    // against fields being overwritten before the whole image has been read.
    EXPECT_THROW(kept.ReadFrom(damagedStream), StreamFormatError);
    EXPECT_TRUE(IsInteger(kept.Entry(0, 0), 3));
}

// --- Agreement with the numeric transform --------------------------------------------

TEST(SymTransform, AgreesWithTheNumericTransform) {
    // The fixed seed repeats the same figures on each run, so the round number in a failure
    // message is enough to find the case again.
    std::mt19937_64 rng(20261213);
    int checked = 0;
    for (int round = 0; round < 1500; ++round) {
        RandomFigure f(rng);
        const TransformPair t = RandomTransform(f, rng, 2);
        const auto p = f.NewPoint();
        const auto line = f.NewLine();
        // The symbolic objects are the same in both states and only the values of their variables
        // differ, so a formula that fits one set of values by chance is likely to fail on the
        // other.
        for (int state = 0; state < 2; ++state) {
            SCOPED_TRACE(::testing::Message() << "round " << round << " state " << state);
            const transform numeric = t.numeric(state);
            // Points.
            const SymPoint image = SymTransform::ApplyToPoint(t.symbolic, p.symbolic);
            ASSERT_TRUE(test_doubles::SamePoint(
                f, image, transform::ApplyToPoint(numeric, p.numeric(state)), state));
            // The inverse brings the image back.
            const SymPoint back = SymTransform::ApplyToPoint(t.symbolic.Inverse(), image);
            ASSERT_TRUE(test_doubles::SamePoint(f, back, p.numeric(state), state));
            // Lines: the numeric image has a unit normal.
            const SymLine lineImage = SymTransform::ApplyToLine(t.symbolic, line.symbolic);
            ASSERT_TRUE(test_doubles::SameLine(
                f, lineImage, transform::ApplyToLine(numeric, line.numeric(state)), state));
            // Determinant.
            ASSERT_TRUE(Close(f.Evaluate(t.symbolic.Determinant(), state),
                              numeric.Determinant().GetValue()));
            ++checked;
        }
    }
    // 1500 rounds of two states give 3000; the count shows that no round was passed over.
    EXPECT_EQ(checked, 3000);
}

}  // namespace test_sym_transform
}  // namespace qb

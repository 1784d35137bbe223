// Images of symbolic points and lines under symbolic transform vertices, made through the
// engine: each image is exact (the transform's exact map applied to the exact value),
// agrees with the numeric map of the drawing, and is joined to its source by image edges.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/graph/symbolic/sym_vertices.h"
#include "engine/graph/transforms.h"

namespace qb {
namespace test_exact_images {

class ExactImages : public ::testing::Test {
  protected:
    ExactImages() { engine.SetupNamespaces(); }

    SymGeometricSolver* Solver() { return &engine.SymbolicSolver(); }
    static SymVector At(double x, double y) {
        return SymVector(SymScalar(HBReal(x)), SymScalar(HBReal(y)), false);
    }

    // The rotation about (1, -2) by t, the dilatation about it by k, the translation by
    // (p, q): each with a variable parameter.
    std::vector<HBGObject> Transforms() {
        return {
            HBGObject(new SymGRotation(Solver(), At(1, -2), SymScalar(L"t", HBReal(0.7)))),
            HBGObject(new SymGDilatation(Solver(), At(1, -2), SymScalar(L"k", HBReal(-1.5)))),
            HBGObject(new SymGTranslation(Solver(), SymVector(SymScalar(L"p", HBReal(2)),
                                                              SymScalar(L"q", HBReal(-3)), false))),
        };
    }

    constraint_engine engine;
};

double Number(SymScalar s) {
    s.Reevaluate();
    return s.Value().GetValue();
}

TEST_F(ExactImages, APointsImageIsTheExactlyMappedPoint) {
    const SymScalar a(L"a", HBReal(3)), b(L"b", HBReal(0.5));
    HBGObject source(new SymGPoint(Solver(), SymVector(a, b, false)));
    ASSERT_TRUE(engine.AddObject(source.get()));
    for (const HBGObject& t : Transforms()) {
        SCOPED_TRACE(t->type_code());
        ASSERT_TRUE(engine.AddObject(t.get()));
        const HBGObject image = engine.TransformObject(t, source, nullptr, true);
        ASSERT_TRUE(image);
        auto* exact = dynamic_cast<SymGPoint*>(image.get());
        ASSERT_NE(exact, nullptr);
        const s_point drawn = transform::ApplyToPoint(
            dynamic_cast<const numeric_transform_source&>(*t).current_transform(),
            source->as_point());
        const SymPoint position = exact->to_point();
        EXPECT_NEAR(Number(position.X()), drawn.x.GetValue(), 1e-12);
        EXPECT_NEAR(Number(position.Y()), drawn.y.GetValue(), 1e-12);
        EXPECT_NEAR(image->as_point().x.GetValue(), drawn.x.GetValue(), 1e-12);
        EXPECT_TRUE(position.X().Contains(a, true) || position.Y().Contains(a, true));
        EXPECT_EQ(engine.FindImage(t.get(), source.get()), image.get());
        // Asked again, the engine hands out the same image.
        EXPECT_EQ(engine.TransformObject(t, source, nullptr, true).get(), image.get());
    }
}

TEST_F(ExactImages, ALinesImageIsTheExactlyMappedLine) {
    const SymScalar c(L"c", HBReal(-4));
    HBGObject source(
        new SymGLine(Solver(), SymLine(SymScalar(HBReal(0.6)), SymScalar(HBReal(0.8)), c, false)));
    ASSERT_TRUE(engine.AddObject(source.get()));
    for (const HBGObject& t : Transforms()) {
        SCOPED_TRACE(t->type_code());
        ASSERT_TRUE(engine.AddObject(t.get()));
        const HBGObject image = engine.TransformObject(t, source, nullptr, true);
        ASSERT_TRUE(image);
        auto* exact = dynamic_cast<SymGLine*>(image.get());
        ASSERT_NE(exact, nullptr);
        s_line drawn = transform::ApplyToLine(
            dynamic_cast<const numeric_transform_source&>(*t).current_transform(),
            source->as_line());
        drawn.Normalize();
        const SymLine line = exact->to_line();
        const s_line value = line.ToNormalizedNumeric();
        // The same line: equal unit normals and constants, up to one common sign.
        const double sign = (value.n.x * drawn.n.x + value.n.y * drawn.n.y).GetValue() < 0 ? -1 : 1;
        EXPECT_NEAR(sign * value.n.x.GetValue(), drawn.n.x.GetValue(), 1e-12);
        EXPECT_NEAR(sign * value.n.y.GetValue(), drawn.n.y.GetValue(), 1e-12);
        EXPECT_NEAR(sign * value.c.GetValue(), drawn.c.GetValue(), 1e-12);
        EXPECT_TRUE(line.Constant().Contains(c, true));
        EXPECT_EQ(engine.FindImage(t.get(), source.get()), image.get());
        EXPECT_EQ(engine.TransformObject(t, source, nullptr, true).get(), image.get());
    }
}

}  // namespace test_exact_images
}  // namespace qb

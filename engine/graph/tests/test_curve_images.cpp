// Images of parametric curves and function graphs under transform vertices: the image
// curve's points are the transform's images of the source's points; translations and
// dilatations keep a function graph a graph; and the curves meet their own visitors.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/construct/sym_transform_construction_steps.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/tests/recording_variable_provider.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/loci.h"
#include "engine/graph/parametric_curves.h"
#include "engine/graph/symbolic/sym_gfunction.h"
#include "engine/graph/tests/recording_engine_services.h"
#include "engine/graph/transforms.h"

namespace qb {
namespace test_curve_images {

using test_doubles::RecordingEngineServices;
using test_doubles::RecordingVariableProvider;

constexpr double kTol = 1e-9;

// The scalar carries both a symbol and a present value, so an expression built from it can be
// computed at once and also re-read as a formula in that symbol.
SymScalar Var(const wchar_t* name, double value) {
    return SymScalar(std::wstring(name), HBReal(value));
}

// Shared setting for the tests. Declaration order matters: members are initialised from top to
// bottom, the solver takes the provider, the engine takes both, and the transforms take the
// solver's address.
struct Curves {
    RecordingVariableProvider provider;
    SymGeometricSolver solver{provider};
    RecordingEngineServices engine{provider, solver};
    const SymScalar t = Var(L"t", 0.0);
    const SymScalar x = Var(L"x", 0.0);
    // The centre is away from the origin, so an image that applied the turn but lost the shift
    // belonging to it would not match.
    HBGObject rotation{new SymGRotation(&solver, SymVector(SymScalar(1), SymScalar(2), false),
                                        SymScalar(HBReal(0.6)))};
    HBGObject translation{
        new SymGTranslation(&solver, SymVector(SymScalar(3), SymScalar(-1), false))};
    // Doubling from (1, 0) sends x to 2x - 1 and y to 2y, so the range [-1, 2] used below becomes
    // [-3, 3].
    HBGObject dilatation{new SymGDilatation(&solver, SymVector(SymScalar(1), SymScalar(0), false),
                                            SymScalar(HBReal(2.0)))};

    // The result is dereferenced without a check, so pass only one of the transform objects. The
    // parameter hides the member t, the curve variable.
    const transform& map(const HBGObject& t) const { return *NumericTransformOf(*t); }
};

void ExpectNear(const s_point& got, const s_point& expected) {
    EXPECT_NEAR(got.x.GetValue(), expected.x.GetValue(), kTol);
    EXPECT_NEAR(got.y.GetValue(), expected.y.GetValue(), kTol);
}

TEST(CurveImages, AParametricCurvesImageHoldsTheMappedPoints) {
    Curves c;
    HBGObject curve(new SymGParametricCurve(&c.solver, c.t, c.t * c.t - SymScalar(1), c.t,
                                            HBReal(-2.0), HBReal(3.0)));
    auto& source = static_cast<SymGParametricCurve&>(*curve);
    for (const HBGObject* t : {&c.rotation, &c.translation, &c.dilatation}) {
        gobject* image = source.make_image(c.engine, **t, nullptr);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->type_code(), gtype::kParametricCurve);
        const auto& mapped = static_cast<const SymGParametricCurve&>(*image);
        // The transform acts on the points and leaves the parameter alone, so the range is
        // unchanged and the same u names matching points on source and image.
        EXPECT_EQ(mapped.start().GetValue(), -2.0);
        EXPECT_EQ(mapped.end().GetValue(), 3.0);
        for (const double u : {-2.0, -0.5, 1.0, 2.5}) {
            ExpectNear(image->point_at_parameter(HBReal(u)),
                       transform::ApplyToPoint(c.map(*t), curve->point_at_parameter(HBReal(u))));
        }
    }
    // One call for each of the three images made in the loop.
    EXPECT_EQ(c.engine.count("AddImageEdges"), 3);
    EXPECT_EQ(c.engine.calls().back().number, 2);
}

// These maps keep vertical lines vertical, so there is still one y for each x and the image can be
// written as a function again.
TEST(CurveImages, AFunctionGraphStaysAGraphUnderTranslationsAndDilatations) {
    Curves c;
    HBGObject graph(new SymGFunction(&c.solver, c.x * c.x, c.x, HBReal(-1.0), HBReal(2.0)));
    auto& source = static_cast<SymGFunction&>(*graph);
    for (const HBGObject* t : {&c.translation, &c.dilatation}) {
        gobject* image = source.make_image(c.engine, **t, nullptr);
        ASSERT_NE(image, nullptr);
        // A fatal check, because the static_cast further down relies on this type.
        ASSERT_EQ(image->type_code(), gtype::kFunction);
        // Every mapped point of the source lies on the image graph, over the mapped range.
        for (const double u : {-1.0, 0.0, 1.5, 2.0}) {
            // A graph's parameter is its x coordinate, so the image is read at the mapped x and
            // not at u. For u = 1.5 the source point is (1.5, 2.25); the translation gives (4.5,
            // 1.25) and the dilatation gives (2, 4.5).
            const s_point q =
                transform::ApplyToPoint(c.map(*t), graph->point_at_parameter(HBReal(u)));
            ExpectNear(image->point_at_parameter(q.x), q);
        }
        const auto& mapped = static_cast<const SymGFunction&>(*image);
        // Only x is compared, and for these two maps it does not depend on y, so the 0 is a
        // filler. The start -1 becomes 2 under the translation and -3 under the dilatation.
        const s_point from = transform::ApplyToPoint(c.map(*t), s_point(-1.0, 0.0));
        EXPECT_NEAR(mapped.start().GetValue(), from.x.GetValue(), kTol);
    }

    // A rotation turns it into a draggable parametric curve in x over the same range; a
    // graph without a range gets [-10, 10].
    gobject* turned = source.make_image(c.engine, *c.rotation, nullptr);
    ASSERT_EQ(turned->type_code(), gtype::kDraggableParametricCurve);
    // Here u is passed on unchanged, unlike in the loop above: the turned curve keeps the source's
    // x as its parameter, although that is no longer the x of the image point.
    for (const double u : {-1.0, 0.5, 2.0}) {
        ExpectNear(
            turned->point_at_parameter(HBReal(u)),
            transform::ApplyToPoint(c.map(c.rotation), graph->point_at_parameter(HBReal(u))));
    }
    HBGObject unranged(new SymGFunction(&c.solver, c.x * c.x, c.x));
    // The image is no longer a function graph, so its range is read through the common base class
    // of the curves.
    const auto* wide = static_cast<const SymGAbstractParametricCurve*>(
        static_cast<SymGFunction&>(*unranged).make_image(c.engine, *c.rotation, nullptr));
    EXPECT_EQ(wide->start().GetValue(), -10.0);
    EXPECT_EQ(wide->end().GetValue(), 10.0);
}

// The exact image step: a graph under a translation stays a graph; under a rotation the
// output's parametric equations are the mapped graph; both agree with the numeric map.
TEST(CurveImages, TheExactImageStepMapsGraphsAndCurves) {
    Curves c;
    HBGObject graph(new SymGFunction(&c.solver, c.x * c.x, c.x, HBReal(-1.0), HBReal(2.0)));
    graph->set_flag(gflag::kDefined, true);
    // The formula y = x is only a starting value; evaluate has to replace it with the translated
    // parabola.
    HBGObject shifted(new SymGFunction(&c.solver, c.x, c.x));
    // The last argument chooses the direction: 0 maps the source forward, while the step near the
    // end of this test passes 1 to go through the inverse.
    SymConstructTransformationImage translate(&c.solver, c.translation.get(), graph.get(),
                                              shifted.get(), 0);
    translate.evaluate();
    HBGObject turned(new SymGParametricCurve(&c.solver, c.t, HBReal(0.0), HBReal(1.0)));
    SymConstructTransformationImage rotate(&c.solver, c.rotation.get(), graph.get(), turned.get(),
                                           0);
    rotate.evaluate();
    for (const double u : {-1.0, 0.0, 1.5}) {
        const s_point p = graph->point_at_parameter(HBReal(u));
        // The two outputs are read differently. The shifted graph is asked at the mapped x, so u =
        // 1.5 is looked up at 4.5 and must give 1.25; the turned curve is asked at u itself.
        const s_point q = transform::ApplyToPoint(c.map(c.translation), p);
        ExpectNear(shifted->point_at_parameter(q.x), q);
        ExpectNear(turned->point_at_parameter(HBReal(u)),
                   transform::ApplyToPoint(c.map(c.rotation), p));
    }
    // Solved back from the translated graph through the inverse.
    HBGObject back(new SymGFunction(&c.solver, c.x, c.x));
    // The input is the graph written by the first step, so translate must have been evaluated
    // before this one.
    SymConstructTransformationImage inverse(&c.solver, c.translation.get(), shifted.get(),
                                            back.get(), 1);
    inverse.evaluate();
    // Forward and back again must give the first parabola: x = 1 goes to 4 on the shifted graph
    // and returns to the point (1, 1).
    for (const double u : {-0.5, 1.0}) {
        ExpectNear(back->point_at_parameter(HBReal(u)), graph->point_at_parameter(HBReal(u)));
    }
}

TEST(CurveImages, CurvesMeetTheirOwnVisitorOperations) {
    Curves c;
    // Every operation writes its own word, so the log shows which one was called and in what
    // order.
    struct Seen : SymCurveVisitor {
        std::string log;
        void visit(gobject&) override { log += "plain "; }
        void visit_parametric_curve(gobject&) override { log += "curve "; }
        void visit_locus(gobject&) override { log += "locus "; }
        void visit_envelope(gobject&) override { log += "envelope "; }
        void visit_function_graph(gobject&) override { log += "graph "; }
    } seen;
    HBGObject curve(new SymGParametricCurve(&c.solver, c.t, c.t, c.t, HBReal(0.0), HBReal(1.0)));
    HBGObject graph(new SymGFunction(&c.solver, c.x * c.x, c.x));
    curve->accept(seen);
    graph->accept(seen);
    // The absence of "plain" shows that neither object also passed through the general visit.
    EXPECT_EQ(seen.log, "curve graph ");

    // This visitor knows nothing of curves. The same accept call must then fall back to visit, and
    // do so exactly once.
    struct Plain : gobjectVisitor {
        int n = 0;
        void visit(gobject&) override { ++n; }
    } plain;
    graph->accept(plain);
    EXPECT_EQ(plain.n, 1);
}

}  // namespace test_curve_images
}  // namespace qb

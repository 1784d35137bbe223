// The applet model: what the add operations put in the lists (shared points once,
// polygons over their live vertices, loci after their traced point, sampled over the
// whole range), the broadcasts in insertion order, the controls' captions and names,
// and the empty model.

#include <gtest/gtest.h>

#include <string>

#include "engine/codegen/applet_model.h"
#include "engine/codegen/code_generator.h"
#include "engine/codegen/sym_applet_geometry_objects.h"
#include "engine/codegen/tests/applet_test_support.h"

namespace qb {
namespace test_applet_model {

using namespace applet_test;
using namespace codegen_test;

// Points and segments take their numbers from one sequence, in insertion order. Adding AB lists A
// as JGOB0, B as JGOB1 and the segment as JGOB2. Adding BC finds B already listed, so C becomes
// JGOB3 and the second segment JGOB4. The point names below therefore jump from 1 to 3.
TEST(AppletModel, SharedPointsAreListedOnceBeforeTheirSegments) {
    FakeGraph graph;
    auto model = CreateAppletModel(graph);
    const gobject& a = graph.Point(Var(L"ax", 0), Var(L"ay", 0));
    const gobject& b = graph.Point(Var(L"bx", 1), Var(L"by", 0));
    const gobject& c = graph.Point(Var(L"cx", 0), Var(L"cy", 1));
    model->AddSegment(graph.Segment(a, b));
    model->AddSegment(graph.Segment(b, c));
    // Found by its source, whatever the caption: the first add's point (uncaptioned).
    JavaGeometryPoint& again = model->AddPoint(b, L"B");
    // The name shows that the existing entry came back, since a new one would have been JGOB5. The
    // caption passed with the repeated add is dropped, so a caption has to come with the first add
    // of a point.
    EXPECT_EQ(again.Name(), L"JGOB1");
    EXPECT_FALSE(again.HasCaption());
    EXPECT_EQ(model->Geometry().Count(), 5);  // A, B, AB, C, BC
    std::wstring drawing;
    model->WriteDrawing(L"g", drawing);
    // Drawing follows the list, which keeps both ends ahead of the segment that uses them. A
    // segment draws with the coordinates of its end points and has no fields of its own.
    EXPECT_EQ(
        drawing,
        L"g.setColor(new Color(0,0,0));\r\nDrawCircle(g , JGOB0X , JGOB0Y , 0.000000 , 1,1);\r\n"
        L"g.setColor(new Color(0,0,0));\r\nDrawCircle(g , JGOB1X , JGOB1Y , 0.000000 , 1,1);\r\n"
        L"g.setColor(new Color(0,0,0));\r\nDrawLine(g , JGOB0X , JGOB0Y , JGOB1X , JGOB1Y,1 );\r\n"
        L"g.setColor(new Color(0,0,0));\r\nDrawCircle(g , JGOB3X , JGOB3Y , 0.000000 , 1,1);\r\n"
        L"g.setColor(new Color(0,0,0));\r\nDrawLine(g , JGOB1X , JGOB1Y , JGOB3X , JGOB3Y,1 "
        L");\r\n");
    SymScalarList collected;
    model->CollectExpressions(collected);
    EXPECT_EQ(JavaNames(collected), L"JGOB0X JGOB0Y JGOB1X JGOB1Y JGOB3X JGOB3Y ");
}

TEST(AppletModel, PolygonsTakeTheirLiveVerticesOnly) {
    FakeGraph graph;
    auto model = CreateAppletModel(graph);
    const gobject& a = graph.Point(Var(L"ax", 0), Var(L"ay", 0));
    const gobject& b = graph.Point(Var(L"bx", 1), Var(L"by", 0));
    const gobject& gone = graph.Point(Var(L"gx", 5), Var(L"gy", 5));
    const gobject& c = graph.Point(Var(L"cx", 0), Var(L"cy", 1));
    // With B listed first as JGOB0, the polygon has to look its vertices up and cannot number them
    // by their position.
    model->AddPoint(b, L"");
    // The flag true leaves a vertex out: it gets neither a place nor a number. A becomes JGOB1, B
    // is found as JGOB0 and C becomes JGOB2, yet the outline still runs A, B, C, which reads 1, 0,
    // 2 in the expected text.
    model->AddPolygon(graph.Polygon({{&a, false}, {&gone, true}, {&b, false}, {&c, false}}));
    EXPECT_EQ(model->Geometry().Count(), 4);  // B, A, C, the polygon: n places at most
    std::wstring primitives;
    model->WriteGraphicsPrimitives(primitives);
    EXPECT_EQ(primitives,
              L"RGBColor[0/255,0/255,0/255],\r\nPoint[{JGOB0X , JGOB0Y}],\r\n"
              L"RGBColor[0/255,0/255,0/255],\r\nPoint[{JGOB1X , JGOB1Y}],\r\n"
              L"RGBColor[0/255,0/255,0/255],\r\nPoint[{JGOB2X , JGOB2Y}],\r\n"
              L"RGBColor[0/255,0/255,0/255],\r\n"
              L"Polygon[{{JGOB1X,JGOB1Y},{JGOB0X,JGOB0Y},{JGOB2X,JGOB2Y}}]\r\n");
}

TEST(AppletModel, LocusSamplesTheWholeRangeAfterItsTracedPoint) {
    FakeGraph graph;
    auto model = CreateAppletModel(graph);
    const SymScalar u = Var(L"u", 0.25);
    // The traced point (u, u*u) becomes JGOB0 and the locus JGOB1. The point must be in the model
    // because the generated loop copies JGOB0X and JGOB0Y after it has called GeometryRecalc.
    model->AddLocus(graph.Curve(u, Product({u, u}), u, HBReal(0.0), HBReal(1.0)));
    ASSERT_EQ(model->Geometry().Count(), 2);
    std::wstring computation;
    model->WriteComputation(computation);
    // 50 samples from 0 to 1 inclusive: the step is 1/49.
    EXPECT_EQ(computation,
              L"double JGOB1__temp = u;\r\nu = 0;\r\n"
              L"for ( int JGOB1__i = 0 ;JGOB1__i <  50;JGOB1__i++)\r\n{\r\nGeometryRecalc();\r\n"
              L"JGOB1X[JGOB1__i] = JGOB0X;\r\nJGOB1Y[JGOB1__i] = JGOB0Y;\r\n"
              L"u+=0.0204081632653061;\r\n}\r\nu = JGOB1__temp;\r\n");
    std::wstring show;
    model->WriteShowArguments(show);
    EXPECT_EQ(show, L",ParametricPlot[JGOB1F[JGOB1T],{JGOB1T,0,1}]\r\n");
    // A range that is not finite has no samples to start from.
    EXPECT_THROW(
        model->AddLocus(graph.Curve(u, u, u, HBReal(0.0), HBReal(HBReal::Kind::PlusInfinity))),
        std::invalid_argument);
    // The rejected call must not leave its traced point behind, so the count stays at the two
    // objects of the first locus.
    EXPECT_EQ(model->Geometry().Count(), 2);
}

TEST(AppletModel, LinesAndCirclesNameTheirCoefficients) {
    ExportFigure figure;
    SymScalarList collected;
    figure.model->CollectExpressions(collected);
    // A circle contributes X, Y and R, a line A, B and C. The numbers 2, 4, 5 and 9 are absent
    // because those objects add nothing to this list; the locus JGOB9 has arrays instead.
    EXPECT_EQ(JavaNames(collected),
              L"JGOB0X JGOB0Y JGOB1X JGOB1Y JGOB3X JGOB3Y JGOB6X JGOB6Y JGOB6R JGOB7A JGOB7B "
              L"JGOB7C JGOB8X JGOB8Y ");
    std::wstring bounds;
    figure.model->WriteBoundsExtension(L"BB", bounds);
    EXPECT_NE(bounds.find(L"BB.Extend(JGOB6X - JGOB6R , JGOB6Y - JGOB6R);\r\n"),
              std::wstring::npos);
    // The locus extends the box by its 50 stored samples, using the index i that the generated
    // ResetBounds declares.
    EXPECT_NE(bounds.find(L"for (i = 0;i<50;i++) BB.Extend(JGOB9X[i],JGOB9Y[i]);\r\n"),
              std::wstring::npos);
}

TEST(AppletModel, ControlsKeepTheirOrderCaptionsAndNames) {
    ExportFigure figure;
    const UIElementList& inputs = figure.model->Inputs();
    ASSERT_EQ(inputs.Count(), 4);
    EXPECT_EQ(inputs.At(0).Caption(), L"ax");  // a handle keeps the Java text of x
    EXPECT_EQ(inputs.At(1).Caption(), L"time");
    EXPECT_EQ(inputs.At(2).ElementName(), L"UIs");
    const UIElementList& outputs = figure.model->Outputs();
    ASSERT_EQ(outputs.Count(), 3);
    EXPECT_EQ(outputs.At(0).ElementName(), L"UIOUTLength_u0020AB");
    // The input at index 2 and this output both show s. Both become fields of one applet class, so
    // the output's prefix UIOUT keeps them apart.
    EXPECT_EQ(outputs.At(1).ElementName(), L"UIOUTs");
    SymScalarList shown;
    figure.model->CollectOutputExpressions(shown);
    EXPECT_EQ(JavaNames(shown), L"Length_u0020AB s k2 ");
    std::wstring increments;
    figure.model->WriteIncrements(L"UICanvas", increments);
    // The slider is the one control here that writes an increment. For the ends 0 and 10 the step
    // is 10 / 40 = 0.25.
    EXPECT_EQ(increments,
              L"UICanvas.t += direction *0.25;\r\nif (UICanvas.t > 9.75 ) direction = -1;\r\n"
              L"if (UICanvas.t < 0.25 ) direction = 1;\r\n");
}

TEST(AppletModel, EmptyModelWritesNothingAndGeometryModelsIgnoreBounds) {
    FakeGraph graph;
    auto model = CreateAppletModel(graph);
    EXPECT_FALSE(model->HasContent());
    std::wstring out;
    model->WriteCanvasFields(out);
    model->WriteComputation(out);
    model->WriteDrawing(L"g", out);
    model->WriteBoundsExtension(L"BB", out);
    model->WriteGraphicsPrimitives(out);
    model->WriteShowArguments(out);
    model->WriteIncrements(L"UICanvas", out);
    // One string collects the text of seven writers, so a stray comma or line break from any of
    // them shows here.
    EXPECT_EQ(out, L"");
    s_region region;
    region.left = HBReal(-1.0);
    model->SetBounds(region);
    // The model made by CreateAppletModel drops the region, whereas the plain AppletModel below
    // records it, even with one side given.
    EXPECT_FALSE(model->BoundsSet());
    AppletModel plain;
    plain.SetBounds(region);
    EXPECT_TRUE(plain.BoundsSet());
    plain.AddTextInput(Var(L"a", 1), L"a");
    // A control counts as content without any geometry.
    EXPECT_TRUE(plain.HasContent());
}

TEST(AppletModel, AGraphObjectWithoutThatValueIsAClearError) {
    FakeGraph graph;
    auto model = CreateAppletModel(graph);
    const gobject& line = graph.Line(SymScalar(1), SymScalar(0), SymScalar(0));
    EXPECT_THROW(model->AddPoint(line, L""), std::invalid_argument);
    EXPECT_THROW(model->AddCircle(line), std::invalid_argument);
    // Neither failed add leaves a half-built entry in the list.
    EXPECT_EQ(model->Geometry().Count(), 0);
}

}  // namespace test_applet_model
}  // namespace qb

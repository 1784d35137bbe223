// Applet geometry objects of a small recorded figure: points A (free, with a hostile
// caption) and B, the segment AB, the triangle ABC, the circle about A through B, the
// line AB and the locus of the midpoint of B and a point P running on the circle. Each
// object's fragments of the Java applet and of the Mathematica module, byte for byte.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/codegen/applet_geometry_objects.h"
#include "engine/codegen/c_code_generators.h"
#include "engine/codegen/sym_applet_geometry_objects.h"
#include "engine/codegen/tests/codegen_test_support.h"
#include "engine/expr/nodes/difference_rvalue.h"
#include "engine/expr/nodes/function_rvalue.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/geometry/sym_vector.h"

namespace qb {
namespace test_applet_geometry_objects {

using namespace codegen_test;

// Fills one object list with points, a segment, a polygon, a circle, a line and a locus, then
// compares the text its writers produce with literals. An object's place in the list gives its
// JGOB number, and the other fragments refer to it by that name, so inserting or reordering
// objects changes nearly every expected string. Drawing and bounds text only read the JGOB fields;
// the expressions collected from the same list go through the applet code generator to become the
// GeometryRecalc procedure that assigns them. The locus links the two, since its sampling loop
// calls GeometryRecalc for each sample. The last test builds a list of its own.
SymScalar Minus(const SymScalar& a, const SymScalar& b) {
    return SymScalar(new DifferenceRValue(a, b));
}

// gtest builds a fresh fixture for each TEST_F, so a source set on a point in one test is not seen
// by another.
class RecordedFigure : public ::testing::Test {
  protected:
    void SetUp() override {
        const SymScalar ax = Var(L"ax", 0.0), ay = Var(L"ay", 0.0);
        const SymScalar bx = Var(L"bx", 3.0), by = Var(L"by", 4.0);
        const SymScalar t = Var(L"t", 0.0);
        // With the values above this is sqrt(3*3 + 4*4) = 5. The circle and the traced point share
        // this expression; it has no name of its own, so generated code spells it out in full.
        const SymScalar radius = Sqrt(Sum(
            {Product({Minus(bx, ax), Minus(bx, ax)}), Product({Minus(by, ay), Minus(by, ay)})}));
        auto a = std::make_unique<SymScalarJavaGeometryPoint>(ax, ay);
        // Holds a quote, a backslash, a line break and a comment opener, the characters that could
        // end or break a string literal in the output. Java text shows the line break as \012,
        // Mathematica text as \n.
        a->SetCaption(L"A\" ); evil(\"\\\n/*");
        a->SetColor(255, 0, 0);
        // A component of -1 falls back to the point's own colour: with 255,0,0 set above, the
        // caption is drawn in 255,128,0.
        a->SetCaptionColor(-1, 128, -1);
        a->SetSize(HBReal(2.5));
        // The list takes over the object, so the fixture keeps only a borrowed pointer. The cast
        // is unchecked and relies on the object just appended being a point.
        pointA = static_cast<JavaGeometryPoint*>(&objects.Append(std::move(a)));
        pointB = static_cast<JavaGeometryPoint*>(
            &objects.Append(std::make_unique<SymScalarJavaGeometryPoint>(bx, by)));
        auto c = std::make_unique<SymScalarJavaGeometryPoint>(ax, by);
        pointC = static_cast<JavaGeometryPoint*>(&objects.Append(std::move(c)));
        objects.Append(std::make_unique<JavaGeometrySegment>(*pointA, *pointB));
        auto triangle = std::make_unique<JavaGeometryPolygon>(3);
        // The polygon is made with three slots, and indices 0 to 2 fill each of them, in drawing
        // order.
        triangle->SetVertex(0, pointA);
        triangle->SetVertex(1, pointB);
        triangle->SetVertex(2, pointC);
        triangle->SetFilled(false);
        objects.Append(std::move(triangle));
        auto circle = std::make_unique<SymScalarJavaGeometryCircle>(ax, ay, radius);
        // Appears as the 0 in the closing "0,2" of the circle's DrawCircle call; the line width is
        // the 2.
        circle->SetFilled(false);
        circle->SetLineWidth(2);
        objects.Append(std::move(circle));
        // Coefficients of a x + b y + c = 0. Here they are -4, 3 and 0, and B = (3, 4) satisfies
        // them: -12 + 12 = 0.
        objects.Append(std::make_unique<SymScalarJavaGeometryInfiniteLine>(
            Minus(ay, by), Minus(bx, ax), Minus(Product({ax, by}), Product({bx, ay}))));
        // P = A + r (cos t, sin t); the midpoint M of B and P is traced.
        const SymScalar half(new RVRational(1, 2));
        // At t = 0, P is (5, 0) and M is (4, 2).
        auto m = std::make_unique<SymScalarJavaGeometryPoint>(
            Product({half, Sum({bx, ax, Product({radius, Cos(t, false)})})}),
            Product({half, Sum({by, ay, Product({radius, Sin(t, false)})})}));
        traced = static_cast<JavaGeometryPoint*>(&objects.Append(std::move(m)));
        // Start 0, step 0.5 and 5 samples, so t takes 0, 0.5, 1, 1.5 and 2. The locus refers to
        // the traced point, which must therefore exist first.
        objects.Append(std::make_unique<SymScalarJavaGeometryLocus>(*traced, t, L"t", HBReal(0.0),
                                                                    HBReal(0.5), 5));
    }

    // Owns the objects that the pointers below refer to.
    JavaGeometryObjectList objects;
    JavaGeometryPoint* pointA = nullptr;
    JavaGeometryPoint* pointB = nullptr;
    JavaGeometryPoint* pointC = nullptr;
    JavaGeometryPoint* traced = nullptr;
};

TEST_F(RecordedFigure, ObjectsAreNamedInOrderAndFoundBySource) {
    EXPECT_EQ(objects.Count(), 9);
    EXPECT_EQ(pointA->Name(), L"JGOB0");
    EXPECT_EQ(pointC->XName(), L"JGOB2X");
    EXPECT_EQ(traced->Name(), L"JGOB7");
    EXPECT_EQ(objects.FindBySource(nullptr), pointA);  // no source set yet: the first
    int sourceToken = 0;
    // Only the address matters: the int is never a real graph object, so nothing may read through
    // this pointer.
    const auto* source = reinterpret_cast<const gobject*>(&sourceToken);
    pointB->SetSource(source);
    EXPECT_EQ(objects.FindBySource(source), pointB);
    // An address that was never set as a source gives null, not the first object.
    EXPECT_EQ(objects.FindBySource(reinterpret_cast<const gobject*>(&objects)), nullptr);
}

// Each object sets its colour before drawing. A sets it twice, because its caption is drawn first
// in a different colour. The polygon declares its vertex arrays inside the drawing code, while the
// locus draws from arrays declared as canvas fields.
TEST_F(RecordedFigure, JavaDrawing) {
    std::wstring out;
    objects.WriteJavaDrawing(L"g", out);
    EXPECT_EQ(out,
              L"g.setColor(new Color(255,128,0));\r\n"
              L"DrawString(g , JGOB0X , JGOB0Y , \"A\\\" ); evil(\\\"\\\\\\012/*\");\r\n"
              L"g.setColor(new Color(255,0,0));\r\n"
              L"DrawCircle(g , JGOB0X , JGOB0Y , 2.500000 , 1,1);\r\n"
              L"g.setColor(new Color(0,0,0));\r\n"
              L"DrawCircle(g , JGOB1X , JGOB1Y , 0.000000 , 1,1);\r\n"
              L"g.setColor(new Color(0,0,0));\r\n"
              L"DrawCircle(g , JGOB2X , JGOB2Y , 0.000000 , 1,1);\r\n"
              L"g.setColor(new Color(0,0,0));\r\n"
              L"DrawLine(g , JGOB0X , JGOB0Y , JGOB1X , JGOB1Y,1 );\r\n"
              L"g.setColor(new Color(0,0,0));\r\n"
              L"double[] JGOB4X = new double[3];\r\n"
              L"double[] JGOB4Y = new double[3];\r\n"
              L"JGOB4X[0] = JGOB0X;\r\n"
              L"JGOB4Y[0] = JGOB0Y;\r\n"
              L"JGOB4X[1] = JGOB1X;\r\n"
              L"JGOB4Y[1] = JGOB1Y;\r\n"
              L"JGOB4X[2] = JGOB2X;\r\n"
              L"JGOB4Y[2] = JGOB2Y;\r\n"
              L"DrawPolygon(g , JGOB4X , JGOB4Y , 3 , 0 );\r\n"
              L"g.setColor(new Color(0,0,0));\r\n"
              L"DrawCircle(g , JGOB5X , JGOB5Y , JGOB5R , 0,2);\r\n"
              L"g.setColor(new Color(0,0,0));\r\n"
              L"DrawInfiniteLine(g , JGOB6A , JGOB6B , JGOB6C );\r\n"
              L"g.setColor(new Color(0,0,0));\r\n"
              L"DrawCircle(g , JGOB7X , JGOB7Y , 0.000000 , 1,1);\r\n"
              L"g.setColor(new Color(0,0,0));\r\n"
              L"DrawPolyLine(g,JGOB8X,JGOB8Y,5);\r\n");
}

TEST_F(RecordedFigure, BoundsFieldsAndLocusSampling) {
    std::wstring bounds;
    // The segment, polygon and infinite line (JGOB3, 4 and 6) add nothing. The circle adds two
    // opposite corners of its bounding square. The locus loop uses an i that the surrounding code
    // has to declare.
    objects.WriteBoundsExtension(L"box", bounds);
    EXPECT_EQ(bounds,
              L"box.Extend(JGOB0X , JGOB0Y);\r\n"
              L"box.Extend(JGOB1X , JGOB1Y);\r\n"
              L"box.Extend(JGOB2X , JGOB2Y);\r\n"
              L"box.Extend(JGOB5X - JGOB5R , JGOB5Y - JGOB5R);\r\n"
              L"box.Extend(JGOB5X + JGOB5R , JGOB5Y + JGOB5R);\r\n"
              L"box.Extend(JGOB7X , JGOB7Y);\r\n"
              L"for (i = 0;i<5;i++) box.Extend(JGOB8X[i],JGOB8Y[i]);\r\n");
    std::wstring fields;
    objects.WriteCanvasFields(fields);
    EXPECT_EQ(fields, L"double[] JGOB8X = new double[5];\r\ndouble[] JGOB8Y = new double[5];\r\n");
    std::wstring computation;
    // The loop steps the real variable t, so its value is saved first and put back last; otherwise
    // t would stay at 2.5. GeometryRecalc must run before JGOB7X and JGOB7Y are read, or the
    // sample would belong to the previous t.
    objects.WriteComputation(computation);
    EXPECT_EQ(computation,
              L"double JGOB8__temp = t;\r\n"
              L"t = 0;\r\n"
              L"for ( int JGOB8__i = 0 ;JGOB8__i <  5;JGOB8__i++)\r\n"
              L"{\r\n"
              L"GeometryRecalc();\r\n"
              L"JGOB8X[JGOB8__i] = JGOB7X;\r\n"
              L"JGOB8Y[JGOB8__i] = JGOB7Y;\r\n"
              L"t+=0.5;\r\n"
              L"}\r\n"
              L"t = JGOB8__temp;\r\n");
}

// Colour components are written over 255 because RGBColor expects values from 0 to 1. The
// captioned point A becomes a Text, the others a Point.
TEST_F(RecordedFigure, MathematicaPrimitivesAndPlot) {
    std::wstring primitives;
    objects.WriteGraphicsPrimitive(primitives);
    EXPECT_EQ(primitives,
              L"RGBColor[255/255,0/255,0/255],\r\n"
              L"Text[\"A\\\" ); evil(\\\"\\\\\\n/*\" , {JGOB0X,JGOB0Y},{1,1}],\r\n"
              L"RGBColor[0/255,0/255,0/255],\r\n"
              L"Point[{JGOB1X , JGOB1Y}],\r\n"
              L"RGBColor[0/255,0/255,0/255],\r\n"
              L"Point[{JGOB2X , JGOB2Y}],\r\n"
              L"RGBColor[0/255,0/255,0/255],\r\n"
              L"Line[{{JGOB0X , JGOB0Y},{JGOB1X , JGOB1Y }}],\r\n"
              L"RGBColor[0/255,0/255,0/255],\r\n"
              L"Polygon[{{JGOB0X,JGOB0Y},{JGOB1X,JGOB1Y},{JGOB2X,JGOB2Y}}],\r\n"
              L"RGBColor[0/255,0/255,0/255],\r\n"
              L"Circle[{JGOB5X,JGOB5Y},JGOB5R],\r\n"
              L"RGBColor[0/255,0/255,0/255],\r\n"
              L"Red,\r\n"
              L"RGBColor[0/255,0/255,0/255],\r\n"
              L"Point[{JGOB7X , JGOB7Y}],\r\n");  // the locus writes no primitive
    std::wstring show;
    objects.WriteShowArguments(show);
    // The upper limit is the last sample, 0 + 4 * 0.5 = 2, not start plus 5 steps.
    EXPECT_EQ(show, L",ParametricPlot[JGOB8F[JGOB8T],{JGOB8T,0,2}]\r\n");
    std::wstring variables;
    objects.WriteModuleVariables(variables);
    EXPECT_EQ(variables, L",JGOB8T,JGOB8F\r\n");
    std::wstring bindings;
    objects.WriteModuleBindings(bindings);
    // Only the first 16 and last 8 characters are pinned; the function body between them is not
    // compared.
    EXPECT_EQ(bindings.substr(0, 16), L"JGOB8F[t_] := \r\n");
    EXPECT_EQ(bindings.substr(bindings.size() - 8), L"    ]\r\n;");
}

TEST_F(RecordedFigure, NamedValuesFeedTheRecalculation) {
    SymScalarList values;
    // Values come in list order. The segment, polygon and locus (JGOB3, 4 and 8) contribute none,
    // as they are drawn from other objects' fields.
    objects.CollectExpressions(values);
    std::wstring names;
    for (const SymScalar& v : ListElements(values)) names += v->ToJava() + L" ";
    EXPECT_EQ(names,
              L"JGOB0X JGOB0Y JGOB1X JGOB1Y JGOB2X JGOB2Y JGOB5X JGOB5Y JGOB5R JGOB6A "
              L"JGOB6B JGOB6C JGOB7X JGOB7Y ");
    std::wstring recalc;
    JavaAppletCodeGenerator().WriteProcedure(L"GeometryRecalc", values, recalc);
    // 70 is the exact length of the expected opening, so the two must change together.
    EXPECT_EQ(recalc.substr(0, 70),
              L"void GeometryRecalc(\r\n){\r\n    JGOB0X = ax;\r\n    JGOB0Y = ay;\r\n    JGOB");
    EXPECT_NE(
        recalc.find(L"    JGOB5R = "
                    L"Math.pow(((((bx)-(ax))*((bx)-(ax)))+(((by)-(ay))*((by)-(ay)))),0.5);\r\n"),
        std::wstring::npos);
    EXPECT_NE(recalc.find(L"    JGOB6C = (((ax*by))-((bx*ay)));\r\n"), std::wstring::npos);
}

TEST(AppletObjects, LocusWithoutSymbolicPositionWritesOnlyTheHeadLine) {
    JavaGeometryObjectList objects;
    auto& plain =
        static_cast<JavaGeometryPoint&>(objects.Append(std::make_unique<JavaGeometryPoint>()));
    // The traced point has no expressions for its position, so there is no body to write after the
    // head. The locus is second in the list, hence JGOB1F, and its parameter name s gives s_.
    objects.Append(std::make_unique<SymScalarJavaGeometryLocus>(plain, Var(L"s", 0.0), L"s",
                                                                HBReal(1.0), HBReal(0.25), 3));
    std::wstring bindings;
    objects.WriteModuleBindings(bindings);
    EXPECT_EQ(bindings, L"JGOB1F[s_] := \r\n");
    SymVector vector(SymScalar(0), SymScalar(0), false);
    // With no sources set, the lookup returns the first object, the plain point, so this checks
    // that a point does not answer as a symbolic locus.
    EXPECT_EQ(objects.FindBySource(nullptr)->AsSymbolicLocus(vector), nullptr);
}

}  // namespace test_applet_geometry_objects
}  // namespace qb

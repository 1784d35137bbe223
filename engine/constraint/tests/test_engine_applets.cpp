// The engine's interactive export: a figure of real graph vertices (two points, the
// segment between them, a circle) read through the engine's reader into a model, and the
// Java and Mathematica texts the engine writes of it; the reader's refusals.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/codegen/applet_model.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/engine_applet_reader.h"
#include "engine/expr/algebra_exception.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"

namespace qb {
namespace test_engine_applets {

SymScalar Var(const wchar_t* name, double value) {
    return SymScalar(std::wstring(name), HBReal(value));
}

// A point vertex whose symbolic part holds an exact position.
class ExactPoint : public gpoint {
  public:
    ExactPoint(const SymScalar& x, const SymScalar& y)
        : gpoint(s_point(x.Value().GetValue(), y.Value().GetValue())),
          part_(nullptr, kSymValuePoint) {
        part_.set_point(SymPoint(x, y));
    }
    SymBasicGeomObj* symbolic_part() override { return &part_; }

  private:
    SymBasicGeomObj part_;
};

// A circle vertex whose symbolic part holds an exact circle.
class ExactCircle : public gbasic_circle {
  public:
    ExactCircle(const SymScalar& cx, const SymScalar& cy, const SymScalar& r)
        : part_(nullptr, kSymValueCircle) {
        part_.set_circle(SymCircle(cx, cy, r));
    }
    SymBasicGeomObj* symbolic_part() override { return &part_; }

  private:
    SymBasicGeomObj part_;
};

// A, B and the segment AB, and the circle about (cx, 0) of radius r, all in the engine.
class EngineFigure : public ::testing::Test {
  protected:
    void SetUp() override {
        for (gobject* o : {a.get(), b.get(), segment.get(), circle.get()}) {
            ASSERT_TRUE(engine.AddObject(o));
        }
    }

    SymScalar ax = Var(L"ax", 1), ay = Var(L"ay", 2), bx = Var(L"bx", 4), by = Var(L"by", 2);
    SymScalar cx = Var(L"cx", 3), r = Var(L"r", 1.5);
    constraint_engine engine;
    HBGObject a{new ExactPoint(ax, ay)};
    HBGObject b{new ExactPoint(bx, by)};
    HBGObject segment{new gsegment(a.get(), b.get())};
    HBGObject circle{new ExactCircle(cx, SymScalar(0), r)};
};

TEST_F(EngineFigure, ModelOfPointsSegmentAndCircle) {
    std::unique_ptr<GeometryAppletModel> model = engine.CreateAppletModel();
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->HasContent());
    model->AddPoint(*a, L"A");
    model->AddSegment(*segment);
    model->AddCircle(*circle);
    model->AddSlider(r, HBReal(0.0), HBReal(3.0), L"radius");
    EXPECT_EQ(model->Geometry().Count(), 4);  // A, B, AB, the circle

    // The Java applet: classes named from the prefix, one field per variable, the
    // figure recomputed from the exact values the engine's objects hold.
    const std::wstring java = engine.GenerateJavaApplet(*model, L"Fig");
    for (const wchar_t* fragment : {
             L"public class Fig extends Applet",
             L"class FigCanvas extends RealCanvas",
             L"public double cx = 3;\r\npublic double r = 1.5;\r\n",
             L"DrawLine(FigGraphics , JGOB0X , JGOB0Y , JGOB1X , JGOB1Y,1 );\r\n",
             L"DrawCircle(FigGraphics , JGOB3X , JGOB3Y , JGOB3R , 1,1);\r\n",
             L"void GeometryRecalc(\r\n){\r\n    JGOB0X = ax;\r\n    JGOB0Y = ay;\r\n"
             L"    JGOB1X = bx;\r\n    JGOB1Y = by;\r\n    JGOB3X = cx;\r\n    JGOB3Y = 0;\r\n"
             L"    JGOB3R = r;\r\n}\r\n",
         }) {
        EXPECT_NE(java.find(fragment), std::wstring::npos) << fragment;
    }

    // The Mathematica module, byte for byte; the prefixed form is the same module (the
    // prefix names only the writer's classes, which the module does not mention).
    EXPECT_EQ(engine.DynamicModuleTextPrefixed(*model, L"Fig"), engine.DynamicModuleText(*model));
    EXPECT_EQ(engine.DynamicModuleText(*model),
              L"Panel@DynamicModule[ {\r\n"
              L"ax=1, ay=2, bx=4, by=2, cx=3, r=1.5, JGOB0X, JGOB0Y, JGOB1X, JGOB1Y, JGOB3X, "
              L"JGOB3Y, JGOB3R},    JGOB0X =Dynamic@ ax;\r\n"
              L"    JGOB0Y =Dynamic@ ay;\r\n"
              L"    JGOB1X =Dynamic@ bx;\r\n"
              L"    JGOB1Y =Dynamic@ by;\r\n"
              L"    JGOB3X =Dynamic@ cx;\r\n"
              L"    JGOB3Y =Dynamic@ 0;\r\n"
              L"    JGOB3R =Dynamic@ r;\r\n"
              L"Column@{\r\n"
              L"Row[{Text[\"radius \"],Slider[Dynamic[r],{0,3}]}]\r\n"
              L",Dynamic@Show[Graphics[{\r\n"
              L"RGBColor[0/255,0/255,0/255],\r\n"
              L"Text[\"A\" , {JGOB0X,JGOB0Y},{1,1}],\r\n"
              L"RGBColor[0/255,0/255,0/255],\r\n"
              L"Point[{JGOB1X , JGOB1Y}],\r\n"
              L"RGBColor[0/255,0/255,0/255],\r\n"
              L"Line[{{JGOB0X , JGOB0Y},{JGOB1X , JGOB1Y }}],\r\n"
              L"RGBColor[0/255,0/255,0/255],\r\n"
              L"Disk[{JGOB3X,JGOB3Y},JGOB3R]\r\n"
              L"}]]}]");
}

TEST_F(EngineFigure, AnEmptyModelHasNoPrefixedModuleButAPlainOne) {
    std::unique_ptr<GeometryAppletModel> model = engine.CreateAppletModel();
    EXPECT_EQ(engine.DynamicModuleTextPrefixed(*model, L"Fig"), L"");
    EXPECT_EQ(engine.DynamicModuleText(*model).substr(0, 22), L"Panel@DynamicModule[ {");
    // A control alone is content: the prefixed form is then the Mathematica module.
    model->AddTextInput(r, L"r");
    const std::wstring prefixed = engine.DynamicModuleTextPrefixed(*model, L"Fig");
    EXPECT_EQ(prefixed.substr(0, 22), L"Panel@DynamicModule[ {");
    EXPECT_EQ(prefixed, engine.DynamicModuleText(*model));
}

TEST_F(EngineFigure, TheReaderRefusesWhatAnObjectDoesNotHold) {
    const EngineAppletReader& reader = EngineAppletReader::Instance();
    EXPECT_EQ(reader.SymbolicCircle(*circle).Radius().Value().GetValue(), 1.5);
    EXPECT_EQ(reader.SymbolicPosition(*circle).X().Value().GetValue(), 3.0);  // the centre
    const AppletSegmentEnds ends = reader.SegmentEnds(*segment);
    EXPECT_EQ(ends.first, a.get());
    EXPECT_EQ(ends.second, b.get());

    EXPECT_THROW(reader.SymbolicLine(*a), std::invalid_argument);            // a point
    EXPECT_THROW(reader.SymbolicCircle(*a), std::invalid_argument);          // a point
    EXPECT_THROW(reader.SymbolicPosition(*segment), std::invalid_argument);  // no exact part
    EXPECT_THROW(reader.SegmentEnds(*circle), std::invalid_argument);
    EXPECT_THROW(reader.PolygonVertices(*a), std::invalid_argument);
    EXPECT_THROW(reader.CurveTrace(*circle), std::invalid_argument);
    // The model passes the refusal on and adds nothing.
    std::unique_ptr<GeometryAppletModel> model = engine.CreateAppletModel();
    EXPECT_THROW(model->AddInfiniteLine(*a), std::invalid_argument);
    EXPECT_EQ(model->Geometry().Count(), 0);
}

}  // namespace test_engine_applets
}  // namespace qb

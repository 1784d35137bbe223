// Implicit and parametric equations of lines, segments, circles and conics, from their
// exact values and from their numbers, vanish at points of the objects; the angle measure
// is exact where the angle engine fixes it and follows the symbolic values otherwise.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/algebra/staged_simplification.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/geometry/sym_circle.h"
#include "engine/geometry/sym_ellipse.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_line.h"
#include "engine/geometry/tests/recording_variable_provider.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/gline.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/loci.h"
#include "engine/graph/regular_ngons.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"
#include "engine/graph/symbolic/sym_gcentral_conic.h"
#include "engine/graph/symbolic/sym_vertices.h"
#include "engine/graph/symbolic/symbolic_measures.h"
#include "engine/graph/transform_definition.h"
#include "engine/graph/transforms.h"

namespace qb {
namespace test_curve_equations {

using test_doubles::RecordingVariableProvider;

constexpr double kPi = 3.14159265358979323846;

// Builds a named symbol that also carries a number, so one expression can be compared by its text,
// where the name shows, and by its value.
SymScalar Var(const wchar_t* name, double value) { return SymScalar(name, HBReal(value)); }

// A line vertex with an exact value.
class ExactLine final : public gline {
  public:
    // The numbers in the base class and the exact line are stored independently, so the caller has
    // to pass matching ones when the test expects both to describe the same line.
    ExactLine(const s_line& at, const SymLine& exact) : gline(at), part_(nullptr, kSymValueLine) {
        part_.set_line(exact);
    }
    // Hands out the address of a member, so the pointer is good only as long as this vertex lives.
    SymBasicGeomObj* symbolic_part() override { return &part_; }

  private:
    SymBasicGeomObj part_;
};

// A circle vertex with an exact value.
class ExactCircle final : public gcircle {
  public:
    // The numeric circle comes from the two points and the exact one from its own argument.
    // Nothing compares them, which lets a test give the two different circles on purpose.
    ExactCircle(gobject* centre, gobject* through, const SymCircle& exact)
        : gcircle(centre, through), part_(nullptr, kSymValueCircle) {
        part_.set_circle(exact);
    }
    SymBasicGeomObj* symbolic_part() override { return &part_; }

  private:
    SymBasicGeomObj part_;
};

// The named variable of an expression (empty when absent).
SymScalar FindVariable(const SymScalar& f, const std::wstring& wanted) {
    // Matches by name text and returns the variable as it occurs in the expression, so that the
    // caller can substitute for that same variable.
    SymScalarList variables;
    f.DeepVarList(variables, false);
    SymScalarListIterator it(variables);
    for (const SymScalar* v = it.Next(); v != nullptr; v = it.Next()) {
        HBName name;
        if (SymScalar::VariableName(*v, &name) && name.GetText() == wanted) return *v;
    }
    return SymScalar();
}

// The left side minus the right side of an equation at (x, y).
double Residual(const SymScalar& equation, double x, double y) {
    // The equation must be a node with two operands. The result is not a distance: its size
    // depends on how the equation is scaled, and only zero means that the point is on the curve.
    const SymScalar difference = equation->Operand1() - equation->Operand2();
    std::vector<SymScalar> variables;
    std::vector<HBReal> values;
    for (auto [name, value] : {std::pair{L"X", x}, std::pair{L"Y", y}}) {
        const SymScalar v = FindVariable(difference, name);
        // An equation may lack a coordinate, as y = 2 lacks X, and then only the other one is
        // substituted. Coefficients such as a or p are not listed either, so they have to evaluate
        // to the numbers they carry.
        if (v.IsEmpty()) continue;
        variables.push_back(v);
        values.push_back(HBReal(value));
    }
    return difference.EvaluateAtMany(variables, values).GetValue();
}

// Evaluates one parametric coordinate at t. A coordinate that is constant, like y = 2 on a
// horizontal segment, contains no t and is read by its plain value.
double AtT(const SymScalar& f, double t) {
    const SymScalar variable = FindVariable(f, L"t");
    return variable.IsEmpty() ? f.Value().GetValue() : f.EvaluateAt(variable, HBReal(t)).GetValue();
}

// One row of the table of test curves. The object is not owned here; the fixture's kept handles
// hold it.
struct Curve {
    const char* name;
    gobject* object;
    std::function<s_point(double)> pointAt;  // seeded points of the object
    // The result that ParametricEquations is expected to return for this object.
    bool parametric;
};

class CurveEquations : public ::testing::Test {
  protected:
    // Namespaces and a variable provider are set before a test body asks the engine for equations.
    // The engine owns this provider; it is a different one from the member that serves the solver.
    CurveEquations() {
        engine_.SetupNamespaces();
        engine_.SetVariableProvider(std::make_unique<RecordingVariableProvider>());
    }
    template <class T>
    T* Keep(T* object) {
        // Stores a handle that holds the object until the fixture is destroyed, and returns the
        // pointer with its own type so that calls can be nested.
        kept_.emplace_back(object);
        return object;
    }
    std::vector<Curve> Curves() {
        std::vector<Curve> curves;
        // The line 0.6 x + 0.8 y - 2 = 0 with an exact normal and constant.
        const SymLine line(Var(L"a", 0.6), Var(L"b", 0.8), Var(L"c", -2), false);
        // The seed (1.2, 1.6) is on the line, as 0.72 + 1.28 - 2 = 0, and the step (0.8, -0.6) is
        // perpendicular to the normal, as 0.48 - 0.48 = 0, so each s gives a point of the line.
        curves.push_back({"line",
                          Keep(new ExactLine(s_line(HBReal(0.6), HBReal(0.8), HBReal(-2)), line)),
                          [](double s) { return s_point(1.2 + 0.8 * s, 1.6 - 0.6 * s); }, true});
        // The circle about (1, -2) of radius 3.
        gobject* centre = Keep(new gpoint(s_point(1, -2)));
        // This point is 3 away from the centre, so the numeric radius agrees with the exact value
        // r = 3.
        gobject* through = Keep(new gpoint(s_point(4, -2)));
        const SymCircle circle(Var(L"p", 1), Var(L"q", -2), Var(L"r", 3));
        curves.push_back(
            {"circle", Keep(new ExactCircle(centre, through, circle)),
             [](double s) { return s_point(1 + 3 * std::cos(s), -2 + 3 * std::sin(s)); }, true});
        // The ellipse x^2/4 + y^2/3 = 1 (foci (-1, 0) and (1, 0)).
        auto* ellipse = Keep(new SymGCentralConic(&solver_, Keep(new gpoint(s_point(-1, 0))),
                                                  Keep(new gpoint(s_point(1, 0))),
                                                  Keep(new gpoint(s_point(0, std::sqrt(3.0)))), 0));
        // Must describe the same ellipse as the three points. The point (0, sqrt 3) is 2 away from
        // either focus, so the distance sum is 4 and the long half axis is 2; the square of the
        // short one is 4 - 1 = 3, the number passed here.
        ellipse->set_symbolic_conic(
            SymEllipse(&solver_, SymVector(SymScalar(0), SymScalar(0), false),
                       SymVector(SymScalar(2), SymScalar(0), false), SymScalar(3), 0));
        curves.push_back(
            {"ellipse", ellipse,
             [](double s) { return s_point(2 * std::cos(s), std::sqrt(3.0) * std::sin(s)); },
             true});
        return curves;
    }

    // Declared before the solver because the solver is constructed from it; members are built in
    // declaration order.
    RecordingVariableProvider provider_;
    SymGeometricSolver solver_{provider_};
    constraint_engine engine_;

  private:
    // As the last member this is destroyed first, so the handles are released while the solver,
    // which the ellipse was given, still exists.
    std::vector<HBGObject> kept_;
};

TEST_F(CurveEquations, ImplicitAndParametricEquationsVanishOnTheCurves) {
    for (const Curve& curve : Curves()) {
        // The flag selects the source of the equations: exact values when true, the figure's
        // numbers when false. The curves are set up so that both describe the same points.
        for (bool symbolic : {true, false}) {
            SCOPED_TRACE(std::string(curve.name) + (symbolic ? " symbolic" : " numeric"));
            SymScalar equation;
            // A fatal check, because the residuals below read the operands of this equation.
            ASSERT_TRUE(engine_.ImplicitCurveEquation(curve.object, equation, 0, symbolic));
            SymScalar x;
            SymScalar y;
            ASSERT_EQ(engine_.ParametricEquations(curve.object, x, y, symbolic), curve.parametric);
            // The same s feeds two separate checks. The engine may parametrise a curve differently
            // from pointAt, so the two points are not compared with each other; each only has to
            // satisfy the implicit equation.
            for (double s : {-1.3, 0.0, 0.4, 2.5}) {
                const s_point p = curve.pointAt(s);
                EXPECT_NEAR(Residual(equation, p.x.GetValue(), p.y.GetValue()), 0, 1e-9) << s;
                // The parametric point at s lies on the curve too.
                const double px = AtT(x, s);
                const double py = AtT(y, s);
                EXPECT_NEAR(Residual(equation, px, py), 0, 1e-9) << s;
            }
        }
    }
}

TEST_F(CurveEquations, NumericEquationsUseTheFiguresNumbers) {
    // A circle with centre (0, 0) and radius 2 whatever its exact value says.
    gobject* centre = Keep(new gpoint(s_point(0, 0)));
    gobject* through = Keep(new gpoint(s_point(2, 0)));
    // The exact value is a circle about (5, 5) of radius 1, which shares no point with the numeric
    // one, so the equation shows which source was read.
    auto* circle =
        Keep(new ExactCircle(centre, through, SymCircle(Var(L"p", 5), Var(L"q", 5), Var(L"r", 1))));
    SymScalar equation;
    ASSERT_TRUE(engine_.ImplicitCurveEquation(circle, equation, 0, false));
    EXPECT_NEAR(Residual(equation, 0, 2), 0, 1e-12);
    // The point (5, 6) is on the exact circle but far from the numeric one: with x^2 + y^2 = 4 the
    // residual is 61 - 4 = 57. The bound of 1 leaves room for another scaling.
    EXPECT_GT(std::abs(Residual(equation, 5, 6)), 1);

    // A segment from (1, 2) along the x axis: x = 1 + t or 1 - t, y = 2.
    auto* segment =
        Keep(new gsegment(Keep(new gpoint(s_point(1, 2))), Keep(new gpoint(s_point(4, 2)))));
    SymScalar x;
    SymScalar y;
    ASSERT_TRUE(engine_.ParametricEquations(segment, x, y, false));
    // At t = 1 x is 2 or 0, so its distance from 1 is 1 in either direction. A parameter scaled by
    // the segment's length would give 3 and fail.
    EXPECT_NEAR(std::abs(AtT(x, 1) - 1), 1, 1e-12);
    // Compares text, so y has to be the plain constant and not an expression that merely evaluates
    // to 2.
    EXPECT_EQ(y.ToText(), L"2");
}

// The angle the measure should show for the figure's numbers: the normals' difference,
// negated for a clockwise turn (inverted when both sides agree), a half turn added when
// both sides agree, brought into [0, pi].
double ExpectedMeasure(const gobject* a, const gobject* b, int side1, int side2) {
    // Computes the expectation from numbers alone, independently of the engine's symbolic path.
    // Both objects must be able to give a line, which the vectors and segments measured below do
    // as well.
    const s_line la = a->as_line();
    const s_line lb = b->as_line();
    double value = lb.n.Angle().GetValue() - la.n.Angle().GetValue();
    const bool sameSide = side1 * side2 > 0;
    // This is the sine of the turn from the first normal to the second for unit normals, so its
    // sign tells a counterclockwise turn from a clockwise one.
    const double cross = (la.n.y * (-lb.n.x) + la.n.x * lb.n.y).GetValue();
    // For normals at 0.3 and 0.3 + pi/3 the cross product is positive. With sides 1 and -1 the
    // value stays pi/3; with sides 1 and 1 it becomes -pi/3, and the half turn below makes it 2
    // pi/3, the supplementary angle.
    if ((cross > 0) == sameSide) value = -value;
    if (sameSide) value += kPi;
    while (value < 0) value += kPi;  // test values are finite
    while (value > kPi) value -= kPi;
    return value;
}

TEST_F(CurveEquations, MeasureAngleIsExactWhereTheFigureFixesIt) {
    int named = 0;
    // Each call takes the next number as a suffix, giving a0, b0, c0, then a1, b1, c1. With shared
    // names the lines would seem to depend on each other.
    const auto line = [&](double normalAngle, double offset) {
        const double nx = std::cos(normalAngle), ny = std::sin(normalAngle);
        const std::wstring suffix = std::to_wstring(named++);
        const SymLine exact(SymScalar(L"a" + suffix, HBReal(nx)),
                            SymScalar(L"b" + suffix, HBReal(ny)),
                            SymScalar(L"c" + suffix, HBReal(offset)), false);
        auto* l = new ExactLine(s_line(HBReal(nx), HBReal(ny), HBReal(offset)), exact);
        engine_.AddObject(l);
        return static_cast<gobject*>(l);
    };
    gobject* a = line(0.3, 0);
    gobject* b = line(0.3 + kPi / 3, -1);
    // States the angle between the two lines as exactly pi/3. This edge is what lets the engine
    // answer without the lines' coefficients.
    auto* edge = new SymAngle(a, b, SymAngleValue(PiConstant() / SymScalar(3), 0));
    // Looks for orientation bits under which the stated angle agrees with the figure's numbers.
    // The test runs before each assignment, so bits that already hold are kept. This happens
    // before the edge is added, so the engine receives it with its orientation chosen.
    for (uint8_t bits = 0; bits < 4 && !edge->holds(HBReal(1e-9)); ++bits) {
        edge->set_orientation_bits(bits);
    }
    engine_.AddObject(edge);
    // With no edge to a or b, angles to this line can only follow from its symbolic coefficients.
    gobject* c = line(2.0, 0.5);  // related to nothing

    struct Case {
        gobject* first;
        gobject* second;
        int side1;
        int side2;
        bool exact;
    };
    // The stated angle has to serve other sides and the reverse order too. The expected values are
    // pi/3, 2 pi/3 and pi/3 for the exact rows, then 1.7 (2.0 - 0.3) and about 2.489 for the rows
    // with c.
    const Case cases[] = {{a, b, 1, -1, true},
                          {a, b, 1, 1, true},
                          {b, a, -1, 1, true},
                          {a, c, 1, -1, false},
                          {c, b, 1, 1, false}};
    for (const Case& k : cases) {
        SymScalar angle;
        engine_.MeasureAngle(angle, k.first, k.second, k.side1, k.side2, false);
        SymScalarList variables;
        angle.DeepVarList(variables, true);
        // An exact angle such as pi/3 contains no variables, while one computed from the lines'
        // values still contains their coefficients.
        EXPECT_EQ(variables.Count() == 0, k.exact) << variables.Count();
        const double expected = ExpectedMeasure(k.first, k.second, k.side1, k.side2);
        EXPECT_NEAR(angle.Value().GetValue(), expected, 1e-9);
        SymScalar degrees;
        engine_.MeasureAngle(degrees, k.first, k.second, k.side1, k.side2, true);
        // The tolerance is wider than for radians because the conversion multiplies an error by
        // about 57.
        EXPECT_NEAR(degrees.Value().GetValue(), expected * 180 / kPi, 1e-7);
    }
    SymScalar angle;
    // Closeness in value would also accept a decimal number, so the text is checked to show that
    // the angle is an exact multiple of pi.
    engine_.MeasureAngle(angle, a, b, 1, -1, false);
    EXPECT_EQ(angle.ToText(), L"(\u03c0*1/3)");
}

// Where the angle engine leaves the angle open and the symbolic angle is an arc tangent,
// three stated sides of the corner give the angle by the law of cosines instead.
TEST(MeasureAngle, StatedSidesReplaceTheArcTangentOfTheSymbolicAngle) {
    // Declared before the list of handles, so the handles are released first and the engine
    // outlives them.
    constraint_engine engine;
    engine.SetupNamespaces();
    std::vector<HBGObject> kept;
    const auto add = [&](gobject* object) {
        kept.emplace_back(object);
        EXPECT_TRUE(engine.AddObject(object));
        return object;
    };
    SymGeometricSolver& solver = engine.SymbolicSolver();
    const auto point = [&](const SymScalar& x, const SymScalar& y) {
        return add(new SymGPoint(&solver, SymVector(x, y, false)));
    };
    // The corner is at the origin, with q at (2, 0) and r at (1, 1), so the angle to measure is
    // pi/4. As q is on the x axis, the symbolic angle reduces to arctan(c/b).
    gobject* m = point(SymScalar(0), SymScalar(0));
    gobject* q = point(Var(L"a", 2), SymScalar(0));
    gobject* r = point(Var(L"b", 1), Var(L"c", 1));
    gobject* mq = add(new SymGSegment(&solver, m, q));
    gobject* mr = add(new SymGSegment(&solver, m, r));
    const auto distance = [&](gobject* a, gobject* b, const SymScalar& value) {
        add(new SymDistance(a, b, value, false));
    };
    // Measures anew on each call and compares the value with the figure, so the two forms of the
    // answer must both give pi/4 although their texts differ.
    const auto measure = [&] {
        SymScalar angle;
        engine.MeasureAngle(angle, mq, mr, 1, -1, false);
        EXPECT_NEAR(angle.Value().GetValue(), ExpectedMeasure(mq, mr, 1, -1), 1e-9);
        return angle.ToText();
    };
    // Has to run before the distances are added: it records the answer that the engine gives
    // without them.
    EXPECT_EQ(measure(), L"arctan((c*(b)^((-1))))");
    // The stated lengths must fit the points: 2 from m to q, sqrt 2 from m to r, and sqrt 2 from q
    // to r.
    distance(m, q, Var(L"h", 2));
    distance(m, r, Var(L"g", std::sqrt(2.0)));
    distance(q, r, Var(L"l", std::sqrt(2.0)));
    // Here h and g are the sides at the corner and l is the opposite one. The numbers give (2 + 4
    // - 2) / (2 * 2 * sqrt 2) = 0.7071, whose arc cosine is again pi/4.
    EXPECT_EQ(measure(), L"arccos((((g)^(2)+(h)^(2)+((l)^(2)*(-1)))*(h)^((-1))*(g)^((-1))*1/2))");
}

// Two vectors the angle engine cannot relate are measured by the angle between their
// exact vectors.
TEST(MeasureAngle, UnrelatedVectorsGiveTheAngleBetweenTheirExactVectors) {
    constraint_engine engine;
    engine.SetupNamespaces();
    std::vector<HBGObject> kept;
    const auto add = [&](gobject* object) {
        kept.emplace_back(object);
        EXPECT_TRUE(engine.AddObject(object));
        return object;
    };
    SymGeometricSolver& solver = engine.SymbolicSolver();
    const auto point = [&](const SymScalar& x, const SymScalar& y) {
        return add(new SymGPoint(&solver, SymVector(x, y, false)));
    };
    gobject* o = point(SymScalar(0), SymScalar(0));
    // Both vectors start at the same point and no angle or distance between them is stated. Their
    // directions are (2, 0) and (1, 1), so the measured value is pi/4.
    gobject* u = add(new SymGVector(&solver, o, point(Var(L"a", 2), SymScalar(0))));
    gobject* v = add(new SymGVector(&solver, o, point(Var(L"b", 1), Var(L"c", 1))));
    // The plan writes the vectors' exact values.
    ASSERT_EQ(engine.Solve(), kGraphSolved);
    SymScalar angle;
    engine.MeasureAngle(angle, u, v, 1, -1, false);
    EXPECT_NEAR(angle.Value().GetValue(), ExpectedMeasure(u, v, 1, -1), 1e-9);
    // The free points' distances and directions: two angles, so none is normalised away.
    const std::wstring text = angle.ToText();
    // A reverse search from position 0 can match only at the start, so a result of 0 means that
    // the text begins with the arc tangent.
    EXPECT_EQ(text.rfind(L"arctan(", 0), 0u) << angle.ToText();
    EXPECT_NE(text.find(L"\u03b8[0]"), std::wstring::npos);
    EXPECT_NE(text.find(L"\u03b8[1]"), std::wstring::npos);
}

// A plain figure of points, lines through them, transforms and regular polygons.
class TransformFigure {
  public:
    gobject* Point(double x, double y) { return Add(new gpoint(s_point(HBReal(x), HBReal(y)))); }
    gobject* Point(const s_point& p) { return Point(p.x.GetValue(), p.y.GetValue()); }
    // The line through two points, both on it by incidences.
    gobject* Through(gobject* a, gobject* b) {
        // The normal is the direction from a to b turned by a quarter turn, and the constant is
        // chosen so that a satisfies the equation. From (0, 0) to (1, 0) this gives normal (0, 1)
        // and constant 0. The points must differ, and swapping them reverses the normal.
        const s_point p = a->as_point();
        const s_vector d = b->as_point() - p;
        const double n = d.Angle().GetValue() + kPi / 2;
        const double nx = std::cos(n), ny = std::sin(n);
        gobject* line = Add(new gline(
            s_line(HBReal(nx), HBReal(ny), HBReal(-(nx * p.x.GetValue() + ny * p.y.GetValue())))));
        // The line's numbers alone do not tell the engine which points it passes through; these
        // edges let it carry what it knows about the points over to the line.
        Add(new gincidence(a, line));
        Add(new gincidence(b, line));
        return line;
    }
    // Records that the map takes source to image as two edges, one for each point. They are paired
    // before either is added, so the engine gets them already linked.
    void Image(gobject* map, gobject* source, gobject* image) {
        auto* s = new gimage(map, source, 1, 2);
        auto* i = new gimage(map, image, 0, 2);
        gimage::Pair(*s, *i);
        Add(s);
        Add(i);
    }
    gobject* Add(gobject* object) {
        // The handle is stored before the engine sees the object, so the object is held even if
        // adding it fails. Such a failure is reported but does not stop the figure from being
        // built.
        kept_.emplace_back(object);
        EXPECT_TRUE(engine.AddObject(object));
        return object;
    }
    constraint_engine engine;

  private:
    std::vector<HBGObject> kept_;
};

// Rotates about the origin, counterclockwise for a positive angle: (1, 0) turned by -2 pi/3 is
// about (-0.5, -0.866).
s_point Turned(double x, double y, double angle) {
    return s_point(HBReal(x * std::cos(angle) - y * std::sin(angle)),
                   HBReal(x * std::sin(angle) + y * std::cos(angle)));
}

TEST(MeasureAngle, TransformsAndRegularPolygonsGiveExactAngles) {
    struct Case {
        const char* name;
        const wchar_t* expected;
        // A plain function pointer is enough because the builders capture nothing. Each one fills
        // the figure and returns the two objects to measure through the references.
        void (*build)(TransformFigure&, gobject*&, gobject*&);
    };
    const Case cases[] = {
        {"rotation by pi/3 about the origin", L"(\u03c0*1/3)",
         [](TransformFigure& f, gobject*& a, gobject*& b) {
             auto* rotation =
                 f.Add(new SymGRotation(nullptr, SymVector(SymScalar(0), SymScalar(0), false),
                                        PiConstant() / SymScalar(3)));
             // Ties the rotation to a centre point in the figure, at the same origin as its exact
             // value.
             f.Add(new gtransform_definition(rotation, f.Point(0, 0)));
             gobject* p = f.Point(2, 0.5);
             gobject* q = f.Point(3, 2);
             // Image points are placed by numbers, so they must agree with the exact rotation. The
             // edges below tell the engine that they are images.
             gobject* p2 = f.Point(Turned(2, 0.5, kPi / 3));
             gobject* q2 = f.Point(Turned(3, 2, kPi / 3));
             f.Image(rotation, p, p2);
             f.Image(rotation, q, q2);
             a = f.Through(p, q);
             b = f.Through(p2, q2);
         }},
        {"mirror images about a line at pi/6", L"(\u03c0*1/3)",
         [](TransformFigure& f, gobject*& a, gobject*& b) {
             // The mirror is the x axis, so an image just has its y negated.
             gobject* mirror = f.Through(f.Point(0, 0), f.Point(1, 0));
             auto* reflection = f.Add(new greflection(mirror->as_line()));
             f.Add(new gtransform_definition(reflection, mirror));
             // The line a leaves (1, 1) at pi/6 and its image leaves (1, -1) at -pi/6, so they
             // meet at pi/6 + pi/6 = pi/3.
             const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
             gobject* p = f.Point(1, 1);
             gobject* q = f.Point(1 + 2 * c, 1 + 2 * s);
             gobject* p2 = f.Point(1, -1);
             gobject* q2 = f.Point(1 + 2 * c, -1 - 2 * s);
             f.Image(reflection, p, p2);
             f.Image(reflection, q, q2);
             a = f.Through(p, q);
             b = f.Through(p2, q2);
             // Only the angle between the mirror and a is stated. The angle to b is not, so the
             // engine has to get it from the reflection.
             auto* angle = new SymAngle(mirror, a, SymAngleValue(PiConstant() / SymScalar(6), 0));
             for (uint8_t bits = 0; bits < 4 && !angle->holds(HBReal(1e-9)); ++bits) {
                 angle->set_orientation_bits(bits);
             }
             f.Add(angle);
         }},
        {"a translate is parallel", L"0",
         [](TransformFigure& f, gobject*& a, gobject*& b) {
             // The shift (1, 3) takes (1, 0) to (2, 3) and (2, 1.5) to (3, 4.5), so both lines
             // have direction (1, 1.5) and the expected text is a plain 0.
             auto* translation = f.Add(new gtranslation(s_vector(HBReal(1), HBReal(3))));
             gobject* p = f.Point(1, 0);
             gobject* q = f.Point(2, 1.5);
             gobject* p2 = f.Point(2, 3);
             gobject* q2 = f.Point(3, 4.5);
             f.Image(translation, p, p2);
             f.Image(translation, q, q2);
             a = f.Through(p, q);
             b = f.Through(p2, q2);
         }},
        {"two vertices of a regular hexagon seen from the centre", L"(\u03c0*2/3)",
         [](TransformFigure& f, gobject*& a, gobject*& b) {
             gobject* o = f.Point(0, 0);
             gobject* v0 = f.Point(1, 0);
             // Vertex 2 is two steps of pi/3 from the first vertex, placed clockwise here, hence
             // the minus sign. The measured angle is still the positive 2 pi/3.
             gobject* v2 = f.Point(Turned(1, 0, -2 * kPi / 3));
             gobject* ngon = f.Add(new gngon(o, v0, 6));
             f.Add(new gngon_point(ngon, v2, 2));
             a = f.Through(o, v0);
             b = f.Through(o, v2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new figure for each case, so that no edge of an earlier one can help to fix the angle.
        TransformFigure figure;
        figure.engine.SetupNamespaces();
        gobject* a = nullptr;
        gobject* b = nullptr;
        c.build(figure, a, b);
        SymScalar angle;
        figure.engine.MeasureAngle(angle, a, b, 1, -1, false);
        // The text shows that the angle is exact, and the value check after it shows that it
        // belongs to the figure's numbers.
        EXPECT_EQ(angle.ToText(), c.expected);
        EXPECT_NEAR(angle.Value().GetValue(), ExpectedMeasure(a, b, 1, -1), 1e-9);
    }
}

// The implicit equations of curves given by a parameter (a parametric curve and a polar
// function added to the engine, a locus of a point at (s, s^2)), simplified as a result
// is before it is shown, become relations in X and Y that hold on the curve: the
// implicitisation reads the curve as (x, y, parameter).
TEST(ParametricCurveEquations, ImplicitEquationsSimplifyToTheirCurves) {
    constraint_engine engine;
    engine.SetupNamespaces();
    const SymScalar t = Var(L"t", 0.5);
    const SymScalar theta = Var(L"theta", 0.5);
    const SymScalar s = Var(L"s", 0.5);
    const double turn = 2 * kPi;
    // The locus receives only a raw pointer to this point, so the handle keeps the point alive for
    // the whole test.
    const HBGObject traced(new SymGPoint(&engine.SymbolicSolver(), SymVector(s, s * s, false)));
    const HBGObject locus(
        new SymGLocus(&engine.SymbolicSolver(), traced.get(), s, HBReal(-2.0), HBReal(2.0)));
    // Unlike the other two curves, the locus is not added to the engine, so its equations are
    // computed here by a direct call before they are asked for.
    static_cast<SymGLocus&>(*locus).compute_equations();
    const struct {
        const char* name;
        HBGObject curve;
        std::function<s_point(double)> pointAt;
    } cases[] = {
        {"ellipse as a parametric curve",
         engine.AddDraggableParametricCurve(SymScalar(2) * Cos(t, false),
                                            SymScalar(3) * Sin(t, false), t, HBReal(0.0),
                                            HBReal(turn)),
         [](double u) { return s_point(2 * std::cos(u), 3 * std::sin(u)); }},
        {"circle as a polar function",
         engine.AddPolarFunction(SymScalar(2), theta, HBReal(0.0), HBReal(turn)),
         [](double u) { return s_point(2 * std::cos(u), 2 * std::sin(u)); }},
        {"parabola as a locus", locus, [](double u) { return s_point(u, u * u); }},
    };
    // Runs after the table has added its two curves to the engine and before an equation is
    // requested.
    engine.ResolveConstraints(false);
    for (const auto& c : cases) {
        ASSERT_TRUE(c.curve) << c.name;
        for (const bool symbolic : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (symbolic ? " symbolic" : " numeric"));
            SymScalar equation;
            ASSERT_TRUE(engine.ImplicitCurveEquation(c.curve.get(), equation, 0, symbolic));
            // The engine returns the elimination of the parameter as an unevaluated node. It is
            // the simplification below that has to turn it into a relation.
            ASSERT_TRUE(equation.IsTag(NodeTag::Implicitize)) << equation.ToText();
            const SymScalar shown = SubstituteAndSimplifyStages(equation, 0x100, -1);
            ASSERT_FALSE(shown.ContainsType(NodeTag::Implicitize)) << shown.ToText();
            // The simplified result may be an equation or a bare expression understood to be zero.
            // Both are reduced to one expression, so x^2 + y^2 = 4 becomes x^2 + y^2 - 4.
            const SymScalar relation =
                shown.IsTag(NodeTag::Equal) ? shown->Operand1() - shown->Operand2() : shown;
            // The relation is wrapped as "relation = 0" because Residual needs two operands. An
            // expression that is zero everywhere would pass at all four parameters, which is why
            // (5, 7), on none of the curves, is tried afterwards; for y = x^2 it is off by 18.
            for (const double u : {-1.3, 0.2, 0.9, 1.7}) {
                const s_point p = c.pointAt(u);
                EXPECT_NEAR(Residual(SymScalar(new EqualRValue(relation, SymScalar(0))),
                                     p.x.GetValue(), p.y.GetValue()),
                            0, 1e-9)
                    << shown.ToText() << " at " << u;
            }
            // And not off it.
            EXPECT_GT(std::abs(Residual(SymScalar(new EqualRValue(relation, SymScalar(0))), 5, 7)),
                      1e-3)
                << shown.ToText();
        }
    }
}

}  // namespace test_curve_equations
}  // namespace qb

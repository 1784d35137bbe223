// Changing a figure that exists: deletion cascades with the handler's log, drags of the
// selection (a fixed point stays; variables follow the figure), new variable and transform
// values, curve bounds carried to images, and curve drags.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/variable_engine.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/nodes/function_application.h"
#include "engine/expr/sym_function.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/geometry/sym_point.h"
#include "engine/graph/coordinate_edges.h"
#include "engine/graph/gellipse.h"
#include "engine/graph/gline.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/parametric_curves.h"
#include "engine/graph/symbolic/sym_gcentral_conic.h"
#include "engine/graph/symbolic/sym_gfunction.h"
#include "engine/graph/symbolic/sym_vertices.h"
#include "engine/graph/transforms.h"

namespace qb {
namespace test_drags_and_deletion {

// Turns the engine's notices into text lines, so a test can compare which objects were reported
// and in what order with a plain list of strings. The lines go to a vector the test owns; it must
// outlive the handler, which keeps only a pointer.
class Log final : public HBObjectCreationHandler {
  public:
    explicit Log(std::vector<std::string>* lines) : lines_(lines) {}
    void Notified(const HBGObject& object) override {
        const std::wstring name = object->name().GetText();
        // The wide name is narrowed character by character, which keeps ASCII names such as "A"
        // intact. An unnamed object leaves the line ending in a space, as in "gone 41 ".
        lines_->push_back("gone " + std::to_string(object->type_code()) + " " +
                          std::string(name.begin(), name.end()));
    }
    void Created(const HBGObject& parent, const HBGObject& child) override {
        lines_->push_back("made " + std::to_string(parent->type_code()) + " " +
                          std::to_string(child->type_code()));
    }

  private:
    std::vector<std::string>* lines_;
};

// The engine takes this handler over through a unique_ptr, so the codes are written to a vector
// that stays in the test's hands and can be read and cleared between calls.
class VariableLog final : public HBVariableChangeHandler {
  public:
    explicit VariableLog(std::vector<int32_t>* codes) : codes_(codes) {}
    void Changed(int32_t what) override { codes_->push_back(what); }

  private:
    std::vector<int32_t>* codes_;
};

// GoogleTest builds a new fixture for each test, so each one starts with its own engine, with the
// namespaces set up before the first object is added.
class Drags : public ::testing::Test {
  protected:
    Drags() { engine_.SetupNamespaces(); }

    // Adds a free point built from numeric coordinates. The name is optional: it matters only
    // where a test looks the point up by name or reads it in the log.
    HBGObject Point(double x, double y, const wchar_t* name = nullptr) {
        HBGObject p(new SymGPoint(&engine_.SymbolicSolver(), Position(x, y)));
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so
        // cannot stand in a function that returns an object.
        EXPECT_TRUE(engine_.AddObject(p.get()));
        if (name) engine_.SetObjectName(p, HBName(std::wstring(name)));
        return p;
    }
    static SymPoint Position(double x, double y) {
        return SymPoint{SymScalar(HBReal(x)), SymScalar(HBReal(y))};
    }
    static SymScalar Var(const wchar_t* name, double value) {
        return SymScalar(std::wstring(name), HBReal(value));
    }
    // Reads a variable from the engine's graph, not from the scalar a test built, so it shows the
    // value the engine holds now. A missing variable gives NAN as well as a failure, and NAN then
    // fails a later EXPECT_NEAR too, since no comparison with it is true.
    double UserValue(const wchar_t* name) {
        SymScalar v(nullptr);
        EXPECT_TRUE(engine_.VariableGraph()->LookupScalar(name, v)) << "no variable";
        return v.IsEmpty() ? NAN : v.Value().GetValue();
    }

    constraint_engine engine_;
};

// Reads the numeric coordinate as a plain double, so a value kept from before a drag does not
// change with the point; call it again after a move.
double X(const HBGObject& p) { return p->as_point().x.GetValue(); }
double Y(const HBGObject& p) { return p->as_point().y.GetValue(); }

TEST_F(Drags, DeletingAPointTakesWhatRestsOnItAndTellsTheHandlerFirst) {
    const HBGObject a = Point(0, 0, L"A");
    const HBGObject b = Point(3, 4, L"B");
    const HBGObject c = Point(5, 0, L"C");
    const HBGObject ab = engine_.AddSegment(a, b, false);
    const HBGObject circle = engine_.AddCircle(a, c, false);
    const HBGObject bc = engine_.AddSegment(b, c, false);
    bool accepted = false;
    // A and B are drawn at (0, 0) and (3, 4), so the length 5 already holds: sqrt(9 + 16) = 5.
    engine_.AddDistance(a, b, SymScalar(5), accepted);
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    engine_.Recompute(false);
    // The flag has to be clear here; otherwise finding it set after the deletion would not show
    // that the deletion set it.
    ASSERT_FALSE(engine_.SymbolicResetPending());

    std::vector<std::string> log;
    Log handler(&log);
    engine_.DeleteObject(a, &handler, false);
    // Set order: the newest first. The distance, the circle about A with its concentric
    // edge and the incidence of its through-point, and the segment AB with its two
    // incidences go with A; B, C and BC stay.
    std::vector<std::string> kinds;
    // Cuts off the name. "gone " is five characters long, so the search from index 5 starts at the
    // type code and stops at the space behind it: "gone 6 A" becomes "gone 6".
    for (const std::string& line : log) kinds.push_back(line.substr(0, line.find(' ', 5)));
    const std::vector<std::string> expected = {"gone 41", "gone 54", "gone 39", "gone 5",
                                               "gone 39", "gone 39", "gone 11", "gone 6"};
    EXPECT_EQ(kinds, expected);
    // The deleted point itself is reported last, after everything that rests on it.
    EXPECT_EQ(log.back(), "gone 6 A");
    EXPECT_TRUE(engine_.SymbolicResetPending());
    // The test's handles still refer to the deleted objects, so they can be looked up; -1 means
    // the object is no longer in the engine's set.
    EXPECT_EQ(engine_.IndexOfObject(a), -1);
    EXPECT_EQ(engine_.IndexOfObject(ab), -1);
    EXPECT_EQ(engine_.IndexOfObject(circle), -1);
    EXPECT_GE(engine_.IndexOfObject(bc), 0);
    EXPECT_FALSE(engine_.FindObjectByName(L"A"));
    // What is left, B, C and the segment between them, must still plan and solve, so no remains of
    // the deleted edges may hold it back.
    EXPECT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
}

TEST_F(Drags, DeletingEdgesBetweenTwoObjectsLeavesTheObjects) {
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(3, 4);
    bool accepted = false;
    const HBGObject d = engine_.AddDistance(a, b, SymScalar(5), accepted);
    std::vector<std::string> log;
    Log handler(&log);
    // The ends are given the other way round from AddDistance(a, b), so the match must not depend
    // on the direction of the edge.
    engine_.DeleteEdgesBetween(b, a, &handler);
    EXPECT_EQ(log, std::vector<std::string>{"gone 41 "});
    EXPECT_EQ(engine_.IndexOfObject(d), -1);
    EXPECT_GE(engine_.IndexOfObject(a), 0);
    EXPECT_GE(engine_.IndexOfObject(b), 0);
}

TEST_F(Drags, ADraggedSelectionLeavesAPointFixedByCoordinates) {
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(3, 4);
    const HBGObject c = Point(1, 1);
    // The coordinates are A's present ones, so the edge already holds and A has no reason to move
    // except the drag.
    const HBGObject fix(new gcoordinates(a.get(), s_vector(HBReal(0.0), HBReal(0.0))));
    ASSERT_TRUE(engine_.AddObject(fix.get()));
    // The newest object is walked first: B moves before A is met, so A is passed over
    // with the moved flag set (announced, not moved).
    engine_.MarkForRemoval(a);
    // The marked objects are the selection that DragSelection moves; here the mark removes
    // nothing.
    engine_.MarkForRemoval(b);
    // The vector is an offset, not a target: B goes from (3, 4) to (4, 6). The drag reports
    // success although A stayed, and it leaves the trial open.
    EXPECT_TRUE(engine_.DragSelection(s_vector(HBReal(1.0), HBReal(2.0))));
    EXPECT_TRUE(engine_.IsTrialOpen());
    EXPECT_EQ(X(a), 0.0);
    EXPECT_EQ(Y(a), 0.0);
    EXPECT_EQ(X(b), 4.0);
    EXPECT_EQ(Y(b), 6.0);
    EXPECT_EQ(X(c), 1.0);  // not selected
}

TEST_F(Drags, ASelectedSegmentMovesItsEndsAndRederivesItsLine) {
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(2, 0);
    const HBGObject ab = engine_.AddSegment(a, b, false);
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    // Only the segment is marked. Its ends must move because they carry it, not because they were
    // selected.
    engine_.MarkForRemoval(ab);
    ASSERT_TRUE(engine_.DragSelection(s_vector(HBReal(0.0), HBReal(3.0))));
    EXPECT_EQ(Y(a), 3.0);
    EXPECT_EQ(Y(b), 3.0);
    const s_line line = ab->as_line();
    // Puts (1, 3), midway between the moved ends, into the line's equation. A line left at y = 0
    // would give 3 or -3 instead of 0.
    EXPECT_NEAR((line.n.x * HBReal(1.0) + line.n.y * HBReal(3.0) + line.c).GetValue(), 0.0, 1e-12);
}

TEST_F(Drags, AConicFollowsADraggedFocus) {
    const HBGObject f1 = Point(-1, 0);
    const HBGObject f2 = Point(1, 0);
    const HBGObject p = Point(0, 1);
    const HBGObject conic = engine_.AddCentralConic(f1, f2, p, 0, false);
    engine_.MarkForRemoval(f2);
    // There is no solve after this call, so the conic's new numbers have to come from the drag
    // itself.
    ASSERT_TRUE(engine_.DragSelection(s_vector(HBReal(2.0), HBReal(0.0))));
    s_ellipse value;
    ASSERT_TRUE(conic->numeric_conic(value));
    // The centre is the midpoint of the foci (-1, 0) and (3, 0).
    EXPECT_NEAR(value.point1.x.GetValue(), 1.0, 1e-12);
    EXPECT_NEAR(value.point1.y.GetValue(), 0.0, 1e-12);
    // The exact conic's numbers follow too: its own numeric conic is the new one.
    const s_ellipse exact =
        dynamic_cast<const SymGCentralConic&>(*conic).symbolic_value().ToNumeric();
    // The centre is checked against known numbers, but point2 against the numeric conic, because
    // what matters there is that the exact and numeric forms agree.
    EXPECT_NEAR(exact.point1.x.GetValue(), 1.0, 1e-9);
    EXPECT_NEAR(exact.point1.y.GetValue(), 0.0, 1e-9);
    EXPECT_NEAR(exact.point2.x.GetValue(), value.point2.x.GetValue(), 1e-9);
    EXPECT_NEAR(exact.point2.y.GetValue(), value.point2.y.GetValue(), 1e-9);
}

// A dragged point pulls the free end of its distance along: the walk passes over the
// distance edge (it comes before any moved vertex), so its expression keeps its value and
// the variable behind it holds. The variable follows the figure when a value is given
// from outside: new variable values below, a transform's new value further down.
TEST_F(Drags, ADraggedPointKeepsItsConstrainedDistanceAndTheVariableBehindIt) {
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(3, 4);
    bool accepted = false;
    const HBGObject d = engine_.AddDistance(a, b, Var(L"d", 1) * SymScalar(2), accepted);
    ASSERT_TRUE(accepted);
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    // The variable and the length are read after the solve instead of being written as constants,
    // so the loop checks that they stay, whatever values the solve settled on.
    const double held = UserValue(L"d");
    const double length = Distance(a->as_point(), b->as_point()).GetValue();

    engine_.MarkForRemoval(b);
    // The distance edge is selected together with B, so the walk over the selection meets it as
    // well.
    engine_.MarkForRemoval(d);
    for (int move = 1; move <= 3; ++move) {
        // Each offset counts from where B is now, so its position is read again before every move.
        const double bx = X(b);
        const double by = Y(b);
        // The step is 5/3 long and runs in the direction from (0, 0) to (3, 4). With A left behind
        // on that line, the distance would grow by 5/3 per move, so the solve has to bring A
        // along.
        ASSERT_TRUE(engine_.DragSelection(s_vector(HBReal(1.0), HBReal(4.0 / 3.0))));
        ASSERT_TRUE(engine_.IsTrialOpen());
        ASSERT_EQ(engine_.ResolveConstraints(true), kGraphSolved) << "move " << move;
        // B stays where the pointer took it; A follows at the constrained distance.
        EXPECT_NEAR(X(b), bx + 1, 1e-9) << "move " << move;
        EXPECT_NEAR(Y(b), by + 4.0 / 3.0, 1e-9) << "move " << move;
        EXPECT_NEAR(Distance(a->as_point(), b->as_point()).GetValue(), length, 1e-9);
        EXPECT_NEAR(UserValue(L"d"), held, 1e-12) << "move " << move;
    }
}

TEST_F(Drags, NewVariableValuesMoveTheFigureAndKeepThePlan) {
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(3, 4);
    bool accepted = false;
    engine_.AddDistance(a, b, Var(L"d", 1) * SymScalar(2), accepted);
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    std::vector<int32_t> codes;
    engine_.SetVariableChangeHandler(std::make_unique<VariableLog>(&codes));

    VariableAssignmentRecord record;
    engine_.VariableGraph()->GetVariableValues(record);
    // Only d is counted; the constant factor 2 is not a variable.
    ASSERT_EQ(record.Count(), 1);
    // This changes the record alone. The figure follows once the record is handed back, and then d
    // = 4 gives the distance 2 * 4 = 8.
    record.variables[0].SetCachedValue(HBReal(4.0));
    engine_.SetVariableValues(record);
    EXPECT_NEAR(Distance(a->as_point(), b->as_point()).GetValue(), 8.0, 1e-9);
    EXPECT_NEAR(UserValue(L"d"), 4.0, 1e-12);
    EXPECT_EQ(codes.back(), 1);
    // A new value alone must leave the symbolic state valid; that is the kept plan of the test's
    // name.
    EXPECT_FALSE(engine_.SymbolicResetPending());

    // A changed fixed flag also rebuilds the symbolic state.
    record.fixed[0] = 1;
    // Emptied so that front() is the first code of the second call and not one left from the
    // first.
    codes.clear();
    engine_.SetVariableValues(record);
    EXPECT_EQ(codes.front(), 2);
}

// The distance is f(2). With f(t) = t * t it is 4, and once f is given the body t * t * t it is 8.
TEST_F(Drags, NewUserFunctionsChangeTheValuesThatApplyThem) {
    const SymScalar t(std::wstring(L"t"), HBReal(0.0));
    const SymFunction square(new SymFunctionBody(t * t, t));
    const SymFunction f(new SymGenericFunction(HBName(std::wstring(L"f")), square));
    engine_.SetUserFunctions({{square, HBName(std::wstring(L"f"))}});
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(3, 4);
    SymScalar value(new FunctionApplication(f, SymScalar(2)));
    // The expression was built with the test's own f, so it is brought together with the engine's
    // variables and functions first and evaluated again before the distance uses it.
    ConsolidateVariablesAndFunctions(engine_, value);
    value.Reevaluate();
    bool accepted = false;
    engine_.AddDistance(a, b, value, accepted);
    ASSERT_TRUE(accepted);
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    EXPECT_NEAR(Distance(a->as_point(), b->as_point()).GetValue(), 4.0, 1e-9);
    std::vector<int32_t> codes;
    engine_.SetVariableChangeHandler(std::make_unique<VariableLog>(&codes));

    const SymFunction cube(new SymFunctionBody(t * t * t, t));
    // The new body comes under the same name, and the distance changes without the edge being
    // added again or ResolveConstraints being called here.
    engine_.SetUserFunctions({{cube, HBName(std::wstring(L"f"))}});
    EXPECT_NEAR(Distance(a->as_point(), b->as_point()).GetValue(), 8.0, 1e-9);
    EXPECT_EQ(codes.back(), 2);
}

TEST_F(Drags, ARotationTakesAFreshVariableAtItsPresentAngle) {
    const HBGObject centre = Point(0, 0);
    const HBGObject rotation(
        new SymGRotation(&engine_.SymbolicSolver(), Position(0, 0), SymScalar(HBReal(M_PI / 6))));
    ASSERT_TRUE(engine_.AddObject(rotation.get()));
    // The variable arrives with the value 1 but must end at pi / 6, the angle the rotation has
    // already. Keeping the 1 would make the figure jump.
    engine_.SetTransformValue(rotation, Var(L"a", 1));
    EXPECT_NEAR(UserValue(L"a"), M_PI / 6, 1e-12);
    EXPECT_NEAR(static_cast<const grotation&>(*rotation).parameter().GetValue(), M_PI / 6, 1e-12);

    // Anything else is left alone.
    engine_.SetTransformValue(centre, Var(L"b", 2));
    SymScalar none(nullptr);
    // The centre is a point and not a transform, so the call must not even register b in the
    // variable graph.
    EXPECT_FALSE(engine_.VariableGraph()->LookupScalar(L"b", none));
}

TEST_F(Drags, MoveLineKeepsTheOrientationAndRefusesOtherObjects) {
    const HBGObject line(new gline(s_line(HBReal(0.0), HBReal(1.0), HBReal(0.0))));
    ASSERT_TRUE(engine_.AddObject(line.get()));
    const s_line turned(HBReal(0.0), HBReal(-1.0), HBReal(2.0));  // y = 2, normal down
    ASSERT_TRUE(engine_.MoveLine(line, turned, s_point(HBReal(0.0), HBReal(2.0))));
    // The target is -y + 2 = 0. With its signs turned it is y - 2 = 0, the same line with the
    // normal still pointing up as before the move, hence n.y = 1 and c = -2.
    EXPECT_EQ(line->as_line().n.y.GetValue(), 1.0);
    EXPECT_EQ(line->as_line().c.GetValue(), -2.0);
    EXPECT_TRUE(engine_.IsTrialOpen());
    EXPECT_FALSE(engine_.MoveLine(Point(1, 1), turned, s_point()));
}

// --- Curve bounds ----------------------------------------------------------------------------

class CurveBounds : public Drags {
  protected:
    // The parabola y = x * x over the given range of x.
    HBGObject Graph(double lower, double upper) {
        HBGObject g(new SymGFunction(&engine_.SymbolicSolver(), Var(L"x", 0) * Var(L"x", 0),
                                     Var(L"x", 0), HBReal(lower), HBReal(upper)));
        EXPECT_TRUE(engine_.AddObject(g.get()));
        return g;
    }
    HBGObject Parametric() {
        HBGObject c(new SymGDraggableParametricCurve(&engine_.SymbolicSolver(), Var(L"t", 0),
                                                     Var(L"t", 0), Var(L"t", 0), HBReal(0.0),
                                                     HBReal(1.0)));
        EXPECT_TRUE(engine_.AddObject(c.get()));
        return c;
    }
    // Builds a transform from its label in the table. A label that matches no branch ends in the
    // last one, the dilatation by 2.
    HBGObject Transform(const std::string& kind) {
        SymGeometricSolver* solver = &engine_.SymbolicSolver();
        HBGObject t;
        if (kind == "translation (3, 1)") {
            t = HBGObject(
                new SymGTranslation(solver, SymVector(SymScalar(3), SymScalar(1), false)));
        } else if (kind == "rotation") {
            t = HBGObject(new SymGRotation(solver, Position(0, 0), SymScalar(HBReal(M_PI / 2))));
        } else if (kind == "dilatation by -1") {
            t = HBGObject(new SymGDilatation(solver, Position(0, 0), SymScalar(-1)));
        } else {
            t = HBGObject(new SymGDilatation(solver, Position(0, 0), SymScalar(2)));
        }
        EXPECT_TRUE(engine_.AddObject(t.get()));
        return t;
    }
    // Graphs and parametric curves are read through one base class. The cast is to a reference, so
    // another kind of object throws std::bad_cast instead of giving false bounds.
    static std::pair<double, double> Bounds(const HBGObject& curve) {
        const auto& c = dynamic_cast<const SymGAbstractParametricCurve&>(*curve);
        return {c.start().GetValue(), c.end().GetValue()};
    }
};

TEST_F(CurveBounds, TheBoundsTable) {
    struct Row {
        double lower;
        double upper;
        const char* transform;
        bool parametricImage;
        double imageLower;
        double imageUpper;
    };
    // A graph's bounds are x values, so the shift by 3 takes 0..2 to 3..5, while a rotation leaves
    // them as they are. A parametric image takes over the source's range unshifted, since its
    // bounds belong to the parameter. The empty range 1..1 stays so on a graph but becomes -10..10
    // on a parametric image.
    const Row rows[] = {
        {0, 2, "translation (3, 1)", false, 3, 5},
        {0, 2, "rotation", false, 0, 2},
        {0, 2, "dilatation by 2", false, 0, 4},
        // A negative factor turns the ends round; the image keeps an increasing range.
        {0, 2, "dilatation by -1", false, -2, 0},
        {1, 1, "rotation", false, 1, 1},
        {1, 1, "rotation", true, -10, 10},
        {0, 2, "translation (3, 1)", true, 0, 2},
    };
    for (const Row& row : rows) {
        // All rows share one engine, so each makes its own source, image and transform. The image
        // starts at 7..8 or 0..1, which no row expects, so bounds that were never carried over
        // would show.
        const HBGObject source = Graph(row.lower, row.upper);
        const HBGObject image = row.parametricImage ? Parametric() : Graph(7, 8);
        const HBGObject t = Transform(row.transform);
        engine_.AddImageEdges(t.get(), source.get(), image.get(), 2);
        std::vector<std::string> log;
        Log handler(&log);
        engine_.PropagateCurveBounds(source, &handler, HBGObject());
        const auto [lower, upper] = Bounds(image);
        EXPECT_NEAR(lower, row.imageLower, 1e-12) << row.transform << " " << row.lower;
        EXPECT_NEAR(upper, row.imageUpper, 1e-12) << row.transform << " " << row.lower;
        // One notice for the image; the source is not reported.
        EXPECT_EQ(log.size(), 1u) << row.transform;
    }
}

TEST_F(CurveBounds, BoundsTravelDownAChainOfImagesButNotBack) {
    const HBGObject first = Graph(0, 2);
    const HBGObject second = Graph(7, 8);
    const HBGObject third = Graph(7, 8);
    const HBGObject shift = Transform("translation (3, 1)");
    engine_.AddImageEdges(shift.get(), first.get(), second.get(), 2);
    engine_.AddImageEdges(shift.get(), second.get(), third.get(), 2);
    std::vector<std::string> log;
    Log handler(&log);
    // The range grows by 3 at each link: 0..2, then 3..5, then 6..8. The first curve keeps its
    // range, and the two notices match the two images.
    engine_.PropagateCurveBounds(first, &handler, HBGObject());
    EXPECT_EQ(Bounds(second), std::make_pair(3.0, 5.0));
    EXPECT_EQ(Bounds(third), std::make_pair(6.0, 8.0));
    EXPECT_EQ(Bounds(first), std::make_pair(0.0, 2.0));
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(CurveBounds, DraggingAGraphMovesItsMostSensitiveParameter) {
    const SymScalar a = Var(L"a", 1);
    const SymScalar x = Var(L"x", 0);
    HBGObject g(new SymGFunction(&engine_.SymbolicSolver(), a * x, x, HBReal(0.0), HBReal(4.0)));
    ASSERT_TRUE(engine_.AddObject(g.get()));
    // Parameters are read by index below, so they have to be collected first. Index 0 is a; x is
    // the curve's own argument.
    static_cast<SymGFunction&>(*g).collect_parameters();
    // The grabbed point (1, 1) lies on y = a * x with a = 1. To pass through (1, 3) the graph
    // needs a = 3.
    const constraint_engine::CurveDrag drag{s_point(HBReal(1.0), HBReal(1.0)),
                                            s_point(HBReal(1.0), HBReal(3.0))};
    OrderedSymScalarList none;
    const SymScalar moved = engine_.DragCurveParameter(g, drag, none);
    // A zero result means that no parameter was moved, so it is ruled out before the name is read.
    ASSERT_FALSE(moved.IsZero());
    EXPECT_EQ(moved.ToText(), L"a");
    EXPECT_NEAR(static_cast<SymGFunction&>(*g).parameter_value(0).GetValue(), 3.0, 1e-3);

    // Every parameter held: nothing moves.
    OrderedSymScalarList all;
    all.InsertOrdered(static_cast<SymGFunction&>(*g).GetParameter(0));
    EXPECT_TRUE(engine_.DragCurveParameter(g, drag, all).IsZero());
    // An image of another curve is not dragged on its own.
    const HBGObject source = Graph(0, 2);
    engine_.AddImageEdges(Transform("rotation").get(), source.get(), g.get(), 2);
    // The same drag with the same empty list moved a above, so the refusal here comes from the
    // image edge just added.
    EXPECT_TRUE(engine_.DragCurveParameter(g, drag, none).IsZero());
}

}  // namespace test_drags_and_deletion
}  // namespace qb

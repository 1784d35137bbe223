// The engine facade over the graph's own vertices and edges (gpoint, gdistance, gsegment,
// coordinate and equation edges, symbolic distances): duplicate refusal, trials, deletion
// spreading over a segment, first values reshaping the figure with the handler's log,
// fixed positions anchoring it, refreshing a moved value, functionals over the selection,
// the segment end swap after evaluation and the replay of the provider's relations.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/algebra/function_definitions.h"
#include "engine/algebra/functional.h"
#include "engine/constraint/added_variable_notifiers.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/symbolic_variable_provider_impl.h"
#include "engine/constraint/variable_engine.h"
#include "engine/expr/nodes/function_application.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/nodes/rv_variable.h"
#include "engine/expr/sym_function.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/coordinate_edges.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/measure_edges.h"
#include "engine/graph/symbolic/sym_vertices.h"
#include "engine/graph/symbolic/symbolic_measures.h"

namespace qb {
namespace test_engine_real_figures {

struct CallLog {
    std::vector<std::wstring> calls;
};

// Logs each transform of the whole figure with the number of live objects at that time.
class LoggingTransformHandler final : public transform_event_handler {
  public:
    LoggingTransformHandler(CallLog& log, const constraint_engine& engine)
        : log_(log), engine_(engine) {}
    void Transformed(const transform&) override {
        int32_t live = 0;
        for (gobject* object : engine_.Objects().live()) live += object != nullptr ? 1 : 0;
        log_.calls.push_back(L"Transformed " + std::to_wstring(live));
    }

  private:
    CallLog& log_;
    const constraint_engine& engine_;
};

class LoggingVariableHandler final : public HBVariableChangeHandler {
  public:
    explicit LoggingVariableHandler(CallLog& log) : log_(log) {}
    void Changed(int32_t what) override {
        log_.calls.push_back(L"Changed " + std::to_wstring(what));
    }

  private:
    CallLog& log_;
};

class LoggingNotificationHandler final : public HBGObjectNotificationHandler {
  public:
    explicit LoggingNotificationHandler(CallLog& log) : log_(log) {}
    void Notified(const HBGObject& object) override {
        log_.calls.push_back(L"Notified " + std::to_wstring(object->type_code()) + L" " +
                             object->name().GetText());
    }

  private:
    CallLog& log_;
};

double X(const HBGObject& p) { return p->as_point().x.GetValue(); }
double Y(const HBGObject& p) { return p->as_point().y.GetValue(); }

class RealFigure : public ::testing::Test {
  protected:
    RealFigure() {
        engine_.SetupNamespaces();
        engine_.SetTransformEventHandler(std::make_unique<LoggingTransformHandler>(log_, engine_));
        engine_.SetVariableChangeHandler(std::make_unique<LoggingVariableHandler>(log_));
    }

    HBGObject Point(double x, double y) {
        HBGObject p(new gpoint(s_point(HBReal(x), HBReal(y))));
        engine_.SetObjectName(p, engine_.GeometryNames()->NextName(2));
        EXPECT_TRUE(engine_.AddObject(p.get()));
        return p;
    }

    HBGObject Distance(const HBGObject& a, const HBGObject& b, double value, bool* added) {
        HBGObject e(new gdistance(a.get(), b.get(), HBReal(value)));
        *added = engine_.AddObject(e.get());
        return e;
    }

    bool Holds(const HBGObject& e) const { return e->holds(HBReal(1e-9)); }

    constraint_engine engine_;
    CallLog log_;
};

TEST_F(RealFigure, AFirstDistanceRescalesTheFigureBeforeItEntersAndThenHolds) {
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(3, 0);
    const HBGObject c = Point(0, 3);
    bool added = false;
    const HBGObject ab = Distance(a, b, 6, &added);
    ASSERT_TRUE(added);
    // The figure was scaled by 2 about the newest point (C) while the edge was still out.
    EXPECT_EQ(log_.calls, (std::vector<std::wstring>{L"Transformed 3"}));
    EXPECT_NEAR(X(b) - X(a), 6.0, 1e-12);
    EXPECT_NEAR(X(c), 0.0, 1e-12);
    EXPECT_NEAR(Y(c), 3.0, 1e-12);
    EXPECT_TRUE(Holds(ab));

    // A second value-carrying distance no longer rescales: it is met by solving.
    const HBGObject bc = Distance(b, c, 5, &added);
    ASSERT_TRUE(added);
    EXPECT_EQ(log_.calls.size(), 1u);
    log_.calls.clear();
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    EXPECT_TRUE(Holds(ab));
    EXPECT_TRUE(Holds(bc));
    // The first resolve refreshes results once (a new engine's values count as changed);
    // planning and evaluation call no handler.
    EXPECT_EQ(log_.calls, std::vector<std::wstring>{L"Changed 1"});
    log_.calls.clear();
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    EXPECT_TRUE(log_.calls.empty());
}

TEST_F(RealFigure, ASecondDistanceBetweenTheSamePointsIsRefusedButReturned) {
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(4, 0);
    bool added = false;
    Distance(a, b, 4, &added);
    ASSERT_TRUE(added);
    const HBGObject again = Distance(b, a, 7, &added);
    EXPECT_FALSE(added);
    ASSERT_TRUE(again);
    EXPECT_EQ(engine_.IndexOfObject(again), -1);
    EXPECT_EQ(engine_.Objects().count(), 3);
    // A segment between them is no duplicate: it is a vertex, not an edge of category 25.
    EXPECT_TRUE(engine_.AddSegment(a, b, true));
}

TEST_F(RealFigure, ATrialKeepsItsSnapshotAndForgetsWhatItAdded) {
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(4, 0);
    bool added = false;
    const HBGObject ab = Distance(a, b, 4, &added);
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    const int32_t steps = engine_.CurrentPlan().count();

    ASSERT_TRUE(engine_.BeginTrial());
    EXPECT_FALSE(engine_.BeginTrial());
    EXPECT_TRUE(engine_.CurrentPlan().empty());
    const HBGObject c(new gpoint(s_point(HBReal(1), HBReal(1))));
    ASSERT_TRUE(engine_.AddObject(c.get()));
    const HBGObject bc = Distance(b, c, 2, &added);
    ASSERT_TRUE(added);
    EXPECT_EQ(b->incident_edges()->count(), 2);

    ASSERT_TRUE(engine_.EndTrial());
    EXPECT_FALSE(engine_.EndTrial());
    EXPECT_EQ(engine_.IndexOfObject(c), -1);
    EXPECT_EQ(engine_.IndexOfObject(bc), -1);
    EXPECT_TRUE(engine_.AddedObjects().contains(c.get()));
    // The trial's edge left the incident list of the point that stays.
    EXPECT_EQ(b->incident_edges()->count(), 1);
    EXPECT_EQ(engine_.CurrentPlan().count(), steps);
    EXPECT_TRUE(Holds(ab));
}

TEST_F(RealFigure, DeletingASegmentSpreadsToItsEndsAndTellsTheHandlerFirst) {
    const HBGObject a = Point(0, 0);  // A
    const HBGObject b = Point(4, 0);  // B
    const HBGObject c = Point(4, 3);  // C
    const HBGObject ab = engine_.AddSegment(a, b, true);
    const HBGObject bc = engine_.AddSegment(b, c, true);
    bool added = false;
    const HBGObject cd = Distance(c, a, 5, &added);
    ASSERT_TRUE(added);
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);

    // Deleting A takes AB (its end) and the distance CA with it; B and C stay for BC.
    engine_.MarkForDeletion(a.get());
    EXPECT_TRUE(a->is_removed());
    EXPECT_TRUE(ab->is_removed());
    EXPECT_TRUE(cd->is_removed());
    EXPECT_FALSE(b->is_removed());
    EXPECT_FALSE(bc->is_removed());

    CallLog purged;
    LoggingNotificationHandler handler(purged);
    const std::wstring abName = ab->name().GetText();
    engine_.PurgeMarkedObjects(&handler);
    ASSERT_FALSE(purged.calls.empty());
    // Set order, newest first: the distance, then AB's end edge and AB, then A last.
    EXPECT_EQ(purged.calls.front(), L"Notified 41 ");
    EXPECT_EQ(purged.calls.back(), L"Notified 6 A");
    EXPECT_NE(std::find(purged.calls.begin(), purged.calls.end(), L"Notified 11 " + abName),
              purged.calls.end());
    EXPECT_FALSE(engine_.FindObjectByName(L"A"));
    EXPECT_FALSE(engine_.FindObjectByName(abName));
    EXPECT_TRUE(engine_.SymbolicResetPending());
    EXPECT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
}

// A fixed coordinate, line or circle equation translates a figure that has no anchor, and
// counts as an anchor afterwards, so a later first distance no longer rescales.
TEST_F(RealFigure, FixedPositionsTranslateTheFigureOnceAndAnchorIt) {
    const HBGObject p = Point(1, 1);
    const HBGObject q = Point(2, 1);
    const HBGObject at(new gcoordinates(p.get(), s_vector(HBReal(4), HBReal(5))));
    ASSERT_TRUE(engine_.AddObject(at.get()));
    EXPECT_EQ(log_.calls, (std::vector<std::wstring>{L"Transformed 2"}));
    EXPECT_NEAR(X(p), 4.0, 1e-12);
    EXPECT_NEAR(Y(p), 5.0, 1e-12);
    EXPECT_NEAR(X(q), 5.0, 1e-12);
    EXPECT_EQ(engine_.CountAnchors().count, 2);
    EXPECT_EQ(engine_.CountAnchors().anchor, p.get());

    bool added = false;
    Distance(p, q, 3, &added);
    ASSERT_TRUE(added);
    EXPECT_EQ(log_.calls.size(), 1u);
    EXPECT_NEAR(X(q) - X(p), 1.0, 1e-12);
}

// The coordinate axes are lines held by equations of fixed form. The first length still
// rescales the figure, about the origin where they meet, so that they keep their place;
// a first position does not move the figure off them.
TEST_F(RealFigure, TheAxesLetTheFirstDistanceRescaleAboutTheOriginButHoldThePosition) {
    const auto axis = [this](double a, double b, const wchar_t* coordinate) {
        const HBGObject line = engine_.AddLine(SymScalar(HBReal(a)), SymScalar(HBReal(b)), SymScalar(HBReal(0.0)), false);
        bool accepted = false;
        const SymScalar equation(new EqualRValue(SymScalar(std::wstring(coordinate), HBReal(0.0)), SymScalar(0)));
        EXPECT_TRUE(engine_.AddLineEquation(line, equation, accepted, true));
        EXPECT_TRUE(accepted);
        return line;
    };
    const HBGObject horizontal = axis(0, 1, L"y");
    const HBGObject vertical = axis(-1, 0, L"x");
    EXPECT_EQ(engine_.CountAnchors().count, 0);
    EXPECT_EQ(engine_.CountAnchors().axes, 2);
    const HBGObject a = Point(1, 1);
    const HBGObject b = Point(3, 1);
    log_.calls.clear();
    bool added = false;
    const HBGObject ab = Distance(a, b, 6, &added);
    ASSERT_TRUE(added);
    ASSERT_EQ(log_.calls.size(), 1u) << "rescaled";
    EXPECT_NEAR(X(a), 3.0, 1e-12);
    EXPECT_NEAR(Y(a), 3.0, 1e-12);
    EXPECT_NEAR(X(b), 9.0, 1e-12);
    for (const HBGObject& line : {horizontal, vertical})
        EXPECT_NEAR(line->as_line().c.GetValue(), 0.0, 1e-12) << "an axis stays through the origin";
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    EXPECT_TRUE(Holds(ab));

    // A fixed position is met among the axes, not by moving the whole figure.
    log_.calls.clear();
    engine_.RepositionForEquation(s_vector(HBReal(5.0), HBReal(5.0)), a->as_point());
    EXPECT_TRUE(log_.calls.empty());
}

TEST(EquationAnchors, LineAndCircleEquationsMoveTheFigureByTheirOwnPositions) {
    struct Case {
        const char* what;
        bool circle;
        double dx, dy;  // the translation expected
    };
    for (const Case& c : {Case{"line y = 3 for the x axis", false, 0.0, 3.0},
                          Case{"circle about (2, -1)", true, 2.0, -1.0}}) {
        SCOPED_TRACE(c.what);
        constraint_engine engine;
        engine.SetupNamespaces();
        const HBGObject centre(new gpoint(s_point(HBReal(0), HBReal(0))));
        const HBGObject on(new gpoint(s_point(HBReal(1), HBReal(0))));
        ASSERT_TRUE(engine.AddObject(centre.get()));
        ASSERT_TRUE(engine.AddObject(on.get()));
        HBGObject object;
        HBGObject equation;
        if (c.circle) {
            object = engine.AddCircle(centre, on, false);
            equation = HBGObject(
                new gcircle_equation(object.get(), s_circle(HBReal(2), HBReal(-1), HBReal(1))));
        } else {
            object = engine.AddSegment(centre, on, false);
            equation = HBGObject(
                new gline_equation(object.get(), s_line(HBReal(0), HBReal(1), HBReal(-3))));
        }
        ASSERT_TRUE(engine.AddObject(equation.get()));
        EXPECT_NEAR(X(centre), c.dx, 1e-12);
        EXPECT_NEAR(Y(centre), c.dy, 1e-12);
        EXPECT_NEAR(X(on), 1.0 + c.dx, 1e-12);
        EXPECT_EQ(engine.CountAnchors().count, 1);
        if (c.circle) {
            EXPECT_EQ(engine.CountAnchors().anchor, centre.get());
        }
    }
}

TEST(EquationAnchors, APointOnTwoFixedLinesIsAnAnchor) {
    constraint_engine engine;
    engine.SetupNamespaces();
    const HBGObject p(new gpoint(s_point(HBReal(0), HBReal(0))));
    const HBGObject q(new gpoint(s_point(HBReal(1), HBReal(0))));
    const HBGObject r(new gpoint(s_point(HBReal(0), HBReal(1))));
    for (const HBGObject& point : {p, q, r}) ASSERT_TRUE(engine.AddObject(point.get()));
    const HBGObject first = engine.AddSegment(p, q, false);
    ASSERT_TRUE(
        engine.AddObject(new gline_equation(first.get(), s_line(HBReal(0), HBReal(1), HBReal(0)))));
    const HBGObject second = engine.AddSegment(p, r, false);
    ASSERT_TRUE(engine.AddObject(
        new gline_equation(second.get(), s_line(HBReal(1), HBReal(0), HBReal(0)))));
    const constraint_engine::Anchors anchors = engine.CountAnchors();
    // Two line equations count one each, and P lies on both lines: one more.
    EXPECT_EQ(anchors.count, 3);
    EXPECT_EQ(anchors.anchor, p.get());
}

TEST(SegmentEnds, ASegmentRunningAgainstItsNormalSwapsItsEnds) {
    const HBGObject a(new gpoint(s_point(HBReal(0), HBReal(0))));
    const HBGObject b(new gpoint(s_point(HBReal(4), HBReal(0))));
    const HBGObject s(new gsegment(a.get(), b.get()));
    auto& segment = static_cast<gsegment&>(*s);
    // Along +x the normal (0, 1) lies to the left: nothing changes.
    segment.set_line_value(s_line(HBReal(0), HBReal(1), HBReal(0)));
    constraint_engine::KeepSegmentEndsWithNormal(segment);
    EXPECT_EQ(segment.first_endpoint(), a.get());
    // The opposite normal: the ends swap, and the segment now runs from B to A.
    segment.set_line_value(s_line(HBReal(0), HBReal(-1), HBReal(0)));
    constraint_engine::KeepSegmentEndsWithNormal(segment);
    EXPECT_EQ(segment.first_endpoint(), b.get());
    EXPECT_EQ(segment.second_endpoint(), a.get());
}

TEST(SegmentEnds, EndsASolveLeftAtOnePlaceKeepTheirOrderWhateverTheNormal) {
    // A figure read back from a file had B and C at one place (ten decimals) and the line
    // of met ends; solving it again leaves them a few 1e-11 apart in a direction that is
    // only noise, here against the normal. The ends stay as the file named them.
    const HBGObject b(new gpoint(s_point(HBReal(-2.9866868124), HBReal(-5.6348249442))));
    const HBGObject c(new gpoint(s_point(HBReal(-2.9866868124 - 1.3e-11), HBReal(-5.6348249442 - 2.6e-11))));
    const HBGObject s(new gsegment(b.get(), c.get()));
    auto& segment = static_cast<gsegment&>(*s);
    segment.set_line_value(gsegment::met_ends_line());
    constraint_engine::KeepSegmentEndsWithNormal(segment);
    EXPECT_EQ(segment.first_endpoint(), b.get());
    EXPECT_EQ(segment.second_endpoint(), c.get());
}

TEST_F(RealFigure, SolvedSegmentsRunWithTheirNormals) {
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(4, 1);
    const HBGObject c = Point(-2, 3);
    const HBGObject ab = engine_.AddSegment(a, b, true);
    const HBGObject cb = engine_.AddSegment(c, b, true);
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    for (const HBGObject& s : {ab, cb}) {
        const auto& segment = static_cast<const gsegment&>(*s);
        const s_vector d = segment.direction();
        EXPECT_GE(Dot(s_vector(-d.y, d.x), segment.as_line().n).GetValue(), 0.0);
    }
}

// --- Values with variables ------------------------------------------------------------------

SymScalar MapVariable(constraint_engine& engine, const wchar_t* name) {
    SymScalar found;
    EXPECT_TRUE(engine.VariableMap()->Find(name, found));
    return found;
}

double VariableValue(const SymScalar& variable) {
    return variable.As<RVVariable>()->StoredValue().GetValue();
}

TEST_F(RealFigure, AMovedValueEdgeDrivesItsVariableAndItsDependentsRefresh) {
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(3, 0);
    SymScalar value(L"a", HBReal(3.0));
    engine_.ConsolidateVariablesAndFunctions(value);
    const HBGObject ab(new SymDistance(a.get(), b.get(), value, true));
    ASSERT_TRUE(engine_.AddObject(ab.get()));
    engine_.Recompute(true);  // the value enters the variable graph
    log_.calls.clear();

    // The user drags B: the distance edge is told, the variable follows the figure.
    static_cast<gpoint&>(*b).SetLocation(s_point(HBReal(5), HBReal(0)));
    engine_.ObjectValueChanged(ab.get());
    EXPECT_TRUE(engine_.ValuesChanged());
    engine_.Recompute(false);
    EXPECT_EQ(log_.calls, (std::vector<std::wstring>{L"Changed 1"}));
    EXPECT_NEAR(VariableValue(MapVariable(engine_, L"a")), 5.0, 1e-9);
    EXPECT_FALSE(engine_.ValuesChanged());
}

TEST_F(RealFigure, AMovedSymbolicPointCarriesItsFreeVariables) {
    SymScalar u(L"u", HBReal(1.0));
    SymScalar v(L"v", HBReal(2.0));
    const HBGObject p(new SymGPoint(&engine_.SymbolicSolver(), SymVector(u, v, false)));
    ASSERT_TRUE(engine_.AddObject(p.get()));
    static_cast<gpoint&>(*p).SetLocation(s_point(HBReal(7), HBReal(-4)));
    engine_.ObjectValueChanged(p.get());
    EXPECT_DOUBLE_EQ(VariableValue(u), 7.0);
    EXPECT_DOUBLE_EQ(VariableValue(v), -4.0);
    EXPECT_TRUE(engine_.ValuesChanged());
}

TEST_F(RealFigure, AMovedValueReachesDependentsButNotObjectsMerelyConstrained) {
    SymGeometricSolver* solver = &engine_.SymbolicSolver();
    auto point = [&](const wchar_t* x) {
        HBGObject p(new SymGPoint(
            solver, SymVector(SymScalar(x, HBReal(0.0)), SymScalar(L"y", HBReal(0.0)), false)));
        EXPECT_TRUE(engine_.AddObject(p.get()));
        return p;
    };
    const HBGObject moved = point(L"p");
    const HBGObject dependent = point(L"q");
    const HBGObject constrained = point(L"c");
    ASSERT_TRUE(engine_.AddObject(new gdependency(dependent.get(), moved.get())));
    ASSERT_TRUE(engine_.AddObject(new gdistance(moved.get(), constrained.get(), HBReal(0.0))));
    for (const HBGObject& p : {moved, dependent, constrained}) {
        static_cast<gpoint&>(*p).SetLocation(s_point(HBReal(2), HBReal(2)));
    }
    engine_.ObjectValueChanged(moved.get());
    auto x = [](const HBGObject& p) { return p->symbolic_part()->first().Value().GetValue(); };
    EXPECT_DOUBLE_EQ(x(moved), 2.0);
    EXPECT_DOUBLE_EQ(x(dependent), 2.0);
    EXPECT_DOUBLE_EQ(x(constrained), 0.0);
}

TEST_F(RealFigure, AMovedSymbolicCircleWritesItsCentreAndSizeAsItsFormReads) {
    SymGeometricSolver* solver = &engine_.SymbolicSolver();
    const HBGObject centre(new SymGPoint(solver, SymVector(SymScalar(0), SymScalar(0), false)));
    const HBGObject on(new SymGPoint(solver, SymVector(SymScalar(1), SymScalar(0), false)));
    auto* circle = new SymGCircle(solver, centre.get(), on.get());
    const HBGObject handle(circle);
    for (const HBGObject& object : {centre, on, handle}) {
        ASSERT_TRUE(engine_.AddObject(object.get()));
    }
    struct Case {
        int32_t representation;
        double size;  // of the radius 2
    };
    for (const Case& c : {Case{kSizeIsRadius, 2.0}, Case{kSizeIsArea, 4.0 * std::numbers::pi},
                          Case{kSizeIsCircumference, 4.0 * std::numbers::pi}}) {
        SCOPED_TRACE(c.representation);
        circle->set_radius(SymScalar(L"r", HBReal(1.0)), c.representation);
        static_cast<gpoint&>(*centre).SetLocation(s_point(HBReal(3), HBReal(1)));
        static_cast<gpoint&>(*on).SetLocation(s_point(HBReal(3), HBReal(3)));
        circle->update_from_points();
        engine_.ObjectValueChanged(circle);
        EXPECT_DOUBLE_EQ(circle->first().Value().GetValue(), 3.0);
        EXPECT_DOUBLE_EQ(circle->second().Value().GetValue(), 1.0);
        EXPECT_NEAR(circle->third().Value().GetValue(), c.size, 1e-12);
    }
}

TEST_F(RealFigure, PinningForADragTellsTheObjectAndHoldsAValuesExpression) {
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(2, 0);
    SymScalar value = SymScalar(2) * SymScalar(L"k", HBReal(1.0));
    engine_.ConsolidateVariablesAndFunctions(value);
    const HBGObject ab(new SymDistance(a.get(), b.get(), value, true));
    ASSERT_TRUE(engine_.AddObject(ab.get()));
    engine_.Recompute(true);
    ASSERT_FALSE(engine_.ValuesChanged());

    EXPECT_TRUE(engine_.PinForDrag(b));
    EXPECT_TRUE(b->has_pin(gpin::kPinned));
    EXPECT_EQ(engine_.IndexOfObject(b), engine_.Objects().count() - 1);
    EXPECT_FALSE(engine_.ValuesChanged());  // a point holds no expression
    EXPECT_TRUE(engine_.PinForDrag(ab));
    EXPECT_TRUE(engine_.ValuesChanged());  // the edge's expression is held at the figure
    const HBGObject outside(new gpoint(s_point(HBReal(0), HBReal(0))));
    EXPECT_FALSE(engine_.PinForDrag(outside));
}

TEST_F(RealFigure, FunctionalsVisitTheSelectionOrEverything) {
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(3, 0);
    const HBGObject c = Point(0, 4);
    SymFunction f(new SymGenericFunction(HBName(L"f"), SymFunction()));
    SymScalar first = SymScalar(L"s", HBReal(1.0)) +
                      SymScalar(new FunctionApplication(f, SymScalar(L"t", HBReal(2.0))));
    SymScalar second = SymScalar(L"w", HBReal(4.0));
    engine_.ConsolidateVariablesAndFunctions(first);
    engine_.ConsolidateVariablesAndFunctions(second);
    const HBGObject ab(new SymDistance(a.get(), b.get(), first, false));
    const HBGObject ac(new SymDistance(a.get(), c.get(), second, false));
    ASSERT_TRUE(engine_.AddObject(ab.get()));
    ASSERT_TRUE(engine_.AddObject(ac.get()));

    engine_.MarkForRemoval(ab);
    OrderedSymScalarList variables;
    engine_.CollectVariables(variables);
    ASSERT_EQ(variables.Count(), 2);
    std::vector<std::wstring> names;
    for (int32_t i = 0; i < variables.Count(); ++i) {
        HBName name;
        ASSERT_TRUE(SymScalar::VariableName(*variables.At(i), &name));
        names.push_back(name.GetText());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"s", L"t"}));

    std::vector<std::wstring> functions;
    engine_.CollectFunctionNames(functions);
    EXPECT_EQ(functions, std::vector<std::wstring>{L"f"});

    // Over everything: the unmarked distance's variable is reached too.
    engine_.ClearRemovalMarks();
    engine_.CollectVariables(variables);
    EXPECT_EQ(variables.Count(), 2);  // nothing marked now: nothing added
    struct Counter final : public RecurseFirstSymScalarFunctional {
        int32_t variables = 0;
        void Visit(SymScalar& s) override { variables += s->IsVariable() ? 1 : 0; }
    } counter;
    engine_.ApplyFunctional(counter, true);
    EXPECT_EQ(counter.variables, 3);
}

// Records what it is told (a filtering notifier from the document side accepts all).
class CountingNotifier final : public AddedVariableInExpressionNotifier {
  public:
    bool Accepts(const SymScalar&) override { return true; }
    void AddDistance(const HBGObject&, const HBGObject&, const SymScalar&) override { ++count; }
    void AddDirectionBetweenPoints(const HBGObject&, const HBGObject&, const SymScalar&) override {
        ++count;
    }
    void AddCoordinates(const HBGObject&, const SymVector&) override { ++count; }
    int32_t count = 0;
};

TEST_F(RealFigure, TheProvidersRelationsAreReplayedOnRequest) {
    CountingNotifier none;
    constraint_engine bare;
    bare.ReplayAddedVariables(none);
    EXPECT_EQ(none.count, 0);

    auto* provider = dynamic_cast<SymbolicVariableProviderImpl*>(&engine_.VariableProvider());
    ASSERT_NE(provider, nullptr);
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(3, 4);
    provider->AddedVariables().AddDistance(a, b, SymScalar(L"d", HBReal(5.0)));
    provider->AddedVariables().AddCoordinates(
        a, SymVector(SymScalar(L"x", HBReal(0.0)), SymScalar(L"y", HBReal(0.0)), false));
    CountingNotifier document;
    engine_.ReplayAddedVariables(document);
    EXPECT_EQ(document.count, 2);
}

TEST_F(RealFigure, ASolvedFiguresRelationsAreReplayed) {
    SymGeometricSolver* solver = &engine_.SymbolicSolver();
    const HBGObject a(new SymGPoint(solver, SymVector(SymScalar(0), SymScalar(0), false)));
    const HBGObject b(new SymGPoint(solver, SymVector(SymScalar(3), SymScalar(4), false)));
    const HBGObject c(new SymGPoint(solver, SymVector(SymScalar(-1), SymScalar(2), false)));
    for (const HBGObject& p : {a, b, c}) ASSERT_TRUE(engine_.AddObject(p.get()));
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    auto* provider = dynamic_cast<SymbolicVariableProviderImpl*>(&engine_.VariableProvider());
    ASSERT_NE(provider, nullptr);
    const size_t stored = provider->AddedVariables().Relations().size();
    CountingNotifier document;
    engine_.ReplayAddedVariables(document);
    // Three free points: the anchor's coordinates, then a direction and a distance from
    // the anchor for each other point; every one reaches the document's notifier.
    std::vector<int32_t> kinds;
    for (const AddedRelation& r : provider->AddedVariables().Relations()) {
        kinds.push_back(r.typeCode);
    }
    EXPECT_EQ(kinds, (std::vector<int32_t>{gtype::kCoordinates, gtype::kDirectionBetweenPoints,
                                           gtype::kDistance, gtype::kDirectionBetweenPoints,
                                           gtype::kDistance}));
    EXPECT_EQ(document.count, static_cast<int32_t>(stored));
}

}  // namespace test_engine_real_figures
}  // namespace qb

// Edge replacement: a figure the planner cannot plan becomes plannable after one rule
// puts an equivalent edge in; the replacement is temporary; rules that do not apply leave
// weights and pins as they were; the collinear-distance rule's value follows the order of
// the points along the line.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/symbolic_edge_replacer.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/gline.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/measure_edges.h"
#include "engine/graph/regular_ngons.h"
#include "engine/graph/symbolic/symbolic_measures.h"

namespace qb {
namespace test_edge_replacement {

void Fix(gobject* object) {
    object->set_pin(gpin::kFixed, true);
    object->set_pin(gpin::kPinned, false);
}

// Every live object's open weight, pin word and closed flag: what a rule that does not
// apply must leave as it was.
std::vector<int32_t> PlanningState(const constraint_engine& engine) {
    std::vector<int32_t> counts;
    for (gobject* o : engine.Objects().live()) {
        counts.push_back(o->constraint_count());
        counts.push_back(o->pin_word());
        counts.push_back(o->has_flag(gflag::kPlanned) ? 1 : 0);
    }
    return counts;
}

class ReplacementFigure : public ::testing::Test {
  protected:
    gobject* Add(gobject* object) {
        keep_.emplace_back(object);
        EXPECT_TRUE(engine_.AddObject(object));
        return object;
    }
    gobject* Point(double x, double y) { return Add(new gpoint(s_point(HBReal(x), HBReal(y)))); }

    // A circle through the fixed points A and B whose centre P lies on the fixed line L.
    // Every object is over-determined by its own edges, so the planner is stuck; the rule
    // that moves "P on L" to "C's centre on L" frees P.
    void BuildCentreOnLine() {
        line_ = Add(new gline(s_line(HBReal(0.0), HBReal(1.0), HBReal(0.0))));
        a_ = Point(-1, 2);
        b_ = Point(3, 2);
        centre_ = Point(0.5, 0.3);
        circle_ = Add(new gcircle(centre_, a_));
        Add(new gincidence(b_, circle_));
        centreOnLine_ = static_cast<edge*>(Add(new gincidence(centre_, line_)));
        for (gobject* fixed : {line_, a_, b_}) Fix(fixed);
    }

    std::vector<int32_t> Counts() const { return PlanningState(engine_); }

    constraint_engine engine_;
    std::vector<HBGObject> keep_;
    gobject* line_ = nullptr;
    gobject* a_ = nullptr;
    gobject* b_ = nullptr;
    gobject* centre_ = nullptr;
    gobject* circle_ = nullptr;
    edge* centreOnLine_ = nullptr;
};

TEST_F(ReplacementFigure, StuckFigureBecomesPlannableByOneRule) {
    BuildCentreOnLine();
    EXPECT_TRUE(engine_.IsPlanIncomplete());
    engine_.SetEdgeReplacer(std::make_unique<SymbolicEdgeReplacer>());
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);

    // Exactly one temporary edge: the circle's centre on the line.
    std::vector<gobject*> temporary;
    for (gobject* o : engine_.Objects().live()) {
        if (o->is_temporary()) temporary.push_back(o);
    }
    ASSERT_EQ(temporary.size(), 1u);
    const auto* replacement = static_cast<const edge*>(temporary.front());
    EXPECT_EQ(replacement->type_code(), gtype::kIncidence);
    EXPECT_EQ(replacement->first(), circle_);
    EXPECT_EQ(replacement->second(), line_);

    // The solved circle: centre on y = 0, through A and B.
    const s_circle c = circle_->as_circle();
    EXPECT_NEAR(c.center.x.GetValue(), 1.0, 1e-9);
    EXPECT_NEAR(c.center.y.GetValue(), 0.0, 1e-9);
    EXPECT_NEAR(c.radius.GetValue(), std::sqrt(8.0), 1e-9);

    // The next reset drops the replacement; the consumed edge takes part again.
    engine_.ResetForPlanning(true);
    for (gobject* o : engine_.Objects().live()) EXPECT_FALSE(o->is_temporary());
    EXPECT_FALSE(centreOnLine_->has_flag(gflag::kPlanned));
}

TEST_F(ReplacementFigure, DocumentEngineReplacesOnItsOwn) {
    engine_.SetupNamespaces();
    BuildCentreOnLine();
    EXPECT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
}

TEST_F(ReplacementFigure, RuleWhoseEndsAreJoinedAlreadyChangesNothing) {
    BuildCentreOnLine();
    // The replacement ends C and L are joined already: the rule must not apply.
    Add(new gtangency(line_, circle_));
    engine_.ResetForPlanning(true);
    const std::vector<int32_t> before = Counts();
    SymbolicEdgeReplacer replacer;
    EXPECT_FALSE(replacer.Replace(engine_));
    EXPECT_EQ(Counts(), before);
}

TEST_F(ReplacementFigure, CentreToCircumferenceNeedsACircleWithoutRadius) {
    gobject* o = Point(0, 0);
    gobject* q = Point(2, 0);
    gobject* c = Add(new gcircle(o, q));
    auto* d = static_cast<edge*>(Add(new gdistance(o, q, HBReal(3.0))));
    engine_.ResetForPlanning(true);
    engine_.SetPins(true);
    engine_.ResetForPlanning(true);

    sym_replace_dist_between_center_and_circumference_point rule;
    ASSERT_TRUE(rule.TryApply(engine_, *d));
    const auto* radius = dynamic_cast<const SymRadius*>(rule.replacement().get());
    ASSERT_NE(radius, nullptr);
    EXPECT_EQ(radius->first(), c);
    EXPECT_DOUBLE_EQ(radius->symbolic_value().Value().GetValue(), 3.0);

    // With a radius edge on the circle the rule does not apply.
    engine_.ResetForPlanning(true);
    Add(new gradius(c, HBReal(3.0)));
    engine_.ResetForPlanning(true);
    const std::vector<int32_t> before = Counts();
    EXPECT_FALSE(rule.TryApply(engine_, *d));
    EXPECT_EQ(Counts(), before);
}

// P1P2 = d1 and P2P3 = d2 on one line: the distance P1P3 by the order of the points.
TEST(CollinearDistanceRule, ValueFollowsThePointOrder) {
    struct Case {
        const char* label;
        double x1, x2, x3, d1, d2, expected;
    };
    const Case cases[] = {
        {"P2 between", 0, 3, 5, 3, 2, 5},
        {"P3 between", 0, 3, 1, 3, 2, 1},
        {"P1 between", 0, -2, 3, 2, 3, 1},
    };
    for (const Case& c : cases) {
        constraint_engine engine;
        std::vector<HBGObject> keep;
        const auto add = [&](gobject* o) {
            keep.emplace_back(o);
            EXPECT_TRUE(engine.AddObject(o));
            return o;
        };
        gobject* line = add(new gline());
        gobject* p1 = add(new gpoint(s_point(HBReal(c.x1), HBReal(0.0))));
        gobject* p2 = add(new gpoint(s_point(HBReal(c.x2), HBReal(0.0))));
        gobject* p3 = add(new gpoint(s_point(HBReal(c.x3), HBReal(0.0))));
        for (gobject* p : {p1, p2, p3}) add(new gincidence(p, line));
        add(new gdistance(p1, p2, HBReal(c.d1)));
        auto* d2 = static_cast<edge*>(add(new gdistance(p2, p3, HBReal(c.d2))));
        engine.ResetForPlanning(true);

        p_dp_dp_online_replacement_rule rule;
        ASSERT_TRUE(rule.TryApply(engine, *d2)) << c.label;
        const auto* distance = dynamic_cast<const SymDistance*>(rule.replacement().get());
        ASSERT_NE(distance, nullptr) << c.label;
        EXPECT_EQ(distance->first(), p1) << c.label;
        EXPECT_EQ(distance->second(), p3) << c.label;
        EXPECT_DOUBLE_EQ(distance->symbolic_value().Value().GetValue(), c.expected) << c.label;
    }
}

// --- Figures for the angle, rectangle and n-gon rules ----------------------------------------

constexpr double kPi = std::numbers::pi;

// An engine of plain objects; every object added is kept alive by the figure.
class Figure {
  public:
    gobject* Add(gobject* object) {
        keep_.emplace_back(object);
        EXPECT_TRUE(engine.AddObject(object));
        return object;
    }
    gobject* Point(double x, double y) { return Add(new gpoint(s_point(HBReal(x), HBReal(y)))); }
    // The line through (x, y) whose normal makes the angle t with the x axis.
    gobject* Line(double x, double y, double t) {
        return Add(new gline(s_line(s_vector(HBReal(std::cos(t)), HBReal(std::sin(t))),
                                    s_point(HBReal(x), HBReal(y)))));
    }
    edge* Incidence(gobject* point, gobject* on) {
        return static_cast<edge*>(Add(new gincidence(point, on)));
    }
    // A plain angle read from the first line towards the second (sign kept, no half
    // turn), with the given value.
    edge* Angle(gobject* first, gobject* second, double value) {
        auto* angle = new gangle(first, second, HBReal(value));
        angle->set_orientation_bits(kAngleKeepSign);
        return static_cast<edge*>(Add(angle));
    }
    // The same, holding in the present figure.
    edge* MeasuredAngle(gobject* first, gobject* second) {
        edge* angle = Angle(first, second, 0.0);
        angle->set_value(static_cast<gangle*>(angle)->measure());
        return angle;
    }
    edge* ExactAngle(gobject* first, gobject* second, const SymScalar& value) {
        return static_cast<edge*>(Add(new SymAngle(first, second, SymAngleValue(value, 0))));
    }
    std::vector<gobject*> Temporary() const {
        std::vector<gobject*> found;
        for (gobject* o : engine.Objects().live()) {
            if (o->is_temporary()) found.push_back(o);
        }
        return found;
    }
    std::vector<int32_t> Counts() const { return PlanningState(engine); }
    // The figure is stuck; planned with the document's replacer it is solved. The one
    // temporary edge the replacer put in, or null.
    const gobject* SolveWithReplacement() {
        EXPECT_TRUE(engine.IsPlanIncomplete());
        engine.SetEdgeReplacer(std::make_unique<SymbolicEdgeReplacer>());
        EXPECT_EQ(engine.ResolveConstraints(false), kGraphSolved);
        const std::vector<gobject*> temporary = Temporary();
        return temporary.size() == 1 ? temporary.front() : nullptr;
    }
    // After the next reset the replacement is gone and the replaced edges take part again.
    void ExpectReplacementGone(std::initializer_list<const edge*> replaced) {
        engine.ResetForPlanning(true);
        EXPECT_TRUE(Temporary().empty());
        for (const edge* e : replaced) EXPECT_FALSE(e->has_flag(gflag::kPlanned));
    }

    constraint_engine engine;

  private:
    std::vector<HBGObject> keep_;
};

SymScalar QuarterTurn() { return PiConstant() / SymScalar(2); }

// L0 passes through Q, which lies on the line L2 and on the fixed circle C; L2 passes
// through the fixed point P; angles tie L0 to the fixed line L1 and to L2. Every object
// carries three constraints, so nothing can be taken. Stating the angle L0-L2 as an angle
// L1-L2 (through L0) frees L0, and the figure is built from L1: L2, then Q, then L0.
TEST(LineAngleAngleRule, StuckFigureBecomesPlannable) {
    Figure f;
    const double r = std::sqrt(2.0);
    gobject* l1 = f.Line(0, 0, kPi / 2);  // y = 0
    gobject* p = f.Point(0, 0);
    gobject* c = f.Add(new gbasic_circle(s_circle(HBReal(0.0), HBReal(0.0), HBReal(2.0))));
    gobject* l2 = f.Line(0, 0, 3 * kPi / 4);  // y = x
    gobject* q = f.Point(r, r);
    gobject* l0 = f.Line(r, r, 0.0);  // x = sqrt 2
    edge* a1 = f.MeasuredAngle(l0, l1);
    edge* a2 = f.MeasuredAngle(l0, l2);
    std::vector<edge*> constraints = {a1, a2};
    for (auto [point, on] : {std::pair{p, l2}, {q, l2}, {q, c}, {q, l0}}) {
        constraints.push_back(f.Incidence(point, on));
    }
    for (gobject* fixed : {l1, p, c}) Fix(fixed);

    const auto* replacement = dynamic_cast<const SymAngle*>(f.SolveWithReplacement());
    ASSERT_NE(replacement, nullptr);
    // Between L1 and L2, whichever of the two angles was moved.
    EXPECT_TRUE((replacement->first() == l1 && replacement->second() == l2) ||
                (replacement->first() == l2 && replacement->second() == l1));
    EXPECT_EQ(replacement->orientation() & (kAngleKeepSign | kAngleSupplement), kAngleKeepSign);
    for (const edge* e : constraints) EXPECT_TRUE(e->holds(HBReal(1e-9)));

    f.ExpectReplacementGone({a1, a2});
}

// a = A1 read from L1 to L0, b = A2 read from L0 to L2: the new angle L1 -> L2 is a + b,
// a whole turn less when the sum passes six (so 6.1, below 2 pi, comes down too).
TEST(LineAngleAngleRule, SumPastSixComesDownByAWholeTurn) {
    struct Case {
        double a, b, expected;
    };
    const Case cases[] = {
        {1.0, 2.0, 3.0},
        {3.0, 3.0, 6.0},
        {3.5, 2.6, 6.1 - 2 * kPi},
        {4.0, 2.5, 6.5 - 2 * kPi},
    };
    for (const Case& k : cases) {
        Figure f;
        gobject* l0 = f.Line(0, 0, 0.0);
        gobject* l1 = f.Line(0, 0, 1.0);
        gobject* l2 = f.Line(0, 0, 2.0);
        // A1 runs L0 -> L1: read from its second end it is negated, 2 pi - value.
        f.Angle(l0, l1, 2 * kPi - k.a);
        edge* a2 = f.Angle(l0, l2, k.b);
        f.engine.ResetForPlanning(true);

        line_angle_angle_replacement_rule rule;
        ASSERT_TRUE(rule.TryApply(f.engine, *a2)) << k.a << " + " << k.b;
        const auto* angle = dynamic_cast<const SymAngle*>(rule.replacement().get());
        ASSERT_NE(angle, nullptr);
        EXPECT_EQ(angle->first(), l1);
        EXPECT_EQ(angle->second(), l2);
        EXPECT_NEAR(angle->symbolic_value().Value().GetValue(), k.expected, 1e-12)
            << k.a << " + " << k.b;
        EXPECT_TRUE(a2->has_flag(gflag::kPlanned));
    }
}

TEST(LineAngleAngleRule, EndsJoinedAlreadyLeaveEverythingAsItWas) {
    Figure f;
    gobject* l0 = f.Line(0, 0, 0.0);
    gobject* l1 = f.Line(0, 0, 1.0);
    gobject* l2 = f.Line(0, 0, 2.0);
    f.MeasuredAngle(l0, l1);
    edge* a2 = f.MeasuredAngle(l0, l2);
    f.MeasuredAngle(l1, l2);
    f.engine.ResetForPlanning(true);
    const std::vector<int32_t> before = f.Counts();
    line_angle_angle_replacement_rule rule;
    EXPECT_FALSE(rule.TryApply(f.engine, *a2));
    EXPECT_EQ(f.Counts(), before);
}

// The quadrilateral (0, 0), (4, 0), (4, 2), (0, 2) on its four side lines, with exact
// angles at some corners and the length V0-V1.
struct Rectangle {
    explicit Rectangle(const std::vector<SymScalar>& cornerAngles) {
        const double xy[4][2] = {{0, 0}, {4, 0}, {4, 2}, {0, 2}};
        for (int k = 0; k < 4; ++k) v[k] = f.Point(xy[k][0], xy[k][1]);
        // S01 is y = 0, S12 x = 4, S23 y = 2, S30 x = 0.
        s[0] = f.Line(0, 0, kPi / 2);
        s[1] = f.Line(4, 0, 0.0);
        s[2] = f.Line(0, 2, kPi / 2);
        s[3] = f.Line(0, 0, 0.0);
        for (int k = 0; k < 4; ++k) {
            f.Incidence(v[k], s[k]);
            f.Incidence(v[(k + 1) % 4], s[k]);
        }
        for (size_t k = 0; k < cornerAngles.size(); ++k) {
            f.ExactAngle(s[k], s[(k + 1) % 4], cornerAngles[k]);
        }
        side = static_cast<edge*>(f.Add(new SymDistance(v[0], v[1], SymScalar(4), true)));
        f.engine.ResetForPlanning(true);
    }
    Figure f;
    gobject* v[4] = {};
    gobject* s[4] = {};
    edge* side = nullptr;
};

TEST(RectangleSideRule, ThreeRightAnglesGiveTheOppositeSide) {
    struct Case {
        const char* label;
        std::vector<SymScalar> corners;
        bool applies;
    };
    const SymScalar almostQuarter(kPi / 2);  // the right number, but not exactly pi/2
    const Case cases[] = {
        {"three right angles", {QuarterTurn(), QuarterTurn(), QuarterTurn()}, true},
        {"three quarters of a turn count",
         {QuarterTurn(), PiConstant() * SymScalar(3) / SymScalar(2), QuarterTurn()},
         true},
        {"two right angles", {QuarterTurn(), QuarterTurn()}, false},
        {"one only numerically right", {QuarterTurn(), almostQuarter, QuarterTurn()}, false},
    };
    for (const Case& c : cases) {
        Rectangle r(c.corners);
        const std::vector<int32_t> before = r.f.Counts();
        rectangle_side_length_replacement_rule rule;
        ASSERT_EQ(rule.TryApply(r.f.engine, *r.side), c.applies) << c.label;
        if (!c.applies) {
            EXPECT_EQ(r.f.Counts(), before) << c.label;
            continue;
        }
        const auto* opposite = dynamic_cast<const SymDistance*>(rule.replacement().get());
        ASSERT_NE(opposite, nullptr) << c.label;
        EXPECT_EQ(opposite->first(), r.v[2]);
        EXPECT_EQ(opposite->second(), r.v[3]);
        EXPECT_TRUE(opposite->is_tracked());
        EXPECT_EQ(opposite->symbolic_value().ToText(), L"4");
        EXPECT_TRUE(opposite->is_temporary());

        r.f.engine.ResetForPlanning(true);
        EXPECT_TRUE(r.f.Temporary().empty()) << c.label;
        EXPECT_FALSE(r.side->has_flag(gflag::kPlanned)) << c.label;
    }
}

// The rectangle (0, 0), (4, 0), (4, 2), (0, 2) hangs from the fixed side line S30, with
// V3 on the fixed circle C, the diagonal V0V2 and the side V0V1 given, and three right
// angles. Nothing can be taken; with the length moved to the opposite side V2V3 the
// figure is built from V3: S23, V2, S12, V0, S01, V1.
TEST(RectangleSideRule, StuckFigureBecomesPlannable) {
    Figure f;
    const double xy[4][2] = {{0, 0}, {4, 0}, {4, 2}, {0, 2}};
    gobject* v[4] = {};
    for (int k = 0; k < 4; ++k) v[k] = f.Point(xy[k][0], xy[k][1]);
    // The length comes first in the set, so the replacer looks at it first.
    edge* side = static_cast<edge*>(f.Add(new SymDistance(v[0], v[1], SymScalar(4), true)));
    std::vector<edge*> constraints = {side};
    constraints.push_back(
        static_cast<edge*>(f.Add(new gdistance(v[0], v[2], HBReal(std::sqrt(20.0))))));
    gobject* s[4] = {f.Line(0, 0, kPi / 2), f.Line(4, 0, 0.0), f.Line(0, 2, kPi / 2),
                     f.Line(0, 0, 0.0)};
    for (int k = 0; k < 4; ++k) {
        constraints.push_back(f.Incidence(v[k], s[k]));
        constraints.push_back(f.Incidence(v[(k + 1) % 4], s[k]));
    }
    for (int k = 0; k < 3; ++k) constraints.push_back(f.ExactAngle(s[k], s[k + 1], QuarterTurn()));
    gobject* c = f.Add(new gbasic_circle(s_circle(HBReal(0.0), HBReal(3.0), HBReal(1.0))));
    constraints.push_back(f.Incidence(v[3], c));
    Fix(s[3]);
    Fix(c);

    const auto* opposite = dynamic_cast<const SymDistance*>(f.SolveWithReplacement());
    ASSERT_NE(opposite, nullptr);
    EXPECT_EQ(opposite->first(), v[2]);
    EXPECT_EQ(opposite->second(), v[3]);
    for (const edge* e : constraints) EXPECT_TRUE(e->holds(HBReal(1e-9)));
    EXPECT_NEAR(v[1]->as_point().x.GetValue(), 4.0, 1e-9);
    EXPECT_NEAR(v[1]->as_point().y.GetValue(), 0.0, 1e-9);

    f.ExpectReplacementGone({side});
}

// Points P1 and P2 of an n-gon (indices i and j) on the line L: with neighbouring
// indices the line is the n-gon's side.
TEST(NgonSideRule, LineThroughNeighbouringVerticesIsASide) {
    struct Case {
        int32_t i, j;
        bool applies;
    };
    for (const Case& k : {Case{3, 4, true}, Case{4, 3, true}, Case{3, 5, false}}) {
        Figure f;
        gobject* centre = f.Point(0, 0);
        gobject* first = f.Point(1, 0);
        gobject* ngon = f.Add(new gngon(centre, first, 6));
        const auto vertex = [](int32_t index) {
            const double t = -2 * kPi * index / 6;
            return s_point(HBReal(std::cos(t)), HBReal(std::sin(t)));
        };
        gobject* p1 = f.Add(new gpoint(vertex(k.i)));
        gobject* p2 = f.Add(new gpoint(vertex(k.j)));
        f.Add(new gngon_point(ngon, p1, k.i));
        f.Add(new gngon_point(ngon, p2, k.j));
        gobject* line = f.Add(new gline());
        edge* onLine = f.Incidence(p1, line);
        f.Incidence(p2, line);
        f.engine.ResetForPlanning(true);
        const std::vector<int32_t> before = f.Counts();

        l_through_two_ngon_points_rule rule;
        ASSERT_EQ(rule.TryApply(f.engine, *onLine), k.applies) << k.i << ", " << k.j;
        if (!k.applies) {
            EXPECT_EQ(f.Counts(), before);
            continue;
        }
        const auto* side = dynamic_cast<const gngon_side*>(rule.replacement().get());
        ASSERT_NE(side, nullptr);
        EXPECT_EQ(side->first(), ngon);
        EXPECT_EQ(side->second(), line);
        EXPECT_EQ(side->first_index(), k.i);  // P1's index first
        EXPECT_EQ(side->second_index(), k.j);
        EXPECT_EQ(side->weight(), 2);
        // P1, freed from the line, is the n-gon's vertex again.
        std::unique_ptr<construction> unused;
        EXPECT_TRUE(p1->choose_construction(unused, false));

        f.engine.ResetForPlanning(true);
        EXPECT_TRUE(f.Temporary().empty());
        EXPECT_FALSE(onLine->has_flag(gflag::kPlanned));
    }
}

// A document hexagon about the fixed centre C (drawn with vertex 0 at (1, 0)) whose
// vertices 1 and 2 lie on the fixed line y = -sqrt 3. Each of the two carries the line and
// the n-gon, the n-gon its centre and both: no step takes any of them with all its
// constraints. With the line stated as
// the side from vertex 1 to vertex 2, vertex 1 is the n-gon's vertex again, vertex 2 one
// on a line joined to the n-gon, and the n-gon is built from its centre and side: the
// apothem sqrt 3 gives the circumradius 2.
TEST(NgonSideRule, DocumentNgonWithTwoVerticesOnALineBecomesPlannable) {
    constraint_engine engine;
    engine.SetupNamespaces();
    const HBGObject centre = engine.AddPoint(SymScalar(0), SymScalar(0), false);
    const HBGObject first = engine.AddPoint(SymScalar(1), SymScalar(0), false);
    bool accepted = false;
    const HBGObject ngon = engine.AddNgon(centre, first, SymScalar(6), accepted);
    ASSERT_TRUE(accepted);
    ASSERT_EQ(ngon->type_code(), gtype::kNgon);
    HBGObject vertex[6];
    for (gobject* o : engine.Objects().live()) {
        if (o->type_code() != gtype::kNgonPoint) continue;
        const auto* e = static_cast<const gngon_point*>(o);
        ASSERT_EQ(e->first(), ngon.get());
        vertex[e->vertex_index()] = HBGObject(e->second());
    }
    for (const HBGObject& v : vertex) ASSERT_TRUE(v);
    const double root3 = std::sqrt(3.0);
    const HBGObject line =
        engine.AddLine(SymScalar(0), SymScalar(1), SymScalar(HBReal(root3)), false);
    std::vector<HBGObject> onLine;
    for (int k : {1, 2}) {
        onLine.push_back(engine.AddIncidence(vertex[k], line, accepted));
        ASSERT_TRUE(onLine.back());
    }
    Fix(centre.get());
    Fix(line.get());

    // Without the rule the planner is stuck.
    engine.SetEdgeReplacer(nullptr);
    EXPECT_TRUE(engine.IsPlanIncomplete());
    EXPECT_EQ(engine.ResolveConstraints(false), kGraphIncomplete);

    engine.SetEdgeReplacer(std::make_unique<SymbolicEdgeReplacer>());
    ASSERT_EQ(engine.ResolveConstraints(false), kGraphSolved);

    // The one replacement: the side 1-2 of the n-gon on the line.
    std::vector<const gngon_side*> sides;
    for (gobject* o : engine.Objects().live()) {
        if (o->is_temporary()) sides.push_back(dynamic_cast<const gngon_side*>(o));
    }
    ASSERT_EQ(sides.size(), 1u);
    ASSERT_NE(sides.front(), nullptr);
    EXPECT_EQ(sides.front()->first(), ngon.get());
    EXPECT_EQ(sides.front()->second(), line.get());
    EXPECT_EQ(std::min(sides.front()->first_index(), sides.front()->second_index()), 1);
    EXPECT_EQ(std::max(sides.front()->first_index(), sides.front()->second_index()), 2);

    // Vertex k at 2 (cos, sin)(-k pi / 3): vertices 1 and 2 on the line, the rest turned.
    for (int k = 0; k < 6; ++k) {
        const s_point p = vertex[k]->as_point();
        EXPECT_NEAR(p.x.GetValue(), 2 * std::cos(-k * kPi / 3), 1e-9) << k;
        EXPECT_NEAR(p.y.GetValue(), 2 * std::sin(-k * kPi / 3), 1e-9) << k;
    }
    for (const HBGObject& e : onLine) EXPECT_TRUE(static_cast<edge*>(e.get())->holds(HBReal(1e-9)));

    engine.ResetForPlanning(true);
    for (gobject* o : engine.Objects().live()) EXPECT_FALSE(o->is_temporary());
}

// L1 and L2 both pass through P1 and P2; an angle from L1 to L3 is stated from L2, with a
// half turn exactly when the two lines' normals point apart.
TEST(SameLineAngleRule, AngleMovesToTheOtherLine) {
    for (const bool opposite : {false, true}) {
        Figure f;
        gobject* p1 = f.Point(0, 0);
        gobject* p2 = f.Point(2, 0);
        gobject* l1 = f.Line(0, 0, kPi / 2);
        gobject* l2 = f.Line(0, 0, opposite ? -kPi / 2 : kPi / 2);
        gobject* l3 = f.Line(0, 0, kPi / 2 + 1.0);
        for (gobject* p : {p1, p2}) {
            f.Incidence(p, l1);
            f.Incidence(p, l2);
        }
        edge* angle = f.Angle(l1, l3, 1.0);
        f.engine.ResetForPlanning(true);

        angle_to_same_line_replacement_rule rule;
        ASSERT_TRUE(rule.TryApply(f.engine, *angle)) << opposite;
        const auto* moved = dynamic_cast<const SymAngle*>(rule.replacement().get());
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(moved->first(), l2);
        EXPECT_EQ(moved->second(), l3);
        EXPECT_NEAR(moved->symbolic_value().Value().GetValue(), 1.0, 1e-12);
        const uint8_t expectedBits =
            opposite ? (kAngleKeepSign | kAngleSupplement) : kAngleKeepSign;
        EXPECT_EQ(moved->orientation() & (kAngleKeepSign | kAngleSupplement), expectedBits);
        // The half turn the rule adds is the one the edge's measure adds: the moved angle
        // holds in the figure as the original did.
        EXPECT_TRUE(angle->holds(HBReal(1e-9)));
        EXPECT_TRUE(moved->holds(HBReal(1e-9))) << opposite;

        f.engine.ResetForPlanning(true);
        EXPECT_TRUE(f.Temporary().empty());
        EXPECT_FALSE(angle->has_flag(gflag::kPlanned));
    }
}

// L1 passes through P1 and P2, like the fixed line L2; P2 also lies on the fixed circle
// C, P1 on L3, which passes through the fixed point R at an angle to L1. Each of L1, L3,
// P1 and P2 has three constraints. With the angle stated from L2, L1 is free to be taken
// and the figure is built from the fixed objects: P2, L3, P1, L1.
TEST(SameLineAngleRule, StuckFigureBecomesPlannable) {
    Figure f;
    gobject* l2 = f.Line(0, 0, kPi / 2);  // y = 0
    gobject* c = f.Add(new gbasic_circle(s_circle(HBReal(5.0), HBReal(0.0), HBReal(1.0))));
    gobject* r = f.Point(0, 3);
    gobject* p1 = f.Point(3, 0);
    gobject* p2 = f.Point(4, 0);
    gobject* l1 = f.Line(0, 0, kPi / 2);
    gobject* l3 = f.Line(0, 3, kPi / 4);  // x + y = 3, through R and P1
    edge* angle = f.MeasuredAngle(l1, l3);
    std::vector<edge*> constraints = {angle};
    for (auto [point, on] :
         {std::pair{p1, l1}, {p1, l2}, {p2, l1}, {p2, l2}, {p2, c}, {p1, l3}, {r, l3}}) {
        constraints.push_back(f.Incidence(point, on));
    }
    for (gobject* fixed : {l2, c, r}) Fix(fixed);

    const auto* moved = dynamic_cast<const SymAngle*>(f.SolveWithReplacement());
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->first(), l2);
    EXPECT_EQ(moved->second(), l3);
    for (const edge* e : constraints) EXPECT_TRUE(e->holds(HBReal(1e-9)));
    EXPECT_NEAR(p1->as_point().x.GetValue(), 3.0, 1e-9);

    f.ExpectReplacementGone({angle});
}

TEST(SymbolicEdgeReplacer, HoldsTheSevenRules) { EXPECT_EQ(SymbolicEdgeReplacer().RuleCount(), 7); }

}  // namespace test_edge_replacement
}  // namespace qb

/*
 * Exercises symbolic graph edges, which hold an exact scalar beside a number measured on the
 * figure. The protocol tests add an edge to a LinkingEngineServices double and drive its steps by
 * hand. There reset_symbolic ties the scalar to an ExpressionObject and sends it the measured
 * number, prepare_symbolic sends the number again after the figure moves, collect_symbolic marks
 * the object changed, and update_from_results brings the solved number back. Other tests cover
 * unit conversion, copying, clamping and visitor dispatch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/expr/sym_scalar_list.h"
#include "engine/geometry/tests/recording_variable_provider.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/gline.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/symbolic_measures.h"
#include "engine/graph/tests/expression_object.h"
#include "engine/graph/tests/graph_test_support.h"
#include "engine/numeric/transform.h"

namespace qb {
namespace test_symbolic_measures {

using test_doubles::Keep;
using test_doubles::LinkingEngineServices;
using test_doubles::RecordingVariableProvider;

constexpr double kPi = std::numbers::pi;

using test_doubles::ExpressionObject;

SymScalar Var(const wchar_t* name, double value) { return SymScalar(name, HBReal(value)); }

// The points (0, 0) and (3, 4) measure sqrt(9 + 16) = 5, the number the distance tests expect.
// keep must stay declared ahead of the pointers, because members are initialised in declaration
// order and their initialisers call it. The expression object takes part once a test passes it to
// set_expression_object.
struct Fixture {
    Keep keep;
    LinkingEngineServices engine;
    RecordingVariableProvider provider;
    ExpressionObject* expression = keep(new ExpressionObject());
    gpoint* p = keep(new gpoint(s_point(0, 0)));
    gpoint* q = keep(new gpoint(s_point(3, 4)));
};

TEST(SymDistance, UntrackedTakesNoPartInTheProtocol) {
    Fixture f;
    // An expression object is on offer here, so the zero counts below come from the edge's false
    // tracking flag and not from an engine without variables.
    f.engine.set_expression_object(f.expression);
    auto* d = f.engine.Add(f.keep(new SymDistance(f.p, f.q, Var(L"a", 5), false)));
    d->reset_symbolic(f.provider);
    d->update_from_results(f.provider);
    d->prepare_symbolic(f.engine);
    d->collect_symbolic(f.engine);
    EXPECT_EQ(f.engine.count("DependOnExpression"), 0);
    EXPECT_EQ(f.engine.count("MarkChanged"), 0);
    EXPECT_FALSE(d->has_symbolic_variables());
    EXPECT_TRUE(f.expression->received().empty());
    // Listing variables is separate from the engine protocol: even an untracked edge still reports
    // its one variable, a.
    SymScalarList variables;
    d->update_variables(variables);
    EXPECT_EQ(variables.Count(), 1);
}

TEST(SymDistance, TrackedValueIsTiedToItsExpressionObject) {
    Fixture f;
    f.engine.set_expression_object(f.expression);
    // The wanted 4 differs from the measured 5, so the checks can tell which of the two numbers
    // was sent.
    const SymScalar a = Var(L"a", 4);
    auto* d = f.engine.Add(f.keep(new SymDistance(f.p, f.q, a, true)));
    EXPECT_EQ(d->value().GetValue(), 4.0);
    EXPECT_FALSE(d->has_symbolic_variables());

    d->reset_symbolic(f.provider);
    EXPECT_EQ(f.engine.count("DependOnExpression"), 1);
    ASSERT_EQ(d->expression_object().get(), f.expression);
    EXPECT_TRUE(d->has_symbolic_variables());
    // Registering passes the measured distance (5), not the wanted one.
    ASSERT_EQ(f.expression->received().size(), 1u);
    EXPECT_EQ(f.expression->received()[0], 5.0);

    // Moving q to (6, 8) makes the measured distance sqrt(36 + 64) = 10. The edge sends the new
    // number when prepare_symbolic runs.
    f.q->SetLocation(s_point(6, 8));
    d->prepare_symbolic(f.engine);
    EXPECT_EQ(f.expression->received().back(), 10.0);
    d->collect_symbolic(f.engine);
    EXPECT_EQ(f.engine.count("MarkChanged"), 1);

    // The solved number comes back into the scalar and the edge.
    f.expression->solve_to(7.5);
    d->update_from_results(f.provider);
    EXPECT_EQ(d->value().GetValue(), 7.5);
    EXPECT_EQ(d->value_scalar()->Value().GetValue(), 7.5);
    // The solved number arrives in the same scalar node that the test created, so the edge has not
    // swapped a for a new constant.
    EXPECT_TRUE(d->value_scalar()->SameNode(a));
}

TEST(SymDistance, WithoutExpressionObjectTheValueIsReevaluated) {
    Fixture f;  // the engine answers "no variables"
    SymScalar a = Var(L"a", 2);
    // The value is an expression, a * 3, and not a bare variable. It shares the node of a, so a
    // later SetValue on a changes what the product evaluates to: 5 * 3 = 15, then 1 * 3 = 3.
    auto* d = f.engine.Add(f.keep(new SymDistance(f.p, f.q, a * SymScalar(3), true)));
    d->reset_symbolic(f.provider);
    EXPECT_FALSE(d->expression_object());
    EXPECT_FALSE(d->has_symbolic_variables());
    a.SetValue(HBReal(5));  // the variable changes
    d->update_from_results(f.provider);
    EXPECT_EQ(d->value().GetValue(), 15.0);

    // The variable protocol re-reads the value from the variables.
    a.SetValue(HBReal(1));
    SymScalarList variables;
    // The value is read after update_variables_done, which closes the pass that update_variables
    // opens.
    d->update_variables(variables);
    d->update_variables_done();
    EXPECT_EQ(d->value().GetValue(), 3.0);
}

TEST(SymDistance, RadiusFixedOnlyForConstantValues) {
    Fixture f;
    EXPECT_FALSE(f.keep(new SymDistance(f.p, f.q, Var(L"a", 2), true))->radius_is_fixed());
    EXPECT_TRUE(f.keep(new SymDistance(f.p, f.q, SymScalar(2), true))->radius_is_fixed());
    // Being constant is not enough: a constant 0 does not count as a fixed radius, while the
    // constant 2 above does.
    EXPECT_FALSE(f.keep(new SymDistance(f.p, f.q, SymScalar(0), true))->radius_is_fixed());
    // The congruence form: number 0 and no value.
    auto* congruence = f.keep(new SymDistance(f.p, f.q, true));
    EXPECT_EQ(congruence->value().GetValue(), 0.0);
    EXPECT_TRUE(congruence->value_scalar()->IsEmpty());
    EXPECT_TRUE(congruence->symbolic_value().IsEmpty());
    EXPECT_FALSE(congruence->radius_is_fixed());
    // With no scalar to write to, the edge still accepts a plain number and returns it from
    // value().
    congruence->set_numeric_value(HBReal(2));
    EXPECT_EQ(congruence->value().GetValue(), 2.0);
}

TEST(SymDistance, TransformScalesTheMeasuredValue) {
    Fixture f;
    f.engine.set_expression_object(f.expression);
    auto* d = f.engine.Add(f.keep(new SymDistance(f.p, f.q, Var(L"a", 5), true)));
    d->reset_symbolic(f.provider);
    // Scaling by 2 about the origin turns the wanted 5 into 10. The edge's number, its scalar and
    // the expression object must all show the scaled value, or the next solve would start from the
    // old size.
    d->apply_transform_again(transform::ScalingAbout(HBReal(2), s_vector(0, 0)));
    EXPECT_EQ(d->value().GetValue(), 10.0);
    EXPECT_EQ(d->value_scalar()->Value().GetValue(), 10.0);
    EXPECT_EQ(f.expression->received().back(), 10.0);
}

TEST(SymDistance, CopiesKeepValueAndTracking) {
    Fixture f;
    const SymScalar a = Var(L"a", 5);
    auto* d = f.keep(new SymDistance(f.p, f.q, a, false));
    gob_list copies;
    auto* copy = dynamic_cast<SymDistance*>(d->copy_into(copies));
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->is_tracked());
    // The copy refers to the same variable node as the source and does not clone it.
    EXPECT_TRUE(copy->value_scalar()->SameNode(a));
    EXPECT_EQ(copy->value().GetValue(), 5.0);
}

// The x axis and a line through the origin at angle phi.
gline* LineAt(Keep& keep, double phi) {
    // The coefficients a, b, c stand for ax + by + c = 0. With (-sin phi, cos phi, 0) the point
    // (cos phi, sin phi) satisfies the equation, and phi = 0 leaves y = 0, the x axis.
    return keep(new gline(s_line(HBReal(-std::sin(phi)), HBReal(std::cos(phi)), HBReal(0))));
}

TEST(SymAngle, ValueFlagsAndRadians) {
    Keep keep;
    gline* x = LineAt(keep, 0);
    gline* l = LineAt(keep, 0.5);
    const SymScalar theta = Var(L"t", 30);
    // With kDegrees the edge keeps the scalar as written, 30, while value() and symbolic_value()
    // give radians: 30 * pi / 180 = pi / 6.
    auto* degrees = keep(new SymAngle(x, l, SymAngleValue(theta, AngleQuantity::kDegrees)));
    EXPECT_NEAR(degrees->value().GetValue(), kPi / 6, 1e-12);
    EXPECT_NEAR(degrees->symbolic_value().Value().GetValue(), kPi / 6, 1e-12);
    EXPECT_TRUE(degrees->value_scalar()->SameNode(theta));

    // With no flags the scalar already is the angle, so symbolic_value() hands back the very same
    // node.
    auto* plain = keep(new SymAngle(x, l, SymAngleValue(theta, 0)));
    EXPECT_TRUE(plain->symbolic_value().SameNode(theta));
    auto* supplement = keep(new SymAngle(x, l, SymAngleValue(theta, AngleQuantity::kSupplement)));
    // The supplement is pi - t, built as a sum with (-1)*t, and degrees are built as a product
    // with 180 to the power -1. These checks compare text, so an equal expression with another
    // structure would fail them.
    EXPECT_EQ(supplement->symbolic_value().ToText(), L"(\u03c0+((-1)*t))");
    EXPECT_EQ(degrees->symbolic_value().ToText(), L"((t*\u03c0)*(180)^((-1)))");

    // The angle value replaces scalar and flags; the number follows.
    plain->set_angle_value(SymAngleValue(SymScalar(45), AngleQuantity::kDegrees));
    EXPECT_EQ(plain->angle_value().Flags(), AngleQuantity::kDegrees);
    EXPECT_NEAR(plain->value().GetValue(), kPi / 4, 1e-12);

    // Only an exact zero is zero.
    EXPECT_TRUE(keep(new SymAngle(x, l, SymAngleValue(SymScalar(0), 0)))->value_is_zero());
    // A variable that happens to be 0 may take another value later, so it does not count as zero.
    EXPECT_FALSE(keep(new SymAngle(x, l, SymAngleValue(Var(L"z", 0), 0)))->value_is_zero());

    // The measured value is the angle between the lines; set_numeric_value writes both.
    plain->set_numeric_value(HBReal(0.25));
    EXPECT_EQ(plain->value().GetValue(), 0.25);
    EXPECT_EQ(plain->value_scalar()->Value().GetValue(), 0.25);
    EXPECT_TRUE(plain->measured_value().IsFinite());

    gob_list copies;
    auto* copy = dynamic_cast<SymAngle*>(plain->copy_into(copies));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->angle_value().Flags(), AngleQuantity::kDegrees);
}

TEST(SymRadius, ProtocolAndNoCopy) {
    Fixture f;
    f.engine.set_expression_object(f.expression);
    gpoint* c = f.keep(new gpoint(s_point(0, 0)));
    gpoint* on = f.keep(new gpoint(s_point(0, 2)));
    // The circle around (0, 0) through (0, 2) has radius 2, while the edge asks for 3. Registering
    // must therefore send 2.
    gcircle* circle = f.keep(new gcircle(c, on));
    auto* r = f.engine.Add(f.keep(new SymRadius(circle, Var(L"r", 3))));
    EXPECT_FALSE(r->radius_is_fixed());
    EXPECT_TRUE(f.keep(new SymRadius(circle, SymScalar(3)))->radius_is_fixed());
    r->reset_symbolic(f.provider);  // always tracked
    EXPECT_EQ(f.expression->received().back(), 2.0);
    EXPECT_EQ(r->measured_value().GetValue(), 2.0);
    gob_list copies;
    // Unlike SymDistance, this edge yields a null pointer when copied, so callers of copy_into
    // have to expect one.
    EXPECT_EQ(r->copy_into(copies), nullptr);
}

TEST(SymDirection, SlopeAndAngleForms) {
    Keep keep;
    gline* vertical = keep(new gline(s_line(1, 0, 0)));
    auto* slope = keep(new SymDirection(vertical, Var(L"m", 0), s_vector(1, 0)));
    EXPECT_TRUE(slope->is_slope_form());
    // An infinite slope stands for the vertical direction, which must come out as exactly (0, 1).
    slope->set_numeric_value(HBReal(HBReal::Kind::PlusInfinity));
    EXPECT_EQ(slope->direction_vector().x.GetValue(), 0.0);
    EXPECT_EQ(slope->direction_vector().y.GetValue(), 1.0);
    // Two vertical slopes agree.
    EXPECT_TRUE(slope->holds(HBReal(1e-9)));
    // Slope 1 gives (1, 1) divided by its length sqrt(2), so both parts are sqrt(0.5). The line
    // itself is still vertical, hence holds() turns false.
    slope->set_numeric_value(HBReal(1));
    EXPECT_NEAR(slope->direction_vector().x.GetValue(), std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(slope->direction_vector().y.GetValue(), std::sqrt(0.5), 1e-12);
    EXPECT_FALSE(slope->holds(HBReal(1e-9)));
    EXPECT_EQ(slope->value_scalar()->Value().GetValue(), 1.0);

    gline* diagonal = LineAt(keep, kPi / 4);
    auto* withSlope = keep(new SymDirection(diagonal, Var(L"k", 1), s_vector(1, 1).Unit()));
    EXPECT_TRUE(withSlope->holds(HBReal(1e-9)));
    EXPECT_NEAR(withSlope->measured_value().GetValue(), 1.0, 1e-12);

    // In the angle form the same diagonal line is measured as pi / 4, where the slope form above
    // measured tan(pi / 4) = 1.
    auto* angle = keep(new SymDirection(diagonal, SymAngleValue(Var(L"a", kPi / 4), 0), false));
    EXPECT_FALSE(angle->is_slope_form());
    EXPECT_TRUE(angle->holds(HBReal(1e-9)));
    EXPECT_NEAR(angle->measured_value().GetValue(), kPi / 4, 1e-12);
    // Setting the number turns the edge's direction but not the line, which stays at pi / 4, so
    // the relation no longer holds.
    angle->set_numeric_value(HBReal(kPi / 2));
    EXPECT_NEAR(angle->direction_vector().y.GetValue(), 1.0, 1e-12);
    EXPECT_FALSE(angle->holds(HBReal(1e-9)));

    gob_list copies;
    gobject* copy = angle->copy_into(copies);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->type_code(), gtype::kDirection);
    EXPECT_EQ(dynamic_cast<SymDirection*>(copy), nullptr);  // a plain numeric direction
}

TEST(SymCount, ExactCountsAreAtLeastThree) {
    Keep keep;
    gpoint* p = keep(new gpoint());
    auto* count = keep(new SymCount(p, Var(L"n", 6.7)));
    // The fraction is cut off, not rounded: 6.7 gives 6.
    EXPECT_EQ(count->count(), 6);
    // Cutting off comes first and the lower limit of 3 second: 2.7 becomes 2 and then 3, 5.2
    // becomes 5, and -4 is raised to 3. NaN also has to end at 3; it needs care because converting
    // it to an integer is undefined in C++.
    struct Case {
        double value;
        int32_t count;
    } cases[] = {{2.7, 3}, {5.2, 5}, {-4, 3}, {std::nan(""), 3}};
    for (const Case& c : cases) {
        count->set_numeric_value(HBReal(c.value));
        EXPECT_EQ(count->count(), c.count) << c.value;
        // The scalar takes the corrected count and not the number passed in, so after 2.7 it reads
        // 3.
        EXPECT_EQ(count->value_scalar()->Value().GetValue(), c.count) << c.value;
    }
    EXPECT_EQ(count->measured_value().GetValue(), 3.0);
    gob_list copies;
    EXPECT_EQ(count->copy_into(copies), nullptr);
}

// Logs one word per call, so a single string shows both the chosen operation and the order.
// Tangency and radius edges have no operation here and show up as "visit".
class RecordingVisitor : public SymEdgeVisitor {
  public:
    void visit(gobject&) override { log += "visit "; }
    void visit_incidence(gobject&) override { log += "incidence "; }
    void visit_distance(gobject&) override { log += "distance "; }
    void visit_angle(gobject&) override { log += "angle "; }
    void visit_direction(gobject&) override { log += "direction "; }
    void visit_direction_between_points(gobject&) override { log += "between "; }
    std::string log;
};

// Knows nothing of the symbolic operations, so accept() has to fall back on the general visit for
// each edge.
class PlainVisitor : public gobjectVisitor {
  public:
    void visit(gobject&) override { ++count; }
    int count = 0;
};

TEST(SymbolicMeasures, VisitorDispatch) {
    Keep keep;
    gpoint* p = keep(new gpoint());
    gpoint* q = keep(new gpoint(s_point(1, 0)));
    gline* x = LineAt(keep, 0);
    gline* l = LineAt(keep, 1);
    // The order of this list fixes the order of the words in the expected log.
    std::vector<gobject*> edges = {
        keep(new SymIncidence(p, x)),
        keep(new SymTangency(x, l)),  // no operation of its own in the recorder: visit
        keep(new SymDistance(p, q, SymScalar(1), true)),
        keep(new SymAngle(x, l, SymAngleValue(SymScalar(1), 0))),
        keep(new SymDirection(x, SymAngleValue(SymScalar(0), 0), false)),
        keep(new SymDirectionBetweenPoints(p, q, SymScalar(2))),
        keep(new SymRadius(keep(new gbasic_circle()), SymScalar(1))),  // default dispatch
    };
    RecordingVisitor recorder;
    PlainVisitor plain;
    for (gobject* e : edges) {
        e->accept(recorder);
        e->accept(plain);
    }
    EXPECT_EQ(recorder.log, "incidence visit distance angle direction between visit ");
    EXPECT_EQ(plain.count, 7);
}

TEST(SymbolicMeasures, DirectionBetweenPointsAndPlainRelations) {
    Keep keep;
    gpoint* p = keep(new gpoint());
    gpoint* q = keep(new gpoint(s_point(1, 0)));
    auto* between = keep(new SymDirectionBetweenPoints(p, q, Var(L"w", 0.5)));
    EXPECT_EQ(between->type_code(), 100);
    EXPECT_EQ(between->ce_type(), 48);
    EXPECT_EQ(between->is_quantity(), 0);
    EXPECT_EQ(between->symbolic_value().Value().GetValue(), 0.5);

    auto* incidence = keep(new SymIncidence(p, q));
    // A pure relation has no quantity, so its symbolic value is empty.
    EXPECT_TRUE(incidence->symbolic_value().IsEmpty());
    gob_list copies;
    // The casts check that copies keep their symbolic class, in contrast to SymDirection, whose
    // copy is a plain direction.
    EXPECT_NE(dynamic_cast<SymIncidence*>(incidence->copy_into(copies)), nullptr);
    auto* tangency = keep(new SymTangency(p, q));
    EXPECT_NE(dynamic_cast<SymTangency*>(tangency->copy_into(copies)), nullptr);
}

}  // namespace test_symbolic_measures
}  // namespace qb

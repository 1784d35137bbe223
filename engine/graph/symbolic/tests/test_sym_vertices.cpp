// The symbolic point, line, segment, vector and circle vertices: exact values at
// creation and through drags, copies and transforms, the implied exact edges, the exact
// curve operations of circles, and the symbolic construction tables.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/construct/construction.h"
#include "engine/construct/sym_circle_constructions.h"
#include "engine/construct/sym_line_constructions.h"
#include "engine/construct/sym_point_construction_steps.h"
#include "engine/expr/algebra_exception.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_transform.h"
#include "engine/graph/basic_value_evaluation.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/coordinate_edges.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/measure_edges.h"
#include "engine/graph/relation_vertices.h"
#include "engine/graph/symbolic/sym_construction_choice.h"
#include "engine/graph/symbolic/sym_proportional_point.h"
#include "engine/graph/symbolic/sym_relation_vertices.h"
#include "engine/graph/symbolic/sym_vertices.h"
#include "engine/graph/symbolic/symbolic_measures.h"
#include "engine/graph/tests/free_variable_provider.h"
#include "engine/graph/tests/graph_test_support.h"

namespace qb {
namespace test_sym_vertices {

using test_doubles::FreeVariableProvider;
using test_doubles::Keep;
using test_doubles::LinkingEngineServices;

// Reads the number cached with the scalar. The drag test below also reads Node().NumericValue(),
// which evaluates the expression itself, so the two reads can be checked against each other.
double V(const SymScalar& s) { return s.Value().GetValue(); }
SymScalar Num(double v) { return SymScalar(HBReal(v)); }
// Makes a point with constant coordinates and no variables, in contrast to FreePoint. Tests use it
// where a value must count as constant or where a text must differ from a variable's.
SymPoint At(double x, double y) { return SymPoint(Num(x), Num(y)); }

// gtest makes a new fixture for each test, so variable numbering starts again and the first free
// point made in a test reads u[0].
class SymVerticesTest : public ::testing::Test {
  protected:
    // The declaration order matters: the solver is built from the provider, and the engine from
    // both. Destruction runs in reverse, so keep goes first, while the solver that its objects
    // point to still exists.
    FreeVariableProvider provider;
    SymGeometricSolver solver{provider};
    LinkingEngineServices engine{provider, solver};
    Keep keep;

    // A point whose coordinates are fresh (u, v) variables at (x, y).
    SymGPoint* FreePoint(double x, double y) {
        return keep(new SymGPoint(&solver, provider.NewPointVariables(s_point(x, y))));
    }
};

TEST_F(SymVerticesTest, PointKeepsItsExactPositionThroughDragsAndCopies) {
    SymGPoint* p = FreePoint(1, 2);
    EXPECT_EQ(p->value_type(), kSymValuePoint);
    EXPECT_EQ(p->first().ToText(), L"u[0]");
    EXPECT_EQ(p->as_point(), s_point(1, 2));

    // Starting from (1, 2), the move gives (1 + 0.5, 2 - 1) = (1.5, 1). The numeric position and
    // the exact coordinates must both show it, with no separate sync call.
    p->move_by(s_vector(0.5, -1));
    EXPECT_EQ(p->as_point(), s_point(1.5, 1));
    EXPECT_DOUBLE_EQ(V(p->first()), 1.5);
    EXPECT_DOUBLE_EQ(V(p->second()), 1.0);
    // The variables themselves moved: a fresh read of u0 evaluates to the dragged value.
    EXPECT_DOUBLE_EQ(p->first().Node().NumericValue().GetValue(), 1.5);

    // Unlike move_by above, this path calls sync_symbolic_values after SetLocation, before the
    // exact coordinates are compared with the drawn ones.
    p->SetLocation(s_point(4, 4));
    p->sync_symbolic_values();
    EXPECT_DOUBLE_EQ(V(p->first()), 4.0);
    EXPECT_DOUBLE_EQ(V(p->second()), 4.0);

    // The copy shares the variable u[0] rather than taking a fresh one, and it carries the current
    // place (4, 4), not the (1, 2) at which the point was made.
    const HBGObject copy = p->new_instance();
    SymBasicGeomObj* part = copy->symbolic_part();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->first().ToText(), L"u[0]");
    EXPECT_EQ(copy->as_point(), s_point(4, 4));
    EXPECT_EQ(static_cast<SymGPoint*>(copy.get())->solver(), &solver);

    // This point starts with constant coordinates, so finding u[0] in it afterwards proves that
    // copy_value_from brought over the expression and not just the numbers.
    SymGPoint* other = keep(new SymGPoint(&solver, At(7, 8)));
    other->copy_value_from(*p);
    EXPECT_EQ(other->first().ToText(), L"u[0]");
    EXPECT_EQ(other->as_point(), s_point(4, 4));
}

TEST_F(SymVerticesTest, FixedPointNeedsConstantCoordinates) {
    SymGPoint* constant = keep(new SymGPoint(&solver, At(1, 2)));
    SymGPoint* variable = FreePoint(1, 2);
    // Both points get the same pin and stand at the same place, so the differing answers come from
    // the coordinates alone: constants allow a fixed point, variables do not.
    for (SymGPoint* p : {constant, variable}) p->set_pin(gpin::kFixed, true);
    EXPECT_TRUE(constant->is_fixed());
    EXPECT_FALSE(variable->is_fixed());
    // Constant coordinates are not enough by themselves; with the pin cleared the point is no
    // longer fixed.
    constant->set_pin(gpin::kFixed, false);
    EXPECT_FALSE(constant->is_fixed());
}

TEST_F(SymVerticesTest, SegmentIsTheExactLineThroughItsEnds) {
    SymGPoint* a = FreePoint(0, 0);
    SymGPoint* b = FreePoint(3, 4);
    SymGSegment* s = keep(new SymGSegment(&solver, a, b));
    EXPECT_EQ(s->value_type(), kSymValueLine);
    const s_line exact = s->to_line().ToNumeric();
    // Both ends lie on the exact line, at their drawn positions.
    for (const s_point& p : {s_point(0, 0), s_point(3, 4)}) {
        // The normal times the point plus the constant is zero on the line whatever the length of
        // the normal, so the line need not be normalised first.
        EXPECT_NEAR((exact.n.x * p.x + exact.n.y * p.y + exact.c).GetValue(), 0, 1e-12);
    }
    const SymPoint start = s->point_at(SymScalar(0));
    const SymPoint end = s->point_at(SymScalar(1));
    EXPECT_EQ(start.X().ToText(), L"u[0]");  // t = 0 folds away
    EXPECT_DOUBLE_EQ(V(end.X()), 3.0);
    EXPECT_DOUBLE_EQ(V(end.Y()), 4.0);
    // The end holds b's variable as well as the number 3, so the point at t = 1 remains an exact
    // expression in the coordinates of b.
    EXPECT_TRUE(end.X().Contains(b->first(), true));
    const SymPoint half = s->point_at(SymScalar(HBReal(0.5)));
    // Halfway between (0, 0) and (3, 4) is (1.5, 2).
    EXPECT_DOUBLE_EQ(V(half.X()), 1.5);
    EXPECT_DOUBLE_EQ(V(half.Y()), 2.0);

    // Adding the segment to the engine creates its implied incidences, one for each end, which
    // accounts for the two RegisterEdge calls counted below.
    engine.Add(s);
    ASSERT_NE(s->first_incidence(), nullptr);
    EXPECT_NE(dynamic_cast<SymIncidence*>(s->first_incidence()), nullptr);
    EXPECT_NE(dynamic_cast<SymIncidence*>(s->second_incidence()), nullptr);
    EXPECT_EQ(static_cast<edge*>(s->second_incidence())->first(), b);
    EXPECT_EQ(engine.count("RegisterEdge"), 2);

    // The segment makes its own kind, so code that asks an existing segment for a new one, here
    // with the ends swapped, gets a symbolic one.
    const HBGObject twin = s->new_segment(b, a);
    EXPECT_NE(dynamic_cast<SymGSegment*>(twin.get()), nullptr);
}

// The three scalars and the representation of a line's exact value, as text.
std::vector<std::wstring> LineTexts(const SymBasicGeomObj& value) {
    // The representation is part of the comparison because the same three scalars mean different
    // lines in different representations, for example a normal given by its components or by
    // length and angle.
    return {value.first().ToText(), value.second().ToText(), value.third().ToText(),
            std::to_wstring(value.representation())};
}

// Puts the expected line through set_line on a plain value, so that it is stored in the same way
// as the line under test before the texts are compared.
std::vector<std::wstring> LineTexts(SymGeometricSolver& solver, const SymLine& line) {
    SymBasicGeomObj value(&solver, kSymValueLine);
    value.set_line(line);
    return LineTexts(value);
}

// A segment builds its exact line when it is first read, not when it is made; whatever
// reads it first gets the line through the ends as they were when the segment was made,
// as a segment that built it at once would hold.
TEST_F(SymVerticesTest, ASegmentBuildsItsLineWhenFirstReadFromItsEndsAsMade) {
    struct Case {
        const char* reader;
        // Reads or changes the segment; returns the value whose line is compared.
        std::function<const SymBasicGeomObj&(SymGSegment&, std::vector<std::unique_ptr<SymBasicGeomObj>>&)> read;
    };
    const Case cases[] = {
        {"first", [](SymGSegment& s, auto&) -> const SymBasicGeomObj& { (void)s.first(); return s; }},
        {"second", [](SymGSegment& s, auto&) -> const SymBasicGeomObj& { (void)s.second(); return s; }},
        {"third", [](SymGSegment& s, auto&) -> const SymBasicGeomObj& { (void)s.third(); return s; }},
        {"fourth", [](SymGSegment& s, auto&) -> const SymBasicGeomObj& { (void)s.fourth(); return s; }},
        {"representation",
         [](SymGSegment& s, auto&) -> const SymBasicGeomObj& { (void)s.representation(); return s; }},
        {"to_line", [](SymGSegment& s, auto&) -> const SymBasicGeomObj& { (void)s.to_line(); return s; }},
        {"vector_value",
         [](SymGSegment& s, auto&) -> const SymBasicGeomObj& { (void)s.vector_value(); return s; }},
        {"a cached number set",
         [](SymGSegment& s, auto&) -> const SymBasicGeomObj& {
             // The texts of the expressions are compared, not their numbers, so writing 0.5 into a
             // cached number must still leave the line that the ends define.
             s.set_cached_value(2, HBReal(0.5));
             return s;
         }},
        {"a copy",
         [](SymGSegment& s, auto& kept) -> const SymBasicGeomObj& {
             // The cast picks the copy constructor of the base, so just the exact value is copied
             // and not a whole segment. The vector kept owns the copy, which lets the returned
             // reference outlive the lambda.
             kept.push_back(std::make_unique<SymBasicGeomObj>(static_cast<const SymBasicGeomObj&>(s)));
             return *kept.back();
         }},
        {"assigned to another value",
         [this](SymGSegment& s, auto& kept) -> const SymBasicGeomObj& {
             // The target starts as a point value, so the assignment has to bring over the scalars
             // and the representation of the line, building it in the source on the way.
             kept.push_back(std::make_unique<SymBasicGeomObj>(&solver, kSymValuePoint));
             kept.back()->assign_value(s);
             return *kept.back();
         }},
        {"copied into another segment",
         [this](SymGSegment& s, auto&) -> const SymBasicGeomObj& {
             // The target segment has a line of its own waiting to be built from (5, 5) and (6,
             // 7). The copy must replace it, or a later read would give the wrong line.
             SymGSegment* other = keep(new SymGSegment(&solver, FreePoint(5, 5), FreePoint(6, 7)));
             other->copy_value_from(s);
             return *other;
         }},
    };
    // Each reader runs with ends apart and with ends at the same place, because the two cases
    // build their line in different ways.
    for (const bool met : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.reader) + (met ? ", ends met" : ", ends apart"));
            SymGPoint* a = FreePoint(1, 2);
            SymGPoint* b = met ? FreePoint(1, 2) : FreePoint(4, 6);
            // The exact ends are saved here because both points are moved before the line is read;
            // the expected line must come from these values.
            const SymPoint madeA = a->to_point();
            const SymPoint madeB = b->to_point();
            SymGSegment* s = keep(new SymGSegment(&solver, a, b));
            // The ends count as met when they coincide in position, even though each point has
            // variables of its own.
            ASSERT_EQ(s->ends_met(), met);
            // This is checked before the reader runs, since the reader ends the waiting state. The
            // kind of the value is known already, while the line itself is still unbuilt.
            EXPECT_TRUE(s->value_pending());
            EXPECT_EQ(s->value_type(), kSymValueLine);
            // The ends move on before anything reads the line.
            a->set_point(At(-3, 8));
            // Were the line built from the current ends, it would pass through (-3, 8) and (9, -1)
            // and contain no variables, so its texts would differ from the expected ones.
            b->set_point(At(9, -1));
            std::vector<std::unique_ptr<SymBasicGeomObj>> kept;
            const SymBasicGeomObj& read = c.read(*s, kept);
            EXPECT_FALSE(s->value_pending());
            // Coinciding ends do not determine a line through two points, so that case has its own
            // rule, which needs just the first end; otherwise the solver joins the two saved ends.
            const SymLine expected = met ? SymGSegment::exact_met_ends_line(madeA)
                                         : solver.LineThroughPoints(madeA, madeB);
            EXPECT_EQ(LineTexts(read), LineTexts(solver, expected));
            // The segment itself is compared too: when the reader was a copy or an assignment, the
            // source must hold the same line as the target.
            EXPECT_EQ(LineTexts(*s), LineTexts(solver, expected));
        }
    }
}

// A line written whole (the segment's own step, an assignment) replaces the one waiting
// to be built, which then is never built.
TEST_F(SymVerticesTest, ASegmentsLineWrittenWholeReplacesTheOneWaitingToBeBuilt) {
    // This is 2y - 7 = 0, the level line y = 3.5. It does not pass through (0, 0) and (3, 4), so
    // it cannot be mistaken for the line the segment would have built.
    const SymLine written(Num(0), Num(2), Num(-7), false);
    SymGSegment* stepped = keep(new SymGSegment(&solver, FreePoint(0, 0), FreePoint(3, 4)));
    // The write must end the waiting state by itself. If it did not, the next read would build the
    // line from the ends and overwrite the written one.
    stepped->set_line(written);
    EXPECT_FALSE(stepped->value_pending());
    EXPECT_EQ(LineTexts(*stepped), LineTexts(solver, written));

    SymGLine* line = keep(new SymGLine(&solver, written));
    SymGSegment* assigned = keep(new SymGSegment(&solver, FreePoint(0, 0), FreePoint(3, 4)));
    assigned->assign_value(*line);
    EXPECT_FALSE(assigned->value_pending());
    EXPECT_EQ(LineTexts(*assigned), LineTexts(solver, written));
}

TEST_F(SymVerticesTest, VectorWaitsForItsStepAndStaysAVector) {
    SymGPoint* a = FreePoint(0, 0);
    SymGPoint* b = FreePoint(1, 0);
    SymGVector* v = keep(new SymGVector(&solver, a, b));
    EXPECT_EQ(v->type_code(), 14);
    EXPECT_EQ(v->value_type(), kSymValueLine);
    // The vector is given its ends, but its first and third scalars are zero until a construction
    // step writes the value; nothing is derived from the ends on creation.
    EXPECT_TRUE(v->first().IsZero());
    EXPECT_TRUE(v->third().IsZero());
    EXPECT_TRUE(v->has_flag2(gflag2::kImageAttribute));
    // The call is the one used for segments, yet the result is a vector, so the kind survives when
    // a new object is made from an old one.
    EXPECT_NE(dynamic_cast<SymGVector*>(v->new_segment(b, a).get()), nullptr);
}

TEST_F(SymVerticesTest, CircleIsItsCentreAndTheExactDistanceToItsPoint) {
    SymGPoint* centre = FreePoint(1, 1);
    SymGPoint* on = FreePoint(4, 5);
    SymGCircle* c = keep(new SymGCircle(&solver, centre, on));
    EXPECT_EQ(c->value_type(), kSymValueCircle);
    // From (1, 1) to (4, 5) the differences are 3 and 4, so the radius is 5. The next check shows
    // that it is kept as an expression in the coordinates of the point.
    EXPECT_DOUBLE_EQ(V(c->radius()), 5.0);
    EXPECT_TRUE(c->radius().Contains(on->first(), true));
    EXPECT_FALSE(c->radius_is_fixed());  // bit 6 clear
    // Two conditions must hold for a fixed radius: the flag and a radius without variables. Here
    // the flag alone is set, and the answer stays false.
    c->set_flag2(gflag2::kRadiusFixed, true);
    EXPECT_FALSE(c->radius_is_fixed());  // the radius has variables
    // Replaces the value with a constant centre and radius. The flag is still set from above, so
    // both conditions now hold.
    c->set_circle(SymCircle(At(1, 1), SymScalar(5)));
    EXPECT_TRUE(c->radius_is_fixed());

    // Curve operations.
    const SymPoint top = c->point_at(SymScalar(HBReal(std::numbers::pi / 2)));
    // At a quarter turn the point is straight above the centre: (1, 1 + 5) = (1, 6).
    EXPECT_NEAR(V(top.X()), 1, 1e-12);
    EXPECT_NEAR(V(top.Y()), 6, 1e-12);
    // (6, 1) is the rightmost point of the circle, so the tangent there is the upright line x = 6
    // and its normal has no y part.
    const SymLine tangent = c->tangent_at(At(6, 1));
    const s_line t = tangent.ToNumeric();
    EXPECT_NEAR((t.n.x * 6 + t.n.y * 1 + t.c).GetValue(), 0, 1e-12);
    EXPECT_NEAR(t.n.y.GetValue(), 0, 1e-12);  // the normal runs along the radius
    // (1, 3) is 2 away from the centre, not 5, so it is not on the circle. The angle depends on
    // the direction alone, which is straight up.
    EXPECT_NEAR(V(c->angle_of_point(At(1, 3))), std::numbers::pi / 2, 1e-12);
    SymScalar x, y;
    // The equations come back through the two arguments. The test looks for the names of the curve
    // variables, T in the parametric form and X in the implicit one, not for a particular
    // arrangement of terms.
    c->parametric_equations(x, y);
    EXPECT_NE(x.ToText().find(L"T"), std::wstring::npos);
    EXPECT_NE(c->implicit_equation().ToText().find(L"X"), std::wstring::npos);

    engine.Add(c);
    EXPECT_NE(dynamic_cast<SymIncidence*>(c->incidence_edge()), nullptr);
    EXPECT_EQ(c->concentric_edge()->type_code(), gtype::kConcentric);
    EXPECT_NE(dynamic_cast<SymGCircle*>(c->new_circle(centre, on).get()), nullptr);
}

TEST_F(SymVerticesTest, CircleEvaluatesItsDefiningPointsAtVariableValues) {
    SymGPoint* centre = FreePoint(1, 1);
    SymGPoint* on = FreePoint(4, 5);
    SymGCircle* c = keep(new SymGCircle(&solver, centre, on));
    // Variables and values are matched by position: the x of the centre becomes 10 and the y of
    // the point on the circle becomes -2. Coordinates not listed keep their present values, 1 and
    // 4.
    const std::vector<SymScalar> variables = {centre->first(), on->second()};
    const std::vector<HBReal> values = {HBReal(10.0), HBReal(-2.0)};
    s_point cp, pp;
    EXPECT_TRUE(c->evaluate_at(VariableValues{variables, values}, cp, pp));
    EXPECT_EQ(cp, s_point(10, 1));
    EXPECT_EQ(pp, s_point(4, -2));
    // The figure's own values are untouched.
    EXPECT_DOUBLE_EQ(V(centre->first()), 1.0);
}

TEST_F(SymVerticesTest, DilatedAreaCircleBecomesAPlainRadius) {
    SymGCircle* c = keep(new SymGCircle(&solver, FreePoint(0, 0), FreePoint(1, 0)));
    // The size is given as an area of 4 pi, so the radius is the square root of 4 pi / pi, which
    // is 2. The circumference 2 pi times 2 then happens to be 4 pi as well.
    c->set_radius(SymScalar(HBReal(4 * std::numbers::pi)), kSizeIsArea);
    EXPECT_NEAR(V(c->radius()), 2, 1e-12);
    EXPECT_NEAR(V(c->area()), 4 * std::numbers::pi, 1e-12);
    EXPECT_NEAR(V(c->circumference()), 4 * std::numbers::pi, 1e-12);
    // A dilatation by 3 takes the radius from 2 to 6, but would multiply an area by 9. Storing the
    // size as a radius after the transform lets third() be read as 6 directly.
    const SymTransform k3 = SymTransform::Dilatation(SymScalar(3), At(0, 0));
    c->symbolic_transform(k3);
    EXPECT_EQ(c->representation(), kSizeIsRadius);
    EXPECT_NEAR(V(c->third()), 6, 1e-12);
}

TEST_F(SymVerticesTest, LineTakesNumericUpdatesIntoItsCachedValues) {
    SymGLine* cartesian = keep(new SymGLine(&solver, SymLine(Num(0), Num(1), Num(-2), false)));
    // In this representation the scalars are the components of the normal and the constant, so x +
    // 3 = 0 is stored as 1, 0, 3 without conversion.
    cartesian->set_numeric_line(s_line(1, 0, 3));
    EXPECT_DOUBLE_EQ(cartesian->as_line().c.GetValue(), 3.0);
    EXPECT_DOUBLE_EQ(V(cartesian->first()), 1.0);
    EXPECT_DOUBLE_EQ(V(cartesian->second()), 0.0);
    EXPECT_DOUBLE_EQ(V(cartesian->third()), 3.0);

    SymGLine* polar = keep(new SymGLine(&solver, provider.NewLineVariables(s_line(0, 1, -2))));
    // The checks below depend on this representation, so the test stops here if the provider's
    // variables give another one.
    ASSERT_EQ(polar->representation(), kPolarVector);
    // The normal (-1, 0) has to be converted to length 1 and angle pi before it is cached; the
    // constant 5 goes in unchanged.
    polar->set_numeric_line(s_line(-1, 0, 5));
    EXPECT_DOUBLE_EQ(V(polar->first()), 1.0);                // length
    EXPECT_DOUBLE_EQ(V(polar->second()), std::numbers::pi);  // angle
    EXPECT_DOUBLE_EQ(V(polar->third()), 5.0);

    const HBGObject copy = polar->new_instance();
    EXPECT_EQ(copy->symbolic_part()->third().ToText(), polar->third().ToText());
    // The line's point at t lies on it.
    SymGLine* vertical = keep(new SymGLine(&solver, SymLine(Num(1), Num(0), Num(-3), false)));
    // The line is x = 3, so x must be 3 whatever the parameter. The place along the line is not
    // checked.
    const SymPoint p = vertical->point_at(SymScalar(2));
    EXPECT_NEAR(V(p.X()), 3, 1e-12);
}

TEST_F(SymVerticesTest, ImagesNeedTheTransformVerticesExactMap) {
    SymGPoint* p = FreePoint(0, 0);
    // A numeric transform carries no exact expressions, so asking a symbolic point for its image
    // under one throws instead of giving an image with numbers alone.
    EXPECT_THROW(p->image_point(transform()), NotImplementedError);
}

// --- Construction tables -----------------------------------------------------------------

struct TableFigure {
    // keep is declared first because the initialisers of p, q and l1 below already call it, and
    // members are initialised in declaration order.
    Keep keep;
    SymGeometricSolver* solver;
    SymGPoint* p;
    SymGPoint* q;
    SymGLine* l1;

    // p is the origin, q is (3, 0) and l1 is the x axis. Both points lie on l1 by position, but no
    // incidence edge says so until a case links one.
    explicit TableFigure(SymGeometricSolver* s)
        : solver(s),
          p(keep(new SymGPoint(s, At(0, 0)))),
          q(keep(new SymGPoint(s, At(3, 0)))),
          l1(keep(new SymGLine(s, SymLine(Num(0), Num(1), Num(0), false)))) {}

    template <class E>
    E* link(E* e) {
        // The edge is handed to keep before it is attached, and its own type is returned. This
        // attaches directly and does not go through an engine.
        keep(e)->attach();
        return e;
    }
    SymGPoint* Point() {
        SymGPoint* point = keep(new SymGPoint(solver, At(1, 1)));
        // The pin is cleared so that a case starts from a free point and sets just the pins it is
        // about.
        point->set_pin(gpin::kPinned, false);
        return point;
    }
    SymGCircle* Circle() {
        SymGCircle* c = keep(new SymGCircle(solver, Point(), Point()));
        // Clearing the flag leaves the radius free, so the cases below are decided by the edges
        // they link. The centre and the point on the circle are separate objects, though they
        // share a position.
        c->set_flag2(gflag2::kRadiusFixed, false);
        return c;
    }
    SymGLine* Line() { return keep(new SymGLine(solver, SymLine(Num(1), Num(1), Num(0), false))); }
};

struct TableCase {
    const char* name;
    // Links its edges into a fresh figure and returns the vertex whose step is to be chosen.
    std::function<vertex*(TableFigure&)> build;
    sym_step_kind expected;
};

sym_step_kind Choose(vertex& object) {
    // Planning state has to be reset after the edges are linked and before a table is asked, as
    // the other tests here also do.
    object.reset_planning_state();
    // Lines and vectors go to the line table. The remaining kinds, points and circles here, share
    // the other table, which is told the kind.
    const int32_t type = object.symbolic_part()->value_type();
    const bool line = type == kSymValueLine || type == kSymValueVector;
    const sym_step_choice c =
        line ? ChooseSymLineFamilyStep(object) : ChooseSymCircleFamilyStep(object, type);
    std::unique_ptr<construction> step;
    // With false the vertex just answers whether a step exists and builds nothing. Its answer must
    // agree with the table's, and step must stay null.
    EXPECT_EQ(object.choose_construction(step, false), c.exists());
    EXPECT_FALSE(step);
    return c.kind;
}

TEST_F(SymVerticesTest, SymbolicTables) {
    using K = sym_step_kind;
    const std::vector<TableCase> cases = {
        {"free point", [](TableFigure& f) { return f.Point(); }, K::SymNullPointConstruction},
        {"free line", [](TableFigure& f) { return f.Line(); }, K::SymNullLineConstruction},
        {"on-curve edge to a point",
         [](TableFigure& f) {
             SymGPoint* x = f.Point();
             // The edge leads to a point here and to a circle in the next case. The same kind of
             // edge gives a different step depending on what it leads to.
             f.link(new gon_curve(x, f.q, 0));
             return x;
         },
         K::SymConstructCD},
        {"on-curve edge to a curve",
         [](TableFigure& f) {
             SymGPoint* x = f.Point();
             f.link(new gon_curve(x, f.Circle(), 0));
             return x;
         },
         K::SymConstructPOnCurve},
        {"circle at a distance",
         [](TableFigure& f) {
             SymGCircle* c = f.Circle();
             f.link(new gdistance(f.p, c, HBReal(1)));
             return c;
         },
         K::SymConstructCD},
        {"fixed point (count 2): numeric free step",
         [](TableFigure& f) {
             SymGPoint* x = f.Point();
             // Point() has constant coordinates, so this pin really makes the point fixed. The
             // next case sets the other pin and gets the symbolic free step instead of the numeric
             // one.
             x->set_pin(gpin::kFixed, true);
             return x;
         },
         K::null_construction},
        {"pinned point (count 2): symbolic free step",
         [](TableFigure& f) {
             SymGPoint* x = f.Point();
             x->set_pin(gpin::kPinned, true);
             return x;
         },
         K::SymNullPointConstruction},
        {"point on a line and at a distance from a point",
         [](TableFigure& f) {
             SymGPoint* x = f.Point();
             f.link(new gincidence(x, f.l1));
             f.link(new gdistance(f.p, x, HBReal(2)));
             return x;
         },
         K::SymConstructCDD},
        {"circle through two points, free radius",
         [](TableFigure& f) {
             SymGCircle* c = f.Circle();
             // Two conditions leave the radius open, which is a separate kind of step. The next
             // two cases add a third condition or a radius edge and get other steps.
             f.link(new gincidence(f.p, c));
             f.link(new gincidence(f.q, c));
             return c;
         },
         K::SymConstructCDDFreeRadius},
        {"circle through three objects",
         [](TableFigure& f) {
             SymGCircle* c = f.Circle();
             f.link(new gincidence(f.p, c));
             f.link(new gincidence(f.q, c));
             f.link(new gtangency(f.l1, c));
             return c;
         },
         K::SymConstructCDDD},
        {"circle at a distance with a radius",
         [](TableFigure& f) {
             SymGCircle* c = f.Circle();
             f.link(new gincidence(f.p, c));
             f.link(new gradius(c, HBReal(2)));
             return c;
         },
         K::SymConstructCDRadius},
        {"line parallel at a distance (weight 2)",
         [](TableFigure& f) {
             SymGLine* l = f.Line();
             // One edge settles both the direction and the offset of the line, which is why it
             // weighs as much as two of the single conditions used below.
             f.link(new gdistance(f.l1, l, HBReal(3)));
             return l;
         },
         K::SymConstructLParallelD},
        {"line through two points",
         [](TableFigure& f) {
             SymGLine* l = f.Line();
             f.link(new gincidence(f.p, l));
             f.link(new gincidence(f.q, l));
             return l;
         },
         K::SymConstructLDD},
        {"line at an angle and a distance: the angle first",
         [](TableFigure& f) {
             SymGLine* l = f.Line();
             // The incidence is linked before the angle, yet the step is the one that takes the
             // angle first, so the choice does not follow the order of linking.
             f.link(new gincidence(f.p, l));
             f.link(new gangle(f.l1, l, HBReal(0.5)));
             return l;
         },
         K::SymConstructLAD},
        {"point dividing two points on its line: kept free",
         [](TableFigure& f) {
             SymGPoint* x = f.Point();
             SymGPoint* r = f.Point();
             f.link(new gincidence(x, f.l1));
             f.link(new gincidence(f.q, f.l1));
             f.link(new gincidence(r, f.l1));
             // With q and r both linked to l1, the dividing point lies on l1 at any ratio, so its
             // own incidence adds no further condition and the point stays free.
             auto* prop = f.keep(new gproportionalpoint(x, f.q, r, HBReal(0.5)));
             f.link(new gdependency(prop, x));
             return x;
         },
         K::null_construction},
        {"point dividing two points off its line: no step",
         [](TableFigure& f) {
             SymGPoint* x = f.Point();
             SymGPoint* r = f.Point();
             f.link(new gincidence(x, f.l1));
             // r has no incidence with l1 in this case, so the ratio and the line are separate
             // demands on x, and the table offers no step. The decision rests on edges; r has the
             // same coordinates in both cases.
             f.link(new gincidence(f.q, f.l1));
             auto* prop = f.keep(new gproportionalpoint(x, f.q, r, HBReal(0.5)));
             f.link(new gdependency(prop, x));
             return x;
         },
         K::none},
        {"line at an angle",
         [](TableFigure& f) {
             SymGLine* l = f.Line();
             f.link(new gangle(f.l1, l, HBReal(0.5)));
             return l;
         },
         K::SymConstructLA},
    };
    for (const TableCase& c : cases) {
        // A new figure for each case keeps the edges of one case from being counted in the next.
        TableFigure f(&solver);
        vertex* object = c.build(f);
        EXPECT_EQ(Choose(*object), c.expected) << c.name;
    }
}

TEST_F(SymVerticesTest, TablesBuildTheFreeStepsWithTheSolver) {
    TableFigure f(&solver);
    SymGPoint* point = f.Point();
    point->reset_planning_state();
    std::unique_ptr<construction> step;
    // With true the step is built as well as chosen.
    ASSERT_TRUE(point->choose_construction(step, true));
    auto* free = dynamic_cast<SymNullPointConstruction*>(step.get());
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->solver(), &solver);
    EXPECT_EQ(free->output_object().get(), point);

    // A line at an angle through a point gets the symbolic step, angle edge first.
    SymGLine* line = f.Line();
    f.link(new gincidence(f.p, line));
    f.link(new gangle(f.l1, line, HBReal(0.5)));
    line->reset_planning_state();
    // step is reused, so the earlier construction is destroyed when the new one takes its place.
    // The pointer named free must not be used after this call.
    ASSERT_TRUE(line->choose_construction(step, true));
    auto* atAngle = dynamic_cast<SymConstructLAD*>(step.get());
    ASSERT_NE(atAngle, nullptr);
    EXPECT_EQ(atAngle->solver(), &solver);
    // The angle edge was linked second, so this shows that the step sorted its two edges by kind.
    EXPECT_EQ(atAngle->angle_edge()->type_code(), gtype::kAngle);

    // A coordinates edge gets the exact coordinates step.
    SymGPoint* point2 = f.Point();
    f.link(new gcoordinates(point2, s_vector(1, 2)));
    point2->reset_planning_state();
    ASSERT_TRUE(point2->choose_construction(step, true));
    auto* atCoordinates = dynamic_cast<SymConstructCCoordinates*>(step.get());
    ASSERT_NE(atCoordinates, nullptr);
    EXPECT_EQ(atCoordinates->solver(), &solver);
}

TEST_F(SymVerticesTest, PointOnACurveGetsItsSymbolicStepAndRuns) {
    TableFigure f(&solver);
    SymGPoint* point = f.Point();
    SymGCircle* circle = f.Circle();
    f.link(new gon_curve(point, circle, 0));
    point->reset_planning_state();
    std::unique_ptr<construction> step;
    ASSERT_TRUE(point->choose_construction(step, true));
    auto* onCurve = dynamic_cast<SymConstructPOnCurve*>(step.get());
    ASSERT_NE(onCurve, nullptr);
    EXPECT_EQ(onCurve->solver(), &solver);
    // Runs the step in its two stages, prepare and then evaluate. Afterwards the flag on the point
    // records that its exact value is known.
    step->prepare();
    step->evaluate();
    EXPECT_TRUE(point->has_flag(gflag::kSymbolicValueKnown));
}

}  // namespace test_sym_vertices
}  // namespace qb

namespace qb {
namespace test_sym_vertices {

TEST_F(SymVerticesTest, ProportionalPointMeasuresAndHoldsItsExactRatio) {
    SymGPoint* a = FreePoint(0, 0);
    SymGPoint* b = FreePoint(4, 0);
    SymGPoint* p = FreePoint(1, 3);
    const SymScalar ratio = provider.NewPhiVariable(HBReal(0.25));
    HBGObject handle(new SymGProportionalpoint(&solver, a, b, p, ratio));
    auto& prop = static_cast<SymGProportionalpoint&>(*handle);
    EXPECT_EQ(prop.type_code(), gtype::kProportionalPoint);
    EXPECT_DOUBLE_EQ(prop.ratio().GetValue(), 0.25);
    // The ratio is reached through value_scalar(); symbolic_value() stays empty even though the
    // ratio is a variable.
    EXPECT_TRUE(prop.symbolic_value().IsEmpty());
    EXPECT_EQ(prop.value_scalar()->ToText(), ratio.ToText());
    EXPECT_EQ(prop.solver(), &solver);

    // The foot of P on AB is a quarter of the way.
    EXPECT_DOUBLE_EQ(prop.measured_value().GetValue(), 0.25);
    // Writes the ratio, which changes both the number and the scalar that carries it. The measured
    // value is a separate matter, taken from the positions of the three points.
    prop.set_numeric_value(HBReal(0.75));
    EXPECT_DOUBLE_EQ(prop.ratio().GetValue(), 0.75);
    EXPECT_DOUBLE_EQ(prop.value_scalar()->Value().GetValue(), 0.75);

    // Coincident A and B: no ratio to divide by.
    b->SetLocation(s_point(0, 0));
    // A and B now coincide, so AB has length 0. The result is defined as 0 instead of coming from
    // a division by that length.
    EXPECT_EQ(prop.measured_value().GetValue(), 0.0);

    // The step exists only at a constraint count of 4; it is built with the solver.
    prop.link(engine);
    std::unique_ptr<construction> step;
    // One below the required count must give no step, and the same object at 4 must give one, so
    // the count alone decides here.
    prop.set_constraint_count(3);
    EXPECT_FALSE(prop.choose_construction(step, false));
    prop.set_constraint_count(4);
    EXPECT_TRUE(prop.choose_construction(step, false));
    EXPECT_EQ(step, nullptr);
    ASSERT_TRUE(prop.choose_construction(step, true));
    auto* built = dynamic_cast<SymConstructProportionalpoint*>(step.get());
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->solver(), &solver);
    // Undoes the link made above while the engine and the three points still exist.
    prop.unlink();
}

// A visitor that records which symbolic operation it received.
struct RecordingVisitor : SymEdgeVisitor {
    std::string last;
    // Each operation overwrites last, so an object that reached a visitor through the general
    // operation would read plain and fail the comparison.
    void visit(gobject&) override { last = "plain"; }
    void visit_proportional_point(gobject&) override { last = "proportional point"; }
};

struct RecordingVertexVisitor : SymVertexVisitor {
    std::string last;
    void visit(gobject&) override { last = "plain"; }
    void visit_point(gobject&) override { last = "point"; }
    void visit_circle(gobject&) override { last = "circle"; }
    void visit_segment(gobject&) override { last = "segment"; }
    void visit_vector(gobject&) override { last = "vector"; }
};

TEST_F(SymVerticesTest, VisitorsReceiveTheClassOperation) {
    SymGPoint* a = FreePoint(0, 0);
    SymGPoint* b = FreePoint(1, 0);
    RecordingVertexVisitor vertices;
    a->accept(vertices);
    EXPECT_EQ(vertices.last, "point");
    keep(new SymGSegment(&solver, a, b))->accept(vertices);
    EXPECT_EQ(vertices.last, "segment");
    keep(new SymGVector(&solver, a, b))->accept(vertices);
    EXPECT_EQ(vertices.last, "vector");
    keep(new SymGCircle(&solver, a, b))->accept(vertices);
    EXPECT_EQ(vertices.last, "circle");

    // With A at 0, B at 1 and P at 2 on the same axis, the exact ratio is 2, which matches the
    // constant given. The object is visited without being linked.
    HBGObject prop(new SymGProportionalpoint(&solver, a, b, FreePoint(2, 0), SymScalar(2)));
    RecordingVisitor edges;
    prop->accept(edges);
    EXPECT_EQ(edges.last, "proportional point");
}

}  // namespace test_sym_vertices
}  // namespace qb

namespace qb {
namespace test_sym_vertices {

struct RelationVisitor : SymVertexVisitor {
    std::string last;
    void visit(gobject&) override { last = "plain"; }
    void visit_midpoint(gobject&) override { last = "midpoint"; }
    void visit_perpendicular_bisector(gobject&) override { last = "perpendicular bisector"; }
    void visit_angle_bisector(gobject&) override { last = "angle bisector"; }
    void visit_curve_tangent(gobject&) override { last = "curve tangent"; }
};

TEST_F(SymVerticesTest, BisectorsMadeAtLinkAreExactLines) {
    SymGPoint* a = FreePoint(0, 0);
    SymGPoint* b = FreePoint(4, 2);
    // No line is passed in, so the bisector makes its own when it is linked; derived_object() is
    // read after that.
    HBGObject handle(new SymGPerpendicularBisector(&solver, a, b, nullptr));
    auto& bisector = static_cast<SymGPerpendicularBisector&>(*handle);
    bisector.link(engine);
    auto* line = dynamic_cast<SymGLine*>(bisector.derived_object());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->solver(), &solver);
    // The exact line holds the numeric bisector's numbers: equidistant from both points.
    const s_line exact = line->to_line().ToNumeric();
    // Dividing by the length of the normal turns the value into a signed distance, so the two
    // points can be compared whatever the scale of the line.
    const auto value = [&](const s_point& p) {
        return ((exact.n.x * p.x + exact.n.y * p.y + exact.c) / exact.n.Length()).GetValue();
    };
    // The bisector passes through (2, 1), and each point is half of the square root of 20, about
    // 2.236, from it. The signs are opposite because the points lie on opposite sides.
    EXPECT_NEAR(value(s_point(0, 0)), -value(s_point(4, 2)), 1e-12);
    // Rules out a line through both points, for which the two distances would be 0 and the check
    // above would pass as well.
    EXPECT_NE(value(s_point(0, 0)), 0.0);
    EXPECT_EQ(engine.count("AddObject"), 1);

    // The planned dependency picks the symbolic step, built with the solver: the bisector
    // from both points, or one point as the reflection of the other.
    std::unique_ptr<construction> step;
    EXPECT_FALSE(bisector.choose_construction(step, true));  // count is not 4
    bisector.set_constraint_count(4);
    bisector.dependency(2)->set_flag(gflag::kPlanned, true);
    ASSERT_TRUE(bisector.choose_construction(step, true));
    auto* fromPoints = dynamic_cast<SymConstructPerpendicularBisector*>(step.get());
    ASSERT_NE(fromPoints, nullptr);
    EXPECT_EQ(fromPoints->solver(), &solver);
    // The first flag is cleared before the other is set, so exactly one of these two dependencies
    // is planned at each choice and decides which step is built.
    bisector.dependency(2)->set_flag(gflag::kPlanned, false);
    bisector.dependency(1)->set_flag(gflag::kPlanned, true);
    ASSERT_TRUE(bisector.choose_construction(step, true));
    EXPECT_NE(dynamic_cast<SymConstructReflection*>(step.get()), nullptr);

    RelationVisitor visitor;
    bisector.accept(visitor);
    EXPECT_EQ(visitor.last, "perpendicular bisector");
    bisector.unlink();

    // The two lines are the axes, y = 0 and x = 0. They cross at a right angle, so the bisector
    // made at link is well defined.
    SymGLine* l1 =
        keep(new SymGLine(&solver, SymLine(SymScalar(0), SymScalar(1), SymScalar(0), false)));
    SymGLine* l2 =
        keep(new SymGLine(&solver, SymLine(SymScalar(1), SymScalar(0), SymScalar(0), false)));
    HBGObject angle(new SymGAngleBisector(&solver, l1, l2, 1, 1, nullptr));
    angle->link(engine);
    auto& angleBisector = static_cast<SymGAngleBisector&>(*angle);
    ASSERT_NE(dynamic_cast<SymGLine*>(angleBisector.derived_object()), nullptr);
    angle->accept(visitor);
    EXPECT_EQ(visitor.last, "angle bisector");
    angle->unlink();

    // The third point is placed at (2, 1), the true midpoint of (0, 0) and (4, 2). The object is
    // not linked; accept and solver() work without it.
    HBGObject midpoint(new SymGMidpoint(&solver, a, b, FreePoint(2, 1)));
    midpoint->accept(visitor);
    EXPECT_EQ(visitor.last, "midpoint");
    EXPECT_EQ(static_cast<SymGMidpoint&>(*midpoint).solver(), &solver);
}

}  // namespace test_sym_vertices
}  // namespace qb

// Structural adds through the facade: objects built from others (argument orders pinned),
// incidences and tangencies with their refusals, the checks before adding, and the adds
// whose graph classes do not exist yet (they must say so, not answer).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/expr/algebra_exception.h"
#include "engine/graph/congruences.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/gellipse.h"
#include "engine/graph/gline.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/measure_edges.h"
#include "engine/graph/parametric_curves.h"
#include "engine/graph/regular_ngons.h"
#include "engine/graph/relation_vertices.h"
#include "engine/graph/symbolic/sym_gfunction.h"
#include "engine/graph/symbolic/sym_relation_vertices.h"
#include "engine/graph/symbolic/sym_vertices.h"
#include "engine/graph/transforms.h"

namespace qb {
namespace test_structural_adds {

// Shared ground for the tests below: googletest builds a new fixture object for each test, so each
// one starts with its own engine and nothing named, marked or added in one test reaches another.
class StructuralAdds : public ::testing::Test {
  protected:
    // The engine gets its document part here. The casts to exact classes further down depend on
    // it; DocumentEngineBuildsExactObjects shows an engine without this call building the plain
    // classes instead.
    StructuralAdds() { engine_.SetupNamespaces(); }

    // Builds a plain numeric gpoint and adds it directly, so a test controls the coordinates
    // without going through AddPoint. The check is EXPECT because a googletest ASSERT can't be
    // used in a function that returns a value.
    HBGObject Point(double x, double y) {
        HBGObject p(new gpoint(s_point(HBReal(x), HBReal(y))));
        EXPECT_TRUE(engine_.AddObject(p.get()));
        return p;
    }
    // A default-constructed line, enough where only its role in a relation matters. It has no
    // exact line behind it, which the reflection test uses as its refused mirror.
    HBGObject Line() {
        HBGObject l(new gline());
        EXPECT_TRUE(engine_.AddObject(l.get()));
        return l;
    }

    constraint_engine engine_;
};

// The cast is unchecked and the handle is dereferenced, so callers must first rule out an empty
// handle and know that the object is an edge.
const edge& AsEdge(const HBGObject& object) { return static_cast<const edge&>(*object); }

TEST_F(StructuralAdds, BuiltObjectsKeepTheirArgumentOrder) {
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(3, 4);
    const HBGObject m = Point(1, 1);

    const HBGObject segment = engine_.AddSegment(a, b, true);
    ASSERT_TRUE(segment);
    EXPECT_EQ(segment->type_code(), gtype::kSegment);
    const auto& s = static_cast<const gsegment&>(*segment);
    EXPECT_EQ(s.first_endpoint(), a.get());
    EXPECT_EQ(s.second_endpoint(), b.get());
    EXPECT_FALSE(segment->name().GetText().empty());
    // Looking the name up must lead back to the same object, so the name is registered with the
    // engine and not just stored on the segment.
    EXPECT_EQ(engine_.FindObjectByName(segment->name().GetText()).get(), segment.get());

    // The ends are passed as b, a and the last argument is false: the vector is still built, but
    // its name stays empty, unlike the segment and the circle.
    const HBGObject vector = engine_.AddVector(b, a, false);
    ASSERT_TRUE(vector);
    EXPECT_EQ(vector->type_code(), gtype::kVector);
    EXPECT_TRUE(vector->name().GetText().empty());

    const HBGObject circle = engine_.AddCircle(a, b, true);
    ASSERT_TRUE(circle);
    const auto& c = static_cast<const gcircle&>(*circle);
    EXPECT_EQ(c.centre_object(), a.get());
    EXPECT_EQ(c.point_on_circle(), b.get());
    // The radius is the distance from a to b: sqrt(3*3 + 4*4) = 5. It can be read straight after
    // the add, with no solve in between.
    EXPECT_NEAR(circle->as_circle().radius.GetValue(), 5.0, 1e-12);
    EXPECT_NE(circle->name().GetText(), segment->name().GetText());

    // The third point takes the derived role. It stands at (1, 1) while the middle of a and b is
    // (1.5, 2), and no solve follows, so only the roles are checked here and not the position.
    const HBGObject midpoint = engine_.AddMidpoint(a, b, m);
    ASSERT_TRUE(midpoint);
    EXPECT_EQ(midpoint->type_code(), gtype::kMidpoint);
    const auto& mid = static_cast<const gmidpoint&>(*midpoint);
    EXPECT_EQ(mid.first_object(), a.get());
    EXPECT_EQ(mid.second_object(), b.get());
    EXPECT_EQ(mid.derived_object(), m.get());
}

// The document engine builds the exact twins, whose exact values come from the parts;
// an engine without a document part builds the plain objects.
TEST_F(StructuralAdds, DocumentEngineBuildsExactObjects) {
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(3, 4);
    const HBGObject m = Point(1.5, 2);
    const HBGObject l1 = Line();
    const HBGObject l2 = Line();
    const HBGObject l3 = Line();

    const HBGObject circle = engine_.AddCircle(a, b, false);
    // A dynamic_cast is needed to tell the exact classes from the plain ones, because both report
    // the same type code, as the plain segment at the end of this test shows.
    ASSERT_NE(dynamic_cast<const SymGCircle*>(circle.get()), nullptr);
    // The exact radius has the value 5 although both points are plain gpoint objects with the
    // numbers (0, 0) and (3, 4).
    EXPECT_EQ(circle->symbolic_part()->radius().Value().GetValue(), 5.0);
    // The returned handle is a temporary that lives until the end of the full expression, long
    // enough for the cast's result to be compared with null.
    EXPECT_NE(dynamic_cast<const SymGSegment*>(engine_.AddSegment(a, b, false).get()), nullptr);
    const HBGObject vector = engine_.AddVector(b, a, false);
    ASSERT_NE(dynamic_cast<const SymGVector*>(vector.get()), nullptr);
    EXPECT_EQ(vector->type_code(), gtype::kVector);
    EXPECT_NE(dynamic_cast<const SymGMidpoint*>(engine_.AddMidpoint(a, b, m).get()), nullptr);
    EXPECT_NE(dynamic_cast<const SymGPerpendicularBisector*>(
                  engine_.AddPerpendicularBisector(a, b, l1).get()),
              nullptr);
    EXPECT_NE(
        dynamic_cast<const SymGAngleBisector*>(engine_.AddAngleBisector(l1, l2, l3, 1, 1).get()),
        nullptr);
    EXPECT_NE(dynamic_cast<const SymGCurveTangent*>(engine_.AddCurveTangent(circle, b, l2).get()),
              nullptr);

    // This engine never calls SetupNamespaces, which is the whole difference from the fixture's
    // engine. The segment is added with false so that no name is asked for.
    constraint_engine plain;
    HBGObject p(new gpoint(s_point(HBReal(0.0), HBReal(0.0))));
    HBGObject q(new gpoint(s_point(HBReal(1.0), HBReal(0.0))));
    ASSERT_TRUE(plain.AddObject(p.get()));
    ASSERT_TRUE(plain.AddObject(q.get()));
    const HBGObject plainSegment = plain.AddSegment(p, q, false);
    ASSERT_TRUE(plainSegment);
    // The same call now yields a segment that is not the exact class, yet its type code is still
    // kSegment; code that needs exact values can't rely on the type code alone.
    EXPECT_EQ(dynamic_cast<const SymGSegment*>(plainSegment.get()), nullptr);
    EXPECT_EQ(plainSegment->type_code(), gtype::kSegment);
}

TEST_F(StructuralAdds, CurveTangentTakesCurvePointLine) {
    const HBGObject centre = Point(0, 0);
    const HBGObject through = Point(1, 0);
    const HBGObject circle = engine_.AddCircle(centre, through, false);
    const HBGObject touch = Point(0, 1);
    const HBGObject tangent = Line();
    // The curve and the touching point are the two inputs, in that order, and the line is the
    // derived object. Swapping the arguments would swap these roles.
    const HBGObject relation = engine_.AddCurveTangent(circle, touch, tangent);
    ASSERT_TRUE(relation);
    const auto& r = static_cast<const gcurve_tangent&>(*relation);
    EXPECT_EQ(r.first_object(), circle.get());
    EXPECT_EQ(r.second_object(), touch.get());
    EXPECT_EQ(r.derived_object(), tangent.get());
}

TEST_F(StructuralAdds, IncidencePutsThePointFirstAndRefusesRepeats) {
    const HBGObject centre = Point(0, 0);
    const HBGObject through = Point(1, 0);
    const HBGObject circle = engine_.AddCircle(centre, through, false);
    const HBGObject p = Point(0, 1);
    const HBGObject q = Point(2, 2);
    const HBGObject line = Line();

    // One row of the table. The type code and the point end are read only for rows that expect a
    // handle, so refused rows leave them at 0 and null.
    struct Case {
        const char* label;
        HBGObject first;
        HBGObject second;
        bool accepted;
        bool handle;
        int32_t typeCode;
        const gobject* pointEnd;
    };
    // The rows run in order on one engine, and the order matters: the second row is a repeat only
    // because the first has already added its incidence. It swaps the arguments as well, so a
    // repeat is recognised in either order.
    const Case cases[] = {
        {"circle then point", circle, p, true, true, gtype::kIncidence, p.get()},
        {"the same incidence again", p, circle, false, false, 0, nullptr},
        {"point then line", q, line, true, true, gtype::kIncidence, q.get()},
        {"two points", p, q, false, false, 0, nullptr},
        {"the circle's own through-point", circle, through, false, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        // Preset to the opposite of the expected answer, so a call that left the flag untouched
        // would fail the next check.
        bool accepted = !c.accepted;
        const HBGObject e = engine_.AddIncidence(c.first, c.second, accepted);
        EXPECT_EQ(accepted, c.accepted) << c.label;
        ASSERT_EQ(static_cast<bool>(e), c.handle) << c.label;
        // A refused incidence gives an empty handle, which AsEdge must not dereference.
        if (!e) continue;
        EXPECT_EQ(e->type_code(), c.typeCode) << c.label;
        // The point is the edge's first end whichever way round the arguments came: the first row
        // passes the circle first, the third passes the point first.
        EXPECT_EQ(AsEdge(e).first(), c.pointEnd) << c.label;
    }
}

// The vertex of a parabola lies on it already (by the conic's own focus edge of index 0);
// its focus does not, and neither does the first focus of an ellipse.
TEST_F(StructuralAdds, IncidenceOfAParabolaWithItsVertexIsRefused) {
    const HBGObject focus = Point(0, 1);
    const HBGObject vertex = Point(0, 0);
    // Built from focus and vertex alone, this conic is the parabola; the ellipse below takes two
    // foci and a further point.
    const HBGObject parabola(new gcentral_conic(focus.get(), vertex.get()));
    ASSERT_TRUE(engine_.AddObject(parabola.get()));
    const HBGObject f1 = Point(-1, 0);
    const HBGObject f2 = Point(1, 0);
    const HBGObject ellipse(new gcentral_conic(f1.get(), f2.get(), Point(0, 1).get(), 0));
    ASSERT_TRUE(engine_.AddObject(ellipse.get()));

    struct Case {
        const char* label;
        HBGObject point;
        HBGObject conic;
        bool accepted;
    };
    // Only the vertex is refused. The two foci play a part in defining their conics too, so being
    // a defining point is not in itself a reason for refusal.
    const Case cases[] = {
        {"the parabola's vertex", vertex, parabola, false},
        {"the parabola's focus", focus, parabola, true},
        {"the ellipse's first focus", f1, ellipse, true},
    };
    for (const Case& c : cases) {
        bool accepted = !c.accepted;
        const HBGObject e = engine_.AddIncidence(c.point, c.conic, accepted);
        EXPECT_EQ(accepted, c.accepted) << c.label;
        ASSERT_EQ(static_cast<bool>(e), c.accepted) << c.label;
        if (e) {
            // An incidence on a conic is an edge of type kOnCurve, whereas the circle and the line
            // in the previous test give kIncidence.
            EXPECT_EQ(e->type_code(), gtype::kOnCurve) << c.label;
        }
    }
}

TEST_F(StructuralAdds, TangencyRefusesADuplicateButAnswersItsHandle) {
    const HBGObject centre = Point(0, 0);
    const HBGObject through = Point(1, 0);
    const HBGObject circle = engine_.AddCircle(centre, through, false);
    const HBGObject line = Line();
    bool accepted = false;
    const HBGObject first = engine_.AddTangency(line, circle, accepted);
    EXPECT_TRUE(accepted);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->type_code(), gtype::kTangency);
    // The arguments are swapped, so the duplicate is found in either order. The flag is still true
    // from the first call, so a false answer can only have been written by this one.
    const HBGObject second = engine_.AddTangency(circle, line, accepted);
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(second);
    // The handle of a refused tangency is not empty but its object is not in the engine, so
    // callers must go by the accepted flag. AddIncidence differs: its refusals give an empty
    // handle.
    EXPECT_FALSE(engine_.Objects().contains(second.get()));
}

TEST_F(StructuralAdds, ChecksSeeEdgesOfTheirCategory) {
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(1, 0);
    const HBGObject circle = engine_.AddCircle(a, b, false);
    EXPECT_TRUE(engine_.CanAddRadius(circle));
    // The radius edge is added with AddObject and not through a facade add, and CanAddRadius still
    // sees it: the check looks at the edges that are in the graph.
    HBGObject radius(new gradius(circle.get(), HBReal(2.0)));
    ASSERT_TRUE(engine_.AddObject(radius.get()));
    EXPECT_FALSE(engine_.CanAddRadius(circle));
    engine_.MarkForDeletion(radius.get());
    // The radius is marked on the line before and purged here; after the two steps the circle can
    // take a radius again.
    engine_.PurgeMarkedObjects(nullptr);
    EXPECT_TRUE(engine_.CanAddRadius(circle));

    const HBGObject c = Point(5, 5);
    EXPECT_TRUE(engine_.CanAddDistance(a, c));
    // The distance is built from c to a, while the check asks about a and c, so the order of the
    // ends makes no difference.
    HBGObject distance(new gdistance(c.get(), a.get(), HBReal(3.0)));
    ASSERT_TRUE(engine_.AddObject(distance.get()));
    EXPECT_FALSE(engine_.CanAddDistance(a, c));
    // Incidences share the distance category: the circle's through-point is taken.
    EXPECT_FALSE(engine_.CanAddDistance(b, circle));
    // The point a already carries a distance and is the centre of a circle, and coordinates can
    // still be added to it: edges of one category don't block another.
    EXPECT_TRUE(engine_.CanAddCoordinates(a));
    EXPECT_TRUE(engine_.CanAddDirection(circle));
}

TEST_F(StructuralAdds, PolygonOfFewerThanThreePointsIsBuiltButNotAdded) {
    // Preset to true, so the false seen below comes from the call. As with a duplicate tangency,
    // the handle is filled although nothing was added.
    bool accepted = true;
    gob_list none;
    const HBGObject empty = engine_.AddPolygon(none, accepted);
    EXPECT_FALSE(accepted);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(engine_.Objects().contains(empty.get()));
}

// A redefined function graph or polar function takes the new expression and range, and
// the figure is planned again; any other object is left alone.
TEST_F(StructuralAdds, UpdatedFunctionTakesItsNewDefinitionAndRange) {
    const SymScalar x(std::wstring(L"x"), HBReal(0.0));
    // The same x node serves in the expression and as the function's variable.
    const HBGObject graph(new SymGFunction(&engine_.SymbolicSolver(), x + SymScalar(1), x));
    ASSERT_TRUE(engine_.AddObject(graph.get()));
    // Solving clears GraphChanged, and the next line asserts it, so the true seen after
    // UpdateFunction comes from the update and not from adding the graph.
    engine_.Solve();
    ASSERT_FALSE(engine_.GraphChanged());
    engine_.UpdateFunction(graph, x * x, HBReal(-1.0), HBReal(2.0));
    EXPECT_TRUE(engine_.GraphChanged());
    const auto& f = static_cast<const SymGFunction&>(*graph);
    EXPECT_EQ(f.expression().ToText(), (x * x).ToText());
    EXPECT_EQ(f.start().GetValue(), -1.0);
    EXPECT_EQ(f.end().GetValue(), 2.0);
    // The new x * x gives 9 at 3, where the old x + 1 would give 4. The parameter 3 lies outside
    // the range from -1 to 2, so evaluation is not limited to the range.
    EXPECT_DOUBLE_EQ(f.point_at_parameter(HBReal(3.0)).y.GetValue(), 9.0);

    const SymScalar theta(std::wstring(L"t"), HBReal(0.0));
    const HBGObject polar(new SymGPolarFunction(&engine_.SymbolicSolver(), SymScalar(1), theta,
                                                HBReal(0.0), HBReal(1.0), false));
    ASSERT_TRUE(engine_.AddObject(polar.get()));
    engine_.Solve();
    engine_.UpdateFunction(polar, SymScalar(2), HBReal(0.0), HBReal(3.0));
    EXPECT_TRUE(engine_.GraphChanged());
    const auto& p = static_cast<const SymGPolarFunction&>(*polar);
    EXPECT_EQ(p.radius_expression().ToText(), L"2");
    // The update replaces the radius expression and the range but keeps the original variable
    // node, even though the new radius, the constant 2, does not contain it.
    EXPECT_TRUE(p.parameter_variable().SameNode(theta));
    EXPECT_EQ(p.end().GetValue(), 3.0);

    const HBGObject point = Point(1, 1);
    // Adding the point and updating the polar function left the graph changed; it is solved first
    // so that the flag shows what the next call does.
    engine_.Solve();
    engine_.UpdateFunction(point, x, HBReal(0.0), HBReal(1.0));
    EXPECT_FALSE(engine_.GraphChanged());
}

TEST_F(StructuralAdds, LineEquationsInLowerOrUpperCase) {
    const SymScalar x(std::wstring(L"x"), HBReal(0.0));
    const SymScalar y(std::wstring(L"y"), HBReal(0.0));
    const SymScalar bigX(std::wstring(L"X"), HBReal(0.0));
    const SymScalar bigY(std::wstring(L"Y"), HBReal(0.0));
    EXPECT_TRUE(engine_.IsLineEquation(SymScalar(2) * x + SymScalar(3) * y - SymScalar(1)));
    // One coordinate is enough: X - 4 stands for a vertical line. The refused cases below are a
    // quadratic, x * x + y * y - 1, and the constant 5, which has no coordinate at all.
    EXPECT_TRUE(engine_.IsLineEquation(bigX - SymScalar(4)));
    EXPECT_FALSE(engine_.IsLineEquation(x * x + y * y - SymScalar(1)));
    EXPECT_FALSE(engine_.IsLineEquation(SymScalar(5)));
    // The lower-case coordinates come back in upper case, so x + y prints as (X+Y). The function
    // is static and needs no engine state.
    EXPECT_EQ(constraint_engine::SubstituteXY(x + y).ToText(), L"(X+Y)");
}

TEST_F(StructuralAdds, ReflectionKeepsItsMirrorAndMirrorsPoints) {
    // The mirror is the y axis: 1*x + 0*y = 0.
    HBGObject mirror(new SymGLine(&engine_.SymbolicSolver(),
                                  SymLine(SymScalar(1), SymScalar(0), SymScalar(0), false)));
    ASSERT_TRUE(engine_.AddObject(mirror.get()));
    const HBGObject reflection = engine_.AddReflection(mirror);
    ASSERT_TRUE(reflection);
    EXPECT_EQ(reflection->type_code(), gtype::kReflection);
    EXPECT_TRUE(engine_.Objects().contains(reflection.get()));
    // A cast to a reference throws std::bad_cast if the object is of another class, so the
    // reference is valid on the next line.
    const auto& r = dynamic_cast<const greflection&>(*reflection);
    EXPECT_EQ(r.definition_object(), mirror.get());
    // The mirror is its own image.
    EXPECT_EQ(engine_.FindImage(reflection.get(), mirror.get()), mirror.get());

    const HBGObject p = Point(1, 2);
    // A null handler is accepted: the image is made without being announced. Across the y axis (1,
    // 2) goes to (-1, 2).
    const HBGObject image = engine_.TransformObject(reflection, p, nullptr, true);
    ASSERT_TRUE(image);
    EXPECT_NEAR(image->as_point().x.GetValue(), -1.0, 1e-12);
    EXPECT_NEAR(image->as_point().y.GetValue(), 2.0, 1e-12);
    // A reflection is its own inverse: the source is found from its image too.
    EXPECT_EQ(engine_.FindImage(reflection.get(), image.get()), p.get());

    // A mirror without an exact line gives no reflection.
    EXPECT_FALSE(engine_.AddReflection(Line()));
}

TEST_F(StructuralAdds, CongruenceTakesThreePointsWhenTheSegmentsShareAnEnd) {
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(1, 0);
    const HBGObject c = Point(1, 1);
    const HBGObject d = Point(4, 4);
    // AB and BC share the end b, which leads to the three-point congruence below; AB and CD have
    // no common end and need four points.
    const HBGObject ab = engine_.AddSegment(a, b, false);
    const HBGObject bc = engine_.AddSegment(b, c, false);
    const HBGObject cd = engine_.AddSegment(c, d, false);

    const HBGObject three = engine_.AddCongruence(ab, bc);
    ASSERT_TRUE(three);
    EXPECT_EQ(three->type_code(), gtype::kCongruence3);
    EXPECT_EQ(static_cast<const gcongruence&>(*three).first_segment(), ab.get());
    EXPECT_EQ(static_cast<const gcongruence&>(*three).second_segment(), bc.get());
    EXPECT_TRUE(engine_.Objects().contains(three.get()));

    // AB has length 1 and CD about 4.24, and the congruence is added all the same: the lengths
    // need not agree beforehand.
    const HBGObject four = engine_.AddCongruence(ab, cd);
    ASSERT_TRUE(four);
    EXPECT_EQ(four->type_code(), gtype::kCongruence4);

    // AB ~ BC ~ CD: one class; a segment in no congruence keeps class 0.
    const HBGObject da = engine_.AddSegment(d, a, false);
    const auto classOf = [](const HBGObject& s) {
        return static_cast<const gsegment&>(*s).congruence_class();
    };
    EXPECT_EQ(classOf(ab), 1);
    EXPECT_EQ(classOf(bc), 1);
    EXPECT_EQ(classOf(cd), 1);
    EXPECT_EQ(classOf(da), 0);
    const HBGObject e = Point(7, 7);
    const HBGObject de = engine_.AddSegment(d, e, false);
    // DA was in no class until now. This congruence starts a second class, separate from that of
    // AB, BC and CD.
    ASSERT_TRUE(engine_.AddCongruence(da, de));
    EXPECT_EQ(classOf(ab), classOf(cd));
    EXPECT_EQ(classOf(da), classOf(de));
    EXPECT_NE(classOf(da), classOf(ab));
    // Together the two checks pin the class numbers to 1 and 2 without fixing which class gets
    // which, so the test does not depend on the order of numbering.
    EXPECT_EQ(std::min(classOf(ab), classOf(da)), 1);
    EXPECT_EQ(std::max(classOf(ab), classOf(da)), 2);

    // The same congruence again, in either order, and non-segments are refused.
    EXPECT_FALSE(engine_.AddCongruence(ab, bc));
    EXPECT_FALSE(engine_.AddCongruence(bc, ab));
    EXPECT_FALSE(engine_.AddCongruence(ab, a));
    EXPECT_FALSE(engine_.AddCongruence(ab, ab));
}

// Counts the images the engine announces.
class CountingCreationHandler : public HBObjectCreationHandler {
  public:
    void Notified(const HBGObject&) override {}
    // Parent and child are appended together, so equal positions in the two lists belong to one
    // announcement and the lists keep the order in which the images were told.
    void Created(const HBGObject& parent, const HBGObject& child) override {
        parents.push_back(parent.get());
        children.push_back(child.get());
    }
    // Plain pointers that keep nothing alive; they are good for comparison only while a handle or
    // the engine still holds the objects.
    std::vector<gobject*> parents;
    std::vector<gobject*> children;
};

// Counts image edges of any transform at this object, not of one in particular. The object must
// have an edge list, since the result of incident_edges is dereferenced without a check.
int CountImageEdges(const gobject& object) {
    int count = 0;
    for (gobject* e : object.incident_edges()->live()) {
        if (e->type_code() == gtype::kImage) ++count;
    }
    return count;
}

TEST_F(StructuralAdds, RotatedPointIsMadeOnceAndPairedToItsSource) {
    HBGObject rotation(new grotation(s_point(HBReal(0.0), HBReal(0.0)), HBReal(M_PI / 2)));
    ASSERT_TRUE(engine_.AddObject(rotation.get()));
    const HBGObject a = Point(1, 0);
    // The source is named first because the image's name is derived from it: A gives A'.
    ASSERT_TRUE(engine_.SetObjectName(a, HBName(L"A")));
    CountingCreationHandler handler;

    // FindImage only looks: before the transform it answers null and makes nothing.
    EXPECT_EQ(engine_.FindImage(rotation.get(), a.get()), nullptr);
    const HBGObject image = engine_.TransformObject(rotation, a, &handler, true);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->type_code(), gtype::kPoint);
    EXPECT_NEAR(image->as_point().x.GetValue(), 0.0, 1e-12);
    EXPECT_NEAR(image->as_point().y.GetValue(), 1.0, 1e-12);
    EXPECT_EQ(image->name().GetText(), L"A'");
    EXPECT_EQ(engine_.FindObjectByName(L"A'").get(), image.get());
    ASSERT_EQ(handler.children.size(), 1u);
    EXPECT_EQ(handler.parents[0], a.get());
    EXPECT_EQ(handler.children[0], image.get());

    // One pair of image edges: the source half on A, the image half on A'.
    ASSERT_EQ(CountImageEdges(*a), 1);
    ASSERT_EQ(CountImageEdges(*image), 1);
    const gimage* sourceHalf = nullptr;
    // The loop keeps the last edge it meets and casts it unchecked, which relies on A having no
    // incident edge here other than its image edge.
    for (gobject* e : a->incident_edges()->live()) sourceHalf = static_cast<const gimage*>(e);
    ASSERT_NE(sourceHalf, nullptr);
    EXPECT_TRUE(sourceHalf->is_source_side());
    // The two halves are read by their ends: the transform is the first end of the source half,
    // and the image is the second end of its partner.
    EXPECT_EQ(sourceHalf->first(), rotation.get());
    ASSERT_NE(sourceHalf->image_partner(), nullptr);
    EXPECT_EQ(sourceHalf->image_partner()->second(), image.get());
    EXPECT_FALSE(sourceHalf->image_partner()->is_source_side());
    EXPECT_EQ(sourceHalf->weight(), 2);

    // Asked again, the engine answers the existing image and makes nothing new.
    const int32_t objects = engine_.Objects().count();
    EXPECT_EQ(engine_.FindImage(rotation.get(), a.get()), image.get());
    EXPECT_EQ(engine_.TransformObject(rotation, a, &handler, true).get(), image.get());
    EXPECT_EQ(engine_.Objects().count(), objects);
    EXPECT_EQ(handler.children.size(), 1u);
    // Not a transform: no image.
    EXPECT_EQ(engine_.FindImage(a.get(), image.get()), nullptr);
}

TEST_F(StructuralAdds, RotatedCircleStandsOnTheImagesOfItsCentreAndPoint) {
    HBGObject rotation(new grotation(s_point(HBReal(0.0), HBReal(0.0)), HBReal(M_PI / 2)));
    ASSERT_TRUE(engine_.AddObject(rotation.get()));
    const HBGObject centre = Point(2, 0);
    const HBGObject through = Point(3, 0);
    const HBGObject circle = engine_.AddCircle(centre, through, false);

    const HBGObject image = engine_.TransformObject(rotation, circle, nullptr, true);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->type_code(), gtype::kCircle);
    const auto& c = static_cast<const gcircle&>(*image);
    // Transforming the circle also made the images of its centre and its through-point, and the
    // new circle refers to those very objects. By numbers, (2, 0) goes to (0, 2) and (3, 0) to (0,
    // 3), so the radius stays 1.
    EXPECT_EQ(c.centre_object(), engine_.FindImage(rotation.get(), centre.get()));
    EXPECT_EQ(c.point_on_circle(), engine_.FindImage(rotation.get(), through.get()));
    EXPECT_NEAR(image->as_circle().center.x.GetValue(), 0.0, 1e-12);
    EXPECT_NEAR(image->as_circle().center.y.GetValue(), 2.0, 1e-12);
    EXPECT_NEAR(image->as_circle().radius.GetValue(), 1.0, 1e-12);
}

TEST_F(StructuralAdds, MarkedObjectsAreTransformedTogether) {
    HBGObject rotation(new grotation(s_point(HBReal(0.0), HBReal(0.0)), HBReal(M_PI)));
    ASSERT_TRUE(engine_.AddObject(rotation.get()));
    const HBGObject a = Point(1, 2);
    const HBGObject b = Point(3, 4);
    // A third point that is left unmarked; the count of two images below shows that it was passed
    // over.
    Point(5, 6);
    // The mark serves as a selection here: nothing is removed, and TransformMarkedObjects takes
    // the marked objects as its input.
    engine_.MarkForRemoval(a.get());
    engine_.MarkForRemoval(b.get());
    CountingCreationHandler handler;
    engine_.TransformMarkedObjects(rotation, &handler);
    ASSERT_EQ(handler.children.size(), 2u);
    gobject* imageOfB = engine_.FindImage(rotation.get(), b.get());
    ASSERT_NE(imageOfB, nullptr);
    // Half a turn about the origin negates both coordinates, so (3, 4) goes to (-3, -4).
    EXPECT_NEAR(imageOfB->as_point().x.GetValue(), -3.0, 1e-12);
    EXPECT_NEAR(imageOfB->as_point().y.GetValue(), -4.0, 1e-12);
}

TEST_F(StructuralAdds, MarkedSegmentAnnouncesItsEndPointsThenItself) {
    HBGObject rotation(new grotation(s_point(HBReal(0.0), HBReal(0.0)), HBReal(M_PI / 2)));
    ASSERT_TRUE(engine_.AddObject(rotation.get()));
    const HBGObject a = Point(1, 0);
    const HBGObject b = Point(2, 0);
    const HBGObject segment = engine_.AddSegment(a, b, false);
    ASSERT_TRUE(segment);
    // Only the segment is marked: its end points' images come first, each tied to its
    // source; the segment's image last, built on them and not tied.
    engine_.MarkForRemoval(segment.get());
    CountingCreationHandler handler;
    engine_.TransformMarkedObjects(rotation, &handler);
    ASSERT_EQ(handler.children.size(), 3u);
    EXPECT_EQ(handler.parents[0], a.get());
    EXPECT_EQ(handler.parents[1], b.get());
    EXPECT_EQ(handler.parents[2], segment.get());
    EXPECT_EQ(handler.children[2]->type_code(), gtype::kSegment);
    EXPECT_EQ(engine_.FindImage(rotation.get(), a.get()), handler.children[0]);
    // With no tie to its image, the segment can't be found again through the rotation, which is
    // why a second pass makes another segment image while the points' images are reused.
    EXPECT_EQ(engine_.FindImage(rotation.get(), segment.get()), nullptr);

    // Marked together with its end points, each image is still told once.
    engine_.MarkForRemoval(a.get());
    // The segment is not marked again: its mark from the first pass still holds, since
    // TransformMarkedObjects does not clear the marks.
    engine_.MarkForRemoval(b.get());
    CountingCreationHandler again;
    engine_.TransformMarkedObjects(rotation, &again);
    // The points' images exist already: only a new segment image is told.
    ASSERT_EQ(again.children.size(), 1u);
    EXPECT_EQ(again.parents[0], segment.get());
}

TEST_F(StructuralAdds, NgonVerticesAndSidesAreAddedAndAnnounced) {
    SymGeometricSolver* solver = &engine_.SymbolicSolver();
    const HBGObject centre(new SymGPoint(solver, SymVector(SymScalar(0), SymScalar(0), false)));
    const HBGObject vertex0(new SymGPoint(solver, SymVector(SymScalar(1), SymScalar(0), false)));
    ASSERT_TRUE(engine_.AddObject(centre.get()));
    ASSERT_TRUE(engine_.AddObject(vertex0.get()));
    auto* square = new SymGNgon(solver, centre.get(), vertex0.get(), SymScalar(4));
    // The handle holds the object, while the raw pointer is kept beside it for the calls that need
    // the SymGNgon type.
    const HBGObject ngon(square);
    ASSERT_TRUE(engine_.AddObject(square));
    // The given vertex is entered as index 0 before the others are asked for, so the run can go on
    // from 1. This happens before the handler is set and so is not among the announcements counted
    // below.
    engine_.AddNgonPoint(vertex0, ngon, 0);
    // The engine takes ownership of the handler on the next line; the raw pointer kept here reads
    // the lists and is good only while the engine keeps that handler.
    auto* handler = new CountingCreationHandler;
    engine_.SetObjectCreationHandler(std::unique_ptr<HBObjectCreationHandler>(handler));

    // Vertex 2 cannot come before vertex 1: nothing happens.
    engine_.AddNgonPoints(square, 2, 3);
    EXPECT_TRUE(handler->children.empty());

    // Starting at 1 continues directly from vertex 0. Each of the three vertices comes with the
    // side joining it to the one before, which makes six announcements.
    engine_.AddNgonPoints(square, 1, 3);
    ASSERT_EQ(handler->children.size(), 6u);  // point, side; point, side; point, side
    EXPECT_EQ(square->last_used_index(), 3);
    EXPECT_EQ(square->last_created_index(), 3);
    EXPECT_EQ(square->first_index(), 0);
    const std::vector<gobject*> points = square->points_by_index();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0], vertex0.get());
    // Vertex k is vertex 0 turned by -2 pi k / 4 about the centre.
    EXPECT_NEAR(points[1]->as_point().x.GetValue(), 0.0, 1e-12);
    // For k = 1 the angle is -pi/2, so (1, 0) goes to (0, -1); for k = 2 it is -pi, giving x = -1.
    // The vertices therefore run clockwise.
    EXPECT_NEAR(points[1]->as_point().y.GetValue(), -1.0, 1e-12);
    EXPECT_NEAR(points[2]->as_point().x.GetValue(), -1.0, 1e-12);
    EXPECT_EQ(handler->children[0], points[1]);
    EXPECT_FALSE(points[1]->name().GetText().empty());
    EXPECT_NE(points[1]->name().GetText(), points[2]->name().GetText());
    // The polygon is announced as the parent of points and sides alike, not the neighbouring
    // vertex.
    for (size_t i = 0; i < handler->parents.size(); ++i) EXPECT_EQ(handler->parents[i], square);
    EXPECT_EQ(handler->children[1]->type_code(), gtype::kSegment);
    EXPECT_EQ(SegmentBetween(points[0], points[1]), handler->children[1]);
    // Sides sit at the odd positions: entry 1 joins vertices 0 and 1, and entry 5 joins vertices 2
    // and 3.
    EXPECT_EQ(SegmentBetween(points[2], points[3]), handler->children[5]);

    // The closing side joins the last vertex to the first.
    EXPECT_EQ(SegmentBetween(points[3], points[0]), nullptr);
    // AddNgonPoints made only the three sides between consecutive vertices, so the square stays
    // open until this separate call. It adds one announcement: three points and four sides make
    // seven.
    engine_.AddNgonSide(square);
    ASSERT_EQ(handler->children.size(), 7u);
    EXPECT_EQ(SegmentBetween(points[3], points[0]), handler->children[6]);
}

}  // namespace test_structural_adds
}  // namespace qb

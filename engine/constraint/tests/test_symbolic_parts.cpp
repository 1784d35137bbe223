// The exact sides of graph objects and edges: which kinds answer which part, incident
// edge lookup, edge values and direction vectors; and the stated directions and
// coordinates the engine's variable provider reads.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/symbolic_parts.h"
#include "engine/constraint/symbolic_variable_provider_impl.h"
#include "engine/geometry/sym_ellipse.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/sym_equation_edges.h"
#include "engine/graph/symbolic/sym_gcentral_conic.h"
#include "engine/graph/symbolic/sym_gcurve.h"
#include "engine/graph/symbolic/sym_gfunction.h"
#include "engine/graph/symbolic/sym_vertices.h"
#include "engine/graph/symbolic/symbolic_measures.h"
#include "engine/graph/transforms.h"

namespace qb {
namespace test_symbolic_parts {

// Checks how exact parts are reached from graph objects and edges, and how the provider reads back
// directions, coordinates and angles. Unlike a full figure builder, the helpers here only create
// objects; a test adds them to the engine itself when the lookup goes through incident edges or a
// solve. The part lookups and DirectionVectorOf are called straight on objects, while the provider
// tests state edges or solve first and then query. Output variables often start with a marker
// value, which shows whether a call wrote to them.
class PartsFigure : public ::testing::Test {
  protected:
    PartsFigure() {
        engine.SetupNamespaces();
        // Gives null if the engine's provider is absent or of another type; the tests that use it
        // rely on the cast having succeeded.
        provider = dynamic_cast<SymbolicVariableProviderImpl*>(engine.VariableProviderOrNull());
    }

    SymGeometricSolver* Solver() { return &engine.SymbolicSolver(); }

    HBGObject Point(double x, double y) {
        return HBGObject(
            new SymGPoint(Solver(), SymVector(SymScalar(HBReal(x)), SymScalar(HBReal(y)), false)));
    }
    HBGObject Line(double a, double b, double c) {
        return HBGObject(new SymGLine(Solver(), SymLine(SymScalar(HBReal(a)), SymScalar(HBReal(b)),
                                                        SymScalar(HBReal(c)), false)));
    }
    HBGObject Parabola() {
        // The focus and vertex handles live in the fixture because the caller receives only the
        // conic. A second call in the same test would replace them.
        focus = HBGObject(new gpoint(s_point(0, 1)));
        vertex = HBGObject(new gpoint(s_point(0, 0)));
        return HBGObject(new SymGCentralConic(Solver(), focus.get(), vertex.get()));
    }

    constraint_engine engine;
    SymbolicVariableProviderImpl* provider = nullptr;
    HBGObject focus, vertex;
};

double Number(SymScalar s) {
    // Evaluates the expression before its number is read, so that symbolic results can be compared
    // with std::cos and std::sin.
    s.Reevaluate();
    return s.Value().GetValue();
}

TEST_F(PartsFigure, EachKindAnswersOnlyThePartsItCarries) {
    const HBGObject conic = Parabola();
    // The function 2t in the variable t: a curve that is neither a conic nor a point-like object.
    const HBGObject graph(new SymGFunction(Solver(), SymScalar(L"t", HBReal(0)) * SymScalar(2),
                                           SymScalar(L"t", HBReal(0))));
    const HBGObject a = Point(0, 0), b = Point(3, 4);
    const HBGObject circle(new SymGCircle(Solver(), a.get(), b.get()));
    const HBGObject rotation(new SymGRotation(
        Solver(), SymVector(SymScalar(0), SymScalar(0), false), SymScalar(HBReal(0.5))));

    // The conic answers as a curve and as a basic ellipse, the function graph only as a curve.
    // Neither has the basic geometric part that the circle has, so a null here means a different
    // kind and not a failure.
    EXPECT_EQ(SymBasicGeomObjOf(conic.get()), nullptr);
    EXPECT_EQ(SymBasicGeomObjOf(graph.get()), nullptr);
    EXPECT_NE(SymGBasicEllipseOf(conic.get()), nullptr);
    EXPECT_EQ(SymGBasicEllipseOf(graph.get()), nullptr);
    EXPECT_EQ(SymGBasicEllipseOf(a.get()), nullptr);

    for (const HBGObject* curve : {&conic, &graph}) {
        SymGCurve* part = SymGCurveOf(curve->get());
        ASSERT_NE(part, nullptr);
        // The way back from the part must reach the very object it was taken from, for both curve
        // classes.
        EXPECT_EQ(ObjectOfSymGCurve(part), curve->get());
    }
    // A circle's exact value is its point-like part, never a curve part.
    EXPECT_EQ(SymGCurveOf(circle.get()), nullptr);
    EXPECT_NE(SymBasicGeomObjOf(circle.get()), nullptr);
    EXPECT_EQ(SymGCurveOf(a.get()), nullptr);
    // Null passes through as null in this direction, and likewise in the transform lookup below,
    // so a failed lookup can be chained without a check in between.
    EXPECT_EQ(ObjectOfSymGCurve(nullptr), nullptr);

    EXPECT_NE(SymGTransformOf(rotation.get()), nullptr);
    EXPECT_EQ(SymGTransformOf(conic.get()), nullptr);
    EXPECT_EQ(SymGTransformOf(nullptr), nullptr);
}

TEST_F(PartsFigure, IncidentEdgesAreFoundByKindAndOtherEnd) {
    const HBGObject p = Point(1, 1), q = Point(2, 2), l = Line(1, -1, 0);
    // The ends go into the engine before the edges that join them.
    for (const HBGObject* o : {&p, &q, &l}) ASSERT_TRUE(engine.AddObject(o->get()));
    HBGObject incidence(new SymIncidence(p.get(), l.get()));
    HBGObject distance(new SymDistance(p.get(), q.get(), SymScalar(HBReal(1.5)), false));
    ASSERT_TRUE(engine.AddObject(incidence.get()));
    ASSERT_TRUE(engine.AddObject(distance.get()));

    EXPECT_EQ(FindIncidentEdge(p.get(), l.get(), gtype::kIncidence), incidence.get());
    // The edge was made with the point first; the lookup must find it from the line's end too.
    EXPECT_EQ(FindIncidentEdge(l.get(), p.get(), gtype::kIncidence), incidence.get());
    EXPECT_EQ(FindIncidentEdge(q.get(), p.get(), gtype::kDistance), distance.get());
    // Both the kind and the other end have to match. The point and the line are joined, but by an
    // incidence, so asking for a distance finds nothing.
    EXPECT_EQ(FindIncidentEdge(p.get(), l.get(), gtype::kDistance), nullptr);
    EXPECT_EQ(FindIncidentEdge(p.get(), q.get(), gtype::kIncidence), nullptr);

    // The value of an edge that carries none is the integer 0.
    EXPECT_TRUE(EdgeValue(static_cast<edge&>(*incidence)).IsZero());
    // The value comes back as it was stated, 1.5, although the points (1, 1) and (2, 2) are about
    // 1.414 apart; it is read from the edge and not measured.
    EXPECT_EQ(EdgeValue(static_cast<edge&>(*distance)).ToText(), L"1.5");
}

TEST_F(PartsFigure, DirectionVectorsFollowTheFormOfTheDirection) {
    const HBGObject l = Line(0, 1, 0);
    const SymScalar theta(L"\u03b8", HBReal(0.25));
    // Three forms of direction on one line: a slope with its unit vector, and an angle with and
    // without the reversed flag.
    SymDirection slope(l.get(), SymScalar(2), s_vector(1, 2).Unit());
    SymDirection reversed(l.get(), SymAngleValue(theta, 0), true);
    SymDirection forward(l.get(), SymAngleValue(theta, 0), false);

    const SymVector v = DirectionVectorOf(slope);
    // A slope m gives the vector (1, m), here (1, 2), and not the unit vector also passed to the
    // edge. Code that needs unit length must normalise it.
    EXPECT_EQ(v.X().ToText(), L"1");
    EXPECT_EQ(v.Y().ToText(), L"2");

    const SymVector back = DirectionVectorOf(reversed);
    // The reversed flag turns the direction by half a turn: cos(0.25 + pi) is about -0.969, where
    // the forward direction gives 0.969.
    EXPECT_NEAR(Number(back.X()), std::cos(0.25 + M_PI), 1e-12);
    EXPECT_NEAR(Number(back.Y()), std::sin(0.25 + M_PI), 1e-12);
    // The angle must remain a variable in the result and not be folded into a number.
    EXPECT_TRUE(back.Y().Contains(theta, true));
    const SymVector ahead = DirectionVectorOf(forward);
    EXPECT_NEAR(Number(ahead.X()), std::cos(0.25), 1e-12);
    // Directions given by an angle have unit length, unlike those given by a slope.
    EXPECT_NEAR(Number(ahead.Length()), 1.0, 1e-12);

    // A vector difference gives its exact vector, as written.
    const HBGObject a = Point(0, 0), b = Point(2, 3);
    const SymScalar p(L"p", HBReal(2));
    SymVectorDifference difference(a.get(), b.get(), SymVector(p, SymScalar(3), false));
    const SymVector along = DirectionVectorOf(difference);
    EXPECT_EQ(along.X().ToText(), L"p");
    EXPECT_EQ(along.Y().ToText(), L"3");

    SymIncidence other(Point(0, 0).get(), l.get());
    // An edge that states no direction yields the zero vector instead of an error, so a caller has
    // to test for it before using the result as a direction.
    const SymVector none = DirectionVectorOf(other);
    EXPECT_TRUE(none.X().IsZero());
    EXPECT_TRUE(none.Y().IsZero());
}

TEST_F(PartsFigure, ADirectionConstraintIsReadInTheFormItWasGiven) {
    const HBGObject l = Line(1, 1, 0), m = Line(1, -1, 0);
    ASSERT_TRUE(engine.AddObject(l.get()));
    ASSERT_TRUE(engine.AddObject(m.get()));
    // The stated directions differ on purpose from the lines' coefficients: x - y = 0 has slope 1,
    // but its edge says 3. Reading back 3 shows that the answer comes from the edge.
    const SymScalar theta(L"\u03b1", HBReal(0.75));
    HBGObject byAngle(new SymDirection(l.get(), SymAngleValue(theta, 0), false));
    HBGObject bySlope(new SymDirection(m.get(), SymScalar(3), s_vector(1, 3).Unit()));
    ASSERT_TRUE(engine.AddObject(byAngle.get()));
    ASSERT_TRUE(engine.AddObject(bySlope.get()));

    SymScalar out(7);
    EXPECT_TRUE(provider->GetDirectionAngle(l.get(), out));
    EXPECT_EQ(out.ToText(), L"\u03b1");
    out = SymScalar(7);
    // No conversion between the forms takes place: a line with a stated angle has no slope to
    // report, even though tan(0.75) could be computed.
    EXPECT_FALSE(provider->GetDirectionSlope(l.get(), out));
    EXPECT_EQ(out.ToText(), L"7");  // untouched when not found
    EXPECT_TRUE(provider->GetDirectionSlope(m.get(), out));
    EXPECT_EQ(out.ToText(), L"3");
    EXPECT_FALSE(provider->GetDirectionAngle(m.get(), out));
    // This line has no direction edge, so there is no angle to read; its own equation is not used
    // as a fallback.
    const HBGObject free = Line(0, 1, 2);
    EXPECT_FALSE(provider->GetDirectionAngle(free.get(), out));
    EXPECT_EQ(provider->FindDirectionEdge(l.get()), byAngle.get());
}

TEST_F(PartsFigure, AnAbsolutelyPlacedPointReadsItsCoordinatesBack) {
    const HBGObject a = Point(1, 2), b = Point(4, 6);
    ASSERT_TRUE(engine.AddObject(a.get()));
    ASSERT_TRUE(engine.AddObject(b.get()));
    // The solve has to come first, since it chooses the anchor and places both points.
    ASSERT_EQ(engine.Solve(), kGraphSolved);
    const HBGObject& anchor = provider->Anchor();
    // Either point may be chosen as the anchor, so the other one is picked by comparison and the
    // test does not depend on the choice.
    const gobject* polar = anchor.get() == a.get() ? b.get() : a.get();
    SymVector out(SymScalar(0), SymScalar(0), false);
    ASSERT_TRUE(provider->GetCoordinates(anchor.get(), out));
    // The coordinates come back as the variables u[0] and v[0] and not as the numbers the point
    // was created with.
    EXPECT_EQ(out.X().ToText(), L"u[0]");
    EXPECT_EQ(out.Y().ToText(), L"v[0]");
    // A point placed in polar form has a distance and a direction, not coordinates.
    EXPECT_FALSE(provider->GetCoordinates(const_cast<gobject*>(polar), out));
    // The coordinates are also logged for the document.
    ASSERT_FALSE(provider->AddedVariables().Relations().empty());
    EXPECT_EQ(provider->AddedVariables().Relations().front().typeCode, gtype::kCoordinates);
    provider->Reset();
    EXPECT_FALSE(provider->GetCoordinates(anchor.get(), out));
}

TEST_F(PartsFigure, AnAuxiliaryAngleBetweenLinesIsAnAngleEdgeFoundEitherWay) {
    const HBGObject l = Line(1, 0, 0), m = Line(1, 1, -1), p = Point(0, 0);
    // The lines x = 0 and x + y = 1 meet at 45 degrees, about 0.785 radians. They are not added to
    // the engine, so the edge can only be found among the provider's auxiliary edges.
    provider->AddAuxiliaryAngle(l.get(), m.get(), SymScalar(L"\u03b8", HBReal(0.785)));
    ASSERT_EQ(provider->AuxiliaryEdges().size(), 1u);
    auto* angle = static_cast<edge*>(provider->AuxiliaryEdges()[0].get());
    EXPECT_EQ(angle->type_code(), gtype::kAngle);
    // Asks with the lines swapped: the same edge must be returned, not a second one for the other
    // order.
    EXPECT_EQ(provider->FindAngleEdge(m.get(), l.get()), angle);
    EXPECT_EQ(EdgeValue(*angle).ToText(), L"\u03b8");
    // A point and a line look for a direction between points, not an angle.
    EXPECT_EQ(provider->FindAngleEdge(p.get(), l.get()), nullptr);
    EXPECT_TRUE(provider->Created());
}

}  // namespace test_symbolic_parts
}  // namespace qb

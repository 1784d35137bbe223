// Exact distances between points, lines and circles as the engine's variable provider
// gives them: from the objects' exact values by kind, from stated distances, incidences
// and tangencies (converted to the distance between the defining points), with the sign
// a point or a circle has on its side of a line.

#include <gtest/gtest.h>

#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/symbolic_variable_provider_impl.h"
#include "engine/geometry/sym_circle.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/graph/congruences.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/sym_vertices.h"
#include "engine/graph/symbolic/symbolic_measures.h"

namespace qb {
namespace test_symbolic_distances {

// Builds small figures with known coordinates in a constraint engine and checks the distances its
// variable provider returns, both as expressions and as numbers. The fixture's helpers wrap each
// new object in a handle and add it to the engine, so a test states a figure and then queries the
// provider directly, without running a solve. Three kinds of answer are covered: distances
// computed from exact values, distances read from edges, and computed distances the provider keeps
// as auxiliary edges for later requests. Named radii and lengths show whether an answer stays
// symbolic, while Number turns an expression into a value for comparison.
class DistanceFigure : public ::testing::Test {
  protected:
    DistanceFigure() {
        engine.SetupNamespaces();
        // The cast gives null if the engine has no provider or one of another type. It comes after
        // SetupNamespaces, and the tests use the result without checking it.
        provider = dynamic_cast<SymbolicVariableProviderImpl*>(engine.VariableProviderOrNull());
    }

    SymGeometricSolver* Solver() { return &engine.SymbolicSolver(); }

    static SymScalar Num(double x) { return SymScalar(HBReal(x)); }

    HBGObject Point(double x, double y) {
        HBGObject p(new SymGPoint(Solver(), SymVector(Num(x), Num(y), false)));
        EXPECT_TRUE(engine.AddObject(p.get()));
        return p;
    }
    // The line a x + b y + c = 0.
    HBGObject Line(double a, double b, double c) {
        HBGObject l(new SymGLine(Solver(), SymLine(Num(a), Num(b), Num(c), false)));
        EXPECT_TRUE(engine.AddObject(l.get()));
        return l;
    }
    // A circle about (x, y) whose exact radius is the variable named so.
    HBGObject Circle(double x, double y, double r, const wchar_t* radius) {
        HBGObject centre = Point(x, y);
        // The point at (x + r, y) fixes the circle numerically: Circle(20, 0, 3, L"s") passes
        // through (23, 0).
        HBGObject on = Point(x + r, y);
        HBGObject c(new SymGCircle(Solver(), centre.get(), on.get()));
        // Replaces the exact value with one whose radius is a named variable, so that results can
        // be compared as text such as "r" and not only as numbers.
        SymBasicGeomObjOf(c.get())->set_circle(
            SymCircle(Num(x), Num(y), SymScalar(radius, HBReal(r))));
        EXPECT_TRUE(engine.AddObject(c.get()));
        // The caller receives only the circle's handle, so the fixture holds the handles of the
        // two defining points until the test ends.
        kept.push_back(centre);
        kept.push_back(on);
        return c;
    }
    template <class E>
    HBGObject Edge(E* e) {
        // Takes the raw pointer into a handle before the engine sees it. The caller should store
        // the returned handle for as long as it uses the edge.
        HBGObject held(e);
        EXPECT_TRUE(engine.AddObject(e));
        return held;
    }

    constraint_engine engine;
    SymbolicVariableProviderImpl* provider = nullptr;
    std::vector<HBGObject> kept;
};

double Number(SymScalar s) {
    // Evaluation comes first so that the number read next belongs to the expression as it now
    // stands.
    s.Reevaluate();
    return s.Value().GetValue();
}

TEST_F(DistanceFigure, ExactDistancesFollowTheKindsOfBothObjects) {
    const HBGObject origin = Point(0, 0), p = Point(3, 4), inside = Point(1, 0);
    // The second line is y = 3 written with a normal of length 2. Its distance from y = 1 must
    // still be 2, whereas putting a point of y = 1 into the raw equation would give 2 - 6 = -4.
    const HBGObject y1 = Line(0, 1, -1), y3 = Line(0, 2, -6), y10 = Line(0, 1, -10);
    const HBGObject c5 = Circle(0, 0, 5, L"r"), far3 = Circle(20, 0, 3, L"s");
    HBGObject vector(new SymGVector(Solver(), origin.get(), p.get()));
    struct Case {
        const char* what;
        // The cases refer to the handles by reference, so the objects must be named locals that
        // outlive the table.
        const HBGObject& a;
        const HBGObject& b;
        double expected;
    };
    // Distances to a circle are measured here from its circumference: (1, 0) lies 5 - 1 = 4 from
    // it, and the two circles are 20 - 5 - 3 = 12 apart. For the line y = 10 the centre's signed
    // distance is -10, which gives 10 - 5 = 5.
    const Case cases[] = {
        {"point point", origin, p, 5},
        {"point line", p, y1, 3},
        {"line point", y1, p, 3},
        {"point below a line", origin, y1, -1},
        {"point outside a circle", p, c5, 0},
        {"point inside a circle", inside, c5, 4},
        {"circle point", c5, inside, 4},
        // The signed distance of the second line from the first, normals normalised.
        {"line line", y1, y3, 2},
        {"line line reversed", y3, y1, -2},
        // The centre on the negative side: -d - r.
        {"line circle", y10, c5, 5},
        {"circle line", c5, y10, 5},
        {"circle circle apart", c5, far3, 12},
        {"point vector", p, vector, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(Number(provider->SymbolicDistance(c.a.get(), c.b.get())), c.expected, 1e-12);
    }
    // A point that is an end of the vector must give an exact zero, which the tolerance in the
    // loop could not tell from a tiny remainder.
    EXPECT_TRUE(provider->SymbolicDistance(p.get(), vector.get()).IsZero());
    // The radius must survive as a variable in the result; a plain 12 would pass the numeric check
    // but fail here.
    EXPECT_TRUE(provider->SymbolicDistance(c5.get(), far3.get()).Contains(SymScalar(L"s", 3)));
}

TEST_F(DistanceFigure, AnIncidenceOnACircleIsTheRadius) {
    const HBGObject c = Circle(0, 0, 5, L"r");
    const HBGObject p = Point(3, 4);
    const HBGObject on = Edge(new SymIncidence(p.get(), c.get()));
    // Starts at a value that is not the answer, so the result can only come from the call.
    SymScalar out(7);
    ASSERT_TRUE(provider->GetDistance(p.get(), c.get(), out));
    // GetDistance measures to the circle's centre, so an incident point gives r. SymbolicDistance,
    // by contrast, expects 0 for the same point and circle, since it measures to the
    // circumference.
    EXPECT_EQ(out.NormalizeAndSimplify().ToText(), L"r");
}

TEST_F(DistanceFigure, ATangentLineGivesTheRadiusOnTheCentresSide) {
    const HBGObject c = Circle(0, 0, 5, L"r");
    // y = 5 with the normal (0, 1): the centre lies on the negative side.
    const HBGObject l = Line(0, 1, -5);
    for (bool lineFirst : {true, false}) {
        SCOPED_TRACE(lineFirst);
        SymTangency tangency(lineFirst ? l.get() : c.get(), lineFirst ? c.get() : l.get());
        // The centre (0, 0) gives 0 - 5 = -5 in the line's equation, hence minus r. The sign
        // depends on the side and not on which end of the tangency the line is.
        EXPECT_EQ(provider->CentreDistance(tangency).NormalizeAndSimplify().ToText(), L"(r*(-1))");
    }
}

TEST_F(DistanceFigure, TangentCirclesGiveTheSumOrTheDifferenceOfTheRadii) {
    const HBGObject big = Circle(0, 0, 5, L"R");
    const HBGObject inner = Circle(3, 0, 2, L"r");
    const HBGObject outer = Circle(8, 0, 3, L"s");
    SymTangency internal(inner.get(), big.get());
    SymTangency external(big.get(), outer.get());
    // The centres are 3 apart, which is 5 - 2. The smaller circle is the tangency's first end, yet
    // the result is larger minus smaller and so stays positive.
    EXPECT_EQ(provider->CentreDistance(internal).NormalizeAndSimplify().ToText(), L"(R+(r*(-1)))");
    const SymScalar sum = provider->CentreDistance(external);
    EXPECT_NEAR(Number(sum), 8.0, 1e-12);
    // Looks for both radii without fixing the order in which the sum writes them.
    EXPECT_TRUE(sum.Contains(SymScalar(L"R", 5)) && sum.Contains(SymScalar(L"s", 3)));
}

TEST_F(DistanceFigure, AStatedDistanceToALineTakesThePointsSide) {
    const HBGObject l = Line(0, 1, -1);
    const HBGObject below = Point(2, -1), above = Point(2, 3);
    // The stated length is positive for both points. The sign comes from their positions: y = -1
    // is 2 below the line y = 1, and y = 3 is 2 above it.
    const SymScalar d(L"d", HBReal(2));
    const HBGObject e1 = Edge(new SymDistance(below.get(), l.get(), d, false));
    const HBGObject e2 = Edge(new SymDistance(l.get(), above.get(), d, false));
    SymScalar out(0);
    ASSERT_TRUE(provider->GetDistance(below.get(), l.get(), out));
    EXPECT_EQ(out.NormalizeAndSimplify().ToText(), L"(d*(-1))");
    // Reuses the variable that holds minus d, so this call must overwrite it. The edge was also
    // stated with the line first, which must not turn the sign.
    ASSERT_TRUE(provider->GetDistance(above.get(), l.get(), out));
    EXPECT_EQ(out.ToText(), L"d");
    bool found = false;
    EXPECT_EQ(
        provider->SignedDistanceToLine(below.get(), l.get(), found).NormalizeAndSimplify().ToText(),
        L"(d*(-1))");
    EXPECT_TRUE(found);
}

TEST_F(DistanceFigure, AComputedDistanceOfACircleIsKeptBetweenItsCentreAndTheOther) {
    const HBGObject c = Circle(0, 0, 5, L"r");
    const HBGObject p = Point(6, 8);
    auto* centre = static_cast<gcircle*>(c.get())->centre_object();
    // No solve runs in this test, so the flags that mark the values as known are set by hand.
    for (gobject* o : {centre, p.get()}) o->set_flag(gflag::kSymbolicValueKnown, true);
    bool found = true;
    const SymScalar d = provider->DistanceBetween(c.get(), p.get(), found);
    // False means that the distance was computed from the objects' values and not read from an
    // existing edge. The flag starts as true to show that the call clears it.
    EXPECT_FALSE(found);
    // The distance runs from the centre: (6, 8) is 10 from the origin, though only 5 from the
    // circumference.
    EXPECT_NEAR(Number(d), 10.0, 1e-12);
    ASSERT_EQ(provider->AuxiliaryEdges().size(), 1u);
    auto* kept = static_cast<edge*>(provider->AuxiliaryEdges()[0].get());
    // The edge is stored under the centre and not the circle, so a later request for either of
    // them has to be led to the centre to find it.
    EXPECT_EQ(kept->first(), centre);
    EXPECT_EQ(kept->second(), p.get());
    // Asked again, the circle's centre finds the kept distance.
    const SymScalar again = provider->DistanceBetween(c.get(), p.get(), found);
    EXPECT_TRUE(found);
    EXPECT_EQ(again.ToText(), d.ToText());

    // A circle's signed distance to a line is its centre's, kept the same way.
    const HBGObject l = Line(1, 0, -8);
    l->set_flag(gflag::kSymbolicValueKnown, true);
    const SymScalar s = provider->SignedDistanceToLine(c.get(), l.get(), found);
    EXPECT_FALSE(found);
    // The centre lies at 0 - 8 = -8 from the line x = 8. The radius plays no part, and the sign is
    // kept.
    EXPECT_NEAR(Number(s), -8.0, 1e-12);
    // The repeated request above reused the first edge, so this distance is the second one kept.
    EXPECT_EQ(static_cast<edge*>(provider->AuxiliaryEdges()[1].get())->first(), centre);
}

TEST_F(DistanceFigure, ACongruenceVertexIsMeasuredAsThePointItStandsFor) {
    // Both segments have length 5, since (3, 4) is 5 from the origin and (10, 5) is 5 from (10,
    // 0), so the congruence holds in the figure.
    const HBGObject a = Point(0, 0), b = Point(3, 4), c = Point(10, 0), d = Point(10, 5);
    const HBGObject x = Point(13, 4);
    const HBGObject ab(new SymGSegment(Solver(), a.get(), b.get()));
    const HBGObject cd(new SymGSegment(Solver(), c.get(), d.get()));
    ASSERT_TRUE(engine.AddObject(ab.get()));
    ASSERT_TRUE(engine.AddObject(cd.get()));
    auto* four =
        new gcongruence4(static_cast<gsegment*>(ab.get()), static_cast<gsegment*>(cd.get()));
    const HBGObject congruence = Edge(four);
    // The auxiliary object is dereferenced by the hook call below, so the test must stop here if
    // it is null.
    ASSERT_NE(four->auxiliary(3), nullptr);
    // D's distance edge planned: the congruence holds C's position and stands for C.
    four->congruence_hook(*four->auxiliary(3));
    ASSERT_EQ(four->represented_point(), c.get());
    const SymScalar l(L"l", HBReal(5));
    // The only stated distance is between C and X. The congruence has none of its own, so finding
    // l from either argument order shows that it was replaced by the point it represents.
    const HBGObject cx = Edge(new SymDistance(c.get(), x.get(), l, false));
    for (bool congruenceFirst : {true, false}) {
        SCOPED_TRACE(congruenceFirst);
        bool found = false;
        const SymScalar got = congruenceFirst
                                  ? provider->DistanceBetween(congruence.get(), x.get(), found)
                                  : provider->DistanceBetween(x.get(), congruence.get(), found);
        EXPECT_TRUE(found);
        EXPECT_EQ(got.ToText(), l.ToText());
    }
}

}  // namespace test_symbolic_distances
}  // namespace qb

// The engine's symbolic variable provider over real symbolic vertices: the names and
// auxiliary edges of free points, normalised measurements, and exact measurements that
// agree with the numeric figure.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/symbolic_variable_provider_impl.h"
#include "engine/expr/nodes/either_or_rvalue.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/tests/recording_variable_provider.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/sym_equation_edges.h"
#include "engine/graph/symbolic/sym_vertices.h"
#include "engine/graph/symbolic/symbolic_measures.h"

namespace qb {
namespace test_symbolic_variable_provider {

// Checks how exact names are given to the points of a figure and how measurements are built from
// them. A test adds points through Point, solves, then reads the points' exact coordinates and the
// provider's auxiliary edges, or asks the engine for a distance, area or perimeter. Engine and
// provider share one naming state, so solving must come before tests of placement, and Reset
// clears that state. Some tests fill the provider by hand without a solve. The typed tests at the
// end put the same questions to the recording double and the real provider through their common
// interface.
class ProviderFigure : public ::testing::Test {
  protected:
    ProviderFigure() {
        engine.SetupNamespaces();
        // The cast gives null if the engine has no provider or one of another type. Only the first
        // test asserts on this; the others dereference the pointer directly, so they depend on
        // that test's condition holding.
        provider = dynamic_cast<SymbolicVariableProviderImpl*>(engine.VariableProviderOrNull());
    }

    // Returns the handle so that a test can compare identities and move the point later. The
    // position is a pair of plain numbers; the names u, v, d and θ appear only once a solve has
    // placed the point.
    HBGObject Point(double x, double y) {
        SymVector at(SymScalar(HBReal(x)), SymScalar(HBReal(y)), false);
        HBGObject point(new SymGPoint(&engine.SymbolicSolver(), at));
        // A non-fatal check, because ASSERT_TRUE contains a plain return and cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(engine.AddObject(point.get()));
        return point;
    }

    // Joins the exact x and y as "x, y", so one comparison covers both names, as in "u[0], v[0]".
    // It reads the symbolic part, not the drawn numbers.
    std::wstring Text(const HBGObject& object) const {
        return SymBasicGeomObjOf(object.get())->ToSymPoint().X().ToText() + L", " +
               SymBasicGeomObjOf(object.get())->ToSymPoint().Y().ToText();
    }

    constraint_engine engine;
    // Points at the provider obtained from engine; the fixture does not delete it.
    SymbolicVariableProviderImpl* provider = nullptr;
};

TEST_F(ProviderFigure, TheEngineOwnsTheRealProvider) {
    ASSERT_NE(provider, nullptr);
    // The solver must use the very same object, otherwise names given during a solve would not
    // show up in the provider the tests inspect.
    EXPECT_EQ(&engine.SymbolicSolver().Variables(), provider);
}

TEST_F(ProviderFigure, TwoFreePointsGetCoordinatesThenADistanceAndAnAngle) {
    HBGObject a = Point(1, 2);
    HBGObject b = Point(4, 6);
    ASSERT_EQ(engine.Solve(), kGraphSolved);
    // The plan runs in the order of taking; whichever point comes first is the anchor.
    const HBGObject& anchor = provider->Anchor();
    // Everything below is phrased as anchor and other, so the test holds whichever of the two
    // points is taken first.
    const HBGObject& other = anchor.get() == a.get() ? b : a;
    EXPECT_EQ(Text(anchor), L"u[0], v[0]");
    const SymPoint placed = SymBasicGeomObjOf(other.get())->ToSymPoint();
    // The probe carries the value 0 while the real distance is 5 (from the differences 3 and 4),
    // so containment has to be decided by the variable's name and not by its number.
    EXPECT_TRUE(placed.X().Contains(SymScalar(L"d[0]", HBReal(0))));
    EXPECT_TRUE(placed.Y().Contains(SymScalar(L"\u03b8[0]", HBReal(0))));
    // The exact form, anchor plus a polar step, must evaluate to the drawn coordinate; a wrong
    // quadrant or sign of the angle would show here even with the right names.
    EXPECT_NEAR(placed.X().Value().GetValue(), other->as_point().x.GetValue(), 1e-12);
    EXPECT_NEAR(placed.Y().Value().GetValue(), other->as_point().y.GetValue(), 1e-12);
    // Placing one point relative to the anchor leaves two edges, the direction first and the
    // distance second. The indexes below rely on that order.
    ASSERT_EQ(provider->AuxiliaryEdges().size(), 2u);
    auto* direction = static_cast<edge*>(provider->AuxiliaryEdges()[0].get());
    auto* distance = static_cast<edge*>(provider->AuxiliaryEdges()[1].get());
    EXPECT_EQ(direction->type_code(), gtype::kDirectionBetweenPoints);
    EXPECT_EQ(distance->type_code(), gtype::kDistance);
    EXPECT_EQ(direction->first(), anchor.get());
    EXPECT_EQ(distance->second(), other.get());
    EXPECT_EQ(EdgeValue(*distance).ToText(), L"d[0]");
    EXPECT_EQ(EdgeValue(*direction).ToText(), L"\u03b8[0]");
    EXPECT_EQ(provider->FirstAngle().ToText(), L"\u03b8[0]");
    // The auxiliary edges never enter the incident lists of their ends.
    EXPECT_EQ(provider->FindDistanceEdge(other.get(), anchor.get()), distance);
}

TEST_F(ProviderFigure, ATriangleSideMeasuresAsTheDistanceVariable) {
    HBGObject a = Point(0.5, 0.25);
    HBGObject b = Point(4, 1);
    HBGObject c = Point(1.5, 3.5);
    ASSERT_EQ(engine.Solve(), kGraphSolved);
    const HBGObject& anchor = provider->Anchor();
    std::vector<HBGObject> others;
    // Comparing raw pointers picks out the two points that are not the anchor, in the order a, b,
    // c, which need not be the order in which they were placed.
    for (const HBGObject& p : {a, b, c}) {
        if (p.get() != anchor.get()) others.push_back(p);
    }
    // The side from the anchor to the first point placed in polar form is d0 exactly.
    const SymScalar side = engine.MeasureDistance(anchor, others[0]).NormalizeAndSimplify();
    // Asked with the anchor as the second end, so the simplification has to reach a bare variable
    // from either direction.
    const SymScalar side2 = engine.MeasureDistance(others[1], anchor).NormalizeAndSimplify();
    const std::wstring texts = side.ToText() + L" " + side2.ToText();
    // Both orders are accepted because the plan decides which of the two points received d[0].
    EXPECT_TRUE(texts == L"d[0] d[1]" || texts == L"d[1] d[0]") << texts;
}

TEST_F(ProviderFigure, MeasurementsAgreeWithTheNumericFigureOnRandomFigures) {
    // The fixed seed makes the five figures the same on each run with a given standard library, so
    // a failure can be reproduced.
    std::mt19937 random(20261213);
    std::uniform_real_distribution<double> coordinate(-10.0, 10.0);
    for (int round = 0; round < 5; ++round) {
        // Each round needs its own engine, since points left from an earlier round would take part
        // in the solve and shift the names.
        constraint_engine fresh;
        fresh.SetupNamespaces();
        std::vector<HBGObject> corners;
        std::vector<s_point> at;
        for (int i = 0; i < 4; ++i) {
            at.emplace_back(coordinate(random), coordinate(random));
            SymVector position(SymScalar(at.back().x), SymScalar(at.back().y), false);
            corners.emplace_back(new SymGPoint(&fresh.SymbolicSolver(), position));
            ASSERT_TRUE(fresh.AddObject(corners.back().get()));
        }
        ASSERT_EQ(fresh.Solve(), kGraphSolved);
        double area = 0, perimeter = 0;
        for (size_t i = 0; i < at.size(); ++i) {
            const s_point& p = at[i];
            // The modulo closes the polygon: after the last corner, index 3, the next one is 0.
            const s_point& q = at[(i + 1) % at.size()];
            // The shoelace sum is signed by the turning sense and the corners come in random
            // order, so the comparisons below take its absolute value. For a quadrilateral that
            // crosses itself this is the net area, not the sum of its parts.
            area += (p.x * q.y - q.x * p.y).GetValue() / 2;
            perimeter += Distance(p, q).GetValue();
        }
        // Re-evaluates before reading, so the number compared comes from the expression and its
        // variables and not from a value stored earlier.
        auto exact = [](SymScalar value) {
            value.Reevaluate();
            return value.Value().GetValue();
        };
        SymScalar areaResult = fresh.MeasurePolygonArea(corners);
        EXPECT_NEAR(exact(areaResult), std::fabs(area), 1e-9);
        // Checked a second time after simplification, so that a rewriting rule which changes the
        // value is told apart from a wrong measurement.
        EXPECT_NEAR(exact(areaResult.NormalizeAndSimplify()), std::fabs(area), 1e-9);
        SymScalar perimeterResult = fresh.MeasurePolygonPerimeter(corners);
        EXPECT_NEAR(exact(perimeterResult.NormalizeAndSimplify()), perimeter, 1e-9);
        // Runs over both sides at corner 0 and the diagonal to corner 2, so pairs in which neither
        // point is the anchor can occur too.
        for (size_t i = 1; i < corners.size(); ++i) {
            SymScalar d = fresh.MeasureDistance(corners[0], corners[i]).NormalizeAndSimplify();
            EXPECT_NEAR(exact(d), Distance(at[0], at[i]).GetValue(), 1e-9) << d.ToText();
        }
    }
}

TEST_F(ProviderFigure, AMeasurementHandedOutIsNotChangedByALaterDrag) {
    HBGObject a = Point(0, 0);
    HBGObject b = Point(3, 4);
    HBGObject c = Point(6, 0);
    ASSERT_EQ(engine.Solve(), kGraphSolved);
    const SymScalar area = engine.MeasurePolygonArea({a, b, c});
    const std::wstring text = area.ToText();
    const double value = area.Value().GetValue();
    // Base 6 along the x axis and height 4 give 6 · 4 / 2 = 12.
    EXPECT_NEAR(value, 12.0, 1e-12);
    b->move_by(s_vector(1, 5));
    // The point was moved directly, so the engine is told of the change before it is asked to
    // solve again.
    engine.SetGraphChanged();
    ASSERT_EQ(engine.Solve(), kGraphSolved);
    const SymScalar after = engine.MeasurePolygonArea({a, b, c});
    // b is now at (4, 9), so the height is 9 and the area 6 · 9 / 2 = 27.
    EXPECT_NEAR(after.Value().GetValue(), 27.0, 1e-12);
    EXPECT_EQ(area.ToText(), text);
    SymScalar again = area;
    // Reading the old result is not enough: re-evaluating must still give 12, which shows that its
    // variables do not follow the drag.
    again.Reevaluate();
    EXPECT_NEAR(again.Value().GetValue(), value, 1e-12);
}

TEST_F(ProviderFigure, ResetForgetsTheEvaluationAndHandsOutTheSameNamesAgain) {
    HBGObject a = Point(1, 1);
    HBGObject b = Point(2, 5);
    ASSERT_EQ(engine.Solve(), kGraphSolved);
    provider->Reset();
    EXPECT_FALSE(provider->AnchorSet());
    EXPECT_TRUE(provider->AuxiliaryEdges().empty());
    EXPECT_TRUE(provider->AngleVariables().empty());
    // The solve had already used u[0] for the anchor, so getting it again shows that the counter
    // restarted and not merely that the lists were emptied.
    EXPECT_EQ(provider->NewPointVariables(s_point(0, 0)).X().ToText(), L"u[0]");
}

TEST_F(ProviderFigure, APointAtTheAnchorsPositionGetsCoordinatesOfItsOwn) {
    HBGObject a = Point(1, 1);
    HBGObject b = Point(1, 1);
    ASSERT_EQ(engine.Solve(), kGraphSolved);
    // Two points at distance 0 have no direction between them, so no polar placement is made:
    // there are no auxiliary edges and the second point takes its own pair, u[1] and v[1].
    EXPECT_TRUE(provider->AuxiliaryEdges().empty());
    const std::wstring texts = Text(a) + L" " + Text(b);
    EXPECT_TRUE(texts == L"u[0], v[0] u[1], v[1]" || texts == L"u[1], v[1] u[0], v[0]") << texts;
}

TEST_F(ProviderFigure, CoordinatesComeFromTheFiguresEdgeBeforeThePlacedOnes) {
    HBGObject a = Point(1, 2);
    HBGObject b = Point(4, 6);
    ASSERT_EQ(engine.Solve(), kGraphSolved);
    // The anchor's placed coordinates are an exact coordinates edge of the provider.
    gobject* anchor = provider->Anchor().get();
    auto* placed = dynamic_cast<SymCoordinates*>(provider->FindCoordinatesEdge(anchor));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->first(), anchor);
    SymVector out(SymScalar(0), SymScalar(0), false);
    ASSERT_TRUE(provider->GetCoordinates(anchor, out));
    EXPECT_EQ(out.X().ToText() + L", " + out.Y().ToText(), L"u[0], v[0]");
    // A point placed relative to the anchor has none.
    gobject* other = anchor == a.get() ? b.get() : a.get();
    // Its position is expressed through a distance and an angle from the anchor, so there is no
    // coordinates edge to read and the call reports false.
    EXPECT_FALSE(provider->GetCoordinates(other, out));

    // A coordinates constraint of the figure is read first, with its exact vector.
    const SymScalar k(L"k", HBReal(1));
    HBGObject stated(new SymCoordinates(anchor, SymVector(k, SymScalar(2), false)));
    ASSERT_TRUE(engine.AddObject(stated.get()));
    // No solve runs in between: the new edge is found in the graph at once and takes precedence
    // over the placed u[0], v[0].
    ASSERT_TRUE(provider->GetCoordinates(anchor, out));
    EXPECT_EQ(out.X().ToText() + L", " + out.Y().ToText(), L"k, 2");
}

TEST_F(ProviderFigure, NormalisedMeasurementsLeaveTheFiguresVariablesIntact) {
    HBGObject a = Point(1, 2);
    HBGObject b = Point(4, 6);
    HBGObject c = Point(-3, 5);
    ASSERT_EQ(engine.Solve(), kGraphSolved);
    const SymScalar u0 = SymBasicGeomObjOf(provider->Anchor().get())->ToSymPoint().X();
    const double x = provider->Anchor()->as_point().x.GetValue();
    SymScalar area = engine.MeasurePolygonArea({a, b, c});
    // The sides from a are (3, 4) and (-4, 3), so the area is (3 · 3 + 4 · 4) / 2 = 12.5.
    EXPECT_NEAR(area.Value().GetValue(), 12.5, 1e-12);
    // The result keeps the zeros of its normalisation in its own copy; the figure's
    // variables are released when the measurement ends, never left at 0 or rewritten.
    EXPECT_EQ(u0.Node().NumericValue().GetValue(), x);
    area.Reevaluate();
    EXPECT_NEAR(area.Value().GetValue(), 12.5, 1e-12);
    // The measurement has already released its normalisation, so a further release must change
    // nothing.
    provider->ReleaseNormalisation();
    EXPECT_EQ(u0.Node().NumericValue().GetValue(), x);
}

TEST_F(ProviderFigure, ADistanceBetweenEvaluatedPointsIsNamedOnceAndThenFound) {
    HBGObject a = Point(1, 2);
    HBGObject b = Point(4, 6);
    HBGObject c = Point(-3, 5);
    ASSERT_EQ(engine.Solve(), kGraphSolved);
    std::vector<gobject*> polar;
    for (const HBGObject& p : {a, b, c}) {
        // The loop runs over copies of the handles, but the raw pointers kept here stay valid
        // because a, b and c still hold the points.
        if (p.get() != provider->Anchor().get()) polar.push_back(p.get());
    }
    // Starts as true so that the false expected below must have been written by the call.
    bool found = true;
    const SymScalar first = provider->DistanceBetween(polar[0], polar[1], found);
    EXPECT_FALSE(found);
    // Placing the two polar points used up d[0] and d[1], so the next free name is d[2].
    EXPECT_EQ(first.ToText(), L"d[2]");
    EXPECT_NEAR(first.Value().GetValue(),
                Distance(polar[0]->as_point(), polar[1]->as_point()).GetValue(), 1e-12);
    // Two edges for each of the two polar points make 4, and the newly named distance adds the
    // fifth.
    EXPECT_EQ(provider->AuxiliaryEdges().size(), 5u);
    // With the ends swapped, the lookup must find the edge just made and not name a second
    // variable for the same length.
    const SymScalar again = provider->DistanceBetween(polar[1], polar[0], found);
    EXPECT_TRUE(found);
    EXPECT_EQ(again.ToText(), L"d[2]");
    // The anchor's distances are the stated d variables of the placement.
    const SymScalar stated = provider->DistanceBetween(provider->Anchor().get(), polar[0], found);
    EXPECT_TRUE(found);
    EXPECT_EQ(stated.ToText().substr(0, 1), L"d");
}

// The x values 1, 4 and -3 are all nonzero and no two points lie at the same height, so no
// coordinate or angle starts at 0. A reading of 0 below can therefore come only from
// normalisation.
TEST_F(ProviderFigure, NormalisationZeroesTheAnchorAndTheFirstAngleUntilReleased) {
    HBGObject a = Point(1, 2);
    HBGObject b = Point(4, 6);
    HBGObject c = Point(-3, 5);
    ASSERT_EQ(engine.Solve(), kGraphSolved);
    const HBGObject& anchor = provider->Anchor();
    std::vector<SymScalar> xs;
    for (const HBGObject& p : {a, b, c}) {
        if (p.get() != anchor.get()) xs.push_back(SymBasicGeomObjOf(p.get())->ToSymPoint().X());
    }
    const SymScalar u0 = SymBasicGeomObjOf(anchor.get())->ToSymPoint().X();
    // Read without refreshing: a refresh writes what it finds into the variable nodes.
    auto now = [](const SymScalar& value) { return value.Node().NumericValue().GetValue(); };
    // u0 + d·cos θ with one θ: the anchor and that angle become 0.
    provider->PrepareMeasurement(xs[0]);
    EXPECT_EQ(now(u0), 0.0);
    EXPECT_EQ(now(provider->FirstAngle()), 0.0);
    provider->ReleaseNormalisation();
    EXPECT_NE(now(u0), 0.0);
    EXPECT_NE(now(provider->FirstAngle()), 0.0);
    // Two θ variables of the provider: only the anchor is normalised.
    provider->PrepareMeasurement(xs[0] + xs[1]);
    EXPECT_EQ(now(u0), 0.0);
    EXPECT_FALSE(provider->FirstAngleTaken());
    for (const SymScalar& theta : provider->AngleVariables()) EXPECT_NE(now(theta), 0.0);
    provider->ReleaseNormalisation();
    // A stated distance d alone contains no angle.
    const SymScalar side = engine.MeasureDistance(anchor, b.get() == anchor.get() ? a : b);
    EXPECT_EQ(side.ToText().substr(0, 1), L"d");
}

TEST_F(ProviderFigure, TwoPointsWithAKnownDirectionMeasureAlongIt) {
    HBGObject a = Point(1, 2);
    HBGObject b = Point(4, 6);
    HBGObject c = Point(-2, 6);
    // No direction known from a to c: the plain length, 5.
    const SymScalar plain = engine.MeasureDistance(a, c);
    // The differences are -3 and 4, hence 5. With no direction to project on there is only one
    // form, so the result is not an either-or node.
    EXPECT_EQ(plain.As<EitherOrRValue>(), nullptr);
    EXPECT_NEAR(plain.Value().GetValue(), 5.0, 1e-12);

    // The direction t from a to b is stated: |(B - A).u| first, |B - A| second.
    const SymScalar t(L"t", HBReal(std::atan2(4.0, 3.0)));
    HBGObject direction(new SymDirectionBetweenPoints(a.get(), b.get(), t));
    ASSERT_TRUE(engine.AddObject(direction.get()));
    // Both orders are tried because the projection changes sign with them: with u = (0.6, 0.8) it
    // is 3 · 0.6 + 4 · 0.8 = 5 one way and -5 the other, and the absolute value makes both 5.
    for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
        const SymScalar along = engine.MeasureDistance(from, to);
        const auto* forms = along.As<EitherOrRValue>();
        ASSERT_NE(forms, nullptr) << along.ToText();
        EXPECT_TRUE(forms->Operand(0).Contains(t)) << forms->Operand(0).ToText();
        EXPECT_FALSE(forms->Operand(1).Contains(t));
        EXPECT_NEAR(forms->Operand(0).Value().GetValue(), 5.0, 1e-12);
        EXPECT_NEAR(forms->Operand(1).Value().GetValue(), 5.0, 1e-12);
    }
}

TEST_F(ProviderFigure, AnIntersectionRecordLeadsFromTwoCurvesToTheirCommonObject) {
    HBGObject a = Point(0, 0);
    HBGObject b = Point(3, 4);
    const SymLine exact(SymScalar(1), SymScalar(-1), SymScalar(L"c", HBReal(2)), false);
    HBGObject tangent(new SymGLine(&engine.SymbolicSolver(), exact));
    // The same equation as tangent but a separate object, so the pointer comparisons below can
    // tell which of the two a record holds.
    HBGObject other(new SymGLine(&engine.SymbolicSolver(), exact));
    // A record is keyed by the identity of its two ends, so points serve here as well as curves
    // would. No solve is needed.
    provider->AddAuxiliaryIntersection(a.get(), b.get(), tangent.get());
    EXPECT_TRUE(provider->Created());
    EXPECT_EQ(provider->FindIntersectionPartner(b.get(), a.get()), tangent.get());
    // The common object is not one of the record's two ends, so pairing it with a finds nothing.
    EXPECT_EQ(provider->FindIntersectionPartner(a.get(), tangent.get()), nullptr);
    SymLine line;
    ASSERT_TRUE(provider->IntersectionLine(a.get(), b.get(), line));
    EXPECT_EQ(line.Constant().ToText(), L"c");
    // Edge lookups pass over the record.
    EXPECT_EQ(provider->FindDistanceEdge(a.get(), b.get()), nullptr);
    provider->ReplaceInIntersections(tangent.get(), other.get());
    EXPECT_EQ(provider->FindIntersectionPartner(a.get(), b.get()), other.get());
    // Now an end is replaced and not the common object, so the pair a, b no longer matches the
    // record.
    provider->ReplaceInIntersections(a.get(), other.get());
    EXPECT_FALSE(provider->IntersectionLine(a.get(), b.get(), line));
    provider->Reset();
    // Asked with the ends the record had after the replacement; asking for a and b would find
    // nothing even without the Reset.
    EXPECT_EQ(provider->FindIntersectionPartner(other.get(), b.get()), nullptr);
}

// A record a step has taken is spent for the rest of the evaluation: the next record of
// the same two curves answers, then none; Reset forgets the marks with the records.
TEST_F(ProviderFigure, ATakenIntersectionRecordIsNotAnsweredAgain) {
    HBGObject a = Point(0, 0);
    HBGObject b = Point(3, 4);
    HBGObject first = Point(1, 1);
    HBGObject second = Point(2, 2);
    provider->AddAuxiliaryIntersection(a.get(), b.get(), first.get());
    // Added with the ends swapped, yet it counts as a second record of the same pair.
    provider->AddAuxiliaryIntersection(b.get(), a.get(), second.get());
    provider->MarkIntersectionUsed(a.get(), first.get());  // no such record: nothing marked
    EXPECT_EQ(provider->FindIntersectionPartner(a.get(), b.get()), first.get());
    // Marks the record that a lookup would answer now, first, although second was the one added in
    // the order b, a. Marking thus follows the order of adding, not the order of the ends.
    provider->MarkIntersectionUsed(b.get(), a.get());
    EXPECT_EQ(provider->FindIntersectionPartner(a.get(), b.get()), second.get());
    provider->MarkIntersectionUsed(a.get(), b.get());
    EXPECT_EQ(provider->FindIntersectionPartner(a.get(), b.get()), nullptr);
    provider->Reset();
    provider->AddAuxiliaryIntersection(a.get(), b.get(), first.get());
    EXPECT_EQ(provider->FindIntersectionPartner(a.get(), b.get()), first.get());
}

}  // namespace test_symbolic_variable_provider
}  // namespace qb

namespace qb {
namespace test_symbolic_variable_provider {

// The recording double of the solver tests and the engine's provider, asked the same
// questions, hand out the same names and the same expressions.
template <class Provider>
std::unique_ptr<SymbolicVariableProvider> MakeProvider();
// The general template is only declared, so a provider type without a specialisation of its own
// fails to link.
template <>
std::unique_ptr<SymbolicVariableProvider> MakeProvider<test_doubles::RecordingVariableProvider>() {
    return std::make_unique<test_doubles::RecordingVariableProvider>();
}
template <>
std::unique_ptr<SymbolicVariableProvider> MakeProvider<SymbolicVariableProviderImpl>() {
    // Built on a null pointer, without an engine; the typed tests therefore keep to generators,
    // intermediates and Reset.
    return std::make_unique<SymbolicVariableProviderImpl>(nullptr);
}

// Holds the provider through the interface, so both types run the same calls. The framework builds
// a new fixture for each test, which starts the counters at zero.
template <class Provider>
class ProviderParallel : public ::testing::Test {
  protected:
    std::unique_ptr<SymbolicVariableProvider> provider = MakeProvider<Provider>();
};

using Providers =
    ::testing::Types<test_doubles::RecordingVariableProvider, SymbolicVariableProviderImpl>;
TYPED_TEST_SUITE(ProviderParallel, Providers);

TYPED_TEST(ProviderParallel, EachGeneratorCountsOnItsOwnFromZero) {
    // The base class depends on the template parameter, so the member has to be reached through
    // this.
    SymbolicVariableProvider& p = *this->provider;
    const SymPoint a = p.NewPointVariables(s_point(1, 2));
    const SymScalar t = p.NewThetaVariable(HBReal(0.5));
    const SymScalar d = p.NewDVariable(HBReal(3.0));
    const SymPoint b = p.NewPointVariables(s_point(3, 4));
    const SymScalar phi = p.NewPhiVariable(HBReal(2.0));
    EXPECT_EQ(a.X().ToText() + a.Y().ToText() + b.X().ToText() + b.Y().ToText(),
              L"u[0]v[0]u[1]v[1]");
    EXPECT_EQ(t.ToText() + d.ToText() + phi.ToText(), L"\u03b8[0]d[0]\u03c6[0]");
    EXPECT_DOUBLE_EQ(b.Y().Value().GetValue(), 4.0);
}

TYPED_TEST(ProviderParallel, IntermediatesPassZeroAndOneThroughAndNameTheRest) {
    SymbolicVariableProvider& p = *this->provider;
    EXPECT_EQ(p.MakeIntermediateD(SymScalar(0), 1).ToText(), L"0");
    EXPECT_EQ(p.MakeIntermediateD(SymScalar(1), 1).ToText(), L"1");
    const SymScalar x = p.NewXVariable(HBReal(2.5));
    const SymScalar named = p.MakeIntermediateD(x * x, 1);
    // Named d[0], so the 0 and 1 passed through above used up no number.
    EXPECT_EQ(named.ToText(), L"d[0]");
    EXPECT_DOUBLE_EQ(named.Value().GetValue(), 6.25);
    SymVector w(x, SymScalar(1), false);
    // The vector is rewritten in place. Its second component is the constant 1, yet it becomes
    // v[0]: the pass-through of 0 and 1 seen for single values does not split a vector.
    p.MakeIntermediateUV(w, 0);
    EXPECT_EQ(w.X().ToText() + w.Y().ToText(), L"u[0]v[0]");
}

TYPED_TEST(ProviderParallel, ResetRestartsTheCountersOnlyAfterSomethingWasCreated) {
    SymbolicVariableProvider& p = *this->provider;
    const SymScalar x = p.NewXVariable(HBReal(2.0));
    p.NewDVariable(HBReal(1.0));
    // x is still used after this call; Reset restarts the names but leaves the expressions already
    // handed out usable.
    p.Reset();
    EXPECT_EQ(p.NewDVariable(HBReal(1.0)).ToText(), L"d[0]");
    p.Reset();
    // Intermediates alone do not set the created flag: the next reset keeps counting.
    EXPECT_EQ(p.MakeIntermediateD(x + x, 0).ToText(), L"d[0]");
    p.Reset();
    EXPECT_EQ(p.MakeIntermediateD(x + x, 0).ToText(), L"d[1]");
}

TYPED_TEST(ProviderParallel, AFreeLineIsAUnitPolarNormalAndAnOffset) {
    SymbolicVariableProvider& p = *this->provider;
    const SymLine line = p.NewLineVariables(s_line(s_vector(0, 2), s_point(0, 2)));
    EXPECT_EQ(line.Constant().ToText(), L"c[0]");
    // The normal (0, 2) is scaled to (0, 1), and the line passes through (0, 2), so 1 · 2 + c = 0
    // gives c = -2. Without the scaling it would be -4.
    EXPECT_NEAR(line.Constant().Value().GetValue(), -2.0, 1e-12);
    EXPECT_NEAR(line.Normal().Angle().Value().GetValue(), M_PI / 2, 1e-12);
}

}  // namespace test_symbolic_variable_provider
}  // namespace qb

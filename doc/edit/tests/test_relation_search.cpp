/*
 * Checks the visitors that look for an existing item equal to a relation about to be made:
 * circles, incidences, midpoints, bisectors, perpendiculars, tangencies, polygons and function
 * constraints. The fixture makes objects in the document's engine and wraps them in named items,
 * since a visitor walks items while the relation itself is read from engine objects. A test then
 * enters further relations, runs a search built from engine objects or an item, and identifies the
 * match by name or pointer. An expired reference stands for no match. Order matters throughout,
 * because items must be in the document's set before the visit.
 */
#include "doc/edit/equivalence_search.h"
#include "doc/model/tests/selection_test_support.h"

#include <gtest/gtest.h>

namespace qb {
namespace test_relation_search {

using selection_test::AddPointItem;
using selection_test::NameOf;
using selection_test::RouteToCheck;
using selection_test::TestObjectItem;

// The search is taken by reference because the visit leaves its finding in it, to be read
// afterwards. Use a fresh search for each query, as the tests do, so that no earlier match can be
// mistaken for a new one.
template <class Search>
ktItemWeakRef RunRelationSearch(ktDoc& document, Search& search) {
    RouteToCheck<Search> route(search);
    document.VisitItems(route, false);
    return search.GetResult();
}

// Points A, B, C, D; the circle about A through B; lines l (y = 0) and m (x = 1).
class RelationSearch : public ::testing::Test {
protected:
    // The four points must come first: A() and B() read the items a and b, which are null until
    // then. The line coefficients are those of px + qy + r = 0, so (0, 1, 0) gives y = 0 and (1,
    // 0, -1) gives x = 1. The circle has centre (0, 0) and radius 2.
    void SetUp() override {
        engine = document.GetEngine();
        a = AddPointItem(document, 0, 0, L"A");
        b = AddPointItem(document, 2, 0, L"B");
        c = AddPointItem(document, 5, 0, L"C");
        d = AddPointItem(document, 1, 5, L"D");
        circle = Enter(engine->AddCircle(A(), B(), false), L"circle AB");
        l = Enter(engine->AddLine(SymScalar(HBReal(0.0)), SymScalar(HBReal(1.0)), SymScalar(HBReal(0.0)), false), L"l");
        m = Enter(engine->AddLine(SymScalar(HBReal(1.0)), SymScalar(HBReal(0.0)), SymScalar(HBReal(-1.0)), false), L"m");
    }

    HBGObject A() const { return a->GetEngineObject(); }
    HBGObject B() const { return b->GetEngineObject(); }
    HBGObject C() const { return c->GetEngineObject(); }
    HBGObject D() const { return d->GetEngineObject(); }

    // A null engine object fails the test without stopping it, and the item is still inserted. The
    // name is narrowed character by character for the message, which suits the plain ASCII names
    // used here. The default category fits the circle and lines of SetUp; relations pass their
    // own.
    std::shared_ptr<TestObjectItem> Enter(const HBGObject& object, const std::wstring& name,
                                          int category = selection_test::kCurveCategory) {
        EXPECT_TRUE(object) << "the engine made no object for " << std::string(name.begin(), name.end());
        auto item = std::make_shared<TestObjectItem>(category, object, name);
        document.GetItemSet()->Insert(item);
        return item;
    }

    // The engine pointer is borrowed from the document and is not deleted here. Members are
    // destroyed in reverse order, so the fixture lets go of its items before the document goes.
    ktDoc document;
    constraint_engine* engine = nullptr;
    std::shared_ptr<TestObjectItem> a, b, c, d, circle, l, m;
};

TEST_F(RelationSearch, ACircleIsFoundByItsCentreAndPointInThisOrderOnly) {
    ktDoc::FindEquivalentCircleVisitor same(&document, A(), B());
    EXPECT_EQ(NameOf(RunRelationSearch(document, same)), L"circle AB");
    // Swapping the points describes another circle of the same radius 2, centred on (2, 0) instead
    // of (0, 0), so equal radii must not be enough for a match.
    ktDoc::FindEquivalentCircleVisitor swapped(&document, B(), A());
    EXPECT_TRUE(RunRelationSearch(document, swapped).expired());
    ktDoc::FindEquivalentCircleVisitor notPoints(&document, l->GetEngineObject(), B());
    EXPECT_TRUE(RunRelationSearch(document, notPoints).expired());
}

TEST_F(RelationSearch, IncidencesAreFoundEitherWayAndACircleThroughItsOwnPoint) {
    bool accepted = false;
    Enter(engine->AddIncidence(C(), l->GetEngineObject(), accepted), L"C on l", 7);
    ASSERT_TRUE(accepted);
    // The incidence was entered as point, then line; asking with the line first shows that the
    // argument order is free.
    ktDoc::FindEquivalentIncidenceVisitor incidence(&document, l->GetEngineObject(), C());
    EXPECT_EQ(NameOf(RunRelationSearch(document, incidence)), L"C on l");

    // B lies on the circle by the circle's own making.
    ktDoc::FindEquivalentIncidenceVisitor onCircle(&document, B(), circle->GetEngineObject());
    // Hands each item to CheckCircle instead of the usual route. No incidence item joins B to the
    // circle, so the match expected is the circle item itself.
    struct CirclesToo : ktItemVisitor {
        ktDoc::FindEquivalentIncidenceVisitor& search;
        explicit CirclesToo(ktDoc::FindEquivalentIncidenceVisitor& s) : search(s) {}
        void Visit(ktItem& item, const ktItemWeakRef& self) override { search.CheckCircle(item, self); }
    } route(onCircle);
    document.VisitItems(route, false);
    EXPECT_EQ(NameOf(onCircle.GetResult()), L"circle AB");

    ktDoc::FindEquivalentIncidenceVisitor none(&document, D(), l->GetEngineObject());
    EXPECT_TRUE(RunRelationSearch(document, none).expired());
}

TEST_F(RelationSearch, TheLinesAndCirclesThroughAPointAreListedInVisitingOrder) {
    bool accepted = false;
    Enter(engine->AddIncidence(D(), m->GetEngineObject(), accepted), L"D on m", 7);
    Enter(engine->AddIncidence(D(), circle->GetEngineObject(), accepted), L"D on circle", 7);
    // C on l does not involve D and must stay out of the list, which is why two objects are
    // expected from three incidences.
    Enter(engine->AddIncidence(C(), l->GetEngineObject(), accepted), L"C on l", 7);
    ktDoc::FindLinesOrCirclesIncidentVisitor search(&document, D());
    RouteToCheck<ktDoc::FindLinesOrCirclesIncidentVisitor> route(search);
    document.VisitItems(route, false);
    ASSERT_EQ(search.GetObjects().size(), 2u);
    // m comes before the circle because its incidence was entered first. SetUp entered the two
    // curves the other way round, so the list follows the incidences and not the curves.
    EXPECT_EQ(search.GetObjects()[0], m->GetEngineObject());
    EXPECT_EQ(search.GetObjects()[1], circle->GetEngineObject());
}

TEST_F(RelationSearch, AMidpointMatchesItsEndsEitherWayAndItsPointWhenGiven) {
    auto midpoint = AddPointItem(document, 1, 0, L"M");
    Enter(engine->AddMidpoint(A(), B(), midpoint->GetEngineObject()), L"midpoint AB", 7);
    Enter(engine->AddPerpendicularBisector(A(), C(), HBGObject()), L"bisector AC", 7);

    // Without a third argument the ends alone decide. With one, the midpoint's own point must
    // agree too, so D in place of M finds nothing although A and B fit.
    ktDoc::FindEquivalentMidpointConstraintVisitor reversed(&document, B(), A());
    EXPECT_EQ(NameOf(RunRelationSearch(document, reversed)), L"midpoint AB");
    ktDoc::FindEquivalentMidpointConstraintVisitor withPoint(&document, A(), B(), midpoint->GetEngineObject());
    EXPECT_EQ(NameOf(RunRelationSearch(document, withPoint)), L"midpoint AB");
    ktDoc::FindEquivalentMidpointConstraintVisitor otherPoint(&document, A(), B(), D());
    EXPECT_TRUE(RunRelationSearch(document, otherPoint).expired());
    // A perpendicular bisector is no midpoint, and the reverse.
    ktDoc::FindEquivalentMidpointConstraintVisitor notMidpoint(&document, A(), C());
    EXPECT_TRUE(RunRelationSearch(document, notMidpoint).expired());
    ktDoc::FindEquivalentPerpendicularBisectorConstraintVisitor bisector(&document, C(), A());
    EXPECT_EQ(NameOf(RunRelationSearch(document, bisector)), L"bisector AC");
    ktDoc::FindEquivalentPerpendicularBisectorConstraintVisitor notBisector(&document, A(), B());
    EXPECT_TRUE(RunRelationSearch(document, notBisector).expired());
}

TEST_F(RelationSearch, PerpendicularConstraintsAndAnnotationsMatchEitherOrder) {
    bool accepted = false;
    Enter(engine->AddPerpendicularConstraint(l->GetEngineObject(), m->GetEngineObject(), accepted), L"l perp m", 7);
    ASSERT_TRUE(accepted);
    ktDoc::FindEquivalentPerpendicularVisitor constraint(&document, m->GetEngineObject(), l->GetEngineObject());
    // Constraints and annotations have separate checks on one visitor class, so each half of the
    // test needs its own small route. The constraint is entered as l, m and sought as m, l; the
    // annotation is the reverse.
    struct Constraints : ktItemVisitor {
        ktDoc::FindEquivalentPerpendicularVisitor& search;
        explicit Constraints(ktDoc::FindEquivalentPerpendicularVisitor& s) : search(s) {}
        void Visit(ktItem& item, const ktItemWeakRef& self) override { search.CheckConstraint(item, self); }
    } constraints(constraint);
    document.VisitItems(constraints, false);
    EXPECT_EQ(NameOf(constraint.GetResult()), L"l perp m");

    auto annotation = selection_test::AddMeasureItem(document, {m, l}, L"right angle mark");
    ktDoc::FindEquivalentPerpendicularVisitor annotations(&document, l->GetEngineObject(), m->GetEngineObject());
    struct Annotations : ktItemVisitor {
        ktDoc::FindEquivalentPerpendicularVisitor& search;
        explicit Annotations(ktDoc::FindEquivalentPerpendicularVisitor& s) : search(s) {}
        void Visit(ktItem& item, const ktItemWeakRef& self) override { search.CheckAnnotation(item, self); }
    } marks(annotations);
    // The perpendicular constraint is still in the document during this visit, but only
    // CheckAnnotation is called, so the mark is the expected result.
    document.VisitItems(marks, false);
    EXPECT_EQ(annotations.GetResult().lock(), annotation);
}

TEST_F(RelationSearch, ATangencyMatchesItsTwoObjectsEitherOrder) {
    bool accepted = false;
    Enter(engine->AddTangency(circle->GetEngineObject(), m->GetEngineObject(), accepted), L"tangency", 7);
    ktDoc::FindEquivalentTangencyVisitor search(&document, m->GetEngineObject(), circle->GetEngineObject());
    EXPECT_EQ(NameOf(RunRelationSearch(document, search)), L"tangency");
    // l and the circle both exist, yet no tangency was entered between them, so sharing just the
    // circle with the entered one must not count.
    ktDoc::FindEquivalentTangencyVisitor other(&document, l->GetEngineObject(), circle->GetEngineObject());
    EXPECT_TRUE(RunRelationSearch(document, other).expired());
}

TEST_F(RelationSearch, AnNgonIsFoundByItsCentreAndFirstVertexInThisOrder) {
    bool accepted = false;
    Enter(engine->AddNgon(A(), B(), SymScalar(HBReal(5.0)), accepted), L"pentagon", 10);
    // The search takes no number of sides: centre and first vertex alone identify the pentagon.
    ktDoc::FindEquivalentNgonVisitor same(&document, A(), B());
    EXPECT_EQ(NameOf(RunRelationSearch(document, same)), L"pentagon");
    ktDoc::FindEquivalentNgonVisitor swapped(&document, B(), A());
    EXPECT_TRUE(RunRelationSearch(document, swapped).expired());
}

TEST_F(RelationSearch, TheConstraintOfAFunctionIsTheFirstWhoseFirstParentItIs) {
    // Both measures have l as their parent, and the one entered first must win. This search is
    // given the item itself, not its engine object, and IsFound has to agree with whether the
    // result is expired.
    auto bound = selection_test::AddMeasureItem(document, {l}, L"equation of l");
    selection_test::AddMeasureItem(document, {l}, L"second equation of l");
    FindConstraintForFunctionVisitor search(&document, l);
    EXPECT_EQ(RunRelationSearch(document, search).lock(), bound);
    EXPECT_TRUE(search.IsFound());
    FindConstraintForFunctionVisitor none(&document, m);
    EXPECT_TRUE(RunRelationSearch(document, none).expired());
    EXPECT_FALSE(none.IsFound());
    // The document's own search visits function-equation constraints only.
    ktItemWeakRef constraint;
    EXPECT_FALSE(document.FindConstraintForFunction(l, constraint));
}

}  // namespace test_relation_search
}  // namespace qb

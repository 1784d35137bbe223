#include "doc/items/values/distance.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "doc/items/circle.h"
#include "doc/items/values/coordinate.h"
#include "doc/items/values/direction.h"
#include "doc/items/display/display_kinds.h"
#include "doc/items/item_visitor.h"
#include "doc/items/label.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/values/point_proportional.h"
#include "doc/items/tests/item_test_support.h"
#include "doc/model/results/result_manager.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/graph/graph_type_codes.h"

namespace qb {
namespace test_distance_items {

// Items over a real engine, with the document's kind of result manager.
class DistanceItemsTest : public ::testing::Test {
protected:
    DistanceItemsTest() {
        manager_ = std::make_shared<ktResultManager>([this] { return &figure_.engine; },
                                                     [this] { return level_; });
    }

    std::shared_ptr<ktPoint> PointItem(double x, double y) {
        return std::make_shared<ktPoint>(figure_.Point(x, y));
    }
    std::shared_ptr<ktLineInfinite> LineItem(double a, double b, double c) {
        return std::make_shared<ktLineInfinite>(figure_.Line(a, b, c));
    }
    ktItemSymbolicResult::Record Record(const wchar_t* name = L"") {
        ktResultOptions options;
        options.name = HBName(name);
        return ktItemSymbolicResult::Record{manager_, nullptr, options};
    }
    std::shared_ptr<ktDistanceMeasure> Measure(const ktItemPtr& a, const ktItemPtr& b, int mode,
                                               const ktValuePtr& initial = ktValuePtr()) {
        return std::make_shared<ktDistanceMeasure>(Record(), a, b, mode, initial);
    }

    static double ResultNumber(const ktResult& result) {
        return result.GetValue().GetExpression().AsScalar().Value().GetValue();
    }

    results_test_support::ResultsEnvironment environment_;
    item_test::EngineFigure figure_;
    int level_ = 6;
    std::shared_ptr<ktResultManager> manager_;
};

TEST_F(DistanceItemsTest, EndsAndRealValueFollowTheParentsOfEachPairKind) {
    struct Case {
        const char* pair;
        ktItemPtr a;
        ktItemPtr b;
        s_point end0;
        s_point end1;
        double length;
    };
    const auto p = PointItem(0, 0), q = PointItem(3, 4), r = PointItem(3, 2);
    const auto xAxis = LineItem(0, 1, 0), high = LineItem(0, 1, -2);
    const Case cases[] = {
        {"two points", p, q, s_point(HBReal(0), HBReal(0)), s_point(HBReal(3), HBReal(4)), 5.0},
        {"point and line", r, xAxis, s_point(HBReal(3), HBReal(2)), s_point(HBReal(3), HBReal(0)),
         2.0},
        {"line and point", xAxis, r, s_point(HBReal(3), HBReal(0)), s_point(HBReal(3), HBReal(2)),
         2.0},
    };
    for (const Case& c : cases) {
        const auto measure = Measure(c.a, c.b, ktItemSymbolicResult::kRealMode);
        s_point end0, end1;
        measure->GetEndPoint(end0, 0);
        measure->GetEndPoint(end1, 1);
        EXPECT_NEAR(end0.x.GetValue(), c.end0.x.GetValue(), 1e-9) << c.pair;
        EXPECT_NEAR(end0.y.GetValue(), c.end0.y.GetValue(), 1e-9) << c.pair;
        EXPECT_NEAR(end1.x.GetValue(), c.end1.x.GetValue(), 1e-9) << c.pair;
        EXPECT_NEAR(end1.y.GetValue(), c.end1.y.GetValue(), 1e-9) << c.pair;

        ktResult result;
        measure->GetResult(result, 0);
        EXPECT_EQ(result.state, ktResult::kStateComplete) << c.pair;
        EXPECT_NEAR(ResultNumber(result), c.length, 1e-9) << c.pair;
        EXPECT_FALSE(measure->NeedsSymbolicUpdate()) << c.pair << ": real mode never runs";
        EXPECT_FALSE(measure->GetEvaluation().HasWorker()) << c.pair;
    }

    // Two lines: both ends are feet from the midpoint of the lines' positions, so the
    // dimension is perpendicular to both.
    const auto between = Measure(xAxis, high, ktItemSymbolicResult::kRealMode);
    s_point end0, end1;
    between->GetEndPoint(end0, 0);
    between->GetEndPoint(end1, 1);
    EXPECT_NEAR(end0.x.GetValue(), end1.x.GetValue(), 1e-9);
    EXPECT_NEAR(end0.y.GetValue(), 0.0, 1e-9);
    EXPECT_NEAR(end1.y.GetValue(), 2.0, 1e-9);
    EXPECT_NEAR(between->GetNumericValue().GetValue(), 2.0, 1e-9);
}

TEST_F(DistanceItemsTest, ParentsThatAreNeitherPointsNorLinesGiveNoPlacement) {
    const auto p = PointItem(1, 1);
    const auto label = std::make_shared<ktLabel>();
    label->SetParent(p, 0);
    const auto measure = Measure(label, p, ktItemSymbolicResult::kRealMode);
    EXPECT_EQ(measure->GetBehavior(), nullptr);
    s_point end = s_point(HBReal(7), HBReal(7));
    measure->GetEndPoint(end, 0);
    EXPECT_EQ(end, s_point());
    EXPECT_EQ(measure->GetAttachedPosition(false), s_point());
}

TEST_F(DistanceItemsTest, ConnectsObjectsInEitherOrderWhileBothParentsLive) {
    auto p = PointItem(0, 0);
    const auto q = PointItem(1, 0);
    const auto r = PointItem(2, 0);
    const HBGObject a = p->GetEngineObject(), b = q->GetEngineObject();
    ktDistanceAnnotation annotation(p, q, MUIRef());
    EXPECT_TRUE(annotation.ConnectsObjects(a, b));
    EXPECT_TRUE(annotation.ConnectsObjects(b, a));
    EXPECT_FALSE(annotation.ConnectsObjects(a, r->GetEngineObject()));
    p.reset();
    EXPECT_FALSE(annotation.ConnectsObjects(a, b)) << "one parent was deleted";
}

TEST_F(DistanceItemsTest, SymbolicMeasureStartsPendingAndAnswersEmptyForLaterPasses) {
    const auto measure = Measure(PointItem(0, 0), PointItem(3, 4), ktItemSymbolicResult::kSymbolicMode);
    EXPECT_TRUE(measure->IsPending());
    EXPECT_TRUE(measure->NeedsSymbolicUpdate());
    EXPECT_TRUE(measure->NeedsResultUpdate());
    EXPECT_EQ(measure->HasResult(), 1);
    EXPECT_TRUE(measure->CanConvertToConstraint());

    ktResult later;
    later.state = ktResult::kStateComplete;
    measure->GetResult(later, 1);
    EXPECT_EQ(later.state, ktResult::kStateNone);
    EXPECT_FALSE(later.GetValue());
}

TEST_F(DistanceItemsTest, InitialValueIsCompleteAndAnUpdateOnlyKeepsTheNewDistance) {
    const auto p = PointItem(0, 0), q = PointItem(3, 4);
    const auto measure = Measure(p, q, ktItemSymbolicResult::kSymbolicMode,
                                 ktValuePtr(std::wstring(L"5")));
    EXPECT_FALSE(measure->IsPending());
    ktResult result;
    measure->GetResult(result, 0);
    EXPECT_EQ(result.state, ktResult::kStateComplete);
    EXPECT_NEAR(ResultNumber(result), 5.0, 1e-12);
    EXPECT_FALSE(measure->NeedsSymbolicUpdate());
    EXPECT_TRUE(measure->NeedsResultUpdate()) << "no expression is held yet";

    ASSERT_TRUE(figure_.engine.ResolveConstraints(false) == kGraphSolved);
    EXPECT_TRUE(measure->UpdateSymbolicResult(figure_.engine));
    EXPECT_FALSE(measure->GetEvaluation().HasWorker()) << "kept, not started";
    EXPECT_TRUE(measure->GetEvaluation().GetExpression().HasExpression());
    measure->GetResult(result, 0);
    EXPECT_EQ(result.state, ktResult::kStateComplete);
    EXPECT_FALSE(measure->NeedsResultUpdate());
    EXPECT_FALSE(measure->UpdateSymbolicResult(figure_.engine)) << "nothing left to do";
}

TEST_F(DistanceItemsTest, GoneParentLeavesTheLastResult) {
    auto q = PointItem(3, 4);
    const auto measure = Measure(PointItem(0, 0), q, ktItemSymbolicResult::kSymbolicMode,
                                 ktValuePtr(std::wstring(L"5")));
    measure->SetPending();
    q.reset();
    EXPECT_FALSE(measure->UpdateSymbolicResult(figure_.engine));
    ktResult result;
    measure->GetResult(result, 0);
    EXPECT_NEAR(ResultNumber(result), 5.0, 1e-12);
}

TEST_F(DistanceItemsTest, TooBigFlagFollowsTheLimitAtEveryRequest) {
    const auto measure = Measure(PointItem(0, 0), PointItem(3, 4), ktItemSymbolicResult::kSymbolicMode,
                                 ktValuePtr(std::wstring(L"x+y")));
    for (const auto& [level, tooBig] : {std::pair{0, true}, std::pair{6, false}, std::pair{0, true}}) {
        level_ = level;
        ktResultOptions options;
        ASSERT_TRUE(measure->GetOutputName(options));
        EXPECT_EQ(options.TooBig, tooBig) << level;
        ktResult result;
        measure->GetResult(result, 0);
        EXPECT_EQ(result.options.TooBig, tooBig) << level;
    }
}

TEST_F(DistanceItemsTest, MeasuresTakeDistinctOutputNamesAndGiveThemBack) {
    const auto p = PointItem(0, 0), q = PointItem(3, 4);
    auto first = Measure(p, q, ktItemSymbolicResult::kRealMode);
    auto second = Measure(p, q, ktItemSymbolicResult::kRealMode);
    const HBName firstName = first->GetResultGenerator().GetOutputName();
    EXPECT_FALSE(firstName.GetText().empty());
    EXPECT_NE(firstName.GetText(), second->GetResultGenerator().GetOutputName().GetText());
    ktResult result;
    first->GetResult(result, 0);
    EXPECT_EQ(result.name.GetText(), firstName.GetText());

    first.reset();
    EXPECT_TRUE(manager_->ReserveName(firstName)) << "the name is free again";
}

TEST_F(DistanceItemsTest, RolesDifferInKindCategoryAndValueForms) {
    const auto p = PointItem(0, 0), q = PointItem(3, 4);
    ktDistanceAnnotation annotation(p, q, MUIRef());
    const auto measure = Measure(p, q, ktItemSymbolicResult::kRealMode);
    EXPECT_EQ(annotation.GetDisplayKind(), 25);
    EXPECT_EQ(annotation.GetCategory(), ktItemCategory::kAnnotation);
    EXPECT_EQ(measure->GetDisplayKind(), 4);
    EXPECT_EQ(measure->GetCategory(), ktItemCategory::kMeasurement);
    EXPECT_EQ(annotation.GetKindName(), L"distance");
    EXPECT_TRUE(annotation.GetShowDimensionLine());

    SymExpression value;
    annotation.GetValueExpression(value, 0);
    EXPECT_TRUE(value.IsEmpty()) << "an annotation has no value forms";
    measure->GetValueExpression(value, 0);
    EXPECT_NEAR(value.AsScalar().Value().GetValue(), 5.0, 1e-9);
    measure->GetValueExpression(value, 1);
    EXPECT_TRUE(value.IsEmpty());
    ktResult shown;
    measure->GetDisplayResult(shown, 0);
    EXPECT_NEAR(ResultNumber(shown), 5.0, 1e-9) << "the views show the current result";
    annotation.GetDisplayResult(shown, 0);
    EXPECT_FALSE(shown.GetValue()) << "an item without a result shows none";

    ktPropertyMask added, allowed;
    annotation.GetPropertyMask(added, allowed);
    EXPECT_TRUE(added.Test(kHideSymbolFlag));
    EXPECT_FALSE(allowed.Test(kDecimalDigitsFlag));
    measure->GetPropertyMask(added, allowed);
    EXPECT_TRUE(added.Test(kDecimalDigitsFlag));
    EXPECT_TRUE(allowed.Test(kDecimalDigitsFlag));

    // Own selection flags: neither item has an engine object to carry one.
    annotation.SetSelected(true);
    measure->SetSelected(true);
    EXPECT_TRUE(annotation.IsSelected());
    EXPECT_TRUE(measure->IsSelected());
    EXPECT_FALSE(p->IsSelected());
}

TEST_F(DistanceItemsTest, ConstraintTakesTheEngineDistanceAndItsValue) {
    const auto p = PointItem(0, 0), q = PointItem(3, 4);
    bool accepted = false;
    const HBGObject edge = figure_.engine.AddDistance(p->GetEngineObject(), q->GetEngineObject(),
                                                      SymScalar(HBReal(5)), accepted);
    ASSERT_TRUE(accepted);
    ASSERT_EQ(edge->type_code(), gtype::kDistance);

    ktDistanceConstraint constraint(edge, p, q, ktValuePtr());
    EXPECT_EQ(constraint.GetEngineObject(), edge);
    EXPECT_EQ(constraint.GetConstraintKind(), ktConstraintKind::kValue);
    EXPECT_TRUE(constraint.IsValueConstraint());
    EXPECT_EQ(constraint.GetDisplayKind(), 3);
    EXPECT_EQ(constraint.GetValueText(), L"5");
    ktResult result;
    constraint.GetCurrentResult(result);
    EXPECT_EQ(result.state, ktResult::kStateComplete);

    // A value read from a file wins over the engine's.
    ktDistanceConstraint stored(edge, p, q, ktValuePtr(std::wstring(L"d")));
    EXPECT_EQ(stored.GetValueText(), L"d");

    // Anything but an engine distance is refused: no object, no value.
    ktDistanceConstraint refused(p->GetEngineObject(), p, q, ktValuePtr());
    EXPECT_FALSE(refused.GetEngineObject());
    EXPECT_FALSE(refused.GetValue());
    EXPECT_EQ(refused.GetValueText(), L"");
}

TEST_F(DistanceItemsTest, DistanceBetweenParallelLinesIsNoValueConstraint) {
    const auto low = LineItem(0, 1, 0), high = LineItem(0, 1, -2);
    bool accepted = false;
    const HBGObject edge = figure_.engine.AddDistance(low->GetEngineObject(), high->GetEngineObject(),
                                                      SymScalar(HBReal(2)), accepted);
    ASSERT_TRUE(accepted);
    ktDistanceConstraint constraint(edge, low, high, ktValuePtr());
    EXPECT_TRUE(constraint.HasLineLikeEnds());
    EXPECT_FALSE(constraint.IsValueConstraint());
    EXPECT_EQ(constraint.GetConstraintKind(), ktConstraintKind::kValue);
}

// Counts the visits it receives.
class CountingVisitor : public ktItemVisitor {
public:
    void Visit(ktItem& /*item*/, const ktItemWeakRef& /*self*/) override { ++visits; }
    int visits = 0;
};

TEST_F(DistanceItemsTest, EachRoleHasItsVisitAndTheSystemVariableNone) {
    const auto p = PointItem(0, 0), q = PointItem(3, 4);
    const auto annotation = std::make_shared<ktDistanceAnnotation>(p, q, MUIRef());
    const auto measure = Measure(p, q, ktItemSymbolicResult::kRealMode);
    const auto variable = std::make_shared<ktSystemVariableDistance>(p, q, SymScalar(L"d", HBReal(5)));
    CountingVisitor visitor;
    annotation->Accept(visitor, annotation);
    measure->Accept(visitor, measure);
    variable->Accept(visitor, variable);
    EXPECT_EQ(visitor.visits, 2);
    EXPECT_EQ(variable->GetDisplayKind(), 24);
    ktResult result;
    variable->GetCurrentResult(result);
    EXPECT_EQ(result.GetValue().GetExpression().ToText(15), L"d");
}

// Records which visit an item arrives at.
class KindVisitor : public ktItemVisitor {
public:
    void Visit(ktItem& /*item*/, const ktItemWeakRef& /*self*/) override { visit = "item"; }
    void VisitLineSegment(ktLineSegment& /*item*/, const ktItemWeakRef& /*self*/) override { visit = "segment"; }
    void VisitPointProportional(ktPointProportional& /*item*/, const ktItemWeakRef& /*self*/) override {
        visit = "point proportional";
    }
    std::string visit;
};

// The labels the select mode shows for the variables the solver introduced: the distance,
// radius, coordinate and direction labels accept no visitor and answer their variables as
// complete results; the line a direction is drawn on and the proportional point are seen
// as their bases. All of them take the system-variable display kind.
TEST_F(DistanceItemsTest, TheSystemVariableItemsOfEveryKind) {
    const auto p = PointItem(0, 0), q = PointItem(3, 4);
    const HBGObject circleObject = figure_.engine.AddCircle(p->GetEngineObject(), q->GetEngineObject(), false);
    const auto circle = std::make_shared<ktCircle>(circleObject);
    const auto line = std::make_shared<ktSystemVariableLine>(figure_.Segment(p->GetEngineObject(), q->GetEngineObject()));
    const SymScalar d(L"d", HBReal(5));
    const SymScalar r(L"r", HBReal(5));
    const SymScalar u(L"u", HBReal(1));
    const SymScalar v(L"v", HBReal(2));
    const SymScalar theta(L"theta", HBReal(0.5));
    const SymScalar s(L"s", HBReal(0.25));
    const struct {
        const char* name;
        ktItemPtr item;
        const char* visit;
        int category;
        const wchar_t* result;
    } cases[] = {
        {"distance", std::make_shared<ktSystemVariableDistance>(p, q, d), "", 99, L"d"},
        {"radius", std::make_shared<ktSystemVariableCircleRadius>(circle, r), "", 99, L"r"},
        {"coordinate", std::make_shared<ktSystemVariableCoordinate>(p, SymVector(u, v, false)), "", 99, L"(u,v)"},
        {"direction", std::make_shared<ktSystemVariableDirection>(line, theta), "", 99, L"theta"},
        {"line", line, "segment", 6, nullptr},
        {"point proportional",
         std::make_shared<ktSystemVariablePointProportional>(HBGObject(), line, p->GetEngineObject(),
                                                             line->GetEngineObject(), ktValuePtr(SymExpression(s))),
         "point proportional", 7, L"s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KindVisitor visitor;
        c.item->Accept(visitor, c.item);
        EXPECT_EQ(visitor.visit, c.visit);
        EXPECT_EQ(c.item->GetDisplayKind(), kSystemVariableDisplayKind);
        EXPECT_EQ(c.item->GetCategory(), c.category);
        if (c.result == nullptr) continue;
        ktResult result;
        if (auto* distance = dynamic_cast<ktDistance*>(c.item.get())) distance->GetCurrentResult(result);
        if (auto* radius = dynamic_cast<ktCircleRadius*>(c.item.get())) radius->GetCurrentResult(result);
        if (auto* coordinate = dynamic_cast<ktCoordinate*>(c.item.get())) coordinate->GetCurrentResult(result);
        if (auto* direction = dynamic_cast<ktDirection*>(c.item.get())) direction->GetCurrentResult(result);
        if (auto* proportional = dynamic_cast<ktPointProportional*>(c.item.get()))
            result = proportional->ComputeSymbolicResult();
        EXPECT_EQ(result.state, ktResult::kStateComplete);
        EXPECT_EQ(result.GetValue().GetExpression().ToText(15), c.result);
    }
}

}  // namespace test_distance_items
}  // namespace qb

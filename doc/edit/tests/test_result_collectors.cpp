// The document's censuses: its named results per collection mode, the items that carry
// annotations, the document variables an expression uses, and the small operations next
// to them (drawing order, the created-items list).

#include "doc/edit/tests/main_road_test_support.h"
#include "doc/items/congruence.h"
#include "doc/items/values/distance.h"
#include "doc/items/values/equation.h"
#include "doc/model/doc_result_collectors.h"
#include "doc/model/results/tests/results_test_support.h"
#include "doc/model/tests/doc_test_support.h"
#include "engine/constraint/constraint_engine.h"

#include <wx/app.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace qb {
namespace test_result_collectors {

// Fixture with one empty document per test. Tests add items through the helpers, then run a census
// of the document and compare the names it filed.
class ResultCollectors : public ::testing::Test {
  protected:
    results_test_support::ResultsEnvironment environment;

    void SetUp() override { document.SetDocIO(std::make_shared<main_road_test::MainRoadFormat>()); }
    // The collecting flag belongs to ktDoc as a class, not to one document, so it would carry over
    // into the next test. Resetting it here also covers a test that stops early at a failed
    // ASSERT. TearDown runs before the members are destroyed, so the document still exists at this
    // point.
    void TearDown() override {
        ktDoc::SetCollectingCreatedItems(false);
        DestroyDefaultDisplayProperties();
    }

    ktItemWeakRef Point(double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); }
    // The mode is one of the ktItemSymbolicResult constants and decides whether the measure needs
    // a symbolic evaluation or just a number. The returned reference can be expired, which is why
    // callers assert on it before using it.
    ktItemWeakRef Distance(const ktItemWeakRef& a, const ktItemWeakRef& b, int mode) {
        return document.AddDistanceMeasure(a, b, mode, nullptr, nullptr, false);
    }
    // Reads the name from the item's own result, which is the key under which the censuses file
    // it. The weak reference is locked without a check, so the item must still be alive.
    static std::wstring NameOf(const ktItemWeakRef& item) {
        ktResult result;
        item.lock()->GetResult(result, 0);
        return result.name.GetText();
    }
    // Reduces a census to its keys, so that one comparison catches both a missing name and one too
    // many.
    static std::set<std::wstring> Names(const ktResultMap& map) {
        std::set<std::wstring> names;
        for (const auto& entry : map) names.insert(entry.first);
        return names;
    }
    // Starts the symbolic evaluations, as a redraw does, and delivers them when done.
    void Evaluate() {
        // The order matters: the wait must come before the events are drained, or an evaluation
        // that ends later would post its event after the loop has finished. The drain is a loop
        // because handling one event may queue another.
        document.Recompute(false);
        EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
        while (wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
    }

    // Declared after the environment, so it is built after it and destroyed before it; the
    // document never outlives the environment.
    ktDoc document;
};

// A symbolic and a numeric distance, and the equation of a segment's line: which of them
// each census files, and the number the real census files for the symbolic one.
TEST_F(ResultCollectors, EachModeFilesItsKindsOfResults) {
    const ktItemWeakRef a = Point(0, 0);
    // With a at the origin this gives a 3-4-5 triangle, so the distance from a to b is exactly 5,
    // the number expected from the real census below.
    const ktItemWeakRef b = Point(3, 4);
    const ktItemWeakRef c = Point(6, 0);
    const ktItemWeakRef segment = document.AddLineSegment(a, c);
    const ktItemWeakRef symbolic = Distance(a, b, ktItemSymbolicResult::kSymbolicMode);
    const ktItemWeakRef numeric = Distance(b, c, ktItemSymbolicResult::kRealMode);
    const ktItemWeakRef equation =
        document.AddEquationMeasure(segment, 0, ktItemSymbolicResult::kRealMode, nullptr, nullptr, 0, false);
    ASSERT_FALSE(symbolic.expired());
    ASSERT_FALSE(numeric.expired());
    ASSERT_FALSE(equation.expired());
    const ktItemWeakRef coordinate =
        document.AddCoordinateMeasure(c, ktItemSymbolicResult::kRealMode, nullptr, nullptr, false);
    ASSERT_FALSE(coordinate.expired());
    // The names are read before any evaluation has run, so a pending symbolic measure must already
    // have its name.
    const std::wstring d1 = NameOf(symbolic);
    const std::wstring d2 = NameOf(numeric);
    const std::wstring e = NameOf(equation);
    const std::wstring xy = NameOf(coordinate);
    ASSERT_FALSE(d1.empty());
    ASSERT_FALSE(d2.empty());
    ASSERT_FALSE(e.empty());

    ktResultMap measures;
    ktResultMap expressions;
    document.GetMeasurementsAndExpressions(measures, expressions);
    // The symbolic distance is expected here although it is not evaluated yet: this census does
    // not ask whether a result is complete.
    EXPECT_EQ(Names(measures), (std::set<std::wstring>{d1, d2, e, xy}));
    EXPECT_TRUE(expressions.empty());

    // The same two maps go into each census. They still hold four names from the call before, so
    // this comparison also shows that a census replaces the old contents instead of adding to
    // them. The equation and the coordinates drop out because neither is a single number.
    document.GetScalarMeasurementsAndExpressions(measures, expressions);
    EXPECT_EQ(Names(measures), (std::set<std::wstring>{d1, d2}));

    // The symbolic evaluation has not run yet: only what is complete is filed.
    document.GetCompleteMeasurementsAndExpressions(measures, expressions);
    EXPECT_EQ(measures.count(d1), 0u);
    EXPECT_EQ(measures.count(d2), 1u);
    Evaluate();
    document.GetCompleteMeasurementsAndExpressions(measures, expressions);
    // Once the evaluation is delivered, the complete census files the same four names as the
    // unrestricted one.
    EXPECT_EQ(Names(measures), (std::set<std::wstring>{d1, d2, e, xy}));

    // The real census takes the measured number and leaves the item symbolic.
    document.GetRealScalarMeasurementsAndExpressions(measures, expressions);
    ASSERT_EQ(measures.count(d1), 1u);
    // The map holds its own result for d1, whose expression must be a plain constant: sqrt(3*3 +
    // 4*4) = 5.
    const SymScalar real = measures.at(d1).value.GetExpression(ktValueObject::kRadianForm).AsScalar();
    ASSERT_TRUE(real->IsConstant());
    EXPECT_DOUBLE_EQ(real->NumericValue().GetValue(), 5.0);
    // Taking the number must not switch the item itself to real mode, nor replace the result that
    // the evaluation delivered.
    EXPECT_EQ(symbolic.lock()->GetValueMode(), ktItemSymbolicResult::kSymbolicMode);
    ktResult after;
    symbolic.lock()->GetResult(after, 0);
    EXPECT_EQ(after.state, ktResult::kStateComplete);
    EXPECT_GE(after.index, 0);  // the evaluation's own result, not the measured number
}

// The typed-value check sees the output names the census collects.
TEST_F(ResultCollectors, AConstraintValueMayNotUseAMeasuredName) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 4);
    const ktItemWeakRef measure = Distance(a, b, ktItemSymbolicResult::kRealMode);
    SymScalar usesName;
    // The text is built from the name the measure really got, so the test does not depend on how
    // names are handed out.
    ASSERT_TRUE(ktDoc::ParseExpression(wxString(NameOf(measure)) + wxS("+1"), usesName, 1));
    EXPECT_TRUE(document.UsesResultNames(SymExpression(usesName)));
    SymScalar other;
    ASSERT_TRUE(ktDoc::ParseExpression(wxS("q+1"), other, 1));
    // No item of this document has an output called q, so the same form of expression passes when
    // the name is free.
    EXPECT_FALSE(document.UsesResultNames(SymExpression(other)));
}

TEST_F(ResultCollectors, AnnotatedItemsAreFiledPerAnnotationKind) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(4, 0);
    const ktItemWeakRef c = Point(0, 3);
    const ktItemWeakRef ab = document.AddLineSegment(a, b);
    const ktItemWeakRef bc = document.AddLineSegment(b, c);
    // A distance annotation hangs on two points, so both a and c must be filed as parents, while
    // the congruence and direction annotations each have one segment.
    ASSERT_FALSE(document.AddDistanceAnnotation(a, c, MUIRef()).expired());
    ASSERT_FALSE(document.AddCongruenceAnnotation(ab).expired());
    ASSERT_FALSE(document.AddDirectionAnnotation(bc, true, MUIRef()).expired());

    ktDoc::GetAnnotationParentsVisitor parents;
    document.VisitItems(parents);
    EXPECT_EQ(parents.distance.size(), 2u);
    // Taken with the size check, this leaves no room for another parent: two entries, and a and c
    // account for both.
    EXPECT_EQ(parents.distance.count(a) + parents.distance.count(c), 2u);
    EXPECT_TRUE(parents.HasCongruenceAnnotation(ab));
    // The segment bc carries an annotation too, but of another kind; it must not be mistaken for a
    // congruent one.
    EXPECT_FALSE(parents.HasCongruenceAnnotation(bc));
    EXPECT_FALSE(parents.HasParallelAnnotation(ab));
    EXPECT_TRUE(parents.angle.empty());
    EXPECT_EQ(parents.direction.count(bc), 1u);
}

// Only the document's own variables are named, each once, with their records.
TEST_F(ResultCollectors, AnExpressionNamesTheDocumentVariablesItUses) {
    // The variables go straight into the container, each under a key equal to its own name. Each
    // covers a case: t is used twice, s is locked, and w is never used.
    auto& variables = document.GetVariables().GetVariables();
    variables.emplace(L"t", ktVariable(HBName(L"t"), SymScalar(HBReal(2.0)), false));
    variables.emplace(L"s", ktVariable(HBName(L"s"), SymScalar(HBReal(1.0)), true));
    variables.emplace(L"w", ktVariable(HBName(L"w"), SymScalar(HBReal(7.0)), false));

    ktVariableContainer::VariableMap used;
    document.GetVariablesOfExpression(wxS("t*t + s + u"), used);
    // Of t*t + s + u two names remain: t counts once, u is no variable of the document, and w does
    // not occur in the expression.
    ASSERT_EQ(used.size(), 2u);
    EXPECT_EQ(used.count(L"t"), 1u);
    EXPECT_TRUE(used.at(L"s").IsLocked());

    // The text cannot be parsed. The map still holds t and s from the call before, so it has to be
    // emptied on failure as well, or the caller would read stale variables.
    document.GetVariablesOfExpression(wxS("t +* )"), used);
    EXPECT_TRUE(used.empty());
}

TEST_F(ResultCollectors, AnItemMovesInTheDrawingOrderAsOftenAsAsked) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(1, 0);
    const ktItemWeakRef c = Point(2, 0);
    // Index of an item in the drawing order, counted from 0, or -1 if it is not in the list. It is
    // looked up afresh each time because a move shifts the other items as well.
    const auto position = [&](const ktItemWeakRef& item) {
        int index = 0;
        for (const auto& drawn : document.GetItemSet()->DrawOrder().Items()) {
            if (drawn == item.lock()) return index;
            ++index;
        }
        return -1;
    };
    const int first = position(a);
    ASSERT_LT(first, position(b));
    ASSERT_LT(position(b), position(c));
    // Forward twice passes b and c (and their labels, if drawn after them).
    document.MoveInDrawOrder(a, 1, 2);
    // Mode 1 moves by as many places as the last argument says: starting from index 0, two steps
    // end at index 2.
    EXPECT_EQ(position(a), first + 2);
    // Modes 2 and 0 go all the way to one end whatever the distance: here a single step takes a
    // from first + 2 to index 0, and the next call takes it from there to the last index.
    document.MoveInDrawOrder(a, 2, 1);
    EXPECT_EQ(position(a), 0);
    document.MoveInDrawOrder(a, 0, 1);
    EXPECT_EQ(position(a), static_cast<int>(document.GetItemSet()->DrawOrder().Items().size()) - 1);
}

TEST_F(ResultCollectors, ClearingTheCreatedItemsKeepsCollecting) {
    ktDoc::SetCollectingCreatedItems(true);
    const ktItemWeakRef centre = Point(0, 0);
    const ktItemWeakRef first = Point(2, 0);
    bool accepted = false;
    // The n-gon is made through the engine and not through the document's own method, so what gets
    // collected are the items the document creates in answer to the engine.
    document.GetEngine()->AddNgon(document.GetEngineObject(centre), document.GetEngineObject(first), SymScalar(4),
                                  accepted);
    ASSERT_TRUE(accepted);
    // Without this check the empty list after the clearing would prove nothing, since it might
    // never have been filled.
    ASSERT_FALSE(ktDoc::GetCreatedItems().empty());
    ktDoc::ClearCollectedObjects();
    EXPECT_TRUE(ktDoc::GetCreatedItems().empty());
    // Clearing drops the list only; collecting stays on until it is switched off explicitly, as
    // TearDown does.
    EXPECT_TRUE(ktDoc::IsCollectingCreatedItems());
}

}  // namespace test_result_collectors
}  // namespace qb

// Formula boxes in a real document: expressions that inline the measurements they name
// (exactly, or as numbers when a named result is used numerically), document variables,
// self-references and rings of references that must end, the circular marks, the order in
// which the document updates expressions, renaming a measurement under its users, the
// box's place on the screen, and the equivalence of boxes.

#include "doc/edit/tests/main_road_test_support.h"
#include "doc/items/boxes/expression.h"
#include "doc/items/boxes/expression_dependencies.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/notation/layout/mui_string.h"

#include <wx/app.h>

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qb {
namespace test_expression_items {

MUIRef Typed(const wchar_t* text) { return MUIRef(new MUIString(text)); }

// Waits for the item's evaluation and delivers it to the document.
void Complete(ktItemSymbolicResult& item) {
    results_test_support::WaitForEnd(item.GetEvaluation());
    EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
    while (wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
}

double NumberOf(const ktValuePtr& value) {
    SymScalar scalar = value.GetExpression().AsScalar();
    scalar.Reevaluate();
    return scalar.Value().GetValue();
}

std::wstring TextOf(const ktValuePtr& value) { return value.GetExpression().ToText(15); }

class ExpressionItems : public ::testing::Test {
protected:
    results_test_support::ResultsEnvironment environment;

    void SetUp() override { document.SetDocIO(std::make_shared<main_road_test::MainRoadFormat>()); }
    void TearDown() override {
        document.StopAllEvaluations();
        DestroyDefaultDisplayProperties();
    }

    ktItemWeakRef Point(double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); }

    // The distance of (0, 0) and (3, 4), measured symbolically and named.
    ktItemLock<ktDistanceMeasure> Distance(const wchar_t* name) {
        const ktItemWeakRef measure = document.AddDistanceMeasure(Point(0, 0), Point(3, 4), 0, nullptr, nullptr, false);
        EXPECT_TRUE(document.RenameResult(measure, wxString(name)));
        return ktItemLock<ktDistanceMeasure>(measure);
    }

    ktItemLock<ktExpression> Expression(const wchar_t* text, const wchar_t* name = nullptr, double x = 0, double y = 0) {
        ktItemLock<ktExpression> expression(
            document.AddExpression(s_point(HBReal(x), HBReal(y)), Typed(text), 0, nullptr, nullptr, 0));
        EXPECT_TRUE(expression);
        if (expression && name != nullptr) {
            EXPECT_TRUE(expression->GetResultGenerator().SetOutputName(HBName(std::wstring(name))));
        }
        return expression;
    }

    // Evaluates the expression again now (as after an edit) and waits for its value.
    ktResult Evaluated(ktExpression& expression) {
        expression.SetPending();
        const std::unique_ptr<ktExpressionContext> context = document.MakeExpressionContext();
        expression.Evaluate(context.get(), document.GetEngine());
        Complete(expression);
        ktResult result;
        expression.GetCurrentResult(result);
        return result;
    }

    ktDoc document;
};

TEST_F(ExpressionItems, TheLabelIsParsedAndShownAsTheProgramWritesIt) {
    ktItemLock<ktExpression> expression = Expression(L"2*x+x");
    EXPECT_EQ(TextOf(expression->GetDefinition()), expression->GetLabelText());
    EXPECT_FALSE(expression->GetSimplifiedExpression().IsEmpty());
    EXPECT_EQ(expression->GetKindName(), L"expression");
    EXPECT_EQ(expression->GetDisplayKind(), 5);

    // A text that does not parse leaves an empty formula that evaluates to nothing.
    ktItemLock<ktExpression> broken = Expression(L"2*+)");
    EXPECT_FALSE(broken->GetDefinition().HasExpression());
    EXPECT_EQ(broken->GetLabelText(), L"");
    document.UpdateSymbolicResults(true);
    ktResult result;
    broken->GetCurrentResult(result);
    EXPECT_FALSE(result.GetValue().HasExpression());
}

TEST_F(ExpressionItems, ANamedMeasurementIsInlinedExactlyOrAsItsNumber) {
    ktItemLock<ktDistanceMeasure> d = Distance(L"d");
    ktItemLock<ktExpression> expression = Expression(L"d+1");

    // Symbolic use: the measurement's exact source stands in place of its name.
    ktResult exact = Evaluated(*expression);
    ASSERT_EQ(exact.state, ktResult::kStateComplete);
    EXPECT_FALSE(expression->UsesNumericValues());
    ktResult measured;
    d->GetCurrentResult(measured);
    const std::wstring source = TextOf(measured.GetSource());
    ASSERT_FALSE(source.empty());
    EXPECT_NE(source, L"d");
    EXPECT_NE(TextOf(exact.GetValue()).find(source), std::wstring::npos) << TextOf(exact.GetValue());
    EXPECT_NEAR(NumberOf(exact.GetValue()), 6.0, 1e-9);
    EXPECT_TRUE(expression->AreDependenciesKnown());
    EXPECT_EQ(expression->GetDependencies().count(L"d"), 1u);

    // The measurement used numerically: the number, and the expression follows the figure.
    ktResultOptions options;
    d->GetOutputName(options);
    options.SymbolicMode = false;
    d->SetOutputName(options);
    const ktResult numeric = Evaluated(*expression);
    EXPECT_TRUE(expression->UsesNumericValues());
    EXPECT_EQ(TextOf(numeric.GetValue()), L"6");
    EXPECT_TRUE(expression->NeedsResultUpdate());
}

TEST_F(ExpressionItems, ADocumentVariableStaysASymbolUnlessTheExpressionIsNumeric) {
    document.GetVariables().GetVariables()[L"k"] = ktVariable(HBName(std::wstring(L"k")), SymScalar(HBReal(3.0)), false);
    ktItemLock<ktExpression> symbolic = Expression(L"k+1");
    const ktResult kept = Evaluated(*symbolic);
    EXPECT_NE(TextOf(kept.GetValue()).find(L'k'), std::wstring::npos) << TextOf(kept.GetValue());

    ktItemLock<ktDistanceMeasure> d = Distance(L"d");
    ktResultOptions options;
    d->GetOutputName(options);
    options.SymbolicMode = false;
    d->SetOutputName(options);
    ktItemLock<ktExpression> numeric = Expression(L"k*d");
    const ktResult replaced = Evaluated(*numeric);
    EXPECT_EQ(TextOf(replaced.GetValue()), L"15");
}

TEST_F(ExpressionItems, ASelfReferenceKeepsTheOldValueAndShowsCircularReference) {
    ktItemLock<ktExpression> expression = Expression(L"e+1", L"e");
    expression->SetPending();
    const std::unique_ptr<ktExpressionContext> context = document.MakeExpressionContext();
    EXPECT_FALSE(expression->Evaluate(context.get(), document.GetEngine()));
    EXPECT_FALSE(expression->AreDependenciesKnown());

    document.MarkCircularExpressions();
    EXPECT_TRUE(expression->IsCircular());
    ktResult shown;
    expression->GetCurrentResult(shown);
    EXPECT_EQ(shown.text, L"Circular Reference");
}

TEST_F(ExpressionItems, ARingOfStoredValuesEndsInsteadOfSubstitutingForEver) {
    // a and b hold values (as read from a file) that name each other; c = a would inline
    // a, then b, then a again without end.
    const ktValuePtr aValue(std::wstring(L"b+1"));
    const ktValuePtr bValue(std::wstring(L"a*2"));
    ktItemLock<ktExpression> a(document.AddExpression(s_point(), Typed(L"b+1"), 0, &aValue, nullptr, 0));
    ktItemLock<ktExpression> b(document.AddExpression(s_point(), Typed(L"a*2"), 0, &bValue, nullptr, 0));
    ASSERT_TRUE(a->GetResultGenerator().SetOutputName(HBName(std::wstring(L"a"))));
    ASSERT_TRUE(b->GetResultGenerator().SetOutputName(HBName(std::wstring(L"b"))));
    ktItemLock<ktExpression> c = Expression(L"a", L"c");
    c->SetPending();
    const std::unique_ptr<ktExpressionContext> context = document.MakeExpressionContext();
    EXPECT_FALSE(c->Evaluate(context.get(), document.GetEngine()));
    EXPECT_FALSE(c->AreDependenciesKnown());
}

TEST_F(ExpressionItems, CyclesMarkEveryExpressionOnOrBehindThem) {
    document.GetVariables().GetVariables()[L"x"] = ktVariable(HBName(std::wstring(L"x")), SymScalar(HBReal(1.0)), false);
    ktItemLock<ktExpression> a = Expression(L"b+1", L"a");
    ktItemLock<ktExpression> b = Expression(L"a*2", L"b");
    ktItemLock<ktExpression> c = Expression(L"a-1", L"c");
    ktItemLock<ktExpression> d = Expression(L"2*x", L"d");
    ktItemLock<ktExpression> e = Expression(L"q+1", L"e");
    document.MarkCircularExpressions();
    EXPECT_TRUE(a->IsCircular());
    EXPECT_TRUE(b->IsCircular());
    EXPECT_TRUE(c->IsCircular());
    EXPECT_FALSE(d->IsCircular());
    EXPECT_FALSE(e->IsCircular());

    // Editing b out of the cycle clears the marks at the next update.
    b->SetExpression(ktValuePtr(std::wstring(L"5")));
    document.UpdateSymbolicResults(false);
    EXPECT_FALSE(a->IsCircular());
    EXPECT_FALSE(c->IsCircular());
}

TEST_F(ExpressionItems, TheUpdateOrderPutsEveryExpressionAfterThoseItUses) {
    // a uses b, b uses c: c must be evaluated first, or a inlines a stale b.
    ktItemLock<ktExpression> a = Expression(L"b+1", L"a");
    ktItemLock<ktExpression> b = Expression(L"c*2", L"b");
    ktItemLock<ktExpression> c = Expression(L"q+3", L"c");
    ktItemLock<ktExpression> alone = Expression(L"7", L"s");

    struct Case {
        const char* what;
        std::vector<const ktExpression*> expected;
    };
    const auto order = [&] {
        const std::unique_ptr<ktExpressionContext> context = document.MakeExpressionContext();
        ktExpression::DependencyGraph graph;
        graph.Build(context.get());
        std::vector<ktItemWeakRef> out;
        graph.GetEvaluationOrder(out);
        std::vector<const ktExpression*> items;
        for (const ktItemWeakRef& item : out) items.push_back(dynamic_cast<const ktExpression*>(item.lock().get()));
        return items;
    };
    // q is a free symbol: an empty entry between c and b; the expression without variables
    // is in no edge and not in the order.
    const std::vector<const ktExpression*> chain = order();
    EXPECT_EQ(chain, (std::vector<const ktExpression*>{nullptr, c.Get(), b.Get(), a.Get()}));

    // A cycle: every expression by output name.
    c->SetExpression(ktValuePtr(std::wstring(L"a-1")));
    EXPECT_EQ(order(), (std::vector<const ktExpression*>{a.Get(), b.Get(), c.Get(), alone.Get()}));

    // Without expressions nothing is ordered.
    ktDoc empty;
    const std::unique_ptr<ktExpressionContext> context = empty.MakeExpressionContext();
    ktExpression::DependencyGraph graph;
    graph.Build(context.get());
    std::vector<ktItemWeakRef> none;
    graph.GetEvaluationOrder(none);
    EXPECT_TRUE(none.empty());
}

TEST_F(ExpressionItems, AnEditedChainIsUpdatedFromItsEnd) {
    ktItemLock<ktExpression> a = Expression(L"b+1", L"a");
    ktItemLock<ktExpression> b = Expression(L"c*2", L"b");
    ktItemLock<ktExpression> c = Expression(L"3", L"c");
    document.UpdateExpressionsInOrder(true);
    for (ktExpression* expression : {c.Get(), b.Get(), a.Get()}) Complete(*expression);
    ktResult result;
    a->GetCurrentResult(result);
    EXPECT_EQ(TextOf(result.GetValue()), L"7");

    // c edited: one ordered update brings a to the new value at once (a, evaluated
    // before b, would inline b's old value and show 7).
    c->SetExpression(ktValuePtr(std::wstring(L"10")));
    EXPECT_TRUE(document.UpdateExpressionsInOrder(true));
    for (ktExpression* expression : {c.Get(), b.Get(), a.Get()}) Complete(*expression);
    a->GetCurrentResult(result);
    EXPECT_EQ(TextOf(result.GetValue()), L"21");
}

TEST_F(ExpressionItems, DependsOnFollowsOtherExpressionsAndEndsOnACycle) {
    // Each evaluated while the expressions it uses had no value yet, so each knows only
    // its direct names: a uses b, b uses c, c uses z.
    document.SetSymbolicHold(true);
    ktItemLock<ktExpression> a = Expression(L"b+1", L"a");
    ktItemLock<ktExpression> b = Expression(L"c*2", L"b");
    ktItemLock<ktExpression> c = Expression(L"z+3", L"c");
    for (ktExpression* expression : {a.Get(), b.Get(), c.Get()}) Evaluated(*expression);
    const std::unique_ptr<ktExpressionContext> context = document.MakeExpressionContext();
    EXPECT_TRUE(a->DependsOn(nullptr, L"b"));
    EXPECT_FALSE(a->DependsOn(nullptr, L"z"));
    EXPECT_TRUE(a->DependsOn(context.get(), L"z"));
    EXPECT_FALSE(a->DependsOn(context.get(), L"w"));
    EXPECT_FALSE(c->DependsOn(context.get(), L"a"));

    // d and e name each other (each evaluated while the other was left out of the results,
    // shown as its definition): the question ends.
    ktItemLock<ktExpression> d = Expression(L"e+1", L"d");
    ktItemLock<ktExpression> e = Expression(L"d+1", L"e");
    d->SetValueMode(ktExpression::kDefinitionMode);
    Evaluated(*e);
    d->SetValueMode(ktExpression::kEvaluatedMode);
    e->SetValueMode(ktExpression::kDefinitionMode);
    Evaluated(*d);
    e->SetValueMode(ktExpression::kEvaluatedMode);
    ASSERT_TRUE(d->AreDependenciesKnown() && e->AreDependenciesKnown());
    EXPECT_FALSE(d->DependsOn(context.get(), L"w"));
    EXPECT_TRUE(d->DependsOn(context.get(), L"d"));
    document.SetSymbolicHold(false);
}

TEST_F(ExpressionItems, RenamingAMeasurementRewritesTheExpressionsThatUseIt) {
    const ktItemWeakRef measure = document.AddDistanceMeasure(Point(0, 0), Point(3, 4), 0, nullptr, nullptr, false);
    ASSERT_TRUE(document.RenameResult(measure, wxS("d")));
    ktItemLock<ktExpression> user = Expression(L"d*2+sin(d)");
    ktItemLock<ktExpression> other = Expression(L"s+1");
    const std::wstring untouched = TextOf(other->GetDefinition());
    ASSERT_TRUE(document.RenameResult(measure, wxS("w")));
    // The variable is renamed in the tree; the function sin is not a name to rewrite.
    EXPECT_EQ(user->GetDefinition().GetExpression().ToText(15).find(L'd'), std::wstring::npos);
    EXPECT_NE(user->GetLabelText().find(L"sin"), std::wstring::npos);
    // The rewritten expression was evaluated again with the new name.
    EXPECT_TRUE(user->AreDependenciesKnown());
    EXPECT_EQ(user->GetDependencies().count(L"w"), 1u);
    EXPECT_EQ(TextOf(other->GetDefinition()), untouched);
}

TEST_F(ExpressionItems, BoxesInTheSameHundredthCellWithTheSameFormulaAreEquivalent) {
    struct Case {
        double x1, y1, x2, y2;
        const wchar_t* second;
        bool equivalent;
    };
    const Case cases[] = {
        {1.004, 2, 1.009, 2, L"a+1", true},
        {0.999, 2, 1.001, 2, L"a+1", false},
        {-0.004, 0, 0.004, 0, L"a+1", true},
        // The same place with another formula is another box, not a copy.
        {1.004, 2, 1.009, 2, L"a+2", false},
    };
    for (const Case& c : cases) {
        auto first = std::make_shared<ktExpressionAnnotation>(c.x1, c.y1, Typed(L"a+1"));
        auto second = std::make_shared<ktExpressionAnnotation>(c.x2, c.y2, Typed(c.second));
        EXPECT_EQ(first->IsEquivalentTo(second), c.equivalent) << c.x1 << " " << c.x2;
        EXPECT_FALSE(first->IsEquivalentTo(first));
    }
}

// Device coordinates are the world scaled by a zoom factor.
class ZoomMapping final : public ktBoxMapping {
public:
    explicit ZoomMapping(double zoom) : zoom_(zoom) {}
    s_point WorldToDevice(const s_point& p) const override { return s_point(p.x * HBReal(zoom_), p.y * HBReal(zoom_)); }
    s_point DeviceToWorld(const s_point& p) const override { return s_point(p.x / HBReal(zoom_), p.y / HBReal(zoom_)); }

private:
    double zoom_;
};

TEST_F(ExpressionItems, AnUnpinnedBoxKeepsItsScreenPlaceAPinnedOneItsFigurePlace) {
    ktExpressionAnnotation box(2.0, 3.0, Typed(L"a"));
    const ZoomMapping before(10.0);
    const ZoomMapping after(20.0);
    box.GetBoxPosition(&before);
    const s_point moved = box.GetBoxPosition(&after);
    EXPECT_DOUBLE_EQ(moved.x.GetValue(), 1.0);
    EXPECT_DOUBLE_EQ(moved.y.GetValue(), 1.5);

    ktExpressionAnnotation pinned(2.0, 3.0, Typed(L"a"));
    pinned.GetDisplayProperties().SetPinned(true);
    pinned.GetBoxPosition(&before);
    const s_point kept = pinned.GetBoxPosition(&after);
    EXPECT_DOUBLE_EQ(kept.x.GetValue(), 2.0);
    EXPECT_DOUBLE_EQ(kept.y.GetValue(), 3.0);

    // A drag moves the box in the figure and makes the next view place it afresh.
    box.ApplyViewDrag(s_vector(HBReal(1.0), HBReal(-1.0)), 1);
    EXPECT_FALSE(box.IsScreenPointValid());
    const s_point dragged = box.GetBoxPosition(&after);
    EXPECT_DOUBLE_EQ(dragged.x.GetValue(), 2.0);
    EXPECT_DOUBLE_EQ(dragged.y.GetValue(), 0.5);
}

TEST_F(ExpressionItems, EachAddIsOneStepThatUndoes) {
    const s_point at(HBReal(1.0), HBReal(2.0));
    const ktItemWeakRef expression = document.AddExpression(at, Typed(L"x^2"), 0, nullptr, nullptr, 0);
    ASSERT_TRUE(expression.lock());
    EXPECT_EQ(document.GetCommandProcessor()->GetNames().back(), wxS("Add Expression"));
    const ktItemWeakRef annotation = document.AddAnnotationExpression(at, Typed(L"y"));
    ASSERT_TRUE(annotation.lock());
    EXPECT_EQ(document.GetCommandProcessor()->GetNames().back(), wxS("Add Annotation Expression"));
    EXPECT_EQ(annotation.lock()->GetKindName(), L"annotation expression");
    EXPECT_EQ(annotation.lock()->GetDisplayKind(), 25);
}

}  // namespace test_expression_items
}  // namespace qb

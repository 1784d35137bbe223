// The curves asked for in a dialog, made through the view's commands against real
// documents with the real engine, the dialogs answered by the scripted runner: function
// graphs, polar and parametric curves, loci and traces, each one named step; a cancelled
// or refused dialog leaves nothing and records nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include <wx/app.h>

#include "doc/file/doc_file_io.h"
#include "doc/items/curves/cartesian_function.h"
#include "doc/items/curves/envelope.h"
#include "doc/items/curves/locus.h"
#include "doc/items/curves/parametric_curve.h"
#include "doc/items/curves/polar_function.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/line_items.h"
#include "doc/items/values/equation_constraint.h"
#include "doc/items/variables.h"
#include "doc/model/doc.h"
#include "doc/model/item_set.h"
#include "doc/model/results/result.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/notation/parser/algebra_parser.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_mode.h"

namespace qb {
namespace test_curve_generators {

// Creates and edits function graphs, loci and traces by sending menu events to the view, while a
// scripted runner stands in for the dialogs. A test selects the items a command needs, queues an
// answer on the runner and then chooses the command, in that order, because the command asks for
// its answer while it runs. What follows is read back from the document, as items, formulas and
// undo steps, and from the runner, which keeps the messages shown, the dialogs opened and the
// values they opened with. Formulas are compared by value at a chosen point where their text could
// differ.
SymScalar Parsed(const wchar_t* text) {
    AlgebraParser parser(true);
    return parser.Parse(text, true).AsScalar();
}

// The formula's value with the named variable at the value.
double ValueAt(const SymScalar& formula, const wchar_t* variable, double value) {
    // The symbol only names the variable to replace: the 0.0 it is built with plays no part, and
    // `value` is what goes in. For example t^2 with t at -0.5 gives 0.25.
    const SymScalar at = WithVariableValue(formula, SymScalar(std::wstring(variable), HBReal(0.0)), HBReal(value));
    return at->NumericValue().GetValue();
}

// Puts the scripted runner in place for the length of one test and gives it a fresh document with
// a view on it. Installing the runner is global, so the one found in place is kept and put back
// afterwards.
class CurveGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Done before any command can run, so that no real dialog opens and waits for a user.
        previous_ = ktDialogRunner::Install(runner);
        document.SetDocIO(std::make_shared<ktDocFileIO>());
        view.SetDocument(&document);
    }
    void TearDown() override {
        // Evaluations end and their events are handled while the view still has its document and
        // the scripted runner is still installed. Only then are both taken away.
        EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
        while (wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
        view.SetDocument(nullptr);
        ktDialogRunner::Install(previous_);
        DestroyDefaultDisplayProperties();
    }

    // The event is handled before this returns, so the result can be checked straight away. It
    // does not ask whether the command is enabled, which lets a test choose a disabled one on
    // purpose.
    void Choose(const char* command) {
        wxCommandEvent event(wxEVT_MENU, CommandId(command));
        view.ProcessEvent(event);
    }
    // An update event that no handler has given an enabled state counts as enabled, as wxWidgets
    // treats a menu item. GetEnabled means something only once that state has been set.
    bool Enabled(const char* command) {
        wxUpdateUIEvent update(CommandId(command));
        view.ProcessEvent(update);
        return !update.GetSetEnabled() || update.GetEnabled();
    }
    // Clears the old selection first, so passing an empty list leaves nothing selected.
    void Select(const ktItemWeakList& items) {
        document.DeselectAll();
        document.SelectItems(items, true, true);
        document.MarkSelectionOutOfDate();
    }
    std::size_t Entries() { return document.GetCommandProcessor()->GetCount(); }
    wxString LastEntry() { return document.GetCommandProcessor()->GetNames().back(); }
    std::size_t Items() { return document.GetItemSet()->Size(); }
    // Returns the matches in draw order, including items of classes derived from Item. The
    // pointers share ownership, so an item held here outlives its removal from the document; after
    // an undo the list has to be fetched again.
    template <class Item>
    std::vector<std::shared_ptr<Item>> All() {
        std::vector<std::shared_ptr<Item>> found;
        for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
            if (auto typed = std::dynamic_pointer_cast<Item>(item)) found.push_back(typed);
        return found;
    }
    // A point held at (t, t^2) by the figure's variable t, as a locus driver.
    ktItemWeakRef PointOnParabola() {
        // The starting place already fits the formulas: with t at 0.5, t^2 is 0.25.
        const ktItemWeakRef point = document.AddPoint(s_point(HBReal(0.5), HBReal(0.25)), HBReal(0.0));
        bool accepted = false;
        // The coordinates go straight to the engine and not through the document, so the document
        // has to be told to recompute afterwards.
        document.GetEngine()->AddCoordinates(document.GetEngineObject(point), Parsed(L"t"), Parsed(L"t^2"), accepted);
        EXPECT_TRUE(accepted);
        document.Recompute(false);
        // Makes t known as one of the figure's variables. The locus and trace dialogs accept only
        // such a variable, and the slider range is looked up there too.
        document.GetVariables().Refresh();
        return point;
    }

    results_test_support::ResultsEnvironment environment;
    // Shared with the installed runner, so answers queued through this pointer are the ones the
    // commands receive.
    std::shared_ptr<ktScriptedDialogRunner> runner = std::make_shared<ktScriptedDialogRunner>();
    ktDoc document;
    ktDrawView view;

private:
    std::shared_ptr<ktDialogRunner> previous_;
};

TEST_F(CurveGeneratorTest, AFunctionIsItsCurveAndItsEquationInOneStepThatUndoes) {
    // Entry kinds 0, 1 and 2 are Cartesian, polar and parametric. The blank range in the first row
    // leaves both domain ends at 0, and its lower-case x comes back as the curve's own X. In the
    // polar row the radius at angle 0 is 1 + cos(0) = 2, which puts the point at (2, 0).
    const struct {
        ktFunctionEntry entry;
        int kind;
        double start, end;
        const wchar_t* variable;
        double at;
        double x, y;  // the curve's point at the variable's value `at`
    } cases[] = {
        {{0, wxS("sin(x)/x"), wxS(""), wxS(""), wxS("")}, ktFunction::kCartesianKind, 0, 0, L"X", 0.5, 0.5,
         std::sin(0.5) / 0.5},
        {{0, wxS("X^2-1"), wxS(""), wxS("-3"), wxS("3")}, ktFunction::kCartesianKind, -3, 3, L"X", 2, 2, 3},
        {{1, wxS("1+cos(T)"), wxS(""), wxS("0"), wxS("6.28")}, ktFunction::kPolarKind, 0, 6.28, L"T", 0, 2, 0},
        {{2, wxS("cos(T)"), wxS("sin(2*T)"), wxS("-2"), wxS("2")}, ktFunction::kParametricKind, -2, 2, L"T", 1,
         std::cos(1.0), std::sin(2.0)},
    };
    // The document's first step also stores the empty figure: a point makes that step.
    ASSERT_FALSE(document.AddPoint(s_point(HBReal(5.0), HBReal(5.0)), HBReal(0.0)).expired());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry.first.ToStdString());
        const std::size_t entries = Entries();
        // The curves pile up in one document, so each row is measured against the count it started
        // from.
        const std::size_t functions = All<ktFunction>().size();
        runner->functionAnswers.push_back(c.entry);
        Choose("DRAW_FUNCTION");
        ASSERT_EQ(All<ktFunction>().size(), functions + 1);
        // Relies on a new curve coming last in draw order; the same holds for its equation further
        // down.
        const std::shared_ptr<ktFunction> curve = All<ktFunction>().back();
        EXPECT_EQ(curve->GetFunctionKind(), c.kind);
        EXPECT_EQ(curve->GetDomainStart().GetValue(), c.start);
        EXPECT_EQ(curve->GetDomainEnd().GetValue(), c.end);
        // The equation holds the curve to what was typed, in the curve's own variable.
        const auto equations = All<ktFunctionEquationConstraint>();
        ASSERT_EQ(equations.size(), functions + 1);
        SymScalar parameter;
        SymScalar x;
        SymScalar y;
        ASSERT_TRUE(curve->GetCurveExpressions(parameter, x, y));
        EXPECT_EQ(parameter.ToText(15), c.variable);
        // Both coordinates are checked at one value of the variable, which works for all three
        // kinds. For X^2-1 at 2 the point is (2, 3).
        EXPECT_NEAR(ValueAt(x, c.variable, c.at), c.x, 1e-9);
        EXPECT_NEAR(ValueAt(y, c.variable, c.at), c.y, 1e-9);
        // Its label shows the equation, complete.
        ktResult shown;
        equations.back()->GetResult(shown, 0);
        EXPECT_EQ(shown.state, ktResult::kStateComplete);
        EXPECT_TRUE(shown.GetValue().HasExpression());
        // The curve and its equation are two items but must share a single undo step.
        EXPECT_EQ(Entries(), entries + 1);
        EXPECT_EQ(LastEntry(), wxS("Add Function"));
        // The command must leave the view in select mode, not in a drawing mode waiting for
        // clicks.
        EXPECT_EQ(view.GetModeId(), ktDrawView::kSelectModeId);
    }
    // Undo takes the last curve and its equation together.
    const std::size_t items = Items();
    // Four functions were made, one step each, so a single undo must leave three curves and three
    // equations. One left without its partner would show up in these counts.
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(All<ktFunction>().size(), 3u);
    EXPECT_EQ(All<ktFunctionEquationConstraint>().size(), 3u);
    EXPECT_LT(Items(), items);
}

TEST_F(CurveGeneratorTest, ACancelledOrRefusedDialogMakesNothingAndRecordsNothing) {
    const ktItemWeakRef point = PointOnParabola();
    const ktItemWeakRef other = document.AddPoint(s_point(HBReal(2.0), HBReal(0.0)), HBReal(0.0));
    // The segment hangs on the point driven by t, so it moves as t changes and can be traced.
    const ktItemWeakRef segment = document.AddLineSegment(point, other);
    // A row is either cancelled, with no message, or answered with an entry that must be refused
    // with exactly the given text. Just one of `function` and `trace` matters, depending on the
    // command. The bad values sit close to valid ones: a step count of 201 is one above the limit,
    // and the stray '=' in "T=" is the second character.
    const struct {
        const char* command;
        ktItemWeakList selection;
        bool cancel;
        ktFunctionEntry function;
        ktTraceEntry trace;
        const char* message;
    } cases[] = {
        {"DRAW_FUNCTION", {}, true, {}, {}, nullptr},
        {"DRAW_FUNCTION", {}, false, {0, wxS("X^2"), wxS(""), wxS("3"), wxS("-3")}, {},
         "Start must be less than End."},
        {"DRAW_FUNCTION", {}, false, {2, wxS("T"), wxS("T="), wxS("0"), wxS("1")}, {},
         "The equation has '=' at character 2: type only the formula after it, such as X^2."},
        {"DRAW_LOCUS", {point}, true, {}, {}, nullptr},
        {"DRAW_LOCUS", {point}, false, {}, {wxS("s"), wxS("0"), wxS("1"), wxS("")},
         "Please choose one of the figure's variables as Parametric variable."},
        {"DRAW_LOCUS", {point}, false, {}, {wxS("t"), wxS("one"), wxS("2"), wxS("")},
         "Please enter a number, such as 0 or 2*pi, for Start."},
        {"DRAW_ENVELOPE", {segment}, true, {}, {}, nullptr},
        {"DRAW_ENVELOPE", {segment}, false, {}, {wxS("t"), wxS("0"), wxS("1"), wxS("201")},
         "Step count must be a whole number from 1 to 200."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.message ? c.message : " cancelled"));
        // Comes before the counts are taken, so nothing done by selecting can be mistaken for an
        // effect of the command.
        Select(c.selection);
        const std::size_t entries = Entries();
        const std::size_t items = Items();
        const std::size_t shown = runner->shown.size();
        // Each kind of dialog has its own queue of answers, and an empty optional stands for
        // Cancel. The names are compared as std::string because comparing the raw pointers would
        // not compare the text.
        if (std::string(c.command) == "DRAW_FUNCTION")
            runner->functionAnswers.push_back(c.cancel ? std::nullopt : std::optional<ktFunctionEntry>(c.function));
        else if (std::string(c.command) == "DRAW_LOCUS")
            runner->locusAnswers.push_back(c.cancel ? std::nullopt : std::optional<ktTraceEntry>(c.trace));
        else
            runner->envelopeAnswers.push_back(c.cancel ? std::nullopt : std::optional<ktTraceEntry>(c.trace));
        // Without this, a command that was simply off would also change nothing, and the row would
        // pass without testing the dialog.
        ASSERT_TRUE(Enabled(c.command));
        Choose(c.command);
        EXPECT_EQ(Entries(), entries);
        EXPECT_EQ(Items(), items);
        if (c.message) {
            // The list of messages grows over the whole test, so one new message is counted from
            // where this row began.
            ASSERT_EQ(runner->shown.size(), shown + 1);
            EXPECT_EQ(runner->shown.back().message, wxString::FromUTF8(c.message));
        } else {
            EXPECT_EQ(runner->shown.size(), shown);
        }
    }
    // One dialog for each row: a refused entry shows its message and ends the command, without
    // asking again.
    EXPECT_EQ(runner->functionDialogs, 3);
    EXPECT_EQ(runner->locusDialogs, 3);
    EXPECT_EQ(runner->envelopeDialogs, 2);
}

TEST_F(CurveGeneratorTest, TheLocusOfADrivenPointFollowsItsFormulaAndTheSliderTakesTheRange) {
    const ktItemWeakRef point = PointOnParabola();
    // Nothing selected: the command is off and no dialog opens.
    Select({});
    EXPECT_FALSE(Enabled("DRAW_LOCUS"));
    // Choose does not look at the enabled state, so the command itself has to turn down the empty
    // selection before it opens a dialog.
    Choose("DRAW_LOCUS");
    EXPECT_EQ(runner->locusDialogs, 0);

    Select({point});
    ASSERT_TRUE(Enabled("DRAW_LOCUS"));
    const std::size_t entries = Entries();
    // The step count is left blank: a locus is a continuous curve over the range, and only a trace
    // takes steps.
    runner->locusAnswers.push_back(ktTraceEntry{wxS("t"), wxS("-2"), wxS("2"), wxS("")});
    Choose("DRAW_LOCUS");
    ASSERT_EQ(All<ktLocus>().size(), 1u);
    EXPECT_EQ(Entries(), entries + 1);
    EXPECT_EQ(LastEntry(), wxS("Add Locus"));
    const std::shared_ptr<ktLocus> locus = All<ktLocus>().front();
    ASSERT_TRUE(locus->IsParametricValid());
    // The samples include both ends of the range and a negative value inside it. At t = -0.5 the
    // locus must give (-0.5, 0.25), as the driven point does.
    for (const double t : {-2.0, -0.5, 1.0, 2.0}) {
        SCOPED_TRACE(t);
        EXPECT_NEAR(ValueAt(locus->GetXParametric(), L"t", t), t, 1e-9);
        EXPECT_NEAR(ValueAt(locus->GetYParametric(), L"t", t), t * t, 1e-9);
    }
    ktVariable slider;
    // The variable is copied into `slider`, so it is read after the command has run. Its limits
    // must now be those typed for the locus.
    ASSERT_TRUE(document.GetVariables().GetVariable(L"t", slider));
    EXPECT_EQ(slider.GetMinimum().GetValue(), -2.0);
    EXPECT_EQ(slider.GetMaximum().GetValue(), 2.0);
}

TEST_F(CurveGeneratorTest, ATraceRunsTheSelectedItemsOverTheRangeInItsSteps) {
    const ktItemWeakRef point = PointOnParabola();
    const ktItemWeakRef other = document.AddPoint(s_point(HBReal(2.0), HBReal(0.0)), HBReal(0.0));
    const ktItemWeakRef segment = document.AddLineSegment(point, other);
    Select({});
    // As with the locus, nothing selected means nothing to trace.
    EXPECT_FALSE(Enabled("DRAW_ENVELOPE"));
    Select({segment});
    ASSERT_TRUE(Enabled("DRAW_ENVELOPE"));
    const std::size_t entries = Entries();
    // The fields accept formulas and not just plain numbers: "2*10" must arrive as 20 steps.
    runner->envelopeAnswers.push_back(ktTraceEntry{wxS("t"), wxS("-1"), wxS("1.5"), wxS("2*10")});
    Choose("DRAW_ENVELOPE");
    ASSERT_EQ(All<ktEnvelope>().size(), 1u);
    EXPECT_EQ(Entries(), entries + 1);
    EXPECT_EQ(LastEntry(), wxS("Add Trace"));
    // Held as a copy, so it does not depend on the temporary list it was read through.
    const ktEnvelope::Range range = All<ktEnvelope>().front()->GetRange();
    EXPECT_EQ(range.parameter.ToText(15), L"t");
    EXPECT_EQ(range.start.GetValue(), -1.0);
    EXPECT_EQ(range.end.GetValue(), 1.5);
    EXPECT_EQ(range.steps.GetValue(), 20.0);
    // The trace must refer to the item that was selected, not only carry the right range.
    EXPECT_TRUE(All<ktEnvelope>().front()->UsesItem(segment));
}

TEST_F(CurveGeneratorTest, TheCurveRangeOfALocusOrEnvelopeIsEditedInOneNamedStep) {
    const ktItemWeakRef point = PointOnParabola();
    const ktItemWeakRef other = document.AddPoint(s_point(HBReal(2.0), HBReal(0.0)), HBReal(0.0));
    const ktItemWeakRef segment = document.AddLineSegment(point, other);
    // Sets the starting ranges the table below builds on: the locus from -2 to 2, the trace from 0
    // to 1 in 10 steps.
    Select({point});
    runner->locusAnswers.push_back(ktTraceEntry{wxS("t"), wxS("-2"), wxS("2"), wxS("")});
    Choose("DRAW_LOCUS");
    Select({segment});
    runner->envelopeAnswers.push_back(ktTraceEntry{wxS("t"), wxS("0"), wxS("1"), wxS("10")});
    Choose("DRAW_ENVELOPE");
    ASSERT_EQ(All<ktLocus>().size(), 1u);
    ASSERT_EQ(All<ktEnvelope>().size(), 1u);
    // Weak references are what Select takes, and they do not keep the curves alive.
    const ktItemWeakRef locus = All<ktLocus>().front();
    const ktItemWeakRef envelope = All<ktEnvelope>().front();

    // Only a single locus or envelope.
    for (const ktItemWeakList& selection : {ktItemWeakList{}, ktItemWeakList{point}, ktItemWeakList{segment},
                                            ktItemWeakList{locus, envelope}}) {
        Select(selection);
        // The last selection holds two curves that could each be edited alone, so the command must
        // also count the items and not just look at their kind.
        EXPECT_FALSE(Enabled("EDIT_CURVE_DOMAIN")) << selection.size();
        EXPECT_EQ(view.GetDisabledReason(CommandId("EDIT_CURVE_DOMAIN")),
                  wxS("Select one function, locus or envelope to change its formulas or range."));
    }
    // A function graph is offered too (its own dialog).
    runner->functionAnswers.push_back(ktFunctionEntry{0, wxS("X^2"), wxS(""), wxS("-1"), wxS("1")});
    Choose("DRAW_FUNCTION");
    // A locus can turn up among the functions, so it is skipped and the graph just drawn is what
    // stays selected.
    for (const auto& function : All<ktFunction>())
        if (!std::dynamic_pointer_cast<ktLocus>(function)) Select({function});
    EXPECT_TRUE(Enabled("EDIT_CURVE_DOMAIN"));
    EXPECT_TRUE(view.GetDisabledReason(CommandId("EDIT_CURVE_DOMAIN")).empty());
    // The rows run in order and build on one another: `present` is what the dialog must open with,
    // as the row before left it. The locus goes to -1 and 0.5 in the third row, and the refused
    // start of 3 in the fourth must not disturb that. An answer equal to the present values
    // records no step, just like Cancel.
    const struct {
        ktItemWeakRef curve;
        ktTraceEntry present;
        std::optional<ktTraceEntry> answer;
        const char* step;  // null: no step
    } cases[] = {
        {locus, {wxS("t"), wxS("-2"), wxS("2"), wxS("")}, std::nullopt, nullptr},
        {locus, {wxS("t"), wxS("-2"), wxS("2"), wxS("")}, ktTraceEntry{wxS("t"), wxS("-2"), wxS("2"), wxS("")}, nullptr},
        {locus, {wxS("t"), wxS("-2"), wxS("2"), wxS("")}, ktTraceEntry{wxS("t"), wxS("-1"), wxS("0.5"), wxS("")},
         "Set Curve Parameters"},
        {locus, {wxS("t"), wxS("-1"), wxS("0.5"), wxS("")}, ktTraceEntry{wxS("t"), wxS("3"), wxS("0.5"), wxS("")},
         nullptr},
        {envelope, {wxS("t"), wxS("0"), wxS("1"), wxS("10")}, ktTraceEntry{wxS("t"), wxS("0"), wxS("1"), wxS("8")},
         "Set Trace Parameters"},
        {envelope, {wxS("t"), wxS("0"), wxS("1"), wxS("8")}, std::nullopt, nullptr},
    };
    for (const auto& c : cases) {
        Select({c.curve});
        ASSERT_TRUE(Enabled("EDIT_CURVE_DOMAIN"));
        EXPECT_TRUE(view.GetDisabledReason(CommandId("EDIT_CURVE_DOMAIN")).empty());
        const std::size_t entries = Entries();
        // The answer has to go into the queue of the dialog that will open. Locking both
        // references compares the items themselves.
        if (c.curve.lock() == locus.lock()) runner->locusAnswers.push_back(c.answer);
        else runner->envelopeAnswers.push_back(c.answer);
        Choose("EDIT_CURVE_DOMAIN");
        ASSERT_FALSE(runner->curveRangesShown.empty());
        // What the dialog was filled with when it opened, not what was answered, so it is recorded
        // for cancelled rows as well.
        const ktTraceEntry& shown = runner->curveRangesShown.back();
        EXPECT_EQ(shown.variable, c.present.variable);
        EXPECT_EQ(shown.start, c.present.start);
        EXPECT_EQ(shown.end, c.present.end);
        EXPECT_EQ(shown.steps, c.present.steps);
        EXPECT_EQ(Entries(), entries + (c.step ? 1 : 0));
        if (c.step) {
            EXPECT_EQ(LastEntry(), wxString::FromUTF8(c.step));
        }
    }
    // One entry for each row: loci and traces record their opening values in the same list.
    EXPECT_EQ(runner->curveRangesShown.size(), 6u);
    const ktItemLock<ktLocus> edited(locus);
    // The third row's values, still in place after the refused start of 3.
    EXPECT_EQ(edited->GetDomainStart().GetValue(), -1.0);
    EXPECT_EQ(edited->GetDomainEnd().GetValue(), 0.5);
    EXPECT_EQ(All<ktEnvelope>().front()->GetRange().steps.GetValue(), 8.0);
}

TEST_F(CurveGeneratorTest, AFunctionsFormulasAndRangeAreEditedInOneNamedStep) {
    runner->functionAnswers.push_back(ktFunctionEntry{0, wxS("X^2"), wxS(""), wxS("-1"), wxS("1")});
    Choose("DRAW_FUNCTION");
    runner->functionAnswers.push_back(ktFunctionEntry{2, wxS("cos(T)"), wxS("sin(T)"), wxS("0"), wxS("3")});
    Choose("DRAW_FUNCTION");
    ASSERT_EQ(All<ktFunction>().size(), 2u);
    const ktItemWeakRef graph = All<ktFunction>().front();
    const ktItemWeakRef curve = All<ktFunction>().back();
    // Finds the equation that holds a function and returns its formula as text, good for telling
    // whether the formula changed. A failed lookup fails the test and gives an empty string, not a
    // crash.
    const auto formulaOf = [&](const ktItemWeakRef& function) {
        ktItemWeakRef constraint;
        EXPECT_TRUE(document.FindConstraintForFunction(function, constraint));
        const ktItemLock<ktFunctionEquationConstraint> equation(constraint);
        return equation ? equation->GetValue().GetExpression().ToText(15) : std::wstring();
    };
    // The formulas before any edit, kept as text so that they can be compared after undo has
    // rebuilt the items.
    const std::wstring squared = formulaOf(graph);
    const std::wstring circle = formulaOf(curve);

    // Again each row starts from what the last one left. The dialog shows the formula in the
    // engine's own notation, so X^2 comes back as (X)^(2); typing X^2 over it must still count as
    // no change, which comparing the strings would miss. The refused row pairs a good formula with
    // a range from 2 to 1, and the next row must still find the square: nothing is applied in
    // part.
    const struct {
        ktItemWeakRef function;
        ktFunctionEntry present;
        std::optional<ktFunctionEntry> answer;
        bool step;
    } cases[] = {
        // Cancel, and OK with nothing changed: no step.
        {graph, {0, wxS("(X)^(2)"), wxS(""), wxS("-1"), wxS("1")}, std::nullopt, false},
        {graph, {0, wxS("(X)^(2)"), wxS(""), wxS("-1"), wxS("1")}, ktFunctionEntry{0, wxS("X^2"), wxS(""), wxS("-1"), wxS("1")},
         false},
        // A refused entry changes nothing.
        {graph, {0, wxS("(X)^(2)"), wxS(""), wxS("-1"), wxS("1")}, ktFunctionEntry{0, wxS("X^3"), wxS(""), wxS("2"), wxS("1")},
         false},
        {graph, {0, wxS("(X)^(2)"), wxS(""), wxS("-1"), wxS("1")}, ktFunctionEntry{0, wxS("X^3"), wxS(""), wxS("-2"), wxS("2")},
         true},
        // The range alone.
        {graph, {0, wxS("(X)^(3)"), wxS(""), wxS("-2"), wxS("2")}, ktFunctionEntry{0, wxS("X^3"), wxS(""), wxS("-2"), wxS("3")},
         true},
        {curve, {2, wxS("cos(T)"), wxS("sin(T)"), wxS("0"), wxS("3")},
         ktFunctionEntry{2, wxS("cos(T)"), wxS("2*sin(T)"), wxS("0"), wxS("3")}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.present.first.ToStdString() + " -> " + (c.answer ? c.answer->first.ToStdString() : "cancel"));
        Select({c.function});
        ASSERT_TRUE(Enabled("EDIT_CURVE_DOMAIN"));
        const std::size_t entries = Entries();
        // An empty answer is queued as well, as that is how the runner is told to cancel.
        runner->functionAnswers.push_back(c.answer);
        Choose("EDIT_CURVE_DOMAIN");
        ASSERT_FALSE(runner->functionRangesShown.empty());
        const ktFunctionEntry& shown = runner->functionRangesShown.back();
        EXPECT_EQ(shown.kind, c.present.kind);
        EXPECT_EQ(shown.first, c.present.first);
        EXPECT_EQ(shown.second, c.present.second);
        EXPECT_EQ(shown.start, c.present.start);
        EXPECT_EQ(shown.end, c.present.end);
        // Formula and range may both change in one row, yet they must make a single step.
        EXPECT_EQ(Entries(), entries + (c.step ? 1 : 0));
        if (c.step) {
            EXPECT_EQ(LastEntry(), wxS("Set Function Definition"));
        }
    }
    // One for each row. The two dialogs that drew the functions started empty and are not counted
    // here.
    EXPECT_EQ(runner->functionRangesShown.size(), 6u);
    EXPECT_EQ(runner->shown.size(), 1u) << "the refused range is explained";
    {
        // The block lets go of the item before the undos below rebuild the figure.
        const ktItemLock<ktFunction> edited(graph);
        EXPECT_EQ(edited->GetDomainStart().GetValue(), -2.0);
        EXPECT_EQ(edited->GetDomainEnd().GetValue(), 3.0);
    }
    // Both formulas must really have changed, or finding the old text again after undo would prove
    // nothing.
    EXPECT_NE(formulaOf(graph), squared);
    EXPECT_NE(formulaOf(curve), circle);
    // Each step undoes as a whole: the circle, then the range, then the formula. Undoing
    // rebuilds the figure: the functions are found again.
    for (int undo = 0; undo < 3; ++undo) document.GetCommandProcessor()->Undo();
    // The old references are not used from here on, as the items they named have been replaced.
    ASSERT_EQ(All<ktFunction>().size(), 2u);
    EXPECT_EQ(formulaOf(All<ktFunction>().back()), circle);
    EXPECT_EQ(formulaOf(All<ktFunction>().front()), squared);
    const ktItemLock<ktFunction> restored(ktItemWeakRef(All<ktFunction>().front()));
    // Three steps were recorded and three undone, so the graph is back to the range it was drawn
    // with, past both -2 to 3 and -2 to 2.
    EXPECT_EQ(restored->GetDomainStart().GetValue(), -1.0);
    EXPECT_EQ(restored->GetDomainEnd().GetValue(), 1.0);
}

}  // namespace test_curve_generators
}  // namespace qb

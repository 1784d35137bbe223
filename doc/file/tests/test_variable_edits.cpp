// The user's edits of a variable on the real engine and document: the figure follows a
// typed or slid value, the range keeps the value inside it, each edit is one named step
// that undo takes back, and an animation runs through the range as its mode says.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "doc/edit/variable_edits.h"
#include "doc/file/doc_file_io.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/item_set.h"
#include "doc/model/results/background_evaluate_cancel.h"
#include "doc/model/doc_xml_command_processor.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_expression.h"

namespace qb {
namespace {

class VariableEdits : public ::testing::Test {
protected:
    void SetUp() override {
        InstallDocumentFileFormat();
        ktBackgroundEvaluateCancel::Install();
        document.SetDocIO(std::make_shared<ktDocFileIO>());
        // Two points held apart by the variable k, as one step.
        {
            ktDoc::CommandScope step(&document, wxS("Build"));
            const ktItemWeakRef a = document.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
            const ktItemWeakRef b = document.AddPoint(s_point(HBReal(2.0), HBReal(0.0)), HBReal(0.0));
            SymScalar k;
            ASSERT_TRUE(ktDoc::ParseVariableName(wxS("k"), k));
            ASSERT_FALSE(document.AddDistanceConstraint(a, b, ktValuePtr(SymExpression(k))).expired());
            document.Recompute(false);
            document.GetVariables().Refresh();
            step.SetDiscard(false);
        }
        ASSERT_TRUE(k().Exists());
    }

    ktVariableEditor k() { return ktVariableEditor(document, L"k"); }
    double Value() { return k().Get().GetValue().Value().GetValue(); }
    // How far apart the figure's two points are (found afresh: undo rebuilds the items).
    double Apart() {
        std::vector<s_point> points;
        for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
            if (dynamic_cast<ktPoint*>(item.get())) points.push_back(item->GetEngineObject()->as_point());
        EXPECT_EQ(points.size(), 2u);
        if (points.size() != 2) return -1;
        return std::hypot((points[0].x - points[1].x).GetValue(), (points[0].y - points[1].y).GetValue());
    }
    std::size_t Steps() { return document.GetCommandProcessor()->GetCount(); }
    wxString LastStep() { return document.GetCommandProcessor()->GetNames().back(); }
    // The range the engine gave k (2) is [1, 4].
    void SetRange(double minimum, double maximum) {
        k().SetMaximum(maximum);
        k().SetMinimum(minimum);
        ASSERT_EQ(k().Get().GetMinimum(), HBReal(minimum));
        ASSERT_EQ(k().Get().GetMaximum(), HBReal(maximum));
    }

    ktDoc document;
};

TEST_F(VariableEdits, TypedAndSlidValuesMoveTheFigureAndKeepTheRangeAroundThem) {
    SetRange(1.0, 5.0);
    const struct {
        double value;
        ktRangeRule rule;
        double value_after, minimum, maximum;
    } cases[] = {
        {3.0, ktRangeRule::kExtend, 3.0, 1.0, 5.0},
        {9.0, ktRangeRule::kExtend, 9.0, 1.0, 9.0},   // typed beyond the end: the range grows
        {0.5, ktRangeRule::kExtend, 0.5, 0.5, 9.0},
        {12.0, ktRangeRule::kClamp, 9.0, 0.5, 9.0},   // slid: the value stays in the range
        {2.25, ktRangeRule::kClamp, 2.25, 0.5, 9.0},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(k().SetValue(c.value, c.rule, wxS("Set Variable Value"))) << c.value;
        EXPECT_NEAR(Value(), c.value_after, 1e-9) << c.value;
        EXPECT_NEAR(Apart(), c.value_after, 1e-9) << c.value;
        EXPECT_EQ(k().Get().GetMinimum(), HBReal(c.minimum)) << c.value;
        EXPECT_EQ(k().Get().GetMaximum(), HBReal(c.maximum)) << c.value;
    }
    // Nothing new, nothing finite, no such variable: no change and no step.
    const std::size_t steps = Steps();
    EXPECT_FALSE(k().SetValue(2.25, ktRangeRule::kExtend, wxS("Set Variable Value")));
    EXPECT_FALSE(k().SetValue(std::nan(""), ktRangeRule::kExtend, wxS("Set Variable Value")));
    EXPECT_FALSE(k().SetValue(INFINITY, ktRangeRule::kExtend, wxS("Set Variable Value")));
    EXPECT_FALSE(ktVariableEditor(document, L"nothing").SetValue(1.0, ktRangeRule::kExtend, wxS("x")));
    EXPECT_EQ(Steps(), steps);
}

TEST_F(VariableEdits, ASliderDragIsOneStepThatUndoTakesBack) {
    SetRange(1.0, 5.0);
    ASSERT_NEAR(Value(), 2.0, 1e-12);
    const std::size_t steps = Steps();
    // Tracking the thumb records nothing; the release records one step.
    for (const int position : {100, 400, 700, 900}) {
        ASSERT_TRUE(k().SetValue(ValueAtSliderPosition(k().Get(), position), ktRangeRule::kClamp, wxString()));
        EXPECT_EQ(SliderPosition(k().Get()), position);
        EXPECT_NEAR(Apart(), 1.0 + 4.0 * position / 1000, 1e-9);
    }
    EXPECT_EQ(Steps(), steps);
    k().CommitStep(wxS("Set Variable Value"));
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(LastStep(), wxS("Set Variable Value"));
    EXPECT_NEAR(Apart(), 4.6, 1e-9);
    ASSERT_TRUE(document.Undo());
    EXPECT_NEAR(Value(), 2.0, 1e-9);
    EXPECT_NEAR(Apart(), 2.0, 1e-9);
    ASSERT_TRUE(document.Redo());
    EXPECT_NEAR(Apart(), 4.6, 1e-9);
}

TEST_F(VariableEdits, LockModeAndDurationAreNamedStepsThatUndoTakesBack) {
    const struct {
        const char* step;
        std::function<bool(ktVariableEditor)> edit;
        std::function<bool(const ktVariable&)> changed;
    } cases[] = {
        {"Lock Variable", [](ktVariableEditor e) { return e.SetLocked(true); },
         [](const ktVariable& v) { return v.IsLocked(); }},
        {"Set Animation Mode", [](ktVariableEditor e) { return e.SetAnimationMode(ktVariable::kContinuousPingPong); },
         [](const ktVariable& v) { return v.GetAnimationMode() == ktVariable::kContinuousPingPong; }},
        {"Set Animation Duration", [](ktVariableEditor e) { return e.SetAnimationDuration(9); },
         [](const ktVariable& v) { return v.GetAnimationDuration() == 9; }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.edit(k())) << c.step;
        EXPECT_TRUE(c.changed(k().Get())) << c.step;
        EXPECT_EQ(LastStep(), wxString(c.step));
        EXPECT_FALSE(c.edit(k())) << c.step << ": the same again changes nothing";
        ASSERT_TRUE(document.Undo());
        EXPECT_FALSE(c.changed(k().Get())) << c.step;
    }
    // A locked variable stays where the user put it when the figure is solved again.
    ASSERT_TRUE(k().SetValue(3.0, ktRangeRule::kExtend, wxS("Set Variable Value")));
    ASSERT_TRUE(k().SetLocked(true));
    document.Recompute(false);
    EXPECT_NEAR(Apart(), 3.0, 1e-9);
    EXPECT_EQ(LastStep(), wxS("Lock Variable"));
    ASSERT_TRUE(k().SetLocked(false));
    EXPECT_EQ(LastStep(), wxS("Unlock Variable"));
    EXPECT_FALSE(k().SetAnimationMode(4));
    EXPECT_FALSE(k().SetAnimationDuration(-1));
}

TEST(VariableAnimationTest, RunsThroughTheRangeAsItsModeSays) {
    // Range 0..10 in 1 s: 10 per 1000 ms. Frames of 400 ms from the start value 7.
    const struct {
        int mode;
        std::vector<double> values;  // after Play, then after each frame
        bool stoppedAtEnd;
    } cases[] = {
        {ktVariable::kOnce, {0, 4, 8, 7}, true},                // at the end: back to where it started
        {ktVariable::kContinuous, {0, 4, 8, 0, 4}, false},      // again from the minimum
        {ktVariable::kOncePingPong, {0, 4, 8, 10, 6, 2, 7}, true},
        {ktVariable::kContinuousPingPong, {0, 4, 8, 10, 6, 2, 0, 4}, false},
    };
    for (const auto& c : cases) {
        ktVariable variable(HBName(std::wstring(L"t")), SymScalar(HBReal(7.0)), false);
        variable.SetMinimum(HBReal(0.0));
        variable.SetMaximum(HBReal(10.0));
        variable.SetAnimationDuration(1);
        variable.SetAnimationMode(c.mode);
        ktVariableAnimation animation;
        std::vector<double> seen{animation.Play(variable)};
        for (std::size_t i = 1; i < c.values.size(); ++i) {
            variable.SetValue(SymScalar(HBReal(seen.back())));
            seen.push_back(animation.Step(variable, 400.0));
        }
        ASSERT_EQ(seen.size(), c.values.size());
        for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.values[i], 1e-9) << c.mode << " " << i;
        EXPECT_EQ(animation.GetState() == ktVariableAnimation::kStopped, c.stoppedAtEnd) << c.mode;
    }
}

TEST(VariableAnimationTest, PauseHoldsTheValueAndStopGoesBackToWhereItStarted) {
    ktVariable variable(HBName(std::wstring(L"t")), SymScalar(HBReal(3.0)), false);
    variable.SetMinimum(HBReal(0.0));
    variable.SetMaximum(HBReal(10.0));
    variable.SetAnimationDuration(2);
    ktVariableAnimation animation;
    variable.SetValue(SymScalar(HBReal(animation.Play(variable))));
    variable.SetValue(SymScalar(HBReal(animation.Step(variable, 500.0))));
    EXPECT_NEAR(variable.GetValue().Value().GetValue(), 2.5, 1e-9);
    animation.Pause();
    EXPECT_NEAR(animation.Step(variable, 5000.0), 2.5, 1e-9) << "paused: no movement";
    EXPECT_NEAR(animation.Play(variable), 2.5, 1e-9) << "resumed where it was";
    EXPECT_NEAR(animation.Step(variable, 200.0), 3.5, 1e-9);
    EXPECT_NEAR(animation.Stop(), 3.0, 1e-9);
    EXPECT_EQ(animation.GetState(), ktVariableAnimation::kStopped);
    // No duration: the value stays.
    variable.SetAnimationDuration(0);
    variable.SetValue(SymScalar(HBReal(animation.Play(variable))));
    EXPECT_NEAR(animation.Step(variable, 1000.0), 0.0, 1e-9);
}

}  // namespace
}  // namespace qb

// Seeded random editing sessions: whatever the user presses, the shown mark stays
// inside the formula, typing always lands in the formula, and the formula converts
// without failing.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/notation/editor/tests/editor_driver.h"

namespace qb {
namespace test_formula_sessions {

using namespace editor_test;

using FormulaEditorSessions = EditorTest;

const Step kCommands[] = {
    T(L"x"),      T(L"12"),   T(L"+"),     T(L"*"),       kLeft,      kRight,    kUp,
    kDown,        kShiftLeft, kShiftRight, kBackspace,    kDeleteKey, kFraction, kSqrt,
    kParentheses, kAbs,       kPower,      kWrappedPower, kIndex,
};

// The shown mark refers to an object of the formula.
::testing::AssertionResult MarkInside(const FormulaEditor& editor) {
    if (editor.CaretShown() && !editor.Root()->ContainsCursor(editor.Cursor())) {
        return ::testing::AssertionFailure() << "caret outside the formula";
    }
    if (editor.SelectionShown() && !editor.Root()->ContainsCursor(editor.Selection().GetStart())) {
        return ::testing::AssertionFailure() << "selection outside the formula";
    }
    if (editor.CaretShown() == editor.SelectionShown()) {
        return ::testing::AssertionFailure() << "not exactly one mark shown";
    }
    return ::testing::AssertionSuccess();
}

TEST_F(FormulaEditorSessions, RandomSessionsKeepTheMarksInsideTheFormula) {
    std::mt19937 random(20261213);
    std::uniform_int_distribution<size_t> pick(0, std::size(kCommands) - 1);
    std::uniform_int_distribution<int32_t> point(-10, 200);
    for (int session = 0; session < 300; ++session) {
        FormulaEditor editor = StartEditing();
        std::wstring played;
        for (int i = 0; i < 40; ++i) {
            const int32_t roll = point(random);
            if (roll < 0) {
                // A click or a drag somewhere on (or off) the formula.
                const int32_t x = point(random);
                const int32_t y = point(random) / 4;
                if (roll < -5) {
                    editor.ClickAt(x, y);
                } else {
                    editor.DragTo(x, y);
                }
                editor.Layout(0, 0);
                played += L" @" + std::to_wstring(x) + L"," + std::to_wstring(y);
            } else {
                const Step& step = kCommands[pick(random)];
                Play(editor, step);
                played += L" " + std::to_wstring(static_cast<int>(step.command)) + step.text;
            }
            ASSERT_TRUE(MarkInside(editor))
                << Narrow(played) << " -> " << Narrow(Shape(editor.Root()));
        }
        // What is typed now lands in the formula.
        Play(editor, T(L"Q"));
        ASSERT_NE(editor.Root()->ToLinearText().find(L'Q'), std::wstring::npos)
            << Narrow(played) << " -> " << Narrow(Shape(editor.Root()));
        // The whole formula converts, to an expression or at least to its layout's
        // MathML.
        SymExpression value;
        editor.ToExpression(value, true, false);
        editor.SetCursor(MUICursor(editor.Root(), 0));
        editor.SetSelectionEnd(MUICursor(editor.Root(), editor.Root()->Length()));
        std::wstring text;
        EXPECT_TRUE(editor.SelectionToMathML(text, LayoutOptions())) << Narrow(played);
        EXPECT_TRUE(text.starts_with(L"<math>")) << Narrow(played);
    }
}

}  // namespace test_formula_sessions
}  // namespace qb

#pragma once

// Test helpers of the formula editor: a compact form of a typeset tree, a display
// that logs marks and their erasures apart, and a driver that plays a sequence of
// editing commands the way the in-place editing mode does (each command followed by
// laying the formula out again).

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/notation/editor/formula_editor.h"
#include "engine/notation/layout/tests/recording_display.h"
#include "engine/notation/layout/typeset.h"

namespace qb::editor_test {

// "ab" for a string, Frac(n, d), Sqrt(x), Paren(x), Abs(x), Sup(b, e), Sub(b, i),
// Row(a, b, ...).
inline std::wstring Shape(const MUIRef& o) {
    const auto children = [&o](const wchar_t* name) {
        std::wstring text = name;
        text += L"(";
        for (int32_t i = 0; i < o->ChildCount(); ++i) {
            if (i > 0) text += L", ";
            text += Shape(o->ChildAt(i));
        }
        return text + L")";
    };
    switch (o->Kind()) {
        case kMUIKindString:
            return L"\"" + o->ToLinearText() + L"\"";
        case kMUIKindDivide:
            return children(L"Frac");
        case kMUIKindSqrt:
            return children(L"Sqrt");
        case kMUIKindParentheses:
            return children(L"Paren");
        case kMUIKindAbs:
            return children(L"Abs");
        case kMUIKindSuperscript:
            return children(L"Sup");
        case kMUIKindSubscript:
            return children(L"Sub");
        case kMUIKindLinear:
            return children(L"Row");
        default:
            return children(L"Other");
    }
}

inline std::string Narrow(const std::wstring& text) {
    std::string out;
    for (const wchar_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            out += "\\u" + std::to_string(static_cast<uint32_t>(c));
        }
    }
    return out;
}

// Marks drawn and erased, logged apart from the formula's own drawing.
class MarkDisplay : public layout_test::RecordingDisplay {
  public:
    void EraseCaret(int32_t x, int32_t top, int32_t bottom) override {
        calls.push_back(L"EraseCaret " + Numbers({x, top, bottom}));
    }
    void EraseSelection(int32_t left, int32_t top, int32_t right, int32_t bottom) override {
        calls.push_back(L"EraseSelection " + Numbers({left, top, right, bottom}));
    }

    // The logged caret and selection calls only, and the log cleared.
    std::vector<std::wstring> TakeMarks() {
        std::vector<std::wstring> marks;
        for (const std::wstring& call : calls) {
            if (call.starts_with(L"Caret") || call.starts_with(L"Selection") ||
                call.starts_with(L"Erase")) {
                marks.push_back(call);
            }
        }
        calls.clear();
        return marks;
    }

  private:
    static std::wstring Numbers(std::initializer_list<int32_t> numbers) {
        std::wstring text;
        for (const int32_t n : numbers) {
            if (!text.empty()) text += L" ";
            text += std::to_wstring(n);
        }
        return text;
    }
};

// Tests measure and draw through a mark display with characters of 8 x 16 pixels.
class EditorTest : public ::testing::Test {
  protected:
    MarkDisplay display_;
    CurrentMathDisplay current_{display_};
};

// One editing command.
enum class Command {
    Type,  // InsertText
    Left,  // MoveCursor
    Right,
    Up,
    Down,
    ShiftLeft,  // ExtendSelection
    ShiftRight,
    Backspace,  // Delete(left)
    DeleteKey,  // Delete(right)
    Fraction,
    Sqrt,
    Parentheses,
    Abs,
    Power,         // InsertSuperscript(false)
    WrappedPower,  // InsertSuperscript(true)
    Index,         // InsertSubscript
};

struct Step {
    Command command;
    std::wstring text;
};

inline Step T(std::wstring text) { return Step{Command::Type, std::move(text)}; }
inline const Step kLeft{Command::Left, {}};
inline const Step kRight{Command::Right, {}};
inline const Step kUp{Command::Up, {}};
inline const Step kDown{Command::Down, {}};
inline const Step kShiftLeft{Command::ShiftLeft, {}};
inline const Step kShiftRight{Command::ShiftRight, {}};
inline const Step kBackspace{Command::Backspace, {}};
inline const Step kDeleteKey{Command::DeleteKey, {}};
inline const Step kFraction{Command::Fraction, {}};
inline const Step kSqrt{Command::Sqrt, {}};
inline const Step kParentheses{Command::Parentheses, {}};
inline const Step kAbs{Command::Abs, {}};
inline const Step kPower{Command::Power, {}};
inline const Step kWrappedPower{Command::WrappedPower, {}};
inline const Step kIndex{Command::Index, {}};

inline void Play(FormulaEditor& editor, const Step& step) {
    switch (step.command) {
        case Command::Type:
            editor.InsertText(step.text);
            break;
        case Command::Left:
            editor.MoveCursor(kMUILeft);
            break;
        case Command::Right:
            editor.MoveCursor(kMUIRight);
            break;
        case Command::Up:
            editor.MoveCursor(kMUIUp);
            break;
        case Command::Down:
            editor.MoveCursor(kMUIDown);
            break;
        case Command::ShiftLeft:
            editor.ExtendSelection(kMUILeft);
            break;
        case Command::ShiftRight:
            editor.ExtendSelection(kMUIRight);
            break;
        case Command::Backspace:
            editor.Delete(kMUILeft);
            break;
        case Command::DeleteKey:
            editor.Delete(kMUIRight);
            break;
        case Command::Fraction:
            editor.InsertFraction();
            break;
        case Command::Sqrt:
            editor.InsertSqrt();
            break;
        case Command::Parentheses:
            editor.InsertParentheses();
            break;
        case Command::Abs:
            editor.InsertAbs();
            break;
        case Command::Power:
            editor.InsertSuperscript(false);
            break;
        case Command::WrappedPower:
            editor.InsertSuperscript(true);
            break;
        case Command::Index:
            editor.InsertSubscript();
            break;
    }
    editor.Layout(0, 0);
}

inline void Play(FormulaEditor& editor, const std::vector<Step>& steps) {
    for (const Step& step : steps) Play(editor, step);
}

// A laid-out editor over an empty formula with the caret at its start.
inline FormulaEditor StartEditing(MUIRef root = MakeStringLayout(std::wstring())) {
    FormulaEditor editor(std::move(root));
    editor.Layout(0, 0);
    editor.SetCursor(MUICursor(editor.Root(), 0));
    return editor;
}

// The expression text of the whole formula, or "(no expression)".
inline std::wstring ExpressionText(const FormulaEditor& editor) {
    SymExpression value;
    if (!editor.ToExpression(value, true, false)) return L"(no expression)";
    return value.ToText();
}

// A typing sequence from an empty formula with the tree and the expression it must
// give.
struct SequenceCase {
    const char* what;
    std::vector<Step> steps;
    const wchar_t* shape;       // as Shape writes it
    const wchar_t* expression;  // engine text of the simplified expression
};

inline void ExpectSequence(const SequenceCase& c) {
    FormulaEditor editor = StartEditing();
    Play(editor, c.steps);
    EXPECT_EQ(Narrow(Shape(editor.Root())), Narrow(c.shape)) << c.what;
    EXPECT_EQ(Narrow(ExpressionText(editor)), Narrow(c.expression)) << c.what;
}

}  // namespace qb::editor_test

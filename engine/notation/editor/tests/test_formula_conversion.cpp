// The formula editor's conversions: the whole formula or the selected part to an
// expression, and the selected part to MathML, read back by the content MathML
// reader.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/expr/sym_scalar_comparison.h"
#include "engine/notation/editor/tests/editor_driver.h"
#include "engine/notation/layout/tests/layout_builders.h"
#include "engine/notation/mathml/content_mathml_reader.h"
#include "engine/notation/mathml/presentation_mathml_reader.h"
#include "engine/notation/parser/algebra_parser.h"

namespace qb {
namespace test_formula_conversion {

using namespace editor_test;
using layout_test::S;

using FormulaEditorConversion = EditorTest;

LayoutOptions PlainOptions() {
    LayoutOptions options;
    options.writeVariableValues = false;
    return options;
}

// Selects the whole formula from its start.
void SelectAll(FormulaEditor& editor) {
    editor.SetCursor(MUICursor(editor.Root(), 0));
    editor.SetSelectionEnd(MUICursor(editor.Root(), editor.Root()->Length()));
}

TEST_F(FormulaEditorConversion, WholeFormulaToExpression) {
    FormulaEditor editor(S(L"1, 2"));
    SymExpression value;
    // Coordinate text becomes a pair when asked.
    ASSERT_TRUE(editor.ToExpression(value, true, true));
    EXPECT_EQ(value.Kind(), kSymExpressionVector);
    EXPECT_EQ(Narrow(value.ToText()), "(1,2)");
    // Otherwise "1, 2" is not an expression and the holder is left alone.
    EXPECT_FALSE(editor.ToExpression(value, true, false));
    EXPECT_EQ(Narrow(value.ToText()), "(1,2)");
    // An empty slot is not an expression either.
    EXPECT_FALSE(FormulaEditor(S(L"")).ToExpression(value, true, false));
}

TEST_F(FormulaEditorConversion, SelectionToExpression) {
    FormulaEditor editor = StartEditing(S(L"a+b*c"));
    SymExpression value;
    EXPECT_FALSE(editor.SelectionToExpression(value));
    editor.SetSelectionEnd(MUICursor(editor.Root(), 2));
    editor.SetSelectionEnd(MUICursor(editor.Root(), 5));
    // The cursor stays at the start: the selection runs from 0.
    EXPECT_EQ(editor.Selection().start, 0);
    editor.SetCursor(MUICursor(editor.Root(), 2));
    editor.SetSelectionEnd(MUICursor(editor.Root(), 5));
    ASSERT_TRUE(editor.SelectionToExpression(value));
    EXPECT_EQ(Narrow(value.ToText()), "(c*b)");
    // A part that does not parse.
    editor.SetSelectionEnd(MUICursor(editor.Root(), 4));
    EXPECT_FALSE(editor.SelectionToExpression(value));
    EXPECT_EQ(Narrow(value.ToText()), "(c*b)");
}

TEST_F(FormulaEditorConversion, SelectionToMathMLOfAPartThatParses) {
    FormulaEditor editor = StartEditing(S(L"a+b*c"));
    std::wstring text = L"untouched";
    EXPECT_FALSE(editor.SelectionToMathML(text, PlainOptions()));
    EXPECT_EQ(Narrow(text), "untouched");
    editor.SetCursor(MUICursor(editor.Root(), 2));
    editor.SetSelectionEnd(MUICursor(editor.Root(), 5));
    ASSERT_TRUE(editor.SelectionToMathML(text, PlainOptions()));
    // The presentation form is the layout of the simplified expression (the product
    // sign escaped), the content form its content MathML.
    EXPECT_EQ(Narrow(text),
              "<math><semantics><mrow><mi>b</mi><mo>&middot;</mo><mi>c</mi></mrow>"
              "<annotation-xml encoding='MathML-Content'><apply><times/><ci>c</ci>"
              "<ci>b</ci></apply></annotation-xml></semantics></math>");
}

TEST_F(FormulaEditorConversion, SelectionToMathMLOfALoneOperator) {
    FormulaEditor editor = StartEditing(S(L"a+b"));
    editor.SetCursor(MUICursor(editor.Root(), 1));
    editor.SetSelectionEnd(MUICursor(editor.Root(), 2));
    std::wstring text;
    ASSERT_TRUE(editor.SelectionToMathML(text, PlainOptions()));
    EXPECT_EQ(Narrow(text), "<math><mrow><mo>+</mo></mrow></math>");
    // The layout of a selected structure that does not parse.
    FormulaEditor fraction = StartEditing();
    Play(fraction, {kFraction, T(L"x+")});
    SelectAll(fraction);
    ASSERT_TRUE(fraction.SelectionToMathML(text, PlainOptions()));
    EXPECT_EQ(Narrow(text),
              "<math><mfrac><mrow><mi>x</mi><mo>+</mo></mrow><mrow><mi></mi></mrow></mfrac>"
              "</math>");
}

TEST_F(FormulaEditorConversion, SelectionToMathMLOfAPair) {
    FormulaEditor editor = StartEditing(S(L"(1,2)"));
    SelectAll(editor);
    std::wstring text;
    ASSERT_TRUE(editor.SelectionToMathML(text, PlainOptions()));
    SymExpression back;
    ASSERT_TRUE(ParseContentMathML(back, text, false));
    EXPECT_EQ(back.Kind(), kSymExpressionVector);
    EXPECT_EQ(Narrow(back.ToText()), "(1,2)");
}

// Typed formulas written as MathML and read back by the content reader give the
// expression the formula parses to; the presentation reader gives the formula back.
TEST_F(FormulaEditorConversion, TypedFormulasToMathMLAndBack) {
    const std::vector<std::vector<Step>> formulas = {
        {T(L"x+1")},
        {kFraction, T(L"1"), kDown, T(L"x+y")},
        {kSqrt, T(L"x"), kRight, T(L"-3")},
        {kWrappedPower, T(L"a-b"), kRight, kRight, T(L"2")},
        {kAbs, T(L"x-1")},
        {kIndex, T(L"x"), kRight, T(L"1"), kRight, T(L"*sin(t)")},
        {T(L"2*"), kFraction, T(L"a"), kDown, kPower, T(L"b"), kRight, T(L"3")},
    };
    for (const std::vector<Step>& steps : formulas) {
        FormulaEditor editor = StartEditing();
        Play(editor, steps);
        const std::string shape = Narrow(Shape(editor.Root()));
        SymExpression parsed;
        ASSERT_TRUE(editor.ToExpression(parsed, true, false)) << shape;
        SelectAll(editor);
        std::wstring text;
        ASSERT_TRUE(editor.SelectionToMathML(text, PlainOptions())) << shape;
        EXPECT_TRUE(text.starts_with(L"<math><semantics>")) << shape;
        SymExpression back;
        std::wstring error;
        ASSERT_TRUE(ParseContentMathML(back, text, true, &error)) << shape << Narrow(error);
        EXPECT_TRUE(AreCanonicallyEqual(back.AsScalar(), parsed.AsScalar()))
            << shape << ": " << Narrow(parsed.ToText()) << " came back as "
            << Narrow(back.ToText());
        // The presentation half reads back as a typeset formula of the same expression.
        MUIRef typeset;
        ASSERT_TRUE(ParsePresentationMathML(text, typeset, &error)) << shape << Narrow(error);
        AlgebraParser parser(true);
        const SymExpression shown = parser.Parse(typeset->ToLinearText(), true);
        ASSERT_EQ(parser.ErrorCode(), 0) << shape << ": " << Narrow(typeset->ToLinearText());
        EXPECT_TRUE(AreCanonicallyEqual(shown.AsScalar(), parsed.AsScalar()))
            << shape << ": " << Narrow(parsed.ToText()) << " shown as "
            << Narrow(typeset->ToLinearText());
    }
}

// The layout of a result, shown and edited in place, reads back as the same
// expression; an edit inside it changes that expression.
TEST_F(FormulaEditorConversion, LaidOutResultsReadBack) {
    const wchar_t* const texts[] = {
        L"x/(y+1)", L"sqrt(x)+1", L"(a+b)^2", L"abs(x-1)", L"x[1]*2", L"sin(t)^2-cos(t)",
    };
    for (const wchar_t* text : texts) {
        AlgebraParser parser(true);
        const SymExpression value = parser.Parse(text, true);
        ASSERT_EQ(parser.ErrorCode(), 0) << Narrow(text);
        FormulaEditor editor(value.AsScalar().BuildLayout(LayoutOptions()));
        editor.Layout(0, 0);
        SymExpression back;
        ASSERT_TRUE(editor.ToExpression(back, true, false))
            << Narrow(text) << " laid out as " << Narrow(editor.Root()->ToLinearText());
        EXPECT_TRUE(AreCanonicallyEqual(back.AsScalar(), value.AsScalar()))
            << Narrow(text) << " came back as " << Narrow(back.ToText());
    }
    // Typing at the end of the laid-out x/(y+1)'s denominator.
    AlgebraParser parser(true);
    FormulaEditor editor(parser.Parse(L"x/(y+1)", true).AsScalar().BuildLayout(LayoutOptions()));
    editor.Layout(0, 0);
    ASSERT_EQ(editor.Root()->Kind(), kMUIKindDivide);
    const MUIRef denominator = editor.Root()->ChildAt(1);
    editor.SetCursor(MUICursor(denominator, denominator->Length()));
    Play(editor, T(L"+z"));
    EXPECT_EQ(Narrow(ExpressionText(editor)), "(((1+y+z))^((-1))*x)");
}

}  // namespace test_formula_conversion
}  // namespace qb

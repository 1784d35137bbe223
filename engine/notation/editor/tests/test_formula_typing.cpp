// Typing into the formula editor: sequences of editing commands build the expected
// typeset tree, and the tree reads as the expected expression (engine text).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/notation/editor/tests/editor_driver.h"

namespace qb {
namespace test_formula_typing {

using namespace editor_test;

using FormulaEditorTyping = EditorTest;

// Each row holds a description, the steps, the expected tree and the expected engine text. With
// nothing selected, a structure opens with its first slot empty and the caret in it; over a
// selection it takes the selected part in, and the caret goes on to the denominator, exponent or
// index, or behind a root. kWrappedPower needs two rights before the exponent where kPower needs
// one, because the caret first has to leave the parentheses.
const SequenceCase kTyping[] = {
    {"plain text fills the empty slot", {T(L"x+1")}, L"\"x+1\"", L"(1+x)"},
    {"text typed in pieces merges into one string",
     {T(L"2"), T(L"*"), T(L"y")},
     L"\"2*y\"",
     L"(y*2)"},
    {"fraction from the empty slot: numerator first, then down",
     {kFraction, T(L"1"), kDown, T(L"x")},
     L"Frac(\"1\", \"x\")",
     L"(x)^((-1))"},
    {"fraction inside a row, left by the right arrow",
     {T(L"a+"), kFraction, T(L"1"), kDown, T(L"2"), kRight, T(L"+b")},
     L"Row(\"a+\", Frac(\"1\", \"2\"), \"+b\")",
     L"(1/2+a+b)"},
    {"square root entered empty, then left",
     {kSqrt, T(L"x"), kRight, T(L"+1")},
     L"Row(Sqrt(\"x\"), \"+1\")",
     L"(1+(x)^(1/2))"},
    {"power: base first, right into the exponent",
     {kPower, T(L"x"), kRight, T(L"2")},
     L"Sup(\"x\", \"2\")",
     L"(x)^(2)"},
    {"wrapped power: base inside parentheses",
     {kWrappedPower, T(L"x+1"), kRight, kRight, T(L"2")},
     L"Sup(Paren(\"x+1\"), \"2\")",
     L"((1+x))^(2)"},
    {"index", {kIndex, T(L"x"), kRight, T(L"1")}, L"Sub(\"x\", \"1\")", L"x[1]"},
    {"absolute value", {kAbs, T(L"x-1")}, L"Abs(\"x-1\")", L"abs(((-1)+x))"},
    {"parentheses after a factor",
     {T(L"2*"), kParentheses, T(L"a+b")},
     L"Row(\"2*\", Paren(\"a+b\"))",
     L"((a+b)*2)"},
    {"fraction over the selected text x+1, caret in the denominator",
     {T(L"x+1"), kShiftLeft, kShiftLeft, kShiftLeft, kFraction, T(L"2")},
     L"Frac(\"x+1\", \"2\")",
     L"((1+x)*1/2)"},
    {"root over a selection leaves the caret after it",
     {T(L"y"), kShiftLeft, kSqrt, T(L"+1")},
     L"Row(Sqrt(\"y\"), \"+1\")",
     L"(1+(y)^(1/2))"},
    {"wrapped power over a selection: caret in the exponent",
     {T(L"2*ab"), kShiftLeft, kShiftLeft, kWrappedPower, T(L"3")},
     L"Row(\"2*\", Sup(Paren(\"ab\"), \"3\"))",
     L"((ab)^(3)*2)"},
    {"index over a selection: caret in the index",
     {T(L"a"), kShiftLeft, kIndex, T(L"n")},
     L"Sub(\"a\", \"n\")",
     L"a[n]"},
    {"typing replaces the selection",
     {T(L"abc"), kShiftLeft, kShiftLeft, T(L"X")},
     L"\"aX\"",
     L"aX"},
    {"nested: a root inside a numerator",
     {kFraction, kSqrt, T(L"2"), kDown, T(L"2")},
     L"Frac(Sqrt(\"2\"), \"2\")",
     L"((2)^(1/2)*1/2)"},
};

// Tree and text catch different mistakes: Row("a+", Frac("1", "2"), "+b") fixes how the input was
// nested, and (1/2+a+b) fixes what the tree means, with the terms in the engine's own order. A new
// row therefore needs both, and the typing order is no guide to the second.
TEST_F(FormulaEditorTyping, SequencesBuildTreeAndExpression) {
    for (const SequenceCase& c : kTyping) ExpectSequence(c);
}

}  // namespace test_formula_typing
}  // namespace qb

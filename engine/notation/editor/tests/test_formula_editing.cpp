// Moving, selecting and deleting in the formula editor, and the marks it draws.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/notation/editor/tests/editor_driver.h"
#include "engine/notation/layout/tests/layout_builders.h"

namespace qb {
namespace test_formula_editing {

using namespace editor_test;

using FormulaEditorEditing = EditorTest;
using FormulaEditorMarks = EditorTest;
using layout_test::Frac;
using layout_test::Root;
using layout_test::Row;
using layout_test::S;

// Each row holds a description, the steps to play, the tree they must leave and the engine text
// that tree must read as. In the second row, four lefts from the end of abcdefgh put the caret in
// the middle of the denominator, which lies under the middle of 1234, so the 0 lands after 12. In
// the first row the denominator stays empty, so the tree has no expression.
const SequenceCase kEdits[] = {
    // Cursor moves across structures.
    {"right from the end of a numerator leaves the fraction",
     {T(L"a+"), kFraction, T(L"1"), kRight, T(L"b")},
     L"Row(\"a+\", Frac(\"1\", \"\"), \"b\")",
     L"(no expression)"},
    {"up from the denominator lands in the numerator under the caret",
     {kFraction, T(L"1234"), kDown, T(L"abcdefgh"), kLeft, kLeft, kLeft, kLeft, kUp, T(L"0")},
     L"Frac(\"12034\", \"abcdefgh\")",
     L"((abcdefgh)^((-1))*12034)"},
    {"left from the start of the string after a fraction enters its wider part",
     {T(L"a*"), kFraction, T(L"x"), kDown, T(L"yyy"), kRight, T(L"*c"), kLeft, kLeft, kLeft,
      T(L"z")},
     L"Row(\"a*\", Frac(\"x\", \"yyyz\"), \"*c\")",
     L"((yyyz)^((-1))*x*c*a)"},
    {"up from a numerator is the edge: the caret stays",
     {kFraction, T(L"1"), kUp, T(L"2"), kDown, T(L"3")},
     L"Frac(\"12\", \"3\")",
     L"4"},
    // Deleting.
    {"backspace deletes the character before the caret", {T(L"abc"), kBackspace}, L"\"ab\"", L"ab"},
    {"the delete key deletes the character after the caret",
     {T(L"abc"), kLeft, kLeft, kDeleteKey},
     L"\"ac\"",
     L"ac"},
    {"backspace at the formula's start deletes nothing",
     {T(L"ab"), kLeft, kLeft, kBackspace},
     L"\"ab\"",
     L"ab"},
    {"backspace after a fraction selects it, a second one deletes it",
     {T(L"a"), kFraction, T(L"1"), kDown, T(L"2"), kRight, kBackspace, kBackspace},
     L"\"a\"",
     L"a"},
    {"delete before a root selects it, a second one deletes it",
     {T(L"1+"), kSqrt, T(L"x"), kRight, kLeft, kLeft, kLeft, kDeleteKey, kDeleteKey, T(L"3")},
     L"\"1+3\"",
     L"4"},
    {"backspace at the start of a denominator, twice, removes the fraction",
     {T(L"2+"), kFraction, T(L"1"), kDown, kBackspace, kBackspace, T(L"5")},
     L"\"2+5\"",
     L"7"},
    {"backspace in text typed after a fraction deletes characters",
     {T(L"a+"), kFraction, T(L"1"), kDown, T(L"2"), kRight, T(L"+bc"), kBackspace, kBackspace,
      T(L"4")},
     L"Row(\"a+\", Frac(\"1\", \"2\"), \"+4\")",
     L"(9/2+a)"},
    {"the delete key at the formula's end deletes nothing",
     {T(L"ab"), kDeleteKey},
     L"\"ab\"",
     L"ab"},
    {"a selection is deleted as a whole",
     {T(L"abcd"), kShiftLeft, kShiftLeft, kBackspace},
     L"\"ab\"",
     L"ab"},
    // Selecting with the keyboard.
    {"the selection's moving end is the end away from the caret",
     {T(L"abc"), kLeft, kShiftLeft, kShiftLeft, kShiftRight, T(L"Z")},
     L"\"aZc\"",
     L"aZc"},
    {"a selection over a fraction grows by whole structures",
     {T(L"a*"), kFraction, T(L"x"), kDown, T(L"y"), kRight, T(L"*b"), kShiftLeft, kShiftLeft,
      kShiftLeft, kSqrt},
     L"Row(\"a*\", Sqrt(Row(Frac(\"x\", \"y\"), \"*b\")))",
     L"((((y)^((-1))*x*b))^(1/2)*a)"},
};

TEST_F(FormulaEditorEditing, MovesDeletesAndSelections) {
    for (const SequenceCase& c : kEdits) ExpectSequence(c);
}

TEST_F(FormulaEditorEditing, BackspaceAtTheDenominatorSelectsTheFractionFirst) {
    FormulaEditor editor = StartEditing();
    Play(editor, {kFraction, T(L"1"), kDown});
    // Taken before the backspace, so the pointer comparisons prove that the same fraction is still
    // in place and not an equal copy.
    const MUIRef fraction = editor.Root();
    Play(editor, kBackspace);
    EXPECT_EQ(editor.Root().get(), fraction.get());
    EXPECT_TRUE(editor.SelectionShown());
    EXPECT_FALSE(editor.CaretShown());
    EXPECT_EQ(editor.Selection().object.get(), fraction.get());
    // The fraction is selected as a single unit, so its range is 0 to 1 and does not count the
    // characters inside it.
    EXPECT_EQ(editor.Selection().start, 0);
    EXPECT_EQ(editor.Selection().end, 1);
    Play(editor, kBackspace);
    EXPECT_EQ(Narrow(Shape(editor.Root())), "\"\"");
    EXPECT_TRUE(editor.CaretShown());
    EXPECT_FALSE(editor.SelectionShown());
    EXPECT_EQ(editor.Cursor().object.get(), editor.Root().get());
    EXPECT_EQ(editor.Cursor().position, 0);
}

// The ends lie in different children of the row, so the selection moves up to the row and takes
// the fraction whole. Row positions count one per character and one per structure: ab spans 0 to
// 2, the fraction 2 to 3 and cd 3 to 5. The start inside the numerator widens to 2, before the
// fraction, and the end after c is 4.
TEST_F(FormulaEditorEditing, SelectionFromANumeratorIntoTheFollowingString) {
    const MUIRef numerator = S(L"x");
    const MUIRef tail = S(L"cd");
    const MUIRef row = Row({S(L"ab"), Frac(numerator, S(L"y")), tail});
    FormulaEditor editor(row);
    editor.Layout(0, 0);
    editor.SetCursor(MUICursor(numerator, 1));
    editor.SetSelectionEnd(MUICursor(tail, 1));
    EXPECT_EQ(editor.Selection().object.get(), row.get());
    EXPECT_EQ(editor.Selection().start, 2);
    EXPECT_EQ(editor.Selection().end, 4);
    EXPECT_EQ(Narrow(Shape(editor.Selection().Extract())), "Row(Frac(\"x\", \"y\"), \"c\")");
    // The cursor itself did not move.
    EXPECT_EQ(editor.Cursor().object.get(), numerator.get());
    // Both ends inside one numerator stay inside it.
    const MUIRef wide = S(L"abcd");
    FormulaEditor inner(Frac(wide, S(L"y")));
    inner.Layout(0, 0);
    inner.SetCursor(MUICursor(wide, 1));
    inner.SetSelectionEnd(MUICursor(wide, 3));
    // With both ends in one string the selection stays on that string, and 1 to 3 are character
    // positions in it: bc out of abcd.
    EXPECT_EQ(inner.Selection().object.get(), wide.get());
    EXPECT_EQ(Narrow(inner.Selection().Extract()->ToLinearText()), "bc");
}

TEST_F(FormulaEditorEditing, RightFromTheEndOfAStringEntersTheFollowingFraction) {
    const MUIRef head = S(L"ab");
    const MUIRef denominator = S(L"yyy");
    FormulaEditor editor(Row({head, Frac(S(L"x"), denominator), S(L"cd")}));
    editor.Layout(0, 0);
    // Position 2 is after the b, the end of the string, so the next step to the right has to leave
    // it for the fraction.
    editor.SetCursor(MUICursor(head, 2));
    editor.MoveCursor(kMUIRight);
    // The denominator is the wider part.
    EXPECT_EQ(editor.Cursor().object.get(), denominator.get());
    // Entering from the left puts the caret before the first y, which is why the z typed next
    // gives zyyy.
    EXPECT_EQ(editor.Cursor().position, 0);
    Play(editor, T(L"z"));
    EXPECT_EQ(Narrow(Shape(editor.Root())), "Row(\"ab\", Frac(\"x\", \"zyyy\"), \"cd\")");
}

TEST_F(FormulaEditorEditing, ClickAndDragSelectByHitTesting) {
    FormulaEditor editor(S(L"abcd"));
    editor.Layout(0, 0);
    // Characters are 8 pixels wide: x = 9 is nearer to position 1, x = 30 to 4.
    editor.ClickAt(9, 8);
    EXPECT_EQ(editor.Cursor().position, 1);
    editor.DragTo(30, 8);
    ASSERT_TRUE(editor.SelectionShown());
    EXPECT_EQ(editor.Selection().start, 1);
    EXPECT_EQ(editor.Selection().end, 4);
    EXPECT_EQ(editor.Cursor().position, 1);
    // Takes out the whole selection, bcd, and not just the character after the caret. The caret
    // stays at 1, now the end of the text.
    editor.Delete(kMUIRight);
    EXPECT_EQ(Narrow(Shape(editor.Root())), "\"a\"");
    EXPECT_EQ(editor.Cursor().position, 1);
}

TEST_F(FormulaEditorEditing, DeletionMeasuresInsertionDoesNot) {
    FormulaEditor editor(S(L"abc"));
    editor.Layout(0, 0);
    editor.SetCursor(MUICursor(editor.Root(), 3));
    EXPECT_EQ(editor.Root()->Box().width, 24);
    editor.Delete(kMUILeft);
    // Two characters of 8 pixels: the width is already right without a call to Layout, because
    // Delete measures the changed tree itself.
    EXPECT_EQ(editor.Root()->Box().width, 16);
    editor.InsertText(L"xyz");
    EXPECT_EQ(Narrow(editor.Root()->ToLinearText()), "abxyz");
    // The new string has not been measured; the caret geometry is the old one.
    EXPECT_EQ(editor.Root()->Box().width, 0);
    // 24 is still the x of position 3 in abc, from before the deletion. Code that needs the
    // caret's place after typing has to call Layout first, which here gives five characters of 8
    // pixels, 40, for both width and caret.
    EXPECT_EQ(editor.CaretX(), 24);
    editor.Layout(0, 0);
    EXPECT_EQ(editor.Root()->Box().width, 40);
    EXPECT_EQ(editor.CaretX(), 40);
}

// A new editor shows neither caret nor selection, and without one of them the editing calls have
// no place to act on, so each leaves the formula as it was.
TEST_F(FormulaEditorEditing, NothingIsEditedBeforeAMarkIsShown) {
    FormulaEditor editor(S(L"ab"));
    editor.InsertText(L"x");
    editor.InsertFraction();
    editor.Delete(kMUILeft);
    editor.Delete(kMUIRight);
    EXPECT_EQ(Narrow(Shape(editor.Root())), "\"ab\"");
    EXPECT_FALSE(editor.CaretShown());
    EXPECT_FALSE(editor.SelectionShown());
    // A null root is an empty formula.
    FormulaEditor empty{MUIRef(nullptr)};
    EXPECT_TRUE(empty.Root()->IsEmpty());
}

TEST_F(FormulaEditorEditing, AbsentTextInsertsNothing) {
    FormulaEditor editor = StartEditing(S(L"ab"));
    // A default string_view has a null data pointer and length 0. StartEditing has already shown a
    // caret, so unlike in the test before, it is the empty text and not a missing mark that makes
    // this do nothing.
    editor.InsertText(std::wstring_view());
    EXPECT_EQ(Narrow(Shape(editor.Root())), "\"ab\"");
    EXPECT_EQ(editor.Cursor().position, 0);
}

// --- Marks ----------------------------------------------------------------------------

std::vector<std::string> Marks(MarkDisplay& display) {
    // Taking the marks also empties the display's record, so each call returns what was drawn
    // since the last one. Calls below that ignore the result are there to drop marks from the
    // setup.
    std::vector<std::string> marks;
    for (const std::wstring& mark : display.TakeMarks()) marks.push_back(Narrow(mark));
    return marks;
}

using Lines = std::vector<std::string>;

// Once a mark is shown it is either the caret or the selection, and changing over erases the old
// mark before drawing the new one. The recorded strings give x, top and bottom for a caret, and
// left, top, right and bottom for a selection.
TEST_F(FormulaEditorMarks, CaretAndSelectionTakeTurns) {
    MarkDisplay& display = display_;
    FormulaEditor editor(S(L"abc"));
    editor.Layout(10, 20);
    EXPECT_FALSE(editor.CaretShown());
    EXPECT_FALSE(editor.SelectionShown());
    // The string's box: x 10 to 34, y 20 to 36.
    editor.ClickAt(27, 28);
    EXPECT_EQ(Marks(display), Lines({"Caret 26 20 36"}));
    EXPECT_TRUE(editor.CaretShown());
    EXPECT_EQ(editor.CaretX(), 26);
    EXPECT_EQ(editor.CaretTop(), 20);
    EXPECT_EQ(editor.CaretBottom(), 36);
    // A click on the caret's place draws nothing.
    editor.ClickAt(27, 28);
    EXPECT_EQ(Marks(display), Lines());
    editor.MoveCursor(kMUIRight);
    EXPECT_EQ(Marks(display), Lines({"EraseCaret 26 20 36", "Caret 34 20 36"}));
    // A failed step still leaves the caret where it is.
    editor.MoveCursor(kMUIRight);
    // The caret is already at the last position, 3, and an unchanged place causes no erase and
    // redraw.
    EXPECT_EQ(Marks(display), Lines());
    editor.DragTo(10, 28);
    // The drag ends at position 0, so the selection runs from there to the caret's place at
    // position 3, x 10 to 34.
    EXPECT_EQ(Marks(display), Lines({"EraseCaret 34 20 36", "Selection 10 20 34 36"}));
    EXPECT_FALSE(editor.CaretShown());
    EXPECT_TRUE(editor.SelectionShown());
    EXPECT_EQ(editor.SelectionXFrom(), 10);
    EXPECT_EQ(editor.SelectionXTo(), 34);
    editor.DragTo(18, 28);
    EXPECT_EQ(Marks(display), Lines({"EraseSelection 10 20 34 36", "Selection 18 20 34 36"}));
    // Dragging back onto the caret's place returns to the caret.
    editor.DragTo(34, 28);
    EXPECT_EQ(Marks(display), Lines({"EraseSelection 18 20 34 36", "Caret 34 20 36"}));
    EXPECT_TRUE(editor.CaretShown());
    EXPECT_FALSE(editor.SelectionShown());
    // A click while a selection is shown removes it and shows the caret at the click.
    editor.DragTo(10, 28);
    Marks(display);
    editor.ClickAt(18, 28);
    EXPECT_EQ(Marks(display), Lines({"EraseSelection 10 20 34 36", "Caret 18 20 36"}));
    EXPECT_FALSE(editor.SelectionShown());
    EXPECT_EQ(editor.Cursor().position, 1);
}

TEST_F(FormulaEditorMarks, DrawShowsTheMarkAfterTheFormula) {
    MarkDisplay& display = display_;
    FormulaEditor editor(S(L"ab"));
    editor.Layout(0, 0);
    editor.Draw(0, 0);
    EXPECT_EQ(Marks(display), Lines());
    editor.SetCursor(MUICursor(editor.Root(), 1));
    // Setting the cursor drew a caret; clearing the calls leaves just what Draw does, text first
    // and mark second.
    display.calls.clear();
    // Drawn elsewhere, the caret follows the formula.
    editor.Draw(100, 50);
    ASSERT_EQ(display.calls.size(), 2u);
    EXPECT_EQ(Narrow(display.calls[0]), "Text \"ab\" 0 100 50");
    EXPECT_EQ(Narrow(display.calls[1]), "Caret 108 50 66");
    Marks(display);
    // Hide and show draw the mark without changing the shown flag.
    editor.HideCaret();
    editor.ShowCaret();
    editor.HideSelection();
    EXPECT_EQ(Marks(display), Lines({"EraseCaret 108 50 66", "Caret 108 50 66"}));
    EXPECT_TRUE(editor.CaretShown());
    // A selection drawn by Draw.
    editor.ExtendSelection(kMUIRight);
    Marks(display);
    editor.Layout(0, 0);
    // Layout moves the formula back to 0, 0 but draws no mark; the selection from position 1 to 2
    // appears, at x 8 to 16, once Draw runs.
    EXPECT_EQ(Marks(display), Lines());
    editor.Draw(0, 0);
    EXPECT_EQ(Marks(display), Lines({"Selection 8 0 16 16"}));
}

TEST_F(FormulaEditorMarks, ExtendingBackOntoTheCaretReturnsToTheCaret) {
    MarkDisplay& display = display_;
    FormulaEditor editor = StartEditing(S(L"ab"));
    Marks(display);
    editor.ExtendSelection(kMUIRight);
    EXPECT_EQ(Marks(display), Lines({"EraseCaret 0 0 16", "Selection 0 0 8 16"}));
    // The moving end meets the caret again, and an empty range is not shown as a selection.
    editor.ExtendSelection(kMUILeft);
    EXPECT_EQ(Marks(display), Lines({"EraseSelection 0 0 8 16", "Caret 0 0 16"}));
    EXPECT_TRUE(editor.CaretShown());
    EXPECT_FALSE(editor.SelectionShown());
}

}  // namespace test_formula_editing
}  // namespace qb

namespace qb {
namespace test_formula_text_offsets {

using namespace editor_test;

using FormulaTextOffsets = EditorTest;

// A place asked for by an offset into the formula's linear text, as a parse fault gives
// it: the caret lands there, also inside a fraction or a root, and asking leaves the
// formula as it was.
TEST_F(FormulaTextOffsets, TheCaretGoesToThePlaceOfATextOffset) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::size_t offset;
        const wchar_t* typedAtOffset;  // the linear text after typing "#" there
    };
    // Offsets count characters of the linear text, including brackets and names that the
    // structures write. For the root case the text is 2*sqrt(x-), where offset 9 is the closing
    // bracket, so the caret belongs after the minus inside the root.
    const Case cases[] = {
        {"plain text", {T(L"1+*2")}, 2, L"1+#*2"},
        {"the end of the text", {T(L"1+")}, 2, L"1+#"},
        {"the start", {T(L"a+"), kFraction, T(L"1+"), kDown, T(L"2")}, 0, L"#a+(1+)/(2)"},
        // The parse fails at the bracket the fraction writes after "1+".
        {"inside a numerator", {T(L"a+"), kFraction, T(L"1+"), kDown, T(L"2")}, 5, L"a+(1+#)/(2)"},
        {"inside a denominator", {kFraction, T(L"1"), kDown, T(L"2*")}, 7, L"(1)/(2*#)"},
        {"inside a root", {T(L"2*"), kSqrt, T(L"x-")}, 9, L"2*sqrt(x-#)"},
    };
    for (const Case& c : cases) {
        FormulaEditor editor = StartEditing();
        Play(editor, c.steps);
        const std::wstring shape = Shape(editor.Root());
        const std::wstring text = editor.Root()->ToLinearText();
        // Includes the end of the text. Offsets in the middle of what a structure writes, such as
        // the letters of sqrt, have no caret place of their own, so the caret may land earlier but
        // not later.
        for (std::size_t offset = 0; offset <= text.size(); ++offset) {
            editor.MoveCursorToTextOffset(offset);
            EXPECT_LE(editor.TextOffsetOf(editor.Cursor()), offset) << c.what;
            EXPECT_EQ(Narrow(Shape(editor.Root())), Narrow(shape)) << c.what << ", asking left it as it was";
        }
        editor.MoveCursorToTextOffset(c.offset);
        Play(editor, T(L"#"));
        EXPECT_EQ(Narrow(editor.Root()->ToLinearText()), Narrow(c.typedAtOffset)) << c.what;
    }
}

}  // namespace test_formula_text_offsets
}  // namespace qb

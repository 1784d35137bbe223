/*
 * Checks the sizes, offsets, absolute positions and draw calls of formula layouts against numbers
 * worked out from fixed character metrics. The fixture makes a RecordingDisplay current, which
 * notes draw calls as strings, so results can be compared exactly without a screen. Measure has to
 * run first, since it fills the boxes that Place and Draw build on. Draw gets its level and origin
 * as arguments, while Place stores them in the objects. One test stays outside the fixture to see
 * the base display's own values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/notation/layout/tests/layout_builders.h"
#include "engine/notation/layout/tests/recording_display.h"

namespace qb {
namespace test_mui_layout {

using namespace layout_test;

// Characters are 8 x 16 at level 0 and 6 x 12 at level 1; fraction gap 4, fraction
// pad 4, script shift 8, bracket glyphs 8 wide and 2 taller than their content,
// radical offset (7, 1) with 2 more on the right and 1 below, big operators 16 x 32,
// table gaps 10.
class LayoutTest : public ::testing::Test {
  protected:
    // The display has to be declared before current, which is built from it and so is also
    // destroyed first.
    RecordingDisplay display;
    CurrentMathDisplay current{display};
};

struct BoxCase {
    const char* what;
    MUIRef layout;
    int32_t width;
    int32_t height;
    int32_t axis;
};

TEST_F(LayoutTest, BoxesFollowTheRules) {
    const MUIRef ab = Frac(S(L"a"), S(L"b"));
    // Heights add up around the axis, the line on which neighbours are aligned. A fraction of two
    // characters is 16 + 4 + 16 = 36 high with its axis in the middle of the gap, 16 + 2 = 18. An
    // exponent adds 12 - 8 = 4 above its base, which gives height 20 and axis 4 + 8 = 12. The tall
    // summand reaches 38 above the axis and the limits reach 28 below it, so that sum is 66 high.
    // A table takes the axis of its first row.
    const std::vector<BoxCase> cases = {
        {"string", S(L"ab"), 16, 16, 8},
        {"empty string is the placeholder's extent", S(L""), 8, 16, 8},
        {"fraction", Frac(S(L"a"), S(L"b")), 16, 36, 18},
        {"wide numerator", Frac(S(L"abc"), S(L"d")), 32, 36, 18},
        {"fraction in a fraction", Frac(Frac(S(L"a"), S(L"b")), S(L"c")), 24, 56, 38},
        {"fraction over a fraction", Frac(S(L"c"), Frac(S(L"a"), S(L"b"))), 24, 56, 18},
        {"exponent", Sup(S(L"x"), S(L"2")), 14, 20, 12},
        {"index (subscripted name)", Sub(S(L"x"), S(L"1")), 14, 20, 8},
        {"root of a power", Root(Sup(S(L"x"), S(L"2"))), 23, 22, 13},
        {"parentheses around a fraction", Parens(Frac(S(L"a"), S(L"b"))), 32, 38, 19},
        {"absolute value", Abs(S(L"x")), 24, 18, 9},
        {"piecewise", Piecewise(Table(2, 2, {S(L"1"), S(L"x>0"), S(L"0"), S(L"otherwise")})), 98,
         44, 9},
        {"sum with a lower limit wider than the sign", SumOp(S(L"n"), S(L"k=1"), S(L"k")), 26, 56,
         28},
        {"sum of a tall summand", SumOp(S(L"n"), S(L"k=1"), Frac(Frac(S(L"a"), S(L"b")), S(L"c"))),
         42, 66, 38},
        {"integral with limits", IntOp(S(L"b"), S(L"a"), S(L"f")), 24, 56, 28},
        {"row around a fraction", Row({S(L"a"), Frac(S(L"a"), S(L"b")), S(L"c")}), 32, 36, 18},
        {"one-item row", Row({Frac(S(L"a"), S(L"b"))}), 16, 36, 18},
        {"empty row", Row({}), 0, 0, 0},
        {"matrix with cells of different heights",
         Table(2, 2, {Frac(S(L"a"), S(L"b")), S(L"x"), S(L"y"), S(L"z")}), 34, 62, 18},
        {"empty table", MUIRef(new MUIArray(0, 3)), 0, 0, 0},
    };
    for (const BoxCase& c : cases) {
        // The case is const but its layout can still be measured, because a const handle does not
        // make the object it points to const.
        c.layout->Measure(0);
        const MUIBox& box = c.layout->Box();
        EXPECT_EQ(box.width, c.width) << c.what;
        EXPECT_EQ(box.height, c.height) << c.what;
        EXPECT_EQ(box.axis, c.axis) << c.what;
        // Measuring leaves the root's own offset at zero; offsets are given to children only.
        EXPECT_EQ(box.x, 0) << c.what;
        EXPECT_EQ(box.y, 0) << c.what;
    }
}

TEST_F(LayoutTest, ChildOffsets) {
    // The narrower denominator is centred: (difference) / 2 + pad.
    const CountedRef<MUIDivide> fraction(new MUIDivide(S(L"abc"), S(L"d")));
    // The numerator is 24 wide and the denominator 8, so the denominator starts at (24 - 8) / 2 +
    // 4 = 12 and, below the numerator and the gap, at 16 + 4 = 20.
    fraction->Measure(0);
    EXPECT_EQ(fraction->Numerator()->Box().x, 4);
    EXPECT_EQ(fraction->Denominator()->Box().x, 12);
    EXPECT_EQ(fraction->Denominator()->Box().y, 20);

    // The exponent sits at the top and pushes the base down by its height less the shift.
    const CountedRef<MUISuperscript> power(new MUISuperscript(S(L"x"), S(L"2")));
    power->Measure(0);
    EXPECT_EQ(power->Exponent()->Box().y, 0);
    EXPECT_EQ(power->Exponent()->Box().x, 8);
    EXPECT_EQ(power->Base()->Box().y, 4);

    // A lower limit wider than the sign centres the sign and the upper limit over it.
    const CountedRef<MUISummation> sum(new MUISummation(S(L"n"), S(L"k=1"), S(L"k")));
    // The limit "k=1" is 18 wide, so the 16 wide sign starts at 1 and the 6 wide upper limit at 6.
    // The body follows at 18, with its axis on the middle of the sign: 12 + 16 - 8 = 20.
    sum->Measure(0);
    EXPECT_EQ(sum->SymbolBox().x, 1);
    EXPECT_EQ(sum->SymbolBox().y, 12);
    EXPECT_EQ(sum->Upper()->Box().x, 6);
    EXPECT_EQ(sum->Lower()->Box().x, 0);
    EXPECT_EQ(sum->Lower()->Box().y, 44);
    EXPECT_EQ(sum->Body()->Box().x, 18);
    EXPECT_EQ(sum->Body()->Box().y, 20);

    // A tall summand pushes the limits and the sign down: nothing has a negative y.
    const CountedRef<MUISummation> tall(
        new MUISummation(S(L"n"), S(L"k=1"), Frac(Frac(S(L"a"), S(L"b")), S(L"c"))));
    // The summand's axis is at 38 and that of the sign with its limits at 28, so all three of
    // those move down by 10.
    tall->Measure(0);
    EXPECT_EQ(tall->Body()->Box().y, 0);
    EXPECT_EQ(tall->Upper()->Box().y, 10);
    EXPECT_EQ(tall->SymbolBox().y, 22);
    EXPECT_EQ(tall->Lower()->Box().y, 54);

    // Table cells sit on their row's first cell's axis and start their column.
    const CountedRef<MUIArray> table(new MUIArray(2, 2));
    table->SetCell(0, 0, Frac(S(L"a"), S(L"b")));
    table->SetCell(0, 1, S(L"x"));
    table->SetCell(1, 0, S(L"y"));
    table->SetCell(1, 1, S(L"z"));
    // The second column starts at 16 + 10 = 26 and the second row at 36 + 10 = 46. The x is
    // lowered by 18 - 8 = 10 to meet the axis of the fraction beside it.
    table->Measure(0);
    EXPECT_EQ(table->Cell(0, 1)->Box().x, 26);
    EXPECT_EQ(table->Cell(0, 1)->Box().y, 10);
    EXPECT_EQ(table->Cell(1, 0)->Box().y, 46);

    // Brackets: content centred between the glyphs.
    const CountedRef<MUIParentheses> parens(new MUIParentheses(Frac(S(L"a"), S(L"b"))));
    parens->Measure(0);
    EXPECT_EQ(parens->Child()->Box().x, 8);
    EXPECT_EQ(parens->Child()->Box().y, 1);
    EXPECT_EQ(parens->ClosingBox().x, 24);
    EXPECT_EQ(parens->OpeningBox().height, 38);
}

TEST_F(LayoutTest, ScriptsMeasureOneLevelDeeper) {
    const MUIRef nested = Sup(S(L"x"), Sup(S(L"y"), S(L"z")));
    nested->Measure(0);
    // y at level 1 (6 x 12) and z at level 2 (4 x 8): the inner power is 10 wide and,
    // with the shift 8, exactly as high as y.
    const auto& inner = static_cast<const MUISuperscript&>(*nested).Exponent();
    EXPECT_EQ(inner->Box().width, 10);
    EXPECT_EQ(inner->Box().height, 12);
    // 8 for x and 10 for the inner power.
    EXPECT_EQ(nested->Box().width, 18);
}

struct DrawCase {
    const char* what;
    MUIRef layout;
    int32_t x;
    int32_t y;
    std::vector<std::wstring> calls;
};

TEST_F(LayoutTest, DrawCallsAreExact) {
    // Order counts as well as position: a fraction draws its bar after both parts, brackets draw
    // the opening glyph, the content and then the closing one, and a sum draws its limits, the
    // sign and then the body. For the fraction at (100, 50), the text starts at 100 + 4, the
    // denominator at 50 + 20, and the bar lies on the axis at 50 + 18 = 68. In the text calls the
    // first number is the level, so exponents and limits show 1.
    const std::vector<DrawCase> cases = {
        {"empty string", S(L""), 3, 4, {L"Placeholder 3 4 8 16"}},
        {"fraction",
         Frac(S(L"a"), S(L"b")),
         100,
         50,
         {L"Text \"a\" 0 104 50", L"Text \"b\" 0 104 70", L"FractionBar 0 100 116 68"}},
        {"exponent", Sup(S(L"x"), S(L"2")), 0, 0, {L"Text \"x\" 0 0 4", L"Text \"2\" 1 8 0"}},
        {"root of a power",
         Root(Sup(S(L"x"), S(L"2"))),
         0,
         0,
         {L"Radical 0 0 0 23 22", L"Text \"x\" 0 7 5", L"Text \"2\" 1 15 1"}},
        {"parentheses around a fraction",
         Parens(Frac(S(L"a"), S(L"b"))),
         0,
         0,
         {L"LeftParen 0 0 0 8 38", L"Text \"a\" 0 12 1", L"Text \"b\" 0 12 21",
          L"FractionBar 0 8 24 19", L"RightParen 0 24 0 8 38"}},
        {"absolute value",
         Abs(S(L"x")),
         0,
         0,
         {L"Bar 0 4 0 18", L"Text \"x\" 0 8 1", L"Bar 0 20 0 18"}},
        {"piecewise",
         Piecewise(Table(2, 2, {S(L"1"), S(L"x>0"), S(L"0"), S(L"otherwise")})),
         0,
         0,
         {L"LeftBrace 0 0 0 8 44", L"Text \"1\" 0 8 1", L"Text \"x>0\" 0 26 1",
          L"Text \"0\" 0 8 27", L"Text \"otherwise\" 0 26 27"}},
        {"sum",
         SumOp(S(L"n"), S(L"k=1"), S(L"k")),
         0,
         0,
         {L"Text \"n\" 1 6 0", L"Text \"k=1\" 1 0 44", L"SumSign 0 1 12", L"Text \"k\" 0 18 20"}},
        {"integral followed by its variable",
         Row({IntOp(S(L"b"), S(L"a"), S(L"f")), S(L"dx")}),
         0,
         0,
         {L"Text \"b\" 1 5 0", L"Text \"a\" 1 5 44", L"IntegralSign 0 0 12", L"Text \"f\" 0 16 20",
          L"Text \"dx\" 0 24 20"}},
    };
    for (const DrawCase& c : cases) {
        // The cases share one display, so calls left over from the previous case would make the
        // comparison fail.
        display.calls.clear();
        c.layout->Measure(0);
        c.layout->Draw(0, c.x, c.y);
        EXPECT_EQ(display.calls, c.calls) << c.what;
    }
}

TEST_F(LayoutTest, PlaceWritesAbsolutePositionsAndLevels) {
    const CountedRef<MUISuperscript> power(new MUISuperscript(S(L"x"), S(L"2")));
    power->Measure(0);
    // Place adds the offsets from Measure to the given origin: the base is at 20 + 4 = 24 down and
    // the exponent at 10 + 8 = 18 across.
    power->Place(0, 10, 20);
    EXPECT_EQ(power->Box().absX, 10);
    EXPECT_EQ(power->Box().absY, 20);
    EXPECT_EQ(power->Base()->Box().absY, 24);
    EXPECT_EQ(power->Exponent()->Box().absX, 18);
    EXPECT_EQ(power->Exponent()->Level(), 1);
    EXPECT_TRUE(display.calls.empty());  // placing draws nothing
}

// A plain TEST, because the fixture would make a display current. It needs a suite name of its
// own, since googletest does not allow TEST and TEST_F in one suite.
TEST(LayoutWithoutDisplay, BaseClassAnswers) {
    // Without a current display the neutral base answers hold: text has no extent,
    // the fraction gap and pad are 3.
    MathDisplaySystem::SetCurrent(nullptr);
    const MUIRef fraction = Frac(S(L"a"), S(L"b"));
    fraction->Measure(0);
    // With text of no extent, only the gap is left in the height and the two pads, 3 + 3, in the
    // width.
    EXPECT_EQ(fraction->Box().height, 3);
    EXPECT_EQ(fraction->Box().width, 6);
    MathDisplaySystem base;
    EXPECT_EQ(base.GetScriptShift(0), 5);
    EXPECT_EQ(base.GetArrayRowGap(0), 10);
    EXPECT_EQ(base.GetArrayColumnGap(0), 10);
    EXPECT_EQ(base.GetFractionHitMargin(0), 2);
    EXPECT_EQ(base.GetSumSignHeight(), 15);
    EXPECT_EQ(base.GetIntegralSignHeight(), 15);
}

TEST_F(LayoutTest, CaretAndSelectionMarksGoThroughTheDisplay) {
    // A move is recorded as two marks, the first half of the arguments before the second half.
    display.MoveCaret(1, 2, 3, 4, 5, 6);
    display.MoveSelection(1, 2, 3, 4, 5, 6, 7, 8);
    EXPECT_EQ(display.calls,
              (std::vector<std::wstring>{L"Caret 1 2 3", L"Caret 4 5 6", L"Selection 1 2 3 4",
                                         L"Selection 5 6 7 8"}));
}

}  // namespace test_mui_layout
}  // namespace qb

// The display of typeset notation on the recording DC, whose characters are all 7 x 13
// pixels: the metrics derived from the character size, the fonts per level, text measured
// and drawn character by character, placeholders, radicals, caret and selection, the
// placement of boxes, the text form of values, culling, and the style keys that decide when
// a cached bitmap must be rendered again.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <wx/brush.h>
#include <wx/font.h>
#include <wx/init.h>
#include <wx/pen.h>

#include "doc/items/angle_mode.h"
#include "doc/items/display/display_properties.h"
#include "doc/model/results/value_object.h"
#include "engine/codegen/engine_initialization.h"
#include "engine/notation/editor/formula_editor.h"
#include "engine/notation/layout/fixed_metrics_display.h"
#include "engine/notation/layout/typeset.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/recording_dc.h"
#include "ui/notation/math_2d.h"
#include "ui/notation/math_box.h"
#include "ui/notation/math_drawing.h"
#include "ui/notation/math_style.h"

namespace qb {
namespace test_math_display {

// A style with a 10-point font, so that nothing reads the toolkit's stock fonts (which need
// a display).
dvMathStyle TenPointStyle() {
    dvMathStyle style;
    style.SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS)));
    style.SetColour(*wxBLACK);
    return style;
}

// Matches by prefix: rfind with position 0 can succeed only at the start of the line. What follows
// the prefix, such as pen, brush or clip, is ignored, so a bare "line" or "text" counts every
// entry of that sort logged so far, not just those of the last call.
int CountLines(const std::vector<std::string>& log, const std::string& start) {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
        return line.rfind(start, 0) == 0;
    }));
}

class MathDisplayTest : public ::testing::Test {
protected:
    MathDisplayTest() : dc_(&target_), style_(TenPointStyle()), display_(&dc_, style_) {
        InitializeEngine();  // symbolic vectors and points
    }

    const std::vector<std::string>& Log() const { return target_.GetLog(); }

    // The order of these members matters, as they are constructed from top to bottom and destroyed
    // in reverse. The toolkit must be up before the first font is made, and dc_ and display_ hold
    // or are given the addresses of members above them.
    wxInitializer init_;
    RecordingDC target_;
    dvDC dc_;
    dvMathStyle style_;
    dvMath2D display_;
};

TEST_F(MathDisplayTest, MetricsFollowTheCharacterSize) {
    // cw = 7 and ch = 13.
    const dvMath2DMetrics& m = display_.GetMetrics();
    EXPECT_EQ(m.fractionGap, 3);
    EXPECT_EQ(m.fractionMargin, 3);
    EXPECT_EQ(m.barInset, 1);
    EXPECT_EQ(m.parenInset, 1);
    EXPECT_EQ(m.parenWidth, 7);
    EXPECT_EQ(m.parenExtraHeight, 1);
    EXPECT_EQ(m.scriptShift, 6);
    EXPECT_EQ(m.radicalStroke, 2);
    EXPECT_EQ(m.radicalTick, 1);
    EXPECT_EQ(m.radicalLeftWidth, 6);
    EXPECT_EQ(m.radicalRightMargin, 1);
    EXPECT_EQ(m.radicalTopGap, 1);
    EXPECT_EQ(m.radicalExtraHeight, 1);
    // The display answers them.
    EXPECT_EQ(display_.GetFractionGap(0), 3);
    EXPECT_EQ(display_.GetScriptShift(2), 6);
    int32_t left = 0, top = 0, width = 0, height = 0;
    // For contents of 20 by 10, left and top equal the left width and the top gap of the metrics.
    // The width adds the right margin and the left width, 20 + 1 + 6 = 27, and the height adds the
    // top gap and the extra height, 10 + 1 + 1 = 12.
    display_.GetRadicalMetrics(0, 20, 10, left, top, width, height);
    EXPECT_EQ(left, 6);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(width, 20 + 1 + 6);
    EXPECT_EQ(height, 10 + 1 + 1);
    // A bracket's width is parenWidth, 7, and does not grow with the 20 of the contents; its
    // height is that of the contents plus parenExtraHeight, 10 + 1 = 11.
    display_.GetLeftParenSize(0, 20, 10, width, height);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 11);
    display_.GetRightParenSize(0, 20, 10, width, height);
    EXPECT_EQ(width, 7);
    display_.GetBarSize(0, 20, 10, width, height);
    EXPECT_EQ(height, 11);
}

// For a character of one pixel a fraction of its size would truncate to 0, and gaps and strokes
// would vanish, so the lower bound of 1 has to take effect for each metric in the list.
TEST(MathDisplayMetricsTable, SmallCharactersKeepEveryScaledMetricAtLeastOne) {
    const dvMath2DMetrics m = dvMath2DMetrics::FromCharSize(1, 1);
    for (const int32_t value :
         {m.fractionGap, m.fractionMargin, m.barInset, m.parenInset, m.parenWidth,
          m.parenExtraHeight, m.scriptShift, m.radicalStroke, m.radicalTick, m.radicalLeftWidth,
          m.radicalRightMargin, m.radicalTopGap, m.radicalExtraHeight})
        EXPECT_EQ(value, 1);
    // A large character size lifts the metrics clear of the lower bound, so these values show the
    // scaling itself.
    const dvMath2DMetrics big = dvMath2DMetrics::FromCharSize(20, 40);
    EXPECT_EQ(big.fractionGap, 12);
    EXPECT_EQ(big.radicalLeftWidth, 17);  // 17.5 truncated
    EXPECT_EQ(big.radicalExtraHeight, 2);
}

TEST(MathDisplayFonts, LevelPointSizes) {
    // Levels from 2 on share one size, a negative level counts as level 0, and a 1-point base
    // stays at 1 instead of reaching 0. The 24-point case shows that level 2 is not simply half
    // the base: it gives 13, not 12.
    const struct {
        int base;
        int level;
        int size;
    } cases[] = {{10, 0, 10}, {10, 1, 7}, {10, 2, 5}, {10, 3, 5}, {10, 7, 5},
                 {10, -1, 10}, {1, 0, 1}, {1, 1, 1}, {1, 2, 1}, {1, 5, 1}, {24, 2, 13}};
    for (const auto& c : cases)
        EXPECT_EQ(dvMath2D::LevelPointSize(c.base, c.level), c.size) << c.base << "@" << c.level;
}

TEST_F(MathDisplayTest, TheLevelFontIsSetOnTheDCAndTheBigOperatorsAreTwiceTheSize) {
    EXPECT_EQ(display_.LevelFont(1).GetPointSize(), 7);
    EXPECT_EQ(display_.BigOperatorFont().GetPointSize(), 20);
    int32_t width = 0;
    int32_t height = 0;
    // The recording DC's characters measure the same at any point size, so the extent cannot show
    // which font was used. The font left on the DC can: measuring at level 2 sets the 5-point font
    // and does not put the old one back.
    display_.GetTextExtent(L"ab", 2, width, height);
    EXPECT_EQ(target_.GetFont().GetPointSize(), 5);
}

TEST_F(MathDisplayTest, TextIsMeasuredAndDrawnCharacterByCharacter) {
    // Starting from -1 makes sure that a call which leaves its outputs alone cannot pass.
    int32_t width = -1;
    int32_t height = -1;
    display_.GetTextExtent(L"abc", 0, width, height);
    EXPECT_EQ(width, 21);
    EXPECT_EQ(height, 13);
    // A prefix of no characters is the empty text; one longer than the text is all of it.
    display_.GetPrefixExtent(L"abc", 0, 0, width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    display_.GetPrefixExtent(L"abc", 9, 0, width, height);
    EXPECT_EQ(width, 21);
    display_.GetPrefixExtent(L"abc", 2, 0, width, height);
    EXPECT_EQ(width, 14);

    // The second character starts one character width after the first, at 10 + 7 = 17.
    display_.DrawText(L"xy", 0, 10, 20);
    EXPECT_EQ(CountLines(Log(), "text \"x\" 10,20"), 1);
    EXPECT_EQ(CountLines(Log(), "text \"y\" 17,20"), 1);
}

TEST_F(MathDisplayTest, AnEmptySlotIsMeasuredAsTheLetterAAndDrawnAsAGreyBox) {
    const MUIRef slot = MakeStringLayout(L"");
    {
        // The editor is given no display of its own and works through the current one, so this
        // guard must live until both Measure and Draw are done.
        const CurrentMathDisplay current(display_);
        FormulaEditor editor(slot);
        // Measuring comes first, since it gives the slot the box size that drawing then fills.
        editor.Measure();
        EXPECT_EQ(slot->Box().width, 7);
        EXPECT_EQ(slot->Box().height, 13);
        // A pen unlike the transparent one used for the box, so that the check after drawing can
        // tell whether it was put back.
        dc_.SetPen(wxPen(*wxRED, 3));
        dc_.BeginRecording(0);
        editor.Draw(5, 6);
        dc_.EndRecording();
    }
    EXPECT_EQ(CountLines(Log(), "rectangle 5,6,7x13 pen=transparent brush=#C0C0C0"), 1);
    // The pen is put back, and the box is recorded as a solid rectangle.
    EXPECT_EQ(target_.GetPen().GetColour(), *wxRED);
    const dvShapeSet::ShapeList shapes = dc_.GetShapeSet().GetLayerShapes(0);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0]->GetBounds(), wxRect(5, 6, 7, 13));
}

TEST_F(MathDisplayTest, ARadicalIsFourStrokes) {
    // s = 2, t = 1; the tick at 36 - 0.375 x 16 = 30.
    display_.DrawRadical(0, 10, 20, 30, 16);
    // The box given is 30 by 16 at (10, 20), so it ends at x = 40 and y = 36. The path moves right
    // by t to 11, by s down to the bottom at 13, by s again up to the top at 15, then along the
    // top to 40. Each stroke starts where the one before it ended.
    const std::vector<std::string> expected = {"line 10,30 11,30", "line 11,30 13,36",
                                               "line 13,36 15,20", "line 15,20 40,20"};
    // Stops the test on a different count, as the loop below indexes the log by the expected size.
    ASSERT_EQ(Log().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Log()[i].rfind(expected[i], 0), 0u) << Log()[i];
}

TEST_F(MathDisplayTest, BracketsAreHalvesOfRoundedRectanglesUnderAClip) {
    display_.DrawLeftParen(0, 10, 20, 7, 15);
    display_.DrawRightParen(0, 40, 20, 7, 15);
    std::vector<std::string> brackets;
    for (const std::string& line : Log())
        if (line.rfind("rounded-rectangle", 0) == 0) brackets.push_back(line);
    ASSERT_EQ(brackets.size(), 2u) << target_.GetLogText();
    // The rectangle is twice the bracket's width, 2 x 7 = 14, and starts at 10 plus the inset of
    // 1. The clip keeps its left 7 pixels, which leaves the left-hand curve.
    EXPECT_EQ(brackets[0].rfind("rounded-rectangle 11,20,14x15 r7", 0), 0u) << brackets[0];
    EXPECT_NE(brackets[0].find("clip=11,20,7x15"), std::string::npos) << brackets[0];
    // Here the right half must show, so the rectangle starts one bracket width further left, at 40
    // - 7 = 33, and the clip starts at 40.
    EXPECT_EQ(brackets[1].rfind("rounded-rectangle 33,20,14x15 r7", 0), 0u) << brackets[1];
    EXPECT_NE(brackets[1].find("clip=40,20,7x15"), std::string::npos) << brackets[1];
    // The arguments are the left end, the right end and the height of the bar. The bar inset of 1
    // shortens it at both ends, from 10..50 to 11..49.
    display_.DrawFractionBar(0, 10, 50, 8);
    EXPECT_EQ(Log().back().rfind("line 11,8 49,8", 0), 0u);
}

TEST_F(MathDisplayTest, TheCaretShowsOnlyWhileItsFlagIsSet) {
    // Blue differs from the caret's own black, so the later check shows that drawing the caret
    // restores the pen.
    dc_.SetPen(wxPen(*wxBLUE, 1));
    display_.SetShowCaret(false);
    display_.DrawCaret(5, 0, 20);
    EXPECT_TRUE(Log().empty());
    display_.SetShowCaret(true);
    display_.DrawCaret(5, 0, 20);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0], "line 5,0 5,20 pen=#00000080/2 brush=none");  // alpha 128
    EXPECT_EQ(target_.GetPen().GetColour(), *wxBLUE);
    // The selection is a filled rectangle without outline.
    display_.DrawSelection(3, 4, 13, 24);
    EXPECT_EQ(Log().back().rfind("rectangle 3,4,10x20 pen=transparent brush=#00000040", 0), 0u);
}

TEST(MathDisplayWithoutDC, NothingIsMeasuredOrDrawn) {
    // Even without a DC the style holds a wxFont, so the toolkit has to be initialised first.
    wxInitializer init;
    const dvMathStyle style = TenPointStyle();
    dvMath2D display(nullptr, style);
    EXPECT_FALSE(display.HasDC());
    // Arbitrary values that must survive: without a DC the call leaves its outputs alone rather
    // than setting them to 0, so a caller has to initialise them.
    int32_t width = 17;
    int32_t height = 19;
    display.GetTextExtent(L"abc", 0, width, height);
    EXPECT_EQ(width, 17);
    EXPECT_EQ(height, 19);
    display.DrawText(L"abc", 0, 0, 0);  // no crash
    // The second way to have no DC: the dvDC exists but has no toolkit DC behind it. It must be
    // treated like a null pointer, and a box made on it has an empty size.
    dvDC empty;
    dvMath2D noToolkitDC(&empty, style);
    EXPECT_FALSE(noToolkitDC.HasDC());
    const dvMathBox box(noToolkitDC, SymExpression(SymScalar(HBReal(2.0))), wxPoint(5, 5),
                        dvMathBox::kCentred, style);
    EXPECT_EQ(box.GetBoundingRect().GetSize(), wxSize(0, 0));
}

TEST_F(MathDisplayTest, BoxesArePlacedByTheirAlignment) {
    const SymExpression none;
    dvMathBox box(display_, none, wxPoint(0, 0), dvMathBox::kCentred, style_);
    // Half of an odd size is truncated: 31 / 2 = 15 and 15 / 2 = 7 put the centre at (10 + 15, 20
    // + 7). The rectangle subtracts the same halves, so the corner comes back exactly as it was
    // given.
    box.SetPosition(wxSize(31, 15), wxPoint(10, 20), dvMathBox::kTopLeft);
    EXPECT_EQ(box.GetCentre(), wxPoint(25, 27));
    EXPECT_EQ(box.GetBoundingRect(), wxRect(10, 20, 31, 15));
    box.SetPosition(wxSize(31, 15), wxPoint(100, 50), dvMathBox::kCentred);
    EXPECT_EQ(box.GetBoundingRect(), wxRect(85, 43, 31, 15));
    // 7 is no known alignment; the rectangle then becomes empty instead of keeping the one from
    // the previous call.
    box.SetPosition(wxSize(31, 15), wxPoint(100, 50), 7);
    EXPECT_EQ(box.GetBoundingRect(), wxRect(0, 0, 0, 0));
}

TEST_F(MathDisplayTest, ALaidOutBoxIsTheTreePlusOnePixel) {
    const ktValuePtr value(std::wstring(L"x+1"));
    const dvMathBox box(display_, value.GetExpression(), wxPoint(100, 100), dvMathBox::kCentred,
                        style_);
    // The layout is dereferenced next, so a box without one must end the test here.
    ASSERT_NE(box.GetLayout(), nullptr);
    const MUIBox& tree = box.GetLayout()->Root()->Box();
    EXPECT_GT(tree.width, 0);
    EXPECT_EQ(box.GetBoundingRect().GetSize(), wxSize(tree.width + 1, tree.height + 1));
    // GetMathSize answers without the caller making a box, and has to agree with the box's own
    // rectangle, extra pixel included.
    EXPECT_EQ(GetMathSize(dc_, value.GetExpression(), style_),
              wxSize(tree.width + 1, tree.height + 1));
    // The display that was current before is current again afterwards.
    EXPECT_EQ(MathDisplaySystem::Current(), nullptr);
}

TEST_F(MathDisplayTest, EveryOperationPutsBackTheDisplayThatWasCurrent) {
    // Each operation makes its own display current only while it works: afterwards the
    // display of the caller is current again, never a display that is gone.
    FixedMetricsDisplay outer(5, 9);
    const CurrentMathDisplay current(outer);
    const ktValuePtr value(std::wstring(L"sqrt(x)/2"));
    DrawExpressionCentred(dc_, value.GetExpression(), wxPoint(40, 40), style_);
    EXPECT_EQ(MathDisplaySystem::Current(), &outer);
    GetMathSize(dc_, value.GetExpression(), style_);
    // The typeset name takes a font and a colour instead of a style, and so checks another way
    // into the same layout code.
    const wxFont font(wxFontInfo(12));
    DrawTypesetName(dc_, HBName(L"m[2]"), wxPoint(0, 0), &font, *wxBLACK);
    EXPECT_EQ(MathDisplaySystem::Current(), &outer);
    {
        const dvMathBox box(display_, value.GetExpression(), wxPoint(0, 0), dvMathBox::kTopLeft,
                            style_);
        // The box is still alive here, yet the caller's display is current: making a box needs the
        // display only for the layout, not for the box's lifetime.
        EXPECT_EQ(MathDisplaySystem::Current(), &outer);
        // The returned guard keeps display_ current for as long as it lives. It is declared after
        // the box, so at the end of the block it goes first and brings outer back.
        const std::unique_ptr<CurrentMathDisplay> editing = box.MakeCurrent(display_);
        ASSERT_NE(editing, nullptr);
        EXPECT_EQ(MathDisplaySystem::Current(), &display_);
    }
    EXPECT_EQ(MathDisplaySystem::Current(), &outer);
    // A box with nothing laid out makes nothing current.
    const dvMathBox empty(display_, SymExpression(), wxPoint(0, 0), dvMathBox::kTopLeft, style_);
    EXPECT_EQ(empty.MakeCurrent(display_), nullptr);
}

TEST_F(MathDisplayTest, AUnitFollowsTheValueInBothModesAndABracketedSum) {
    const std::wstring degrees(1, L'\u00B0');
    dvMathStyle withUnit = style_;
    withUnit.SetUnit(degrees);
    dvMathStyle text = withUnit;
    text.SetMode(dvMathStyle::kTextMode);
    // The style is held by pointer, so the three styles have to outlive this table. The last row
    // uses the style without a unit and must show the bare number.
    const struct {
        const wchar_t* value;
        const dvMathStyle* style;
        std::wstring shown;
    } cases[] = {
        {L"60", &text, L"60" + degrees},
        {L"60", &withUnit, L"60" + degrees},
        {L"180/7", &withUnit, L"(180)/(7)" + degrees},  // after the fraction, unbracketed
        // A sum is bracketed, so that the unit is not read as its last term's.
        {L"x+30", &withUnit, L"(x+30)" + degrees},
        {L"60", &style_, L"60"},
    };
    for (const auto& c : cases) {
        const ktValuePtr value{std::wstring(c.value)};
        const dvMathBox box(display_, value.GetExpression(), wxPoint(0, 0), dvMathBox::kTopLeft, *c.style);
        // A typeset box has a layout and is read back as linear text; a text-mode box has none and
        // answers its own string. This lets one table check both modes.
        const std::wstring shown = box.GetLayout() ? box.GetLayout()->Root()->ToLinearText() : box.GetText();
        std::wstring compact;
        // Spaces are dropped so that the comparison rests on symbols and brackets and not on the
        // spacing of the linear form.
        for (const wchar_t ch : shown)
            if (ch != L' ') compact += ch;
        EXPECT_EQ(compact, c.shown) << c.value;
    }
    // The unit is part of the key: a value cached without it is rendered again with it.
    EXPECT_NE(withUnit.GetKey(), style_.GetKey());
}

TEST_F(MathDisplayTest, TextModeShowsTheNumbersOfTheValue) {
    dvMathStyle text = style_;
    text.SetMode(dvMathStyle::kTextMode);
    text.SetDigitCount(3);
    // Both coordinates have a fourth digit to lose: with three digits 1.234 becomes 1.23 and 4.567
    // rounds up to 4.57.
    const SymExpression point = SymExpression::PointOf(SymExpression(SymScalar(HBReal(1.234))),
                                                       SymExpression(SymScalar(HBReal(4.567))));
    ASSERT_EQ(point.Kind(), kSymExpressionPoint);
    const dvMathBox box(display_, point, wxPoint(0, 0), dvMathBox::kTopLeft, text);
    EXPECT_EQ(box.GetText(), L"(1.23,4.57)");
    EXPECT_EQ(box.GetLayout(), nullptr);
    // The text "(1.23,4.57)" has 11 characters of 7 pixels, so the box is 77 by 13. Unlike a
    // laid-out box, it has no pixel added.
    EXPECT_EQ(box.GetBoundingRect().GetSize(), wxSize(11 * 7, 13));
    // The digits are significant ones, not decimals: 2/3 with 4 digits is 0.6667. Large values
    // turn to exponent form, and trailing zeros are left out, so 1/4 with 3 digits is 0.25 and not
    // 0.250.
    const struct {
        const wchar_t* text;
        int digits;
        const wchar_t* shown;
    } cases[] = {{L"2/3", 4, L"0.6667"}, {L"10^20", 3, L"1e+20"}, {L"0", 7, L"0"},
                 {L"(1/4, 2)", 3, L"(0.25,2)"}};  // a vector
    for (const auto& c : cases)
        EXPECT_EQ(FormatExpressionText(ktValuePtr(std::wstring(c.text)).GetExpression(), c.digits),
                  c.shown);
    EXPECT_EQ(FormatExpressionText(SymExpression(), 5), L"");
}

TEST_F(MathDisplayTest, DrawingABoxRecordsItsRectangleEvenWithDrawingOff) {
    const ktValuePtr value(std::wstring(L"a/b"));
    // With drawing off the log must stay free of text and lines, while the recording still
    // receives the box's rectangle.
    dc_.SetDrawingEnabled(false);
    dc_.BeginRecording(0);
    DrawExpressionCentred(dc_, value.GetExpression(), wxPoint(50, 50), style_);
    dc_.EndRecording();
    EXPECT_EQ(CountLines(Log(), "text"), 0);
    EXPECT_EQ(CountLines(Log(), "line"), 0);
    // Computed from the same point and style as the drawing, so the predicted rectangle must equal
    // a recorded one exactly.
    const wxRect expected = GetMathBoxRect(dc_, value.GetExpression(), wxPoint(50, 50), style_);
    // Searches the layer instead of expecting a single shape, so other shapes recorded with the
    // box do not matter.
    bool found = false;
    for (const auto& shape : dc_.GetShapeSet().GetLayerShapes(0))
        found = found || shape->GetBounds() == expected;
    EXPECT_TRUE(found);
    // With drawing on, the pen takes the style's colour and width and stays set.
    dvMathStyle thick = style_;
    thick.SetColour(*wxRED);
    thick.SetPenWidth(3);
    dc_.SetDrawingEnabled(true);
    DrawExpressionCentred(dc_, value.GetExpression(), wxPoint(50, 50), thick);
    // The counts were 0 up to here, so these entries come from this one drawing.
    EXPECT_EQ(CountLines(Log(), "text \"a\""), 1);
    EXPECT_EQ(CountLines(Log(), "line"), 1);  // the fraction bar
    EXPECT_EQ(target_.GetPen().GetColour(), *wxRED);
    EXPECT_EQ(target_.GetPen().GetWidth(), 3);
}

TEST_F(MathDisplayTest, CullingTestsTheDiagonalOfTheBox) {
    const ktValuePtr value(std::wstring(L"x"));
    const SymExpression expression = value.GetExpression();
    const wxSize size = GetMathSize(dc_, expression, style_);
    // With a width or height of 1, an end of the diagonal would itself be the top-right corner and
    // lie inside the view region, and the test would no longer tell the diagonal from the box.
    ASSERT_GE(size.x, 2);
    ASSERT_GE(size.y, 2);
    // The view region runs from -50 to 149 + 50. The box's top-right corner lies inside,
    // its diagonal from top-left to bottom-right does not.
    dc_.SetViewRect(wxRect(0, 0, 100, 100));
    // The box's last column is -50 - w + 1 + w - 1 = -50 and its top row is 149, so its top-right
    // corner is (-50, 149). The diagonal starts left of -50 and ends below 149.
    const wxPoint topLeft(-50 - size.x + 1, 149);
    // The function takes a centre, so half the size is added with the same integer division that
    // the box uses to find its corner.
    const s_point centre(HBReal(topLeft.x + size.x / 2), HBReal(topLeft.y + size.y / 2));
    DrawExpressionAt(dc_, expression, centre, style_);
    EXPECT_EQ(CountLines(Log(), "text"), 0);
    // The same box at the same place now appears, which shows that culling was what held it back.
    dc_.SetCulling(false);
    DrawExpressionAt(dc_, expression, centre, style_);
    EXPECT_EQ(CountLines(Log(), "text"), 1);
    dc_.SetCulling(true);
    // The log is not cleared between drawings, so the count goes from 1 to 2 for a box in the
    // middle of the view.
    DrawExpressionAt(dc_, expression, s_point(HBReal(50.0), HBReal(50.0)), style_);
    EXPECT_EQ(CountLines(Log(), "text"), 2);
    // Far beyond the int range the centre saturates instead of overflowing.
    DrawExpressionAt(dc_, expression, s_point(HBReal(1e300), HBReal(1e300)), style_);
    EXPECT_EQ(CountLines(Log(), "text"), 2);
}

TEST(MathStyleKeys, KeysDecideWhetherAStyleMatches) {
    wxInitializer init;
    const dvMathStyle base = TenPointStyle();
    EXPECT_EQ(base.GetKey(), base.GetKey());
    EXPECT_EQ(dvMathStyleKey(), dvMathStyleKey());   // two unset keys
    EXPECT_NE(dvMathStyleKey(), base.GetKey());      // set against unset

    // A plain function pointer is enough for the change, because the lambdas in the table capture
    // nothing.
    struct Change {
        const char* what;
        void (*apply)(dvMathStyle&);
    };
    const Change changes[] = {
        {"digits", [](dvMathStyle& s) { s.SetDigitCount(4); }},
        {"colour", [](dvMathStyle& s) { s.SetColour(*wxRED); }},
        {"font size", [](dvMathStyle& s) { s.SetFont(wxFont(wxFontInfo(12))); }},
        {"font face", [](dvMathStyle& s) { s.SetFont(wxFont(wxFontInfo(10).FaceName("Serif"))); }},
        {"layout option", [](dvMathStyle& s) { s.SetLayoutOption(1); }},
        {"mode", [](dvMathStyle& s) { s.SetMode(dvMathStyle::kTextMode); }},
    };
    // Each change starts from a fresh copy of the base, so a difference in the key can come from
    // that one change alone.
    for (const Change& change : changes) {
        dvMathStyle changed = base;
        change.apply(changed);
        EXPECT_NE(changed.GetKey(), base.GetKey()) << change.what;
    }
    // The pen width is not part of the key.
    dvMathStyle wider = base;
    wider.SetPenWidth(4);
    EXPECT_EQ(wider.GetKey(), base.GetKey());
    // Unset colours match each other.
    dvMathStyle a = base;
    dvMathStyle b = base;
    // An unset colour is a value of its own in the key: it equals another unset colour but differs
    // from the black of the base.
    a.SetColour(wxColour());
    b.SetColour(wxColour());
    EXPECT_EQ(a.GetKey(), b.GetKey());
    EXPECT_NE(a.GetKey(), base.GetKey());
}

TEST(MathStyleKeys, AStyleTellsItsKeyWithoutMakingIt) {
    wxInitializer init;
    const dvMathStyle base = TenPointStyle();
    const dvMathStyleKey key = base.GetKey();
    EXPECT_TRUE(base.HasKey(key));
    // An unset key matches no style that has a font and a colour set.
    EXPECT_FALSE(base.HasKey(dvMathStyleKey()));

    // The flag keeps tells whether the style should still match the old key after the change. It
    // is true for the pen width and for a copy of the same font, since fonts are compared by what
    // they describe.
    struct Change {
        const char* what;
        void (*apply)(dvMathStyle&);
        bool keeps;
    };
    const Change changes[] = {
        {"digits", [](dvMathStyle& s) { s.SetDigitCount(4); }, false},
        {"colour", [](dvMathStyle& s) { s.SetColour(*wxRED); }, false},
        {"no colour", [](dvMathStyle& s) { s.SetColour(wxColour()); }, false},
        {"font size", [](dvMathStyle& s) { s.SetFont(wxFont(wxFontInfo(12))); }, false},
        {"font face", [](dvMathStyle& s) { s.SetFont(wxFont(wxFontInfo(10).FaceName("Serif"))); }, false},
        {"bold", [](dvMathStyle& s) { s.SetFont(wxFont(wxFontInfo(10).Bold())); }, false},
        {"layout option", [](dvMathStyle& s) { s.SetLayoutOption(1); }, false},
        {"mode", [](dvMathStyle& s) { s.SetMode(dvMathStyle::kTextMode); }, false},
        {"unit", [](dvMathStyle& s) { s.SetUnit(L"\u00b0"); }, false},
        {"pen width", [](dvMathStyle& s) { s.SetPenWidth(4); }, true},
        {"an equal font of its own", [](dvMathStyle& s) { s.SetFont(wxFont(s.GetFont())); }, true},
    };
    for (const Change& change : changes) {
        dvMathStyle changed = base;
        change.apply(changed);
        EXPECT_EQ(changed.HasKey(key), change.keeps) << change.what;
        // HasKey has to give the same answer as building the key and comparing. If a member were
        // added to one of the two and not the other, a cached bitmap could be reused wrongly or
        // rendered again for nothing.
        EXPECT_EQ(changed.HasKey(key), changed.GetKey() == key) << change.what;
        EXPECT_TRUE(changed.HasKey(changed.GetKey())) << change.what;
    }
    // The angle mode is a default outside the style, read when the key is asked for, so base stops
    // matching although nothing in it changed. The key was taken in the starting mode, which has
    // to be radians for the match to return below.
    SetAngleModeDefault(kDegreesAngleMode);
    EXPECT_FALSE(base.HasKey(key));
    SetAngleModeDefault(kRadiansAngleMode);
    EXPECT_TRUE(base.HasKey(key));
    // The default display properties outlive the style, so they are removed here to keep the mode
    // from carrying over into other tests.
    DestroyDefaultDisplayProperties();
}

TEST(MathStyleKeys, TheAngleModeIsPartOfTheKey) {
    wxInitializer init;
    const dvMathStyle style = TenPointStyle();
    // Taken before the mode is touched, so this key stands for the starting mode, which must be
    // radians for the last comparison to hold.
    const dvMathStyleKey radians = style.GetKey();
    SetAngleModeDefault(kDegreesAngleMode);
    EXPECT_NE(style.GetKey(), radians);
    // The checks around this are EXPECTs, which let the test go on after a failure, so the mode is
    // still put back.
    SetAngleModeDefault(kRadiansAngleMode);
    EXPECT_EQ(style.GetKey(), radians);
    DestroyDefaultDisplayProperties();
}

TEST(MathStyleKeys, FontAndColourKeysCompareEveryMember) {
    wxInitializer init;
    EXPECT_EQ(dvFontKey(), dvFontKey(wxNullFont));
    EXPECT_FALSE(dvFontKey(wxNullFont).IsSet());
    // Reference key for the lines below, where each font differs from it in a single attribute:
    // weight, slant or underline. A member left out of the comparison would make one of them
    // equal.
    const dvFontKey ten(wxFont(wxFontInfo(10)));
    EXPECT_NE(ten, dvFontKey());
    EXPECT_NE(ten, dvFontKey(wxFont(wxFontInfo(10).Bold())));
    EXPECT_NE(ten, dvFontKey(wxFont(wxFontInfo(10).Italic())));
    EXPECT_NE(ten, dvFontKey(wxFont(wxFontInfo(10).Underlined())));
    EXPECT_EQ(dvColourKey(), dvColourKey(wxColour()));
    // Only the alpha differs, 4 against 5, so a comparison of red, green and blue alone would fail
    // here.
    EXPECT_NE(dvColourKey(wxColour(1, 2, 3, 4)), dvColourKey(wxColour(1, 2, 3, 5)));
    EXPECT_EQ(dvColourKey(wxColour(1, 2, 3, 4)), dvColourKey(wxColour(1, 2, 3, 4)));
}

}  // namespace test_math_display
}  // namespace qb

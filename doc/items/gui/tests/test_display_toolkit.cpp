/*
 * Checks how stored display codes become wxWidgets pens, brushes, colours and fonts, including
 * codes that match no style. The fixture starts the toolkit and removes the shared defaults around
 * each test, so a test that relies on factory values calls InitFactoryDefaults first. Dashed pens
 * are compared by their dash arrays as well, because the style says only that the dashes are user
 * dashes.
 */
#include "doc/items/gui/display_toolkit.h"

#include <gtest/gtest.h>

#include <vector>

#include <wx/init.h>

namespace qb {
namespace test_display_toolkit {

std::vector<int> DashesOf(const wxPen& pen) {
    // Starting from null makes a count of 0 give an empty vector. The dashes are copied as int so
    // that they compare with plain lists.
    wxDash* dashes = nullptr;
    const int count = pen.GetDashes(&dashes);
    return std::vector<int>(dashes, dashes + count);
}

// Pens, brushes and colours need the toolkit initialised but no display.
class DisplayToolkitTest : public ::testing::Test {
protected:
    // The defaults outlive a test object, so they are removed before and after: no test sees
    // values another one left behind.
    DisplayToolkitTest() { DestroyDefaultDisplayProperties(); }
    ~DisplayToolkitTest() override { DestroyDefaultDisplayProperties(); }

    // As a member it is built before the constructor's body and destroyed after the destructor's,
    // so the toolkit is up for the whole test.
    wxInitializer init_;
};

TEST_F(DisplayToolkitTest, DashedCodesGetUserDashesInPenWidths) {
    const struct {
        int code;
        std::vector<int> dashes;
    } cases[] = {
        {101, {3, 3}}, {102, {18, 7}}, {103, {10, 3}}, {104, {10, 7, 3, 7}},
    };
    for (const auto& c : cases) {
        // A new pen for each case keeps the dashes of one code from showing up in the next.
        wxPen pen(*wxBLACK, 1);
        SetPenLineStyle(pen, c.code);
        EXPECT_EQ(pen.GetStyle(), wxPENSTYLE_USER_DASH) << c.code;
        EXPECT_EQ(DashesOf(pen), c.dashes) << c.code;
    }
}

TEST_F(DisplayToolkitTest, OtherCodesBecomeThePensStyleAndUnknownOnesSolid) {
    const struct {
        int code;
        wxPenStyle style;
    } cases[] = {
        {100, wxPENSTYLE_SOLID},           {106, wxPENSTYLE_TRANSPARENT},
        {112, wxPENSTYLE_CROSSDIAG_HATCH}, {116, wxPENSTYLE_VERTICAL_HATCH},
        // Stipples need a bitmap; the rest is no style at all.
        {110, wxPENSTYLE_SOLID},           {0, wxPENSTYLE_SOLID},
        {117, wxPENSTYLE_SOLID},           {-5, wxPENSTYLE_SOLID},
    };
    for (const auto& c : cases) {
        wxPen pen(*wxBLACK, 1);
        SetPenLineStyle(pen, c.code);
        EXPECT_EQ(pen.GetStyle(), c.style) << c.code;
    }
}

TEST_F(DisplayToolkitTest, BrushStylesMapOneByOne) {
    const struct {
        int code;
        wxBrushStyle style;
    } cases[] = {
        {100, wxBRUSHSTYLE_SOLID},         {106, wxBRUSHSTYLE_TRANSPARENT},
        {111, wxBRUSHSTYLE_BDIAGONAL_HATCH}, {112, wxBRUSHSTYLE_CROSSDIAG_HATCH},
        {107, wxBRUSHSTYLE_SOLID},         {101, wxBRUSHSTYLE_SOLID},
        {999, wxBRUSHSTYLE_SOLID},
    };
    // 101 is a dash for pens but no brush style, so it must come out solid like the unknown 999.
    for (const auto& c : cases) EXPECT_EQ(BrushStyleFromCode(c.code), c.style) << c.code;
}

TEST_F(DisplayToolkitTest, PenTakesTheEffectiveLineOfTheKind) {
    ktDisplayProperties::InitFactoryDefaults();
    ktDisplayProperties block;
    // The block sets nothing itself, so the grey, the width of 1 and the dots all come from the
    // factory defaults of the minor grid kind.
    const wxPen grid = MakePen(block, kMinorGridDisplayKind);
    EXPECT_EQ(grid.GetColour(), wxColour(192, 192, 192));
    EXPECT_EQ(grid.GetWidth(), 1);
    EXPECT_EQ(grid.GetStyle(), wxPENSTYLE_USER_DASH);
    EXPECT_EQ(DashesOf(grid), (std::vector<int>{3, 3}));

    // Once the block has its own values, they win over the defaults of the same kind.
    block.SetLineStyle(102);
    block.SetLineWidth(3);
    block.SetLineColor(ktColour(10, 20, 30));
    const wxPen own = MakePen(block, kMinorGridDisplayKind);
    EXPECT_EQ(own.GetColour(), wxColour(10, 20, 30));
    EXPECT_EQ(own.GetWidth(), 3);
    EXPECT_EQ(DashesOf(own), (std::vector<int>{18, 7}));

    block.SetLineStyle(4242);  // from a damaged file
    // 4242 is none of the dash codes, so it reaches the default of PenStyleFromCode.
    EXPECT_EQ(MakePen(block, kMinorGridDisplayKind).GetStyle(), wxPENSTYLE_SOLID);
}

TEST_F(DisplayToolkitTest, BrushAlphaComesFromTheTransparency) {
    ktDisplayProperties::InitFactoryDefaults();
    const ktDisplayProperties block;
    const wxBrush polygon = MakeBrush(block, kPolygonDisplayKind);
    // The alpha is what the kind's default transparency leaves: 0.6 * 255 = 153.
    EXPECT_EQ(polygon.GetColour(), wxColour(192, 192, 192, 153));
    EXPECT_EQ(polygon.GetStyle(), wxBRUSHSTYLE_CROSSDIAG_HATCH);

    ktDisplayProperties own;
    own.SetFillColor(ktColour(1, 2, 3));
    own.SetTransparency(100);
    own.SetFillStyle(-1);  // from a damaged file
    const wxBrush clear = MakeBrush(own, kPolygonDisplayKind);
    // Full transparency changes only the alpha; the three colour channels stay as set.
    EXPECT_EQ(clear.GetColour(), wxColour(1, 2, 3, 0));
    EXPECT_EQ(clear.GetStyle(), wxBRUSHSTYLE_SOLID);
}

TEST_F(DisplayToolkitTest, ColoursConvertBothWaysAndUnsetStaysUnset) {
    // Four different channel values make a swapped pair show up.
    EXPECT_EQ(ToWxColour(ktColour(1, 2, 3, 4)), wxColour(1, 2, 3, 4));
    EXPECT_EQ(FromWxColour(wxColour(5, 6, 7, 8)), ktColour(5, 6, 7, 8));
    EXPECT_FALSE(ToWxColour(ktColour()).IsOk());
    EXPECT_FALSE(FromWxColour(wxColour()).IsOk());
}

TEST_F(DisplayToolkitTest, FontsTakeTheDescriptionsNumbers) {
    ktFontDescription description = ktFontDescription::Swiss(14);
    description.weight = font_code::kWeightBold;
    description.style = font_code::kStyleItalic;
    description.underlined = true;
    const wxFont font = MakeFont(description);
    // Stops the test here if there is no font, since the getters below need a valid one.
    ASSERT_TRUE(font.IsOk());
    EXPECT_EQ(font.GetPointSize(), 14);
    // The classic bold code must come back as the toolkit's bold, which shows that the weight was
    // converted and not taken as a number near 90.
    EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_TRUE(font.GetUnderlined());
    EXPECT_FALSE(MakeFont(ktFontDescription()).IsOk());
}

}  // namespace test_display_toolkit
}  // namespace qb

// The remembered character widths of a drawing context, on a real graphics context (the
// fonts need the display; the toolkit is started by the program's environment).

#include <gtest/gtest.h>

#include <memory>

#include <wx/bitmap.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include "ui/draw/dv_dc.h"

namespace qb {
namespace test_char_width {

// The width measured the plain way: the font set on the DC, then its character width.
int MeasuredDirectly(wxDC& dc, const wxFont& font) {
    const wxFont previous = dc.GetFont();
    dc.SetFont(font);
    const int width = dc.GetCharWidth();
    if (previous.IsOk()) dc.SetFont(previous);
    return width;
}

TEST(DrawCharWidth, RememberedWidthsMatchMeasuringAndFollowFontAndScale) {
    wxBitmap bitmap(40, 40, 24);
    wxMemoryDC memory(bitmap);
    wxGCDC graphics(memory);
    dvDC dc(&graphics);
    const wxFont own(wxFontInfo(9));
    dc.SetFont(own);
    const wxFont fonts[] = {wxFont(wxFontInfo(10)), wxFont(wxFontInfo(24)),
                            wxFont(wxFontInfo(10).Bold())};
    for (const wxFont& font : fonts) {
        const int expected = MeasuredDirectly(graphics, font);
        EXPECT_EQ(dc.GetCharWidthOf(font), expected);
        EXPECT_EQ(dc.GetCharWidthOf(font), expected);
        // The context's own font stays.
        EXPECT_TRUE(graphics.GetFont() == own);
    }
    EXPECT_LT(dc.GetCharWidthOf(fonts[0]), dc.GetCharWidthOf(fonts[1]));
    // A scaled context measures in its own logical units again.
    dc.SetUserScale(2.0, 2.0);
    EXPECT_EQ(dc.GetCharWidthOf(fonts[1]), MeasuredDirectly(graphics, fonts[1]));
    // Without a DC there is nothing to measure.
    dvDC none;
    EXPECT_EQ(none.GetCharWidthOf(fonts[0]), 0);
}

// A memo lent to several contexts (a canvas's screen paints) answers them all with the
// width the first one measured, at the same scale only.
TEST(DrawCharWidth, AMemoKeepsWidthsAcrossContextsAtTheirScale) {
    wxBitmap bitmap(40, 40, 24);
    wxMemoryDC memory(bitmap);
    wxGCDC graphics(memory);
    const auto memo = std::make_shared<dvCharWidthMemo>();
    const wxFont font(wxFontInfo(13));
    const int measured = MeasuredDirectly(graphics, font);
    {
        dvDC first(&graphics);
        first.SetCharWidthMemo(memo);
        EXPECT_EQ(first.GetCharWidthOf(font), measured);
    }
    EXPECT_EQ(memo->Find(font, 1.0, 1.0, wxMM_TEXT), measured);
    EXPECT_EQ(memo->Find(wxFont(wxFontInfo(13)), 1.0, 1.0, wxMM_TEXT), measured) << "an equal font";
    EXPECT_EQ(memo->Find(font, 2.0, 1.0, wxMM_TEXT), -1);
    EXPECT_EQ(memo->Find(wxFont(wxFontInfo(14)), 1.0, 1.0, wxMM_TEXT), -1);
    // A later context takes the kept width as it is, without measuring.
    memo->Keep(wxFont(wxFontInfo(17)), 1.0, 1.0, wxMM_TEXT, 99);
    wxGCDC other(memory);
    dvDC second(&other);
    second.SetCharWidthMemo(memo);
    EXPECT_EQ(second.GetCharWidthOf(wxFont(wxFontInfo(17))), 99);
    // At another scale it measures again.
    second.SetUserScale(2.0, 2.0);
    EXPECT_EQ(second.GetCharWidthOf(font), MeasuredDirectly(other, font));
}

// Width and height together, as measured the plain way; a memo answers the next context
// for the very font object first (comparing fonts by value makes the toolkit measure
// them), and learns the object of an equal font that was found by value.
TEST(DrawCharWidth, CharSizesMatchMeasuringAndTheMemoLearnsTheFontObjectsAskedFor) {
    wxBitmap bitmap(40, 40, 24);
    wxMemoryDC memory(bitmap);
    wxGCDC graphics(memory);
    const auto memo = std::make_shared<dvCharWidthMemo>();
    const wxFont font(wxFontInfo(15));
    graphics.SetFont(font);
    const wxSize measured(graphics.GetCharWidth(), graphics.GetCharHeight());
    {
        dvDC first(&graphics);
        first.SetCharWidthMemo(memo);
        EXPECT_EQ(first.GetCharSizeOf(font), measured);
        EXPECT_EQ(first.GetCharWidthOf(font), measured.x);
    }
    EXPECT_EQ(memo->FindSameFont(font, 1.0, 1.0, wxMM_TEXT), measured);
    // An equal font of its own is not that object, but is found by value ...
    const wxFont equal(wxFontInfo(15));
    EXPECT_EQ(memo->FindSameFont(equal, 1.0, 1.0, wxMM_TEXT), wxSize(-1, -1));
    {
        dvDC second(&graphics);
        second.SetCharWidthMemo(memo);
        EXPECT_EQ(second.GetCharSizeOf(equal), measured);
    }
    // ... after which the memo knows it by itself too.
    EXPECT_EQ(memo->FindSameFont(equal, 1.0, 1.0, wxMM_TEXT), measured);
    // A width kept alone leaves the height to be measured.
    const wxFont widthOnly(wxFontInfo(21));
    memo->Keep(widthOnly, 1.0, 1.0, wxMM_TEXT, 77);
    dvDC third(&graphics);
    third.SetCharWidthMemo(memo);
    graphics.SetFont(widthOnly);
    EXPECT_EQ(third.GetCharSizeOf(widthOnly), wxSize(77, graphics.GetCharHeight()));
}

}  // namespace test_char_width
}  // namespace qb

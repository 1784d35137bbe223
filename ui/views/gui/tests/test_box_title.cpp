// Plot and table box titles: the default title is made of words and of the outputs' and
// the variable's names, which draw typeset (a subscripted name is no "m[0]" text); too
// wide a title is cut to the box's width with "..." at its end, names kept whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "doc/items/boxes/visual_output_data.h"
#include "doc/items/variables.h"
#include "doc/model/results/result.h"
#include "ui/draw/dv_dc.h"
#include "ui/views/box_title.h"
#include "ui/views/tests/views_test_support.h"

namespace qb {
namespace test_box_title {

ktPlotData PlotOf(const std::vector<HBName>& outputs, const HBName& variable) {
    ktPlotData data;
    for (const HBName& name : outputs) {
        ktResult output;
        output.name = name;
        data.AddOutput(output);
    }
    ktVariable t;
    t.SetName(variable);
    data.SetVariable(t);
    return data;
}

// The pieces as "words" and "<name>".
std::vector<std::wstring> Shape(const ktBoxTitle& title) {
    std::vector<std::wstring> shape;
    for (const ktBoxTitle::Piece& piece : title.GetPieces())
        shape.push_back(piece.name ? L"<" + piece.name->GetText() + L">" : piece.text.ToStdWstring());
    return shape;
}

class BoxTitleTest : public ::testing::Test {
protected:
    BoxTitleTest() : bitmap_(600, 60, 24), memory_(bitmap_) {
        memory_.SetBackground(*wxWHITE_BRUSH);
        memory_.Clear();
        font_ = wxFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS));
        memory_.SetFont(font_);
    }

    views_test::ViewsTestSetup setup_;
    wxBitmap bitmap_;
    wxMemoryDC memory_;
    wxFont font_;
};

TEST_F(BoxTitleTest, TheDefaultTitleHoldsTheNamesAsNames) {
    const HBName m0(L"m", L"0");
    const HBName b1(L"b", L"1");
    const HBName t(L"t");
    const struct {
        ktPlotData data;
        wxString own;
        std::vector<std::wstring> shape;
    } cases[] = {
        {PlotOf({m0}, t), wxString(), {L"Plot of ", L"<m[0]>", L" vs ", L"<t>"}},
        {PlotOf({m0, b1}, t), wxString(), {L"Plot of ", L"<m[0]>", L", ", L"<b[1]>", L" vs ", L"<t>"}},
        {PlotOf({}, t), wxString(), {L"Plot of ", L"<t>"}},
        {PlotOf({m0}, t), wxS("Heights m[0]"), {L"Heights m[0]"}},
    };
    for (const auto& c : cases) {
        const ktBoxTitle title = ktBoxTitle::Make(c.data, c.own, wxS("Plot of "));
        EXPECT_EQ(Shape(title), c.shape);
    }
    // The plain form still reads as the data's own default title.
    EXPECT_EQ(ktBoxTitle::Make(cases[1].data, wxString(), wxS("Plot of ")).GetPlainText(),
              cases[1].data.GetDefaultTitle());
}

TEST_F(BoxTitleTest, ATooWideTitleIsCutWithDotsAndKeepsNamesWhole) {
    const ktBoxTitle title =
        ktBoxTitle::Make(PlotOf({HBName(L"m", L"0"), HBName(L"b", L"1")}, HBName(L"t")), wxString(), wxS("Plot of "));
    const wxSize whole = title.Measure(memory_, font_);
    ASSERT_GT(whole.x, 0);
    // Wide enough: unchanged.
    EXPECT_EQ(Shape(title.FitToWidth(memory_, font_, whole.x)), Shape(title));
    const int dots = memory_.GetTextExtent(wxS("...")).x;
    for (int width = dots; width < whole.x; width += 3) {
        SCOPED_TRACE(width);
        const ktBoxTitle cut = title.FitToWidth(memory_, font_, width);
        EXPECT_LE(cut.Measure(memory_, font_).x, width);
        ASSERT_FALSE(cut.IsEmpty());
        EXPECT_TRUE(cut.GetPlainText().EndsWith(wxS("...")));
        // A name is whole or absent: the plain text never ends inside "m[0]".
        for (const ktBoxTitle::Piece& piece : cut.GetPieces())
            if (piece.name) {
                EXPECT_TRUE(piece.text == wxS("m[0]") || piece.text == wxS("b[1]") || piece.text == wxS("t"));
            }
    }
    EXPECT_TRUE(title.FitToWidth(memory_, font_, dots - 1).IsEmpty());
}

TEST_F(BoxTitleTest, TheTypesetTitleDrawsNoEngineSpelling) {
    const ktBoxTitle title = ktBoxTitle::Make(PlotOf({HBName(L"m", L"0")}, HBName(L"t")), wxString(), wxS("Plot of "));
    // The typeset title is narrower than the plain text with its brackets.
    const wxSize typeset = title.Measure(memory_, font_);
    EXPECT_LT(typeset.x, memory_.GetTextExtent(title.GetPlainText()).x);
    {
        dvDC dc(&memory_);
        dc.SetViewRect(wxRect(0, 0, 600, 60));
        title.Draw(dc, wxPoint(10, 10), font_, *wxBLACK);
    }
    memory_.SelectObject(wxNullBitmap);
    const wxImage drawn = bitmap_.ConvertToImage();
    wxFileName::Mkdir(wxS("views-pixels"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    drawn.SaveFile(wxS("views-pixels/box_title.png"), wxBITMAP_TYPE_PNG);
    // Ink only where the title was measured to be.
    int right = 0;
    for (int x = 0; x < drawn.GetWidth(); ++x)
        for (int y = 0; y < drawn.GetHeight(); ++y)
            if (drawn.GetRed(x, y) < 128) right = std::max(right, x);
    EXPECT_GT(right, 10);
    EXPECT_LE(right, 10 + typeset.x);
}

}  // namespace test_box_title
}  // namespace qb

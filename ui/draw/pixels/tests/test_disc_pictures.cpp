// Small circles drawn from kept pictures against the same circles drawn by the graphics
// library, pixel by pixel, on a striped background that shows any blending or placement
// error.

#include <gtest/gtest.h>

#include <vector>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/pen.h>

#include "ui/draw/disc_pictures.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/pixels/tests/striped_pictures.h"

namespace qb {
namespace test_disc_pictures {

using striped_pictures::CountDiffering;
using striped_pictures::DrawStripes;

constexpr int kWidth = 320;
constexpr int kHeight = 120;

struct Look {
    wxPen pen;
    wxBrush brush;
    int radius;
};

// The looks of the figure's points, their selection marks and the grips, and a few more.
std::vector<Look> Looks() {
    const wxColour navy(20, 40, 160);
    const wxColour orange(240, 140, 20);
    return {
        {wxPen(*wxBLACK, 2), *wxBLACK_BRUSH, 2},
        {wxPen(*wxBLACK, 2), *wxBLACK_BRUSH, 3},
        {wxPen(navy, 1), wxBrush(navy), 4},
        {wxPen(orange, 3), wxBrush(navy), 6},
        {wxPen(*wxRED, 1), *wxTRANSPARENT_BRUSH, 5},
        {wxPen(*wxGREEN, 0), *wxTRANSPARENT_BRUSH, 9},
        {*wxTRANSPARENT_PEN, wxBrush(orange), 7},
        {wxPen(navy, 4), *wxWHITE_BRUSH, 12},
    };
}

// Each look at several places, the centres a whole pixel apart in both directions.
std::vector<wxPoint> Centres(int look) {
    std::vector<wxPoint> centres;
    for (int k = 0; k < 4; ++k) centres.emplace_back(20 + 37 * look + k % 2, 15 + 27 * k + k / 2);
    return centres;
}

enum class Way { kLibrary, kPictures, kDrawingContext };

// The figure drawn by the graphics library circle by circle, from the kept pictures, or
// through the program's drawing context (which takes the pictures where it can).
wxImage DrawFigure(Way way) {
    wxBitmap bitmap(kWidth, kHeight, 24);
    {
        wxMemoryDC memory(bitmap);
        wxGCDC graphics(memory);
        DrawStripes(graphics, kWidth, kHeight, 7);
        dvDC dc(&graphics);
        const std::vector<Look> looks = Looks();
        for (std::size_t k = 0; k < looks.size(); ++k) {
            // The drawing context hands its pen and brush to the device only when it
            // draws with them; the other ways draw on the device itself.
            if (way == Way::kDrawingContext) {
                dc.SetPen(looks[k].pen);
                dc.SetBrush(looks[k].brush);
            } else {
                graphics.SetPen(looks[k].pen);
                graphics.SetBrush(looks[k].brush);
            }
            const int r = looks[k].radius;
            for (const wxPoint& centre : Centres(static_cast<int>(k))) {
                if (way == Way::kLibrary) graphics.DrawEllipse(centre.x - r, centre.y - r, 2 * r, 2 * r);
                if (way == Way::kPictures) {
                    EXPECT_TRUE(DrawDiscPicture(graphics, centre, r)) << "look " << k;
                }
                if (way == Way::kDrawingContext) dc.DrawCircle(centre, r);
            }
        }
    }
    return bitmap.ConvertToImage();
}

// Each picture pixel blends as the library blends the fill and then the rim: the same
// pixels to the level, whatever lies beneath.
TEST(DiscPictures, CirclesFromPicturesMatchTheDrawnOnesOnAnyBackground) {
    const wxImage drawn = DrawFigure(Way::kLibrary);
    const wxImage fromPictures = DrawFigure(Way::kPictures);
    wxFileName::Mkdir("draw-pixels", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    fromPictures.SaveFile("draw-pixels/CirclesFromPictures.png", wxBITMAP_TYPE_PNG);
    EXPECT_EQ(CountDiffering(drawn, fromPictures), 0);
    EXPECT_EQ(CountDiffering(drawn, DrawFigure(Way::kDrawingContext)), 0);
}

// Where a picture could differ from the drawing, the circle is left to the library.
TEST(DiscPictures, LooksAndContextsAPictureCannotMatchAreDeclined) {
    wxBitmap bitmap(60, 60, 24);
    wxMemoryDC memory(bitmap);
    wxGCDC graphics(memory);
    const wxPoint centre(30, 30);
    struct Case {
        const char* what;
        wxPen pen;
        wxBrush brush;
        int radius;
        bool drawn;
    };
    const Case cases[] = {
        {"a solid point", wxPen(*wxBLACK, 2), *wxBLACK_BRUSH, 3, true},
        {"a dashed rim", wxPen(*wxBLACK, 1, wxPENSTYLE_SHORT_DASH), *wxTRANSPARENT_BRUSH, 5, false},
        {"a translucent fill", wxPen(*wxBLACK, 1), wxBrush(wxColour(0, 0, 255, 128)), 5, false},
        {"a translucent rim", wxPen(wxColour(0, 0, 0, 100), 1), *wxBLACK_BRUSH, 5, false},
        {"a hatched fill", wxPen(*wxBLACK, 1), wxBrush(*wxBLACK, wxBRUSHSTYLE_CROSSDIAG_HATCH), 5, false},
        {"a wide circle", wxPen(*wxBLACK, 1), *wxBLACK_BRUSH, 200, false},
        {"no radius", wxPen(*wxBLACK, 1), *wxBLACK_BRUSH, 0, false},
        {"neither rim nor fill", *wxTRANSPARENT_PEN, *wxTRANSPARENT_BRUSH, 5, false},
    };
    for (const Case& c : cases) {
        graphics.SetPen(c.pen);
        graphics.SetBrush(c.brush);
        EXPECT_EQ(DrawDiscPicture(graphics, centre, c.radius), c.drawn) << c.what;
    }
    graphics.SetPen(wxPen(*wxBLACK, 2));
    graphics.SetBrush(*wxBLACK_BRUSH);
    // Scaled, or blending otherwise, the library draws.
    graphics.SetUserScale(2.0, 2.0);
    EXPECT_FALSE(DrawDiscPicture(graphics, centre, 3)) << "a scaled context";
    graphics.SetUserScale(1.0, 1.0);
    graphics.SetLogicalFunction(wxXOR);
    EXPECT_FALSE(DrawDiscPicture(graphics, centre, 3)) << "another raster operation";
    graphics.SetLogicalFunction(wxCOPY);
    EXPECT_TRUE(DrawDiscPicture(graphics, centre, 3));
    // A DC without a graphics context draws with the toolkit's own rasteriser.
    EXPECT_FALSE(DrawDiscPicture(memory, centre, 3)) << "a plain memory DC";
}

}  // namespace test_disc_pictures
}  // namespace qb

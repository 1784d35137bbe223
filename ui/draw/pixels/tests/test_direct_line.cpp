// Thin lines stroked straight into a paint's image: against the share of each pixel the
// stroke's outline truly covers (the drawing library's own stroke at sixteen times the
// size, averaged back down), and against the graphics context's own stroke on a striped
// background, in contexts with and without clips and offsets and with pens it declines.

#include <cairo.h>
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/pen.h>
#include <wx/region.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ui/draw/direct_line.h"
#include "ui/draw/pixels/tests/striped_pictures.h"

namespace qb {
namespace test_direct_line {

using striped_pictures::DrawStripes;

constexpr int kSide = 120;

struct Line {
    double x1, y1, x2, y2;
};

// Steep, flat, diagonal, straight down and across, short ones that are all ends, long ones
// whose middle rows are looked up, and ones running off the image.
const Line kLines[] = {
    {20.3, 10.6, 31.7, 108.2},  {10.5, 60.25, 110.75, 71.5}, {15.1, 15.1, 100.4, 100.4}, {60.5, 5.0, 60.5, 115.0},
    {5.0, 40.5, 115.0, 40.5},   {50.2, 50.7, 52.9, 53.1},    {90.0, 30.0, 89.3, 30.6},   {100.6, 4.3, 12.2, 116.8},
    {-30.0, 20.0, 60.0, 140.0}, {70.7, -10.2, 130.4, 90.9},  {33.3, 90.1, 34.0, 20.2},   {110.2, 100.8, 8.6, 97.4},
};

const wxPenCap kCaps[] = {wxCAP_ROUND, wxCAP_BUTT, wxCAP_PROJECTING};

cairo_line_cap_t LibraryCap(wxPenCap cap) {
    switch (cap) {
        case wxCAP_BUTT:
            return CAIRO_LINE_CAP_BUTT;
        case wxCAP_PROJECTING:
            return CAIRO_LINE_CAP_SQUARE;
        default:
            return CAIRO_LINE_CAP_ROUND;
    }
}

// The share of each pixel the stroke covers: stroked at sixteen times the size, each
// pixel's sixteen by sixteen samples averaged.
std::vector<double> TrueCover(const Line& line, int width, wxPenCap cap) {
    constexpr int kScale = 16;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kSide * kScale, kSide * kScale);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kScale, kScale);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, LibraryCap(cap));
    cairo_move_to(cr, line.x1, line.y1);
    cairo_line_to(cr, line.x2, line.y2);
    cairo_stroke(cr);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<double> cover(kSide * kSide, 0.0);
    for (int y = 0; y < kSide * kScale; ++y)
        for (int x = 0; x < kSide * kScale; ++x)
            cover[(y / kScale) * kSide + x / kScale] += data[y * stride + x] / (255.0 * kScale * kScale);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return cover;
}

// A black line on white, at the coordinates as given (no half-pixel offset), stroked
// directly; false when it was declined.
bool StrokeBlackOnWhite(const Line& line, int width, wxPenCap cap, wxImage& image) {
    wxBitmap bitmap(kSide, kSide, 24);
    bool stroked = false;
    {
        wxMemoryDC memory(bitmap);
        wxGCDC graphics(memory);
        graphics.SetBackground(*wxWHITE_BRUSH);
        graphics.Clear();
        wxPen pen(*wxBLACK, width);
        pen.SetCap(cap);
        graphics.SetPen(pen);
        graphics.GetGraphicsContext()->DisableOffset();
        stroked = StrokeLineDirectly(*graphics.GetGraphicsContext(), pen, line.x1, line.y1, line.x2, line.y2);
    }
    image = bitmap.ConvertToImage();
    return stroked;
}

// Every pixel is as dark as the share of it the stroke covers, within a few levels (the
// middle rows of long lines are looked up at a thirty-second of a pixel); the context's
// own stroke, sampled at fifteen heights a row, is off by up to about twenty.
TEST(DirectLine, CoversEachPixelByItsShareOfTheStroke) {
    constexpr double kLevels = 8.0;
    for (const Line& line : kLines) {
        for (int width = 1; width <= 4; ++width) {
            for (const wxPenCap cap : kCaps) {
                wxImage image;
                ASSERT_TRUE(StrokeBlackOnWhite(line, width, cap, image));
                const std::vector<double> cover = TrueCover(line, width, cap);
                double worst = 0.0;
                for (int i = 0; i < kSide * kSide; ++i)
                    worst = std::max(worst, std::fabs(image.GetData()[3 * i] - 255.0 * (1.0 - cover[i])));
                EXPECT_LE(worst, kLevels) << "line from " << line.x1 << "," << line.y1 << " to " << line.x2 << ","
                                          << line.y2 << ", width " << width << ", cap " << cap;
            }
        }
    }
}

// The grid, the axes and the page's edge are kept in a picture that is drawn again in
// strips as the view moves, where their lines are cut at the strip's edge: a line straight
// across or down covers the pixels away from its ends alike however long it is drawn.
TEST(DirectLine, AStraightLineCoversItsMiddleAlikeAtEveryLength) {
    for (int width = 1; width <= 4; ++width) {
        for (const bool across : {true, false}) {
            const auto stroke = [&](double from, double to) {
                const Line line = across ? Line{from, 40.0, to, 40.0} : Line{60.25, from, 60.25, to};
                wxImage image;
                EXPECT_TRUE(StrokeBlackOnWhite(line, width, wxCAP_BUTT, image));
                return image;
            };
            const wxImage whole = stroke(-50.0, 170.0);
            const wxImage part = stroke(20.0, 30.0);
            for (int k = 21; k < 29; ++k) {
                for (int side = 30; side < 70; ++side) {
                    const int x = across ? k : side;
                    const int y = across ? side : k;
                    ASSERT_EQ(whole.GetRed(x, y), part.GetRed(x, y))
                        << "width " << width << (across ? " across" : " down") << " at " << x << "," << y;
                }
            }
        }
    }
}

// Sets up a context the way one of the cases asks (a clip, an offset, a scale).
using ContextSetup = std::function<void(wxGCDC&)>;

// The striped image with every line drawn by the DC's DrawLine with the pen: stroked
// directly where that is allowed, else by the context; counts the lines stroked directly.
wxImage DrawLines(const ContextSetup& setup, const wxPen& pen, bool direct, int& stroked) {
    wxBitmap bitmap(kSide, kSide, 24);
    stroked = 0;
    {
        wxMemoryDC memory(bitmap);
        wxGCDC graphics(memory);
        DrawStripes(graphics, kSide, kSide, 5);
        setup(graphics);
        graphics.SetPen(pen);
        for (const Line& line : kLines) {
            const int x1 = static_cast<int>(line.x1), y1 = static_cast<int>(line.y1);
            const int x2 = static_cast<int>(line.x2), y2 = static_cast<int>(line.y2);
            if (direct && StrokeLineDirectly(graphics, x1, y1, x2, y2))
                ++stroked;
            else
                graphics.DrawLine(x1, y1, x2, y2);
        }
    }
    return bitmap.ConvertToImage();
}

// The largest difference in any colour level between two images of one size.
int LargestDifference(const wxImage& a, const wxImage& b) {
    int largest = 0;
    for (int i = 0; i < a.GetWidth() * a.GetHeight() * 3; ++i)
        largest = std::max(largest, std::abs(a.GetData()[i] - b.GetData()[i]));
    return largest;
}

// Stroked directly, a line comes out as the context strokes it, within the context's own
// sampling error, and nothing lands outside the clip; where the context would scale, clip
// part pixels, blend otherwise, dash or draw a wide or hairline pen, it strokes the line.
TEST(DirectLine, MatchesTheContextsStrokeOrIsDeclined) {
    const wxPen plain(wxColour(200, 30, 30), 1);
    struct Case {
        const char* what;
        ContextSetup setup;
        wxPen pen;
        bool stroked;
    };
    const auto none = [](wxGCDC&) {};
    const Case cases[] = {
        {"no clip", none, plain, true},
        {"a pen of three pixels", none, wxPen(wxColour(20, 90, 200), 3), true},
        {"a translucent pen", none, wxPen(wxColour(0, 0, 120, 100), 2), true},
        {"a clip rectangle", [](wxGCDC& dc) { dc.SetClippingRegion(wxRect(15, 12, 70, 50)); }, plain, true},
        {"a clip of two rectangles",
         [](wxGCDC& dc) {
             wxRegion region(wxRect(0, 0, 40, 40));
             region.Union(wxRect(60, 30, 50, 70));
             dc.SetDeviceClippingRegion(region);
         },
         plain, true},
        {"a moved origin", [](wxGCDC& dc) { dc.SetDeviceOrigin(7, -3); }, plain, true},
        {"a clip within a moved origin",
         [](wxGCDC& dc) {
             dc.SetDeviceOrigin(5, 4);
             dc.SetClippingRegion(wxRect(0, 0, 70, 45));
         },
         plain, true},
        {"a scaled context", [](wxGCDC& dc) { dc.SetUserScale(1.5, 1.5); }, plain, false},
        {"a clip of part pixels", [](wxGCDC& dc) { dc.GetGraphicsContext()->Clip(10.5, 10.25, 60.0, 40.0); }, plain,
         false},
        {"another raster operation", [](wxGCDC& dc) { dc.SetLogicalFunction(wxINVERT); }, plain, false},
        {"a dashed pen", none, wxPen(*wxBLUE, 1, wxPENSTYLE_SHORT_DASH), false},
        {"a wide pen", none, wxPen(*wxBLUE, 9), false},
        {"a hairline pen", none, wxPen(*wxBLUE, 0), false},
    };
    constexpr int kSamplingLevels = 24;
    wxFileName::Mkdir("draw-pixels", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    for (const Case& c : cases) {
        int stroked = 0;
        int unused = 0;
        const wxImage direct = DrawLines(c.setup, c.pen, true, stroked);
        const wxImage drawn = DrawLines(c.setup, c.pen, false, unused);
        EXPECT_LE(LargestDifference(direct, drawn), kSamplingLevels) << c.what;
        EXPECT_EQ(stroked, c.stroked ? static_cast<int>(std::size(kLines)) : 0) << c.what;
        if (std::string(c.what) == "a clip of two rectangles")
            direct.SaveFile("draw-pixels/LinesStrokedDirectly.png", wxBITMAP_TYPE_PNG);
    }
}

// A DC's DrawLine widens the DC's bounding box to the line's ends; so does the direct one.
TEST(DirectLine, KeepsTheDcsBoundingBox) {
    wxBitmap bitmap(kSide, kSide, 24);
    wxMemoryDC memory(bitmap);
    wxGCDC graphics(memory);
    graphics.SetPen(*wxBLACK_PEN);
    ASSERT_TRUE(StrokeLineDirectly(graphics, 30, 80, 70, 20));
    EXPECT_EQ(graphics.MinX(), 30);
    EXPECT_EQ(graphics.MaxX(), 70);
    EXPECT_EQ(graphics.MinY(), 20);
    EXPECT_EQ(graphics.MaxY(), 80);
}

}  // namespace test_direct_line
}  // namespace qb

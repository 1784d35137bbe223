// The program's graphics-context DC over a memory bitmap: the extent of what it drew, blits
// that land in the plain DC underneath untouched by the graphics context's transformation,
// and the queries the drawing code asks of any DC.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "ui/widgets/graphics/gcdc_ex.h"

namespace qb {
namespace test_graphics_dc_ex {

constexpr int kSide = 200;

struct Box {
    int minX, minY, maxX, maxY;
};

bool operator==(const Box& a, const Box& b) {
    return a.minX == b.minX && a.minY == b.minY && a.maxX == b.maxX && a.maxY == b.maxY;
}

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.minX << ", " << b.minY << ") to (" << b.maxX << ", " << b.maxY << ")";
}

// A wxGCDCEx over a white bitmap, bound to its memory DC as every creator binds it.
class GraphicsDcEx : public ::testing::Test {
protected:
    GraphicsDcEx() : bitmap_(kSide, kSide, 24), memory_(bitmap_) {
        memory_.SetBackground(*wxWHITE_BRUSH);
        memory_.Clear();
    }

    Box Extent(const std::function<void(wxDC&)>& draw) {
        wxGCDCEx graphics(memory_);
        graphics.GetImplEx(memory_);
        graphics.ResetBoundingBox();
        draw(graphics);
        return Box{graphics.MinX(), graphics.MinY(), graphics.MaxX(), graphics.MaxY()};
    }

    wxImage Picture() {
        memory_.SelectObject(wxNullBitmap);
        const wxImage image = bitmap_.ConvertToImage();
        memory_.SelectObject(bitmap_);
        return image;
    }

    wxBitmap bitmap_;
    wxMemoryDC memory_;
};

// Arcs around (100, 100) of radius 50, counter-clockwise from the first point to the second.
// The toolkit fills an arc as a pie, so its centre is drawn too.
TEST_F(GraphicsDcEx, AnArcCountsTheAxisDirectionsItPasses) {
    struct Case {
        const char* what;
        wxPoint from, to;
        Box expected;
    };
    const Case cases[] = {
        {"a quarter: its end points alone", {150, 100}, {100, 50}, {100, 50, 150, 100}},
        {"a half: the top point too", {150, 100}, {50, 100}, {50, 50, 150, 100}},
        {"across the positive x axis: the right-most point", {140, 130}, {140, 70}, {100, 70, 150, 130}},
        {"from the top over the left to the bottom", {100, 50}, {100, 150}, {50, 50, 100, 150}},
        {"three quarters from the bottom", {100, 150}, {50, 100}, {50, 50, 150, 150}},
        // Equal ends make the toolkit draw the whole circle.
        {"equal ends", {150, 100}, {150, 100}, {50, 50, 150, 150}},
    };
    for (const Case& c : cases) {
        const Box box = Extent([&](wxDC& dc) { dc.DrawArc(c.from, c.to, wxPoint(100, 100)); });
        EXPECT_EQ(box, c.expected) << c.what;
    }
}

TEST_F(GraphicsDcEx, EllipsesLinesAndPolygonsWidenTheExtent) {
    const wxPoint points[] = {{5, 6}, {50, 7}, {20, 90}};
    struct Case {
        const char* what;
        std::function<void(wxDC&)> draw;
        Box expected;
    };
    const Case cases[] = {
        {"an ellipse", [](wxDC& dc) { dc.DrawEllipse(10, 20, 30, 40); }, {10, 20, 40, 60}},
        {"a line run with an offset", [&](wxDC& dc) { dc.DrawLines(3, points, 1, 1); }, {6, 7, 51, 91}},
        {"a polygon with an offset", [&](wxDC& dc) { dc.DrawPolygon(3, points, 2, 2); }, {7, 8, 52, 92}},
        {"two shapes", [&](wxDC& dc) {
             dc.DrawEllipse(150, 150, 20, 10);
             dc.DrawLines(3, points);
         },
         {5, 6, 170, 160}},
    };
    for (const Case& c : cases) EXPECT_EQ(Extent(c.draw), c.expected) << c.what;
}

// The graphics context is moved and scaled; a blit lands where the plain DC would put it.
TEST_F(GraphicsDcEx, ABlitLandsInTheTargetUntransformed) {
    wxBitmap red(10, 10, 24);
    {
        wxMemoryDC source(red);
        source.SetBackground(*wxRED_BRUSH);
        source.Clear();
    }
    for (const bool bound : {true, false}) {
        memory_.Clear();
        {
            wxGCDCEx graphics(memory_);
            if (bound) {
                EXPECT_NE(graphics.GetImplEx(memory_), nullptr);
            }
            graphics.SetDeviceOrigin(50, 50);
            graphics.SetUserScale(2.0, 2.0);
            wxMemoryDC source(red);
            EXPECT_TRUE(graphics.Blit(5, 5, 10, 10, &source, 0, 0));
        }
        const wxImage picture = Picture();
        // Red has no green; white has all of it.
        const bool atPlace = picture.GetGreen(8, 8) == 0;
        const bool transformed = picture.GetGreen(65, 65) == 0;
        EXPECT_EQ(atPlace, bound) << (bound ? "bound" : "without target");
        EXPECT_EQ(transformed, !bound) << (bound ? "bound" : "without target");
        if (bound) picture.SaveFile("draw-pixels/GraphicsDcExBlit.png", wxBITMAP_TYPE_PNG);
    }
}

TEST_F(GraphicsDcEx, OnlyAGraphicsContextDcAnswersItsContextAndTarget) {
    wxGCDCEx bound(memory_);
    bound.GetImplEx(memory_);
    EXPECT_EQ(wxGCDCEx::GetTargetDC(&bound), &memory_);
    EXPECT_NE(GetGraphicsDCContext(bound), nullptr);
    EXPECT_TRUE(IsGraphicsDC(&bound));

    wxGCDCEx unbound(memory_);
    EXPECT_EQ(wxGCDCEx::GetTargetDC(&unbound), nullptr);

    wxGCDC toolkit(memory_);
    EXPECT_EQ(wxGCDCEx::GetTargetDC(&toolkit), nullptr);
    EXPECT_NE(GetGraphicsDCContext(toolkit), nullptr);

    // The plain memory DC draws through a graphics context of its own on GTK 3, but it is no
    // graphics-context DC.
    EXPECT_EQ(wxGCDCEx::GetTargetDC(&memory_), nullptr);
    EXPECT_EQ(GetGraphicsDCContext(memory_), nullptr);
    EXPECT_FALSE(IsGraphicsDC(&memory_));
    EXPECT_FALSE(IsGraphicsDC(nullptr));

    // Made by class name, as the toolkit's run-time class information makes it.
    wxObject* made = wxCreateDynamicObject("wxGCDCEx");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<wxGCDCEx*>(made), nullptr);
    delete made;
}

}  // namespace test_graphics_dc_ex
}  // namespace qb

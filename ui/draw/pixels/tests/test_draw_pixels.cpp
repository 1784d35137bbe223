#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/graphics.h>
#include <wx/pen.h>
#include <wx/region.h>

#include "ui/draw/direct_line.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/picture_composite.h"
#include "ui/draw/pixels/tests/striped_pictures.h"
#include "ui/draw/raster_picture.h"

namespace qb {
namespace test_draw_pixels {

// The toolkit's GUI, once for the whole program (a memory DC needs the display).
class GuiToolkitEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "ui_draw_pixels_tests";
        static char* argv[] = {name, nullptr};
        // A GUI application object, or the toolkit starts as a console program.
        wxApp::SetInstance(new wxApp());
        // Counted, unlike wxEntryStart: a test that takes the toolkit with a wxInitializer of
        // its own then gives back only its count, not the GUI application every later test uses.
        ASSERT_TRUE(wxInitialize(argc, argv));
        wxInitAllImageHandlers();
    }
    void TearDown() override { wxUninitialize(); }
};

const ::testing::Environment* const kGuiEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiToolkitEnvironment);

constexpr int kBitmapSize = 200;

s_point P(double x, double y) { return {HBReal(x), HBReal(y)}; }

// A white 200 x 200 bitmap drawn through a dvDC whose view is the bitmap; the image is
// saved as draw-pixels/<name>.png in the working folder when the test ends.
class DrawPixelsTest : public ::testing::Test {
protected:
    DrawPixelsTest() : bitmap_(kBitmapSize, kBitmapSize, 24), memory_(bitmap_), dc_(&memory_) {
        memory_.SetBackground(*wxWHITE_BRUSH);
        memory_.Clear();
        dc_.SetViewRect(wxRect(0, 0, kBitmapSize, kBitmapSize));
        dc_.SetPen(wxPen(*wxBLACK, 1));
        dc_.SetBrush(*wxTRANSPARENT_BRUSH);
    }

    wxImage Finish() {
        memory_.SelectObject(wxNullBitmap);
        const wxImage image = bitmap_.ConvertToImage();
        wxFileName::Mkdir("draw-pixels", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        const std::string name =
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
        image.SaveFile("draw-pixels/" + name + ".png", wxBITMAP_TYPE_PNG);
        return image;
    }

    static bool IsColour(const wxImage& image, int x, int y, const wxColour& c) {
        return image.GetRed(x, y) == c.Red() && image.GetGreen(x, y) == c.Green() &&
               image.GetBlue(x, y) == c.Blue();
    }

    wxBitmap bitmap_;
    wxMemoryDC memory_;
    dvDC dc_;
};

TEST_F(DrawPixelsTest, FilledCircleEnclosingTheViewFillsEveryPixel) {
    dc_.SetBrush(*wxRED_BRUSH);
    dc_.DrawClippedCircle(P(100 - 1e6, 100 - 1e6), s_vector(HBReal(2e6), HBReal(2e6)));
    const wxImage image = Finish();
    for (const wxPoint p : {wxPoint(0, 0), wxPoint(199, 0), wxPoint(100, 100), wxPoint(0, 199),
                            wxPoint(199, 199)})
        EXPECT_TRUE(IsColour(image, p.x, p.y, *wxRED)) << p.x << "," << p.y;
}

TEST_F(DrawPixelsTest, HugeCircleShowsItsFillAndItsArc) {
    // The circle about (1000, 1000) of radius 1400 covers the view but its top-left corner.
    dc_.SetBrush(*wxBLUE_BRUSH);
    dc_.DrawClippedCircle(P(-400, -400), s_vector(HBReal(2800), HBReal(2800)));
    const wxImage image = Finish();
    EXPECT_TRUE(IsColour(image, 150, 150, *wxBLUE));
    EXPECT_TRUE(IsColour(image, 2, 2, *wxWHITE));  // outside the circle
    // The outline crosses the diagonal near (10, 10): some pixel there is black.
    bool outline = false;
    for (int d = 5; d <= 15; ++d)
        outline = outline || (image.GetRed(d, d) < 80 && image.GetBlue(d, d) < 80);
    EXPECT_TRUE(outline);
}

TEST_F(DrawPixelsTest, SegmentsFarBeyondTheViewAreCutNotLost) {
    dc_.SetPen(wxPen(*wxBLACK, 1));
    dc_.DrawSegment(P(-1e12, 50), P(1e12, 50));    // would overflow the toolkit's ints
    dc_.DrawSegment(P(100, -1e15), P(100, 1e15));
    const wxImage image = Finish();
    for (const int x : {0, 60, 199}) EXPECT_TRUE(IsColour(image, x, 50, *wxBLACK)) << x;
    for (const int y : {0, 120, 199}) EXPECT_TRUE(IsColour(image, 100, y, *wxBLACK)) << y;
    EXPECT_TRUE(IsColour(image, 60, 60, *wxWHITE));
}

TEST_F(DrawPixelsTest, ClippedPolygonAndSmallCircle) {
    dc_.SetBrush(*wxGREEN_BRUSH);
    const s_point triangle[3] = {P(20, 20), P(1e9, 100), P(20, 180)};
    dc_.DrawClippedPolygon(3, triangle, 0, 0, true, 1);
    dc_.SetBrush(*wxRED_BRUSH);
    dc_.DrawClippedCircle(P(40, 80), s_vector(HBReal(40), HBReal(40)));
    const wxImage image = Finish();
    EXPECT_TRUE(IsColour(image, 190, 100, *wxGREEN));
    EXPECT_TRUE(IsColour(image, 60, 100, *wxRED));
    EXPECT_TRUE(IsColour(image, 10, 100, *wxWHITE));
}

// On a graphics context a pen or brush reaches the device only when something is drawn
// with it; code that draws on the device itself finds them there.
TEST(GraphicsContextPens, PenAndBrushReachTheDeviceWhenSomethingIsDrawnWithThem) {
    wxBitmap bitmap(40, 40, 24);
    wxMemoryDC memory(bitmap);
    wxGCDC graphics(memory);
    graphics.SetPen(*wxBLACK_PEN);
    graphics.SetBrush(*wxWHITE_BRUSH);
    dvDC dc(&graphics);
    const wxPen red(*wxRED, 2);
    const wxBrush blue(*wxBLUE);
    dc.SetPen(red);
    dc.SetBrush(blue);
    EXPECT_EQ(dc.GetPen(), red);
    EXPECT_EQ(dc.GetBrush(), blue);
    EXPECT_EQ(graphics.GetPen(), *wxBLACK_PEN);
    EXPECT_EQ(graphics.GetBrush(), *wxWHITE_BRUSH);
    // A line takes the pen alone.
    dc.DrawLine(1, 1, 30, 30);
    EXPECT_EQ(graphics.GetPen(), red);
    EXPECT_EQ(graphics.GetBrush(), *wxWHITE_BRUSH);
    dc.DrawRectangle(wxRect(2, 2, 5, 5), false);
    EXPECT_EQ(graphics.GetBrush(), blue);
    // Set and put back with nothing drawn between: the device never sees the other pen.
    dc.SetPen(*wxGREEN_PEN);
    dc.SetPen(red);
    EXPECT_EQ(graphics.GetPen(), red);
    dc.SetPen(*wxGREEN_PEN);
    EXPECT_TRUE(dc.HasDC());
    EXPECT_EQ(graphics.GetPen(), red);
    EXPECT_EQ(dc.GetDC()->GetPen(), *wxGREEN_PEN);
}

// Whatever each primitive is drawn with reaches the device before it: a figure drawn
// through the drawing context, each shape with its own pen and brush set and put back
// around it, is the same figure as drawn on the graphics context directly.
TEST(GraphicsContextPens, ShapesDrawnThroughTheContextMatchTheDeviceDrawingThem) {
    struct Shape {
        wxPen pen;
        wxBrush brush;
        std::function<void(dvDC&)> throughContext;
        std::function<void(wxDC&)> direct;
    };
    const wxPoint zigzag[4] = {{10, 100}, {30, 120}, {50, 100}, {70, 130}};
    const wxPoint triangle[3] = {{100, 100}, {150, 110}, {120, 150}};
    const std::vector<Shape> shapes = {
        // A thin line is put into the image directly where the device allows it, as the
        // drawing context puts it.
        {wxPen(*wxRED, 3), *wxBLUE_BRUSH, [](dvDC& dc) { dc.DrawLine(5, 5, 90, 40); },
         [](wxDC& dc) {
             if (!StrokeLineDirectly(dc, 5, 5, 90, 40)) dc.DrawLine(5, 5, 90, 40);
         }},
        {wxPen(*wxBLUE, 2), *wxGREEN_BRUSH, [](dvDC& dc) { dc.DrawRectangle(wxRect(100, 10, 40, 30), true); },
         [](wxDC& dc) { dc.DrawRectangle(wxRect(100, 10, 40, 30)); }},
        {wxPen(*wxGREEN, 1), *wxRED_BRUSH, [](dvDC& dc) { dc.DrawCircle(wxPoint(170, 30), 4); },
         [](wxDC& dc) { dc.DrawEllipse(166, 26, 8, 8); }},
        {wxPen(*wxBLACK, 2), *wxBLUE_BRUSH, [](dvDC& dc) { dc.DrawCircle(wxPoint(40, 60), 15); },
         [](wxDC& dc) { dc.DrawEllipse(25, 45, 30, 30); }},
        {wxPen(*wxRED, 1), *wxGREEN_BRUSH, [&](dvDC& dc) { dc.DrawLines(4, zigzag, 0, 0); },
         [&](wxDC& dc) { dc.DrawLines(4, zigzag, 0, 0); }},
        {wxPen(*wxBLUE, 3), *wxRED_BRUSH, [&](dvDC& dc) { dc.DrawPolygon(3, triangle, 0, 0, true, wxODDEVEN_RULE); },
         [&](wxDC& dc) { dc.DrawPolygon(3, triangle, 0, 0, wxODDEVEN_RULE); }},
        {wxPen(*wxGREEN, 2), *wxBLUE_BRUSH, [](dvDC& dc) { dc.DrawEllipse(wxPoint(160, 60), wxSize(30, 20)); },
         [](wxDC& dc) { dc.DrawEllipse(wxPoint(160, 60), wxSize(30, 20)); }},
        {wxPen(*wxBLACK, 1), *wxGREEN_BRUSH, [](dvDC& dc) { dc.DrawArc(180, 180, 140, 180, 160, 160); },
         [](wxDC& dc) { dc.DrawArc(180, 180, 140, 180, 160, 160); }},
        {wxPen(*wxRED, 2), *wxBLUE_BRUSH,
         [](dvDC& dc) { dc.DrawEllipticArc(wxPoint(20, 150), wxSize(50, 30), 30.0, 200.0, true); },
         [](wxDC& dc) { dc.DrawEllipticArc(wxPoint(20, 150), wxSize(50, 30), 30.0, 200.0); }},
    };
    const auto draw = [&](bool throughContext) {
        wxBitmap bitmap(kBitmapSize, kBitmapSize, 24);
        {
            wxMemoryDC memory(bitmap);
            wxGCDC graphics(memory);
            graphics.SetBackground(*wxWHITE_BRUSH);
            graphics.Clear();
            dvDC dc(&graphics);
            dc.SetPen(*wxBLACK_PEN);
            dc.SetBrush(*wxWHITE_BRUSH);
            for (const Shape& shape : shapes) {
                if (!throughContext) {
                    graphics.SetPen(shape.pen);
                    graphics.SetBrush(shape.brush);
                    shape.direct(graphics);
                    continue;
                }
                const wxPen pen = dc.GetPen();
                const wxBrush brush = dc.GetBrush();
                dc.SetPen(shape.pen);
                dc.SetBrush(shape.brush);
                shape.throughContext(dc);
                dc.SetPen(pen);
                dc.SetBrush(brush);
            }
        }
        return bitmap.ConvertToImage();
    };
    const wxImage direct = draw(false);
    const wxImage through = draw(true);
    ASSERT_EQ(direct.GetSize(), through.GetSize());
    int differing = 0;
    for (int y = 0; y < direct.GetHeight(); ++y)
        for (int x = 0; x < direct.GetWidth(); ++x)
            differing += direct.GetRed(x, y) != through.GetRed(x, y) || direct.GetGreen(x, y) != through.GetGreen(x, y) ||
                         direct.GetBlue(x, y) != through.GetBlue(x, y);
    EXPECT_EQ(differing, 0);
}

// An exported picture is drawn on a context of the drawing library's own memory, which does not
// know its size: a clip taken off again (a typeset parenthesis clips its arc) must leave the
// rest of the picture drawable, on a memory bitmap the same.
TEST(RasterPictureClipping, DrawingGoesOnAfterAClipIsTakenOff) {
    RasterPicture picture(wxSize(kBitmapSize, kBitmapSize));
    ASSERT_TRUE(picture.IsOk());
    {
        wxGCDC graphics(picture.CreateContext());
        dvDC dc(&graphics);
        dc.SetViewRect(wxRect(0, 0, kBitmapSize, kBitmapSize));
        dc.SetPen(wxPen(*wxBLACK, 3));
        dc.PushClippingRegion(10, 10, 20, 20);
        dc.PopClippingRegion();
        dc.GetDC()->DrawLine(0, 100, kBitmapSize, 100);
        dc.PushClippingRegion(10, 10, 20, 20);
        dc.DestroyClippingRegion();
        dc.GetDC()->DrawLine(100, 0, 100, kBitmapSize);
    }
    const wxImage image = picture.ToImage();
    wxFileName::Mkdir("draw-pixels", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    image.SaveFile("draw-pixels/RasterPictureAfterClipping.png", wxBITMAP_TYPE_PNG);
    EXPECT_LT(image.GetRed(150, 100), 80) << "the line drawn after the clip was taken off";
    EXPECT_LT(image.GetRed(100, 150), 80) << "the line drawn after the clips were destroyed";
    EXPECT_GT(image.GetRed(150, 150), 200);
}

// A clear picture (the axes laid over a figure) is sorted into tiles where it is opaque and
// tiles where it blends, wholly clear tiles in neither; copied where opaque and blended
// elsewhere over a striped image, it gives the pixels of blending it all over.
TEST(RasterPictureCoverage, CopiedWhereOpaqueAndBlendedElsewhereItLooksBlendedAllOver) {
    constexpr int kSide = 8;
    const wxSize size(64, 40);
    RasterPicture layer(size, RasterPicture::Ground::kClear);
    ASSERT_TRUE(layer.IsOk());
    {
        wxGCDC graphics(layer.CreateContext());
        graphics.SetPen(*wxTRANSPARENT_PEN);
        // Two opaque tiles side by side in two rows, a translucent tile, and a disc whose
        // anti-aliased edge leaves no tile wholly opaque.
        graphics.SetBrush(*wxBLACK_BRUSH);
        graphics.DrawRectangle(8, 0, 16, 16);
        graphics.SetBrush(wxBrush(wxColour(200, 40, 40, 128)));
        graphics.DrawRectangle(40, 8, 8, 8);
        graphics.SetBrush(*wxBLUE_BRUSH);
        graphics.DrawCircle(20, 30, 5);
    }
    const RasterPicture::Coverage coverage = layer.GetCoverage(wxRect(size), kSide);
    EXPECT_EQ(coverage.opaque.Contains(wxRect(8, 0, 16, 16)), wxInRegion);
    int opaqueRects = 0;
    for (wxRegionIterator part(coverage.opaque); part; ++part) ++opaqueRects;
    EXPECT_EQ(opaqueRects, 1) << "the tiles alike are joined";
    EXPECT_EQ(coverage.blended.Contains(wxRect(40, 8, 8, 8)), wxInRegion);
    EXPECT_EQ(coverage.blended.Contains(wxPoint(20, 30)), wxInRegion);
    EXPECT_EQ(coverage.opaque.Contains(wxRect(40, 8, 8, 8)), wxOutRegion);
    EXPECT_EQ(coverage.blended.Contains(wxRect(8, 0, 16, 16)), wxOutRegion);
    for (const wxRect& clear : {wxRect(0, 0, 8, 40), wxRect(48, 0, 16, 40), wxRect(24, 0, 16, 8)}) {
        EXPECT_EQ(coverage.opaque.Contains(clear), wxOutRegion) << clear.x << "," << clear.y;
        EXPECT_EQ(coverage.blended.Contains(clear), wxOutRegion) << clear.x << "," << clear.y;
    }

    const auto laidOverStripes = [&](bool sorted) {
        wxBitmap bitmap(size.x, size.y, 24);
        {
            wxMemoryDC memory(bitmap);
            wxGCDC graphics(memory);
            striped_pictures::DrawStripes(graphics, size.x, size.y, 3);
            wxGraphicsContext& gc = *graphics.GetGraphicsContext();
            const wxGraphicsBitmap picture = layer.AsGraphicsBitmap(gc.GetRenderer());
            if (sorted) {
                EXPECT_TRUE(LayPictureWithin(gc, picture, coverage.opaque, false));
                EXPECT_TRUE(LayPictureWithin(gc, picture, coverage.blended, true));
            } else {
                gc.DrawBitmap(picture, 0, 0, size.x, size.y);
            }
        }
        return bitmap.ConvertToImage();
    };
    const wxImage sorted = laidOverStripes(true);
    wxFileName::Mkdir("draw-pixels", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    sorted.SaveFile("draw-pixels/RasterPictureLaidSorted.png", wxBITMAP_TYPE_PNG);
    EXPECT_EQ(striped_pictures::CountDiffering(sorted, laidOverStripes(false)), 0);
}

}  // namespace test_draw_pixels
}  // namespace qb

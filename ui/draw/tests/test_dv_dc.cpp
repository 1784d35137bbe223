#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include <wx/brush.h>
#include <wx/init.h>
#include <wx/pen.h>

#include "engine/numeric/math_constants.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/recording_dc.h"

namespace qb {
namespace test_dv_dc {

s_point P(double x, double y) { return {HBReal(x), HBReal(y)}; }

// A drawing context over a recording DC, black pen of width 1, with the brush chosen per
// test. Pens and brushes need the toolkit initialised, but no display.
class DrawContextTest : public ::testing::Test {
protected:
    DrawContextTest() : dc_(&target_) {
        dc_.SetPen(wxPen(*wxBLACK, 1));
        dc_.SetBrush(*wxTRANSPARENT_BRUSH);
    }

    std::string Log() const { return target_.GetLogText(); }
    dvShapeSet::ShapeList Recorded(int layer = 0) const {
        return dc_.GetShapeSet().GetLayerShapes(layer);
    }
    template <class Kind>
    static bool IsKind(const dvShapeSet::ShapePtr& shape) {
        return dynamic_cast<const Kind*>(shape.get()) != nullptr;
    }

    wxInitializer init_;
    RecordingDC target_;
    dvDC dc_;
};

TEST(DrawContextPixels, RoundToPixelHalvesAwayFromZeroAndSaturates) {
    const struct {
        double value;
        int pixel;
    } cases[] = {{2.5, 3}, {-2.5, -3}, {2.49, 2}, {-2.49, -2}, {0.0, 0}, {1e300, INT_MAX},
                 {-1e300, INT_MIN}, {3e9, INT_MAX}};
    for (const auto& c : cases) EXPECT_EQ(RoundToPixel(HBReal(c.value)), c.pixel) << c.value;
    // Only the value of an infinity is read.
    EXPECT_EQ(RoundToPixel(HBReal(HBReal::Kind::PlusInfinity)), 1);
    EXPECT_EQ(RoundToPixel(HBReal(HBReal::Kind::MinusInfinity)), -1);
    EXPECT_EQ(RoundToPixel(P(2.5, -0.5)), wxPoint(3, -1));
}

TEST_F(DrawContextTest, UnsetViewRectGivesTheDefaultRegion) {
    const s_region region = dc_.GetViewRegion();
    EXPECT_EQ(region.left.GetValue(), -150);
    EXPECT_EQ(region.bottom.GetValue(), -150);
    EXPECT_EQ(region.right.GetValue(), 99949);
    EXPECT_EQ(region.top.GetValue(), 99949);
    dc_.SetViewRect(wxRect(0, 0, 200, 100));
    EXPECT_EQ(dc_.GetPaddedViewRect(), wxRect(-50, -50, 300, 200));
}

TEST_F(DrawContextTest, SegmentsAreCutToTheViewRegion) {
    dc_.SetViewRect(wxRect(0, 0, 200, 200));  // region -50 .. 249
    dc_.BeginRecording(0);
    dc_.DrawSegment(P(100, 100), P(1e9, 100));   // leaves the region
    dc_.DrawSegment(P(-1e6, -1e6), P(-1e6, 1e6));  // misses it: nothing
    dc_.DrawSegment(P(10.5, 20.4), P(30, 40));   // wholly inside
    dc_.SetCulling(false);
    dc_.DrawSegment(P(-1000, 0), P(-900, 0));    // not culled: drawn whole
    dc_.EndRecording();
    EXPECT_EQ(Log(),
              "line 100,100 249,100 pen=#000000/1 brush=transparent\n"
              "line 11,20 30,40 pen=#000000/1 brush=transparent\n"
              "line -1000,0 -900,0 pen=#000000/1 brush=transparent\n");
    const auto shapes = Recorded();
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0]->GetBounds(), wxRect(99, 99, 152, 3));
}

TEST_F(DrawContextTest, RecordingFollowsTheBrush) {
    dc_.BeginRecording(0);
    dc_.DrawRectangle(wxRect(10, 10, -4, -6), true);       // transparent: not recorded
    dc_.DrawCircle(wxPoint(50, 50), 5);                    // Circle
    dc_.DrawArc(60, 50, 40, 50, 50, 50);                   // Arc
    dc_.DrawEllipticArc(wxPoint(0, 0), wxSize(20, 20), 0, 90, true);  // EllipticalArc
    dc_.SetBrush(*wxRED_BRUSH);
    dc_.DrawRectangle(wxRect(10, 10, -4, -6), true);       // SolidRect (6, 4, 4, 6)
    dc_.DrawCircle(wxPoint(50, 50), 5);                    // SolidCircle
    dc_.DrawArc(60, 50, 40, 50, 50, 50);                   // nothing
    dc_.DrawEllipticArc(wxPoint(0, 0), wxSize(20, 20), 0, 90, true);  // nothing
    dc_.DrawText("abc", 3, 4);                             // SolidRect of its extent
    dc_.EndRecording();

    const auto shapes = Recorded();
    ASSERT_EQ(shapes.size(), 6u);
    EXPECT_TRUE(IsKind<dvShapeSet::Circle>(shapes[0]) && !IsKind<dvShapeSet::SolidCircle>(shapes[0]));
    EXPECT_TRUE(IsKind<dvShapeSet::Arc>(shapes[1]));
    EXPECT_TRUE(IsKind<dvShapeSet::EllipticalArc>(shapes[2]));
    // The recorded end points (20, 10) and (10, 0): a quarter counter-clockwise on the screen.
    EXPECT_EQ(shapes[2]->GetBounds(), wxRect(9, -1, 13, 13));
    EXPECT_TRUE(IsKind<dvShapeSet::SolidRect>(shapes[3]));
    EXPECT_EQ(shapes[3]->GetBounds(), wxRect(6, 4, 4, 6));
    EXPECT_TRUE(IsKind<dvShapeSet::SolidCircle>(shapes[4]));
    EXPECT_EQ(shapes[5]->GetBounds(), wxRect(3, 4, 3 * RecordingDC::kCharWidth, RecordingDC::kCharHeight));
    EXPECT_EQ(Log(),
              "rectangle 6,4,4x6 pen=#000000/1 brush=transparent\n"
              "ellipse 45,45,10x10 pen=#000000/1 brush=transparent\n"
              "arc 60,50 40,50 about 50,50 pen=#000000/1 brush=transparent\n"
              "elliptic-arc 0,0,20x20 0 90 pen=#000000/1 brush=transparent\n"
              "rectangle 6,4,4x6 pen=#000000/1 brush=#FF0000\n"
              "ellipse 45,45,10x10 pen=#000000/1 brush=#FF0000\n"
              "arc 60,50 40,50 about 50,50 pen=#000000/1 brush=#FF0000\n"
              "elliptic-arc 0,0,20x20 0 90 pen=#000000/1 brush=#FF0000\n"
              "text \"abc\" 3,4 pen=#000000/1 brush=#FF0000\n");
}

TEST_F(DrawContextTest, DrawingOffStillRecordsAndChangesState) {
    dc_.SetDrawingEnabled(false);
    dc_.BeginRecording(0);
    dc_.SetPen(wxPen(*wxBLUE, 3));
    dc_.DrawLine(0, 0, 10, 10);
    dc_.DrawCircle(P(5, 5), HBReal(2.9));
    const wxPoint one[1] = {{1, 1}};
    dc_.DrawLines(1, one, 0, 0);  // too short: neither drawn nor recorded
    dc_.Clear();
    dc_.EndRecording();
    EXPECT_EQ(Log(), "");
    // The pen is the context's at once and reaches the device when drawing comes back on:
    // a pass that draws nothing builds no device pens.
    EXPECT_EQ(dc_.GetPen().GetWidth(), 3);
    EXPECT_NE(target_.GetPen(), wxPen(*wxBLUE, 3));
    dc_.SetBrush(*wxRED_BRUSH);
    EXPECT_EQ(dc_.GetBrush().GetColour(), *wxRED);
    dc_.SetDrawingEnabled(true);
    EXPECT_EQ(target_.GetPen().GetWidth(), 3);
    EXPECT_EQ(target_.GetBrush().GetColour(), *wxRED);
    const auto shapes = Recorded();
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0]->GetBounds(), wxRect(-3, -3, 17, 17));  // grown by the pen width 3
    EXPECT_EQ(shapes[1]->GetBounds(), wxRect(0, 0, 10, 10));     // radius 2 and width 3
}

TEST_F(DrawContextTest, RecordingRequestsNest) {
    dc_.BeginRecording(0);
    dc_.BeginRecording(4);
    EXPECT_EQ(dc_.EndRecording(), 1);
    EXPECT_TRUE(dc_.GetShapeSet().IsRecording());
    EXPECT_EQ(dc_.GetShapeSet().GetCurrentLayer(), 0);
    EXPECT_EQ(dc_.EndRecording(), 0);
    EXPECT_FALSE(dc_.GetShapeSet().IsRecording());
    EXPECT_EQ(dc_.EndRecording(), 0);
}

TEST_F(DrawContextTest, PoppingAClipRestoresTheEarlierOnes) {
    dc_.PushClippingRegion(wxRect(0, 0, 100, 100));
    dc_.PushClippingRegion(10, 10, 20, 20);
    dc_.DrawLine(0, 0, 5, 5);
    dc_.PopClippingRegion();
    dc_.DrawLine(0, 0, 5, 5);
    dc_.PopClippingRegion();
    dc_.PopClippingRegion();  // empty: nothing
    EXPECT_EQ(Log(),
              "set-clip 0,0,100x100\n"
              "set-clip 10,10,20x20\n"
              "line 0,0 5,5 pen=#000000/1 brush=transparent clip=10,10,20x20\n"
              "destroy-clip\n"
              "set-clip 0,0,100x100\n"
              "line 0,0 5,5 pen=#000000/1 brush=transparent clip=0,0,100x100\n"
              "destroy-clip\n");
}

// What is clipped away may be skipped: a rectangle is, when a pushed clip (a rectangle, or
// every rectangle of a region) leaves nothing of it; popping gives it back.
TEST_F(DrawContextTest, ARectangleIsClippedAwayOnlyWhenEveryClipMissesIt) {
    EXPECT_FALSE(dc_.IsClippedAway(wxRect(500, 500, 5, 5))) << "no clip";
    wxRegion strips(wxRect(0, 0, 10, 100));
    strips.Union(wxRect(90, 0, 10, 100));
    dc_.PushClippingRegion(strips);
    struct Case {
        wxRect rect;
        bool away;
    };
    const Case cases[] = {
        {{2, 2, 3, 3}, false},      // within the left strip
        {{95, 50, 20, 20}, false},  // reaching into the right strip
        {{8, 40, 90, 2}, false},    // across both
        {{20, 20, 60, 60}, true},   // between the strips, within the region's box
        {{200, 0, 5, 5}, true},     // outside the box
    };
    for (const Case& c : cases)
        EXPECT_EQ(dc_.IsClippedAway(c.rect), c.away) << c.rect.x << "," << c.rect.y;
    dc_.PushClippingRegion(wxRect(0, 0, 5, 5));
    EXPECT_TRUE(dc_.IsClippedAway(wxRect(6, 6, 3, 3))) << "the inner clip misses it";
    dc_.PopClippingRegion();
    EXPECT_FALSE(dc_.IsClippedAway(wxRect(6, 6, 3, 3)));
    dc_.PopClippingRegion();
    EXPECT_FALSE(dc_.IsClippedAway(wxRect(20, 20, 60, 60)));
}

TEST_F(DrawContextTest, CircularArcsAndTheirStraightFallback) {
    // 45 and 45.01 degrees up from 3 o'clock: a straight segment.
    const s_point centre = P(0, 0);
    const auto onCircle = [](double degrees) {
        const double a = degrees * kPi / 180.0;
        return P(100 * std::cos(a), -100 * std::sin(a));
    };
    dc_.DrawCircularArc(wxPoint(-100, -100), wxSize(200, 200), onCircle(45), onCircle(45.01),
                        centre, true);
    // The upper quarter on the screen, from 3 o'clock to 12 o'clock.
    dc_.DrawCircularArc(wxPoint(-100, -100), wxSize(200, 200), P(100, 0), P(0, -100), centre, true);
    dc_.DrawDeviceArc(P(10.5, 0), P(-10.5, 0), P(0.4, 0.4));
    EXPECT_EQ(Log(),
              "line 71,-71 71,-71 pen=#000000/1 brush=transparent\n"
              "elliptic-arc -100,-100,200x200 360 450 pen=#000000/1 brush=transparent\n"
              "arc 11,0 -11,0 about 0,0 pen=#000000/1 brush=transparent\n");
}

TEST_F(DrawContextTest, ClippedPolygonsAndPolylines) {
    dc_.SetViewRect(wxRect(0, 0, 101, 101));  // region -50 .. 150
    dc_.BeginRecording(0);
    const s_point inside[3] = {P(10, 10), P(90, 10), P(50, 90)};
    dc_.DrawClippedPolygon(3, inside, 0, 0, true, 1);
    const s_point farRight[3] = {P(10, 10), P(1e9, 50), P(10, 90)};
    dc_.DrawClippedPolygon(3, farRight, 0, 0, false, 1);
    const s_point outside[3] = {P(1e6, 1e6), P(2e6, 1e6), P(1e6, 2e6)};
    dc_.DrawClippedPolygon(3, outside, 0, 0, true, 1);
    dc_.DrawClippedPolyline({P(0, 0), P(300, 0), P(300, 100), P(0, 100)});
    dc_.EndRecording();
    EXPECT_EQ(Log(),
              "polygon 10,10 90,10 50,90 pen=#000000/1 brush=transparent\n"
              "polygon 10,10 150,10 150,90 10,90 pen=#000000/1 brush=transparent\n"
              "lines 0,0 150,0 pen=#000000/1 brush=transparent\n"
              "lines 150,100 0,100 pen=#000000/1 brush=transparent\n");
    const auto shapes = Recorded();
    ASSERT_EQ(shapes.size(), 4u);
    EXPECT_TRUE(IsKind<dvShapeSet::SolidPolygon>(shapes[0]));
    EXPECT_FALSE(IsKind<dvShapeSet::SolidPolygon>(shapes[1]));
    EXPECT_TRUE(IsKind<dvShapeSet::PolyLine>(shapes[2]));
}

TEST_F(DrawContextTest, ArrowsNeedRoomForTheirHead) {
    dc_.SetViewRect(wxRect(0, 0, 200, 200));
    EXPECT_TRUE(dc_.DrawArrow(P(100, 100), P(109.2, 100), 0, 3, 10));
    EXPECT_FALSE(dc_.DrawArrow(P(100, 120), P(108.9, 120), 0, 3, 10));
    EXPECT_TRUE(dc_.DrawArrow(P(100, 140), P(150, 140), 2, 3, 10));  // shaft only
    EXPECT_FALSE(dc_.DrawArrow(P(100, 160), P(1000, 160), 0, 3, 10));  // head out of view
    EXPECT_EQ(Log(),
              "line 100,100 109,100 pen=#000000/1 brush=transparent\n"
              "line 109,100 99,97 pen=#000000/1 brush=transparent\n"
              "line 109,100 99,103 pen=#000000/1 brush=transparent\n"
              "line 100,140 150,140 pen=#000000/1 brush=transparent\n"
              "line 100,160 249,160 pen=#000000/1 brush=transparent\n");
}

TEST_F(DrawContextTest, FontArrowAndArrowheads) {
    dc_.BeginRecording(0);
    // A character width of 7: half-width 7, length 10.
    EXPECT_TRUE(dc_.DrawFontArrow(P(100, 100), P(120, 100), 1));
    const s_vector right(HBReal(1.0), HBReal(0.0));
    dc_.DrawArrowhead(P(50, 50), right, 30, 10, 0);
    dc_.DrawArrowheadAtPixel(wxPoint(50, 70), right, 30, 10, 1);
    dc_.EndRecording();
    EXPECT_EQ(Log(),
              "line 100,100 120,100 pen=#000000/1 brush=transparent\n"
              "polygon 120,100 110,93 110,107 pen=#000000/1 brush=transparent\n"
              // The side turned counter-clockwise with y up comes first.
              "line 50,50 41,45 pen=#000000/1 brush=transparent\n"
              "line 50,50 41,55 pen=#000000/1 brush=transparent\n"
              // Offsets truncate toward zero: 10 sin 30 degrees is just below 5.
              "polygon 50,70 42,66 42,74 pen=#000000/1 brush=transparent\n");
    const auto shapes = Recorded();
    ASSERT_EQ(shapes.size(), 5u);
    EXPECT_TRUE(IsKind<dvShapeSet::SolidPolygon>(shapes[1]));
}

TEST_F(DrawContextTest, TextTouchingTheViewAtACornerIsDrawn) {
    dc_.SetViewRect(wxRect(0, 0, 200, 200));  // region -50 .. 249
    dc_.DrawTextClipped("ab", P(-64, -63));   // box up to (-50, -50)
    dc_.DrawTextClipped("ab", P(-65, -64));   // box up to (-51, -51)
    EXPECT_EQ(Log(), "text \"ab\" -64,-63 pen=#000000/1 brush=transparent\n");
}

TEST_F(DrawContextTest, ShapesRedrawAsAHighlight) {
    dvShapeSet set;
    set.StartRecording(0);
    set.AddSegment(0, 0, 10, 0, 2);
    set.SetLayer(1);
    set.AddSolidCircle(50, 50, 5, 1);
    set.AddSolidRect(wxRect(1, 2, 3, 4));
    const wxPoint open[3] = {{0, 0}, {10, 0}, {10, 10}};
    set.AddPolyLine(3, open, 0, 0, 1);
    set.StopRecording();

    set.DrawLayer(&dc_, *wxRED, 1, 0);
    EXPECT_EQ(Log(), "line 0,0 10,0 pen=#FF0000/4 brush=transparent\n");
    target_.ClearLog();
    set.DrawLayer(&dc_, *wxRED, 1, 7);  // a missing layer draws nothing
    set.DrawLayer(&dc_, *wxRED, 0, 1);
    EXPECT_EQ(Log(),
              "ellipse 45,45,10x10 pen=#FF0000/1 brush=#FF0000\n"
              "rectangle 1,2,3x4 pen=#FF0000/1 brush=#FF0000\n"
              "lines 0,0 10,0 10,10 pen=#FF0000/1 brush=#FF0000\n");
    target_.ClearLog();
    // Thickened, a box becomes a rounded frame around it.
    set.Draw(&dc_, *wxBLUE, 2);
    EXPECT_NE(Log().find("rounded-rectangle -1,0,7x8 r2"), std::string::npos) << Log();
    set.Draw(nullptr, *wxBLUE, 2);  // no DC: nothing
}

TEST_F(DrawContextTest, FilledArrowheadsOutsideThePaddedViewAreSkipped) {
    dc_.SetViewRect(wxRect(0, 0, 100, 100));  // padded: -50 .. 149
    const s_vector right(HBReal(1.0), HBReal(0.0));
    dc_.DrawArrowhead(P(155, 50), right, 30, 10, 1);   // its far edge at x 146 is inside
    dc_.DrawArrowhead(P(500, 50), right, 30, 10, 1);   // wholly outside
    dc_.SetCulling(false);
    dc_.DrawArrowhead(P(500, 50), right, 30, 10, 1);   // tested whatever the culling flag
    dc_.DrawArrowhead(P(20, 20), right, 30, 10, 2);    // no such style
    EXPECT_EQ(Log(), "polygon 155,50 146,45 146,55 pen=#000000/1 brush=transparent\n");
}

int CountLines(const std::string& log, const std::string& start) {
    int count = 0;
    for (std::size_t at = 0; at < log.size();) {
        if (log.compare(at, start.size(), start) == 0) ++count;
        const std::size_t next = log.find('\n', at);
        if (next == std::string::npos) break;
        at = next + 1;
    }
    return count;
}

class DrawClippedCircleTest : public DrawContextTest {
protected:
    DrawClippedCircleTest() { dc_.SetViewRect(wxRect(0, 0, 200, 200)); }  // region -50 .. 249

    void DrawCircleAbout(double cx, double cy, double r) {
        dc_.DrawClippedCircle(P(cx - r, cy - r), s_vector(HBReal(2 * r), HBReal(2 * r)));
    }
};

TEST_F(DrawClippedCircleTest, ACircleInsideTheViewIsOneEllipse) {
    dc_.BeginRecording(0);
    DrawCircleAbout(70, 70, 20);
    dc_.EndRecording();
    EXPECT_EQ(Log(), "ellipse 50,50,40x40 pen=#000000/1 brush=transparent\n");
    const auto shapes = Recorded();
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_TRUE(IsKind<dvShapeSet::Circle>(shapes[0]));
}

TEST_F(DrawClippedCircleTest, AFilledCircleEnclosingTheViewFillsIt) {
    dc_.SetBrush(*wxRED_BRUSH);
    dc_.BeginRecording(0);
    DrawCircleAbout(100, 100, 1e5);
    dc_.EndRecording();
    EXPECT_EQ(CountLines(Log(), "polygon "), 1) << Log();
    EXPECT_NE(Log().find("pen=transparent brush=#FF0000"), std::string::npos) << Log();
    EXPECT_EQ(CountLines(Log(), "elliptic-arc"), 0);
    const auto shapes = Recorded();
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_TRUE(IsKind<dvShapeSet::SolidPolygon>(shapes[0]));
    EXPECT_EQ(shapes[0]->GetBounds(), wxRect(-50, -50, 300, 300));
    EXPECT_EQ(target_.GetBrush().GetStyle(), wxBRUSHSTYLE_TRANSPARENT);
    EXPECT_EQ(target_.GetPen().GetWidth(), 1);  // the outline pen is back
}

TEST_F(DrawClippedCircleTest, CirclesOutsideDrawNothing) {
    dc_.SetBrush(*wxRED_BRUSH);
    dc_.BeginRecording(0);
    DrawCircleAbout(1000, 1000, 50);     // no edge line cuts it
    DrawCircleAbout(1000, 100, 300);     // the top and bottom lines cut it, outside the view
    DrawCircleAbout(100, -400, 300);     // the left and right lines cut it, above the view
    DrawCircleAbout(-352, 100, 300);     // two pixels left of the view's padded edge
    dc_.DrawClippedCircle(P(700, -300), s_vector(HBReal(600), HBReal(900)));  // an ellipse beside it
    dc_.EndRecording();
    EXPECT_EQ(Log(), "") << "neither outline nor interior";
    EXPECT_TRUE(Recorded().empty());
}

TEST_F(DrawClippedCircleTest, ACircleJustReachingTheViewStillShowsItsPart) {
    dc_.SetBrush(*wxRED_BRUSH);
    DrawCircleAbout(-348, 100, 300);  // two pixels into the padded view on its left
    EXPECT_EQ(CountLines(Log(), "polygon "), 1) << Log();
    EXPECT_EQ(CountLines(Log(), "elliptic-arc"), 1) << Log();
}

TEST_F(DrawClippedCircleTest, VisibleOutlinePiecesBecomeArcs) {
    DrawCircleAbout(1000, 1000, 1400);  // cuts the top-left corner of the view only
    EXPECT_EQ(CountLines(Log(), "elliptic-arc"), 1) << Log();
    EXPECT_NE(Log().find("elliptic-arc -400,-400,2800x2800 131.4"), std::string::npos) << Log();
    target_.ClearLog();
    DrawCircleAbout(100, 100, 170);  // crosses all four edges, the corners outside
    EXPECT_EQ(CountLines(Log(), "elliptic-arc"), 4) << Log();
}

}  // namespace test_dv_dc
}  // namespace qb

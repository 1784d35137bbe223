/*
 * Checks the geometry helpers of the drawing code against values worked out by hand, and the
 * checksum against zlib as well. Pixel rectangles hold whole pixels, so one at x with width w ends
 * at column x + w - 1, while the real-valued rectangles measure plain distances. The arc tests go
 * from angles and sweeps through row and column crossings to the hits and bounds of circular and
 * elliptic arcs. Screen y grows downwards, and an arc runs counter-clockwise as seen on the screen
 * from its start to its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <zlib.h>

#include "engine/numeric/math_constants.h"
#include "ui/draw/plane_geometry.h"

namespace qb {
namespace test_plane_geometry {

void ExpectRect(const wxRect& actual, int x, int y, int w, int h) {
    EXPECT_EQ(actual, wxRect(x, y, w, h)) << actual.x << "," << actual.y << "," << actual.width
                                          << "," << actual.height;
}

TEST(DrawGeometryCrc, AgreesWithZlib) {
    // No bytes give a checksum of 0, the value zlib also starts from.
    EXPECT_EQ(CRC32("", 0), 0u);
    const std::string check = "123456789";
    EXPECT_EQ(CRC32(check.data(), check.size()), 0xCBF43926u);  // the published check value
    std::vector<unsigned char> bytes(1000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    for (const std::size_t n : {std::size_t{1}, std::size_t{13}, std::size_t{1000}}) {
        const auto expected = static_cast<std::uint32_t>(::crc32(0L, bytes.data(), static_cast<uInt>(n)));
        EXPECT_EQ(CRC32(bytes.data(), n), expected) << n;
    }
}

TEST(DrawGeometryPixelRect, InflateRectNeverInverts) {
    // The margin is cut back to what the narrower side can give: a width of 5 allows 2 on each
    // side and keeps 1, and the height loses the same 2 + 2, so 10 becomes 6.
    ExpectRect(InflateRect(wxRect(0, 0, 5, 10), -10), 2, 2, 1, 6);
    ExpectRect(InflateRect(wxRect(0, 0, 5, 10), 2), -2, -2, 9, 14);
    ExpectRect(InflateRect(wxRect(3, 4, 10, 10), -1), 4, 5, 8, 8);
    wxRect r(0, 0, 5, 10);
    InflateRectInPlace(r, -10);
    ExpectRect(r, 2, 2, 1, 6);
}

TEST(DrawGeometryPixelRect, ExtendAndUnion) {
    wxRect r(0, 0, 0, 0);
    // A rectangle without width adds nothing, even with a height of 3. The next union still finds
    // r empty, so r becomes the added rectangle instead of stretching from (0, 0).
    RectUnion(r, wxRect(5, 5, 0, 3));
    ExpectRect(r, 0, 0, 0, 0);
    RectUnion(r, wxRect(5, 5, 2, 3));
    ExpectRect(r, 5, 5, 2, 3);
    // r covers columns 5 to 6 and rows 5 to 7. Taking in the pixel (2, 10) makes that columns 2 to
    // 6 and rows 5 to 10, hence 5 by 6.
    RectExtend(r, 2, 10);
    ExpectRect(r, 2, 5, 5, 6);
    RectExtend(r, 4, 6);  // already inside
    ExpectRect(r, 2, 5, 5, 6);
}

TEST(DrawGeometryPixelRect, CentresContainmentAndBounds) {
    // The centre is a pixel: columns 0 to 3 have their middle at 1.5, which goes down to 1, while
    // 0 to 4 have an exact middle at 2.
    EXPECT_EQ(GetRectCentre(wxRect(0, 0, 4, 4)), wxPoint(1, 1));
    EXPECT_EQ(GetRectCentre(wxRect(0, 0, 5, 5)), wxPoint(2, 2));
    EXPECT_TRUE(RectContainsRect(wxRect(0, 0, 10, 10), wxRect(0, 0, 10, 10)));
    EXPECT_FALSE(RectContainsRect(wxRect(0, 0, 10, 10), wxRect(1, 1, 10, 10)));
    EXPECT_TRUE(RectSpansColumn(wxRect(2, 0, 3, 1), 4));
    EXPECT_FALSE(RectSpansColumn(wxRect(2, 0, 3, 1), 5));
    // The ends may come in either order. Columns 4 to 10 and rows 2 to 6, widened by 1, are 3 to
    // 11 and 1 to 7: 9 by 7 pixels.
    ExpectRect(SegmentBounds(10, 2, 4, 6, 1), 3, 1, 9, 7);
    // The margin adds to the radius: 5 + 2 = 7, so the square starts at 10 - 7 = 3 and is 2 * 7 =
    // 14 wide. A margin of -5 outweighs a radius of 2 and leaves an empty rectangle at the centre.
    ExpectRect(CircleBounds(10, 10, 5, 2), 3, 3, 14, 14);
    ExpectRect(CircleBounds(10, 10, 2, -5), 10, 10, 0, 0);
    // The region runs from the first to the last pixel, so right is 1 + 3 - 1 = 3. The y axis is
    // not flipped: top takes the larger y, 2 + 4 - 1 = 5.
    const s_region region = RectToRegion(wxRect(1, 2, 3, 4));
    EXPECT_EQ(region.left.GetValue(), 1.0);
    EXPECT_EQ(region.right.GetValue(), 3.0);
    EXPECT_EQ(region.bottom.GetValue(), 2.0);
    EXPECT_EQ(region.top.GetValue(), 5.0);
}

TEST(DrawGeometryRealRect, UnionContainsExtend) {
    const wxRect2DDouble u = Rect2DUnion({0, 0, 2, 2}, {1, -1, 4, 1});
    EXPECT_EQ(u, wxRect2DDouble(0, -1, 5, 3));
    EXPECT_TRUE(Rect2DContains({0, 0, 2, 2}, 0, 0));
    EXPECT_FALSE(Rect2DContains({0, 0, 2, 2}, 2, 1));  // right edge outside
    wxRect2DDouble r(0, 0, 2, 2);
    Rect2DExtend(r, -1, 5);
    EXPECT_EQ(r, wxRect2DDouble(-1, 0, 3, 5));
    // The exact centre is (1.5, 2.5), and both halves go down.
    EXPECT_EQ(Rect2DRoundedCentre({0, 0, 3, 5}), wxPoint2DDouble(1, 2));
    EXPECT_EQ(Rect2DScaleAboutCentre({0, 0, 4, 2}, 0.5), wxRect2DDouble(1, 0.5, 2, 1));
    // Values are equal when they fall in the same grid cell, not when they are close: 0.1 and 0.9
    // share cell 0, while 1.1 lies in the next one.
    EXPECT_TRUE(Rect2DEqualAtGrid({0.1, 0.2, 10.3, 10.4}, {0.9, 0.8, 10.9, 10.1}, 1.0));
    EXPECT_FALSE(Rect2DEqualAtGrid({0.1, 0.2, 10.3, 10.4}, {1.1, 0.8, 10.9, 10.1}, 1.0));
}

TEST(DrawGeometryArc, AnglesAndSweeps) {
    EXPECT_NEAR(NormalizeAngle(-kHalfPi), 1.5 * kPi, 1e-12);
    EXPECT_NEAR(NormalizeAngle(5 * kPi), kPi, 1e-12);
    EXPECT_TRUE(AngleInSweep(kHalfPi, 0, kPi));
    EXPECT_FALSE(AngleInSweep(-kHalfPi, 0, kPi));
    EXPECT_TRUE(AngleInSweep(0, 1.5 * kPi, kHalfPi));  // a sweep across angle 0
    double a = 0;
    EXPECT_FALSE(PixelAngle(3, 3, 3, 3, a));
    ASSERT_TRUE(PixelAngle(3, 0, 3, 3, a));  // up on the screen is a quarter turn
    EXPECT_NEAR(a, kHalfPi, 1e-12);
    int plus = 0;
    int minus = 0;
    EXPECT_FALSE(CircleRowCrossings(0, 0, 10, 11, plus, minus));
    // Row -9 cuts the circle at x = sqrt(100 - 81), about 4.36, which gives columns 4 and -4. Row
    // 11 above lies beyond the radius of 10 and has no crossing.
    ASSERT_TRUE(CircleRowCrossings(0, 0, 10, -9, plus, minus));
    EXPECT_EQ(plus, 4);
    EXPECT_EQ(minus, -4);
    ASSERT_TRUE(CircleColumnCrossings(5, 5, 10, 5, plus, minus));
    EXPECT_EQ(plus, 15);
    EXPECT_EQ(minus, -5);
}

TEST(DrawGeometryArc, UpperHalfCircleHitsAndBounds) {
    // From (10, 0) to (-10, 0) counter-clockwise on the screen passes through (0, -10).
    const wxPoint start(10, 0);
    const wxPoint end(-10, 0);
    const wxPoint centre(0, 0);
    struct Case {
        wxRect rect;
        bool hit;
    };
    const std::vector<Case> cases = {
        {{-1, -11, 3, 3}, true},   // over the top of the arc
        {{-1, 9, 3, 3}, false},    // where the lower half would be
        {{9, -1, 3, 3}, true},     // holds the start pixel
        {{-3, -3, 6, 6}, false},   // inside the circle, touching nothing
        {{-8, -8, 2, 2}, true},    // on the outline near 135 degrees
        {{6, 6, 2, 2}, false},     // on the outline near -45 degrees, outside the sweep
    };
    for (const Case& c : cases)
        EXPECT_EQ(RectIntersectsArc(c.rect, start, end, centre), c.hit)
            << c.rect.x << "," << c.rect.y;
    ExpectRect(ArcBounds(start, end, centre), -10, -10, 21, 11);
    // Columns -10 to 10 and rows -10 to 0 grow by 2 on each side to -12 to 12 and -12 to 2, also
    // below the arc's ends.
    ExpectRect(ArcBounds(start, end, centre, 2), -12, -12, 25, 15);
    // The same arc given as the circle's bounding square.
    ExpectRect(EllipticArcBounds(wxRect(-10, -10, 20, 20), start, end), -10, -10, 21, 11);
    EXPECT_TRUE(RectIntersectsEllipticArc(wxRect(-1, -11, 3, 3), wxRect(-10, -10, 20, 20), start, end));
    // An ellipse without height has no circle to map onto, so the bounds come back empty.
    ExpectRect(EllipticArcBounds(wxRect(-10, -10, 20, 0), start, end), 0, 0, 0, 0);
}

TEST(DrawGeometryArc, TrueEllipseMapsOntoItsCircle) {
    // The upper half of the ellipse 40 wide and 20 high about (0, 0).
    const wxRect ellipse(-20, -10, 40, 20);
    const wxPoint start(20, 0);
    const wxPoint end(-20, 0);
    ExpectRect(EllipticArcBounds(ellipse, start, end), -20, -10, 41, 11);
    EXPECT_TRUE(RectIntersectsEllipticArc(wxRect(-1, -11, 3, 3), ellipse, start, end));
    // Row -20 is where the top of a circle of radius 20 would be. A hit here would mean that the
    // height of the ellipse had been ignored.
    EXPECT_FALSE(RectIntersectsEllipticArc(wxRect(-1, -21, 3, 3), ellipse, start, end));
    EXPECT_FALSE(RectIntersectsEllipticArc(wxRect(-1, 9, 3, 3), ellipse, start, end));
}

TEST(DrawGeometryHits, SegmentsCirclesAndDiscs) {
    EXPECT_TRUE(RectIntersectsSegment(wxRect(0, 0, 10, 10), {-5, 5}, {15, 5}));
    EXPECT_FALSE(RectIntersectsSegment(wxRect(0, 0, 10, 10), {-5, -5}, {-1, 20}));
    EXPECT_TRUE(RectIntersectsSegment(wxRect(0, 0, 10, 10), {3, 3}, {300, 300}));
    // The bounding boxes overlap, but at x = 0 the segment is already at y = 21.7, past the bottom
    // of the rectangle, so a test of the boxes alone would be wrong.
    EXPECT_FALSE(RectIntersectsSegment(wxRect(0, 0, 10, 10), {-10, 5}, {5, 30}));
    // A pick rectangle deep inside a circle misses its outline but hits its disc.
    EXPECT_FALSE(RectIntersectsCircle(wxRect(-2, -2, 4, 4), {0, 0}, 50));
    EXPECT_TRUE(RectIntersectsDisc(wxRect(-2, -2, 4, 4), {0, 0}, 50));
    EXPECT_TRUE(RectIntersectsCircle(wxRect(48, -2, 4, 4), {0, 0}, 50));
    EXPECT_TRUE(RectIntersectsDisc(wxRect(-100, -100, 300, 300), {0, 0}, 5));
    // The nearest pixel decides: 8 * 8 + 8 * 8 = 128 is more than 10 * 10, while (6, 6) in the
    // next case gives 72 and hits.
    EXPECT_FALSE(RectIntersectsDisc(wxRect(8, 8, 3, 3), {0, 0}, 10));   // beyond the corner arc
    EXPECT_TRUE(RectIntersectsDisc(wxRect(6, 6, 3, 3), {0, 0}, 10));
    EXPECT_TRUE(RectIntersectsDisc(wxRect(9, -1, 3, 3), {0, 0}, 10));   // centre row
    EXPECT_FALSE(RectIntersectsDisc(wxRect(30, 30, 3, 3), {0, 0}, 10));
}

}  // namespace test_plane_geometry
}  // namespace qb

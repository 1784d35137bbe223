/*
 * Checks a polygon of real points that is filled point by point and then closed. Closing repeats
 * the first point at the end, and the containment tests here run on closed outlines. Containment
 * counts the sides crossed from a point, so the notch of a concave outline is outside.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ui/draw/real_polygon.h"

namespace qb {
namespace test_real_polygon {

wxRealPolygon MakeSquarePolygon() {
    wxRealPolygon square;
    for (const wxPoint2DDouble p : {wxPoint2DDouble(0, 0), wxPoint2DDouble(10, 0),
                                    wxPoint2DDouble(10, 10), wxPoint2DDouble(0, 10)})
        square.AddPoint(p);
    square.Close();
    return square;
}

TEST(DrawRealPolygon, CloseAppendsTheFirstPointOnce) {
    wxRealPolygon two;
    two.AddPoint({1, 2});
    two.AddPoint({3, 4});
    EXPECT_FALSE(two.IsClosed());
    two.Close();
    ASSERT_EQ(two.GetCount(), 3u);
    EXPECT_TRUE(two.IsClosed());
    EXPECT_EQ(two.GetPoint(2), wxPoint2DDouble(1, 2));
    two.Close();
    EXPECT_EQ(two.GetCount(), 3u);

    wxRealPolygon one;
    one.AddPoint({1, 2});
    // A single point has no outline to close, so nothing is added.
    one.Close();
    EXPECT_EQ(one.GetCount(), 1u);
}

TEST(DrawRealPolygon, BoundingBox) {
    EXPECT_EQ(MakeSquarePolygon().GetBoundingBox(), wxRect2DDouble(0, 0, 10, 10));
    wxRealPolygon one;
    one.AddPoint({5, 5});
    // One point gives the all-zero rectangle, not an empty one at (5, 5).
    EXPECT_EQ(one.GetBoundingBox(), wxRect2DDouble(0, 0, 0, 0));
}

TEST(DrawRealPolygon, ContainsByEvenOddRule) {
    // The nudge goes towards smaller x and y, so points on the right and bottom edges are inside
    // and those on the left and top edges are outside. Shapes that share an edge thus do not both
    // claim a point on it.
    const wxRealPolygon square = MakeSquarePolygon();
    struct Case {
        double x;
        double y;
        bool inside;
    };
    const std::vector<Case> cases = {
        {5, 5, true},    {10, 5, true},   // the nudged point falls inside the right edge
        {0, 5, false},   {15, 5, false},  {5, 0, false}, {5, 10, true},
        {-1, -1, false}, {9.5, 9.5, true},
    };
    for (const Case& c : cases) EXPECT_EQ(square.Contains(c.x, c.y), c.inside) << c.x << "," << c.y;

    // A concave outline (a U): the notch is outside.
    wxRealPolygon u;
    for (const wxPoint2DDouble p : {wxPoint2DDouble(0, 0), wxPoint2DDouble(30, 0),
                                    wxPoint2DDouble(30, 30), wxPoint2DDouble(20, 30),
                                    wxPoint2DDouble(20, 10), wxPoint2DDouble(10, 10),
                                    wxPoint2DDouble(10, 30), wxPoint2DDouble(0, 30)})
        u.AddPoint(p);
    u.Close();
    // At y = 20 the outline crosses x = 0, 10, 20 and 30. From x = 15 there are two crossings on
    // either side, an even number, so the point is outside.
    EXPECT_FALSE(u.Contains(15, 20));
    EXPECT_TRUE(u.Contains(5, 20));
    EXPECT_TRUE(u.Contains(15, 5));
}

}  // namespace test_real_polygon
}  // namespace qb

// The straight-line items over real engine objects: end points and positions read from the
// engine, shared end points and intersections, the position classes along a segment, the
// segment end-point comparisons, the equivalence of infinite lines, and each kind's
// display kind, category, property mask and name.

#include <gtest/gtest.h>

#include <memory>

#include "doc/items/line_items.h"
#include "doc/items/polygon.h"
#include "doc/items/tests/item_test_support.h"

namespace qb {
namespace test_line_items {

using item_test::EngineFigure;

s_point P(double x, double y) { return s_point(HBReal(x), HBReal(y)); }

// Compares each coordinate separately with an absolute tolerance of 1e-9, which leaves room for
// rounding in computed positions.
void ExpectPointNear(const s_point& actual, double x, double y) {
    EXPECT_NEAR(actual.x.GetValue(), x, 1e-9);
    EXPECT_NEAR(actual.y.GetValue(), y, 1e-9);
}

TEST(LineItemsSegment, ASegmentItemAnswersItsEngineSegmentsEnds) {
    EngineFigure figure;
    const HBGObject a = figure.Point(0, 0);
    const HBGObject b = figure.Point(4, 2);
    const ktLineSegment segment(figure.Segment(a, b));
    ASSERT_TRUE(segment.GetEngineObject());
    // Compares object pointers, so the item must answer the very points the segment was built
    // from, not others at the same place.
    EXPECT_EQ(segment.GetStartPointObject(), a.get());
    EXPECT_EQ(segment.GetEndPointObject(), b.get());

    s_point start;
    s_point end;
    ASSERT_TRUE(segment.GetStartPosition(start));
    ASSERT_TRUE(segment.GetEndPosition(end));
    ExpectPointNear(start, 0, 0);
    ExpectPointNear(end, 4, 2);

    // The position is the engine segment's reference point, its midpoint.
    s_point position;
    // Halfway between (0, 0) and (4, 2) is (2, 1).
    ASSERT_TRUE(segment.GetPosition(position));
    ExpectPointNear(position, 2, 1);

    // The direction runs along the numeric line: (n.y, -n.x).
    const s_line line = segment.GetNumericLine();
    const s_vector direction = segment.GetDirection();
    // Exact comparison works here because the components are only swapped and negated, which
    // causes no rounding.
    EXPECT_EQ(direction.x, line.n.y);
    EXPECT_EQ(direction.y, HBReal::Negate(line.n.x));
    // A zero cross product proves the direction parallel to the segment but not which way it runs;
    // it may point from end to start.
    EXPECT_NEAR(Cross(direction, end - start).GetValue(), 0.0, 1e-9);
}

TEST(LineItemsSegment, ALineWithoutEndsAnswersNoEndPoints) {
    EngineFigure figure;
    const ktLineInfinite line(figure.Line(1, -1, 0));
    EXPECT_EQ(line.GetStartPointObject(), nullptr);
    EXPECT_EQ(line.GetEndPointObject(), nullptr);
    // A recognisable value, so the check after the failed call shows that the output was left
    // untouched.
    s_point start = P(9, 9);
    EXPECT_FALSE(line.GetStartPosition(start));
    ExpectPointNear(start, 9, 9);
    // A line without ends has nothing to lie before or beyond, so the answer is kBetween.
    EXPECT_EQ(line.ClassifyPoint(P(3, 3), HBReal(0.1)), ktLine::kBetween);
    // A segment item over an infinite line object has no ends either.
    const ktLineSegment segment(figure.Line(0, 1, 0));
    EXPECT_EQ(segment.GetStartPointObject(), nullptr);
}

TEST(LineItemsSegment, AnObjectThatIsNoLineAnswersNothing) {
    EngineFigure figure;
    // The handle is not empty but refers to a point, so the item has to check the object's kind as
    // well as its presence.
    const ktLineSegment notALine(figure.Point(1, 1));
    s_point position = P(5, 5);
    EXPECT_FALSE(notALine.GetPosition(position));
    ExpectPointNear(position, 5, 5);
    // The default line comes back without any failure signal; a caller has to learn from
    // GetPosition that there is no line.
    EXPECT_EQ(notALine.GetNumericLine().n, s_line().n);
    EXPECT_EQ(notALine.GetStartPointObject(), nullptr);
}

TEST(LineItemsSegment, ClassifyPointAlongASegment) {
    EngineFigure figure;
    const HBGObject a = figure.Point(0, 0);
    const HBGObject b = figure.Point(4, 0);
    const ktLineSegment segment(figure.Segment(a, b));
    // Orient the expectations by the direction the segment's line runs.
    const bool forward = segment.GetDirection().x > HBReal(0.0);
    // The two outer classes follow the line's direction, not the order of the ends. If the line
    // runs towards negative x, (-1, 0) counts as beyond the end.
    const int before = forward ? ktLine::kBeforeStart : ktLine::kBeyondEnd;
    const int beyond = forward ? ktLine::kBeyondEnd : ktLine::kBeforeStart;
    // The end classes go by distance to the end point: (3.95, 0.05) is about 0.07 from (4, 0),
    // within the tolerance of 0.1. The others go by position along the line only, so (2, 3) is
    // between and (-1, 7) is before despite their distance from it.
    const struct {
        double x, y;
        int expected;
    } cases[] = {
        {2, 0, ktLine::kBetween},
        {2, 3, ktLine::kBetween},
        {0.05, 0, ktLine::kAtStart},
        {0, -0.09, ktLine::kAtStart},
        {3.95, 0.05, ktLine::kAtEnd},
        {-1, 0, before},
        {5, 0, beyond},
        {-1, 7, before},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(segment.ClassifyPoint(P(c.x, c.y), HBReal(0.1)), c.expected)
            << c.x << ", " << c.y;
    }
}

TEST(LineItemsSegment, OnADegenerateSegmentTheEndTestWins) {
    EngineFigure figure;
    // Two separate engine points at one place. The tested point is 0.05 from both, so both end
    // tests match and their precedence decides.
    const ktLineSegment segment(figure.Segment(figure.Point(1, 1), figure.Point(1, 1)));
    ASSERT_NE(segment.GetStartPointObject(), nullptr);
    EXPECT_EQ(segment.ClassifyPoint(P(1.05, 1), HBReal(0.1)), ktLine::kAtEnd);
}

TEST(LineItemsSegment, CommonEndPointNeedsExactlyOneSharedEnd) {
    EngineFigure figure;
    const HBGObject a = figure.Point(0, 0);
    const HBGObject b = figure.Point(3, 1);
    const HBGObject c = figure.Point(5, -2);
    const HBGObject d = figure.Point(-1, 4);
    const ktLineSegment ab(figure.Segment(a, b));
    const ktLineSegment bc(figure.Segment(b, c));
    const ktLineSegment cd(figure.Segment(c, d));
    // A second item over the same engine segment, so it shares both ends with ab.
    const ktLineSegment abAgain(ab.GetEngineObject());

    s_point point;
    ASSERT_TRUE(ab.GetCommonEndPoint(bc, point));
    ExpectPointNear(point, 3, 1);
    // Asked from both sides because b is the end of ab but the start of bc; the answer must not
    // depend on that.
    ASSERT_TRUE(bc.GetCommonEndPoint(ab, point));
    ExpectPointNear(point, 3, 1);

    point = P(7, 7);
    // No shared end with cd and two with abAgain both count as failure, and neither call may write
    // to the point.
    EXPECT_FALSE(ab.GetCommonEndPoint(cd, point));
    EXPECT_FALSE(ab.GetCommonEndPoint(abAgain, point));
    ExpectPointNear(point, 7, 7);
}

TEST(LineItemsSegment, IntersectionOfSegmentsAndParallels) {
    EngineFigure figure;
    const HBGObject a = figure.Point(0, 0);
    const HBGObject b = figure.Point(4, 4);
    const ktLineSegment ab(figure.Segment(a, b));
    // Runs along x + y = 4 and meets ab, which lies on y = x, at (2, 2).
    const ktLineSegment cd(figure.Segment(figure.Point(0, 4), figure.Point(4, 0)));
    // Goes from (1, 0) to (5, 4), the same (4, 4) step as ab, so the two are parallel and never
    // meet.
    const ktLineSegment shifted(figure.Segment(figure.Point(1, 0), figure.Point(5, 4)));
    // Uses the engine point b itself, so the end is shared as an object and not merely equal in
    // position.
    const ktLineSegment fromB(figure.Segment(b, figure.Point(9, 4)));

    s_point point;
    ASSERT_TRUE(ab.GetIntersection(cd, point));
    ExpectPointNear(point, 2, 2);
    // A shared end point is the answer without intersecting the lines.
    ASSERT_TRUE(ab.GetIntersection(fromB, point));
    ExpectPointNear(point, 4, 4);
    point = P(-3, -3);
    EXPECT_FALSE(ab.GetIntersection(shifted, point));
    ExpectPointNear(point, -3, -3);
}

TEST(LineItemsSegment, HasEndPointsInEitherOrderOnly) {
    EngineFigure figure;
    const HBGObject a = figure.Point(0, 0);
    const HBGObject b = figure.Point(2, 0);
    const HBGObject c = figure.Point(0, 3);
    // The handle is kept because the segment itself later serves as an object that is not one of
    // its ends.
    const HBGObject ab = figure.Segment(a, b);
    const ktLineSegment segment(ab);
    EXPECT_TRUE(segment.HasEndPoints(a, b));
    EXPECT_TRUE(segment.HasEndPoints(b, a));
    EXPECT_FALSE(segment.HasEndPoints(a, c));
    // One matching point may not stand for both ends, so naming a twice fails.
    EXPECT_FALSE(segment.HasEndPoints(a, a));
    EXPECT_FALSE(segment.HasEndPoints(a, ab));
    EXPECT_FALSE(segment.HasEndPoints(a, HBGObject()));

    const ktLineSegment sameObject(ab);
    const ktLineSegment other(figure.Segment(a, c));
    // The braces matter: with parentheses this line would declare a function instead of a polygon.
    const ktPolygon polygon{HBGObject()};
    const ktLineInfinite line(figure.Line(1, 0, 0));
    EXPECT_TRUE(segment.HasSameEndPoints(sameObject));
    EXPECT_FALSE(segment.HasSameEndPoints(other));
    // An item that is no segment, or has no ends, compares unequal instead of failing.
    EXPECT_FALSE(segment.HasSameEndPoints(polygon));
    EXPECT_FALSE(segment.HasSameEndPoints(line));
}

TEST(LineItemsInfinite, EquivalenceNeedsTheSameLineAndTheSameOrientation) {
    EngineFigure figure;
    // Held by shared pointers because IsEquivalentTo takes weak references.
    const auto line = std::make_shared<ktLineInfinite>(figure.Line(1, 1, -2));
    // Doubling (1, 1, -2) gives (2, 2, -4), the same line with the same normal direction. Negating
    // it gives (-1, -1, 2), the same points with the normal reversed, which does not count as
    // equivalent.
    const struct {
        const char* label;
        double a, b, c;
        bool expected;
    } cases[] = {
        {"the same line, scaled", 2, 2, -4, true},
        {"the same points, opposite normal", -1, -1, 2, false},
        {"a parallel line", 1, 1, -3, false},
        {"a crossing line", 1, -1, 0, false},
    };
    for (const auto& c : cases) {
        const auto other = std::make_shared<ktLineInfinite>(figure.Line(c.a, c.b, c.c));
        EXPECT_EQ(line->IsEquivalentTo(other), c.expected) << c.label;
        // The relation must be symmetric, so each pair is asked both ways.
        EXPECT_EQ(other->IsEquivalentTo(line), c.expected) << c.label;
    }
    // An item is not equivalent to itself, so callers looking for duplicates do not find the item
    // they started from.
    EXPECT_FALSE(line->IsEquivalentTo(line));
    EXPECT_FALSE(line->IsEquivalentTo(ktItemWeakRef()));
    // Built over the very same engine object, so the refusal can only come from the item's class.
    const auto segment = std::make_shared<ktLineSegment>(line->GetEngineObject());
    EXPECT_FALSE(line->IsEquivalentTo(segment));
}

TEST(LineItemsInfinite, TheAnchorIsAnsweredOnceSet) {
    EngineFigure figure;
    ktLineInfinite line(figure.Line(0, 1, -1));
    s_point anchor;
    // The call reports failure until an anchor is set, so its result must be checked before the
    // point is used.
    EXPECT_FALSE(line.GetAnchorPoint(anchor));
    line.SetAnchorPoint(P(3, 1));
    ASSERT_TRUE(line.GetAnchorPoint(anchor));
    ExpectPointNear(anchor, 3, 1);
    // Segments and axes never answer an anchor.
    ktLineSegment segment(line.GetEngineObject());
    segment.SetAnchorPoint(P(3, 1));
    EXPECT_FALSE(segment.GetAnchorPoint(anchor));
}

TEST(LineItemsKinds, DisplayKindCategoryMaskAndName) {
    EngineFigure figure;
    // All three items share this one object, so the differences in the table come from the item
    // classes alone.
    const HBGObject line = figure.Line(0, 1, 0);
    const ktLineSegment segment(line);
    const ktLineInfinite infinite(line);
    const ktLineAxis axis(line, 1);
    const struct {
        // A reference keeps the derived class, so the virtual calls below reach it, and the items
        // must outlive the table.
        const ktLine& item;
        int displayKind, category;
        std::wstring name;
        std::initializer_list<int> added, notAllowed, allowed;
    } cases[] = {
        {segment, 1, 6, L"line segment", {}, {27}, {5, 6, 11, 29}},
        {infinite, 1, 6, L"infinite line", {}, {5, 6}, {11, 27}},
        {axis, 11, 13, L"axis line", {29}, {11, 27}, {5, 6}},
    };
    for (const auto& c : cases) {
        // Narrows the name one character at a time, which works because the names are plain ASCII.
        SCOPED_TRACE(testing::Message() << std::string(c.name.begin(), c.name.end()));
        EXPECT_EQ(c.item.GetDisplayKind(), c.displayKind);
        EXPECT_EQ(c.item.GetCategory(), c.category);
        EXPECT_EQ(c.item.GetDrawCategory(), c.category);
        EXPECT_EQ(c.item.GetKindName(), c.name);
        EXPECT_EQ(c.item.GetConstraintKind(), 0);
        EXPECT_EQ(c.item.GetEngineObject(), line);
        ktPropertyMask added;
        ktPropertyMask allowed;
        // Fills two masks. The first holds the extra properties, the second all permitted ones; a
        // segment permits everything except 27, hence the complement below.
        c.item.GetPropertyMask(added, allowed);
        EXPECT_EQ(added, ktPropertyMask::Of(c.added));
        EXPECT_EQ(allowed, ~ktPropertyMask::Of(c.notAllowed));
        for (int flag : c.allowed) EXPECT_TRUE(allowed.Test(flag)) << flag;
    }
    EXPECT_EQ(axis.GetAxisType(), 1);

    // Built over no engine object, so kind, category and name must be answered without one.
    const ktPolygon polygon{HBGObject()};
    EXPECT_EQ(polygon.GetDisplayKind(), 2);
    EXPECT_EQ(polygon.GetCategory(), 10);
    EXPECT_EQ(polygon.GetKindName(), L"polygon");
    EXPECT_FALSE(polygon.GetEngineObject());
}

TEST(LineItemsKinds, ALineItemsSelectionIsItsEngineObjects) {
    EngineFigure figure;
    const HBGObject a = figure.Point(0, 0);
    ktLineSegment segment(figure.Segment(a, figure.Point(1, 0)));
    segment.SetSelected(true);
    EXPECT_TRUE(segment.GetEngineObject().IsSelected());
    // Selecting a segment does not spread to its end points.
    EXPECT_FALSE(a.IsSelected());
    // This item was created after the selection and never selected itself. It reports selected
    // because items over one engine object share its bit.
    const ktLineSegment sameObject(segment.GetEngineObject());
    EXPECT_TRUE(sameObject.IsSelected());
}

}  // namespace test_line_items
}  // namespace qb

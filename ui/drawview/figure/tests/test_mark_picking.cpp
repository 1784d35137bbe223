// Labels and congruence and parallel marks in a draw view: painted with the real images,
// picked by a click on them through the view's shape cache, and the picked part's target
// reacting as the kind does (a label's rename request, one member of a set selected).

#include <gtest/gtest.h>

#include <memory>

#include "doc/items/congruence.h"
#include "doc/items/label.h"
#include "doc/items/parallel.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/figure/tests/figure_test_support.h"
#include "ui/views/edit_request.h"
#include "ui/views/item_target.h"

namespace qb {
namespace test_mark_picking {

using figure_test::HeadlessFigure;

class MarkPickingTest : public ::testing::Test, public HeadlessFigure {
protected:
    std::shared_ptr<ktItemTarget> Pick(const wxPoint& at) { return view.PickItemTarget(at, 2, 0); }
    static bool Picked(const std::shared_ptr<ktItemTarget>& target, const ktItemWeakRef& item) {
        return target && SameItem(target->GetItem(), item);
    }
    static wxPoint Centre(const wxRect& r) { return wxPoint(r.x + r.width / 2, r.y + r.height / 2); }
};

TEST_F(MarkPickingTest, APointsLabelIsDrawnAndAClickOnItGivesItsRenameRequest) {
    const ktItemWeakRef a = Point(1, 1);
    const ktItemWeakRef label = document.FindLabelForPoint(a);
    ASSERT_FALSE(label.expired());
    Paint();
    ASSERT_TRUE(IsRecorded(label));
    const wxRect box = RecordedBounds(label);
    ASSERT_GT(box.width, 0);
    // Drawn beside the point, not on it: the point itself still wins there.
    EXPECT_TRUE(Picked(Pick(Device(1, 1)), a));
    const auto target = Pick(Centre(box));
    ASSERT_TRUE(Picked(target, label));
    const auto request = target->Edit(&document, view.GetTransform());
    ASSERT_TRUE(request);
    EXPECT_EQ(request->GetKind(), ktEditRequest::kLabel);
    EXPECT_EQ(request->GetText(), wxString(ktItemLock<ktLabel>(label)->GetText()));
}

TEST_F(MarkPickingTest, AClickOnTheTicksOfASetsSecondMemberSelectsThatMemberOnly) {
    const ktItemWeakRef first = Segment(Point(-4, 2), Point(-1, 2));
    const ktItemWeakRef second = Segment(Point(1, 2), Point(4, 2));
    const ktItemWeakRef set = document.AddCongruenceConstraint(first, second, false);
    const ktItemLock<ktCongruenceConstraint> item(set);
    ASSERT_TRUE(item);
    Paint();
    ASSERT_TRUE(IsRecorded(set));
    // The middle tick of the second member stands on its midpoint, over the segment: the
    // mark's category beats the segment's. Just above the segment only the tick is hit.
    const wxPoint middle = Device(2.5, 2);
    const auto target = Pick(wxPoint(middle.x, middle.y - 4));
    ASSERT_TRUE(Picked(target, set));
    EXPECT_EQ(target->GetPart(), 2);
    target->SelectItem(true);
    EXPECT_FALSE(item->GetMemberFlag(0));
    EXPECT_TRUE(item->GetMemberFlag(1));
    // Away from the marks the segment is picked.
    EXPECT_TRUE(Picked(Pick(Device(3.5, 2)), second));
}

TEST_F(MarkPickingTest, ParallelMarksOfAnAnnotatedSegmentArePicked) {
    const ktItemWeakRef segment = Segment(Point(-2, -1), Point(2, -1));
    const ktItemWeakRef annotation = document.AddParallelAnnotation(segment);
    ASSERT_TRUE(ktItemLock<ktParallelAnnotation>(annotation));
    Paint();
    ASSERT_TRUE(IsRecorded(annotation));
    const wxRect marks = RecordedBounds(annotation);
    // The head's sides reach back from the tip at the middle, above and below the segment.
    EXPECT_TRUE(marks.Contains(Device(0, -1)));
    const wxPoint tip = Device(0, -1);
    // On the head's upper side (30 degrees off the segment), clear of the segment itself.
    EXPECT_TRUE(Picked(Pick(wxPoint(tip.x - 9, tip.y - 5)), annotation));
}

}  // namespace test_mark_picking
}  // namespace qb

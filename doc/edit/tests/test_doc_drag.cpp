/*
 * Checks dragging a selection by the positions it leaves, the entries it adds to the command
 * history and what undo restores. The fixture builds a segment from (0, 0) to (4, 0) plus axes; a
 * test chooses items through Select, drags between two world points and compares the history with
 * a count taken beforehand. After an undo the stored handles no longer serve, so positions are
 * then read through PointXs.
 */
#include "doc/edit/tests/main_road_test_support.h"
#include "doc/model/results/tests/results_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace qb {
namespace test_doc_drag {

using main_road_test::MainRoadFormat;

// A free segment AB and the axes; the history holds the adds.
class DocDragSelection : public ::testing::Test {
protected:
    results_test_support::ResultsEnvironment environment;
    void SetUp() override {
        document.SetDocIO(std::make_shared<MainRoadFormat>());
        a = document.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
        b = document.AddPoint(s_point(HBReal(4.0), HBReal(0.0)), HBReal(0.0));
        segment = document.AddLineSegment(a, b);
        document.AddAxes();
        ASSERT_FALSE(segment.expired());
    }
    // Runs before the fixture's members are destroyed, so document still exists here.
    void TearDown() override { DestroyDefaultDisplayProperties(); }

    std::size_t Entries() { return document.GetCommandProcessor()->GetCount(); }
    wxString LastEntry() { return document.GetCommandProcessor()->GetNames().back(); }
    void Select(std::initializer_list<ktItemWeakRef> items) {
        document.DeselectAll();
        // The handles must be live, since the lock is used unchecked. The flag is set on the item
        // itself, so the document is told afterwards that its selection is stale.
        for (const ktItemWeakRef& item : items) item.lock()->SetSelected(true);
        document.MarkSelectionOutOfDate();
    }
    static s_point At(double x, double y) { return s_point(HBReal(x), HBReal(y)); }
    static double X(const ktItemWeakRef& item) { return item.lock()->GetPositionOrOrigin().x.GetValue(); }
    static double Y(const ktItemWeakRef& item) { return item.lock()->GetPositionOrOrigin().y.GetValue(); }
    // Undo rebuilds the items: the points' x positions, read afresh, in increasing order.
    std::vector<double> PointXs() {
        std::vector<double> xs;
        for (const auto& item : document.GetItemSet()->DrawOrder().Items())
            if (dynamic_cast<const ktPoint*>(item.get())) xs.push_back(item->GetPositionOrOrigin().x.GetValue());
        std::sort(xs.begin(), xs.end());
        return xs;
    }

    ktDoc document;
    ktItemWeakRef a, b, segment;
};

TEST_F(DocDragSelection, ASelectedPointMovesByTheWorldDisplacementInOneStep) {
    Select({a});
    const std::size_t before = Entries();
    // Clears the modified flag, so that IsModified below can be true only through the drag.
    document.Modify(false);
    // The first pair differs by (2, 1), which takes A from (0, 0) to (2, 1). The second pair
    // differs by (20, 10) and must not show in the result.
    document.DragSelection(At(1, 1), At(3, 2), At(10, 10), At(30, 20));
    EXPECT_NEAR(X(a), 2.0, 1e-9);
    EXPECT_NEAR(Y(a), 1.0, 1e-9);
    EXPECT_NEAR(X(b), 4.0, 1e-9) << "the other end is free and stays";
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(LastEntry(), wxS("Drag Selection"));
    EXPECT_TRUE(document.IsModified());
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(PointXs(), (std::vector<double>{0.0, 4.0}));
}

TEST_F(DocDragSelection, DraggingEverythingLeavesTheAxesWhereTheyAreAndSelected) {
    document.SelectAll();
    ktItemWeakRef horizontal = document.AddHorizontalAxis();
    horizontal.lock()->SetSelected(true);
    document.MarkSelectionOutOfDate();
    const s_line axisBefore = std::dynamic_pointer_cast<ktLine>(horizontal.lock())->GetNumericLine();
    // The displacement has a vertical part of 2, so a horizontal axis that followed the points
    // would change its line.
    document.DragSelection(At(0, 0), At(1, 2), At(0, 0), At(10, -20));
    EXPECT_NEAR(X(a), 1.0, 1e-9);
    EXPECT_NEAR(Y(b), 2.0, 1e-9);
    const s_line axisAfter = std::dynamic_pointer_cast<ktLine>(horizontal.lock())->GetNumericLine();
    EXPECT_EQ(axisAfter.c.GetValue(), axisBefore.c.GetValue());
    EXPECT_TRUE(horizontal.lock()->IsSelected());
}

TEST_F(DocDragSelection, ManyMovesAndTheEndOfTheDragInsideOneDragStepLeaveOneEntry) {
    Select({a, b});
    EXPECT_TRUE(document.GetSingleSelectedItem().expired());
    const std::size_t before = Entries();
    {
        // The scope ends with this block, before the history is counted. Drags that alone would be
        // recorded as "Drag Selection" must end up under this one name.
        ktDoc::CommandScope drag(&document, wxS("Drag"));
        // Five steps of (1, 0) add up to 5, so A goes from 0 to 5 and B from 4 to 9.
        for (int step = 0; step < 5; ++step) document.DragSelection(At(step, 0), At(step + 1, 0), At(0, 0), At(0, 0));
        document.DragSelectedItems();
        drag.SetDiscard(false);
    }
    EXPECT_NEAR(X(a), 5.0, 1e-9);
    EXPECT_NEAR(X(b), 9.0, 1e-9);
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(LastEntry(), wxS("Drag"));
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(PointXs(), (std::vector<double>{0.0, 4.0}));
}

TEST_F(DocDragSelection, TheSingleSelectedItemIsFoundOnlyAlone) {
    Select({segment});
    EXPECT_TRUE(SameItem(document.GetSingleSelectedItem(), segment));
    Select({});
    EXPECT_TRUE(document.GetSingleSelectedItem().expired());
}

}  // namespace test_doc_drag
}  // namespace qb

// Arranging the selection in the drawing order as one undoable step, and scaling the
// selected items after an import, in a real document over the real engine.

#include "doc/edit/tests/main_road_test_support.h"
#include "doc/items/attachment_behavior.h"
#include "doc/model/results/tests/results_test_support.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qb {
namespace test_arrange {

class ArrangeAndScale : public ::testing::Test {
  protected:
    results_test_support::ResultsEnvironment environment;

    void SetUp() override {
        document.SetDocIO(std::make_shared<main_road_test::MainRoadFormat>());
        a = document.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
        b = document.AddPoint(s_point(HBReal(1.0), HBReal(0.0)), HBReal(0.0));
        c = document.AddPoint(s_point(HBReal(2.0), HBReal(0.0)), HBReal(0.0));
        d = document.AddPoint(s_point(HBReal(3.0), HBReal(0.0)), HBReal(0.0));
        for (const auto& [i, item] : {std::pair{0, a}, {1, b}, {2, c}, {3, d}})
            names[i] = main_road_test::ItemName(item);
    }
    void TearDown() override { DestroyDefaultDisplayProperties(); }

    // The drawing order: each of the four points as a letter a to d (by its engine name,
    // which undo keeps), each label as a dot.
    std::string Order() {
        std::map<std::shared_ptr<ktItem>, int> positions;
        document.GetDrawOrderPositions(positions);
        std::map<int, char> byPosition;
        for (const auto& [item, position] : positions) {
            const std::string name = main_road_test::ObjectName(item->GetEngineObject());
            if (dynamic_cast<ktLabel*>(item.get()) != nullptr) byPosition[position] = '.';
            for (int i = 0; i < 4; ++i)
                if (name == names[i]) byPosition[position] = static_cast<char>('a' + i);
        }
        std::string order;
        for (const auto& entry : byPosition) order += entry.second;
        return order;
    }
    // The live point item of letter a to d (undo makes new items).
    ktItemWeakRef Letter(char letter) {
        std::map<std::shared_ptr<ktItem>, int> positions;
        document.GetDrawOrderPositions(positions);
        for (const auto& [item, position] : positions)
            if (main_road_test::ObjectName(item->GetEngineObject()) == names[letter - 'a']) return item;
        return {};
    }
    void Select(const ktItemWeakList& items) {
        document.SelectItems(items, true, true);
        document.MarkSelectionOutOfDate();
    }

    ktDoc document;
    ktItemWeakRef a, b, c, d;
    std::string names[4];
};

TEST_F(ArrangeAndScale, EachModeMovesTheSelectionAndIsOneStep) {
    struct ArrangeCase {
        const char* name;
        int mode;
        int count;
        bool selectBoth;  // b and c, else b alone
        const char* order;
    };
    // Each point is followed by its label: a one-place move passes the label first.
    const ArrangeCase cases[] = {
        {"bring to front", 0, 1, false, "a..c.d.b"},
        {"bring forward one place", 1, 1, false, "a..bc.d."},
        {"bring forward twice", 1, 2, false, "a..cb.d."},
        {"send to back", 2, 1, false, "ba..c.d."},
        {"send backward one place", 3, 1, false, "ab..c.d."},
        {"a group to the front keeps its order", 0, 1, true, "a...d.bc"},
        {"a group to the back keeps its order", 2, 1, true, "bca...d."},
    };
    ASSERT_EQ(Order(), "a.b.c.d.");
    for (const ArrangeCase& test : cases) {
        SCOPED_TRACE(test.name);
        Select(test.selectBoth ? ktItemWeakList{Letter('b'), Letter('c')} : ktItemWeakList{Letter('b')});
        document.Modify(false);
        document.Arrange(test.mode, test.count);
        EXPECT_EQ(Order(), test.order);
        // One step, the newest (an undone step before it is gone).
        EXPECT_EQ(document.GetCommandProcessor()->GetNames().back(), wxS("Arrange"));
        EXPECT_TRUE(document.IsModified());
        // Undo puts the items back where they were.
        ASSERT_TRUE(document.Undo());
        EXPECT_EQ(Order(), "a.b.c.d.");
    }
}

TEST_F(ArrangeAndScale, ArrangingNothingStillLeavesAStep) {
    Select({});
    const std::size_t steps = document.GetCommandProcessor()->GetCount();
    document.Arrange(0, 1);
    EXPECT_EQ(Order(), "a.b.c.d.");
    EXPECT_EQ(document.GetCommandProcessor()->GetCount(), steps + 1);
}

TEST_F(ArrangeAndScale, ScalingMovesTheSelectedObjectsAndTheirLabelsWithOneFactor) {
    const ktItemWeakRef p = document.AddPoint(s_point(HBReal(1.0), HBReal(2.0)), HBReal(0.0));
    auto label = std::make_shared<ktLabel>();
    label->SetParent(p, 0);
    auto placement = std::make_shared<ktPointAttachment>(s_vector(HBReal(0.5), HBReal(-1.0)));
    label->SetBehavior(placement);
    document.GetItemSet()->Insert(label);

    Select({p, label, d});
    document.ScaleSelectedItems(2.0);
    const auto position = [](const ktItemWeakRef& item) {
        s_point at;
        EXPECT_TRUE(item.lock()->GetPosition(at));
        return std::make_pair(at.x.GetValue(), at.y.GetValue());
    };
    EXPECT_EQ(position(p), std::make_pair(2.0, 4.0));
    EXPECT_EQ(position(d), std::make_pair(6.0, 0.0));
    // Unselected items stay.
    EXPECT_EQ(position(c), std::make_pair(2.0, 0.0));
    EXPECT_DOUBLE_EQ(placement->GetOffset().x.GetValue(), 1.0);
    EXPECT_DOUBLE_EQ(placement->GetOffset().y.GetValue(), -2.0);
}

}  // namespace test_arrange
}  // namespace qb

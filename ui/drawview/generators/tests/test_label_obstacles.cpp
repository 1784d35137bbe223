// What a new label covers, from shapes as the view records them: other labels' text,
// points, lines by their outline only, marks through text, and the canvas's edge. Each
// other item counts once per kind of cover. Which drawn boxes meet, found by a sweep that
// must agree with comparing every pair, and which of two meeting labels moves.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ui/draw/dv_shape_set.h"
#include "ui/drawview/generators/label_obstacles.h"
#include "ui/drawview/generators/label_overlaps.h"

namespace qb {
namespace test_label_obstacles {

// The shapes one item records, built layer by layer.
class Shapes {
public:
    // Recording is opened here and closed in Done, so the shapes added in between all fall inside
    // one recording.
    Shapes() { set_.StartRecording(0); }
    // The layer stays in force for the shapes added after it, until the next call. Returning the
    // builder lets a case write its layers as one chain.
    Shapes& Layer(int layer) {
        set_.SetLayer(layer);
        return *this;
    }
    Shapes& Text(int x, int y, int w, int h) {
        set_.AddSolidRect(wxRect(x, y, w, h));
        return *this;
    }
    Shapes& Line(int x1, int y1, int x2, int y2) {
        set_.AddSegment(x1, y1, x2, y2, 1);
        return *this;
    }
    Shapes& FilledSquare(int x, int y, int side) {
        const wxPoint corners[] = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
        set_.AddSolidPolygon(4, corners, 0, 0, 1);
        return *this;
    }
    Shapes& Dot(int x, int y) {
        set_.AddSolidCircle(x, y, 3, 1);
        return *this;
    }
    // Ends the recording and hands back a copy of the set, so a chain may start from a temporary
    // builder that is gone once the statement ends.
    dvShapeSet Done() {
        set_.StopRecording();
        return set_;
    }

private:
    dvShapeSet set_;
};

// A label: its value (text) in layer 1 at (100, 100), 60 by 20; its mark in layer 0.
dvShapeSet Label(const std::function<void(Shapes&)>& mark = {}) {
    // The value is recorded as two touching pieces, x 100 to 139 and 140 to 159, so a cover that
    // reaches both must still count once. The builder is switched to layer 0 before the callback
    // runs, which keeps the mark's shapes out of the text's layer.
    Shapes shapes;
    shapes.Layer(1).Text(100, 100, 40, 20).Text(140, 100, 20, 20);
    if (mark) mark(shapes.Layer(0));
    return shapes.Done();
}

// One row of the cost table: figure adds the other items, mark draws the label's own mark, and
// cost is the exact sum expected. Either callback may be left empty, and is then skipped.
struct Case {
    std::string what;
    std::function<void(ktLabelObstacles&)> figure;
    std::function<void(Shapes&)> mark;
    int cost;
};

TEST(LabelObstacles, EachKindOfCoverCostsItsShareOnce) {
    using O = ktLabelObstacles;
    // The second argument of AddItem is true for the items that must cost as points. The third is
    // true for a line belonging to another label: the same line from (90, 90) to (170, 130) then
    // costs kMarkOverLabelCost instead of kLineCost. The filled square spans 50 to 250 and holds
    // the whole value without its outline touching it, hence 0.
    const Case cases[] = {
        {"nothing near", [](O& o) { o.AddItem(Shapes().Layer(1).Text(300, 300, 50, 20).Done(), false); }, {}, 0},
        {"another value, in two pieces",
         [](O& o) { o.AddItem(Shapes().Layer(1).Text(150, 110, 30, 20).Text(120, 105, 10, 10).Done(), false); }, {},
         O::kLabelCost},
        {"a value one pixel off still touches",
         [](O& o) { o.AddItem(Shapes().Layer(1).Text(161, 100, 30, 20).Done(), false); }, {}, O::kLabelCost},
        {"a point under the value", [](O& o) { o.AddItem(Shapes().Dot(130, 110).Done(), true); }, {}, O::kPointCost},
        {"another label's dimension line through the value",
         [](O& o) { o.AddItem(Shapes().Layer(0).Line(90, 90, 170, 130).Layer(1).Text(300, 300, 20, 10).Done(), false, true); },
         {}, O::kMarkOverLabelCost},
        {"a segment through the value", [](O& o) { o.AddItem(Shapes().Line(90, 90, 170, 130).Done(), false); }, {},
         O::kLineCost},
        {"inside a filled polygon, off its edge",
         [](O& o) { o.AddItem(Shapes().Layer(1).FilledSquare(50, 50, 200).Done(), false); }, {}, 0},
        {"the mark through another value",
         [](O& o) { o.AddItem(Shapes().Layer(1).Text(300, 300, 50, 20).Done(), false); },
         [](Shapes& s) { s.Line(130, 130, 320, 310); }, O::kMarkOverLabelCost},
        {"the mark through its own value", {}, [](Shapes& s) { s.Line(80, 110, 180, 110); }, O::kMarkOverLabelCost},
        {"a value and a point of one label item are one label and one point",
         [](O& o) {
             // The short line near the origin is far from the label and adds nothing, so the sum
             // is one label cost plus one point cost.
             o.AddItem(Shapes().Layer(1).Text(150, 110, 30, 20).Layer(0).Line(0, 0, 10, 10).Done(), false);
             o.AddItem(Shapes().Dot(101, 101).Done(), true);
         },
         {}, O::kLabelCost + O::kPointCost},
    };
    for (const Case& c : cases) {
        // Fresh obstacles for each row, so no cost carries over. The canvas is wide enough that
        // the label stays inside and no edge cost mixes in.
        ktLabelObstacles obstacles(wxRect(0, 0, 800, 600));
        // Calling an empty std::function would throw, and the row about the label's own value has
        // no figure.
        if (c.figure) c.figure(obstacles);
        EXPECT_EQ(obstacles.Cost(Label(c.mark)), c.cost) << c.what;
    }
}

TEST(LabelObstacles, ALabelLeavingTheCanvasAndALabelWithoutTextCostAccordingly) {
    // The canvas ends at column 149 while the value runs to column 159, so ten columns stick out.
    ktLabelObstacles obstacles(wxRect(0, 0, 150, 600));
    EXPECT_EQ(obstacles.Cost(Label()), ktLabelObstacles::kOffCanvasCost);
    // Only a mark, no value: nothing to place.
    EXPECT_EQ(obstacles.Cost(Shapes().Line(0, 0, 500, 500).Done()), 0);
    // Without a canvas there is no edge.
    EXPECT_EQ(ktLabelObstacles().Cost(Label()), 0);
}

TEST(LabelObstacles, TheValueIsEveryLayerWithTextAndTheMarkEveryOtherLayer) {
    // The square is recorded in layer 1 together with text, which makes it part of the value;
    // layer 0 holds no text and so forms the mark.
    const dvShapeSet label = Shapes()
                                 .Layer(0)
                                 .Line(0, 0, 50, 0)
                                 .Layer(1)
                                 .Text(100, 100, 20, 10)
                                 .FilledSquare(80, 100, 10)
                                 .Layer(2)
                                 .Text(130, 100, 10, 10)
                                 .Done();
    // The symbol beside the text of layer 1 belongs to the value; the line of layer 0 not.
    const wxRect box = ktLabelObstacles::ValueBox(label);
    EXPECT_TRUE(box.Contains(wxRect(100, 100, 20, 10)));
    EXPECT_TRUE(box.Contains(wxRect(130, 100, 10, 10)));
    EXPECT_TRUE(box.Contains(80, 105));
    // The square starts at x = 80, with two pixels allowed for its outline. Had the line of layer
    // 0 been included, the box would start near 0.
    EXPECT_GE(box.x, 78);
    const dvShapeSet::ShapeList mark = ktLabelObstacles::MarkShapes(label);
    ASSERT_EQ(mark.size(), 1u);
    // The line ends at x = 50; one more pixel is allowed for its width.
    EXPECT_LE(mark[0]->GetBounds().GetRight(), 51);
}

using BoxPairs = std::vector<std::pair<std::size_t, std::size_t>>;

TEST(LabelOverlaps, BoxesMeetWhenTheyShareAPixel) {
    struct Case {
        const char* what;
        std::vector<wxRect> boxes;
        BoxPairs meeting;
    };
    // Pairs hold indices with the smaller first, in ascending order. A box at 0 with width 10
    // covers pixels 0 to 9, so one starting at 10 misses it, while one at (9, 9) shares a single
    // pixel. In the row case the long box covers x 0 to 199 and y 2 to 3: it meets the boxes at 50
    // and 150 but not the one at y = 20.
    const Case cases[] = {
        {"apart", {{0, 0, 10, 10}, {20, 0, 10, 10}}, {}},
        {"edge to edge", {{0, 0, 10, 10}, {10, 0, 10, 10}}, {}},
        {"one column shared", {{0, 0, 10, 10}, {9, 9, 10, 10}}, {{0, 1}}},
        {"side by side, apart in height", {{0, 0, 10, 10}, {5, 30, 10, 10}}, {}},
        {"one inside another", {{0, 0, 100, 100}, {40, 40, 5, 5}}, {{0, 1}}},
        {"an empty box meets nothing", {{0, 0, 100, 100}, {10, 10, 0, 5}}, {}},
        // A long box reaches past boxes that start after it: the sweep must not stop at the
        // first box that starts right of a short one.
        {"a long box under a row",
         {{50, 0, 5, 5}, {0, 2, 200, 2}, {150, 0, 5, 5}, {60, 20, 5, 5}},
         {{0, 1}, {1, 2}}},
        {"three in a heap", {{0, 0, 10, 10}, {2, 2, 10, 10}, {4, 4, 10, 10}}, {{0, 1}, {0, 2}, {1, 2}}},
    };
    for (const Case& c : cases) EXPECT_EQ(FindMeetingBoxes(c.boxes), c.meeting) << c.what;
}

TEST(LabelOverlaps, TheSweepFindsWhatComparingEveryPairFinds) {
    // A fixed seed gives one build the same boxes on each run, so a failing round can be repeated.
    std::mt19937 random(137);
    std::uniform_int_distribution<int> place(0, 400);
    // Sizes start at 0 so that some boxes come out empty, which must meet nothing.
    std::uniform_int_distribution<int> size(0, 60);
    for (int round = 0; round < 20; ++round) {
        std::vector<wxRect> boxes;
        for (int i = 0; i < 150; ++i) boxes.emplace_back(place(random), place(random), size(random), size(random));
        // Filled by ascending i, then j, because the vectors are compared in order: the sweep has
        // to return its pairs sorted the same way.
        BoxPairs expected;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                if (!boxes[i].IsEmpty() && !boxes[j].IsEmpty() && boxes[i].Intersects(boxes[j])) expected.emplace_back(i, j);
        EXPECT_EQ(FindMeetingBoxes(boxes), expected) << "round " << round;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // A pair is stored once, so box i may stand on either side of it. The index passed to
            // MeetsAnyBox leaves the box itself out; otherwise a box standing alone would meet
            // itself.
            const bool meets = std::any_of(expected.begin(), expected.end(),
                                           [i](const auto& pair) { return pair.first == i || pair.second == i; });
            EXPECT_EQ(MeetsAnyBox(boxes[i], boxes, i), meets) << "round " << round << ", box " << i;
        }
    }
}

TEST(LabelOverlaps, OfTwoMeetingLabelsTheNewerValueMovesAndNamesAndFixedOnesStay) {
    struct Case {
        const char* what;
        ktLabelRole first;
        ktLabelRole second;
        // 0 when the first label moves, 1 when the second does, -1 when neither may.
        int moves;
    };
    // A role reads: may move, is a name, and a number that is higher for the later label. The
    // rules apply in that order. A fixed item stays whatever its number; between two movable ones
    // a value gives way to a name, even when the value is older (0 against 1); the number decides
    // only between two of a kind, so 9 moves before 7.
    const Case cases[] = {
        {"two values: the later", {true, false, 3}, {true, false, 7}, 1},
        {"two values, the later first", {true, false, 9}, {true, false, 7}, 0},
        {"a point and a value: the value", {false, false, 1}, {true, false, 0}, 1},
        {"a value placed by hand and a value: the other", {false, false, 8}, {true, false, 2}, 1},
        {"a name and a value: the value", {true, true, 1}, {true, false, 0}, 1},
        {"a value and a name: the value", {true, false, 5}, {true, true, 9}, 0},
        {"two names: the later", {true, true, 5}, {true, true, 9}, 1},
        {"a name and a point: the name", {true, true, 5}, {false, false, 9}, 0},
        {"a point and a box: neither", {false, false, 1}, {false, false, 2}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(ChooseLabelToMove(c.first, c.second), c.moves) << c.what;
}

}  // namespace test_label_obstacles
}  // namespace qb

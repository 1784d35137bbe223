// What a new label covers, from shapes as the view records them: other labels' text,
// points, lines by their outline only, marks through text, and the canvas's edge. Each
// other item counts once per kind of cover.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/draw/dv_shape_set.h"
#include "ui/drawview/generators/label_obstacles.h"

namespace qb {
namespace test_label_obstacles {

// The shapes one item records, built layer by layer.
class Shapes {
public:
    Shapes() { set_.StartRecording(0); }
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
    dvShapeSet Done() {
        set_.StopRecording();
        return set_;
    }

private:
    dvShapeSet set_;
};

// A label: its value (text) in layer 1 at (100, 100), 60 by 20; its mark in layer 0.
dvShapeSet Label(const std::function<void(Shapes&)>& mark = {}) {
    Shapes shapes;
    shapes.Layer(1).Text(100, 100, 40, 20).Text(140, 100, 20, 20);
    if (mark) mark(shapes.Layer(0));
    return shapes.Done();
}

struct Case {
    std::string what;
    std::function<void(ktLabelObstacles&)> figure;
    std::function<void(Shapes&)> mark;
    int cost;
};

TEST(LabelObstacles, EachKindOfCoverCostsItsShareOnce) {
    using O = ktLabelObstacles;
    const Case cases[] = {
        {"nothing near", [](O& o) { o.AddItem(Shapes().Layer(1).Text(300, 300, 50, 20).Done(), false); }, {}, 0},
        {"another value, in two pieces",
         [](O& o) { o.AddItem(Shapes().Layer(1).Text(150, 110, 30, 20).Text(120, 105, 10, 10).Done(), false); }, {},
         O::kLabelCost},
        {"a value one pixel off still touches",
         [](O& o) { o.AddItem(Shapes().Layer(1).Text(161, 100, 30, 20).Done(), false); }, {}, O::kLabelCost},
        {"a point under the value", [](O& o) { o.AddItem(Shapes().Dot(130, 110).Done(), true); }, {}, O::kPointCost},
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
             o.AddItem(Shapes().Layer(1).Text(150, 110, 30, 20).Layer(0).Line(0, 0, 10, 10).Done(), false);
             o.AddItem(Shapes().Dot(101, 101).Done(), true);
         },
         {}, O::kLabelCost + O::kPointCost},
    };
    for (const Case& c : cases) {
        ktLabelObstacles obstacles(wxRect(0, 0, 800, 600));
        if (c.figure) c.figure(obstacles);
        EXPECT_EQ(obstacles.Cost(Label(c.mark)), c.cost) << c.what;
    }
}

TEST(LabelObstacles, ALabelLeavingTheCanvasAndALabelWithoutTextCostAccordingly) {
    ktLabelObstacles obstacles(wxRect(0, 0, 150, 600));
    EXPECT_EQ(obstacles.Cost(Label()), ktLabelObstacles::kOffCanvasCost);
    // Only a mark, no value: nothing to place.
    EXPECT_EQ(obstacles.Cost(Shapes().Line(0, 0, 500, 500).Done()), 0);
    // Without a canvas there is no edge.
    EXPECT_EQ(ktLabelObstacles().Cost(Label()), 0);
}

TEST(LabelObstacles, TheValueIsEveryLayerWithTextAndTheMarkEveryOtherLayer) {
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
    EXPECT_GE(box.x, 78);
    const dvShapeSet::ShapeList mark = ktLabelObstacles::MarkShapes(label);
    ASSERT_EQ(mark.size(), 1u);
    EXPECT_LE(mark[0]->GetBounds().GetRight(), 51);
}

}  // namespace test_label_obstacles
}  // namespace qb

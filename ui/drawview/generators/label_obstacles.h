#pragma once

// ktLabelObstacles: what a new label would cover on the canvas, from the shapes the view
// recorded for every other item at its last paint. Text, pictures and boxes record solid
// rectangles and count as labels; a point's shapes are its mark; every other shape is a
// line, met only by its outline (a label may sit inside a filled polygon or circle, but not
// on its edge). A label drawn as a shape set is its value, every layer of it that holds
// text, and its mark (dimension lines, leaders, arrowheads), every other layer; a mark
// that runs through a value, its own included, counts as covering it.

#include <vector>

#include <wx/gdicmn.h>

#include "ui/draw/dv_shape_set.h"

namespace qb {

class ktLabelObstacles {
public:
    // What covering one obstacle costs: another label worst, then a point, then a label
    // crossed by the new label's mark, a label pushed off the canvas, a line crossed.
    static constexpr int kLabelCost = 100;
    static constexpr int kPointCost = 60;
    static constexpr int kOffCanvasCost = 40;
    static constexpr int kMarkOverLabelCost = 30;
    static constexpr int kLineCost = 10;
    // Labels closer than this many pixels count as touching.
    static constexpr int kMarginPixels = 2;

    // The visible canvas, in device pixels; empty: no canvas test.
    explicit ktLabelObstacles(const wxRect& canvas = wxRect()) : canvas_(canvas) {}

    // Files what one other item drew. The lines a label drew (dimension lines, leaders,
    // arcs) are its mark: a value or name placed across one costs as much as a mark run
    // through a label.
    void AddItem(const dvShapeSet& shapes, bool isPoint, bool isLabel = false);

    // The sum of the costs of everything the label drawn as these shapes covers, each
    // other item counted once per kind of cover; 0 for a label with no text.
    int Cost(const dvShapeSet& label) const;

    // The box of the label's value: the bounds of every layer that holds text (empty
    // when none does).
    static wxRect ValueBox(const dvShapeSet& label);
    // The shapes of the label's mark: those of every layer without text.
    static dvShapeSet::ShapeList MarkShapes(const dvShapeSet& label);

    std::size_t GetItemCount() const { return items_.size(); }

private:
    // What one item drew, sorted by kind.
    struct Item {
        std::vector<wxRect> texts;
        std::vector<wxRect> points;
        dvShapeSet::ShapeList lines;
        dvShapeSet::ShapeList marks;
    };
    // The cost of covering one item with the value box (grown by the margin) and the mark.
    static int ItemCost(const Item& item, const wxRect& near, const dvShapeSet::ShapeList& mark);

    wxRect canvas_;
    std::vector<Item> items_;
};

}  // namespace qb

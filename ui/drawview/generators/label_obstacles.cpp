/*
 * Turns the shapes other items drew into a price for a label's position. AddItem must first file
 * each other item, sorting its shapes into texts, points, lines and marks; Cost then splits the
 * label being tried into its value box and its mark, and adds up ItemCost over the filed items
 * plus two tests of the label by itself. Cost changes nothing, so one filled set of obstacles can
 * price many positions.
 */
#include "ui/drawview/generators/label_obstacles.h"

#include <algorithm>
#include <memory>

#include "ui/draw/plane_geometry.h"

namespace qb {

namespace {

bool ObstacleShapeIsText(const dvShapeSet::ShapePtr& shape) {
    return std::dynamic_pointer_cast<const dvShapeSet::SolidRect>(shape) != nullptr;
}

bool ObstacleLayerHoldsText(const dvShapeSet::ShapeList& shapes) {
    for (const dvShapeSet::ShapePtr& shape : shapes)
        if (ObstacleShapeIsText(shape)) return true;
    return false;
}

bool ObstacleBoxIsEmpty(const wxRect& r) { return r.width <= 0 || r.height <= 0; }

}  // namespace

void ktLabelObstacles::AddItem(const dvShapeSet& shapes, bool isPoint, bool isLabel) {
    // An item that drew no shapes is still stored, so GetItemCount counts items filed, not shapes.
    Item item;
    for (const int layer : shapes.GetLayers()) {
        for (const dvShapeSet::ShapePtr& shape : shapes.GetLayerShapes(layer)) {
            // The order of these tests matters: a point's shapes all go to points, even solid
            // rectangles, and a label's rectangles go to texts before isLabel can make them marks.
            if (isPoint) item.points.push_back(shape->GetBounds());
            else if (ObstacleShapeIsText(shape)) item.texts.push_back(shape->GetBounds());
            else if (isLabel) item.marks.push_back(shape);
            else item.lines.push_back(shape);
        }
    }
    items_.push_back(std::move(item));
}

wxRect ktLabelObstacles::ValueBox(const dvShapeSet& label) { return label.GetTextBounds(); }

dvShapeSet::ShapeList ktLabelObstacles::MarkShapes(const dvShapeSet& label) {
    dvShapeSet::ShapeList mark;
    for (const int layer : label.GetLayers()) {
        const dvShapeSet::ShapeList shapes = label.GetLayerShapes(layer);
        // One text shape makes its whole layer part of the value, so lines sharing that layer are
        // not tested as mark.
        if (!ObstacleLayerHoldsText(shapes)) mark.insert(mark.end(), shapes.begin(), shapes.end());
    }
    return mark;
}

// Each kind adds its cost once, however many shapes meet the box: covering two texts and one mark
// of the same label costs 100 + 30 = 130.
int ktLabelObstacles::ItemCost(const Item& item, const wxRect& near, const dvShapeSet::ShapeList& mark) {
    const auto meets = [&near](const wxRect& r) { return near.Intersects(r); };
    int cost = 0;
    if (std::any_of(item.texts.begin(), item.texts.end(), meets)) cost += kLabelCost;
    if (std::any_of(item.points.begin(), item.points.end(), meets)) cost += kPointCost;
    const auto crosses = [&near](const dvShapeSet::ShapePtr& line) { return line->IntersectsRect(near, true); };
    if (std::any_of(item.lines.begin(), item.lines.end(), crosses)) cost += kLineCost;
    if (std::any_of(item.marks.begin(), item.marks.end(), crosses)) cost += kMarkOverLabelCost;
    // The label's own dimension lines and leaders must not run through other labels.
    for (const wxRect& text : item.texts) {
        // Tested against the text's own box, without the margin that near carries.
        if (std::any_of(mark.begin(), mark.end(),
                        [&text](const dvShapeSet::ShapePtr& shape) { return shape->IntersectsRect(text, false); })) {
            cost += kMarkOverLabelCost;
            break;
        }
    }
    return cost;
}

int ktLabelObstacles::Cost(const dvShapeSet& label) const {
    const wxRect value = ValueBox(label);
    // Returns before the mark and canvas tests, so a label without text costs 0 even off the
    // canvas.
    if (ObstacleBoxIsEmpty(value)) return 0;
    const wxRect near = InflateRect(value, kMarginPixels);
    const dvShapeSet::ShapeList mark = MarkShapes(label);
    int cost = 0;
    for (const Item& item : items_) cost += ItemCost(item, near, mark);
    // Nor through its own value (a leader's arrowhead when the value sits too close).
    if (std::any_of(mark.begin(), mark.end(),
                    [&value](const dvShapeSet::ShapePtr& shape) { return shape->IntersectsRect(value, false); }))
        cost += kMarkOverLabelCost;
    if (!ObstacleBoxIsEmpty(canvas_) && !RectContainsRect(canvas_, value)) cost += kOffCanvasCost;
    return cost;
}

}  // namespace qb

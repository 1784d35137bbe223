#include "ui/drawview/kept_axes_layer.h"

#include <algorithm>
#include <utility>

namespace qb {

bool ktKeptAxesLayer::IsSameItem(const ktItemWeakRef& a, const ktItemWeakRef& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

bool ktAxisDrawingStyle::operator==(const ktAxisDrawingStyle& other) const {
    return units == other.units && subdivisions == other.subdivisions && labels == other.labels &&
           ticksShown == other.ticksShown && linePen == other.linePen && tickPen == other.tickPen &&
           labelColour == other.labelColour && labelFont == other.labelFont;
}

ktKeptAxesLayer::ktKeptAxesLayer(std::vector<Axis> axes, double zoom, Drawer drawer)
    : axes_(std::move(axes)), zoom_(zoom), drawer_(std::move(drawer)) {}

int ktKeptAxesLayer::ReachBeyond(const dvShapeSet::Shape& shape) {
    constexpr int kEdgeRoom = 2;
    if (dynamic_cast<const dvShapeSet::SolidRect*>(&shape) != nullptr)
        return std::max(kEdgeRoom, shape.GetBounds().height / 2 + 1);
    return kEdgeRoom;
}

wxRegion ktKeptAxesLayer::GetCover() const {
    wxRegion cover;
    for (const Axis& axis : axes_) {
        for (const int layer : axis.shapes.GetLayers()) {
            for (const dvShapeSet::ShapePtr& shape : axis.shapes.GetLayerShapes(layer)) {
                const int room = ReachBeyond(*shape);
                cover.Union(wxRect(shape->GetBounds()).Inflate(room, room));
            }
        }
    }
    return cover;
}

void ktKeptAxesLayer::DrawOn(dvDC& dc) const {
    if (drawer_) drawer_(dc);
}

namespace {

// Where two ends of a line of the pen's width, the one end moved along the line to the
// other, may leave different pixels: between them, and beyond them (away from the rest of
// the line, towards outward) as far as the cap and its anti-aliased edge reach. Across the
// line, as far as half the pen and the edge.
wxRect BetweenEnds(const wxPoint& end, const wxPoint& other, const wxPoint& outward, int width) {
    const int half = width / 2 + 2;
    constexpr int kEdge = 2;
    const auto reach = [&](int a, int b, int out) {
        const int low = std::min(a, b) - (out < 0 ? half : kEdge);
        const int high = std::max(a, b) + (out > 0 ? half : kEdge);
        return std::make_pair(low, high);
    };
    if (outward.y == 0) {
        const auto [left, right] = reach(end.x, other.x, outward.x);
        return wxRect(wxPoint(left, end.y - half), wxPoint(right, end.y + half));
    }
    const auto [top, bottom] = reach(end.y, other.y, outward.y);
    return wxRect(wxPoint(end.x - half, top), wxPoint(end.x + half, bottom));
}

int Sign(int v) { return (v > 0) - (v < 0); }

// Whether two segments along the x or y direction, one moved by the offset, lie on the
// same line with the same pen, running the same way: their pixels are then the same but
// around their ends, which are added to redraw.
bool SameStraightLine(const dvShapeSet::Segment& mine, const dvShapeSet::Segment& theirs, const wxPoint& offset,
                      std::vector<wxRect>& redraw) {
    const wxPoint a = mine.GetStart();
    const wxPoint b = mine.GetEnd();
    const wxPoint c = theirs.GetStart() + offset;
    const wxPoint d = theirs.GetEnd() + offset;
    if (mine.GetWidth() != theirs.GetWidth()) return false;
    const bool alongX = a.y == b.y && c.y == d.y && a.y == c.y;
    const bool alongY = a.x == b.x && c.x == d.x && a.x == c.x;
    if (!alongX && !alongY) return false;
    // From the start towards the end, one unit along the line.
    const wxPoint way(Sign(b.x - a.x), Sign(b.y - a.y));
    if (way == wxPoint(0, 0) || way != wxPoint(Sign(d.x - c.x), Sign(d.y - c.y))) return false;
    redraw.push_back(BetweenEnds(a, c, wxPoint(-way.x, -way.y), mine.GetWidth()));
    redraw.push_back(BetweenEnds(b, d, way, mine.GetWidth()));
    return true;
}

bool SameShapeWithin(const dvShapeSet::Shape& mine, const dvShapeSet::Shape& theirs, const wxPoint& offset,
                     std::vector<wxRect>* redraw) {
    if (mine.IsMovedCopyOf(theirs, offset)) return true;
    const auto* line = dynamic_cast<const dvShapeSet::Segment*>(&mine);
    const auto* other = dynamic_cast<const dvShapeSet::Segment*>(&theirs);
    return redraw != nullptr && line != nullptr && other != nullptr && SameStraightLine(*line, *other, offset, *redraw);
}

bool SameShapesWithin(const dvShapeSet& mine, const dvShapeSet& theirs, const wxPoint& offset,
                      std::vector<wxRect>* redraw) {
    if (mine.GetLayers() != theirs.GetLayers()) return false;
    for (const int layer : mine.GetLayers()) {
        const dvShapeSet::ShapeList own = mine.GetLayerShapes(layer);
        const dvShapeSet::ShapeList other = theirs.GetLayerShapes(layer);
        if (own.size() != other.size()) return false;
        for (std::size_t i = 0; i < own.size(); ++i)
            if (!SameShapeWithin(*own[i], *other[i], offset, redraw)) return false;
    }
    return true;
}

}  // namespace

bool ktKeptAxesLayer::IsMovedCopyOf(const ktBackgroundLayer& other, const wxPoint& offset, const wxRect& /*area*/,
                                    std::vector<wxRect>* redraw) const {
    const auto* axes = dynamic_cast<const ktKeptAxesLayer*>(&other);
    if (axes == nullptr || zoom_ != axes->zoom_ || axes_.size() != axes->axes_.size()) return false;
    for (std::size_t i = 0; i < axes_.size(); ++i) {
        const Axis& mine = axes_[i];
        const Axis& theirs = axes->axes_[i];
        if (!IsSameItem(mine.item, theirs.item) || mine.style != theirs.style ||
            !SameShapesWithin(mine.shapes, theirs.shapes, offset, redraw))
            return false;
    }
    return true;
}

}  // namespace qb

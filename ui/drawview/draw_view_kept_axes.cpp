// ktDrawView: the axes kept in the screen's background picture. At a high zoom the axes'
// pens and numbers grow with the zoom; stroked at every paint they cost more than the rest
// of the figure. While nothing marks them (no selection, no highlight), drawing them right
// after the grid and the page boundary gives the same pixels as drawing them in their
// place among the items wherever nothing drawn before them in the drawing order comes
// near them, so they go into the picture with the grid and are copied with it. Where
// such an item does come near in a few small places, the background without the axes is
// put back there and the axes are drawn there in their place among the items. Where
// items before them meet them more widely, the axes are kept in a clear picture of their
// own instead, laid over the items at their turn in the drawing order.

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/region.h>

#include "doc/items/line_items.h"
#include "doc/model/doc.h"
#include "doc/model/item_set.h"
#include "ui/draw/background_picture.h"
#include "ui/draw/dv_dc.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/figure_visitors.h"
#include "ui/drawview/item_shape_cache.h"
#include "ui/drawview/kept_axes_layer.h"

namespace qb {

namespace {

// How far the highlight drawn around a marked item may reach beyond its shapes (as much
// as the draw pass allows for).
constexpr int kHighlightRoom = 64;
// Mending costs drawing the axes once more for every piece: with more pieces than this,
// or more than this share of the view to mend, the axes are drawn in their place instead.
constexpr std::size_t kMostPiecesToMend = 6;
constexpr double kMostShareToMend = 0.1;

int Room(const dvShapeSet::Shape& shape) { return ktKeptAxesLayer::ReachBeyond(shape); }

wxRect Grown(const wxRect& r, int by) { return wxRect(r).Inflate(by, by); }

// The part of the area that a segment's pixels may reach: around the piece of the
// segment that passes through the area widened by the pen.
wxRect SegmentReachWithin(const dvShapeSet::Segment& segment, int room, const wxRect& area) {
    const int widen = segment.GetWidth() + room;
    const wxRect box = Grown(area, widen);
    const wxPoint a = segment.GetStart();
    const wxPoint b = segment.GetEnd();
    // The piece within the box, by the segment's parameter from a (0) to b (1).
    double from = 0.0;
    double to = 1.0;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double edges[4][2] = {{-dx, static_cast<double>(a.x - box.GetLeft())},
                                {dx, static_cast<double>(box.GetRight() - a.x)},
                                {-dy, static_cast<double>(a.y - box.GetTop())},
                                {dy, static_cast<double>(box.GetBottom() - a.y)}};
    for (const auto& [p, q] : edges) {
        if (p == 0.0) {
            if (q < 0.0) return wxRect();
            continue;
        }
        const double r = q / p;
        if (p < 0.0) from = std::max(from, r);
        else to = std::min(to, r);
        if (from > to) return wxRect();
    }
    const double x1 = a.x + from * dx;
    const double y1 = a.y + from * dy;
    const double x2 = a.x + to * dx;
    const double y2 = a.y + to * dy;
    const int left = static_cast<int>(std::floor(std::min(x1, x2))) - widen;
    const int top = static_cast<int>(std::floor(std::min(y1, y2))) - widen;
    const int right = static_cast<int>(std::ceil(std::max(x1, x2))) + widen;
    const int bottom = static_cast<int>(std::ceil(std::max(y1, y2))) + widen;
    return wxRect(wxPoint(left, top), wxPoint(right, bottom)).Intersect(area);
}

// Where the shape's pixels may meet those drawn within the area.
wxRect ReachWithin(const dvShapeSet::Shape& shape, int extraRoom, const wxRect& area) {
    const int room = Room(shape) + extraRoom;
    if (const auto* segment = dynamic_cast<const dvShapeSet::Segment*>(&shape))
        return SegmentReachWithin(*segment, room, area);
    return Grown(shape.GetBounds(), room).Intersect(area);
}

// Every shape of the set, whatever its layer.
std::vector<dvShapeSet::ShapePtr> AllShapes(const dvShapeSet& shapes) {
    std::vector<dvShapeSet::ShapePtr> all;
    for (const int layer : shapes.GetLayers()) {
        const dvShapeSet::ShapeList list = shapes.GetLayerShapes(layer);
        all.insert(all.end(), list.begin(), list.end());
    }
    return all;
}

// Around everything the shapes' pixels may reach.
wxRect ReachOf(const std::vector<dvShapeSet::ShapePtr>& shapes, int extraRoom) {
    wxRect reach;
    for (const dvShapeSet::ShapePtr& shape : shapes) {
        const wxRect grown = Grown(shape->GetBounds(), Room(*shape) + extraRoom);
        reach = reach.IsEmpty() ? grown : reach.Union(grown);
    }
    return reach;
}

// An item drawn before an axis: what it drew, and whether a highlight goes around it.
struct Beneath {
    const dvShapeSet* shapes;
    bool marked;
};

// The rectangles, those that overlap joined into the rectangle around them until none do.
std::vector<wxRect> Disjoint(std::vector<wxRect> rects) {
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < rects.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < rects.size() && !joined; ++j) {
                if (!rects[i].Intersects(rects[j])) continue;
                rects[i] = rects[i].Union(rects[j]);
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                joined = true;
            }
        }
    }
    return rects;
}

double Area(const wxRect& r) { return static_cast<double>(r.width) * r.height; }

// Where, within the view, what the items beneath drew and what the axes draw may touch
// the same pixels, as rectangles that do not overlap. None as soon as one place grows
// past the share of the view: the rectangle that ends up around it is larger still, so
// mending would not be worth it, and at a high zoom most items meet the axes' wide pens.
std::optional<std::vector<wxRect>> PlacesToMend(const std::vector<ktKeptAxesLayer::Axis>& axes,
                                                const std::vector<Beneath>& beneath, const wxRect& view,
                                                double mostShare) {
    const double most = mostShare * Area(view);
    std::vector<wxRect> mend;
    for (const ktKeptAxesLayer::Axis& axis : axes) {
        const std::vector<dvShapeSet::ShapePtr> axisShapes = AllShapes(axis.shapes);
        const wxRect axisReach = ReachOf(axisShapes, 0);
        for (const Beneath& below : beneath) {
            const int extra = below.marked ? kHighlightRoom : 0;
            const std::vector<dvShapeSet::ShapePtr> theirs = AllShapes(*below.shapes);
            if (!ReachOf(theirs, extra).Intersects(axisReach)) continue;
            // One rectangle around where the item meets the axis: the pieces stay few.
            wxRect meets;
            for (const dvShapeSet::ShapePtr& mine : axisShapes) {
                const wxRect area = Grown(mine->GetBounds(), Room(*mine));
                for (const dvShapeSet::ShapePtr& shape : theirs) {
                    const wxRect meet = ReachWithin(*shape, extra, area).Intersect(view);
                    if (meet.IsEmpty()) continue;
                    meets = meets.IsEmpty() ? meet : meets.Union(meet);
                    if (Area(meets) > most) return std::nullopt;
                }
            }
            if (!meets.IsEmpty()) mend.push_back(meets);
        }
    }
    return Disjoint(std::move(mend));
}

// The pieces, or none when there are too many or they cover too much of the view to be
// worth mending.
std::optional<std::vector<wxRect>> PiecesWorthMending(std::optional<std::vector<wxRect>> places, const wxRect& view) {
    if (!places) return std::nullopt;
    std::vector<wxRect> pieces = std::move(*places);
    double area = 0.0;
    for (const wxRect& piece : pieces) area += Area(piece);
    if (pieces.size() > kMostPiecesToMend || area > kMostShareToMend * view.width * view.height) return std::nullopt;
    return pieces;
}

// Marks the drawing of the axes into the picture for its duration.
class LayerDrawing {
public:
    explicit LayerDrawing(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~LayerDrawing() { flag_ = was_; }
    LayerDrawing(const LayerDrawing&) = delete;
    LayerDrawing& operator=(const LayerDrawing&) = delete;

private:
    bool& flag_;
    bool was_;
};

}  // namespace

std::shared_ptr<const ktBackgroundLayer> ktDrawView::PlanKeptAxes(dvDC& dc) {
    ForgetKeptAxes();
    const ViewTransform* t = GetTransform();
    ktDoc* doc = GetDoc();
    if (!t || !doc || !canvas_ || doc->GetItemSet() == nullptr || !dc.IsDrawingEnabled()) return nullptr;
    // Exports, printing, the selection alone and the hide and show mode's faded items draw
    // the axes otherwise than the screen's ordinary paint.
    if (exporting_ || printing_ || ticksFrozen_ || drawSelectedOnly_ || GetModeId() == kHideShowModeId) return nullptr;

    std::vector<ktKeptAxesLayer::Axis> axes;
    // The items that come before an axis in the drawing order.
    std::vector<Beneath> beneath;
    std::vector<Beneath> seen;
    // Whether no drawn item comes between two axes: the picture of them all can then be
    // laid over the items at the first one's turn.
    bool together = true;
    for (const ktItemPtr& item : doc->GetItemSet()->DrawOrder().Items()) {
        // The record pass of this paint filed what every drawn item draws.
        const dvShapeSet* shapes = shapeCache_->FindShapes(item);
        if (shapes == nullptr) continue;
        const bool marked = item->IsSelected() || item->GetHighlightKind() != -1;
        const auto* axis = dynamic_cast<const ktLineAxis*>(item.get());
        if (axis == nullptr) {
            if (!shapes->GetBounds().IsEmpty()) seen.push_back({shapes, marked});
            continue;
        }
        // A marked axis has its highlight drawn beneath it at every paint.
        if (marked) return nullptr;
        if (!axes.empty() && !seen.empty()) together = false;
        axes.push_back({item, GetAxisDrawingStyle(*axis), *shapes});
        beneath.insert(beneath.end(), seen.begin(), seen.end());
        seen.clear();
    }
    if (axes.empty()) return nullptr;

    const wxRect view = dc.GetViewRect();
    std::optional<std::vector<wxRect>> mend = PiecesWorthMending(PlacesToMend(axes, beneath, view, kMostShareToMend), view);
    if (!mend && !together) return nullptr;
    keptAxes_.screen = &dc;
    for (const ktKeptAxesLayer::Axis& axis : axes) keptAxes_.axes.push_back(axis.item);
    auto layer = std::make_shared<ktKeptAxesLayer>(
        std::move(axes), t->GetZoom().GetValue(),
        [this, items = keptAxes_.axes](dvDC& target) { DrawKeptAxes(target, items); });
    if (mend) {
        keptAxes_.mend = std::move(*mend);
        return layer;
    }
    keptAxes_.over = std::move(layer);
    keptAxes_.overOrigin = t->WorldToDevicePoint(s_point(HBReal(0.0), HBReal(0.0)));
    return nullptr;
}

void ktDrawView::MendUnderKeptAxes(dvDC& dc, const ktBackgroundPlan& plan) const {
    if (&dc != keptAxes_.screen) return;
    for (const wxRect& place : keptAxes_.mend) plan.DrawUnderLayer(dc, place);
}

void ktDrawView::DrawKeptAxisInPlace(dvDC& dc, const ktItemWeakRef& axis) {
    if (keptAxes_.over) {
        if (keptAxes_.overLaid) return;
        keptAxes_.overLaid = true;
        ktBackgroundPlan plan;
        plan.SetLayer(keptAxes_.over);
        plan.SetWorldOrigin(keptAxes_.overOrigin);
        if (ktBackgroundPicture* picture = dc.GetBackgroundPicture()) picture->PaintOver(dc, plan);
        else plan.DrawOn(dc);
        return;
    }
    const ktItemPtr item = axis.lock();
    if (!item || keptAxes_.mend.empty()) return;
    // Drawn once, clipped to all the places: the axes cost the same whatever the clip
    // leaves of them.
    wxRegion places;
    for (const wxRect& place : keptAxes_.mend) places.Union(place);
    dc.PushClippingRegion(places);
    {
        const LayerDrawing drawing(keptAxes_.drawingLayer);
        DrawVisitor painter(this, &dc, false, false);
        item->Accept(painter, axis);
    }
    dc.PopClippingRegion();
}

bool ktDrawView::IsAxisInBackground(const dvDC* dc, const ktItemWeakRef& axis) const {
    if (dc == nullptr || dc != keptAxes_.screen || keptAxes_.drawingLayer) return false;
    for (const ktItemWeakRef& kept : keptAxes_.axes)
        if (ktKeptAxesLayer::IsSameItem(kept, axis)) return true;
    return false;
}

void ktDrawView::DrawKeptAxes(dvDC& dc, const std::vector<ktItemWeakRef>& axes) {
    const LayerDrawing drawing(keptAxes_.drawingLayer);
    DrawVisitor painter(this, &dc, false, false);
    for (const ktItemWeakRef& reference : axes)
        if (const ktItemPtr item = reference.lock()) item->Accept(painter, reference);
}

}  // namespace qb

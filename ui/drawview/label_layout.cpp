#include "ui/drawview/label_layout.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "doc/items/attached_item.h"
#include "doc/items/item_visitor.h"
#include "doc/items/label.h"
#include "doc/items/point.h"
#include "doc/items/values/point_proportional.h"
#include "doc/model/doc.h"
#include "ui/draw/dv_shape_set.h"
#include "ui/draw/view_transform.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/generators/label_clearance.h"
#include "ui/drawview/generators/label_obstacles.h"
#include "ui/drawview/item_shape_cache.h"
#include "ui/drawview/generators/label_overlaps.h"

namespace qb {

namespace {

// Puts an item's stored attachment back when a search on a copy of it ends.
class StoredBehaviorRestorer {
public:
    StoredBehaviorRestorer(ktAttachedItem& item, std::shared_ptr<ktAttachedItemBehavior> stored)
        : item_(item), stored_(std::move(stored)) {}
    ~StoredBehaviorRestorer() { item_.SetBehavior(stored_); }
    StoredBehaviorRestorer(const StoredBehaviorRestorer&) = delete;
    StoredBehaviorRestorer& operator=(const StoredBehaviorRestorer&) = delete;

private:
    ktAttachedItem& item_;
    std::shared_ptr<ktAttachedItemBehavior> stored_;
};

// A label sits at its own parent (a point's name by its point, a coordinate by its point):
// touching it is where the rule puts it, not a collision.
bool IsParentOf(const ktItemPtr& parent, const ktItemPtr& item) {
    const ktAttachedItem* attached = item->AsAttachedItem();
    if (!attached) return false;
    for (const ktItemWeakRef& reference : attached->GetParentVector())
        if (reference.lock() == parent) return true;
    return false;
}

// Whether a shape of the item's drawing other than its text runs through the box: a
// dimension line or a leader through a name (a name may stand inside a filled mark).
bool MarkRunsThrough(const dvShapeSet& shapes, const wxRect& box) {
    for (const int layer : shapes.GetLayers()) {
        const dvShapeSet::ShapeList list = shapes.GetLayerShapes(layer);
        const bool holdsText = std::any_of(list.begin(), list.end(), [](const dvShapeSet::ShapePtr& shape) {
            return dynamic_cast<const dvShapeSet::SolidRect*>(shape.get()) != nullptr;
        });
        if (holdsText) continue;
        for (const dvShapeSet::ShapePtr& shape : list)
            if (shape->IntersectsRect(box, true)) return true;
    }
    return false;
}

// The device distance between two world points.
double DeviceDistance(const ViewTransform& transform, const s_point& a, const s_point& b) {
    const s_point p = transform.WorldToDevice(a);
    const s_point q = transform.WorldToDevice(b);
    return std::hypot((p.x - q.x).GetValue(), (p.y - q.y).GetValue());
}

}  // namespace

// --- ShownScope -----------------------------------------------------------------------

ktLabelLayout::ShownScope::ShownScope(const ktLabelLayout& layout, ktItem& item) {
    if (layout.shown_.empty()) return;
    std::shared_ptr<ktAttachedItemBehavior> shown = layout.FindShown(item);
    ktAttachedItem* attached = item.AsAttachedItem();
    if (!shown || !attached) return;
    item_ = attached;
    stored_ = attached->GetBehavior();
    attached->SetBehavior(std::move(shown));
}

ktLabelLayout::ShownScope::~ShownScope() {
    if (item_) item_->SetBehavior(stored_);
}

// --- Queries ---------------------------------------------------------------------------

std::shared_ptr<ktAttachedItemBehavior> ktLabelLayout::FindShown(const ktItem& item) const {
    const auto found = shown_.find(&item);
    if (found == shown_.end()) return nullptr;
    // An entry of a gone item whose address a new item took is not the new item's.
    const ktItemPtr live = found->second.item.lock();
    return live.get() == &item ? found->second.behavior : nullptr;
}

bool ktLabelLayout::IsPlacedByHand(const ktItem& item) const {
    const auto found = placedByHand_.find(&item);
    return found != placedByHand_.end() && found->second.lock().get() == &item;
}

void ktLabelLayout::ForgetGoneItems() {
    for (auto at = shown_.begin(); at != shown_.end();)
        at = at->second.item.expired() ? shown_.erase(at) : std::next(at);
    for (auto at = placedByHand_.begin(); at != placedByHand_.end();)
        at = at->second.expired() ? placedByHand_.erase(at) : std::next(at);
}

void ktLabelLayout::VisitShown(ktItemVisitor& visitor) {
    for (const auto& [address, entry] : shown_) {
        const ktItemPtr item = entry.item.lock();
        if (!item) continue;
        const ShownScope shown(*this, *item);
        item->Accept(visitor, entry.item);
    }
}

// --- Dragging --------------------------------------------------------------------------

void ktLabelLayout::TakeOverSelected(ktDoc& document) {
    for (const ktItemWeakRef& reference : document.GetSelectedItems()) {
        const ktItemPtr item = reference.lock();
        ktAttachedItem* attached = item ? item->AsAttachedItem() : nullptr;
        if (!attached) continue;
        if (std::shared_ptr<ktAttachedItemBehavior> shown = FindShown(*item)) attached->SetBehavior(std::move(shown));
        shown_.erase(item.get());
        placedByHand_[item.get()] = reference;
    }
}

// --- Arranging -------------------------------------------------------------------------

std::vector<ktLabelLayout::Box> ktLabelLayout::CollectBoxes(const ktDrawView& view) const {
    std::vector<Box> boxes;
    view.GetShapeCache().ForEach([this, &boxes](const ktItemWeakRef& reference, const dvShapeSet& shapes) {
        const ktItemPtr item = reference.lock();
        if (!item) return;
        Box box;
        box.item = reference;
        if (dynamic_cast<const ktPoint*>(item.get())) {
            box.rect = shapes.GetBounds();
        } else {
            box.rect = shapes.GetTextBounds();
            const ktAttachedItem* attached = item->AsAttachedItem();
            if (attached) box.whole = shapes.GetBounds();
            // A proportional point is a point of the figure that shows its ratio: it
            // stays on its line.
            box.movable = attached && attached->GetBehavior() && !IsPlacedByHand(*item) &&
                          !dynamic_cast<const ktPointProportional*>(item.get());
            box.name = dynamic_cast<const ktLabel*>(item.get()) != nullptr;
        }
        if (!box.rect.IsEmpty() || !box.whole.IsEmpty()) boxes.push_back(box);
    });
    return boxes;
}

std::size_t ktLabelLayout::ChooseMover(const std::vector<Box>& boxes, std::size_t first, std::size_t second) {
    const auto role = [&boxes](std::size_t i) { return ktLabelRole{boxes[i].movable, boxes[i].name, i}; };
    switch (ChooseLabelToMove(role(first), role(second))) {
        case 0: return first;
        case 1: return second;
        default: return boxes.size();
    }
}

void ktLabelLayout::RecordAgain(ktDrawView& view, Box& box) {
    const ktItemPtr item = box.item.lock();
    if (!item) return;
    // Recorded as the paint records it: at the shown place.
    const ShownScope shown(view.GetLabelLayout(), *item);
    dvShapeSet shapes;
    if (!ktLabelClearance(view).Record(box.item, shapes)) return;
    box.rect = shapes.GetTextBounds();
    box.whole = shapes.GetBounds();
    view.GetShapeCache().Remove(box.item);
    view.GetShapeCache().Store(box.item, std::move(shapes));
}

bool ktLabelLayout::ReturnFreedLabels(ktDrawView& view, std::vector<Box>& boxes) {
    const ViewTransform* transform = view.GetTransform();
    if (shown_.empty() || !transform) return false;
    std::vector<wxRect> rects;
    rects.reserve(boxes.size());
    for (const Box& box : boxes) rects.push_back(box.rect);
    bool changed = false;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const ktItemPtr item = boxes[i].item.lock();
        ktAttachedItem* attached = item ? item->AsAttachedItem() : nullptr;
        const std::shared_ptr<ktAttachedItemBehavior> shown = attached ? FindShown(*item) : nullptr;
        if (!shown || !attached->GetBehavior()) continue;
        // The label's box moved back by the way from its stored place to its shown one.
        const s_point there = transform->WorldToDevice(shown->ComputePosition(*attached, false));
        const s_point stored = transform->WorldToDevice(attached->GetBehavior()->ComputePosition(*attached, false));
        wxRect back = boxes[i].rect;
        back.Offset(static_cast<int>(std::lround((stored.x - there.x).GetValue())),
                    static_cast<int>(std::lround((stored.y - there.y).GetValue())));
        if (MeetsAnyBox(back, rects, i)) continue;
        shown_.erase(item.get());
        RecordAgain(view, boxes[i]);
        rects[i] = boxes[i].rect;
        changed = true;
    }
    return changed;
}

bool ktLabelLayout::PlaceLabel(ktDrawView& view, Box& box) {
    const ktItemPtr item = box.item.lock();
    ktAttachedItem* attached = item ? item->AsAttachedItem() : nullptr;
    ktCanvas* canvas = view.GetCanvas();
    const ViewTransform* transform = view.GetTransform();
    if (!attached || !attached->GetBehavior() || !canvas || !transform) return false;
    const std::shared_ptr<ktAttachedItemBehavior> previous = FindShown(*item);
    std::shared_ptr<ktAttachedItemBehavior> best;
    {
        // The search moves a copy of the stored attachment; the document keeps its own.
        const StoredBehaviorRestorer restorer(*attached, attached->GetBehavior());
        attached->SetBehavior(attached->GetBehavior()->Clone());
        const ktLabelClearance clearance(view);
        ktLabelObstacles obstacles(wxRect(wxPoint(0, 0), canvas->GetClientSize()));
        clearance.CollectObstacles(box.item, obstacles);
        dvShapeSet shapes;
        if (!clearance.Record(box.item, shapes)) return false;
        int cost = obstacles.Cost(shapes);
        if (cost > 0) {
            const s_point rule = attached->GetAttachedPosition(false);
            std::vector<s_point> alternatives = clearance.GetPlacesToMoveTo(box.item, shapes.GetTextBounds());
            // The nearest places first; of places equally far, the rule's order.
            std::stable_sort(alternatives.begin(), alternatives.end(), [&](const s_point& a, const s_point& b) {
                return DeviceDistance(*transform, a, rule) < DeviceDistance(*transform, b, rule);
            });
            for (const s_point& alternative : alternatives) {
                attached->MoveAttachedTo(alternative, false);
                if (!clearance.Record(box.item, shapes)) break;
                const int alternativeCost = obstacles.Cost(shapes);
                if (alternativeCost >= cost) continue;
                cost = alternativeCost;
                best = attached->GetBehavior()->Clone();
                if (cost == 0) break;
            }
        }
    }
    // Changed when the label now shows at another place than before the search.
    const auto placeOf = [&](const std::shared_ptr<ktAttachedItemBehavior>& behavior) {
        return behavior ? behavior->ComputePosition(*attached, false) : s_point();
    };
    const bool changed = static_cast<bool>(best) != static_cast<bool>(previous) ||
                         (best && DeviceDistance(*transform, placeOf(best), placeOf(previous)) >= 0.5);
    if (best) shown_[item.get()] = Entry{box.item, best};
    else shown_.erase(item.get());
    RecordAgain(view, box);
    return changed;
}

bool ktLabelLayout::Arrange(ktDrawView& view) {
    ForgetGoneItems();
    std::vector<Box> boxes = CollectBoxes(view);
    bool changed = ReturnFreedLabels(view, boxes);
    // Nothing has moved since the last look: the labels that could not be placed free then
    // cannot be now either, and looking again would only cost the paint its time.
    if (Signature(boxes) == signature_) return changed;
    // A label moved may meet another or run its mark through a name: a few rounds.
    for (int round = 0; round < kMostRounds; ++round) {
        bool moved = false;
        std::size_t searched = 0;
        std::set<std::size_t> movers = FindMovers(view, boxes);
        // A label shown away from its stored place looks again from there: the nearest
        // free place of the figure as it is now, not the place an earlier figure or zoom
        // left it at, so the same figure always shows the same picture (a file reopened
        // shows what was saved).
        if (round == 0)
            for (std::size_t i = 0; i < boxes.size(); ++i)
                if (const ktItemPtr item = boxes[i].item.lock(); item && boxes[i].movable && FindShown(*item))
                    movers.insert(i);
        for (const std::size_t mover : movers) {
            // A search records the label at each of its places: a paint takes on a
            // bounded number of labels.
            if (searched++ == kMostSearchesPerRound) break;
            moved = PlaceLabel(view, boxes[mover]) || moved;
        }
        changed = changed || moved;
        if (!moved) break;
        boxes = CollectBoxes(view);
    }
    signature_ = Signature(boxes);
    return changed;
}

std::set<std::size_t> ktLabelLayout::FindMovers(const ktDrawView& view, const std::vector<Box>& boxes) {
    std::vector<wxRect> rects;
    rects.reserve(boxes.size());
    for (const Box& box : boxes) rects.push_back(box.rect);
    std::set<std::size_t> movers;
    for (const auto& [first, second] : FindMeetingBoxes(rects)) {
        const ktItemPtr a = boxes[first].item.lock();
        const ktItemPtr b = boxes[second].item.lock();
        if (!a || !b || a == b || IsParentOf(a, b) || IsParentOf(b, a)) continue;
        const std::size_t mover = ChooseMover(boxes, first, second);
        if (mover < boxes.size()) movers.insert(mover);
    }
    // A dimension line or leader through a point's name moves the name round its point.
    for (const std::size_t name : NamesUnderMarks(view, boxes)) movers.insert(name);
    return movers;
}

std::vector<std::size_t> ktLabelLayout::NamesUnderMarks(const ktDrawView& view, const std::vector<Box>& boxes) {
    // The names, and the whole drawings of the other labels, swept for meeting boxes; the
    // few that meet are looked at shape by shape.
    std::vector<wxRect> rects;
    rects.reserve(boxes.size());
    for (const Box& box : boxes) rects.push_back(box.name ? box.rect : box.whole);
    std::vector<std::size_t> names;
    for (const auto& [first, second] : FindMeetingBoxes(rects)) {
        if (boxes[first].name == boxes[second].name) continue;
        const std::size_t name = boxes[first].name ? first : second;
        const std::size_t other = name == first ? second : first;
        if (!boxes[name].movable) continue;
        const dvShapeSet* shapes = view.GetShapeCache().FindShapes(boxes[other].item);
        if (shapes && MarkRunsThrough(*shapes, boxes[name].rect)) names.push_back(name);
    }
    return names;
}

std::size_t ktLabelLayout::Signature(const std::vector<Box>& boxes) {
    std::size_t signature = boxes.size();
    for (const Box& box : boxes) {
        for (const int value : {box.rect.x, box.rect.y, box.rect.width, box.rect.height})
            signature = signature * 1000003u ^ static_cast<std::size_t>(static_cast<unsigned>(value));
    }
    return signature;
}

}  // namespace qb

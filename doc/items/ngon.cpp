/*
 * Turns an n-gon of the engine graph into ordered vertices, sides and a count label.
 * NgonVertexObjects sorts the points by the index on their edges, NgonSideObjects joins
 * neighbours, and ktNgon::UpdateParts maps both to document items and stores them as the
 * collection's parts. Selecting the collection or showing its label segment refreshes the parts
 * first, then marks them. The label is placed by a behaviour that takes its frame from
 * GetEndPoints, which answers from stored ends if there are some and otherwise from the live
 * figure.
 */
#include "doc/items/ngon.h"

#include <wx/intl.h>

#include <cmath>
#include <cstdio>
#include <utility>

#include "doc/items/display/display_property_keys.h"
#include "doc/items/item_visitor.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/display/property_mask.h"
#include "doc/model/results/result.h"
#include "engine/expr/sym_expression.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/polygon_measures.h"
#include "engine/graph/regular_ngons.h"

namespace qb {

namespace {

// The Constrain kind: a collection is drawn as the figure's construction.
constexpr int kPolyLineCollectionDisplayKind = 3;
// Shorter directions than this give no direction of their own.
constexpr double kShortestFrameAxis = 1e-12;

// Picks the zero-based side that stands for the count, about halfway round: 6 gives 3, 5 gives 2
// and 3 gives 1. An empty, non-finite or smaller count falls back to 1.
int LabelSegmentIndexFor(const SymScalar& count) {
    if (count.IsEmpty()) return 1;
    const double value = count.Value().GetValue();
    const int n = std::isfinite(value) ? static_cast<int>(value) : 0;
    return n >= 2 ? n / 2 : 1;
}

bool IsIntegerConstant(const SymScalar& count) {
    // IsNumber is asked before the value, so an expression that merely evaluates to 6 does not
    // pass on its value alone; a plain 6.5 fails the floor test below.
    if (count.IsEmpty() || !count->IsNumber()) return false;
    const double value = count.Value().GetValue();
    return std::isfinite(value) && value == std::floor(value);
}

}  // namespace

// --- Engine parts of an n-gon ------------------------------------------------------------------

std::vector<gobject*> NgonVertexObjects(const HBGObject& ngon) {
    std::vector<gobject*> vertices;
    const auto* polygon = dynamic_cast<const SymGNgon*>(ngon.AsNgon());
    if (polygon == nullptr || polygon->incident_edges() == nullptr) return vertices;
    // One walk over the n-gon's vertex edges: the vector never grows past the highest index
    // a point really carries, whatever counters a document gave the n-gon.
    const int32_t last = polygon->last_used_index();
    for (gobject* live : polygon->incident_edges()->live()) {
        auto* e = static_cast<edge*>(live);
        if (e->type_code() != gtype::kNgonPoint) continue;
        const int32_t k = static_cast<gngon_point*>(e)->vertex_index();
        if (k < 0 || k > last) continue;
        // Slots skipped while growing stay null: indices 0, 1 and 3 give four entries with null at
        // 2. Callers must test each entry, and should two edges carry one index, the later one in
        // the walk wins.
        if (static_cast<std::size_t>(k) >= vertices.size()) vertices.resize(static_cast<std::size_t>(k) + 1, nullptr);
        vertices[static_cast<std::size_t>(k)] = e->other_end(polygon);
    }
    return vertices;
}

std::vector<gobject*> NgonSideObjects(const HBGObject& ngon) {
    std::vector<gobject*> sides;
    std::vector<gobject*> points;
    for (gobject* point : NgonVertexObjects(ngon))
        if (point != nullptr) points.push_back(point);
    // Gaps were dropped above, so points on either side of one are tried as neighbours, and a pair
    // without a segment adds nothing. The test is i + 1 < size because size - 1 would wrap round
    // on an empty list.
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        if (gobject* side = SegmentBetween(points[i], points[i + 1])) sides.push_back(side);
    // With two points the closing pair is the pair already tried, so its side would be listed
    // twice.
    if (points.size() > 2)
        if (gobject* closing = SegmentBetween(points.back(), points.front())) sides.push_back(closing);
    return sides;
}

// --- Count label placement ---------------------------------------------------------------------

std::shared_ptr<ktAttachedItemBehavior> ktPolyLineCollection::AttachmentBehavior::Clone() const {
    auto clone = std::make_shared<AttachmentBehavior>(collection_);
    clone->CopyAllFrom(*this);
    return clone;
}

bool ktPolyLineCollection::AttachmentBehavior::GetFrame(const ktAttachedItem& /*item*/,
                                                        ktAttachmentFrame& frame) const {
    const ktItemLock<ktPolyLineCollection> collection(collection_);
    if (!collection) return false;
    s_point first;
    s_point last;
    if (!collection->GetEndPoints(first, last)) return false;
    // The label hangs on the midpoint of the two ends. For ends (0, 0) and (4, 0) the origin is
    // (2, 0), the direction (1, 0) and the normal (0, -1).
    frame.origin = s_point((first.x + last.x) * HBReal(0.5), (first.y + last.y) * HBReal(0.5));
    s_vector axis = last - first;
    // Ends that (nearly) coincide have no usable direction, and normalizing would divide by a
    // length near zero, so the frame falls back to the horizontal.
    if (axis.Length().GetValue() < kShortestFrameAxis) {
        axis = s_vector(HBReal(1.0), HBReal(0.0));
    } else {
        axis.Normalize();
    }
    frame.direction = axis;
    // The quarter turn counter-clockwise, negated.
    frame.normal = s_vector(axis.y, HBReal::Negate(axis.x));
    return true;
}

// --- ktPolyLineCollection ----------------------------------------------------------------------

ktPolyLineCollection::ktPolyLineCollection(HBGObject object, HBGObject countObject, ktDoc* document,
                                           SymScalar count)
    : labelSegmentIndex_(LabelSegmentIndexFor(count)),
      document_(document),
      object_(std::move(object)),
      countObject_(std::move(countObject)),
      count_(count.IsEmpty() ? SymScalar(0) : std::move(count)) {}

int ktPolyLineCollection::GetDisplayKind() const { return kPolyLineCollectionDisplayKind; }

int ktPolyLineCollection::GetCategory() const { return ktItemCategory::kPolyLineCollection; }

void ktPolyLineCollection::DragBy(const s_vector& from, const s_vector& to, int draggedCount) {
    // A drag moves just the count label, and only when the label is selected and is the one thing
    // dragged. Clearing the collection's own flag leaves the item selected through its count.
    if (draggedCount != 1 || !IsCountSelected()) return;
    collectionSelected_ = false;
    ktAttachedItem::ApplyDrag(to - from, draggedCount);
}

void ktPolyLineCollection::OnDragEvent(int eventCode) {
    if (eventCode == kDragEndedEvent && IsCountSelected()) ktAttachedItem::OnDragEvent(eventCode);
}

bool ktPolyLineCollection::IsSelected() const {
    return IsCountSelected() || collectionSelected_ || IsPolylineSelected();
}

bool ktPolyLineCollection::HasMissingParent() const { return false; }

// A hook: here the parts change only through SetParts, while ktNgon rebuilds them from the engine.
void ktPolyLineCollection::UpdateParts() {}

void ktPolyLineCollection::SetSelected(bool selected) {
    // Must come first, so that the permanent flag reaches the items that are the parts now and not
    // those of an earlier state of the figure.
    UpdateParts();
    SetPartsPermanent(!selected);
    SelectPolyline(selected);
    SetCountSelected(selected);
    collectionSelected_ = selected;
}

bool ktPolyLineCollection::AttachEngineObject(const HBGObject& object) {
    // Only the handle changes; the parts still describe the former object until UpdateParts or
    // SetParts runs.
    object_ = object;
    return true;
}

HBGObject ktPolyLineCollection::GetEngineObject() const { return object_; }

s_vector ktPolyLineCollection::GetLabelExtent() const { return labelSize_; }

ktResult ktPolyLineCollection::ComputeSymbolicResult() const {
    return ktResult(SymExpression(GetCount()), ktResult::kStateComplete);
}

std::wstring ktPolyLineCollection::GetCountText() const {
    const SymScalar count = GetCount();
    if (count.IsEmpty()) return L"0";
    // Only a whole number is printed as an integer, so 6 reads "6"; other counts, such as n + 1,
    // keep their expression text.
    if (!IsIntegerConstant(count)) return count.ToText(15);
    char text[32];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(count.Value().GetValue()));
    // Widening char by char is enough, since the text holds only digits and perhaps a minus sign.
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

bool ktPolyLineCollection::GetLabelSegmentEnds(s_point& first, s_point& last) const {
    // The index comes from the count and the list from the items found, so the list can be too
    // short for it. The negative case is ruled out before the cast to an unsigned type.
    if (labelSegmentIndex_ < 0 || labelSegmentIndex_ >= static_cast<int>(segments_.size())) return false;
    const ktItemLock<ktLineSegment> segment(segments_[static_cast<std::size_t>(labelSegmentIndex_)]);
    if (!segment) return false;
    gobject* start = segment->GetStartPointObject();
    gobject* end = segment->GetEndPointObject();
    if (start == nullptr || end == nullptr) return false;
    first = start->as_point();
    last = end->as_point();
    return true;
}

bool ktPolyLineCollection::GetEndPoints(s_point& first, s_point& last) const {
    // Once SetStoredEndPoints has been called, the stored ends win and the live segment is not
    // asked.
    if (useStoredEndPoints_) {
        first = storedFirst_;
        last = storedLast_;
        return true;
    }
    return GetLabelSegmentEnds(first, last);
}

void ktPolyLineCollection::SetCountSelected(bool selected) {
    if (countObject_) countObject_.SetSelected(selected);
}

bool ktPolyLineCollection::IsCountSelected() const { return countObject_ && countObject_.IsSelected(); }

bool ktPolyLineCollection::AttachBehavior(const ktItemWeakRef& self) {
    if (GetBehavior()) return false;
    // The behaviour gets a weak reference to the collection that holds it; a strong one would form
    // a cycle and keep both alive. The caller passes it in, and an existing behaviour is never
    // replaced.
    SetBehavior(std::make_shared<AttachmentBehavior>(self));
    return true;
}

bool ktPolyLineCollection::IsCountSymbolic() const { return !IsIntegerConstant(GetCount()); }

HBReal ktPolyLineCollection::GetCountValue() const {
    const SymScalar count = GetCount();
    return count.IsEmpty() ? HBReal(0.0) : count.Value();
}

void ktPolyLineCollection::ShowLabelSegment(bool shown) {
    // Refreshed before the index is used, so that it picks from the current sides. A plain whole
    // count leaves the segment untouched, whether it is to be shown or hidden.
    UpdateParts();
    if (!IsCountSymbolic() || labelSegmentIndex_ < 0 || labelSegmentIndex_ >= static_cast<int>(segments_.size()))
        return;
    const ktItemPtr segment = segments_[static_cast<std::size_t>(labelSegmentIndex_)].lock();
    if (!segment) return;
    segment->SetSelected(shown);
    segment->GetDisplayProperties().SetVisible(shown);
}

void ktPolyLineCollection::SetPartsPermanent(bool permanent) {
    for (const auto* parts : {&points_, &segments_}) {
        for (const ktItemWeakRef& part : *parts)
            if (const ktItemPtr item = part.lock()) item->GetDisplayProperties().SetPermanent(permanent);
    }
}

bool ktPolyLineCollection::HasSamePoints(const std::vector<ktItemWeakRef>& points) const {
    if (points.size() != points_.size()) return false;
    for (const ktItemWeakRef& point : points) {
        bool found = false;
        // Order does not matter: A, B, C matches C, A, B. An expired own point is passed over, so
        // a dead reference never counts as a match.
        for (const ktItemWeakRef& own : points_) found = found || (!own.expired() && SameItem(own, point));
        if (!found) return false;
    }
    return true;
}

void ktPolyLineCollection::SetTwoPointPlacement(HBReal value) {
    // Other behaviours, or none at all, fail the cast and the value is dropped.
    if (auto* twoPoint = dynamic_cast<ktTwoPointAttachment*>(GetBehavior().get()))
        twoPoint->SetExtraClearance(value);
}

void ktPolyLineCollection::SetParts(std::vector<ktItemWeakRef> points, std::vector<ktItemWeakRef> segments) {
    // The order of the segments matters, because labelSegmentIndex_ counts into this list.
    points_ = std::move(points);
    segments_ = std::move(segments);
}

void ktPolyLineCollection::SetCountObject(const HBGObject& countObject, const SymScalar& count) {
    countObject_ = countObject;
    // An empty count replaces the handle alone; the old count and its marked segment stay.
    if (count.IsEmpty()) return;
    count_ = count;
    // As a collection made with this count would mark it, so that the figure read back
    // from its text looks as it did.
    labelSegmentIndex_ = LabelSegmentIndexFor(count);
}

bool ktPolyLineCollection::IsPolylineSelected() const { return object_ && object_.IsSelected(); }

void ktPolyLineCollection::SelectPolyline(bool selected) {
    if (object_) object_.SetSelected(selected);
}

void ktPolyLineCollection::SetStoredEndPoints(const s_point& first, const s_point& last) {
    storedFirst_ = first;
    storedLast_ = last;
    useStoredEndPoints_ = true;
}

// --- ktNgon ------------------------------------------------------------------------------------

ktNgon::ktNgon(HBGObject ngon, HBGObject countObject, ktDoc* document, SymScalar count, ktItemWeakRef centre,
               ktItemWeakRef vertex)
    : ktPolyLineCollection(std::move(ngon), std::move(countObject), document, std::move(count)),
      centre_(std::move(centre)),
      vertex_(std::move(vertex)) {}

void ktNgon::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) { visitor.VisitNgon(*this, self); }

void ktNgon::GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const {
    // The base fills both masks first; the fill flags are then joined to what it added, so its own
    // flags survive.
    ktPolyLineCollection::GetPropertyMask(added, allowed);
    added |= kFillPropertiesMask;
}

int ktNgon::GetCategory() const { return ktItemCategory::kShape; }

std::wstring ktNgon::GetKindName() const { return wxGetTranslation(L"N-gon").ToStdWstring(); }

bool ktNgon::GetEndPoints(s_point& first, s_point& last) const {
    if (GetUseStoredEndPoints()) return ktPolyLineCollection::GetEndPoints(first, last);
    const std::vector<gobject*> vertices = NgonVertexObjects(GetEngineObject());
    // The ends are index 0 and the highest index in use, so a missing first vertex means no
    // answer. For a square (0, 0), (1, 0), (1, 1), (0, 1) they are (0, 0) and (0, 1), and GetFrame
    // puts the label at (0, 0.5).
    if (vertices.size() < 2 || vertices.front() == nullptr || vertices.back() == nullptr) return false;
    first = vertices.front()->as_point();
    last = vertices.back()->as_point();
    return true;
}

void ktNgon::UpdateParts() {
    const ItemLookup* lookup = GetItemLookup();
    // Without a lookup the engine objects cannot be matched to items, so the parts stay as they
    // were.
    if (lookup == nullptr) return;
    const ktItemPtr radiusItem = vertex_.lock();
    const gobject* radiusPoint = radiusItem ? radiusItem->GetEngineObject().get() : nullptr;
    std::vector<ktItemWeakRef> points;
    for (gobject* vertex : NgonVertexObjects(GetEngineObject())) {
        // The vertex item the n-gon was given is not one of its points here, so SetPartsPermanent
        // leaves that item alone; the sides that meet there are still listed below.
        if (vertex == nullptr || vertex == radiusPoint) continue;
        const ktItemWeakRef item = lookup->FindItem(HBGObject(vertex));
        if (!item.expired()) points.push_back(item);
    }
    std::vector<ktItemWeakRef> segments;
    for (gobject* side : NgonSideObjects(GetEngineObject())) {
        const ktItemWeakRef item = lookup->FindItem(HBGObject(side));
        // A side without an item is left out, so later sides move up and the label index counts
        // only sides that have items.
        if (!item.expired()) segments.push_back(item);
    }
    SetParts(std::move(points), std::move(segments));
}

SymScalar ktNgon::GetCount() const {
    // Read from the engine n-gon, not from the count passed to the constructor; any other object
    // counts as 0.
    const auto* ngon = dynamic_cast<const SymGNgon*>(GetEngineObject().AsNgon());
    return ngon != nullptr ? ngon->exact_count() : SymScalar(0);
}

bool ktNgon::IsBetween(const HBGObject& centre, const HBGObject& vertex) const {
    if (!centre || !vertex || centre.AsPoint() == nullptr || vertex.AsPoint() == nullptr) return false;
    const ktItemLock<ktPoint> centreItem(centre_);
    const ktItemLock<ktPoint> vertexItem(vertex_);
    if (!centreItem || !vertexItem) return false;
    const HBGObject ownCentre = centreItem->GetEngineObject();
    const HBGObject ownVertex = vertexItem->GetEngineObject();
    if (ownCentre.AsPoint() == nullptr || ownVertex.AsPoint() == nullptr) return false;
    // The roles are not interchangeable: swapping centre and vertex answers false. The match is by
    // engine object, so another point at the same place does not pass.
    return ownCentre.get() == centre.get() && ownVertex.get() == vertex.get();
}

}  // namespace qb

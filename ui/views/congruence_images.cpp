/*
 * Draws the marks that show segments and lines as congruent (ticks) or parallel (arrowheads), for
 * a single annotated item or for each member of a constraint set. DrawInItsPen sets up the pen,
 * DrawSetMembers walks a set on top of it, and FindMarkAnchor gives the place and direction that
 * DrawTicks or DrawArrows work from. Sets tie their members to numbers: the k-th member is drawn
 * in layer k, and highlighting and selection read part k as member flag k - 1. Parallel sets also
 * carry a reference direction from one member to the next.
 */
#include "ui/views/congruence_images.h"

#include <list>

#include "doc/items/congruence.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/parallel.h"
#include "engine/graph/gline.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/hb_gobject.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/item_style.h"
#include "ui/views/saved_pen_brush.h"

namespace qb {

namespace {

constexpr double kParallelHeadHalfAngle = 30.0;
constexpr int kOpenArrowhead = 0;

// The member rule of the set images: a member whose flag is set is highlighted as selected,
// the others with the set's own highlight kind; false for none.
bool MemberHighlightStyle(const ktItemWeakRef& reference, int part, int* width, wxColour* colour) {
    const ktItemLock<ktMultiConstraintBase> set(reference);
    if (!set) return false;
    // Parts count from 1 and member flags from 0, so part 3 reads flag 2.
    return ktItemImage::GetPartHighlightPen(set->GetMemberFlag(part - 1), set->GetHighlightKind(), width, colour);
}

// The steps every mark image starts with: nothing without a DC to draw on or a live item of
// the class, else the item's pen of its own kind set on the DC (given back afterwards) and
// `drawMarks(item)` run.
template <class Marking, class DrawMarks>
void DrawInItsPen(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& reference, DrawMarks drawMarks) {
    if (dc == nullptr || view == nullptr || !dc->HasDC()) return;
    const ktItemLock<Marking> item(reference);
    if (!item) return;
    const ktSavedPenBrush saved(*dc);
    dc->SetPen(MakeScaledPen(item->GetDisplayProperties(), item->GetDisplayKind(), view));
    drawMarks(*item);
}

// A set's marks: `drawMember(set, member, count)` for each member in turn, with the set's number
// as the count, each member recorded in its own layer (k for the k-th) whether drawn or not.
template <class Set, class DrawMember>
void DrawSetMembers(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& reference,
                    const ktItem::ItemLookup* lookup, DrawMember drawMember) {
    // The lookup is dereferenced for every member below, so a set cannot be drawn without one.
    if (lookup == nullptr) return;
    DrawInItsPen<Set>(dc, view, reference, [&](const Set& set) {
        std::list<HBGObject> members;
        set.GetMemberObjects(members, false);
        const int count = set.GetSetNumber();
        int layer = 0;
        for (const HBGObject& object : members) {
            // The layer advances before the member is looked up or drawn, so a member that cannot
            // be drawn still uses up its number. With the second of three hidden, the third stays
            // in layer 3 and answers to flag 2. This relies on GetMemberObjects listing the
            // members in the order of their flags.
            dc->GetShapeSet().SetLayer(++layer);
            drawMember(set, lookup->FindItem(object), count);
        }
    });
}

}  // namespace

// Fails for an object that is not a segment or lacks an endpoint, and then leaves the output
// untouched. Otherwise the coordinates are averaged: (0, 0) and (4, 2) give (2, 1).
bool SegmentMidpoint(const HBGObject& object, s_point& middle) {
    const auto* segment = dynamic_cast<const gsegment*>(object.get());
    if (segment == nullptr || segment->first_endpoint() == nullptr || segment->second_endpoint() == nullptr)
        return false;
    const s_point a = segment->first_endpoint()->as_point();
    const s_point b = segment->second_endpoint()->as_point();
    middle = s_point((a.x + b.x) / HBReal(2.0), (a.y + b.y) / HBReal(2.0));
    return true;
}

// Finds where a mark sits on an item and which way the item runs; the outputs count only when the
// result is true. An item that is gone, not shown, or neither a segment, a vector nor an infinite
// line gives false, and the callers then draw no mark. The direction has no fixed length, so the
// drawing methods normalise it themselves.
bool FindMarkAnchor(const ktItemWeakRef& member, const ktItem::ItemLookup* lookup, s_point& anchor,
                    s_vector& direction) {
    const ktItemLock<ktItem> item(member);
    if (!item || lookup == nullptr || !item->IsShown(*lookup, false)) return false;
    const HBGObject object = item->GetEngineObject();
    gobject* line = GObjectAsLineLike(object);
    if (line == nullptr) return false;
    const int32_t type = line->type_code();
    if (type == gtype::kSegment || type == gtype::kVector) {
        if (!SegmentMidpoint(object, anchor)) return false;
        direction = line->as_vector();
        return true;
    }
    const auto* infinite = dynamic_cast<const gline*>(line);
    if (infinite == nullptr) return false;
    // An infinite line has no midpoint, so its reference point serves as the anchor. Its vector is
    // treated as the normal of the line, and UnitNormal turns it to run along the line; using it
    // directly would put the marks at a right angle to where they belong.
    anchor = infinite->reference_point();
    direction = line->as_vector().UnitNormal();
    return true;
}

void ktCongruenceImage::DrawTicks(dvDC& dc, const ViewTransform& view, const ktItem& item, const s_point& anchor,
                                  const s_vector& direction, int count) {
    if (count <= 0) return;
    // One character width, converted from pixels to a world length, is both the gap between ticks
    // and the reach of a tick to either side of the line. A tick is therefore two steps long.
    const HBReal step = view.PixelsToWorldLength(GetItemCharWidth(&dc, &view, &item));
    const s_vector along = direction.Unit() * step;
    // Integer division decides how many ticks come before the anchor. A count of 3 gives 1, so the
    // ticks stand at -1, 0 and 1 steps; a count of 2 gives 0, so they stand at 0 and 1; a count of
    // 4 gives -1, 0, 1 and 2.
    const int before = (count - 1) / 2;
    const s_point first = s_point(anchor - along * HBReal(static_cast<double>(before)));
    const s_vector across = direction.UnitNormal().Unit() * step;
    s_point a = s_point(first + across);
    s_point b = s_point(first - across);
    // Both ends move by the same step along the line, which keeps the ticks parallel and evenly
    // spaced.
    for (int i = 0; i < count; ++i) {
        dc.DrawSegment(view.WorldToDevice(a), view.WorldToDevice(b));
        a = s_point(a + along);
        b = s_point(b + along);
    }
}

void ktParallelImage::DrawArrows(dvDC& dc, const ViewTransform& view, const ktItem& item, const s_point& anchor,
                                 const s_vector& direction, int count) {
    if (count <= 0) return;
    // The side length in pixels is also the distance between tips. With a character width of 8 the
    // side is 16, and three heads have their tips 0, 16 and 32 pixels from the anchor, onward in
    // the direction.
    const int side = 2 * GetItemCharWidth(&dc, &view, &item);
    const s_vector step = direction.Unit() * view.PixelsToWorldLength(side);
    // Tips advance in world units, but the heads are drawn in device space, so the direction needs
    // its own conversion through the view.
    const s_vector deviceDirection = view.WorldToDeviceVector(direction).Unit();
    s_point tip = anchor;
    for (int i = 0; i < count; ++i) {
        dc.DrawArrowhead(view.WorldToDevice(tip), deviceDirection, kParallelHeadHalfAngle, side, kOpenArrowhead);
        tip = s_point(tip + step);
    }
}

// The reference is both input and output: it holds the direction the previous marks used and
// receives the one used here. If no anchor is found, both vectors keep their values, so a hidden
// member does not break the chain for the members after it.
void ktParallelImage::DrawItemArrows(dvDC& dc, const ViewTransform& view, const ktItem& marking,
                                     const ktItemWeakRef& member, int count, s_vector& reference,
                                     s_vector& memberDirection, const ktItem::ItemLookup* lookup) {
    s_point anchor;
    s_vector direction;
    if (!FindMarkAnchor(member, lookup, anchor, direction)) return;
    memberDirection = direction;
    const HBReal agreement = Dot(reference, memberDirection);
    // A negative dot product means the member runs against the reference and is turned round: with
    // reference (1, 0), the direction (-2, 1) gives -2 and becomes (2, -1). A product near zero,
    // from a perpendicular member or a zero reference, leaves the member's own direction.
    if (!IsNearlyZero(agreement) && agreement < HBReal(0.0)) memberDirection = memberDirection.Negated();
    // A direction without length must not replace the reference, or the next member would have
    // nothing to align with.
    if (!IsNearlyZero(memberDirection.Length())) reference = memberDirection;
    DrawArrows(dc, view, marking, anchor, memberDirection, count);
}

void ktCongruenceAnnotationImage::DrawWithLookup(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                                                 const ktItem::ItemLookup* lookup) const {
    DrawInItsPen<ktCongruenceAnnotation>(dc, view, item, [&](const ktCongruenceAnnotation& annotation) {
        s_point anchor;
        s_vector direction;
        // DrawInItsPen does not check the lookup; a null one is turned away here by
        // FindMarkAnchor.
        if (!FindMarkAnchor(annotation.GetMarkedItem(), lookup, anchor, direction)) return;
        // The icon first, so that a count of 0 still shows it while markup is on.
        DrawIcon(dc, &annotation, view->WorldToDevicePoint(anchor));
        DrawTicks(*dc, *view, annotation, anchor, direction,
                  annotation.GetDisplayProperties().GetTicCount(annotation.GetDisplayKind()));
    });
}

std::shared_ptr<ktItemTarget> ktCongruenceAnnotationImage::CreateTarget(const ktItemWeakRef& item, const wxRect&,
                                                                        int part) const {
    return std::make_shared<ktCongruenceAnnotationItemTarget>(item, part);
}

void ktCongruenceConstraintImage::DrawWithLookup(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                                                 const ktItem::ItemLookup* lookup) const {
    DrawSetMembers<ktCongruenceConstraint>(
        dc, view, item, lookup, [&](const ktCongruenceConstraint& set, const ktItemWeakRef& member, int count) {
            s_point anchor;
            s_vector direction;
            if (!FindMarkAnchor(member, lookup, anchor, direction)) return;
            // The count is the set's number, so all members of one set carry the same number of
            // ticks.
            DrawTicks(*dc, *view, set, anchor, direction, count);
            DrawIcon(dc, &set, view->WorldToDevicePoint(anchor));
        });
}

bool ktCongruenceConstraintImage::GetHighlightStyle(const ktItemWeakRef& item, int part, int* width,
                                                    wxColour* colour) const {
    return MemberHighlightStyle(item, part, width, colour);
}

std::shared_ptr<ktItemTarget> ktCongruenceConstraintImage::CreateTarget(const ktItemWeakRef& item, const wxRect&,
                                                                        int part) const {
    return std::make_shared<ktCongruenceConstraintItemTarget>(item, part);
}

void ktParallelAnnotationImage::DrawWithLookup(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                                               const ktItem::ItemLookup* lookup) const {
    DrawInItsPen<ktParallelAnnotation>(dc, view, item, [&](const ktParallelAnnotation& annotation) {
        // Both vectors last for this call only, so an annotation is not aligned with any other
        // marked item.
        s_vector reference;
        s_vector direction;
        DrawItemArrows(*dc, *view, annotation, annotation.GetAnnotatedItem(),
                       annotation.GetDisplayProperties().GetTicCount(annotation.GetDisplayKind()), reference,
                       direction, lookup);
    });
}

std::shared_ptr<ktItemTarget> ktParallelAnnotationImage::CreateTarget(const ktItemWeakRef& item, const wxRect&,
                                                                      int part) const {
    return std::make_shared<ktParallelAnnotationItemTarget>(item, part);
}

void ktParallelConstraintImage::DrawWithLookup(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                                               const ktItem::ItemLookup* lookup) const {
    // One reference direction carried from member to member: all heads point one way.
    s_vector reference;
    s_vector direction;
    DrawSetMembers<ktParallelConstraint>(
        dc, view, item, lookup, [&](const ktParallelConstraint& set, const ktItemWeakRef& member, int count) {
            DrawItemArrows(*dc, *view, set, member, count, reference, direction, lookup);
        });
}

bool ktParallelConstraintImage::GetHighlightStyle(const ktItemWeakRef& item, int part, int* width,
                                                  wxColour* colour) const {
    return MemberHighlightStyle(item, part, width, colour);
}

std::shared_ptr<ktItemTarget> ktParallelConstraintImage::CreateTarget(const ktItemWeakRef& item, const wxRect&,
                                                                      int part) const {
    return std::make_shared<ktParallelConstraintItemTarget>(item, part);
}

// Selection here belongs to one member, not to the whole set: the flag read is the one
// MemberHighlightStyle uses for the same part. A set that no longer exists counts as not selected.
bool ktMemberMarkTarget::IsItemSelected() const {
    const ktItemLock<ktMultiConstraintBase> set(GetItem());
    return set && set->GetMemberFlag(GetPart() - 1);
}

void ktMemberMarkTarget::SelectItem(bool select) {
    const ktItemLock<ktMultiConstraintBase> set(GetItem());
    // Only this member's flag changes, and nothing happens when the set is gone.
    if (set) set->SetMemberFlag(GetPart() - 1, select);
}

}  // namespace qb

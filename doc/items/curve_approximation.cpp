/*
 * Turns an engine approximation chain into lists of sample points and pieces, and those into the
 * item's parts. Samples are found by number: 0 up to the highest in use, and -1 for the end of an
 * open chain. The two free functions gather the engine objects, and UpdateParts looks up their
 * items; GetEndPoints relies on the same numbering. State is read from the engine chain on each
 * call, and an object that is no such chain gives an empty or false answer.
 */
#include "doc/items/curve_approximation.h"

#include <wx/intl.h>

#include <utility>

#include "doc/items/item_visitor.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/graph/curve_approximations.h"
#include "engine/graph/regular_ngons.h"

namespace qb {

namespace {

const SymGCurveApproximation* EngineChainOf(const HBGObject& object) {
    return dynamic_cast<const SymGCurveApproximation*>(object.AsCurveApproximation());
}

gobject* ChainPointNumbered(const SymGCurveApproximation& chain, int32_t number) {
    // The number belongs to the edge between chain and point, not to the point itself, so the
    // point is reached through that edge.
    gcurve_approximation_point* e = ApproximationPointEdge(chain, number);
    return e != nullptr ? e->point() : nullptr;
}

}  // namespace

// --- Engine parts of a chain -------------------------------------------------------------------

std::vector<gobject*> CurveApproximationPointObjects(const HBGObject& approximation) {
    std::vector<gobject*> points;
    const SymGCurveApproximation* chain = EngineChainOf(approximation);
    if (chain == nullptr) return points;
    // Numbered up to the highest number in use, whatever counters a document gave the
    // chain: a number above it has no point the chain still owns.
    const int32_t last = chain->last_used_index();
    // Gaps are kept as null so that the index equals the number: with 0, 1 and 3 in use, entry 2
    // is null and entry 3 is sample 3. Skipping them here would shift every later sample.
    for (int32_t k = 0; k <= last; ++k) points.push_back(ChainPointNumbered(*chain, k));
    if (!chain->closed()) points.push_back(ChainPointNumbered(*chain, -1));
    return points;
}

std::vector<gobject*> CurveApproximationSegmentObjects(const HBGObject& approximation) {
    std::vector<gobject*> segments;
    std::vector<gobject*> points;
    // Here the gaps are dropped, so a neighbour is the next sample found: when number 2 is
    // missing, a segment between samples 1 and 3 is looked for.
    for (gobject* point : CurveApproximationPointObjects(approximation))
        if (point != nullptr) points.push_back(point);
    // Written as `i + 1 < size` because `size - 1` would wrap round for an empty list. Samples 0,
    // 1, 2 and -1 give up to three pieces; a pair without a segment adds nothing.
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        if (gobject* piece = SegmentBetween(points[i], points[i + 1])) segments.push_back(piece);
    const SymGCurveApproximation* chain = EngineChainOf(approximation);
    // With only two samples the closing pair is the pair already tried in the loop, so its segment
    // would be listed twice; three or more are needed.
    if (chain != nullptr && chain->closed() && points.size() > 2)
        if (gobject* closing = SegmentBetween(points.back(), points.front())) segments.push_back(closing);
    return segments;
}

// --- ktCurveApproximation ----------------------------------------------------------------------

ktCurveApproximation::ktCurveApproximation(HBGObject approximation, HBGObject countObject, ktDoc* document,
                                           SymScalar count, ktItemWeakRef curve, HBReal startValue,
                                           HBReal endValue, ktItemWeakRef startPoint, ktItemWeakRef endPoint)
    : ktPolyLineCollection(std::move(approximation), std::move(countObject), document, std::move(count)),
      startValue_(startValue),
      endValue_(endValue),
      curve_(std::move(curve)),
      startPoint_(std::move(startPoint)),
      endPoint_(std::move(endPoint)) {}

void ktCurveApproximation::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitCurveApproximation(*this, self);
}

std::wstring ktCurveApproximation::GetKindName() const {
    return wxGetTranslation(L"Curve Approximate").ToStdWstring();
}

bool ktCurveApproximation::GetEndPoints(s_point& first, s_point& last) const {
    // Stored end points take precedence, and the engine chain is then not consulted at all.
    if (GetUseStoredEndPoints()) return ktPolyLineCollection::GetEndPoints(first, last);
    const SymGCurveApproximation* chain = EngineChainOf(GetEngineObject());
    if (chain == nullptr) return false;
    // For samples 0 to 4, an open chain gives the piece from 4 to -1 and a closed one the piece
    // from 4 to 0. Both outputs are written only after both points are found.
    gobject* p = ChainPointNumbered(*chain, chain->last_used_index());
    gobject* q = ChainPointNumbered(*chain, chain->closed() ? 0 : -1);
    if (p == nullptr || q == nullptr) return false;
    first = p->as_point();
    last = q->as_point();
    return true;
}

SymScalar ktCurveApproximation::GetCount() const {
    // The count comes from the engine, not from the one given to the constructor.
    const SymGCurveApproximation* chain = EngineChainOf(GetEngineObject());
    return chain != nullptr ? chain->exact_count() : SymScalar();
}

bool ktCurveApproximation::IsClosedShape() const {
    const SymGCurveApproximation* chain = EngineChainOf(GetEngineObject());
    return chain != nullptr && chain->closed();
}

void ktCurveApproximation::UpdateParts() {
    const ItemLookup* lookup = GetItemLookup();
    // Without a lookup the parts stay as they were; they are not emptied.
    if (lookup == nullptr) return;
    // The two end samples are the points the chain was drawn between (the user's, or made
    // for the chain where the user gave none): they belong to the figure and stay
    // deletable on their own. Telling them by number keeps a chain read from a file, which
    // knows no end points of its own, the same as the chain that was saved.
    const SymGCurveApproximation* chain = EngineChainOf(GetEngineObject());
    const gobject* first = chain != nullptr ? ChainPointNumbered(*chain, 0) : nullptr;
    const gobject* last = chain != nullptr ? ChainPointNumbered(*chain, -1) : nullptr;
    std::vector<ktItemWeakRef> points;
    for (gobject* sample : CurveApproximationPointObjects(GetEngineObject())) {
        // Null goes first, since the list keeps gaps as null. The end samples are compared as
        // engine objects, so they are left out wherever they stand in the list.
        if (sample == nullptr || sample == first || sample == last) continue;
        const ktItemWeakRef item = lookup->FindItem(HBGObject(sample));
        // A sample the document has no item for is left out, so this list may be shorter than the
        // chain and its index is not the sample number.
        if (!item.expired()) points.push_back(item);
    }
    std::vector<ktItemWeakRef> segments;
    for (gobject* piece : CurveApproximationSegmentObjects(GetEngineObject())) {
        // No null test is needed: the segment list holds only pieces that were found.
        const ktItemWeakRef item = lookup->FindItem(HBGObject(piece));
        if (!item.expired()) segments.push_back(item);
    }
    // Both lists are handed over together once complete, and are moved from, so they must not be
    // read after this.
    SetParts(std::move(points), std::move(segments));
}

void ktCurveApproximation::ReleasePoints(constraint_engine& engine, const std::vector<HBGObject>& points) const {
    const HBGObject chain = GetEngineObject();
    if (!chain) return;
    // Empty handles are passed over. Only the engine's edges are changed: the item's part lists
    // are not rebuilt here, so they follow at the next UpdateParts.
    for (const HBGObject& point : points)
        if (point) engine.DeleteEdgesBetween(chain, point, nullptr);
}

}  // namespace qb

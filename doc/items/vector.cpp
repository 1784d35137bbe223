/*
 * Supplies what a vector item adds to a segment item: its visitor callback, its kind number and
 * name, and ends that are looked up in the engine object at every call, with null when the handle
 * holds no vector.
 */
#include "doc/items/vector.h"

#include "doc/items/display/display_kinds.h"
#include "doc/items/item_visitor.h"
#include "engine/graph/gsegment.h"

#include <wx/intl.h>

namespace qb {

namespace {
// The vertex behind a handle that holds a vector (not a plain segment).
const gsegment* VectorVertexOf(const HBGObject& object) { return static_cast<const gsegment*>(object.AsVector()); }
}  // namespace

ktVector::ktVector(HBGObject vector) : ktLineSegment(std::move(vector)) {}

void ktVector::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) { visitor.VisitVector(*this, self); }

int ktVector::GetDisplayKind() const { return 32; }

std::wstring ktVector::GetKindName() const { return wxGetTranslation(L"vector").ToStdWstring(); }

gobject* ktVector::GetStartPointObject() const {
    const gsegment* vector = VectorVertexOf(GetEngineObject());
    return vector ? vector->first_endpoint() : nullptr;
}

gobject* ktVector::GetEndPointObject() const {
    const gsegment* vector = VectorVertexOf(GetEngineObject());
    return vector ? vector->second_endpoint() : nullptr;
}

bool ktVector::HasEndPointObjects(const HBGObject& p, const HBGObject& q) const {
    const gobject* start = GetStartPointObject();
    const gobject* end = GetEndPointObject();
    if (!start || !end || !p.AsPoint() || !q.AsPoint()) return false;
    // Compares object identity, not position, and accepts either direction: for a vector from A to
    // B both (A, B) and (B, A) match, while (A, C) does not.
    return (p.get() == start && q.get() == end) || (p.get() == end && q.get() == start);
}

}  // namespace qb

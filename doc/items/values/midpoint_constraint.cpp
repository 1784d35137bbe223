/*
 * Answers the item interface for a constraint that holds a single engine handle and no geometry of
 * its own. Each query about the ends, the midpoint or the parents narrows that handle to the
 * engine relation and reads its objects anew, so nothing here has to be kept in step with the
 * engine graph.
 */
#include "doc/items/values/midpoint_constraint.h"

#include <wx/intl.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/item_visitor.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/relation_vertices.h"

namespace qb {

namespace {
const grelation* AsEngineMidpoint(const HBGObject& object) {
    // The cast alone would let through a grelation of another type code, so the code is tested
    // first. The pointer is borrowed from the handle and must not outlive it.
    if (!object || object->type_code() != gtype::kMidpoint) return nullptr;
    return dynamic_cast<const grelation*>(object.get());
}
}  // namespace

void ktMidpointConstraint::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitMidpointConstraint(*this, self);
}

int ktMidpointConstraint::GetDisplayKind() const { return kConstrainDisplayKind; }

int ktMidpointConstraint::GetCategory() const { return ktItemCategory::kConstraint; }

void ktMidpointConstraint::GetParents(ktItemWeakList& parents, const ItemLookup& lookup) const {
    // Emptied first, so that a list the caller reuses does not keep earlier parents.
    parents.clear();
    parents.push_back(lookup.FindItem(GetFirstEnd()));
    parents.push_back(lookup.FindItem(GetSecondEnd()));
    parents.push_back(lookup.FindItem(GetMidpoint()));
}

std::wstring ktMidpointConstraint::GetKindName() const { return wxGetTranslation(L"midpoint").ToStdWstring(); }

int ktMidpointConstraint::GetConstraintKind() const { return ktConstraintKind::kRelation; }

HBGObject ktMidpointConstraint::GetFirstEnd() const {
    const grelation* midpoint = AsEngineMidpoint(object_);
    return midpoint != nullptr ? HBGObject(midpoint->first_object()) : HBGObject();
}

HBGObject ktMidpointConstraint::GetSecondEnd() const {
    const grelation* midpoint = AsEngineMidpoint(object_);
    return midpoint != nullptr ? HBGObject(midpoint->second_object()) : HBGObject();
}

HBGObject ktMidpointConstraint::GetMidpoint() const {
    const grelation* midpoint = AsEngineMidpoint(object_);
    return midpoint != nullptr ? HBGObject(midpoint->derived_object()) : HBGObject();
}

bool ktMidpointConstraint::Matches(const HBGObject& a, const HBGObject& b, const HBGObject& m) const {
    const grelation* midpoint = AsEngineMidpoint(object_);
    if (midpoint == nullptr || !a || !b) return false;
    if (m && m.get() != midpoint->derived_object()) return false;
    const gobject* first = midpoint->first_object();
    const gobject* second = midpoint->second_object();
    // Ends are compared as objects, not by position: for ends P and Q, both (P, Q) and (Q, P)
    // match, but another point lying on P does not.
    return (first == a.get() && second == b.get()) || (first == b.get() && second == a.get());
}

}  // namespace qb

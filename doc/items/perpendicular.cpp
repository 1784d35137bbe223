/*
 * Ties pairs of lines, or two points and a line, to the items that show them as perpendicular. A
 * constraint item answers from the engine object it holds, while an annotation has none and
 * answers through its two line items. The matching queries end in one shared test that ignores the
 * order of the pair. Engine objects are checked by type code and then cast, so an object of
 * another kind yields empty handles or false.
 */
#include "doc/items/perpendicular.h"

#include <wx/intl.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/item_visitor.h"
#include "doc/items/line_items.h"
#include "doc/model/results/result.h"
#include "engine/graph/gobject.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/relation_vertices.h"

namespace qb {

namespace {
// Compares engine objects by identity, in both orders: the pair L1, L2 matches a = L2, b = L1, but
// not a = b = L1. The null test comes first, since otherwise a missing end would equal an empty
// handle.
bool IsPerpendicularPair(const gobject* x, const gobject* y, const HBGObject& a, const HBGObject& b) {
    if (x == nullptr || y == nullptr) return false;
    return (x == a.get() && y == b.get()) || (x == b.get() && y == a.get());
}

// Gives null for an empty handle, another type code or a failed cast, so the accessors below need
// a single test before they read the bisector.
const gperpendicular_bisector* AsPerpendicularBisector(const HBGObject& object) {
    if (!object || object->type_code() != gtype::kPerpendicularBisector) return nullptr;
    return dynamic_cast<const gperpendicular_bisector*>(object.get());
}
}  // namespace

// --- ktPerpendicular ----------------------------------------------------------------------------

ktPerpendicular::ktPerpendicular(const ktItemWeakRef& first, const ktItemWeakRef& second)
    : first_(first), second_(second) {
    // The right-angle mark is drawn solid and thin whatever the kind's defaults say.
    ktDisplayProperties properties = GetDisplayProperties();
    properties.SetLineStyle(100);
    properties.SetLineWidth(1);
    // The values were changed on a local copy; this call is what stores them in the item.
    SetDisplayProperties(properties);
}

// The references are held by the item itself, so the lookup is not needed. Both are pushed even if
// an item is gone, which keeps the first line at position 0 and the second at position 1.
void ktPerpendicular::GetParents(ktItemWeakList& parents, const ItemLookup&) const {
    parents.clear();
    parents.push_back(first_);
    parents.push_back(second_);
}

std::wstring ktPerpendicular::GetKindName() const { return wxGetTranslation(L"perpendicular").ToStdWstring(); }

std::shared_ptr<ktLine> ktPerpendicular::GetFirstLine() const {
    // lock() gives null for an item that is gone, and the cast passes that null on. The returned
    // pointer shares ownership, so the line stays alive while the caller holds it.
    return std::dynamic_pointer_cast<ktLine>(first_.lock());
}

std::shared_ptr<ktLine> ktPerpendicular::GetSecondLine() const {
    return std::dynamic_pointer_cast<ktLine>(second_.lock());
}

// --- ktPerpendicularConstraint ------------------------------------------------------------------

ktPerpendicularConstraint::ktPerpendicularConstraint(const HBGObject& object, const ktItemWeakRef& first,
                                                     const ktItemWeakRef& second)
    : ktPerpendicular(first, second), object_(object) {}

void ktPerpendicularConstraint::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    // The overload chosen depends on the concrete class, so each concrete item needs its own
    // Accept; the shared base has none.
    visitor.VisitPerpendicularConstraint(*this, self);
}

int ktPerpendicularConstraint::GetDisplayKind() const { return kConstrainDisplayKind; }

int ktPerpendicularConstraint::GetCategory() const { return ktItemCategory::kConstraint; }

std::wstring ktPerpendicularConstraint::GetKindName() const {
    return wxGetTranslation(L"perpendicular constraint").ToStdWstring();
}

// Stated here and not in the shared base, because the annotation derives from that base as well
// and constrains nothing.
int ktPerpendicularConstraint::GetConstraintKind() const { return ktConstraintKind::kRelation; }

bool ktPerpendicularConstraint::IsBetween(const HBGObject& a, const HBGObject& b) const {
    // Asks the engine edge for its ends rather than the stored line items, so the answer does not
    // depend on those items still being alive.
    if (!object_ || object_->type_code() != gtype::kAngle) return false;
    const auto* angle = dynamic_cast<const edge*>(object_.get());
    return angle != nullptr && IsPerpendicularPair(angle->first(), angle->second(), a, b);
}

// --- ktPerpendicularAnnotation ------------------------------------------------------------------

ktPerpendicularAnnotation::ktPerpendicularAnnotation(const ktItemWeakRef& first, const ktItemWeakRef& second)
    : ktPerpendicular(first, second) {}

void ktPerpendicularAnnotation::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitPerpendicularAnnotation(*this, self);
}

int ktPerpendicularAnnotation::GetDisplayKind() const { return kAnnotationDisplayKind; }

int ktPerpendicularAnnotation::GetCategory() const { return ktItemCategory::kAnnotation; }

std::wstring ktPerpendicularAnnotation::GetKindName() const {
    return wxGetTranslation(L"perpendicular annotation").ToStdWstring();
}

void ktPerpendicularAnnotation::GetCurrentResult(ktResult& result) const { result = ktResult(); }

bool ktPerpendicularAnnotation::IsBetween(const HBGObject& a, const HBGObject& b) const {
    // The annotation has no engine edge to ask, so the lines are reached through the items.
    // Holding the locked pointers in locals keeps both items alive until the comparison is done.
    const ktItemPtr first = GetFirstItem().lock();
    const ktItemPtr second = GetSecondItem().lock();
    if (!first || !second) return false;
    const HBGObject x = first->GetEngineObject();
    const HBGObject y = second->GetEngineObject();
    // An item without an engine object gives a null here, which the pair test turns into false.
    return IsPerpendicularPair(x.get(), y.get(), a, b);
}

// --- ktPerpendicularBisectorConstraint ----------------------------------------------------------

void ktPerpendicularBisectorConstraint::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitPerpendicularBisectorConstraint(*this, self);
}

int ktPerpendicularBisectorConstraint::GetDisplayKind() const { return kConstrainDisplayKind; }

int ktPerpendicularBisectorConstraint::GetCategory() const { return ktItemCategory::kConstraint; }

// Makes three lookups in a fixed order, so a caller can tell the points (0 and 1) from the line
// (2) by position. If the held object is no perpendicular bisector, the lookups are made with
// empty handles.
void ktPerpendicularBisectorConstraint::GetParents(ktItemWeakList& parents, const ItemLookup& lookup) const {
    parents.clear();
    parents.push_back(lookup.FindItem(GetFirstPoint()));
    parents.push_back(lookup.FindItem(GetSecondPoint()));
    parents.push_back(lookup.FindItem(GetLine()));
}

std::wstring ktPerpendicularBisectorConstraint::GetKindName() const {
    return wxGetTranslation(L"perpendicular bisector").ToStdWstring();
}

int ktPerpendicularBisectorConstraint::GetConstraintKind() const { return ktConstraintKind::kRelation; }

HBGObject ktPerpendicularBisectorConstraint::GetFirstPoint() const {
    const auto* bisector = AsPerpendicularBisector(object_);
    return bisector != nullptr ? HBGObject(bisector->first_object()) : HBGObject();
}

HBGObject ktPerpendicularBisectorConstraint::GetSecondPoint() const {
    const auto* bisector = AsPerpendicularBisector(object_);
    return bisector != nullptr ? HBGObject(bisector->second_object()) : HBGObject();
}

HBGObject ktPerpendicularBisectorConstraint::GetLine() const {
    const auto* bisector = AsPerpendicularBisector(object_);
    // The line is the bisector's derived object, whereas the two points are its first and second
    // objects.
    return bisector != nullptr ? HBGObject(bisector->derived_object()) : HBGObject();
}

bool ktPerpendicularBisectorConstraint::IsBetween(const HBGObject& p, const HBGObject& q, const HBGObject& line) const {
    const auto* bisector = AsPerpendicularBisector(object_);
    // Both points are required; unlike the line, an empty point handle does not act as a wildcard.
    if (bisector == nullptr || !p || !q) return false;
    // An empty line skips this test. For a bisector of P and Q with line M, the arguments Q, P and
    // no line give true, while P, Q and another line N give false.
    if (line && line.get() != bisector->derived_object()) return false;
    return IsPerpendicularPair(bisector->first_object(), bisector->second_object(), p, q);
}

}  // namespace qb

/*
 * Handles sets of lines held parallel by a chain of engine angle edges, and the marks that show
 * parallelism without constraining anything. The base keeps the chain and one selection flag per
 * member; the constraint class derives its member lines from the chain each time it is asked and
 * stores no list of its own. Replacing the chain therefore changes the answers of the member
 * queries at once, and the flags are dropped with it. The marks share one tic count, which new
 * annotations copy into their own display properties.
 */
#include "doc/items/parallel.h"

#include <set>

#include <wx/intl.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_property_keys.h"
#include "doc/items/item_visitor.h"
#include "doc/model/results/result.h"
#include "engine/graph/gobject.h"
#include "engine/graph/graph_type_codes.h"

namespace qb {

// --- ktMultiConstraintBase ----------------------------------------------------------------------

ktMultiConstraintBase::ktMultiConstraintBase(const HBGObject& constraint) { constraints_.push_back(constraint); }

int ktMultiConstraintBase::GetDisplayKind() const { return kConstrainDisplayKind; }

int ktMultiConstraintBase::GetCategory() const { return ktItemCategory::kPoint; }

// Looks at the member flags alone; the engine constraints' own selection is not asked. With no
// flags stored yet the set counts as unselected.
bool ktMultiConstraintBase::IsSelected() const {
    for (const bool flag : memberFlags_)
        if (flag) return true;
    return false;
}

void ktMultiConstraintBase::SetSelected(bool selected) {
    // The bound is inclusive because a chain of n ties joins n + 1 members: two ties A-B and B-C
    // give i = 0, 1, 2, one flag each for A, B and C.
    for (std::size_t i = 0; i <= constraints_.size(); ++i) SetMemberFlag(static_cast<int>(i), selected);
}

int ktMultiConstraintBase::GetConstraintKind() const { return ktConstraintKind::kRelation; }

void ktMultiConstraintBase::SetConstraintObjects(const std::list<HBGObject>& constraints) {
    // Passing back the list from GetConstraintObjects needs no copy; the call then just clears the
    // selection.
    if (&constraints != &constraints_) constraints_ = constraints;
    // Flags are indexed by position in the chain, so old ones would point at the wrong lines.
    // Called after the assignment, this deselects the constraints of the new chain.
    ClearSelection();
}

void ktMultiConstraintBase::ClearSelection() {
    memberFlags_.clear();
    for (const HBGObject& constraint : constraints_)
        if (constraint) constraint.SetSelected(false);
}

void ktMultiConstraintBase::SetMemberFlag(int index, bool value) {
    if (index < 0) return;
    // Grows just far enough to hold the index, and the gap is filled with false: setting index 2
    // on an empty vector gives three flags.
    if (static_cast<std::size_t>(index) >= memberFlags_.size()) memberFlags_.resize(static_cast<std::size_t>(index) + 1);
    memberFlags_[static_cast<std::size_t>(index)] = value;
}

bool ktMultiConstraintBase::GetMemberFlag(int index) const {
    // Flags are created on demand, so an index beyond the stored ones is a normal case and reads
    // as false without growing the vector.
    return index >= 0 && static_cast<std::size_t>(index) < memberFlags_.size() &&
           memberFlags_[static_cast<std::size_t>(index)];
}

// --- ktParallelConstraint -----------------------------------------------------------------------

namespace {
// The edge of a parallel tie: an engine angle between two lines.
const edge* ParallelTie(const HBGObject& constraint) {
    // The type code is tested before the cast, so an edge of another kind is refused too. Callers
    // must expect null.
    if (!constraint || constraint->type_code() != gtype::kAngle) return nullptr;
    return dynamic_cast<const edge*>(constraint.get());
}
}  // namespace

void ktParallelConstraint::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitParallelConstraint(*this, self);
}

void ktParallelConstraint::GetParents(ktItemWeakList& parents, const ItemLookup& lookup) const {
    parents.clear();
    std::list<HBGObject> members;
    // False makes the member list start fresh; each distinct line then gives one parent, in chain
    // order.
    GetMemberObjects(members, false);
    for (const HBGObject& member : members) parents.push_back(lookup.FindItem(member));
}

std::wstring ktParallelConstraint::GetKindName() const { return wxGetTranslation(L"parallel").ToStdWstring(); }

bool ktParallelConstraint::ContainsObject(const HBGObject& object) const {
    for (const HBGObject& constraint : GetConstraintObjects()) {
        const edge* tie = ParallelTie(constraint);
        if (tie != nullptr && (tie->first() == object.get() || tie->second() == object.get())) return true;
    }
    return false;
}

void ktParallelConstraint::GetMemberObjects(std::list<HBGObject>& members, bool append) const {
    if (!append) members.clear();
    // Consecutive ties share a line, so it is met twice. Ties A-B and B-C offer A, B, B, C; the
    // set drops the second B and the result is A, B, C.
    std::set<const gobject*> seen;
    for (const HBGObject& constraint : GetConstraintObjects()) {
        const edge* tie = ParallelTie(constraint);
        if (tie == nullptr) continue;
        for (gobject* line : {tie->first(), tie->second()})
            if (line != nullptr && seen.insert(line).second) members.push_back(HBGObject(line));
    }
}

HBGObject ktParallelConstraint::GetFirstMemberObject() const {
    // front() on an empty list is undefined, hence the early return. Just the first tie is
    // examined: if it is not an angle edge the result is empty, even when later ties have members.
    if (GetConstraintObjects().empty()) return HBGObject();
    const edge* tie = ParallelTie(GetConstraintObjects().front());
    return tie != nullptr ? HBGObject(tie->first()) : HBGObject();
}

// --- ktParallelAnnotation -----------------------------------------------------------------------

namespace {
int& ParallelMarkTicCount() {
    // One count for the whole program, created with 1 on first use. Returning a reference lets the
    // getter, the setter and ApplyDrawingStyle work on the same variable.
    static int count = 1;
    return count;
}
}  // namespace

int ktParallelAnnotation::GetCurrentTicCount() { return ParallelMarkTicCount(); }

void ktParallelAnnotation::SetCurrentTicCount(int count) { ParallelMarkTicCount() = count; }

ktParallelAnnotation::ktParallelAnnotation(const ktItemWeakRef& item) : item_(item) {
    // Works on a copy, so the properties must be set back for the tic count to reach the item.
    // Later changes of the shared count leave this item's value alone.
    ktDisplayProperties properties = GetDisplayProperties();
    properties.SetTicCount(ParallelMarkTicCount());
    SetDisplayProperties(properties);
}

void ktParallelAnnotation::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitParallelAnnotation(*this, self);
}

void ktParallelAnnotation::ApplyDrawingStyle(const ktDisplayProperties& properties) {
    ParallelMarkTicCount() = properties.GetTicCount(kAnnotationDisplayKind);
}

int ktParallelAnnotation::GetDisplayKind() const { return kAnnotationDisplayKind; }

void ktParallelAnnotation::GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const {
    // The base fills the masks first; the changes below adjust its result and would be at risk of
    // being overwritten if made earlier.
    ktItem::GetPropertyMask(added, allowed);
    added.Set(kTicCountFlag);
    allowed.Clear(kTextColorFlag);
    allowed.Clear(kTextFontFlag);
}

int ktParallelAnnotation::GetCategory() const { return ktItemCategory::kAnnotation; }

std::wstring ktParallelAnnotation::GetKindName() const {
    return wxGetTranslation(L"parallel annotation").ToStdWstring();
}

void ktParallelAnnotation::GetCurrentResult(ktResult& result) const { result = ktResult(); }

}  // namespace qb

/*
 * Finds the segments tied together by a set of engine congruences, and gives new tic-mark
 * annotations their starting count. The constraint's queries walk the engine members, cast each to
 * a congruence and read its two segments, passing over members of another type; the parent list is
 * built on the member list. The annotation half shares one program-wide count: applying a drawing
 * style stores it, and the constructor copies it into the new mark's display properties.
 */
#include "doc/items/congruence.h"

#include <set>

#include <wx/intl.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_property_keys.h"
#include "doc/items/item_visitor.h"
#include "doc/model/results/result.h"
#include "engine/graph/congruences.h"
#include "engine/graph/gsegment.h"

namespace qb {

namespace {
// The engine congruence behind a member handle, or null.
const gcongruence* CongruenceTie(const HBGObject& member) {
    // The cast also gives null for a handle holding some other engine object, so one null test is
    // enough for the callers.
    return member ? dynamic_cast<const gcongruence*>(member.get()) : nullptr;
}
}  // namespace

void ktCongruenceConstraint::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitCongruenceConstraint(*this, self);
}

void ktCongruenceConstraint::GetParents(ktItemWeakList& parents, const ItemLookup& lookup) const {
    parents.clear();
    std::list<HBGObject> members;
    // `false` empties the list first and each segment comes once, so the parents run parallel to
    // the members: entry i belongs to segment i, even where the lookup finds no item.
    GetMemberObjects(members, false);
    for (const HBGObject& member : members) parents.push_back(lookup.FindItem(member));
}

std::wstring ktCongruenceConstraint::GetKindName() const { return wxGetTranslation(L"congruence").ToStdWstring(); }

bool ktCongruenceConstraint::ContainsObject(const HBGObject& object) const {
    for (const HBGObject& member : GetConstraintObjects()) {
        const gcongruence* tie = CongruenceTie(member);
        if (tie == nullptr) continue;
        const gobject* first = tie->first_segment();
        const gobject* second = tie->second_segment();
        // The null tests matter for an empty `object`: without them it would match a congruence
        // that lacks a segment.
        if ((first != nullptr && first == object.get()) || (second != nullptr && second == object.get())) return true;
    }
    return false;
}

void ktCongruenceConstraint::GetMemberObjects(std::list<HBGObject>& members, bool append) const {
    if (!append) members.clear();
    // Neighbouring congruences of a chain share a segment: AB=CD and CD=EF list AB, CD, EF, not CD
    // twice. The set starts empty even when appending, so segments the caller already had in the
    // list can occur again.
    std::set<const gobject*> seen;
    for (const HBGObject& member : GetConstraintObjects()) {
        const gcongruence* tie = CongruenceTie(member);
        if (tie == nullptr) continue;
        for (gobject* segment : {static_cast<gobject*>(tie->first_segment()), static_cast<gobject*>(tie->second_segment())})
            if (segment != nullptr && seen.insert(segment).second) members.push_back(HBGObject(segment));
    }
}

HBGObject ktCongruenceConstraint::GetFirstMemberObject() const {
    // `front()` on an empty list is undefined, hence this test. Only the first member is looked
    // at; when it is no congruence the answer is an empty handle, whatever follows it.
    if (GetConstraintObjects().empty()) return HBGObject();
    const gcongruence* tie = CongruenceTie(GetConstraintObjects().front());
    return tie != nullptr ? HBGObject(static_cast<gobject*>(tie->first_segment())) : HBGObject();
}

// --- ktCongruenceAnnotation ---------------------------------------------------------------------

namespace {
int& CongruenceMarkTicCount() {
    // One value for the whole program, returned by reference so that the getter, the setter and
    // the annotations all reach the same variable.
    static int count = 1;
    return count;
}
}  // namespace

int ktCongruenceAnnotation::GetCurrentTicCount() { return CongruenceMarkTicCount(); }

void ktCongruenceAnnotation::SetCurrentTicCount(int count) { CongruenceMarkTicCount() = count; }

ktCongruenceAnnotation::ktCongruenceAnnotation(const ktItemWeakRef& item) : item_(item) {
    // A local copy is changed here, so it has to be set back for the count to take effect.
    ktDisplayProperties properties = GetDisplayProperties();
    properties.SetTicCount(CongruenceMarkTicCount());
    SetDisplayProperties(properties);
}

void ktCongruenceAnnotation::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitCongruenceAnnotation(*this, self);
}

void ktCongruenceAnnotation::ApplyDrawingStyle(const ktDisplayProperties& properties) {
    // Only the shared count changes here; marks that already exist keep the count in their own
    // properties.
    CongruenceMarkTicCount() = properties.GetTicCount(GetDisplayKind());
}

int ktCongruenceAnnotation::GetDisplayKind() const { return kAnnotationDisplayKind; }

void ktCongruenceAnnotation::GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const {
    // The base masks are filled first because the lines after adjust them.
    ktItem::GetPropertyMask(added, allowed);
    added.Set(kTicCountFlag);
    allowed.Clear(kTextColorFlag);
    allowed.Clear(kTextFontFlag);
}

int ktCongruenceAnnotation::GetCategory() const { return ktItemCategory::kAnnotation; }

std::wstring ktCongruenceAnnotation::GetKindName() const {
    return wxGetTranslation(L"congruence annotation").ToStdWstring();
}

void ktCongruenceAnnotation::GetCurrentResult(ktResult& result) const { result = ktResult(); }

}  // namespace qb

// ktDoc: the branches of a circle's envelope, and what becomes of an equivalent locus that
// an add finds: it is reused and takes the add's variable and range.

#include "doc/edit/equivalence_search.h"
#include "doc/items/curves/locus.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/graph/graph_type_codes.h"

#include <wx/intl.h>

namespace qb {

namespace {
// A number or a variable as the curve parameter actions take them: their texts.
wxString LocusParameterText(const SymScalar& value) { return wxString(value.ToText(15)); }
wxString LocusBoundText(HBReal value) { return wxString(value.ToString(15)); }
}  // namespace

// An exact match on traced object, parameter and side becomes the result, and the first live one
// is kept. A circle envelope that misses is tested again with its own side in place of side_, so
// it passes only when the side was the sole difference.
void ktDoc::FindEquivalentLocusVisitor::VisitLocus(ktLocus& item, const ktItemWeakRef& self) {
    if (item.IsSameLocus(traced_, parameter_, side_)) {
        if (!HasLiveResult()) SetResult(self);
    } else if (item.GetCircleEnvelopeSide() != ktLocus::kNotCircleEnvelope &&
               item.IsSameLocus(traced_, parameter_, item.GetCircleEnvelopeSide())) {
        // Only a flag, not a result: the search still comes back empty for this side, so
        // AddLocusBranch goes on to make the missing branch.
        otherSideFound_ = true;
    }
}

ktItemWeakRef ktDoc::UpdateEquivalentLocus(const ktItemWeakRef& locus, const SymScalar& parameter, HBReal start,
                                           HBReal end) {
    // With an empty parameter the start and end are ignored too, and the locus keeps its present
    // variable and range.
    if (!parameter.IsEmpty())
        SetCurveParameters(locus, LocusParameterText(parameter), LocusBoundText(start), LocusBoundText(end), true);
    return locus;
}

ktItemWeakRef ktDoc::AddLocusBranch(const ktItemWeakRef& traced, const SymScalar& parameter, int branch,
                                    HBReal start, HBReal end, bool update) {
    if (branch == ktLocus::kNotCircleEnvelope) return {};
    const ktItemPtr tracedItem = traced.lock();
    if (!tracedItem || itemSet_ == nullptr) return {};
    const HBGObject circle = tracedItem->GetEngineObject();
    if (!circle || circle->type_code() != gtype::kCircle) return {};

    FindEquivalentLocusVisitor search(circle, parameter, branch);
    const ktItemWeakRef existing = FindAndShowEquivalent(search);
    // This returns before the step below opens, so reuse adds no "Add Locus" step.
    if (!existing.expired()) return update ? UpdateEquivalentLocus(existing, parameter, start, end) : existing;

    CommandScope step(this, wxGetTranslation(wxS("Add Locus")));
    // Declared after the step, the hold is destroyed first, so it ends while the step is still
    // open.
    UpdateLock hold(this);
    const HBGObject object = GetEngine()->AddCircleEnvelope(circle, parameter, branch, start, end);
    if (!object) return {};
    auto item = std::make_shared<ktLocus>(object, start, end);
    // VisitLocus reads this side to tell one branch from the other in later searches.
    item->SetCircleEnvelopeSide(branch);
    itemSet_->Insert(item);
    item->UpdateParametric(GetEngine());
    Modify(true);
    step.SetDiscard(false);
    return item;
}

}  // namespace qb

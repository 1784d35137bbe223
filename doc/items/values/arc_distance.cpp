/*
 * Labels and measures the length of an arc. The shared base picks the label's placement from the
 * curve under the arc and gives both kinds access to the arc through a weak reference. The
 * annotation carries only a typeset label and has no result. The measure either hands out the
 * symbolic result kept by its generator, which UpdateSymbolicResult feeds from the engine, or
 * builds a numeric result from the arc on each request.
 */
#include "doc/items/values/arc_distance.h"

#include <wx/intl.h>

#include "doc/items/arc.h"
#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_property_keys.h"
#include "doc/items/item_visitor.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_expression.h"
#include "engine/graph/curve_approximations.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/notation/layout/mui_string.h"

namespace qb {

// --- ktArcDistance ------------------------------------------------------------------------------

ktArcDistance::ktArcDistance(const ktItemWeakRef& a, const ktItemWeakRef& b, const ktItemWeakRef& arc)
    : ktDistance(a, b), arc_(arc) {
    // Without a live arc the item keeps the two end items as its parents and the default placement
    // it got from ktDistance.
    const ktItemLock<ktArc> locked(arc);
    if (!locked) return;
    const ktItemPtr curve = locked->GetCurve().lock();
    const HBGObject curveObject = curve ? curve->GetEngineObject() : HBGObject();
    if (curveObject && curveObject->type_code() == gtype::kCircle) {
        // The label of an arc of a circle hangs from the arc itself.
        ClearParents();
        // The end items are dropped first so that the arc becomes the sole parent, at index 0. For
        // other curves the arc joins them at index 2, which is why arc_ is kept separately: code
        // that needs the arc does not have to know which layout was chosen.
        SetParent(arc, 0);
        SetBehavior(std::make_shared<ktCurveAttachment>());
        return;
    }
    // Any other arc: placed by its end points, on either side of the chord.
    SetParent(arc, 2);
    SetKeepClear(false);
}

std::wstring ktArcDistance::GetKindName() const { return wxGetTranslation(L"arc measure").ToStdWstring(); }

// Gives the default point when the arc is gone or the index is neither 0 nor 1, so the caller gets
// no sign of failure.
void ktArcDistance::GetEndPoint(s_point& point, int index) const {
    point = s_point();
    const ktItemLock<ktArc> arc = LockArc();
    if (!arc) return;
    if (index == 0)
        arc->GetPoint1Position(point);
    else if (index == 1)
        arc->GetPoint2Position(point);
}

bool ktArcDistance::MeasuresArc(const HBGObject& arcObject) const {
    const ktItemPtr arc = arc_.lock();
    // An empty object is refused up front; otherwise it would match an arc that has no engine
    // object itself.
    if (!arc || !arcObject) return false;
    return arc->GetEngineObject() == arcObject;
}

// The arc may have been deleted since, so the returned lock has to be tested before use.
ktItemLock<ktArc> ktArcDistance::LockArc() const { return ktItemLock<ktArc>(arc_); }

// --- ktArcDistanceAnnotation --------------------------------------------------------------------

ktArcDistanceAnnotation::ktArcDistanceAnnotation(const ktItemWeakRef& a, const ktItemWeakRef& b,
                                                 const ktItemWeakRef& arc, const MUIRef& label)
    : ktArcDistance(a, b, arc), label_(label ? label : MUIRef(new MUIString())) {}

void ktArcDistanceAnnotation::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitArcDistanceAnnotation(*this, self);
}

int ktArcDistanceAnnotation::GetDisplayKind() const { return kAnnotationDisplayKind; }

int ktArcDistanceAnnotation::GetCategory() const { return ktItemCategory::kAnnotation; }

void ktArcDistanceAnnotation::GetCurrentResult(ktResult& result) { result = ktResult(); }

std::wstring ktArcDistanceAnnotation::GetLabelText() const {
    return label_ ? label_->ToLinearText() : std::wstring();
}

// --- ktArcDistanceMeasure -----------------------------------------------------------------------

ktArcDistanceMeasure::ktArcDistanceMeasure(const Record& record, const ktItemWeakRef& a, const ktItemWeakRef& b,
                                           const ktItemWeakRef& arc, int valueMode, const ktValuePtr& initialValue)
    : ktArcDistance(a, b, arc), ktItemSymbolicResult(record) {
    SetValueMode(valueMode);
    if (initialValue.HasExpression()) SetInitialResult(initialValue);
}

void ktArcDistanceMeasure::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitArcDistanceMeasure(*this, self);
}

int ktArcDistanceMeasure::GetDisplayKind() const { return kCalculationDisplayKind; }

int ktArcDistanceMeasure::GetCategory() const { return ktItemCategory::kMeasurement; }

bool ktArcDistanceMeasure::GetOutputName(ktResultOptions& options) const {
    // The size check reads the current value, which may join a finished evaluation.
    options = const_cast<ktArcDistanceMeasure*>(this)->CheckedOptions();
    return true;
}

bool ktArcDistanceMeasure::SetOutputName(const ktResultOptions& options) {
    GetResultGenerator().SetOptions(options);
    return true;
}

// Just pass 0 delivers something; later passes clear the result so that no old content is left in
// it.
void ktArcDistanceMeasure::GetResult(ktResult& result, int pass) {
    if (pass > 0) {
        result = ktResult();
        return;
    }
    GetCurrentResult(result);
}

// The source depends on the mode: symbolic mode reads the generator, real mode computes from the
// arc as it is now, and any other mode leaves the result empty.
void ktArcDistanceMeasure::GetCurrentResult(ktResult& result) {
    if (GetValueMode() == kSymbolicMode) {
        result = GetResultGenerator().GetResult(true);
        return;
    }
    result = ktResult();
    if (GetValueMode() != kRealMode) return;
    const ktItemLock<ktArc> arc = LockArc();
    // A missing arc gives an empty result here, although GetNumericValue would answer 0; this
    // keeps a lost arc from being shown as a length of zero.
    if (!arc || !arc->GetEngineObject()) return;
    result = ktResult(SymExpression(SymScalar(GetNumericValue())), ktResult::kStateComplete);
    // This result is built on the spot and not by the generator, so the output name and options
    // have to be copied onto it.
    result.name = GetResultGenerator().GetOutputName();
    result.options = CheckedOptions();
}

// The length comes from the engine's curve approximation. An arc whose engine object is of another
// type gives 0, the same as a missing arc.
HBReal ktArcDistanceMeasure::GetNumericValue() const {
    const ktItemLock<ktArc> arc = LockArc();
    if (!arc) return HBReal(0.0);
    const HBGObject object = arc->GetEngineObject();
    auto* approximation = dynamic_cast<gcurve_approximation*>(object.get());
    return approximation != nullptr ? approximation->step_length() : HBReal(0.0);
}

bool ktArcDistanceMeasure::NeedsSymbolicUpdate() { return NeedsSymbolicUpdateFor(GetValueMode()); }

bool ktArcDistanceMeasure::NeedsResultUpdate() { return NeedsResultUpdateFor(GetValueMode()); }

bool ktArcDistanceMeasure::UpdateSymbolicResult(constraint_engine& engine) {
    // Read before TakeSymbolicValue runs, because taking the value can change the state this
    // answer depends on.
    const bool restart = NeedsSymbolicUpdate();
    const ktItemLock<ktArc> arc = LockArc();
    const HBGObject object = arc ? arc->GetEngineObject() : HBGObject();
    // In symbolic mode an arc without an engine object gives false and leaves the stored value
    // alone, so the update remains due and can be tried again later.
    if (GetValueMode() == kSymbolicMode && NeedsResultUpdate()) {
        if (!object) return false;
        TakeSymbolicValue(ktValuePtr(SymExpression(engine.MeasureArcLength(object))), restart);
        return true;
    }
    // A numeric measure is handed the engine's number at once, with no evaluation to wait for. The
    // function still returns false afterwards: true is reported only when a symbolic value was
    // taken.
    if (GetValueMode() == kRealMode && object)
        GetResultGenerator().SetImmediateResult(
            ktValuePtr(SymExpression(SymScalar(engine.MeasureArcLengthValue(object)))));
    return false;
}

}  // namespace qb

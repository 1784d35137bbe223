/*
 * Keeps the label of a function curve's equation attached to a point of the curve. The attachment
 * stores a parameter, an offset and the last anchor; placing and moving the label both find the
 * anchor first, then add the offset or derive a new one. Only placing updates the last anchor,
 * which serves as the starting point when the curve has no point at the parameter. The measure
 * installs this attachment in its constructor.
 */
#include "doc/items/values/function_equation_measure.h"

#include "doc/items/attached_item.h"
#include "doc/items/curves/function.h"
#include "engine/graph/gobject.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

namespace {

bool IsFinitePoint(const s_point& point) { return point.x.IsFinite() && point.y.IsFinite(); }

}  // namespace

// --- ktFunctionEquationMeasureAttachment -------------------------------------------------------

std::shared_ptr<ktAttachedItemBehavior> ktFunctionEquationMeasureAttachment::Clone() const {
    auto clone = std::make_shared<ktFunctionEquationMeasureAttachment>();
    clone->SetOffset(GetOffset());
    clone->parameter_ = parameter_;
    // The last anchor is copied as well, so a clone falls back to the same place on the curve.
    clone->lastAnchor_ = lastAnchor_;
    return clone;
}

bool ktFunctionEquationMeasureAttachment::FindAnchor(const ktAttachedItem& item, s_point& anchor) const {
    const ktItemLock<ktFunction> function(item.GetParent(0));
    if (!function) return false;
    // An engine object that is no locus ends the search like a missing function does.
    gobject* curve = GObjectAsLocus(function->GetEngineObject());
    if (curve == nullptr) return false;
    SymScalar v(nullptr);
    SymScalar x(nullptr);
    SymScalar y(nullptr);
    if (function->GetCurveExpressions(v, x, y)) {
        anchor = s_point(x.SetVariableValue(v, parameter_), y.SetVariableValue(v, parameter_));
    } else {
        // Indeterminate coordinates fail the finite test below and so lead to the projection.
        anchor = s_point(HBReal(HBReal::Kind::Indeterminate), HBReal(HBReal::Kind::Indeterminate));
    }
    if (IsFinitePoint(anchor)) return true;
    // The curve has no point at the parameter (a gap of its domain, a variable that moved
    // it away): the label stays near where it last was.
    HBReal nearest(0.0);
    // Overwrites anchor with the projected point; the parameter found is dropped. parameter_
    // stays, so the label returns to its own point once the curve has one there again.
    curve->project_point(anchor, lastAnchor_, nearest);
    if (IsFinitePoint(anchor)) return true;
    anchor = function->GetPositionOrOrigin();
    return true;
}

s_point ktFunctionEquationMeasureAttachment::ComputePosition(const ktAttachedItem& item, bool /*ignoreClearance*/) {
    s_point anchor;
    if (!FindAnchor(item, anchor)) return s_point();
    // A fallback anchor is remembered too, so a later gap starts from the most recent place.
    lastAnchor_ = anchor;
    return anchor + GetOffset();
}

void ktFunctionEquationMeasureAttachment::MoveTo(const ktAttachedItem& item, const s_point& target,
                                                 bool ignoreClearance) {
    if (ignoreClearance) return;
    s_point anchor;
    if (!FindAnchor(item, anchor)) return;
    // With the anchor at (2, 3) and the target at (5, 4) the offset is (3, 1); if the anchor later
    // moves to (2, 6), the label stands at (5, 7).
    SetOffset(target - anchor);
}

void ktFunctionEquationMeasureAttachment::CopyFrom(const std::shared_ptr<ktAttachedItemBehavior>& other) {
    ktPointAttachment::CopyFrom(other);
    // Unlike Clone, this leaves lastAnchor_ alone. Another kind of attachment gives a null cast
    // and the parameter stays.
    if (const auto* same = dynamic_cast<const ktFunctionEquationMeasureAttachment*>(other.get()))
        parameter_ = same->parameter_;
}

// --- ktFunctionEquationMeasure -----------------------------------------------------------------

ktFunctionEquationMeasure::ktFunctionEquationMeasure(const Record& record, const ktItemWeakRef& curve, int form,
                                                     int valueMode, const ktValuePtr& initialValue, int lastStyle)
    : ktEquationMeasure(record, curve, form, valueMode, initialValue, lastStyle) {
    SetBehavior(std::make_shared<ktFunctionEquationMeasureAttachment>());
}

// The pointer does not own the attachment, so it must not be kept beyond a change of behavior.
ktFunctionEquationMeasureAttachment* ktFunctionEquationMeasure::GetFunctionAttachment() const {
    return dynamic_cast<ktFunctionEquationMeasureAttachment*>(GetBehavior().get());
}

}  // namespace qb

/*
 * Turns the current selection into one relation between existing items, or into a tangent line.
 * Each Generate empties the result first, checks the kinds of the selection, fetches the selected
 * references and passes them to a single add call of the document. An early return therefore
 * leaves the result empty. Proportional points have a second stage, Place, which works on the
 * finished item and sets the angle of its attachment.
 */
#include "ui/drawview/generators/tangency_generators.h"

#include <initializer_list>

#include <wx/intl.h>

#include "doc/items/angle_mode.h"
#include "doc/items/point.h"
#include "doc/items/values/point_proportional.h"
#include "doc/model/doc_frame_services.h"
#include "doc/model/selection_type.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_expression.h"
#include "engine/numeric/math_constants.h"

namespace qb {

namespace {

// The engine's name kind of parameters.
constexpr int kProportionNameKind = 9;

bool RelationSelectionHasKind(const ktSelectionType& type, std::initializer_list<int> kinds) {
    for (const int kind : kinds)
        if (type.Contains(kind)) return true;
    return false;
}

}  // namespace

// --- Tangency -----------------------------------------------------------------------------------

void ktDrawView::TangencyConstraintGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (!document || !RelationSelectionHasKind(document->GetSelectionType(), {27, 26, 14})) return;
    ktItemWeakRef first;
    ktItemWeakRef second;
    if (!document->GetTwoSelections(first, second)) return;
    // A point the action makes for a curve is not kept here.
    result = document->AddTangency(first, second, ktItemWeakRef());
}

wxString ktDrawView::TangencyConstraintGenerator::GetUndoName() const { return wxGetTranslation(wxS("Add Tangency")); }

// --- Tangent to a curve ---------------------------------------------------------------------------

void ktDrawView::TangencyGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (!document || !RelationSelectionHasKind(document->GetSelectionType(), {6, 5, 4, 21, 9, 20})) return;
    ktItemWeakRef curve;
    ktItemWeakRef point;
    // With a curve alone, point stays empty and is passed on that way to the refusal check and to
    // the add call.
    if (!document->GetSingleSelection(curve)) {
        ktItemWeakRef first;
        ktItemWeakRef second;
        if (!document->GetTwoSelections(first, second)) return;
        // The point may have been picked before the curve or after it.
        const bool pointFirst = static_cast<bool>(ktItemLock<ktPoint>(first));
        curve = pointFirst ? second : first;
        point = pointFirst ? first : second;
    }
    // The refusal is asked for before anything is added, so a refused tangent shows its message
    // and leaves the result empty.
    const wxString refusal = document->GetTangentRefusal(curve, point);
    if (!refusal.IsEmpty()) {
        document->GetFrameServices().ShowMessage(refusal, wxGetTranslation(wxS("Add Tangent to Curve")));
        return;
    }
    result = document->AddTangentToCurve(curve, point);
}

wxString ktDrawView::TangencyGenerator::GetUndoName() const { return wxGetTranslation(wxS("Add Tangent to Curve")); }

// --- Proportional points --------------------------------------------------------------------------

void ktDrawView::PointProportionalGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (!document || !RelationSelectionHasKind(document->GetSelectionType(), {20, 19})) return;
    ktItemWeakRef point;
    ktItemWeakRef other;
    if (!document->GetPointAndOtherSelection(point, other)) return;
    HBName name;
    // The value below is built around this name, so without one there is nothing to add.
    if (!document->GetEngine()->NextName(name, kProportionNameKind, true)) return;
    const ktValuePtr value(SymExpression(SymScalar(name, HBReal(0.0))), GetAngleMode());
    // The line or curve goes first and the point second, the reverse of the order in which they
    // were fetched.
    result = document->AddPointProportionality(other, point, value);
}

wxString ktDrawView::PointProportionalGenerator::GetUndoName() const {
    return wxGetTranslation(wxS("Add Point Proportionality"));
}

void ktDrawView::PointProportionalGenerator::Place(ktDrawView* view, const ktItemWeakRef& item) {
    // This override does not call the base class's placing, so an early return leaves the item
    // where it was made.
    if (view == nullptr || view->GetDoc() == nullptr) return;
    const ktItemLock<ktPointProportional> proportional(item);
    if (!proportional) return;
    // The angle set is 30 degrees. If the behaviour is of another class the cast gives null and
    // nothing is changed.
    if (auto attachment = std::dynamic_pointer_cast<ktPointProportionalAttachment>(proportional->GetBehavior()))
        attachment->SetAngle(HBReal(kPi / 6.0));
}

// --- Perpendicular lines --------------------------------------------------------------------------

void ktDrawView::PerpendicularConstraintGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (!document || !RelationSelectionHasKind(document->GetSelectionType(), {12})) return;
    ktItemWeakRef first;
    ktItemWeakRef second;
    if (!document->GetTwoSelections(first, second)) return;
    result = document->AddPerpendicularConstraint(first, second);
}

wxString ktDrawView::PerpendicularConstraintGenerator::GetUndoName() const {
    return wxGetTranslation(wxS("Add Perpendicular Constraint"));
}

}  // namespace qb

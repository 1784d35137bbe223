#include "ui/dialogs/curves/function_edit.h"

#include <wx/intl.h>

#include "doc/items/angle_mode.h"
#include "doc/items/curves/function.h"
#include "doc/items/values/equation_constraint.h"
#include "doc/model/doc.h"
#include "engine/geometry/sym_vector.h"
#include "ui/dialogs/curves/curve_range_edit.h"

namespace qb {

namespace {

// The defining equation of a function item; null for any other item or a function
// without one.
std::shared_ptr<ktFunctionEquationConstraint> DefiningEquation(ktDoc& doc, const ktItemWeakRef& item) {
    if (dynamic_cast<ktFunction*>(item.lock().get()) == nullptr) return {};
    ktItemWeakRef constraint;
    if (!doc.FindConstraintForFunction(item, constraint)) return {};
    return std::dynamic_pointer_cast<ktFunctionEquationConstraint>(constraint.lock());
}

}  // namespace

bool ktFunctionEdit::IsEditable(ktDoc& doc, const ktItemWeakRef& item) {
    // Loci and envelopes are curves of their own dialogs.
    if (ktCurveRangeEdit::KindOf(item) != ktCurveRangeEdit::Kind::kNone) return false;
    const std::shared_ptr<ktFunction> function = std::dynamic_pointer_cast<ktFunction>(item.lock());
    return function && (function->IsTransformImage() || DefiningEquation(doc, item) != nullptr);
}

bool ktFunctionEdit::GetEntry(ktDoc& doc, const ktItemWeakRef& item, bool degrees, ktFunctionEntry& entry) {
    if (!IsEditable(doc, item)) return false;
    const std::shared_ptr<ktFunction> function = std::dynamic_pointer_cast<ktFunction>(item.lock());
    ktFunctionEntry read;
    read.kind = function->GetFunctionKind();
    if (function->IsTransformImage()) {
        read.equationsFixed = true;
    } else if (!ReadFormulas(*DefiningEquation(doc, item), degrees, read)) {
        return false;
    }
    // Equal ends: a graph over the whole line.
    if (function->GetDomainStart().GetValue() != function->GetDomainEnd().GetValue()) {
        read.start = ktCurveDomainCheck::NumberText(function->GetDomainStart());
        read.end = ktCurveDomainCheck::NumberText(function->GetDomainEnd());
    }
    entry = read;
    return true;
}

bool ktFunctionEdit::ReadFormulas(const ktFunctionEquationConstraint& equation, bool degrees, ktFunctionEntry& read) {
    const SymExpression value = equation.GetValue().GetExpression(degrees ? kDegreesAngleMode : kRadiansAngleMode);
    if (read.kind == ktFunction::kParametricKind) {
        const auto* coordinates = dynamic_cast<const SymVector*>(value.Object());
        if (coordinates == nullptr) return false;
        read.first = wxString(coordinates->X().ToText(15));
        read.second = wxString(coordinates->Y().ToText(15));
    } else {
        if (!value.IsScalar()) return false;
        read.first = wxString(value.AsScalar().ToText(15));
    }
    return true;
}

ktCurveDomainCheck::Problem ktFunctionEdit::Read(const ktFunctionEntry& entry, bool degrees,
                                                  ktFunctionValues& values) {
    ktFunctionValues read;
    const ktCurveDomainCheck::Problem problem = ktCurveDomainCheck::ReadFunction(entry, degrees, read);
    if (!problem.IsNone()) return problem;
    // A new polar curve converts its radius itself; an existing one takes it in radians.
    if (degrees && entry.kind == ktFunction::kPolarKind && !entry.equationsFixed)
        read.first = read.first.ConvertDegreeTrigsToRadian();
    values = read;
    return {};
}

bool ktFunctionEdit::Apply(ktDoc& doc, const ktItemWeakRef& item, const ktFunctionValues& values) {
    const std::shared_ptr<ktFunction> function = std::dynamic_pointer_cast<ktFunction>(item.lock());
    if (!function || function->GetFunctionKind() != values.kind) return false;
    bool changed = false;
    {
        ktDoc::CommandScope step(&doc, wxGetTranslation(wxS("Set Function Definition")));
        const wxString start = ktCurveDomainCheck::NumberText(values.start);
        const wxString end = ktCurveDomainCheck::NumberText(values.end);
        if (values.equationsFixed || function->IsTransformImage()) {
            // An image keeps following its source's formulas.
            changed = doc.SetCurveParameters(item, wxString(), start, end, true);
        } else {
            // A graph or polar curve is one formula, given as the second; a parametric curve two.
            const bool parametric = values.kind == ktFunction::kParametricKind;
            changed = doc.UpdateFunctionDefinition(item, parametric ? values.first : SymScalar(),
                                                   parametric ? values.second : values.first, start, end, true);
        }
        if (changed) {
            step.SetDiscard(false);
            doc.Modify(true);
        }
    }
    // The dialog's OK leaves the figure with nothing selected, as after any finished edit.
    doc.DeselectAll();
    return changed;
}

}  // namespace qb

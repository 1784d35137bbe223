// ktDoc: the curve parameter actions. A curve drawn from a parameter runs over a range
// [start, end]; a locus also has the variable that runs over it. Three actions change one
// setting each; "Set Curve Parameters" runs them as one step and then carries the range
// into the engine, the curve's images under transforms, the variable's slider and the
// curve caches.

#include "doc/edit/curve_domain_handler.h"
#include "doc/items/curves/function.h"
#include "doc/items/curves/locus.h"
#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/graph/parametric_curves.h"

#include <wx/intl.h>

namespace qb {

void CurveDomainUpdatedNotificationHandler::Notified(const HBGObject& object) {
    if (document_ == nullptr || !object || document_->GetItemSet() == nullptr) return;
    const ktItemPtr item = document_->GetItemSet()->FindByObject(object).lock();
    auto* function = dynamic_cast<ktFunction*>(item.get());
    const auto* curve = dynamic_cast<const SymGAbstractParametricCurve*>(object.get());
    if (function == nullptr || curve == nullptr) return;
    function->SetDomain(curve->start(), curve->end());
}

bool ktDoc::SetCurveT(const ktItemWeakRef& item, const wxString& variableText, bool updateViews) {
    CommandScope step(this, wxGetTranslation(wxS("Set Curve T")));
    bool changed = false;
    const ktItemPtr curveItem = item.lock();
    auto* locus = dynamic_cast<ktLocus*>(curveItem.get());
    SymScalar current(nullptr);
    if (itemSet_ != nullptr && locus != nullptr && itemSet_->FindOwner(locus) != nullptr &&
        locus->GetLocusParameter(current) && !current.IsEmpty()) {
        SymScalar variable(nullptr);
        // The hold (whose release solves and refreshes the views) only for a change: the
        // same variable again leaves the document and its views as they are.
        if (ParseVariableName(variableText, variable) && variable.ToText(15) != current.ToText(15)) {
            UpdateLock hold(this);
            if (GetEngine()->SetLocusParameter(locus->GetEngineObject(), variable, locus->GetDomainStart(),
                                               locus->GetDomainEnd())) {
                MarkSymbolicResultsPending();
                changed = true;
            }
        }
    }
    if (updateViews) UpdateAllViews();
    if (changed) {
        Modify(true);
        step.SetDiscard(false);
    }
    return changed;
}

bool ktDoc::SetCurveDomainEnd(const ktItemWeakRef& item, const wxString& numberText, bool updateViews, bool start) {
    CommandScope step(this, wxGetTranslation(start ? wxS("Set Curve Start") : wxS("Set Curve End")));
    bool changed = false;
    const ktItemPtr curveItem = item.lock();
    if (auto* function = dynamic_cast<ktFunction*>(curveItem.get())) {
        const HBReal current = start ? function->GetDomainStart() : function->GetDomainEnd();
        // A function graph's empty end means 0; the other curves keep an empty text, which
        // does not parse and so changes nothing.
        const wxString text =
            numberText.empty() && function->GetFunctionKind() == ktFunction::kCartesianKind ? wxString(wxS("0"))
                                                                                            : numberText;
        HBReal value(0.0);
        if (ParseNumber(text, value) && value != current) {
            if (start)
                function->SetDomain(value, function->GetDomainEnd());
            else
                function->SetDomain(function->GetDomainStart(), value);
            Modify(true);
            step.SetDiscard(false);
            changed = true;
        }
    }
    if (updateViews) UpdateAllViews();
    return changed;
}

bool ktDoc::SetCurveStart(const ktItemWeakRef& item, const wxString& numberText, bool updateViews) {
    return SetCurveDomainEnd(item, numberText, updateViews, true);
}

bool ktDoc::SetCurveEnd(const ktItemWeakRef& item, const wxString& numberText, bool updateViews) {
    return SetCurveDomainEnd(item, numberText, updateViews, false);
}

bool ktDoc::SetCurveParameters(const ktItemWeakRef& item, const wxString& variableText, const wxString& startText,
                               const wxString& endText, bool updateViews) {
    CommandScope step(this, wxGetTranslation(wxS("Set Curve Parameters")));
    // All three always run; their steps nest in this one.
    const bool variableChanged = SetCurveT(item, variableText, false);
    const bool startChanged = SetCurveStart(item, startText, false);
    const bool endChanged = SetCurveEnd(item, endText, false);
    if (!variableChanged && !startChanged && !endChanged) return false;

    const ktItemPtr curveItem = item.lock();
    auto* function = dynamic_cast<ktFunction*>(curveItem.get());
    if (function != nullptr) {
        const HBReal start = function->GetDomainStart();
        const HBReal end = function->GetDomainEnd();
        // The engine curve takes the range, and so do its images under transforms, whose
        // items copy it back through the handler.
        const HBGObject object = function->GetEngineObject();
        if (auto* curve = dynamic_cast<SymGAbstractParametricCurve*>(object.get())) {
            curve->set_bounds(start, end);
            CurveDomainUpdatedNotificationHandler handler(this);
            GetEngine()->PropagateCurveBounds(object, &handler, HBGObject());
        }
        // The slider of the parameter variable spans the range, whichever way round it runs.
        ktVariable& variable = variables_.FindVariable(variableText.ToStdWstring());
        if (!variable.GetName().empty()) {
            variable.SetMinimum(start <= end ? start : end);
            variable.SetMaximum(start <= end ? end : start);
        }
        variables_.ApplyVariable(variableText.ToStdWstring());
    }
    if (updateViews) UpdateAllViews();
    RefreshCurveItems();
    step.SetDiscard(false);
    Modify(true);
    return true;
}

}  // namespace qb

/*
 * Turns formulas and ranges typed in dialogs into curves: a function with the equation that holds
 * it, a locus, or a trace. Each generator clears its result first and returns with it empty when
 * the document is null, the input does not fit or the dialog is cancelled, so callers test the
 * result for expiry. The function pair must run in order, because the equation generator reads its
 * formulas back from the curve the first one made.
 */
#include "ui/drawview/generators/curve_generators.h"

#include <wx/intl.h>

#include "doc/items/curves/function.h"
#include "doc/items/curves/polar_function.h"
#include "doc/model/doc.h"
#include "doc/model/results/value_object.h"
#include "engine/expr/sym_expression.h"
#include "engine/geometry/sym_vector.h"
#include "ui/drawview/dialog_runner.h"

namespace qb {

void ktDrawView::FunctionGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    // Cleared before the dialog opens, so that a cancelled run leaves an expired reference; the
    // function command tests it to skip the equation and not keep the undo step.
    function_.reset();
    ktFunctionValues values;
    if (document == nullptr || !ktDialogRunner::Get().RunNewFunctionDialog(parent_, *document, values)) return;
    ktDoc::FunctionDefinition definition;
    definition.kind = values.kind;
    // A graph is written in X, polar and parametric curves in T; the variable starts at 1.
    definition.variable = SymScalar(std::wstring(ktCurveDomainCheck::CurveVariableName(values.kind)), HBReal(1.0));
    definition.first = values.first;
    // Only a parametric curve has a second formula; for the other kinds the definition's second
    // stays as constructed.
    if (values.kind == ktDoc::FunctionDefinition::kParametric) definition.second = values.second;
    definition.start = values.start;
    definition.end = values.end;
    result = document->AddFunction(definition);
    function_ = result;
}

wxString ktDrawView::FunctionGenerator::GetUndoName() const { return wxGetTranslation(wxS("Add Function")); }

void ktDrawView::FunctionEquationConstraintGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    const ktItemLock<ktFunction> function(function_);
    if (document == nullptr || !function) return;
    // A curve without its engine object reads as 0 = 0, which the document refuses.
    SymScalar first{HBReal(0.0)};
    SymScalar second{HBReal(0.0)};
    function->GetXExpression(first);
    function->GetYExpression(second);
    // Must come after the Y expression is read, since it overwrites it: a polar curve is held by
    // its radius r = f(T), not by its y. The first expression then goes unused, as only the
    // parametric kind builds a pair, such as (cos T, sin T).
    if (const auto* polar = dynamic_cast<const ktPolarFunction*>(function.Get())) polar->GetRadiusExpression(second);
    const int kind = function->GetFunctionKind();
    // The curve keeps its formulas in radians, whatever unit the figure shows.
    ktValuePtr value(kind == ktFunction::kParametricKind ? SymExpression(SymVector(first, second, false))
                                                         : SymExpression(second),
                     ktValueObject::kRadianForm);
    result = document->AddFunctionEquationConstraint(function_, value, kind);
}

wxString ktDrawView::FunctionEquationConstraintGenerator::GetUndoName() const {
    return wxGetTranslation(wxS("Add Function Equation Constraint"));
}

void ktLocusGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (document == nullptr) return;
    // The command's rule lets it run for one point, line or circle only.
    const ktItemWeakRef traced = document->GetSingleSelectedItem();
    // Tested before the dialog, so the user is not asked for a range with nothing to trace.
    if (traced.expired()) return;
    ktTraceValues values;
    if (!ktDialogRunner::Get().RunNewLocusDialog(parent_, *document, values)) return;
    result = document->AddLocus(traced, values.variable, values.start, values.end,
                                ktDoc::LocusRange::kSetVariableRange);
    // A refused locus leaves nothing to solve or refresh.
    if (result.expired()) return;
    // The new locus takes its curve from the solved figure at once.
    document->SolveAndRefresh(false);
    document->UpdateLocusParametric();
}

wxString ktLocusGenerator::GetUndoName() const { return wxGetTranslation(wxS("Add Locus")); }

void ktEnvelopeGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    // Any non-empty selection will do here, unlike the locus with its single item; the items are
    // not passed on, as the document takes them from its selection.
    if (document == nullptr || document->GetSelectionCount() == 0) return;
    ktTraceValues values;
    if (!ktDialogRunner::Get().RunNewEnvelopeDialog(parent_, *document, values)) return;
    result = document->AddTraceOfSelection(values.variable, values.start, values.end, values.steps,
                                           ktDoc::LocusRange::kSetVariableRange);
}

wxString ktEnvelopeGenerator::GetUndoName() const { return wxGetTranslation(wxS("Add Trace")); }

}  // namespace qb

#include "ui/drawview/generators/curve_generators.h"

#include <wx/intl.h>

#include "doc/model/doc.h"
#include "doc/model/results/value_object.h"
#include "engine/expr/sym_expression.h"
#include "engine/geometry/sym_vector.h"
#include "ui/drawview/dialog_runner.h"

namespace qb {

void ktFunctionGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    function_.reset();
    if (document == nullptr || !ktDialogRunner::Get().RunNewFunctionDialog(parent_, *document, values_)) return;
    ktDoc::FunctionDefinition definition;
    definition.kind = values_.kind;
    // A graph is written in X, polar and parametric curves in T; the variable starts at 1.
    definition.variable = SymScalar(std::wstring(ktCurveDomainCheck::CurveVariableName(values_.kind)), HBReal(1.0));
    definition.first = values_.first;
    if (values_.kind == ktDoc::FunctionDefinition::kParametric) definition.second = values_.second;
    definition.start = values_.start;
    definition.end = values_.end;
    result = document->AddFunction(definition);
    function_ = result;
}

wxString ktFunctionGenerator::GetUndoName() const { return wxGetTranslation(wxS("Add Function")); }

void ktFunctionEquationGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (document == nullptr || function_.expired()) return;
    const SymExpression body = values_.kind == ktDoc::FunctionDefinition::kParametric
                                   ? SymExpression(SymVector(values_.first, values_.second, false))
                                   : SymExpression(values_.first);
    ktValuePtr value(body);
    result = document->AddFunctionEquationConstraint(function_, value, values_.kind);
}

wxString ktFunctionEquationGenerator::GetUndoName() const {
    return wxGetTranslation(wxS("Add Function Equation Constraint"));
}

void ktLocusGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (document == nullptr) return;
    // The command's rule lets it run for one point, line or circle only.
    const ktItemWeakRef traced = document->GetSingleSelectedItem();
    if (traced.expired()) return;
    ktTraceValues values;
    if (!ktDialogRunner::Get().RunNewLocusDialog(parent_, *document, values)) return;
    result = document->AddLocus(traced, values.variable, values.start, values.end,
                                ktDoc::LocusRange::kSetVariableRange);
    if (result.expired()) return;
    // The new locus takes its curve from the solved figure at once.
    document->SolveAndRefresh(false);
    document->UpdateLocusParametric();
}

wxString ktLocusGenerator::GetUndoName() const { return wxGetTranslation(wxS("Add Locus")); }

void ktEnvelopeGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (document == nullptr || document->GetSelectionCount() == 0) return;
    ktTraceValues values;
    if (!ktDialogRunner::Get().RunNewEnvelopeDialog(parent_, *document, values)) return;
    result = document->AddTraceOfSelection(values.variable, values.start, values.end, values.steps,
                                           ktDoc::LocusRange::kSetVariableRange);
}

wxString ktEnvelopeGenerator::GetUndoName() const { return wxGetTranslation(wxS("Add Trace")); }

}  // namespace qb

// ktDoc: "Set Function Equation Constraint Value", a new defining formula for a function
// graph, a polar curve or a parametric curve whose equation is fixed by a constraint. Like
// the other value setters, the engine's equation edge is replaced by a new one on the same
// curve, and the item moves onto it. The formula typed by the user is made to speak of the
// engine's own variables and functions first, and the curve's variable (X, or T) in it is
// bound to the very variable the old equation ran over, so that the new equation is a
// formula in the curve's variable and not in a new user variable of the same name.

#include "doc/model/results/geometry_helpers.h"
#include "doc/items/values/equation_constraint.h"
#include "doc/items/curves/function.h"
#include "doc/model/doc.h"
#include "engine/algebra/analysis_functionals.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_expression.h"
#include "engine/geometry/sym_vector.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/sym_curve_equations.h"

#include <wx/intl.h>

#include <exception>
#include <functional>

namespace qb {

namespace {
// Told about the old equation as it is deleted: the constraint item whose edge it is stays.
class FunctionEquationSilentHandler final : public HBGObjectNotificationHandler {
public:
    void Notified(const HBGObject&) override {}
};

// The engine keeps a curve's equations in its capitalised variable (X for a graph, T for a
// polar or parametric curve); a formula typed in the lower-case name means the same.
SymScalar InCurveVariable(const SymScalar& formula, int form) {
    const bool graph = form == ktFunction::kCartesianKind;
    const SymScalar own(std::wstring(graph ? L"x" : L"t"), HBReal(0.0));
    const SymScalar capital(std::wstring(graph ? L"X" : L"T"), HBReal(0.0));
    return formula->Substitute(own, capital, false);
}

// Formulas compare by their 15-digit texts, also in the normal form the engine keeps them
// in: a formula typed again as it is shown changes nothing.
bool SameFormulaText(const SymScalar& a, const SymScalar& b) {
    if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() == b.IsEmpty();
    if (a.ToText(15) == b.ToText(15)) return true;
    try {
        return a.NormalizeAndSimplify().ToText(15) == b.NormalizeAndSimplify().ToText(15);
    } catch (const std::exception&) {
        // A formula the algebra cannot bring into normal form counts as a new one.
        return false;
    }
}

// The two components of a vector or point value; false for anything else.
bool FormulaPair(const SymExpression& value, SymScalar& x, SymScalar& y) {
    return SplitPointExpression(value, x, y) && !x.IsEmpty() && !y.IsEmpty();
}

// Deletes the old equation and asks for the new one under a hold; when the engine or the
// item refuses it, the old equation is made again, which also gives the curve its old
// definition back (the engine sets a curve's definition as it adds the equation). True
// when the item took the new equation.
bool ReplaceFunctionEquation(ktDoc& document, const ktItemPtr& item, const HBGObject& old,
                             const std::function<HBGObject(bool restoring)>& make) {
    ktDoc::UpdateLock hold(&document);
    constraint_engine& engine = *document.GetEngine();
    FunctionEquationSilentHandler silent;
    engine.DeleteObject(HBGObject(old), &silent, true);
    const HBGObject replacement = make(false);
    if (replacement && document.GetItemSet()->ReplaceEngineObject(item, replacement)) {
        document.MarkSymbolicResultsPending();
        return true;
    }
    if (replacement) engine.DeleteObject(replacement, &silent, true);
    if (const HBGObject restored = make(true)) document.GetItemSet()->ReplaceEngineObject(item, restored);
    return false;
}
}  // namespace

bool ktDoc::SetFunctionEquationConstraintValue(const ktItemWeakRef& reference, const SymExpression& value, int form,
                                               bool updateViews) {
    CommandScope step(this, wxGetTranslation(wxS("Set Function Equation Constraint Value")));
    bool changed = false;
    const ktItemLock<ktFunctionEquationConstraint> item(reference);
    const ktItemPtr owner = reference.lock();
    const HBGObject old = item ? item->GetEngineObject() : HBGObject();
    const bool parametric = form == ktFunction::kParametricKind;
    const int kind = parametric ? gtype::kParametricEquations : gtype::kFunctionEquation;
    if (itemSet_ != nullptr && item && itemSet_->FindOwner(owner.get()) && old && HasEngine() &&
        old->type_code() == kind) {
        constraint_engine& engine = *GetEngine();
        if (parametric) {
            const auto* equations = dynamic_cast<const SymParametricEquations*>(old.get());
            SymScalar x;
            SymScalar y;
            if (equations != nullptr && equations->first() != nullptr && FormulaPair(value, x, y)) {
                x = InCurveVariable(x, form);
                y = InCurveVariable(y, form);
                const SymScalar oldX = equations->x_equation();
                const SymScalar oldY = equations->y_equation();
                if (!SameFormulaText(x, oldX) || !SameFormulaText(y, oldY)) {
                    engine.ConsolidateVariablesAndFunctions(x);
                    engine.ConsolidateVariablesAndFunctions(y);
                    const HBGObject curve(equations->first());
                    const SymScalar parameter = equations->parameter_variable();
                    changed = ReplaceFunctionEquation(*this, owner, old, [&](bool restoring) {
                        bool accepted = false;
                        const HBGObject made = restoring
                                                   ? engine.AddParametricEquations(curve, oldX, oldY, parameter, accepted)
                                                   : engine.AddParametricEquations(curve, x, y, parameter, accepted);
                        return accepted ? made : HBGObject();
                    });
                }
            }
        } else {
            const auto* equation = dynamic_cast<const SymFunctionEquation*>(old.get());
            SymScalar formula;
            if (equation != nullptr && equation->first() != nullptr && !value.IsEmpty() && value.IsScalar()) {
                formula = InCurveVariable(value.AsScalar(), form);
                const SymScalar oldFormula = equation->equation();
                const SymScalar variable = equation->curve_variable();
                if (!formula.IsEmpty() && !SameFormulaText(formula, oldFormula)) {
                    engine.ConsolidateVariablesAndFunctions(formula);
                    // The curve's variable in the formula is the equation's own variable.
                    if (!variable.IsEmpty()) ConsolidateVariablesWithInstance(formula, variable);
                    const HBGObject curve(equation->first());
                    changed = ReplaceFunctionEquation(*this, owner, old, [&](bool restoring) {
                        bool accepted = false;
                        const HBGObject made = engine.AddFunctionEquation(curve, variable,
                                                                          restoring ? oldFormula : formula, accepted);
                        return accepted ? made : HBGObject();
                    });
                }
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

}  // namespace qb

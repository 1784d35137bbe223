// ktDoc: adding the constraints that fix a curve by its equation (the implicit equation
// of a line, circle or conic; the defining equation of a function curve) and the midpoint
// constraint. Each runs in one constraint scope: the engine makes the constraint, the
// item is made from it, and the hold's solve at the end moves the figure to fit.

#include "doc/edit/item_add_steps.h"
#include "doc/model/results/geometry_helpers.h"
#include "doc/edit/equivalence_search.h"
#include "doc/items/values/equation_constraint.h"
#include "doc/items/curves/function.h"
#include "doc/items/values/midpoint_constraint.h"
#include "doc/model/selection_type.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_expression.h"
#include "engine/geometry/sym_vector.h"

#include <wx/intl.h>

namespace qb {

namespace {
// The first equation constraint or measure of the curve object with the equation type
// (its form), in item-set order.
class FindEquivalentEquationVisitor final : public ktEquivalenceSearchVisitor {
  public:
    FindEquivalentEquationVisitor(const HBGObject& curve, int type) : curve_(curve), type_(type) {}

    void VisitEquationConstraint(ktEquationConstraint& item, const ktItemWeakRef& self) override {
        Check(item, self);
    }
    void VisitEquationMeasure(ktEquationMeasure& item, const ktItemWeakRef& self) override { Check(item, self); }

  private:
    void Check(const ktEquation& item, const ktItemWeakRef& self) {
        if (!HasLiveResult() && curve_ && item.GetForm() == type_ && item.GetParentObject(0) == curve_)
            SetResult(self);
    }

    HBGObject curve_;
    int type_;
};

SymScalar EquationAddVariable(const wchar_t* name) { return SymScalar(std::wstring(name), HBReal(0.0)); }

// Every variable of the name replaced by a variable of the other name.
SymScalar RenamedVariable(const SymScalar& expression, const wchar_t* from, const wchar_t* to) {
    return expression->Substitute(EquationAddVariable(from), EquationAddVariable(to), false);
}

// The engine objects of the live items, in order; false when an item is gone or has none.
bool MidpointItemObjects(const std::vector<ktItemWeakRef>& items, std::vector<HBGObject>& objects) {
    objects.clear();
    for (const ktItemWeakRef& reference : items) {
        const ktItemPtr item = reference.lock();
        HBGObject object = item ? item->GetEngineObject() : HBGObject();
        if (!object) return false;
        objects.push_back(std::move(object));
    }
    return true;
}
}  // namespace

ktItemWeakRef ktDoc::AddEquationConstraint(const ktItemWeakRef& curve, int type, const ktValuePtr& value) {
    const ktItemPtr item = curve.lock();
    const HBGObject object = item ? item->GetEngineObject() : HBGObject();
    if (!object || itemSet_ == nullptr) return {};
    // One conic, one line or one circle.
    const ktSelectionType selection = FindSelectionType(curve);
    if (!selection.Contains(5) && !selection.Contains(3) && !selection.Contains(4)) return {};
    FindEquivalentEquationVisitor search(object, type);
    const ktItemWeakRef existing = FindAndShowEquivalent(search);
    if (!existing.expired()) return existing;

    ConstraintScope scope(this, wxGetTranslation(wxS("Add Equation Constraint")));
    // Only an implicit equation fixes a curve.
    if (type != ktEquation::kImplicitForm) return {};
    const SymExpression expression = value.GetExpression(ktValueObject::kRadianForm);
    if (!expression.IsScalar()) return {};
    const SymScalar equation = expression.AsScalar();
    constraint_engine* engine = GetEngine();
    bool accepted = false;
    HBGObject constraint;
    switch (GetItemCurveKind(curve)) {
        case ktCurveKind::kCircle:
            constraint = engine->AddCircleEquation(object, equation, accepted);
            break;
        case ktCurveKind::kLineLike:
            constraint = engine->AddLineEquation(object, equation, accepted, false);
            break;
        case ktCurveKind::kCentralConic:
            constraint = engine->AddEllipseEquation(object, equation, accepted);
            break;
        default:
            return {};
    }
    if (!constraint || !accepted) return {};
    auto made = std::make_shared<ktEquationConstraint>(constraint, curve, ktEquation::kImplicitForm);
    return EnterScopedItem(*this, scope, made);
}

ktItemWeakRef ktDoc::AddFunctionEquationConstraint(const ktItemWeakRef& function, ktValuePtr& value, int type) {
    const ktItemLock<ktFunction> curve(function);
    const HBGObject object = curve ? curve->GetEngineObject() : HBGObject();
    if (!object || GObjectAsLocus(object) == nullptr || itemSet_ == nullptr) return {};

    // From here on a refusal closes the step without an entry (its hold still solves).
    ConstraintScope scope(this, wxGetTranslation(wxS("Add Function Equation Constraint")));
    SymScalar parameter;
    curve->GetParameter(parameter);
    const SymExpression body = value.GetExpression(ktValueObject::kRadianForm);
    constraint_engine* engine = GetEngine();
    bool accepted = false;
    HBGObject constraint;
    if (type == ktFunction::kCartesianKind || type == ktFunction::kPolarKind) {
        if (!body.IsScalar()) return {};
        const SymScalar scalar = body.AsScalar();
        constraint = engine->AddFunctionEquation(object, parameter, scalar, accepted);
        // The item shows the equation in the capitalised curve variable, as the engine
        // keeps it.
        const bool cartesian = type == ktFunction::kCartesianKind;
        value = ktValuePtr(SymExpression(RenamedVariable(scalar, cartesian ? L"x" : L"t", cartesian ? L"X" : L"T")));
    } else if (type == ktFunction::kParametricKind) {
        SymScalar x;
        SymScalar y;
        if (!SplitPointExpression(body, x, y)) return {};
        constraint = engine->AddParametricEquations(object, x, y, parameter, accepted);
        value = ktValuePtr(
            SymExpression(SymVector(RenamedVariable(x, L"t", L"T"), RenamedVariable(y, L"t", L"T"), false)));
    } else {
        return {};
    }
    if (!constraint || !accepted) return {};

    std::shared_ptr<ktFunctionEquationConstraint> made;
    if (type == ktFunction::kCartesianKind)
        made = std::make_shared<ktCartesianFunctionEquationConstraint>(constraint, function, value,
                                                                       ktEquation::kImplicitForm);
    else if (type == ktFunction::kPolarKind)
        made = std::make_shared<ktPolarFunctionEquationConstraint>(constraint, function, value,
                                                                   ktEquation::kImplicitForm);
    else
        made = std::make_shared<ktParametricFunctionEquationConstraint>(constraint, function, value,
                                                                        ktEquation::kParametricForm);
    return EnterScopedItem(*this, scope, made);
}

ktItemWeakRef ktDoc::AddMidpointConstraint(const ktItemWeakRef& first, const ktItemWeakRef& second,
                                           const ktItemWeakRef& midpoint) {
    std::vector<HBGObject> objects;
    if (!MidpointItemObjects({first, second, midpoint}, objects)) return {};
    FindEquivalentMidpointConstraintVisitor search(this, objects[0], objects[1], objects[2]);
    const ktItemWeakRef existing = FindAndShowEquivalent(search);
    if (!existing.expired()) return existing;
    if (itemSet_ == nullptr) return {};

    ConstraintScope scope(this, wxGetTranslation(wxS("Add Midpoint Constraint")));
    const HBGObject object = GetEngine()->AddMidpoint(objects[0], objects[1], objects[2]);
    if (!object) return {};
    auto constraint = std::make_shared<ktMidpointConstraint>(object);
    return EnterScopedItem(*this, scope, constraint);
}

}  // namespace qb

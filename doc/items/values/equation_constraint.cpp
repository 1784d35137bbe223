/*
 * Turns the engine objects that fix a curve into equations that can be displayed. Attaching an
 * engine object picks a branch by its type code, reads the symbolic equation out of it into the
 * item's value, and marks the equation stale. GetCurrentResult then wraps that value as a complete
 * result, and RefreshEquation rewrites it into the displayed form when the stale flag is set or
 * the state differs. Plain curve constraints refuse objects they cannot describe, while function
 * constraints keep whatever non-null object they are given. Constructors attach through a
 * class-qualified call, so a derived class has to run its own attach again.
 */
#include "doc/items/values/equation_constraint.h"

#include <wx/intl.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/curves/function.h"
#include "doc/items/item_visitor.h"
#include "engine/expr/node_tag.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/sym_expression.h"
#include "engine/geometry/sym_vector.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/sym_curve_equations.h"
#include "engine/graph/symbolic/sym_equation_edges.h"

namespace qb {

namespace {
// A named symbol carrying the value 0. It serves both as the free parameter of a parametric form
// and as a mere label on the left or right of a displayed equation.
SymScalar EquationConstraintVariable(const std::wstring& name) { return SymScalar(name, HBReal(0.0)); }

// The empty test comes first, so an empty scalar counts as no equation and is not searched.
bool HoldsEquationNode(const SymScalar& s) { return !s.IsEmpty() && s.ContainsType(NodeTag::Equal); }

// Packs both coordinates into one vector expression, the shape from which the base class makes X =
// x, Y = y.
ktValuePtr ParametricValue(const SymScalar& x, const SymScalar& y) {
    return ktValuePtr(SymExpression(SymVector(x, y, false)));
}
}  // namespace

// --- ktEquationConstraint ----------------------------------------------------------------------

ktEquationConstraint::ktEquationConstraint(const HBGObject& object, const ktItemWeakRef& curve, int form)
    : ktEquation(curve, form) {
    // The return value is dropped: after a refused object the constraint still exists, with
    // neither value nor engine object.
    ktEquationConstraint::AttachEngineObject(object);
}

void ktEquationConstraint::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitEquationConstraint(*this, self);
}

int ktEquationConstraint::GetDisplayKind() const { return kConstrainDisplayKind; }

int ktEquationConstraint::GetCategory() const { return ktItemCategory::kConstraint; }

// Every refusal returns before value_ or object_ is written, so a failed attach leaves the earlier
// pair intact and the two members keep describing the same equation. A new case must keep to this
// order.
bool ktEquationConstraint::AttachEngineObject(const HBGObject& object) {
    if (!object) return false;
    const bool implicit = GetForm() == kImplicitForm;
    switch (object->type_code()) {
        case gtype::kLineEquation: {
            const auto* line = dynamic_cast<const SymLineEquation*>(object.get());
            if (line == nullptr) return false;
            if (implicit) {
                // The style is read from the calculation display kind, not from the constraint
                // kind this item reports. It is baked into the value here, so a later style change
                // shows only after another attach.
                const int style = GetDisplayProperties().GetLineEquationStyle(kCalculationDisplayKind);
                value_ = ktValuePtr(SymExpression(line->symbolic_line().Equation(style != 0)));
            } else {
                SymScalar x;
                SymScalar y;
                line->symbolic_line().ParametricForm(EquationConstraintVariable(L"t"), x, y);
                value_ = ParametricValue(x, y);
            }
            break;
        }
        case gtype::kCircleEquation: {
            const auto* circle = dynamic_cast<const SymCircleEquation*>(object.get());
            if (circle == nullptr) return false;
            if (implicit) {
                value_ = ktValuePtr(SymExpression(circle->equation_scalar()));
            } else {
                SymScalar x;
                SymScalar y;
                // A circle runs over an angle, hence the parameter θ where a line uses t.
                circle->symbolic_circle().ParametricForm(EquationConstraintVariable(L"\u03B8"), x, y);
                value_ = ParametricValue(x, y);
            }
            break;
        }
        case gtype::kEllipseEquation: {
            const auto* ellipse = dynamic_cast<const SymEllipseEquation*>(object.get());
            // A conic has no parametric equation here: the object is refused, and not kept
            // either, so that the item never holds an object its value does not describe.
            if (ellipse == nullptr || !implicit) return false;
            value_ = ktValuePtr(SymExpression(ellipse->equation_scalar()));
            break;
        }
        default:
            return false;
    }
    // Reached only once value_ holds the new equation. Marking it stale is essential: the state is
    // complete both before and after, so comparing states would not reveal the new value.
    object_ = object;
    SetStale();
    return true;
}

int ktEquationConstraint::GetConstraintKind() const { return ktConstraintKind::kValue; }

// The state is complete even while value_ is empty.
void ktEquationConstraint::GetCurrentResult(ktResult& result) { result = ktResult(value_, ktResult::kStateComplete); }

// --- ktFunctionEquationConstraint --------------------------------------------------------------

ktFunctionEquationConstraint::ktFunctionEquationConstraint(const HBGObject& object, const ktItemWeakRef& function,
                                                           const ktValuePtr& value, int form)
    : ktFunctionEquation(function, form) {
    // During construction the function-equation form of the attach runs for every form.
    ktFunctionEquationConstraint::AttachEngineObject(object);
    // Must follow the attach above, which would otherwise overwrite the given value. An empty
    // value leaves the engine's equation in place.
    if (value.HasExpression()) value_ = value;
}

void ktFunctionEquationConstraint::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitFunctionEquationConstraint(*this, self);
}

int ktFunctionEquationConstraint::GetDisplayKind() const { return kConstrainDisplayKind; }

int ktFunctionEquationConstraint::GetCategory() const { return ktItemCategory::kConstraint; }

int ktFunctionEquationConstraint::GetConstraintKind() const { return ktConstraintKind::kValue; }

// An object of another type is stored too, but value_ then keeps its previous content. Null
// changes nothing and still counts as success.
bool ktFunctionEquationConstraint::AttachEngineObject(const HBGObject& object) {
    if (!object) return true;
    object_ = object;
    if (object->type_code() == gtype::kFunctionEquation) {
        if (const auto* equation = dynamic_cast<const SymFunctionEquation*>(object.get())) {
            value_ = ktValuePtr(SymExpression(equation->equation()));
            SetStale();
        }
    }
    return true;
}

std::wstring ktFunctionEquationConstraint::GetKindName() const {
    return wxGetTranslation(L"function equation").ToStdWstring();
}

void ktFunctionEquationConstraint::MoveAttachedTo(const s_point& position, bool ignoreClearance) {
    const ktItemLock<ktFunction> function(GetParent(0));
    if (!function) return;
    // The label keeps its offset from the function's position. A function that has not
    // found its position yet (a graph just read from a file) finds it first, as it will
    // when it is drawn: held without one, it would stand at the origin, and the label read
    // from a file would move by the function's position on every open and save.
    if (!function->IsPositionValid()) {
        function->SetPositionHold(false);
        // The point itself is not used; the call is made so that the function settles its
        // position.
        s_point found;
        function->GetPosition(found);
    }
    // The hold is opposite during and after the move: with ignoreClearance false the function is
    // free while the label moves and held afterwards, with true it is held first and then
    // released. The hold it had before is not restored, and both switches happen even without a
    // behavior.
    function->SetPositionHold(ignoreClearance);
    if (const auto behavior = GetBehavior()) behavior->MoveTo(*this, position, ignoreClearance);
    function->SetPositionHold(!ignoreClearance);
}

void ktFunctionEquationConstraint::GetCurrentResult(ktResult& result) {
    result = ktResult(value_, ktResult::kStateComplete);
}

// For a Cartesian curve in implicit form, a value x^2 is shown as Y = x^2, a value already holding
// an equal sign passes unchanged, and a vector becomes Y = ?. Only the displayed record is
// rewritten; value_ stays as attached.
void ktFunctionEquationConstraint::RefreshEquation() {
    ktResult current;
    GetCurrentResult(current);
    // Names are not compared: a constraint's value has none.
    if (IsStale() || GetEquationResultRecord().state != current.state) {
        SymExpression e = current.GetValue().GetExpression();
        if (GetForm() == kImplicitForm) {
            if (!(e.IsScalar() && HoldsEquationNode(e.AsScalar()))) {
                const SymScalar side = e.IsScalar() ? e.AsScalar() : EquationConstraintVariable(L"?");
                e = SymExpression(
                    SymScalar(new EqualRValue(EquationConstraintVariable(GetDependentVariableName()), side)));
            }
        } else {
            // An empty expression makes the other form show nothing.
            e = SymExpression();
        }
        ktResult shown = current;
        shown.value = ktValuePtr(e);
        // A source already present is kept, so it can differ from the rewritten value.
        if (!shown.source.HasExpression()) shown.source = shown.value;
        SetEquationResultRecord(shown);
    }
    ClearStale();
}

int ktFunctionEquationConstraint::GetFunctionKind() const {
    const ktItemLock<ktFunction> function(GetParent(0));
    return function ? function->GetFunctionKind() : kNoFunctionKind;
}

std::wstring ktFunctionEquationConstraint::GetValueText() const {
    if (!value_.HasExpression()) return std::wstring();
    return value_.GetExpression().ToText(15);
}

// The name is translated, so the left side of the displayed equation follows the interface
// language.
std::wstring ktCartesianFunctionEquationConstraint::GetDependentVariableName() const {
    return wxGetTranslation(L"Y").ToStdWstring();
}

std::wstring ktPolarFunctionEquationConstraint::GetDependentVariableName() const {
    return wxGetTranslation(L"r").ToStdWstring();
}

ktParametricFunctionEquationConstraint::ktParametricFunctionEquationConstraint(const HBGObject& object,
                                                                               const ktItemWeakRef& function,
                                                                               const ktValuePtr& value, int form)
    : ktFunctionEquationConstraint(object, function, value, form) {
    // The base constructor ran only its own attach, which does not read parametric equations; this
    // call does.
    ktParametricFunctionEquationConstraint::AttachEngineObject(object);
}

// Replaces the base attach without calling it, so a function equation object is stored here but
// its expression is not read.
bool ktParametricFunctionEquationConstraint::AttachEngineObject(const HBGObject& object) {
    if (!object) return true;
    StoreEngineObject(object);
    if (object->type_code() == gtype::kParametricEquations) {
        if (const auto* equations = dynamic_cast<const SymParametricEquations*>(object.get())) {
            // SetValue does not mark anything stale, so SetStale has to follow or the old pair
            // would stay on display.
            SetValue(ParametricValue(equations->x_equation(), equations->y_equation()));
            SetStale();
        }
    }
    return true;
}

}  // namespace qb

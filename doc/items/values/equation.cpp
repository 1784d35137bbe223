/*
 * Turns what the engine knows of a curve into an equation to show. The base keeps a shown record
 * beside the current result, and RefreshEquation rebuilds it, adding the missing side of an
 * equation where needed. The measure fills the current result by value mode: UpdateSymbolicResult
 * hands an exact equation to the evaluation, while UpdateRealEquation stores an immediate result.
 * Since the refresh does not compare expressions, code that replaces one must also call SetStale.
 * The line style last used is remembered, so that a change of style leads to a new request.
 */
#include "doc/items/values/equation.h"

#include <stdexcept>

#include <wx/intl.h>

#include "doc/items/circle.h"
#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_property_keys.h"
#include "doc/items/item_visitor.h"
#include "engine/algebra/special_morphers.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/node_tag.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/sym_expression.h"
#include "engine/geometry/sym_vector.h"
#include "engine/graph/graph_type_codes.h"

namespace qb {

namespace {
SymScalar EquationVariable(const wchar_t* name) { return SymScalar(std::wstring(name), HBReal(0.0)); }

// The empty test comes first, so an empty scalar counts as no equation and is never searched for
// an equality node.
bool IsEquationNode(const SymScalar& s) { return !s.IsEmpty() && s.ContainsType(NodeTag::Equal); }

// A coordinate that is no equation becomes "name = coordinate".
SymScalar CoordinateEquation(const SymScalar& coordinate, const wchar_t* name) {
    // With the name X, the coordinate 2 + t becomes X = 2 + t. One that is already an equation
    // passes unchanged, so no second equality is wrapped around it.
    if (IsEquationNode(coordinate)) return coordinate;
    return SymScalar(new EqualRValue(EquationVariable(name), coordinate));
}

SymExpression VectorExpression(const SymScalar& x, const SymScalar& y) {
    return SymExpression(SymVector(x, y, false));
}
}  // namespace

// An expired item, an item without an engine object and a type code not listed below all give
// kNone, so the caller cannot tell these cases apart.
int GetItemCurveKind(const ktItemWeakRef& item) {
    const ktItemPtr locked = item.lock();
    if (!locked) return ktCurveKind::kNone;
    const HBGObject object = locked->GetEngineObject();
    if (!object) return ktCurveKind::kNone;
    switch (object->type_code()) {
        case 5:
            return ktCurveKind::kCircle;
        case 7:
        case 11:
        case 14:
            return ktCurveKind::kLineLike;
        case 27:
            return ktCurveKind::kCentralConic;
        case 18:
        case 19:
        case 22:
        case 23:
        case 24:
        case 25:
        case 26:
            return ktCurveKind::kOtherCurve;
        default:
            return ktCurveKind::kNone;
    }
}

// --- ktEquation --------------------------------------------------------------------------------

ktEquation::ktEquation(const ktItemWeakRef& curve, int form) : form_(form) {
    // The curve must be parent 0: IsOnObject and both update methods of the measure look for it
    // there.
    SetParent(curve, 0);
    // An equation of a circle turns and grows with it.
    if (ktItemLock<ktCircle>(curve))
        SetBehavior(std::make_shared<ktThreePointAttachment>());
    else
        SetBehavior(std::make_shared<ktPointAttachment>());
}

void ktEquation::GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const {
    ktAttachedItem::GetPropertyMask(added, allowed);
    added.Set(kDecimalDigitsFlag);
}

std::wstring ktEquation::GetKindName() const { return wxGetTranslation(L"equation").ToStdWstring(); }

void ktEquation::GetValueExpression(SymExpression& expression, int index) const {
    expression = SymExpression();
    if (index != 0) return;
    ktResult result;
    // Reading the result may join a finished evaluation.
    const_cast<ktEquation*>(this)->GetCurrentResult(result);
    // This is the raw value of the current result, not the shown record. An expression such as x^2
    // + y^2 - 4 comes out without the "= 0" that RefreshEquation adds, and GetEquationText writes
    // it that way too.
    expression = result.GetValue().GetExpression();
}

bool ktEquation::IsOnObject(const HBGObject& object) const {
    const ktItemPtr curve = GetParent(0).lock();
    return curve && curve->GetEngineObject() == object;
}

std::wstring ktEquation::GetEquationText() const {
    SymExpression value;
    GetValueExpression(value, 0);
    return value.IsEmpty() ? std::wstring() : value.ToText(15);
}

void ktEquation::GetResult(ktResult& result, int pass) {
    if (pass > 0) {
        result = ktResult();
        return;
    }
    // The record is only as fresh as the last refresh, so it must be brought up to date before it
    // is copied. The measure overrides this method to return the raw result and gives out the
    // shown equation through GetDisplayResult.
    RefreshEquation();
    result = GetEquationResultRecord();
}

void ktEquation::RefreshEquation() {
    ktResult current;
    GetCurrentResult(current);
    bool changed = stale_;
    // Only the state and the name text are compared. A new expression under the same state and
    // name would go unnoticed, which is why the updates set the stale flag.
    if (!changed)
        changed = equationResult_.state != current.state || equationResult_.name.GetText() != current.name.GetText();
    if (changed) {
        SymExpression e = current.GetValue().GetExpression();
        if (form_ == kParametricForm) {
            const int kind = e.Kind();
            if (kind == kSymExpressionVector || kind == kSymExpressionPoint) {
                const auto* vector = dynamic_cast<const SymVector*>(e.Object());
                // The coordinates are completed one by one: (2 + t, 3t) becomes (X = 2 + t, Y =
                // 3t). Expressions that are neither vector nor point stay as they are in
                // parametric form.
                if (vector != nullptr)
                    e = VectorExpression(CoordinateEquation(vector->X(), L"X"), CoordinateEquation(vector->Y(), L"Y"));
            }
        } else if (!(e.IsScalar() && IsEquationNode(e.AsScalar()))) {
            // In implicit form a bare scalar becomes the left side, so x^2 + y^2 - 4 turns into
            // x^2 + y^2 - 4 = 0. Anything that is not a scalar is shown as ? = 0.
            const SymScalar side = e.IsScalar() ? e.AsScalar() : EquationVariable(L"?");
            e = SymExpression(SymScalar(new EqualRValue(side, SymScalar(0))));
        }
        // The whole record is copied first, because its state and name are what the next refresh
        // compares with. Only then is the value replaced; a source that already has an expression
        // is kept.
        equationResult_ = current;
        equationResult_.value = ktValuePtr(e);
        if (!equationResult_.source.HasExpression()) equationResult_.source = equationResult_.value;
    }
    stale_ = false;
}

// --- ktEquationMeasure -------------------------------------------------------------------------

ktEquationMeasure::ktEquationMeasure(const Record& record, const ktItemWeakRef& curve, int form, int valueMode,
                                     const ktValuePtr& initialValue, int lastStyle)
    : ktEquation(curve, form), ktItemSymbolicResult(record), lastStyle_(lastStyle) {
    // The last style comes from the caller, so an initial value is not requested again for its
    // style as long as the display style is still the same.
    SetValueMode(valueMode);
    if (initialValue.HasExpression()) SetInitialResult(initialValue);
}

void ktEquationMeasure::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitEquationMeasure(*this, self);
}

int ktEquationMeasure::GetDisplayKind() const { return kCalculationDisplayKind; }

int ktEquationMeasure::GetCategory() const { return ktItemCategory::kMeasurement; }

bool ktEquationMeasure::GetOutputName(ktResultOptions& options) const {
    // The size check reads the current value, which may join a finished evaluation.
    options = const_cast<ktEquationMeasure*>(this)->CheckedOptions();
    return true;
}

bool ktEquationMeasure::SetOutputName(const ktResultOptions& options) {
    GetResultGenerator().SetOptions(options);
    // Options are not among the things RefreshEquation compares, so the record has to be marked
    // stale by hand.
    SetStale();
    return true;
}

void ktEquationMeasure::GetResult(ktResult& result, int pass) {
    if (pass > 0) {
        result = ktResult();
        return;
    }
    GetCurrentResult(result);
}

void ktEquationMeasure::GetDisplayResult(ktResult& result, int /*pass*/) { result = GetEquationResult(); }

void ktEquationMeasure::GetCurrentResult(ktResult& result) {
    result = GetResultGenerator().GetResult(GetValueMode() == kSymbolicMode);
}

ktResult ktEquationMeasure::GetEquationResult() {
    RefreshEquation();
    ktResult shown = GetEquationResultRecord();
    ktResult current;
    GetCurrentResult(current);
    // The record may date from before a change of options, as a refresh without changes leaves it
    // alone. The options are therefore taken anew from the current result each time.
    shown.options = current.options;
    return shown;
}

int ktEquationMeasure::GetLineEquationStyle() const {
    return GetDisplayProperties().GetLineEquationStyle(GetDisplayKind());
}

bool ktEquationMeasure::NeedsSymbolicUpdate() {
    if (GetValueMode() != kSymbolicMode) return false;
    // A different line style counts as pending even after a finished evaluation, because the style
    // is an input to the engine's implicit equation. With style 0 remembered and style 1 now set,
    // this is true.
    return NeedsSymbolicUpdateFor(kSymbolicMode) || GetLineEquationStyle() != lastStyle_;
}

bool ktEquationMeasure::NeedsResultUpdate() {
    // In real mode the first test is false, so the exact equation is still asked for as long as
    // the evaluation holds no expression.
    return NeedsSymbolicUpdate() || !GetEvaluation().GetExpression().HasExpression();
}

bool ktEquationMeasure::UpdateSymbolicResult(constraint_engine& engine) {
    // Must be read before lastStyle_ is overwritten below, since a style change would no longer
    // show afterwards.
    const bool restart = NeedsSymbolicUpdate();
    if (!NeedsResultUpdate()) return false;
    SetStale();
    const HBGObject curve = GetParentObject(0);
    bool answer = false;
    if (curve) {
        ktValuePtr value;
        const int style = GetLineEquationStyle();
        if (GetForm() == kParametricForm) {
            SymScalar x(0);
            SymScalar y(0);
            if (engine.ParametricEquations(curve.get(), x, y, true)) value = ktValuePtr(VectorExpression(x, y));
        } else {
            SymScalar equation(0);
            if (engine.ImplicitCurveEquation(curve.get(), equation, style, true))
                value = ktValuePtr(SymExpression(equation));
        }
        // An equation the engine cannot give is evaluated all the same, as an empty value:
        // the measure then shows nothing instead of an equation of the curve as it was.
        TakeSymbolicValue(value, restart);
        // The style is recorded only when a restart was asked for; an expression that was merely
        // kept does not settle a style change. The local holds the very style the engine was
        // given.
        if (restart && GetForm() == kImplicitForm) lastStyle_ = style;
        answer = true;
    }
    // Runs for a missing curve too: the record was marked stale above, so it is rebuilt from the
    // current result although the answer is false.
    RefreshEquation();
    return answer;
}

// Does nothing in symbolic mode. With a null engine only the style is remembered, and the result
// and the shown record stay as they are.
void ktEquationMeasure::UpdateRealEquation(constraint_engine* engine) {
    if (GetValueMode() != kRealMode) return;
    if (engine != nullptr) {
        SetStale();
        const HBGObject curve = GetParentObject(0);
        if (curve && GetForm() == kParametricForm) {
            SymScalar x(0);
            SymScalar y(0);
            // If the engine gives no equations, no immediate result is set and the previous one
            // remains. The symbolic update differs here, as it hands over an empty value.
            if (engine->ParametricEquations(curve.get(), x, y, false))
                GetResultGenerator().SetImmediateResult(ktValuePtr(VectorExpression(x, y)));
        } else if (curve) {
            SymScalar equation(0);
            if (engine->ImplicitCurveEquation(curve.get(), equation, GetLineEquationStyle(), false)) {
                ktResultOptions options;
                // The checked options are needed before the morpher is made, because the
                // assumptions switch is fixed in its constructor.
                GetOutputName(options);
                const PerformImplicitizationMorpher implicitize(options.UseAssumptions ? 1 : 0);
                try {
                    // The result is assigned only after Morph has returned, so if it throws, the
                    // equation still holds the engine's form and is stored below.
                    if (implicitize.Applies(equation)) equation = implicitize.Morph(equation);
                } catch (const std::exception&) {
                    // Without an implicitizer the equation is shown as the engine gave it.
                }
                GetResultGenerator().SetImmediateResult(ktValuePtr(SymExpression(equation)));
            }
        }
    }
    // Remembered even when no equation was obtained, so a later switch to symbolic mode compares
    // with the style seen here.
    lastStyle_ = GetLineEquationStyle();
}

}  // namespace qb

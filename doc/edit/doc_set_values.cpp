// ktDoc: setting the value of a constraint. The engine keeps a constraint's value in
// its edge; a new value is given by replacing the edge with a new one on the same
// defining objects, which the item then takes over (its display, label and the
// references other items hold survive). A replacement the engine refuses, or one the
// figure cannot be solved with, puts the old constraint back and leaves the figure as it
// was, so that the item never keeps a handle to an edge that is gone and the figure never
// stands half moved on a value it cannot take.

#include "doc/model/results/geometry_helpers.h"
#include "doc/edit/equivalence_search.h"
#include "doc/items/values/angle_constraint.h"
#include "doc/items/circle.h"
#include "doc/items/values/distance.h"
#include "doc/items/values/equation.h"
#include "doc/items/values/equation_constraint.h"
#include "doc/items/values/point_proportional.h"
#include "doc/items/transforms.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_expression.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/measure_edges.h"
#include "engine/graph/symbolic/quantitative_sym_edge.h"
#include "engine/graph/symbolic/sym_equation_edges.h"
#include "engine/graph/transforms.h"
#include "engine/geometry/sym_vector.h"

#include <wx/intl.h>

#include <algorithm>
#include <exception>
#include <functional>

namespace qb {

namespace {
// Told about the old edge as it is deleted: the item whose edge it is stays.
class SilentDeletionHandler final : public HBGObjectNotificationHandler {
public:
    void Notified(const HBGObject&) override {}
};

// The side signs of the quadrant for the two line objects, as the engine takes them.
void AngleSideSigns(const dvAngleQuadrant& quadrant, const HBGObject& first, const HBGObject& second, int& side1,
                    int& side2) {
    side1 = 1;
    side2 = 1;
    quadrant.GetSigns(GetLinePosition(first), GetLinePosition(second), side1, side2);
}

// Values compare by their texts with 15 digits: equal texts are the same value, whatever
// the expressions' structure.
std::wstring ComparisonText(const SymScalar& value) { return value.IsEmpty() ? std::wstring() : value.ToText(15); }

// A typed value is compared with the engine's as both are written, and also in the
// normal form the engine keeps its values in: "5/2" typed parses to 5·2⁻¹, which the
// engine holds as 5/2, and typing it again changes nothing.
bool SameValueText(const SymScalar& a, const SymScalar& b) {
    if (ComparisonText(a) == ComparisonText(b)) return true;
    if (a.IsEmpty() || b.IsEmpty()) return false;
    try {
        return a.NormalizeAndSimplify().ToText(15) == b.NormalizeAndSimplify().ToText(15);
    } catch (const std::exception&) {
        // A value the algebra cannot bring into normal form counts as a new value.
        return false;
    }
}

// The value an engine value edge holds; empty for any other object.
SymScalar EngineEdgeValue(const HBGObject& object) {
    const auto* symbolic = object ? dynamic_cast<const SymEdge*>(object.get()) : nullptr;
    return symbolic != nullptr ? symbolic->symbolic_value() : SymScalar();
}

// How far a replaced constraint may miss its new value after the solve: the engine can
// answer "solved" with a step that found no exact solution and left its object where it
// was.
constexpr double kReplacedValueTolerance = 1e-7;

// The figure solved at once with the new constraint: the engine found every object and
// the constraint holds (a constraint whose hold the engine does not measure is taken on
// the engine's word).
bool SolvedWith(constraint_engine& engine, const HBGObject& constraint) {
    if (engine.ResolveConstraints(false) == kGraphIncomplete) return false;
    return !constraint->checks_hold() || constraint->holds(HBReal(kReplacedValueTolerance));
}

// The components a vector-valued engine edge (coordinates, vector difference) holds;
// false for any other object.
bool EngineEdgePair(const HBGObject& object, SymScalar& x, SymScalar& y) {
    const SymVector* vector = nullptr;
    if (const auto* coordinates = dynamic_cast<const SymCoordinates*>(object.get()))
        vector = &coordinates->symbolic_vector();
    else if (const auto* difference = dynamic_cast<const SymVectorDifference*>(object.get()))
        vector = &difference->symbolic_vector();
    if (vector == nullptr) return false;
    x = vector->X();
    y = vector->Y();
    return true;
}

// The components of a vector or point value; false for a scalar, an empty value or a
// component that is missing.
bool AcceptedPair(const SymExpression& value, SymScalar& x, SymScalar& y) {
    return SplitPointExpression(value, x, y) && !x.IsEmpty() && !y.IsEmpty();
}

// The scalar a value setter accepts; false for an empty value or another kind.
bool AcceptedScalar(const SymExpression& value, SymScalar& scalar) {
    if (value.IsEmpty() || !value.IsScalar()) return false;
    scalar = value.AsScalar();
    return !scalar.IsEmpty();
}
}  // namespace

bool ktDoc::ReplaceConstraintObject(const ktItemPtr& item, const HBGObject& old,
                                    const std::function<HBGObject()>& makeNew,
                                    const std::function<HBGObject()>& makeOld) {
    UpdateLock hold(this);
    // The engine solves as it takes the new object, and the figure is solved with it at
    // once: a value the figure cannot take would leave it half moved. The values to go back
    // to are the figure's as it stands now.
    ForgetValuesBeforeSolve();
    KeepValuesBeforeSolve();
    constraint_engine& engine = *GetEngine();
    // Where the old object stands in the engine's order: a refusal puts the old value back
    // there. The order is part of the figure (a file keeps it and a figure read back is
    // solved in it), and a refused value leaves the document as it was, its text included.
    const int32_t place = engine.IndexOfObject(old);
    SilentDeletionHandler silent;
    // The old object goes first (the engine takes no second edge of the same kind between
    // the same objects).
    engine.DeleteObject(HBGObject(old), &silent, true);
    const HBGObject replacement = makeNew();
    const bool taken = replacement && itemSet_->ReplaceEngineObject(item, replacement);
    if (taken && SolvedWith(engine, replacement)) {
        // Solved: a failed solve later goes back to this figure, not the one before.
        ForgetValuesBeforeSolve();
        MarkSymbolicResultsPending();
        return true;
    }
    // Refused: every object goes back to where it was, and an object with the old value
    // takes the new one's place, so the constraint keeps holding and the item never keeps
    // a handle to an object the engine no longer has. The places come back first: taking
    // an object out has the engine keep every object's present value as its saved one,
    // which would hand back the figure the failed solve left (its points moved, the
    // segment lines that rest on them not), and a solve there need not find the figure
    // again. Nothing is solved until the old object is back: the figure as it was holds
    // with it.
    PutBackValuesBeforeSolve();
    if (replacement) engine.DeleteObject(replacement, &silent, false);
    if (const HBGObject restored = makeOld()) {
        itemSet_->ReplaceEngineObject(item, restored);
        engine.MoveObjectToPosition(restored, place);
    }
    // The engine or the item refusing the object is no news to the user; a figure the value
    // cannot be drawn with is.
    if (taken) {
        ++constraintValueRefusals_;
        constraintValueToTell_ = true;
    }
    return false;
}

wxString ktDoc::TakeRefusedConstraintValueText() {
    constraintValueToTell_ = false;
    return wxGetTranslation(wxS("The figure cannot be drawn with this value; the old value is kept."));
}

// The shape the scalar setters share: one step that stores an entry only when the item
// took a new engine object of the required kind with a value of a different text.
bool ktDoc::SetScalarConstraintValue(const wxString& action, const ktItemWeakRef& reference,
                                     const SymExpression& value, bool updateViews, const std::vector<int>& kinds,
                                     const std::function<HBGObject(const HBGObject&, const SymScalar&)>& make) {
    CommandScope step(this, wxGetTranslation(action));
    bool changed = false;
    const ktItemPtr item = reference.lock();
    const HBGObject old = item ? item->GetEngineObject() : HBGObject();
    SymScalar newValue;
    if (itemSet_ != nullptr && item && itemSet_->FindOwner(item.get()) && old &&
        std::find(kinds.begin(), kinds.end(), old->type_code()) != kinds.end() && AcceptedScalar(value, newValue)) {
        const SymScalar oldValue = EngineEdgeValue(old);
        if (!SameValueText(newValue, oldValue)) {
            changed = ReplaceConstraintObject(
                item, old, [&] { return make(old, newValue); }, [&] { return make(old, oldValue); });
        }
    }
    if (updateViews) UpdateAllViews();
    if (changed) {
        Modify(true);
        step.SetDiscard(false);
    }
    return changed;
}

bool ktDoc::SetDistanceConstraintValue(const ktItemWeakRef& item, const SymExpression& value, bool updateViews) {
    return SetScalarConstraintValue(wxS("Set Distance Constraint Value"), item, value, updateViews, {gtype::kDistance},
                                    [this](const HBGObject& old, const SymScalar& scalar) {
                                        const auto& distance = static_cast<const edge&>(*old);
                                        return GetEngine()->AddDistanceHandle(HBGObject(distance.first()),
                                                                              HBGObject(distance.second()), scalar);
                                    });
}

bool ktDoc::SetCircleRadiusConstraintValue(const ktItemWeakRef& item, const SymExpression& value,
                                           bool updateViews) {
    return SetScalarConstraintValue(wxS("Set Circle Radius Constraint Value"), item, value, updateViews,
                                    {gtype::kRadius}, [this](const HBGObject& old, const SymScalar& scalar) {
                                        const auto& radius = static_cast<const edge&>(*old);
                                        return GetEngine()->AddRadiusHandle(HBGObject(radius.first()), scalar);
                                    });
}

bool ktDoc::SetPointProportionalValue(const ktItemWeakRef& item, const SymExpression& value, bool updateViews) {
    // A point moving on a path (animation) or a point at a proportion between two points;
    // the item knows its point and path, which both kinds are rebuilt on.
    const ktItemLock<ktPointProportional> proportional(item);
    const HBGObject point = proportional ? proportional->GetPointObject() : HBGObject();
    const HBGObject path = proportional ? proportional->GetPathObject() : HBGObject();
    return SetScalarConstraintValue(
        wxS("Set Point Proportional Value"), item, value, updateViews,
        {gtype::kAnimation, gtype::kProportionalPoint}, [this, point, path](const HBGObject& old, const SymScalar& scalar) {
            bool accepted = false;
            HBGObject made;
            if (old->type_code() == gtype::kProportionalPoint) {
                const auto& ends = static_cast<const edge&>(*old);
                made = GetEngine()->AddProportionalPoint(point, HBGObject(ends.first()), HBGObject(ends.second()),
                                                         scalar, accepted);
            } else {
                made = GetEngine()->AddPointProportionality(point, path, scalar, accepted);
            }
            return accepted ? made : HBGObject();
        });
}

bool ktDoc::SetAngleConstraintQuadrant(const ktItemWeakRef& item, const dvAngleQuadrant& quadrant,
                                       bool updateViews) {
    return SetAngleConstraintValue(item, SymExpression(), quadrant, updateViews);
}

bool ktDoc::SetAngleConstraintValue(const ktItemWeakRef& reference, const SymExpression& value,
                                    const dvAngleQuadrant& quadrant, bool updateViews) {
    CommandScope step(this, wxGetTranslation(wxS("Set Angle Constraint Value")));
    bool changed = false;
    const ktItemPtr owned = reference.lock();
    const auto item = std::dynamic_pointer_cast<ktAngleConstraint>(owned);
    const HBGObject old = item ? item->GetEngineObject() : HBGObject();
    const auto* edgeObject = old ? dynamic_cast<const edge*>(old.get()) : nullptr;
    if (itemSet_ != nullptr && item && itemSet_->FindOwner(item.get()) && old && old->type_code() == gtype::kAngle &&
        edgeObject != nullptr && edgeObject->first() != nullptr && edgeObject->second() != nullptr) {
        const dvAngleQuadrant current = item->GetAngleQuadrant();
        const bool quadrantChanges = quadrant != current;
        const bool taken =
            quadrantChanges &&
            !FindEquivalentAngle(quadrant, item->GetParentLineObject(0), item->GetParentLineObject(1)).expired();
        const auto* symbolic = dynamic_cast<const SymEdge*>(old.get());
        const SymScalar oldValue = symbolic != nullptr ? symbolic->symbolic_value() : SymScalar();
        SymScalar newValue = oldValue;
        bool acceptable = !taken;
        if (acceptable && !value.IsEmpty()) {
            acceptable = value.IsScalar();
            if (acceptable) newValue = value.AsScalar();
        }
        const bool valueChanges = !SameValueText(newValue, oldValue);
        if (acceptable && !newValue.IsEmpty() && (valueChanges || quadrantChanges)) {
            const HBGObject first(edgeObject->first());
            const HBGObject second(edgeObject->second());
            // The side signs are read from the lines as they stand before the change.
            struct Sides {
                int first = 1;
                int second = 1;
            };
            Sides newSides;
            Sides oldSides;
            AngleSideSigns(quadrant, first, second, newSides.first, newSides.second);
            AngleSideSigns(current, first, second, oldSides.first, oldSides.second);
            const auto make = [&](const Sides& sides, const SymScalar& angle) {
                return GetEngine()->AddAngleHandle(first, second, angle, sides.first, sides.second);
            };
            changed = ReplaceConstraintObject(
                item, old,
                [&] {
                    PrepareAngleValue(newValue);
                    return make(newSides, newValue);
                },
                [&] { return make(oldSides, oldValue); });
        }
    }
    if (updateViews) UpdateAllViews();
    if (changed) {
        Modify(true);
        step.SetDiscard(false);
    }
    return changed;
}

bool ktDoc::SetPairConstraintValue(const wxString& action, const ktItemWeakRef& reference, const SymExpression& value,
                                   bool updateViews, int kind,
                                   const std::function<HBGObject(const HBGObject&, const SymScalar&, const SymScalar&)>& make) {
    CommandScope step(this, wxGetTranslation(action));
    bool changed = false;
    const ktItemPtr item = reference.lock();
    const HBGObject old = item ? item->GetEngineObject() : HBGObject();
    SymScalar oldX;
    SymScalar oldY;
    SymScalar newX;
    SymScalar newY;
    if (itemSet_ != nullptr && item && itemSet_->FindOwner(item.get()) && old && old->type_code() == kind &&
        EngineEdgePair(old, oldX, oldY) && AcceptedPair(value, newX, newY) &&
        (!SameValueText(newX, oldX) || !SameValueText(newY, oldY))) {
        changed = ReplaceConstraintObject(
            item, old, [&] { return make(old, newX, newY); }, [&] { return make(old, oldX, oldY); });
    }
    if (updateViews) UpdateAllViews();
    if (changed) {
        Modify(true);
        step.SetDiscard(false);
    }
    return changed;
}

bool ktDoc::SetCoordinateConstraintValue(const ktItemWeakRef& item, const SymExpression& value, bool updateViews) {
    return SetPairConstraintValue(wxS("Set Coordinate Constraint Value"), item, value, updateViews, gtype::kCoordinates,
                                  [this](const HBGObject& old, const SymScalar& x, const SymScalar& y) {
                                      const auto& coordinates = static_cast<const edge&>(*old);
                                      return GetEngine()->AddCoordinatesHandle(HBGObject(coordinates.first()), x, y);
                                  });
}

bool ktDoc::SetCoefficientValue(const ktItemWeakRef& item, const SymExpression& value, bool updateViews) {
    return SetPairConstraintValue(wxS("Set Coefficient Value"), item, value, updateViews, gtype::kVectorDifference,
                                  [this](const HBGObject& old, const SymScalar& u, const SymScalar& v) {
                                      const auto& difference = static_cast<const edge&>(*old);
                                      return GetEngine()->AddVectorDifferenceHandle(
                                          HBGObject(difference.first()), HBGObject(difference.second()), u, v);
                                  });
}

bool ktDoc::SetDirectionConstraintValue(const ktItemWeakRef& item, const SymExpression& value, bool updateViews) {
    return SetScalarConstraintValue(
        wxS("Set Direction Constraint Value"), item, value, updateViews, {gtype::kDirection},
        [this](const HBGObject& old, const SymScalar& scalar) {
            const auto& direction = static_cast<const gdirection&>(*old);
            const HBGObject line(direction.first());
            // A slope stays a slope; any other direction takes the value as an angle.
            if (direction.is_slope_form()) return GetEngine()->AddDirectionFromSlopeHandle(line, scalar);
            PrepareAngleValue(scalar);
            return GetEngine()->AddDirectionHandle(line, scalar);
        });
}

bool ktDoc::SetEquationConstraintValue(const ktItemWeakRef& reference, const SymExpression& value, bool updateViews) {
    CommandScope step(this, wxGetTranslation(wxS("Set Equation Constraint Value")));
    bool changed = false;
    const ktItemLock<ktEquationConstraint> item(reference);
    const ktItemPtr owner = reference.lock();
    const HBGObject old = item ? item->GetEngineObject() : HBGObject();
    SymScalar equation;
    if (itemSet_ != nullptr && item && itemSet_->FindOwner(owner.get()) && old && HasEngine() &&
        item->GetForm() == ktEquation::kImplicitForm && AcceptedScalar(value, equation)) {
        ktResult current;
        item->GetCurrentResult(current);
        const SymExpression currentValue = current.GetValue().GetExpression(ktValueObject::kRadianForm);
        const SymScalar currentEquation = currentValue.IsScalar() ? currentValue.AsScalar() : SymScalar();
        constraint_engine& engine = *GetEngine();
        // The equation must be one of the curve's kind, and the constraint one of that kind.
        int requiredType = -1;
        std::function<HBGObject(const HBGObject&, const SymScalar&, bool&)> add;
        switch (GetItemCurveKind(item->GetParent(0))) {
            case ktCurveKind::kCircle:
                if (engine.IsCircleEquation(equation)) requiredType = gtype::kCircleEquation;
                add = [&](const HBGObject& curve, const SymScalar& e, bool& ok) { return engine.AddCircleEquation(curve, e, ok); };
                break;
            case ktCurveKind::kLineLike:
                if (engine.IsLineEquation(equation)) requiredType = gtype::kLineEquation;
                add = [&](const HBGObject& curve, const SymScalar& e, bool& ok) {
                    return engine.AddLineEquation(curve, e, ok, false);
                };
                break;
            case ktCurveKind::kCentralConic:
                if (engine.IsEllipseEquation(equation)) requiredType = gtype::kEllipseEquation;
                add = [&](const HBGObject& curve, const SymScalar& e, bool& ok) { return engine.AddEllipseEquation(curve, e, ok); };
                break;
            default:
                break;
        }
        const auto* edgeObject = dynamic_cast<const edge*>(old.get());
        gobject* curve = edgeObject != nullptr ? edgeObject->first() : nullptr;
        if (requiredType == old->type_code() && curve != nullptr && !SameValueText(equation, currentEquation)) {
            const HBGObject curveObject(curve);
            const auto make = [&](const SymScalar& e) {
                bool accepted = false;
                const HBGObject made = add(curveObject, e, accepted);
                return accepted ? made : HBGObject();
            };
            changed = ReplaceConstraintObject(
                owner, old, [&] { return make(equation); }, [&] { return make(currentEquation); });
        }
    }
    if (updateViews) UpdateAllViews();
    if (changed) {
        Modify(true);
        step.SetDiscard(false);
    }
    return changed;
}

bool ktDoc::SetTransformValue(const ktItemWeakRef& reference, const SymExpression& value, bool updateViews) {
    CommandScope step(this, wxGetTranslation(wxS("Set Transform Value")));
    bool changed = false;
    const ktItemLock<ktCentralTransform> item(reference);
    const ktItemPtr owner = reference.lock();
    const HBGObject object = item ? item->GetEngineObject() : HBGObject();
    auto* central = object && (object.AsRotation() != nullptr || object.AsDilatation() != nullptr)
                        ? dynamic_cast<SymGCentralTransform*>(object.get())
                        : nullptr;
    SymScalar newValue;
    if (central != nullptr && itemSet_ != nullptr && itemSet_->FindOwner(owner.get()) && HasEngine() &&
        AcceptedScalar(value, newValue) && !SameValueText(newValue, *central->value_scalar())) {
        UpdateLock hold(this);
        MarkSymbolicResultsPending();
        GetEngine()->SetTransformValue(object, newValue);
        // The item takes the transform's new angle or factor as its own value.
        owner->AttachEngineObject(object);
        changed = true;
    }
    if (updateViews) UpdateAllViews();
    // Unlike the engine-side change alone, the new value is a step of its own: it can be
    // undone, and the document knows it was changed.
    if (changed) {
        Modify(true);
        step.SetDiscard(false);
    }
    return changed;
}

}  // namespace qb

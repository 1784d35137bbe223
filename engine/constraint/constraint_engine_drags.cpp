// The facade operations that change a figure that exists: deleting objects with what
// rests on them, new values for transforms, variables and user functions, curve bounds
// carried over to images, and the moves of a drag (the selection, one line, one curve
// parameter).
//
// A drag moves the selected objects numerically, opens a trial and pins what moved; the
// document then resolves at every mouse move. Every moved object refreshes its variables
// and its exact value from the drawn one and is announced (ObjectValueChanged): a value
// edge in user variables thereby hands its measured number to its expression and pins
// the expression, so that solving the variables moves them behind the figure instead of
// pulling the figure back.

#include <algorithm>
#include <vector>

#include "engine/algebra/hbreal_reevaluate_functional.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/constraint/variable_engine.h"
#include "engine/expr/algebra_exception.h"
#include "engine/graph/gbasic_geomobj.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/gellipse.h"
#include "engine/graph/gline.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/parametric_curves.h"
#include "engine/graph/symbolic/quantitative_sym_edge.h"
#include "engine/graph/symbolic/sym_equation_edges.h"
#include "engine/graph/symbolic/sym_gcentral_conic.h"
#include "engine/graph/symbolic/sym_gfunction.h"
#include "engine/graph/transform_source.h"
#include "engine/graph/transforms.h"

namespace qb {

namespace {

bool IsFixedObject(const gobject& object) { return object.has_pin(gpin::kFixed); }

bool IsBoundedCurve(int32_t code) {
    return code == gtype::kFunction || code == gtype::kPolarFunction ||
           code == gtype::kParametricCurve || code == gtype::kDraggableParametricCurve;
}

// A live coordinates edge on the point that reports its value fixed: the point stays
// where it is while the selection is dragged.
bool FixedByCoordinates(const gobject& point) {
    const sorted_by_ce_type_gob_list* edges = point.incident_edges();
    if (!edges) return false;
    for (gobject* e : edges->live()) {
        if (e->type_code() == gtype::kCoordinates && e->has_fixed_value()) return true;
    }
    return false;
}

// The exact conic takes the numbers of the numeric one that its definers gave it: its
// points, second axis and coefficients (the variables among them move with it), its
// coefficients kept at their scale.
void RefreshConicNumbers(gcentral_conic& conic) {
    auto* exact = dynamic_cast<SymGBasicEllipse*>(&conic);
    if (!exact || !conic.has_flag(gflag::kDefined)) return;
    SymEllipse value = exact->symbolic_value();
    value.SetNumericValues(conic.value(), true);
    exact->set_symbolic_value(value);
}

// The live incident edges of the object, as a vector (safe while the graph changes).
std::vector<gobject*> IncidentEdges(const gobject& object) {
    std::vector<gobject*> out;
    if (const sorted_by_ce_type_gob_list* edges = object.incident_edges()) {
        for (gobject* e : edges->live()) out.push_back(e);
    }
    return out;
}

}  // namespace

// --- Deletion ----------------------------------------------------------------------------

void constraint_engine::DeleteObject(const HBGObject& object, HBGObjectNotificationHandler* handler,
                                     bool resolve) {
    EndTrial();
    MarkForDeletion(object.get());
    ResetForPlanning(false);
    PurgeMarkedObjects(handler);
    SetSymbolicResetPending();
    if (resolve) ResolveConstraints(false);
}

void constraint_engine::DeleteMarkedObjects(HBGObjectNotificationHandler* handler, bool resolve) {
    EndTrial();
    MarkRemovalsForDeletion();
    PurgeMarkedObjects(handler);
    SetSymbolicResetPending();
    if (resolve) ResolveConstraints(false);
}

void constraint_engine::DeleteEdgesBetween(const HBGObject& a, const HBGObject& b,
                                           HBGObjectNotificationHandler* handler) {
    ClearRemovalMarks();
    if (!a || !b) return;
    for (gobject* e : IncidentEdges(*a)) {
        if (static_cast<edge*>(e)->other_end(a.get()) == b.get()) MarkForRemoval(e);
    }
    DeleteMarkedObjects(handler, false);
}

bool constraint_engine::DetachFromEquationLines(const HBGObject& point,
                                                HBGObjectNotificationHandler* handler) {
    ClearRemovalMarks();
    if (!point) return false;
    // A line made from its equation (a coordinate axis) holds its place by that equation; a
    // point given coordinates lets go of such lines instead of being pulled onto them.
    bool any = false;
    for (gobject* object : IncidentEdges(*point)) {
        auto* incidence = static_cast<edge*>(object);
        if (incidence->type_code() != gtype::kIncidence || incidence->first() != point.get()) {
            continue;
        }
        gobject* line = incidence->other_end(point.get());
        for (gobject* lineEdge : IncidentEdges(*line)) {
            const auto* equation = dynamic_cast<const SymLineEquation*>(lineEdge);
            if (equation && equation->fixed_form()) {
                MarkForRemoval(incidence);
                any = true;
                break;
            }
        }
    }
    if (any) DeleteMarkedObjects(handler, false);
    return any;
}

// --- Transform values ----------------------------------------------------------------------

void constraint_engine::SetTransformValue(const HBGObject& transformObject,
                                          const SymScalar& value) {
    if (!transformObject) return;
    const int32_t code = transformObject->type_code();
    if (code != gtype::kRotation && code != gtype::kDilatation) return;
    auto* central = dynamic_cast<SymGCentralTransform*>(transformObject.get());
    if (!central) return;
    const HBReal remembered = central->value_scalar()->Value();
    // The old value leaves the variable engine with the forced rebuild.
    central->set_symbolic_parameter(SymScalar(0));
    central->clear_expression_object();
    Recompute(true);
    central->set_symbolic_parameter(value);
    central->rebuild_symbolic();
    central->register_expression(*this);
    // A value in user variables starts where the transform is: the variables are chosen so
    // that the figure does not jump.
    central->set_expression_value(remembered);
    SetValuesChanged();
    Recompute(false);
    ResolveConstraints(false);
}

// --- Curve bounds --------------------------------------------------------------------------

void constraint_engine::PropagateCurveBounds(const HBGObject& curve,
                                             HBGObjectNotificationHandler* handler,
                                             const HBGObject& previous) {
    auto* source = dynamic_cast<SymGAbstractParametricCurve*>(curve.get());
    if (!source) return;
    for (gobject* e : IncidentEdges(*curve)) {
        if (e->type_code() != gtype::kImage) continue;
        auto* half = static_cast<gimage*>(e);
        gimage* partner = half->image_partner();
        if (!partner) continue;
        gobject* imageObject = partner->other_end(partner->first());
        if (!imageObject || imageObject == previous.get() || imageObject == curve.get()) continue;
        if (!IsBoundedCurve(imageObject->type_code())) continue;
        auto* image = dynamic_cast<SymGAbstractParametricCurve*>(imageObject);
        const transform* map = NumericTransformOf(*half->first());
        if (!image || !map) continue;
        transform t = *map;
        // The curve is the image side of this pair: its partner is mapped back.
        if (!half->is_source_side()) t.Invert();

        const int32_t imageCode = imageObject->type_code();
        const int32_t transformCode = half->first()->type_code();
        const HBReal lower = source->start();
        const HBReal upper = source->end();
        const bool parametricImage =
            imageCode == gtype::kParametricCurve || imageCode == gtype::kDraggableParametricCurve;
        if (lower == upper && parametricImage) {
            image->set_bounds(HBReal(-10.0), HBReal(10.0));
        } else if (imageCode == gtype::kFunction &&
                   (transformCode == gtype::kTranslation || transformCode == gtype::kDilatation)) {
            // The graph's domain is mapped along the x axis. A negative factor turns the
            // ends round: they are put back in order so that the image keeps a range.
            const HBReal a = transform::ApplyToPoint(t, s_point(lower, HBReal(0.0))).x;
            const HBReal b = transform::ApplyToPoint(t, s_point(upper, HBReal(0.0))).x;
            image->set_bounds(std::min(a, b), std::max(a, b));
        } else {
            image->set_bounds(lower, upper);
        }
        if (handler) handler->Notified(HBGObject(imageObject));
        PropagateCurveBounds(HBGObject(imageObject), handler, curve);
    }
}

// --- User variables and functions ----------------------------------------------------------

bool constraint_engine::SetVariableValues(const VariableAssignmentRecord& record, bool refuseUnsolvable) {
    VariableEngine* variables = VariableGraph();
    if (!variables) return true;
    // What the figure and the variables were before, to go back to when the new values
    // cannot be met: a failed solve has run the steps of its plan that found a solution
    // and stopped at the first that did not, leaving some objects moved and the objects
    // that rest on them where they were.
    VariableAssignmentRecord before;
    variables->GetVariableValues(before);
    std::vector<HBGObject> kept;
    for (gobject* object : LiveObjects()) {
        object->save_state();
        kept.emplace_back(object);
    }
    const bool fixedChanged = variables->ApplyAssignments(record);
    // The expression vertices take their new numbers before the objects read them;
    // otherwise the figure would be solved with the old values and stay where it was.
    variables->RefreshExpressions();
    UpdateFromResults();
    if (fixedChanged) {
        SetValuesChanged();
        SetSymbolicResetPending();
    }
    const bool solved = ResolveConstraints(true) != kGraphIncomplete;
    // Refused values give way to the last solved ones. Values kept although the figure
    // cannot take them (a file's) keep the figure as it was given with them too: left
    // half-moved, the next solve would start from objects no one placed there, and the
    // reader's own failed solve would put back those rather than the ones read.
    if (!solved) PutBackVariables(refuseUnsolvable ? before : record, kept);
    if (variableChangeHandler_) variableChangeHandler_->Changed(1);
    variables->RefreshExpressions();
    return solved;
}

void constraint_engine::PutBackVariables(const VariableAssignmentRecord& before, const std::vector<HBGObject>& kept) {
    VariableEngine* variables = VariableGraph();
    if (!variables) return;
    // The record holds the old numbers in its handles: assigning it gives every variable
    // (the ones the solve moved as well) its old value and its old lock.
    if (variables->ApplyAssignments(before)) {
        // The lock changed back: the plan built for the refused locks is not the figure's.
        SetValuesChanged();
        SetSymbolicResetPending();
    }
    variables->RefreshExpressions();
    UpdateFromResults();
    // Last, so that every object has exactly the values of the last solved figure.
    for (const HBGObject& object : kept)
        if (objects_.contains(object.get())) object->swap_saved_state();
}

void constraint_engine::SetUserFunctions(const FunctionList& functions) {
    VariableEngine* variables = VariableGraph();
    if (!variables) return;
    variables->RegisterFunctions(functions);
    SetValuesChanged();
    // Cached numbers that used the functions are computed again, then every value edge
    // re-reads its value.
    HBRealReevaluateFunctional reevaluate;
    ApplyFunctional(reevaluate, true);
    for (gobject* object : LiveObjects()) {
        if (auto* quantity = dynamic_cast<QuantitativeSymEdge*>(object)) {
            if (!quantity->expression_object()) quantity->reevaluate_value();
        }
    }
    ResolveConstraints(true);
    if (variableChangeHandler_) variableChangeHandler_->Changed(2);
}

void constraint_engine::SetVariablesAndFunctions(const VariableAssignmentRecord& record,
                                                 const FunctionList& functions) {
    if (VariableEngine* variables = VariableGraph()) variables->RegisterFunctions(functions);
    ResolveConstraints(true);
    SetVariableValues(record);
}

// --- Drags ---------------------------------------------------------------------------------

void constraint_engine::RefreshMovedObject(gobject& object) {
    RefreshAllResultsNext();
    object.refresh_variables(*this);
    object.refresh_symbolic(*this);
}

bool constraint_engine::MoveLine(const HBGObject& line, const s_line& newLine,
                                 const s_point& anchor) {
    auto* straight = dynamic_cast<gline*>(line.get());
    if (!straight || line->type_code() != gtype::kLine) return false;
    straight->set_reference_point(anchor);
    s_line target = newLine;
    const s_line current = line->as_line();
    // The line keeps its orientation.
    if (Dot(current.n, target.n) < HBReal(0.0)) {
        target.n = target.n.Negated();
        target.c = -target.c;
    }
    ForgetKeptPlans();
    BeginTrial();
    PinForDrag(line);
    straight->set_line_value(target);
    PinForDrag(line);
    ObjectValueChanged(line.get());
    return true;
}

bool constraint_engine::DragSelection(const s_vector& displacement) {
    const transform shift = transform::Translation(displacement);
    objects_.set_implied_removal_bits(false);
    objects_.mark_all_implied_removals();
    std::vector<gobject*> movedSet;
    for (gobject* object : LiveObjects()) {
        if (object->is_marked_for_deletion() || object->has_flag2(gflag2::kImpliedRemoval)) {
            movedSet.push_back(object);
        }
    }
    std::vector<HBGObject> keep(movedSet.begin(), movedSet.end());
    // The plans of the last move may serve again for the same moved set (each is checked
    // before it is taken); another set plans afresh.
    if (!std::equal(movedSet.begin(), movedSet.end(), keptMovedSet_.begin(), keptMovedSet_.end())) {
        ForgetKeptPlans();
        keptMovedSet_.assign(movedSet.begin(), movedSet.end());
    }
    keepPlans_ = planReuse_;
    // Sorted by address for the lookups (the set itself keeps the list order for the pins
    // below): selecting the whole figure must not make each move quadratic.
    std::vector<const gobject*> movedLookup(movedSet.begin(), movedSet.end());
    std::sort(movedLookup.begin(), movedLookup.end());
    auto inMovedSet = [&movedLookup](const gobject* o) {
        return o && std::binary_search(movedLookup.begin(), movedLookup.end(), o);
    };

    // One flag over the whole walk: once something moved, every later object of the set
    // is announced, and the edges and fixed-by-coordinates points met before that are
    // passed over.
    bool moved = false;
    for (gobject* object : LiveObjects()) {
        if (!inMovedSet(object)) continue;
        if (!IsFixedObject(*object)) {
            bool skipped = false;
            switch (object->type_code()) {
                case gtype::kBasicCircle:
                case gtype::kCircle:
                case gtype::kLine:
                    object->apply_transform(shift);
                    moved = true;
                    break;
                case gtype::kPoint:
                    if (!FixedByCoordinates(*object)) {
                        object->move_by(displacement);
                        moved = true;
                    } else if (!moved) {
                        skipped = true;
                    }
                    break;
                case gtype::kFunction:
                    moved = true;
                    break;
                default:
                    if (object->is_determining() && !moved) {
                        skipped = true;
                    } else {
                        object->apply_transform(shift);
                        if (!object->is_determining()) moved = true;
                    }
                    break;
            }
            if (!skipped) RefreshMovedObject(*object);
        }
        if (moved) ObjectValueChanged(object);
    }

    // A selection that moves nothing (a constraint's label alone) opens no trial: its pins
    // put the selected objects last in the list until a solve closes the trial, and a
    // figure stored meanwhile would keep that order, which the figure shown no longer has.
    if (!moved) return false;
    RederiveFromMovedPoints(movedSet);

    BeginTrial();
    for (gobject* object : movedSet) PinForDrag(HBGObject(object));
    return true;
}

void constraint_engine::RederiveFromMovedPoints(const std::vector<gobject*>& movedSet) {
    std::vector<const gobject*> movedLookup(movedSet.begin(), movedSet.end());
    std::sort(movedLookup.begin(), movedLookup.end());
    auto inMovedSet = [&movedLookup](const gobject* o) {
        return o && std::binary_search(movedLookup.begin(), movedLookup.end(), o);
    };
    for (gobject* object : LiveObjects()) {
        switch (object->type_code()) {
            case gtype::kCircle: {
                auto* circle = static_cast<gcircle*>(object);
                if (!inMovedSet(circle->centre_object()) &&
                    !inMovedSet(circle->point_on_circle())) {
                    break;
                }
                circle->update_from_points();
                ObjectValueChanged(object);
                break;
            }
            case gtype::kSegment:
            case gtype::kVector: {
                auto* segment = static_cast<gsegment*>(object);
                if (!inMovedSet(segment->first_endpoint()) &&
                    !inMovedSet(segment->second_endpoint())) {
                    break;
                }
                segment->set_line_value(segment->line_through_ends());
                RefreshMovedObject(*object);
                ObjectValueChanged(object);
                break;
            }
            case gtype::kCentralConic: {
                auto* conic = static_cast<gcentral_conic*>(object);
                if (!inMovedSet(conic->first_definer()) && !inMovedSet(conic->second_definer()) &&
                    !inMovedSet(conic->third_definer())) {
                    break;
                }
                conic->refresh_from_definers();
                RefreshConicNumbers(*conic);
                RefreshMovedObject(*object);
                ObjectValueChanged(object);
                break;
            }
            default:
                break;
        }
    }
}

SymScalar constraint_engine::DragCurveParameter(const HBGObject& curve, const CurveDrag& drag,
                                                const OrderedSymScalarList& heldFixed) {
    if (!curve || !IsDraggableCurve(*curve)) return SymScalar(0);
    auto* draggable = dynamic_cast<SymDraggableCurve*>(curve.get());
    if (!draggable || heldFixed.Count() >= draggable->parameter_count()) return SymScalar(0);
    const int32_t i = draggable->most_sensitive_parameter(drag.from.x, &heldFixed);
    if (i < 0 || i >= draggable->parameter_count()) return SymScalar(0);
    MoveCurveParameter(*curve, *draggable, i, drag);
    return draggable->GetParameter(i);
}

void constraint_engine::SetCurveParameterValue(const HBGObject& curve, const SymScalar& parameter,
                                               const CurveDrag& drag) {
    auto* draggable = dynamic_cast<SymDraggableCurve*>(curve.get());
    if (!draggable || draggable->parameter_count() == 0) return;
    const int32_t i = draggable->index_of_parameter(parameter);
    if (i < 0) return;
    MoveCurveParameter(*curve, *draggable, i, drag);
}

bool constraint_engine::IsDraggableCurve(const gobject& curve) {
    const int32_t code = curve.type_code();
    if (code != gtype::kFunction && code != gtype::kPolarFunction &&
        code != gtype::kDraggableParametricCurve) {
        return false;
    }
    // The image of another curve follows that curve: it is not dragged on its own.
    for (gobject* e : IncidentEdges(curve)) {
        if (e->type_code() == gtype::kImage && !static_cast<gimage*>(e)->is_source_side()) {
            return false;
        }
    }
    return true;
}

void constraint_engine::MoveCurveParameter(gobject& curve, SymDraggableCurve& draggable, int32_t i,
                                           const CurveDrag& drag) {
    ForgetKeptPlans();
    int32_t status = 0;
    const HBReal value = draggable.drag_parameter(i, draggable.parameter_value(i), drag.from.x,
                                                  drag.from.y, drag.to.x, drag.to.y, status);
    draggable.set_parameter_value(i, value);
    ObjectValueChanged(&curve);
}

}  // namespace qb

/*
 * Turns the selection into constraints on the figure. A Generate method empties its result, checks
 * the selection's kind numbers, fetches one, two or three items and calls the matching add action
 * of the document. Distances, angles, radii, directions, coordinates and coefficients first get a
 * fresh name or pair, wrapped by MakeValue, and equations get a template or zero; congruence,
 * parallel and incidence constraints carry no value. When a check fails, the result stays empty
 * and no action is called.
 */
#include "ui/drawview/generators/constraint_generators.h"

#include <initializer_list>

#include <wx/intl.h>

#include "doc/edit/angle_quadrant_choice.h"
#include "doc/items/values/equation.h"
#include "doc/model/selection_type.h"
#include "engine/expr/sym_expression.h"
#include "ui/drawview/generators/fresh_values.h"

namespace qb {

namespace {

// True on the first kind that matches. The list is a set of alternatives, so its order does not
// affect the answer.
bool ConstraintSelectionHasKind(const ktSelectionType& type, std::initializer_list<int> kinds) {
    for (const int kind : kinds)
        if (type.Contains(kind)) return true;
    return false;
}

// The one selected item when the selection is of one of the kinds; empty otherwise.
ktItemWeakRef SingleConstrainedItem(ktDoc& document, std::initializer_list<int> kinds) {
    ktItemWeakRef item;
    // The test and the fetch both have to succeed. Callers see either failure as an expired
    // reference and stop before they ask for a name.
    if (!ConstraintSelectionHasKind(document.GetSelectionType(), kinds)) return {};
    if (!document.GetSingleSelection(item)) return {};
    return item;
}

// The two selected items when the selection is of one of the kinds.
bool TwoConstrainedItems(ktDoc& document, std::initializer_list<int> kinds, ktItemWeakRef& first,
                         ktItemWeakRef& second) {
    // The fetch runs only after a kind has matched, so on a wrong kind the two references stay as
    // the caller made them. Callers use them only when this returns true.
    return ConstraintSelectionHasKind(document.GetSelectionType(), kinds) && document.GetTwoSelections(first, second);
}

}  // namespace

// --- Distance, angle, radius --------------------------------------------------------------------

void ktDrawView::DistanceConstraintGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    ktItemWeakRef first;
    ktItemWeakRef second;
    // The null test stands first because the helper takes the document by reference. The three
    // kinds are the same ones the distance annotation accepts for a pair, but an arc's length has
    // no constraint here.
    if (!document || !TwoConstrainedItems(*document, {12, 19, 11}, first, second)) return;
    SymExpression name;
    // Asked for after the selection has passed, so a selection that does not fit takes no name.
    // Without a name there is no value to give the constraint, and the result stays empty.
    if (!generator_values::FreshVariable(*document, generator_values::kDistanceName, name)) return;
    result = document->AddDistanceConstraint(first, second, generator_values::MakeValue(name));
}

wxString ktDrawView::DistanceConstraintGenerator::GetUndoName() const {
    return wxGetTranslation(wxS("Add Distance Constraint"));
}

void ktDrawView::AngleConstraintGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    ktItemWeakRef first;
    ktItemWeakRef second;
    if (!document || !TwoConstrainedItems(*document, {12}, first, second)) return;
    // The angle between the two arms the user clicked; when the clicks do not tell, the
    // free angle the last press pointed into. With every angle taken, the first quadrant.
    // An angle that exists already comes back from the action.
    dvAngleQuadrant quadrant(true, true);
    // The quadrant belongs to first and second in this order, so the same order must be kept in
    // the call that adds the constraint. It goes in with both flags true and may come back
    // changed.
    ChoosePickedAngleQuadrant(*document, first, second, quadrant, document->GetPointerPosition());
    SymExpression name;
    if (!generator_values::FreshVariable(*document, generator_values::kAngleName, name)) return;
    result = document->AddAngleConstraint(quadrant, first, second, generator_values::MakeValue(name));
}

wxString ktDrawView::AngleConstraintGenerator::GetUndoName() const {
    return wxGetTranslation(wxS("Add Angle Constraint"));
}

void ktDrawView::CircleRadiusConstraintGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (!document) return;
    const ktItemWeakRef circle = SingleConstrainedItem(*document, {4});
    // An expired reference here means that the selection was not exactly one item of kind 4.
    if (circle.expired()) return;
    SymExpression name;
    if (!generator_values::FreshVariable(*document, generator_values::kRadiusName, name)) return;
    result = document->AddCircleRadiusConstraint(circle, generator_values::MakeValue(name));
}

wxString ktDrawView::CircleRadiusConstraintGenerator::GetUndoName() const {
    return wxGetTranslation(wxS("Add Circle Radius Constraint"));
}

// --- Relations ------------------------------------------------------------------------------

void ktDrawView::CongruenceConstraintGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    // The kind decides whether the selection can be congruent at all; the number of items is found
    // out below by trying two and then three. If neither fetch succeeds, the result stays empty.
    if (!document || !ConstraintSelectionHasKind(document->GetSelectionType(), {13, 18})) return;
    ktItemWeakRef first;
    ktItemWeakRef second;
    ktItemWeakRef third;
    // Renumbered first, so that the new group's marks follow the ones in use.
    if (document->GetTwoSelections(first, second))
        result = document->AddCongruenceConstraint(first, second, true);
    else if (document->GetThreeSelections(first, second, third))
        result = document->AddCongruenceConstraint(first, second, third, true);
}

wxString ktDrawView::CongruenceConstraintGenerator::GetUndoName() const {
    return wxGetTranslation(wxS("Add Congruence Constraint"));
}

void ktDrawView::ParallelConstraintGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (!document || !ConstraintSelectionHasKind(document->GetSelectionType(), {12, 17})) return;
    ktItemWeakRef first;
    ktItemWeakRef second;
    ktItemWeakRef third;
    // Two lines and three lines go to different overloads of the action, so three lines become one
    // constraint over all of them, not a chain of pairs. The annotation, by contrast, marks each
    // line on its own.
    if (document->GetTwoSelections(first, second))
        result = document->AddParallelConstraint(first, second, true);
    else if (document->GetThreeSelections(first, second, third))
        result = document->AddParallelConstraint(first, second, third, true);
}

wxString ktDrawView::ParallelConstraintGenerator::GetUndoName() const {
    return wxGetTranslation(wxS("Add Parallel Constraint"));
}

void ktDrawView::IncidenceConstraintGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    ktItemWeakRef first;
    ktItemWeakRef second;
    // Kind 19 is also accepted by the distance constraint, so the same selection can serve both
    // commands. The items are passed on in the order in which they were fetched.
    if (!document || !TwoConstrainedItems(*document, {19, 20}, first, second)) return;
    result = document->AddIncidence(first, second);
}

wxString ktDrawView::IncidenceConstraintGenerator::GetUndoName() const { return wxGetTranslation(wxS("Add Incidence")); }

// --- Coordinates, directions, equations, vector coefficients ------------------------------------

bool ktDrawView::CoordinateConstraintGenerator::MakeCoordinateVariables(SymExpression& out, ktDoc* document) {
    // The null test makes this callable without a document: it then returns false and leaves the
    // output untouched. The coordinate annotation calls it too, so both commands draw on the same
    // pair.
    return document != nullptr && generator_values::FreshCoordinatePair(*document, out);
}

void ktDrawView::CoordinateConstraintGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (!document) return;
    const ktItemWeakRef point = SingleConstrainedItem(*document, {2});
    SymExpression pair;
    // With no point the right side is skipped, so no pair is asked for in vain.
    if (point.expired() || !MakeCoordinateVariables(pair, document)) return;
    result = document->AddCoordinateConstraint(point, generator_values::MakeValue(pair));
}

wxString ktDrawView::CoordinateConstraintGenerator::GetUndoName() const {
    return wxGetTranslation(wxS("Add Coordinate Constraint"));
}

void ktDrawView::DirectionConstraintGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (!document) return;
    // A single axis is no straight item of kind 3: its direction is fixed already.
    const ktItemWeakRef line = SingleConstrainedItem(*document, {3});
    if (line.expired()) return;
    SymExpression name;
    // Any direction other than 0 takes an angle name, and 0 takes a slope name. The undo name
    // makes the same test, so the two have to be changed together.
    const int kind = direction_ != 0 ? generator_values::kAngleName : generator_values::kSlopeName;
    if (!generator_values::FreshVariable(*document, kind, name)) return;
    // The number itself goes to the action, whereas the direction annotation passes only whether
    // it is not 0.
    result = document->AddDirectionConstraint(line, direction_, generator_values::MakeValue(name));
}

wxString ktDrawView::DirectionConstraintGenerator::GetUndoName() const {
    return wxGetTranslation(direction_ != 0 ? wxS("Add Direction Constraint") : wxS("Add Slope Constraint"));
}

void ktDrawView::EquationConstraintGenerator::MakeEquationValue(SymScalar& out, int curveKind, ktDoc* document) const {
    // Only the value 1 asks for a template suited to the curve's kind. Any other value, or a null
    // document, gives the scalar 0, so the output is set on every path.
    if (document != nullptr && implicit_ == 1) out = document->MakeEquationTemplate(curveKind);
    else out = SymScalar(0);
}

void ktDrawView::EquationConstraintGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (!document) return;
    // A conic, a straight item or a circle.
    const ktItemWeakRef curve = SingleConstrainedItem(*document, {5, 3, 4});
    if (curve.expired()) return;
    SymScalar equation;
    // The curve kind is read only after the expiry test above, so it is asked of a curve that was
    // found.
    MakeEquationValue(equation, GetItemCurveKind(curve), document);
    // The same implicit_ value that chose between template and zero goes along with the equation,
    // so the two arguments match.
    result = document->AddEquationConstraint(curve, implicit_, generator_values::MakeValue(SymExpression(equation)));
}

wxString ktDrawView::EquationConstraintGenerator::GetUndoName() const {
    return wxGetTranslation(wxS("Add Equation Constraint"));
}

void ktDrawView::VectorCoefficientConstraintGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (!document) return;
    // One item only: two selected points (kind 11) have no components of their own.
    const ktItemWeakRef item = SingleConstrainedItem(*document, {11, 3});
    SymExpression pair;
    // The item is checked before the pair is asked for. Both coefficients travel in one
    // expression, so a single constraint holds the pair.
    if (item.expired() || !generator_values::FreshCoefficientPair(*document, pair)) return;
    result = document->AddCoefficientConstraint(item, generator_values::MakeValue(pair));
}

wxString ktDrawView::VectorCoefficientConstraintGenerator::GetUndoName() const {
    return wxGetTranslation(wxS("Add Coefficient Constraint"));
}

}  // namespace qb

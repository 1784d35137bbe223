#include "ui/drawview/generators/measure_generators.h"

#include <initializer_list>

#include <wx/intl.h>

#include "doc/edit/angle_quadrant_choice.h"
#include "doc/items/values/equation.h"
#include "doc/items/values/function_equation_measure.h"
#include "engine/graph/gobject.h"
#include "engine/graph/hb_gobject.h"
#include "doc/model/selection_type.h"

namespace qb {

namespace {

bool SelectionHasAnyKind(const ktSelectionType& type, std::initializer_list<int> kinds) {
    for (const int kind : kinds)
        if (type.Contains(kind)) return true;
    return false;
}

// The one selected item when the selection is of one of the kinds; empty otherwise.
ktItemWeakRef SingleSelectionOfKind(ktDoc& document, std::initializer_list<int> kinds) {
    ktItemWeakRef item;
    if (!SelectionHasAnyKind(document.GetSelectionType(), kinds)) return {};
    if (!document.GetSingleSelection(item)) return {};
    return item;
}

}  // namespace

// --- Distance --------------------------------------------------------------------------------

void ktDrawView::DistanceMeasureGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (!document) return;
    // Two straight items, a point and a straight item, or two points (one segment or
    // vector stands for its two end points).
    ktItemWeakRef first;
    ktItemWeakRef second;
    if (SelectionHasAnyKind(document->GetSelectionType(), {12, 19, 11}) && document->GetTwoSelections(first, second)) {
        result = document->AddDistanceMeasure(first, second, real_, nullptr, nullptr, false);
        return;
    }
    // One arc: its length, which is always evaluated symbolically at once.
    const ktItemWeakRef arc = SingleSelectionOfKind(*document, {10});
    if (arc.expired()) return;
    arc_ = true;
    result = document->AddArcDistanceMeasure(arc, real_, nullptr, nullptr, false);
}

wxString ktDrawView::DistanceMeasureGenerator::GetUndoName() const {
    return wxGetTranslation(wxS("Add Distance Measure"));
}

// --- Angle -----------------------------------------------------------------------------------

void ktDrawView::AngleMeasureGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (!document || !document->GetSelectionType().Contains(12)) return;
    ktItemWeakRef first;
    ktItemWeakRef second;
    if (!document->GetTwoSelections(first, second)) return;
    // The angle between the two arms the user clicked; when the clicks do not tell, the
    // free angle that the last press pointed into. With none free, the first quadrant.
    // An angle that exists already comes back from the action.
    dvAngleQuadrant quadrant(true, true);
    ChoosePickedAngleQuadrant(*document, first, second, quadrant, document->GetPointerPosition());
    result = document->AddAngleMeasure(quadrant, first, second, real_, nullptr, nullptr, false);
}

wxString ktDrawView::AngleMeasureGenerator::GetUndoName() const { return wxGetTranslation(wxS("Add Angle Measure")); }

// --- Area, radius, perimeter -----------------------------------------------------------------

void ktDrawView::AreaMeasureGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (!document) return;
    // A polygon, a circle or an n-gon.
    const ktItemWeakRef shape = SingleSelectionOfKind(*document, {8, 4, 33});
    if (!shape.expired()) result = document->AddAreaMeasure(shape, real_, nullptr, nullptr, false);
}

wxString ktDrawView::AreaMeasureGenerator::GetUndoName() const { return wxGetTranslation(wxS("Add Area Measure")); }

void ktDrawView::CircleRadiusMeasureGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (!document) return;
    const ktItemWeakRef circle = SingleSelectionOfKind(*document, {4});
    if (!circle.expired()) result = document->AddCircleRadiusMeasure(circle, real_, nullptr, nullptr, false);
}

wxString ktDrawView::CircleRadiusMeasureGenerator::GetUndoName() const {
    return wxGetTranslation(wxS("Add Circle Radius Measure"));
}

void ktDrawView::PerimeterMeasureGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (!document) return;
    const ktItemWeakRef shape = SingleSelectionOfKind(*document, {8, 4, 33});
    if (!shape.expired()) result = document->AddPerimeterMeasure(shape, real_, nullptr, nullptr, false);
}

wxString ktDrawView::PerimeterMeasureGenerator::GetUndoName() const {
    return wxGetTranslation(wxS("Add Perimeter Measure"));
}

// --- Coordinates, directions, vector coefficients and equations ---------------------------------

void ktDrawView::CoordinateMeasureGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (!document) return;
    const ktItemWeakRef point = SingleSelectionOfKind(*document, {2});
    if (!point.expired()) result = document->AddCoordinateMeasure(point, real_, nullptr, nullptr, false);
}

wxString ktDrawView::CoordinateMeasureGenerator::GetUndoName() const {
    return wxGetTranslation(wxS("Add Coordinate Measure"));
}

void ktDrawView::DirectionMeasureGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (!document) return;
    const ktItemWeakRef line = SingleSelectionOfKind(*document, {3});
    if (!line.expired()) result = document->AddDirectionMeasure(line, direction_ != 0, real_, nullptr, nullptr, false);
}

wxString ktDrawView::DirectionMeasureGenerator::GetUndoName() const {
    return wxGetTranslation(direction_ != 0 ? wxS("Add Direction Measure") : wxS("Add Slope Measure"));
}

void ktDrawView::VectorCoefficientMeasureGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (!document) return;
    // A single vector: the document's action takes vectors only.
    const ktItemWeakRef vector = SingleSelectionOfKind(*document, {11, 3});
    if (!vector.expired()) result = document->AddCoefficientMeasure(vector, real_, nullptr, nullptr, false);
}

wxString ktDrawView::VectorCoefficientMeasureGenerator::GetUndoName() const {
    return wxGetTranslation(wxS("Add Coefficient Measure"));
}

void ktDrawView::EquationMeasureGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (!document) return;
    const ktItemWeakRef curve = SingleSelectionOfKind(*document, {5, 9, 3, 4, 6});
    if (curve.expired()) return;
    // The slope-intercept style of a line's equation, as a new measure shows it.
    constexpr int kSlopeInterceptStyle = 1;
    result = document->AddEquationMeasure(curve, implicit_ != 0 ? ktEquation::kImplicitForm : ktEquation::kParametricForm,
                                          real_, nullptr, nullptr, kSlopeInterceptStyle, false);
    if (result.expired() || real_ != 1) return;
    // Solving waits while the generator runs; the numeric equations follow the solve that
    // ends the generator's hold, and are refreshed at once here.
    document->SolveAndRefresh(false);
    document->RefreshCurveItems();
}

void ktDrawView::EquationMeasureGenerator::Place(ktDrawView* view, const ktItemWeakRef& item) {
    const ktItemLock<ktFunctionEquationMeasure> measure(item);
    if (!measure) {
        ItemGenerator::Place(view, item);
        return;
    }
    if (measure->GetParentCount() != 1) return;
    const ktItemPtr curveItem = measure->GetParent(0).lock();
    s_point anchor;
    if (!curveItem || !curveItem->GetAnchorPoint(anchor)) return;
    gobject* curve = GObjectAsLocus(curveItem->GetEngineObject());
    ktFunctionEquationMeasureAttachment* attachment = measure->GetFunctionAttachment();
    if (curve == nullptr || attachment == nullptr) return;
    s_point foot;
    HBReal parameter(0.0);
    curve->project_point(foot, anchor, parameter);
    attachment->SetParameter(parameter);
    measure->MoveAttachedTo(anchor, false);
}

wxString ktDrawView::EquationMeasureGenerator::GetUndoName() const {
    return wxGetTranslation(wxS("Add Equation Measure"));
}

}  // namespace qb

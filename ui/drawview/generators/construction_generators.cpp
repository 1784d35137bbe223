#include "ui/drawview/generators/construction_generators.h"

#include <initializer_list>
#include <utility>
#include <vector>

#include <wx/intl.h>

#include "doc/edit/angle_quadrant_choice.h"
#include "doc/model/selection_type.h"

namespace qb {

namespace {

bool ConstructionSelectionHasKind(const ktSelectionType& type, std::initializer_list<int> kinds) {
    for (const int kind : kinds)
        if (type.Contains(kind)) return true;
    return false;
}

// The two selected items, in selection order, when the selection is of one of the kinds
// (one segment stands for its two end points).
bool TwoConstructionSelections(ktDoc& document, std::initializer_list<int> kinds, ktItemWeakRef& first,
                               ktItemWeakRef& second) {
    if (!ConstructionSelectionHasKind(document.GetSelectionType(), kinds)) return false;
    return document.GetTwoSelections(first, second);
}

// A point and a straight item (kind 19): the straight item and the point, whichever the
// user selected first -- the actions take the line first.
bool LineAndPointSelection(ktDoc& document, ktItemWeakRef& line, ktItemWeakRef& point) {
    if (!document.GetSelectionType().Contains(19)) return false;
    return document.GetPointAndOtherSelection(point, line);
}

}  // namespace

bool ChooseAngleBisectorQuadrant(ktDoc& document, const ktItemWeakRef& first, const ktItemWeakRef& second,
                                 dvAngleQuadrant& quadrant, const s_point& point) {
    const HBGObject a = document.GetEngineObject(first);
    const HBGObject b = document.GetEngineObject(second);
    if (!a || !b) return false;
    const auto notBisected = [&](const dvAngleQuadrant& candidate) {
        return document.FindEquivalentAngleBisectorConstraint(a, b, candidate, HBGObject()).expired();
    };
    // The angle between the two arms the user clicked, as for the angle items, unless it
    // is bisected already: a second bisector would be a second line on the first.
    const ktPickedArms arms = PickedArmsOf(first, second);
    if (arms.IsKnown() && notBisected(arms.GetQuadrant())) {
        quadrant = arms.GetQuadrant();
        return true;
    }
    return NearestFreeAngleQuadrant(first, second, point, arms, notBisected, quadrant);
}

void ktDrawView::IntersectionGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    ktItemWeakRef first;
    ktItemWeakRef second;
    // Line and conic, line and circle, two circles, two segments, two lines.
    if (document && TwoConstructionSelections(*document, {27, 26, 14, 13, 12}, first, second))
        result = document->AddIntersection(first, second);
}

wxString ktDrawView::IntersectionGenerator::GetUndoName() const { return wxGetTranslation(wxS("Add Intersection")); }

void ktDrawView::MidpointGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    ktItemWeakRef first;
    ktItemWeakRef second;
    if (document && TwoConstructionSelections(*document, {11}, first, second))
        result = document->AddMidpoint(first, second);
}

wxString ktDrawView::MidpointGenerator::GetUndoName() const { return wxGetTranslation(wxS("Add Midpoint")); }

void ktDrawView::ParallelGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    ktItemWeakRef line;
    ktItemWeakRef point;
    if (document && LineAndPointSelection(*document, line, point)) result = document->AddParallelLine(line, point);
}

wxString ktDrawView::ParallelGenerator::GetUndoName() const { return wxGetTranslation(wxS("Add Parallel Line")); }

void ktDrawView::PerpendicularBisectorGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    ktItemWeakRef first;
    ktItemWeakRef second;
    if (document && TwoConstructionSelections(*document, {11}, first, second))
        result = document->AddPerpendicularBisector(first, second);
}

wxString ktDrawView::PerpendicularBisectorGenerator::GetUndoName() const {
    return wxGetTranslation(wxS("Add Perpendicular Bisector"));
}

void ktDrawView::PerpendicularGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    ktItemWeakRef line;
    ktItemWeakRef point;
    if (document && LineAndPointSelection(*document, line, point))
        result = document->AddPerpendicularLine(line, point);
}

wxString ktDrawView::PerpendicularGenerator::GetUndoName() const {
    return wxGetTranslation(wxS("Add Perpendicular Line"));
}

void ktDrawView::AngleBisectorGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    ktItemWeakRef first;
    ktItemWeakRef second;
    if (!document || !TwoConstructionSelections(*document, {12}, first, second)) return;
    // The angle the last press pointed into, among those not bisected yet; with every
    // angle bisected, the first quadrant.
    dvAngleQuadrant quadrant(true, true);
    ChooseAngleBisectorQuadrant(*document, first, second, quadrant, document->GetPointerPosition());
    result = document->AddAngleBisector(first, second, quadrant);
}

wxString ktDrawView::AngleBisectorGenerator::GetUndoName() const {
    return wxGetTranslation(wxS("Add Angle Bisector"));
}

// --- Polygon ----------------------------------------------------------------------------------

void ktDrawView::PolygonGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (!document || ConstructionSelectionHasKind(document->GetSelectionType(), {33, 32})) return;
    // The engine reads the selected objects; no parents of the caller's.
    result = document->AddPolygon(std::vector<ktItemWeakRef>());
}

wxString ktDrawView::PolygonGenerator::GetUndoName() const { return wxGetTranslation(wxS("Add Polygon")); }

}  // namespace qb

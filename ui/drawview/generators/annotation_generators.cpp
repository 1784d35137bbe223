/*
 * Adds labels and marks to the selected items without constraining them. A Generate method first
 * empties its result, then checks the selection's kind numbers, fetches the items as weak
 * references and hands them to one of the document's add actions, whose return value becomes the
 * result. Single names come from FreshNotation, while coordinates and coefficients take a fresh
 * pair; both are typeset before they are added. A selection that does not fit leaves the result
 * empty.
 */
#include "ui/drawview/generators/annotation_generators.h"

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include <wx/intl.h>

#include "doc/edit/angle_quadrant_choice.h"
#include "doc/items/item.h"
#include "doc/items/item_visitor.h"
#include "doc/model/selection_type.h"
#include "engine/expr/sym_expression.h"
#include "ui/drawview/generators/fresh_values.h"

namespace qb {

namespace {

// A selection can carry several kind numbers at once, and one match is enough: a type with 3 and
// 11 passes for {11, 3} and also for {3, 12, 17}. An empty list matches nothing.
bool AnnotationSelectionHasKind(const ktSelectionType& type, std::initializer_list<int> kinds) {
    for (const int kind : kinds)
        if (type.Contains(kind)) return true;
    return false;
}

// The one selected item when the selection is of one of the kinds; empty otherwise.
ktItemWeakRef SingleAnnotatedItem(ktDoc& document, std::initializer_list<int> kinds) {
    ktItemWeakRef item;
    if (!AnnotationSelectionHasKind(document.GetSelectionType(), kinds)) return {};
    // The kind alone does not settle the count, since one kind number may stand for one item or
    // for two; this fetch turns away a selection that is not a single item.
    if (!document.GetSingleSelection(item)) return {};
    return item;
}

// The one, two or three selected items, in selection order; empty for any other count.
std::vector<ktItemWeakRef> OneToThreeSelectedItems(ktDoc& document) {
    ktItemWeakRef first;
    ktItemWeakRef second;
    ktItemWeakRef third;
    // The count picks the getter, because each getter fills a fixed number of references. A fetch
    // that fails breaks out to the empty list, the same answer as for no items or for four, so a
    // caller's loop simply does not run.
    switch (document.GetSelectionCount()) {
        case 1:
            if (document.GetSingleSelection(first)) return {first};
            break;
        case 2:
            if (document.GetTwoSelections(first, second)) return {first, second};
            break;
        case 3:
            if (document.GetThreeSelections(first, second, third)) return {first, second, third};
            break;
        default:
            break;
    }
    return {};
}

// The texts the document's annotations show.
class ShownLabelsVisitor : public ktItemVisitor {
public:
    void Visit(ktItem& item, const ktItemWeakRef& /*self*/) override {
        // Items that are no annotations are passed over, and an annotation without a label adds
        // nothing. The set keeps equal texts once, so two annotations that both show "d" give one
        // entry.
        const auto* annotation = dynamic_cast<const ktAnnotation*>(&item);
        if (annotation == nullptr) return;
        const MUIRef label = annotation->GetLabel();
        if (label) labels.insert(label->ToLinearText());
    }
    std::set<std::wstring> labels;
};

// The typeset fresh variable of the name kind, a name no annotation shows yet, so that
// each new label reads differently; empty when the engine has no name.
MUIRef FreshNotation(ktDoc& document, int nameKind) {
    ShownLabelsVisitor shown;
    // The walk has to finish before a name is asked for, because the texts it gathers are the ones
    // the name must differ from. They are gathered anew on each call, so labels edited or deleted
    // since the last one are taken into account.
    document.VisitItems(shown, false);
    SymExpression name;
    // Callers test for this null notation before they add, so a missing name leads to no
    // annotation instead of one without a label.
    if (!generator_values::FreshVariableNotShown(document, nameKind, shown.labels, name)) return MUIRef();
    return generator_values::Typeset(name);
}

// The angle of the two selected straight items between the arms the user clicked, or
// when the clicks do not tell, the one that the last press pointed into.
bool AnnotatedAngle(ktDoc& document, ktItemWeakRef& first, ktItemWeakRef& second, dvAngleQuadrant& quadrant) {
    // Kind 12 is tested first, so the references are fetched only for two straight items. When
    // this returns false, callers must not use the references or the quadrant.
    if (!document.GetSelectionType().Contains(12) || !document.GetTwoSelections(first, second)) return false;
    quadrant = dvAngleQuadrant(true, true);
    // The quadrant is chosen for first and second in this order, so callers have to pass the two
    // on unswapped. The value set above stays in force if the chooser leaves it unchanged.
    ChoosePickedAngleQuadrant(document, first, second, quadrant, document.GetPointerPosition());
    return true;
}

}  // namespace

// --- Angles ---------------------------------------------------------------------------------------

void ktDrawView::AngleAnnotationGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    ktItemWeakRef first;
    ktItemWeakRef second;
    dvAngleQuadrant quadrant(true, true);
    if (!document || !AnnotatedAngle(*document, first, second, quadrant)) return;
    const MUIRef notation = FreshNotation(*document, generator_values::kAngleName);
    if (!notation) return;
    result = document->AddAngleAnnotation(quadrant, first, second, notation);
}

wxString ktDrawView::AngleAnnotationGenerator::GetUndoName() const {
    return wxGetTranslation(wxS("Add Angle Annotation"));
}

void ktDrawView::AngleCongruenceAnnotationGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    ktItemWeakRef first;
    ktItemWeakRef second;
    dvAngleQuadrant quadrant(true, true);
    if (!document || !AnnotatedAngle(*document, first, second, quadrant)) return;
    // A name of one space: the mark shows no text.
    const SymExpression blank(SymScalar(HBName(L" "), HBReal(0.0)));
    // No fresh name is asked for and the shown labels are not walked. The blank is still typeset,
    // so the action receives a notation just as it does for a named label.
    result = document->AddAngleCongruenceAnnotation(quadrant, first, second, generator_values::Typeset(blank));
}

wxString ktDrawView::AngleCongruenceAnnotationGenerator::GetUndoName() const {
    return wxGetTranslation(wxS("Add Angle Congruence Annotation"));
}

// --- Radius, coordinates, direction, vector coefficients --------------------------------------------

void ktDrawView::CircleRadiusAnnotationGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (!document) return;
    const ktItemWeakRef circle = SingleAnnotatedItem(*document, {4});
    // The helper reports a wrong kind and a wrong count alike as an empty reference, so this one
    // test covers both.
    if (circle.expired()) return;
    const MUIRef notation = FreshNotation(*document, generator_values::kRadiusName);
    if (notation) result = document->AddCircleRadiusAnnotation(circle, notation);
}

wxString ktDrawView::CircleRadiusAnnotationGenerator::GetUndoName() const {
    return wxGetTranslation(wxS("Add Circle Radius Annotation"));
}

void ktDrawView::CoordinateAnnotationGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (!document) return;
    const ktItemWeakRef point = SingleAnnotatedItem(*document, {2});
    SymExpression pair;
    // The order of the two tests matters: without a point the right side is not run and no pair is
    // asked for. MakeCoordinateVariables is inherited from the coordinate constraint's generator,
    // so a change to the pair there also changes this label.
    if (point.expired() || !MakeCoordinateVariables(pair, document)) return;
    result = document->AddCoordinateAnnotation(point, generator_values::Typeset(pair));
}

wxString ktDrawView::CoordinateAnnotationGenerator::GetUndoName() const {
    return wxGetTranslation(wxS("Add Coordinate Annotation"));
}

void ktDrawView::DirectionAnnotationGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (!document) return;
    const ktItemWeakRef line = SingleAnnotatedItem(*document, {3});
    if (line.expired()) return;
    // The name kind, the flag given to the action and the undo name must agree. Direction 1 takes
    // an angle name and passes true; direction 0 takes a slope name and passes false.
    const int kind = direction_ != 0 ? generator_values::kAngleName : generator_values::kSlopeName;
    const MUIRef notation = FreshNotation(*document, kind);
    if (notation) result = document->AddDirectionAnnotation(line, direction_ != 0, notation);
}

wxString ktDrawView::DirectionAnnotationGenerator::GetUndoName() const {
    return wxGetTranslation(direction_ != 0 ? wxS("Add Direction Annotation") : wxS("Add Slope Annotation"));
}

void ktDrawView::VectorCoefficientAnnotationGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (!document) return;
    // Kind 11 also covers two selected points, but the helper's single-item fetch fails for them,
    // so they get no label here.
    const ktItemWeakRef item = SingleAnnotatedItem(*document, {11, 3});
    SymExpression pair;
    if (item.expired() || !generator_values::FreshCoefficientPair(*document, pair)) return;
    result = document->AddCoefficientAnnotation(item, generator_values::Typeset(pair));
}

wxString ktDrawView::VectorCoefficientAnnotationGenerator::GetUndoName() const {
    return wxGetTranslation(wxS("Add Coefficient Annotation"));
}

// --- Distance -----------------------------------------------------------------------------------

void ktDrawView::DistanceAnnotationGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (!document) return;
    const ktSelectionType type = document->GetSelectionType();
    const bool pair = AnnotationSelectionHasKind(type, {12, 19, 11});
    if (!pair && !type.Contains(10)) return;
    // The name is asked for once the items are known, so that a selection that fits no
    // distance uses none.
    ktItemWeakRef first;
    ktItemWeakRef second;
    // Once both references are fetched the method ends in this branch, even when no name was
    // found, and does not go on to the arc length. A single segment can come this way too, with
    // its ends as the two points.
    if (pair && document->GetTwoSelections(first, second)) {
        const MUIRef notation = FreshNotation(*document, generator_values::kDistanceName);
        if (notation) result = document->AddDistanceAnnotation(first, second, notation);
        return;
    }
    // The length of an arc.
    ktItemWeakRef arc;
    // Kind 10 is tested again because a selection of a pair kind whose two items could not be
    // fetched also gets this far.
    if (!type.Contains(10) || !document->GetSingleSelection(arc)) return;
    const MUIRef notation = FreshNotation(*document, generator_values::kDistanceName);
    if (notation) result = document->AddArcDistanceAnnotation(arc, notation);
}

wxString ktDrawView::DistanceAnnotationGenerator::GetUndoName() const {
    return wxGetTranslation(wxS("Add Distance Annotation"));
}

// --- Marks ---------------------------------------------------------------------------------------

void ktDrawView::CongruenceAnnotationGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (!document) return;
    // The type is read once for both tests below. Kinds 3 and 11 must be present together to pass
    // as a single item; either one alone gives no mark, unless 13 or 18 is there.
    const ktSelectionType type = document->GetSelectionType();
    // Two or three segments, or one segment or vector.
    if (!AnnotationSelectionHasKind(type, {13, 18}) && !(type.Contains(3) && type.Contains(11))) return;
    // One mark per item; the last is the one placed.
    for (const ktItemWeakRef& segment : OneToThreeSelectedItems(*document))
        result = document->AddCongruenceAnnotation(segment);
}

wxString ktDrawView::CongruenceAnnotationGenerator::GetUndoName() const {
    return wxGetTranslation(wxS("Add Congruence Annotation"));
}

void ktDrawView::ParallelAnnotationGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (!document || !AnnotationSelectionHasKind(document->GetSelectionType(), {3, 12, 17})) return;
    // The list is complete before the first mark is added, so the loop does not depend on the
    // selection staying the same. Three lines give three marks and the result names the third;
    // since each pass overwrites the result, it is empty if the last add returns nothing.
    for (const ktItemWeakRef& line : OneToThreeSelectedItems(*document)) result = document->AddParallelAnnotation(line);
}

wxString ktDrawView::ParallelAnnotationGenerator::GetUndoName() const {
    return wxGetTranslation(wxS("Add Parallel Annotation"));
}

void ktDrawView::PerpendicularAnnotationGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    ktItemWeakRef first;
    ktItemWeakRef second;
    // The tests run from left to right, so the document is used only when it is not null and the
    // items are fetched only for kind 12. No name is needed, so nothing else can stop the mark.
    if (!document || !document->GetSelectionType().Contains(12) || !document->GetTwoSelections(first, second)) return;
    result = document->AddPerpendicularAnnotation(first, second);
}

wxString ktDrawView::PerpendicularAnnotationGenerator::GetUndoName() const {
    return wxGetTranslation(wxS("Add Perpendicular Annotation"));
}

}  // namespace qb

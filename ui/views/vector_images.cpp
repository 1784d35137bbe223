/*
 * Draws a vector as an arrow, either where it lies now or where a trial value of one variable
 * would put it. Draw and DrawDragged both lock the item, find its two ends in world coordinates
 * and set the layer; DrawArrow then converts the ends to device coordinates and draws shaft and
 * head. Pen, brush and head size are worked out there from the item, so both paths give the same
 * look.
 */
#include "ui/views/vector_images.h"

#include <cmath>

#include <wx/brush.h>

#include "doc/items/display/display_properties.h"
#include "doc/items/gui/display_toolkit.h"
#include "doc/items/vector.h"
#include "engine/graph/basic_value_evaluation.h"
#include "engine/graph/gobject.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/item_style.h"
#include "ui/views/saved_pen_brush.h"

namespace qb {

namespace {

constexpr int kVectorLayer = 1;
constexpr int kVectorFilledHead = 1;
constexpr double kVectorHeadHalfWidth = 0.8;
constexpr double kVectorHeadLength = 3.2;

}  // namespace

void ktVectorImage::DrawArrow(dvDC& dc, const ViewTransform& view, const ktVector& vector,
                              s_point tail, s_point tip) {
    const ktSavedPenBrush saved(dc);
    const s_point t = view.WorldToDevice(tail);
    const s_point h = view.WorldToDevice(tip);
    const ktDisplayProperties& properties = vector.GetDisplayProperties();
    const int kind = vector.GetDisplayKind();
    dc.SetPen(MakeScaledPen(properties, kind, &view));
    dc.SetBrush(wxBrush(ToWxColour(properties.GetLineColor(kind)), wxBRUSHSTYLE_SOLID));
    // Drawn apart from the head, so a vector too short for a head still shows its line.
    dc.DrawSegment(t, h);
    const int k = GetItemCharWidth(&dc, &view, &vector);
    // Both sizes are cut to whole numbers: a character width of 12 gives 9.6 and 38.4, so 9 and
    // 38; a width of 1 gives 0 and 3.
    dc.DrawArrow(t, h, kVectorFilledHead, static_cast<int>(std::trunc(kVectorHeadHalfWidth * k)),
                 static_cast<int>(std::trunc(kVectorHeadLength * k)));
}

void ktVectorImage::Draw(dvDC* dc, const ViewTransform* view,
                         const ktItemWeakRef& reference) const {
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktVector> vector(reference);
    if (!vector) return;
    dc->GetShapeSet().SetLayer(kVectorLayer);
    s_point start;
    s_point end;
    if (!vector->GetStartPosition(start) || !vector->GetEndPosition(end)) return;
    DrawArrow(*dc, *view, *vector, start, end);
}

void ktVectorImage::DrawDragged(dvDC* dc, const ViewTransform* view,
                                const ktItemWeakRef& reference, const ktItem::ItemLookup*,
                                const SymScalar& variable, const HBReal& trialValue) const {
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktVector> vector(reference);
    if (!vector) return;
    s_point start;
    s_point end;
    // Both ends must have a position now, even though EvaluateSegmentAt is then given the same two
    // points to fill for the trial value.
    if (!vector->GetStartPosition(start) || !vector->GetEndPosition(end)) return;
    // The vector's ends are engine points; the arrow goes where they are at the value.
    const SymBasicGeomObj* first = SymBasicGeomObjOf(vector->GetStartPointObject());
    const SymBasicGeomObj* second = SymBasicGeomObjOf(vector->GetEndPointObject());
    if (first == nullptr || second == nullptr) return;
    const SymScalar variables[] = {variable};
    const HBReal values[] = {trialValue};
    if (!EvaluateSegmentAt(*first, *second, VariableValues{variables, values}, start, end)) return;
    // Set only once the evaluation has succeeded, so a trial value that gives no segment leaves
    // the layer as it was.
    dc->GetShapeSet().SetLayer(kVectorLayer);
    DrawArrow(*dc, *view, *vector, start, end);
}

}  // namespace qb

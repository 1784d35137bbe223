#include "ui/views/transform_images.h"

#include <cmath>

#include <wx/brush.h>

#include "doc/items/display/display_properties.h"
#include "doc/items/gui/display_toolkit.h"
#include "doc/items/transforms.h"
#include "doc/model/results/result.h"
#include "engine/graph/gobject.h"
#include "engine/graph/graph_type_codes.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/notation/math_style.h"
#include "ui/views/congruence_images.h"
#include "ui/views/edit_request.h"
#include "ui/views/item_style.h"
#include "ui/views/item_target.h"
#include "ui/views/saved_pen_brush.h"
#include "ui/views/validators.h"

namespace qb {

namespace {

constexpr int kTransformSymbolLayer = 0;
constexpr int kTransformValueLayer = 1;
constexpr int kTransformFilledHead = 1;
// Every transform is drawn with the colours of the constraint kind.
constexpr int kTransformColourKind = 3;

int TruncatedPixels(double factor, int charWidth) { return static_cast<int>(std::trunc(factor * charWidth)); }

// The pen of the item and a solid brush of its line colour: the symbols' heads are filled.
void SetTransformSymbolStyle(dvDC& dc, const ViewTransform& view, const ktItem& item) {
    const ktDisplayProperties& properties = item.GetDisplayProperties();
    dc.SetPen(MakeScaledPen(properties, item.GetDisplayKind(), &view));
    dc.SetBrush(wxBrush(ToWxColour(properties.GetLineColor(kTransformColourKind)), wxBRUSHSTYLE_SOLID));
}

}  // namespace

void DrawTransformValue(dvDC& dc, const ViewTransform& view, ktCentralTransform& item, const ktResultImage& image,
                        double lift) {
    ktResult value;
    item.GetValueResult(value);
    dvMathStyle style = MakeItemMathStyle(&item, &view);
    style.SetMode(item.GetValueMode());
    dc.GetShapeSet().SetLayer(kTransformValueLayer);
    s_point corner = view.WorldToDevice(item.GetAttachedPosition(false));
    corner.y = corner.y - HBReal(dc.GetCharHeight()) + HBReal(lift);
    image.DrawAt(&dc, &value, corner, style, 0);
}

// --- Editing the value ---------------------------------------------------------------------------

int ktCentralTransformImage::GetEditKind() const { return kTransformValueLayer; }

std::shared_ptr<ktItemTarget> ktCentralTransformImage::CreateTarget(const ktItemWeakRef& item, const wxRect& partBounds,
                                                                     int part) const {
    const ktItemLock<ktCentralTransform> transform(item);
    if (!transform) return nullptr;
    if (part != kTransformValueLayer) return ktItemImage::CreateTarget(item, partBounds, part);
    auto request = std::make_shared<ktEditRequestSymbolic>(item, partBounds, wxString(transform->GetValueText()));
    request->SetAngleValueFlag(static_cast<bool>(ktItemLock<ktRotation>(item)));
    return std::make_shared<ktRequestTarget>(item, part, std::move(request));
}

int ktCentralTransformImage::ValidateEdit(ktDoc* document, const ktItemWeakRef&, const SymExpression& value,
                                          bool report) const {
    return ValidateScalarValue(document, value, report);
}

// --- Dilation -----------------------------------------------------------------------------------

void ktDilationImage::Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& reference) const {
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktDilation> dilation(reference);
    if (!dilation) return;
    const ktSavedPenBrush saved(*dc);
    const int k = GetItemCharWidth(dc, view, dilation.Get());
    const ktItemPtr centre = dilation->GetParent(0).lock();
    DrawTransformValue(*dc, *view, *dilation, result_, 2.5);

    dc->GetShapeSet().SetLayer(kTransformSymbolLayer);
    SetTransformSymbolStyle(*dc, *view, *dilation);
    s_point c = view->WorldToDevice(centre ? centre->GetPositionOrOrigin() : s_point());
    c.y = c.y - HBReal(1.0);
    const HBReal d(2.5 * k);
    // Four filled arrows pointing out of the centre: below, above, left, right.
    const s_point ends[] = {s_point(c.x, c.y + d), s_point(c.x, c.y - d), s_point(c.x - d, c.y),
                            s_point(c.x + d, c.y)};
    for (const s_point& end : ends) {
        dc->DrawSegment(c, end);
        dc->DrawArrow(c, end, kTransformFilledHead, TruncatedPixels(0.8, k), k);
    }
}

// --- Rotation -----------------------------------------------------------------------------------

void ktRotationImage::Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& reference) const {
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktRotation> rotation(reference);
    if (!rotation) return;
    const ktSavedPenBrush saved(*dc);
    const ktItemPtr centre = rotation->GetParent(0).lock();
    DrawTransformValue(*dc, *view, *rotation, result_, 0.0);

    dc->GetShapeSet().SetLayer(kTransformSymbolLayer);
    SetTransformSymbolStyle(*dc, *view, *rotation);
    const s_point c = centre ? centre->GetPositionOrOrigin() : s_point();
    const int k = GetItemCharWidth(dc, view, rotation.Get());
    const HBReal r = view->PixelsToWorldLength(TruncatedPixels(3.0, k));
    const s_vector lowerLeft = s_vector(HBReal(-1.0), HBReal(-1.0)).Unit();
    const s_point a = view->WorldToDevice(c + r * lowerLeft);
    // Three quarters of a circle, open at the bottom, turning counter-clockwise whatever
    // the sign of the angle; the head at its end points along the turn. Only the head is
    // filled: a filled arc would be a disc over the centre point and the angle's value.
    // (wxDC's arc through two points also strokes the radii to the centre.)
    const int radius = TruncatedPixels(3.0, k);
    const wxPoint middle = view->WorldToDevicePoint(c);
    dc->SetBrush(*wxTRANSPARENT_BRUSH);
    dc->DrawEllipticArc(middle - wxPoint(radius, radius), wxSize(2 * radius, 2 * radius), -45.0, 225.0, true);
    SetTransformSymbolStyle(*dc, *view, *rotation);
    dc->DrawArrowhead(a, s_vector(HBReal(0.42), HBReal(1.0)).Unit(), 15.0, TruncatedPixels(1.8, k),
                      kTransformFilledHead);
}

// --- Reflection ---------------------------------------------------------------------------------

void ktReflectionImage::Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& reference) const {
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktReflection> reflection(reference);
    if (!reflection) return;
    const ktItemPtr mirror = reflection->GetParent(0).lock();
    const HBGObject object = mirror ? mirror->GetEngineObject() : HBGObject();
    if (GObjectAsLineLike(object) == nullptr) return;
    const ktSavedPenBrush saved(*dc);

    // The square stands on the mirror's middle (a segment's or vector's), or on the foot of
    // the origin on an infinite line, with its diagonals along and across the mirror.
    s_point m;
    s_vector along;
    if (SegmentMidpoint(object, m)) {
        along = object->as_vector();
    } else {
        const s_line line = GetLinePosition(object);
        const HBReal nn = line.n.x * line.n.x + line.n.y * line.n.y;
        if (nn <= HBReal(0.0)) return;
        const HBReal t = -line.c / nn;
        m = s_point(line.n.x * t, line.n.y * t);
        along = line.n.UnitNormal();
    }
    if (along.Length() <= HBReal(0.0)) return;
    const s_vector u = along.Unit();
    const s_vector n = u.UnitNormal();
    const HBReal l = view->PixelsToWorldLength(TruncatedPixels(2.0, GetItemCharWidth(dc, view, reflection.Get())));
    const s_point q1 = view->WorldToDevice(m - l * u);
    const s_point q2 = view->WorldToDevice(m + l * u);
    const s_point q3 = view->WorldToDevice(m - l * n);
    const s_point q4 = view->WorldToDevice(m + l * n);
    dc->GetShapeSet().SetLayer(kTransformSymbolLayer);
    SetTransformSymbolStyle(*dc, *view, *reflection);
    dc->DrawSegment(q3, q1);
    dc->DrawSegment(q2, q3);
    dc->DrawSegment(q4, q1);
    dc->DrawSegment(q2, q4);
}

// --- Translation --------------------------------------------------------------------------------

void ktTranslationImage::Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& reference) const {
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktTranslation> translation(reference);
    if (!translation) return;
    const ktItemPtr vector = translation->GetParent(0).lock();
    const HBGObject object = vector ? vector->GetEngineObject() : HBGObject();
    s_point middle;
    if (!object || object->type_code() != gtype::kVector || !SegmentMidpoint(object, middle)) return;
    const s_vector shift = object->as_vector();
    const HBReal length = shift.Length();
    if (length <= HBReal(0.0)) return;
    const ktSavedPenBrush saved(*dc);

    // A short arrow a little to the left of the vector, 0.4 of its length.
    const s_vector d = shift.Unit();
    const s_point beside = middle + HBReal(0.1) * d.UnitNormal();
    const HBReal h = HBReal(0.4) * length;
    const s_point tip = beside + (h / HBReal(2.0)) * d;
    const s_point tail = beside - (h / HBReal(2.0)) * d;
    const int k = GetItemCharWidth(dc, view, translation.Get());
    const int headLength = TruncatedPixels(3.2, k);
    const HBReal head = view->PixelsToWorldLength(headLength);
    dc->GetShapeSet().SetLayer(kTransformSymbolLayer);
    SetTransformSymbolStyle(*dc, *view, *translation);
    // A vector too short for its arrow still shows a head with a stub of a shaft.
    const s_point from = h <= head ? s_point(tip - (head + HBReal(0.008)) * d) : tail;
    dc->DrawArrow(view->WorldToDevice(from), view->WorldToDevice(tip), kTransformFilledHead,
                  TruncatedPixels(0.8, k), headLength);
}

}  // namespace qb

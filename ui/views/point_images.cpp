#include "ui/views/point_images.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/gui/display_toolkit.h"
#include "doc/items/point.h"
#include "doc/items/polygon.h"
#include "engine/graph/basic_value_evaluation.h"
#include "engine/graph/curve_approximations.h"
#include "engine/graph/curvilinear_polygons.h"
#include "engine/graph/gobject.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/polygon_measures.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/dv_shape_set.h"
#include "ui/draw/view_transform.h"
#include "ui/views/item_style.h"
#include "ui/views/saved_pen_brush.h"

namespace qb {

namespace {

constexpr int kFigureLayer = 1;
constexpr int kPointRimWidth = 2;
// The highlight mark of a point: its disc reaches this many highlight widths beyond the
// symbol's recorded bounds, and its ring is this wide, in the highlight colour scaled by
// the darkening factor.
constexpr int kPointMarkWidths = 2;
constexpr int kPointMarkRingWidth = 2;
constexpr double kPointMarkDarkening = 0.55;

// The highlight colour darkened and opaque: a pale, translucent highlight colour (the
// selection's light yellow) then still shows as a ring on white paper.
wxColour PointMarkRingColour(const wxColour& colour) {
    const auto darker = [](unsigned char channel) {
        return static_cast<unsigned char>(static_cast<int>(channel * kPointMarkDarkening));
    };
    return wxColour(darker(colour.Red()), darker(colour.Green()), darker(colour.Blue()), wxALPHA_OPAQUE);
}

// The pens and brushes of the point colours met last, made once: every point sets both at
// every paint, and a toolkit colour, pen and brush each cost an allocation to make. A
// figure's points share a colour or a few. GUI thread only, like drawing; never destroyed,
// so that its pens and brushes do not outlive the toolkit at the program's exit.
class PointPaints {
public:
    struct Paint {
        ktColour colour;
        wxPen pen;
        wxBrush brush;
    };
    const Paint& Get(const ktColour& colour) {
        for (const Paint& paint : paints_)
            if (paint.colour == colour) return paint;
        constexpr std::size_t kPaints = 8;
        if (paints_.size() >= kPaints) paints_.erase(paints_.begin());
        const wxColour toolkit = ToWxColour(colour);
        paints_.push_back({colour, wxPen(toolkit, kPointRimWidth, wxPENSTYLE_SOLID), wxBrush(toolkit, wxBRUSHSTYLE_SOLID)});
        return paints_.back();
    }

private:
    std::vector<Paint> paints_;
};

PointPaints& KnownPointPaints() {
    static auto* paints = new PointPaints();
    return *paints;
}

gcurvilinear_polygon* PolygonObjectOf(const ktPolygon& polygon) {
    gobject* object = polygon.GetEngineObject().get();
    if (object == nullptr || object->type_code() != gtype::kCurvilinearPolygon) return nullptr;
    return static_cast<gcurvilinear_polygon*>(object);
}

}  // namespace

wxPen MakePointPen(const ktDisplayProperties& properties, int kind) {
    return wxPen(ToWxColour(properties.GetPointColor(kind)), kPointRimWidth, wxPENSTYLE_SOLID);
}

wxBrush MakePointBrush(const ktDisplayProperties& properties, int kind) {
    return wxBrush(ToWxColour(properties.GetPointColor(kind)), wxBRUSHSTYLE_SOLID);
}

// --- Points -----------------------------------------------------------------------------

s_point ktPointImage::GetDevicePosition(const ktItem& point, const ViewTransform* view) {
    if (view == nullptr) return s_point();
    return view->WorldToDevice(point.GetPositionOrOrigin());
}

void ktPointImage::DrawSymbol(dvDC& dc, const ViewTransform* view, const ktItem& point,
                              const s_point& centre) {
    const ktSavedPenBrush saved(dc);
    dc.GetShapeSet().SetLayer(kFigureLayer);
    // Every point looks like a point, whatever display kind the item itself has.
    const ktDisplayProperties& properties = point.GetDisplayProperties();
    const int radius =
        ScaleAtLeastOne(properties.GetPointSize(kPointDisplayKind), GetViewScaleFactor(view));
    const PointPaints::Paint& paint = KnownPointPaints().Get(properties.GetPointColor(kPointDisplayKind));
    dc.SetPen(paint.pen);
    dc.SetBrush(paint.brush);
    dc.DrawCircle(centre, HBReal(radius));
    dc.SetBrush(wxNullBrush);
}

void ktPointImage::Draw(dvDC* dc, const ViewTransform* view,
                        const ktItemWeakRef& reference) const {
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktPoint> point(reference);
    if (!point) return;
    DrawSymbol(*dc, view, *point, GetDevicePosition(*point, view));
}

void ktPointImage::DrawDragged(dvDC* dc, const ViewTransform* view,
                               const ktItemWeakRef& reference, const ktItem::ItemLookup*,
                               const SymScalar& variable, const HBReal& trialValue) const {
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktPoint> point(reference);
    if (!point) return;
    const SymBasicGeomObj* symbolic = SymBasicGeomObjOf(point->GetEngineObject().AsPoint());
    if (symbolic == nullptr) return;
    const SymScalar variables[] = {variable};
    const HBReal values[] = {trialValue};
    s_point position;
    if (!EvaluatePointAt(*symbolic, VariableValues{variables, values}, position)) return;
    DrawSymbol(*dc, view, *point, view->WorldToDevice(position));
}

void ktPointImage::DrawHighlight(dvDC* dc, const ktItemWeakRef&, const dvShapeSet& shapes, int part,
                                 const wxColour& colour, int width) const {
    if (dc == nullptr) return;
    const ktSavedPenBrush saved(*dc);
    dc->SetPen(wxPen(PointMarkRingColour(colour), kPointMarkRingWidth, wxPENSTYLE_SOLID));
    dc->SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    for (const dvShapeSet::ShapePtr& shape : shapes.GetLayerShapes(part)) {
        // The symbol's recorded bounds hold its disc and rim; the mark is centred on them.
        const wxRect bounds = shape->GetBounds();
        const wxPoint centre(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
        dc->DrawCircle(centre, bounds.width / 2 + kPointMarkWidths * std::max(width, 1));
    }
}

// --- Polygons ---------------------------------------------------------------------------

void ktPolygonImage::DrawPoints(dvDC& dc, const ViewTransform& view, const ktPolygon& polygon,
                                const std::vector<s_point>& points) {
    if (points.empty()) return;
    std::vector<s_point> device;
    device.reserve(points.size());
    for (const s_point& p : points) device.push_back(view.WorldToDevice(p));
    const ktSavedPenBrush saved(dc);
    dc.GetShapeSet().SetLayer(kFigureLayer);
    const ktDisplayProperties& properties = polygon.GetDisplayProperties();
    const int kind = polygon.GetDisplayKind();
    dc.SetPen(MakeScaledPen(properties, kind, &view));
    dc.SetBrush(MakeBrush(properties, kind));
    dc.DrawClippedPolygon(static_cast<int>(device.size()), device.data(), 0, 0, true,
                          wxODDEVEN_RULE);
    dc.SetBrush(wxNullBrush);
}

void ktPolygonImage::Draw(dvDC* dc, const ViewTransform* view,
                          const ktItemWeakRef& reference) const {
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktPolygon> polygon(reference);
    if (!polygon) return;
    std::vector<s_point> outline;
    polygon->BuildOutline(outline, view->GetRegion(), view->WorldSizeOfPixel().x);
    DrawPoints(*dc, *view, *polygon, outline);
}

void ktPolygonImage::DrawDragged(dvDC* dc, const ViewTransform* view,
                                 const ktItemWeakRef& reference, const ktItem::ItemLookup*,
                                 const SymScalar& variable, const HBReal& trialValue) const {
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktPolygon> polygon(reference);
    if (!polygon) return;
    gcurvilinear_polygon* object = PolygonObjectOf(*polygon);
    if (object == nullptr) return;
    std::vector<s_point> points;
    if (!polygon_vertices_at(*object, variable, trialValue, points)) return;
    DrawPoints(*dc, *view, *polygon, points);
}

}  // namespace qb

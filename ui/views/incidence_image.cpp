/*
 * Draws the mark of an incidence in two stages. Draw turns the mark's size from character widths
 * into pixels, then DeviceSymbol turns that into world units, builds five points from the
 * incidence's position and tangent, and maps them to the device. The strokes reach the DC through
 * a visitor, so the geometry itself knows nothing of drawing.
 */
#include "ui/views/incidence_image.h"

#include <cmath>

#include "doc/items/display/display_properties.h"
#include "doc/items/incidence.h"
#include "engine/numeric/s_line.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/item_style.h"
#include "ui/views/saved_pen_brush.h"

namespace qb {

namespace {

constexpr int kIncidenceMarkLayer = 0;
constexpr int kIncidenceMarkChars = 3;

class DrawSymbolVisitor : public ktIncidenceImage::DeviceSymbol::LineVisitor {
public:
    explicit DrawSymbolVisitor(dvDC* dc) : dc_(dc) {}
    void VisitLine(s_point from, s_point to) override {
        if (dc_ != nullptr) dc_->DrawSegment(from, to);
    }

private:
    dvDC* dc_;
};

}  // namespace

ktIncidenceImage::DeviceSymbol::DeviceSymbol(const ktItemWeakRef& item, const ViewTransform& view,
                                             int sizeInPixels) {
    const ktItemLock<ktIncidence> incidence(item);
    if (!incidence) return;
    s_point p;
    HBReal parameter;
    s_line tangent;
    if (!incidence->GetPointPosition(p, parameter) || !incidence->GetTangentLine(tangent)) return;
    // Pixels become world units here, so the mark keeps its screen size at any zoom: 12 pixels at
    // 0.5 world units each give s = 6.
    const HBReal s = HBReal(static_cast<double>(sizeInPixels)) * view.WorldSizeOfPixel().x;
    if (!(s > HBReal(0.0))) return;
    const s_vector& n = tangent.n;
    // The normal turned by a quarter gives the curve's direction. With n = (0, 1) and s = 6, a is
    // (-6, 0) and b is (0, 3), so the corners lie at p + (-6, ±3) and p + (6, ±3).
    const s_vector along(-n.y, n.x);
    const s_vector a = along * s;
    const s_vector b = n * (s / HBReal(2.0));
    world_[0] = p;
    world_[1] = s_point(p + a + b);
    world_[2] = s_point(p + a - b);
    world_[3] = s_point(p - a + b);
    world_[4] = s_point(p - a - b);
    for (int i = 0; i < 5; ++i) device_[i] = view.WorldToDevice(world_[i]);
    valid_ = true;
}

void ktIncidenceImage::DeviceSymbol::VisitLines(LineVisitor& visitor) const {
    if (!valid_) return;
    visitor.VisitLine(device_[1], device_[2]);
    visitor.VisitLine(device_[3], device_[4]);
    visitor.VisitLine(device_[1], device_[4]);
    visitor.VisitLine(device_[2], device_[3]);
}

void ktIncidenceImage::Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const {
    if (dc == nullptr || view == nullptr || !dc->HasDC()) return;
    const ktItemLock<ktIncidence> incidence(item);
    if (!incidence) return;
    const int size = kIncidenceMarkChars * GetItemCharWidth(dc, view, incidence.Get());
    const DeviceSymbol symbol(item, *view, size);
    if (!symbol.IsValid()) return;
    // The layer must be set before the strokes, which are recorded under it as the part that is
    // picked and highlighted.
    dc->GetShapeSet().SetLayer(kIncidenceMarkLayer);
    const ktSavedPenBrush saved(*dc);
    dc->SetPen(MakeScaledPen(incidence->GetDisplayProperties(), incidence->GetDisplayKind(), view));
    DrawSymbolVisitor drawer(dc);
    symbol.VisitLines(drawer);
}

}  // namespace qb

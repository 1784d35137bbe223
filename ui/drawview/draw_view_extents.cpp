// ktDrawView: where the figure lies. The extent visitor (extent_visitor.h) measures the
// figure, or the selection, in device pixels of the current transform; the queries here
// hand the rectangle on in device, world or page coordinates.

#include <algorithm>
#include <utility>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "doc/items/circle.h"
#include "doc/items/conic.h"
#include "doc/items/curves/cartesian_function.h"
#include "doc/items/curves/function.h"
#include "doc/items/curves/parametric_curve.h"
#include "doc/items/curves/polar_function.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/extent_visitor.h"
#include "ui/drawview/figure_visitors.h"
#include "ui/drawview/item_shape_cache.h"
#include "ui/views/curve_images.h"
#include "ui/widgets/graphics/gcdc_ex.h"

namespace qb {

namespace {

// Unbounded curves count this far beyond the bounded part of the figure on every side, as
// a share of its larger side: a share and not pixels, so that the window keeps its size on
// paper at every zoom ...
constexpr double kCurveWindowShare = 0.5;
// ... except around a figure of one point, which has no size to take a share of.
constexpr int kCurveWindowPixels = 50;

// Device pixels beyond this far out are taken as this far out: rectangles of them can be
// joined and grown without leaving the int range.
constexpr int kFarthestPixel = 1 << 28;
const wxRect kFarthestRect(-kFarthestPixel, -kFarthestPixel, 2 * kFarthestPixel, 2 * kFarthestPixel);

// Lends a shape cache to the view for one recording and takes it back afterwards, also
// when the drawing throws.
template <typename Cache>
class LentShapeCache {
public:
    LentShapeCache(std::unique_ptr<Cache>& viewCache, std::unique_ptr<Cache>& lent)
        : viewCache_(viewCache), lent_(lent) {
        std::swap(viewCache_, lent_);
    }
    ~LentShapeCache() { std::swap(viewCache_, lent_); }
    LentShapeCache(const LentShapeCache&) = delete;
    LentShapeCache& operator=(const LentShapeCache&) = delete;

private:
    std::unique_ptr<Cache>& viewCache_;
    std::unique_ptr<Cache>& lent_;
};

// The page-space rectangle spanned by the device pixels at the rectangle's first and last
// corner.
wxRect2DDouble PageRectOfDeviceRect(const ViewTransform& t, const wxRect& r) {
    const s_point a = t.DeviceToPage(r.GetTopLeft());
    const s_point b = t.DeviceToPage(r.GetBottomRight());
    return wxRect2DDouble(a.x.GetValue(), a.y.GetValue(), (b.x - a.x).GetValue(), (b.y - a.y).GetValue());
}

}  // namespace

// --- ExtentVisitor ------------------------------------------------------------------------------

ktDrawView::ExtentVisitor::ExtentVisitor(ktDrawView* view, ktDoc* document, bool clipToWindow, bool selectedOnly)
    : view_(view), document_(document), clipToWindow_(clipToWindow), selectedOnly_(selectedOnly) {
    if (!view_) return;
    transform_ = view_->GetTransform();
    lookup_ = view_->GetItemLookup();
    const wxSize client = view_->GetCanvasClientSize();
    windowRect_ = wxRect(0, 0, client.x, client.y);
}

ktDrawView::ExtentVisitor::~ExtentVisitor() = default;

wxRect ktDrawView::ExtentVisitor::Measure() {
    if (!document_ || !transform_) return extent_;
    do {
        document_->VisitItems(*this, false);
    } while (NextPass());
    return extent_;
}

bool ktDrawView::ExtentVisitor::NextPass() {
    ++pass_;
    if (pass_ == kDrawnPass) curveWindow_ = MakeCurveWindow();
    return pass_ < 2;
}

void ktDrawView::ExtentVisitor::AddDeviceRect(const wxRect& rect) {
    wxRect r = rect.Intersects(kFarthestRect) ? rect.Intersect(kFarthestRect) : wxRect(0, 0, 0, 0);
    if (clipToWindow_) {
        r = r.Intersects(windowRect_) ? r.Intersect(windowRect_) : wxRect(0, 0, 0, 0);
    }
    if (r.width <= 0 || r.height <= 0) return;
    extent_ = extent_.IsEmpty() ? r : extent_.Union(r);
}

void ktDrawView::ExtentVisitor::AddWorldPoint(const s_point& p) {
    if (!transform_) return;
    const wxPoint q = DevicePixel(transform_->WorldToDevice(p));
    if (clipToWindow_ && !windowRect_.Contains(q)) return;
    const wxRect pixel(q, wxSize(1, 1));
    extent_ = extent_.IsEmpty() ? pixel : extent_.Union(pixel);
}

bool ktDrawView::ExtentVisitor::Counts(const ktItem& item) const {
    if (!item.GetDisplayProperties().GetVisible(item.GetDisplayKind())) return false;
    return !selectedOnly_ || item.IsSelected();
}

wxPoint ktDrawView::ExtentVisitor::DevicePixel(const s_point& device) {
    const auto pixel = [](const HBReal& v) {
        return std::clamp(ViewTransform::RoundToInt(v), -kFarthestPixel, kFarthestPixel - 1);
    };
    return wxPoint(pixel(device.x), pixel(device.y));
}

wxRect ktDrawView::ExtentVisitor::PixelsSpanning(const s_point& a, const s_point& b) {
    const wxPoint p = DevicePixel(a);
    const wxPoint q = DevicePixel(b);
    return wxRect(wxPoint(std::min(p.x, q.x), std::min(p.y, q.y)), wxPoint(std::max(p.x, q.x), std::max(p.y, q.y)));
}

wxRect ktDrawView::ExtentVisitor::MakeCurveWindow() const {
    if (clipToWindow_) return windowRect_;
    if (!extent_.IsEmpty()) {
        const int side = std::max(extent_.width, extent_.height);
        const int room = side > 1 ? static_cast<int>(side * kCurveWindowShare) : kCurveWindowPixels;
        return wxRect(extent_).Inflate(room, room);
    }
    wxRect page;
    wxRect printable;
    if (view_ && view_->GetPageDeviceRects(page, printable)) return page;
    return windowRect_;
}

dvDC* ktDrawView::ExtentVisitor::RecordingContext() {
    if (context_) return context_.get();
    // Texts are measured as the screen measures them: through a graphics context over a
    // memory bitmap; nothing is drawn on it.
    bitmap_ = std::make_unique<wxBitmap>(1, 1, 24);
    memory_ = std::make_unique<wxMemoryDC>(*bitmap_);
    graphics_ = std::make_unique<wxGCDCEx>(*memory_);
    graphics_->GetImplEx(*memory_);
    // Measured for the screen, the canvas lends its typeset values, so that a value is
    // typeset once for the screen and the extent alike; a print or an export at its own
    // resolution must not fill the screen's cache.
    ktCanvas* canvas = view_ && !view_->useOwnTransform_ ? view_->GetCanvas() : nullptr;
    context_ = canvas ? canvas->CreateDC(graphics_.get(), true, false) : std::make_shared<dvDC>(graphics_.get());
    context_->SetDrawingEnabled(false);
    // Nothing is culled at the view's edge; polygons and unbounded curves are still cut to
    // the view rectangle, which is the curve window here.
    context_->SetCulling(false);
    // The context clips to its view rectangle with a margin of its own: the rectangle is
    // made smaller by that margin, so that curves are cut at the window itself.
    context_->SetViewRect(curveWindow_);
    const int margin = (context_->GetPaddedViewRect().width - curveWindow_.width) / 2;
    if (curveWindow_.width > 2 * margin + 1 && curveWindow_.height > 2 * margin + 1)
        context_->SetViewRect(wxRect(curveWindow_).Deflate(margin, margin));
    scratchShapes_ = std::make_unique<ItemShapeCache>();
    recorder_ = std::make_unique<DrawVisitor>(view_, context_.get(), true, false);
    return context_.get();
}

void ktDrawView::ExtentVisitor::AddDrawnShapes(const ktItemWeakRef& self) {
    const ktItemPtr item = self.lock();
    if (!item || !view_ || !lookup_ || !item->IsShown(*lookup_, false)) return;
    // While a file is read the items are incomplete: they are not drawn, for the screen or
    // for the measure.
    if (document_->IsOpeningFile()) return;
    RecordingContext();
    scratchShapes_->Clear();
    {
        const LentShapeCache<ItemShapeCache> lent(view_->shapeCache_, scratchShapes_);
        item->Accept(*recorder_, self);
    }
    if (const dvShapeSet* shapes = scratchShapes_->FindShapes(self)) AddDeviceRect(shapes->GetBounds());
}

void ktDrawView::ExtentVisitor::Visit(ktItem& item, const ktItemWeakRef& self) {
    if (pass_ != kDrawnPass || !Counts(item)) return;
    AddDrawnShapes(self);
}

void ktDrawView::ExtentVisitor::VisitCartesianFunction(ktCartesianFunction& item, const ktItemWeakRef& self) {
    VisitFunction(item, self);
}

void ktDrawView::ExtentVisitor::VisitParametricCurve(ktParametricCurve& item, const ktItemWeakRef& self) {
    VisitFunction(item, self);
}

void ktDrawView::ExtentVisitor::VisitPolarFunction(ktPolarFunction& item, const ktItemWeakRef& self) {
    VisitFunction(item, self);
}

void ktDrawView::ExtentVisitor::VisitConic(ktConic& item, const ktItemWeakRef& self) {
    if (item.GetConicType() != ktConic::kEllipse) {
        // Hyperbolas and parabolas count as drawn, within the curve window.
        Visit(item, self);
        return;
    }
    if (pass_ != kBoundedPass || !Counts(item) || !transform_) return;
    const s_region box = item.GetFilledRegion();
    if (box.hasValue == 0) return;
    AddDeviceRect(transform_->WorldToDeviceRect(box));
}

void ktDrawView::ExtentVisitor::VisitCircle(ktCircle& item, const ktItemWeakRef& /*self*/) {
    if (pass_ != kBoundedPass || !Counts(item) || !transform_) return;
    ++itemCount_;
    const s_point c = item.GetCenterPosition();
    const HBReal r = (item.GetRadiusPointPosition() - c).Length();
    const s_point a = transform_->WorldToDevice(s_point(c.x + r, c.y + r));
    const s_point b = transform_->WorldToDevice(s_point(c.x - r, c.y - r));
    AddDeviceRect(PixelsSpanning(a, b));
}

void ktDrawView::ExtentVisitor::VisitFunction(ktFunction& item, const ktItemWeakRef& /*self*/) {
    if (pass_ != kDrawnPass || !Counts(item) || !transform_ || document_->IsOpeningFile()) return;
    if (!item.IsCacheValid() && !ktLineCacheItemImage::RefreshCache(item, *transform_)) return;
    ktLineCacheList pieces;
    item.GetCache(pieces);
    for (const ktLineCacheSegment& piece : pieces) {
        // A graph has no end: only its samples near the figure count.
        if (curveWindow_.Contains(DevicePixel(transform_->WorldToDevice(piece.start)))) AddWorldPoint(piece.start);
    }
}

void ktDrawView::ExtentVisitor::VisitLine(ktLine& item, const ktItemWeakRef& /*self*/) {
    if (pass_ != kBoundedPass || !Counts(item) || !transform_) return;
    ++itemCount_;
    s_point start;
    s_point end;
    if (!item.GetStartPosition(start) || !item.GetEndPosition(end)) return;
    AddDeviceRect(PixelsSpanning(transform_->WorldToDevice(start), transform_->WorldToDevice(end)));
}

void ktDrawView::ExtentVisitor::VisitLineSegment(ktLineSegment& item, const ktItemWeakRef& self) {
    VisitLine(item, self);
}

// Lines without ends and the axes reach beyond any figure: they never count.
void ktDrawView::ExtentVisitor::VisitLineAxis(ktLineAxis& /*item*/, const ktItemWeakRef& /*self*/) {}
void ktDrawView::ExtentVisitor::VisitLineInfinite(ktLineInfinite& /*item*/, const ktItemWeakRef& /*self*/) {}

void ktDrawView::ExtentVisitor::VisitPoint(ktPoint& item, const ktItemWeakRef& /*self*/) {
    if (pass_ != kBoundedPass || !Counts(item)) return;
    ++itemCount_;
    s_point position;
    if (item.GetPosition(position)) AddWorldPoint(position);
}

// --- The view's extent queries ------------------------------------------------------------------

wxRect ktDrawView::GetFigureDeviceExtent(bool clipToWindow) {
    ktDoc* doc = GetDoc();
    const ViewTransform* t = GetTransform();
    if (!doc || !t) return wxRect(0, 0, 0, 0);
    wxRect page;
    wxRect printable;
    if (!GetPageDeviceRects(page, printable)) page = wxRect();
    const ktFigureExtentKey key = ktFigureExtentKey::Of(*doc, *t, GetCanvasClientSize(), page, clipToWindow);
    const auto measure = [this, doc, clipToWindow] {
        ExtentVisitor visitor(this, doc, clipToWindow, false);
        return visitor.Measure();
    };
    // A figure still being read is measured without the items it lacks yet.
    return extentCache_.Get(key, measure, !doc->IsOpeningFile());
}

wxRect ktDrawView::GetVisibleFigureExtent() { return GetFigureDeviceExtent(true); }

wxRect ktDrawView::GetSelectionDeviceExtent() {
    ExtentVisitor visitor(this, GetDoc(), false, true);
    return visitor.Measure();
}

wxRect2DDouble ktDrawView::GetFigureWorldExtent() {
    const ViewTransform* t = GetTransform();
    if (!t) return wxRect2DDouble(0, 0, 0, 0);
    const wxRect r = GetFigureDeviceExtent(false);
    if (r.IsEmpty()) return wxRect2DDouble(0, 0, 0, 0);
    const s_point a = t->DeviceToWorld(r.GetTopLeft());
    const s_point b = t->DeviceToWorld(r.GetBottomRight());
    const double left = std::min(a.x.GetValue(), b.x.GetValue());
    const double top = std::min(a.y.GetValue(), b.y.GetValue());
    return wxRect2DDouble(left, top, std::max(a.x.GetValue(), b.x.GetValue()) - left,
                          std::max(a.y.GetValue(), b.y.GetValue()) - top);
}

wxRect2DDouble ktDrawView::GetFigurePageExtent() {
    const ViewTransform* t = GetTransform();
    if (!t) return wxRect2DDouble(0, 0, 0, 0);
    const wxRect r = GetFigureDeviceExtent(false);
    if (r.IsEmpty()) return wxRect2DDouble(0, 0, 0, 0);
    return PageRectOfDeviceRect(*t, r);
}

}  // namespace qb

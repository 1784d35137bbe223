// ktDrawView: the sheet of paper behind the figure. Page space is millimetres from the
// paper's top-left corner; the document's page setup gives the paper and its margins.
// Here the page is placed on the device (its rectangles, the first placement of a new
// figure, the scroll bars over page and figure, the transform for printing and
// exporting), and the layers behind the items are drawn: the grid, copied cell by cell
// from one rendered tile, and the outline of the page and its printable area.

#include <algorithm>
#include <cmath>
#include <limits>

#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_property_keys.h"
#include "doc/items/gui/display_toolkit.h"
#include "doc/items/line_items.h"
#include "doc/items/curves/function.h"
#include "ui/draw/background_picture.h"
#include "ui/draw/dv_dc.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/item_shape_cache.h"
#include "ui/drawview/view_frame.h"
#include "ui/drawview/zoom_rules.h"

namespace qb {

namespace {

// Grid cells narrower than this many pixels are not drawn, nor minor lines closer.
constexpr int kGridMinPixels = 10;
// The scroll range reaches a tenth beyond the page and the figure.
constexpr double kScrollMargin = 1.1;
// ... and always holds the central nine tenths of what is visible.
constexpr double kScrollVisibleShare = 0.9;

int TruncateToInt(double v) {
    if (!std::isfinite(v)) return 0;
    const double t = std::trunc(v);
    if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

// The rectangle scaled about its centre.
wxRect2DDouble ScaledAboutCentre(const wxRect2DDouble& r, double factor) {
    const double w = r.m_width * factor;
    const double h = r.m_height * factor;
    return wxRect2DDouble(r.m_x + (r.m_width - w) / 2, r.m_y + (r.m_height - h) / 2, w, h);
}

void IncludePoint(wxRect2DDouble& r, double x, double y) {
    const double left = std::min(r.m_x, x);
    const double top = std::min(r.m_y, y);
    const double right = std::max(r.m_x + r.m_width, x);
    const double bottom = std::max(r.m_y + r.m_height, y);
    r = wxRect2DDouble(left, top, right - left, bottom - top);
}

// Finds the document's axis lines.
class PageAxisLineVisitor : public ktItemVisitor {
public:
    void Visit(ktItem&, const ktItemWeakRef&) override {}
    void VisitLineAxis(ktLineAxis&, const ktItemWeakRef& self) override { axes.push_back(self); }
    ktItemWeakList axes;
};

}  // namespace

// --- Page geometry ---------------------------------------------------------------------

bool ktDrawView::GetPageDeviceRects(wxRect& page, wxRect& printable) const {
    const ktDoc* doc = GetDoc();
    const ViewTransform* t = GetTransform();
    if (!doc || !t) return false;
    const ktPageSetupData setup = doc->GetPageSetupData();
    const ktPageSize paper = setup.GetOrientedPaperSize();
    const wxPoint p0 = t->PageToDevicePoint(s_point(HBReal(0.0), HBReal(0.0)));
    const wxSize size = t->PageToDeviceSize(s_vector(HBReal(paper.width), HBReal(paper.height)));
    page = wxRect(p0.x, p0.y, size.x + 1, size.y + 1);
    const wxPoint a = t->PageToDevicePoint(s_point(HBReal(setup.marginLeft), HBReal(setup.marginTop)));
    const wxPoint b = t->PageToDevicePoint(
        s_point(HBReal(paper.width - setup.marginRight), HBReal(paper.height - setup.marginBottom)));
    // A zero margin keeps the page's own edge, free of the rounding of the margin's.
    const int left = setup.marginLeft != 0 ? a.x : page.x;
    const int top = setup.marginTop != 0 ? a.y : page.y;
    const int right = setup.marginRight != 0 ? b.x : page.x + page.width - 1;
    const int bottom = setup.marginBottom != 0 ? b.y : page.y + page.height - 1;
    printable = wxRect(left, top, right - left + 1, bottom - top + 1);
    return true;
}

void ktDrawView::CentreOnWorldOrigin() {
    ViewTransform* t = GetTransform();
    const ktCanvas* canvas = canvas_.get();
    if (!t || !canvas) return;
    const wxRect client = canvas->GetClientRect();
    const s_point centre = t->DeviceToPage(wxPoint(client.x + (client.width - 1) / 2, client.y + (client.height - 1) / 2));
    t->Pan(centre - t->GetWorldOriginOnPage());
}

bool ktDrawView::PlaceOnFirstPaint(const wxDC* device) {
    ViewTransform* t = GetTransform();
    if (!t) return false;
    // Centred on a canvas of no size, the world origin would land in its top-left corner
    // and stay there when the canvas grows.
    if (canvas_ && canvas_->GetClientRect().IsEmpty()) return false;
    if (device) t->SetDevice(*device);
    if (ktViewFrame* frame = GetMainFrame()) frame->UpdateZoomDisplay();
    if (const ktDoc* doc = GetDoc()) {
        // The paper as stored, not as it lies: a landscape page keeps the portrait centre.
        const ktPageSize paper = doc->GetPageSetupData().paperSize;
        t->SetWorldOriginOnPage(s_point(HBReal(paper.width / 2.0), HBReal(paper.height / 2.0)));
    }
    CentreOnWorldOrigin();
    RememberFirstPlacement();
    UpdateScrollbars();
    return true;
}

void ktDrawView::RememberFirstPlacement(std::optional<HBReal> zoomBeforeFraming) {
    const ViewTransform* t = GetCanvasTransform();
    if (!t || !canvas_) return;
    firstPlacement_ = FirstPlacement{t->GetPan(), t->GetZoom(), t->GetWorldOriginOnPage(), canvas_->GetClientSize(),
                                     zoomBeforeFraming};
}

void ktDrawView::FrameOpenedFigure() {
    if (!frameOnFirstPaint_ || useOwnTransform_) return;
    const ViewTransform* t = GetCanvasTransform();
    if (!t || !t->IsResolutionSet() || !canvas_ || canvas_->GetClientRect().IsEmpty()) return;
    frameOnFirstPaint_ = false;
    FrameFigureFrom(t->GetZoom());
}

void ktDrawView::FrameFigureFrom(const HBReal& zoom) {
    ViewTransform* t = GetCanvasTransform();
    if (!t) return;
    t->SetZoomAndPan(zoom, t->GetPan());
    CentreOnWorldOrigin();
    UpdateScrollbars();
    ShowWholeFigure();
    RememberFirstPlacement(zoom);
}

void ktDrawView::ShowWholeFigure() {
    ViewTransform* t = GetCanvasTransform();
    if (useOwnTransform_ || !t || !canvas_) return;
    const wxRect client = canvas_->GetClientRect();
    const wxRect2DDouble extent = GetFigurePageExtent();
    if (client.IsEmpty() || !IsFigureLargeEnoughToFit(extent)) return;
    const auto onCanvas = [t](const wxRect2DDouble& r) {
        return wxRect(t->PageToDevicePoint(s_point(HBReal(r.m_x), HBReal(r.m_y))),
                      t->PageToDevicePoint(s_point(HBReal(r.m_x + r.m_width), HBReal(r.m_y + r.m_height))));
    };
    if (client.Contains(onCanvas(extent))) return;
    const wxRect2DDouble framed = ScaleAboutCentre(extent, kFitMargin);
    const wxRect framedOnCanvas = onCanvas(framed);
    if (framedOnCanvas.width <= client.width && framedOnCanvas.height <= client.height) {
        // Whole at this zoom: only moved to the middle.
        const wxPoint2DDouble c = RectCentre(framed);
        const s_point middle = t->GetOwnerCentreOnPage();
        t->Pan(s_vector(middle.x - HBReal(c.m_x), middle.y - HBReal(c.m_y)));
        UpdateScrollbars();
        OnUpdate(this);
    } else {
        ZoomToPageRect(framed);
    }
    if (ktViewFrame* frame = GetMainFrame()) frame->UpdateZoomDisplay();
}

bool ktDrawView::IsStillFirstPlacement() const {
    const ViewTransform* t = GetCanvasTransform();
    if (!t || !firstPlacement_) return false;
    // Every zoom, pan, scroll and move of the world changes one of the three.
    const s_point origin = t->GetWorldOriginOnPage();
    return t->GetPan() == firstPlacement_->pan && t->GetZoom() == firstPlacement_->zoom &&
           origin.x == firstPlacement_->worldOriginOnPage.x && origin.y == firstPlacement_->worldOriginOnPage.y;
}

void ktDrawView::KeepFirstPlacementCentred() {
    const ViewTransform* t = GetCanvasTransform();
    if (useOwnTransform_ || !t || !t->IsResolutionSet() || !canvas_ || !firstPlacement_) return;
    const wxSize client = canvas_->GetClientSize();
    if (client.x <= 0 || client.y <= 0 || client == firstPlacement_->canvasClientSize) return;
    if (!IsStillFirstPlacement()) {
        // Moved by the user or by a stored view: sizes never move it again.
        firstPlacement_.reset();
        return;
    }
    // The frame reaches its final size after the first paint: an opened figure is framed
    // in the canvas as it is now, from the first placement's zoom.
    if (const std::optional<HBReal> zoom = firstPlacement_->zoomBeforeFraming) {
        FrameFigureFrom(*zoom);
        return;
    }
    CentreOnWorldOrigin();
    RememberFirstPlacement();
    UpdateScrollbars();
}

void ktDrawView::OnCanvasResized() {
    KeepFirstPlacementCentred();
    UpdateScrollbars();
}

void ktDrawView::UpdateScrollbars() {
    ktCanvas* canvas = canvas_.get();
    ViewTransform* t = GetTransform();
    ktDoc* doc = GetDoc();
    if (!canvas || !t || !t->IsResolutionSet() || !doc) return;
    // Bars set on a canvas before it is shown (a view read from a file sets its view while
    // it is made) do not take their room from it once the toolkit shows it: the figure
    // would be drawn on a canvas a scroll bar wider than the same view gets otherwise. The
    // canvas asks for them before it first draws the figure.
    if (!canvas->HasPaintedPage()) return;
    const wxRect client = canvas->GetClientRect();
    if (client.IsEmpty()) return;
    const s_vector n(-t->GetPan().x, -t->GetPan().y);

    // The page (as stored) and the figure, with a tenth to spare.
    const ktPageSize paper = doc->GetPageSetupData().paperSize;
    wxRect2DDouble range = GetFigurePageExtent();
    if (range.m_width == 0 && range.m_height == 0) {
        range = wxRect2DDouble(0, 0, paper.width, paper.height);
    } else {
        IncludePoint(range, 0, 0);
        IncludePoint(range, paper.width, paper.height);
    }
    range = ScaledAboutCentre(range, kScrollMargin);

    // ... and the middle of what is visible, so the bars never throw the view back.
    const s_point u1 = t->DeviceToPage(wxPoint(client.x, client.y));
    const s_point u2 = t->DeviceToPage(wxPoint(client.x + client.width - 1, client.y + client.height - 1));
    const wxRect2DDouble visible = ScaledAboutCentre(
        wxRect2DDouble(u1.x.GetValue(), u1.y.GetValue(), (u2.x - u1.x).GetValue(), (u2.y - u1.y).GetValue()),
        kScrollVisibleShare);
    IncludePoint(range, visible.m_x, visible.m_y);
    IncludePoint(range, visible.m_x + visible.m_width, visible.m_y + visible.m_height);

    const s_vector thumb = t->DeviceToPageVector(wxSize(client.width, client.height));
    const int hPosition = std::max(0, TruncateToInt(u1.x.GetValue() - range.m_x));
    const int vPosition = std::max(0, TruncateToInt(u1.y.GetValue() - range.m_y));
    canvas->SetScrollbar(wxHORIZONTAL, hPosition, TruncateToInt(thumb.x.GetValue()), TruncateToInt(range.m_width), true);
    canvas->SetScrollbar(wxVERTICAL, vPosition, TruncateToInt(thumb.y.GetValue()), TruncateToInt(range.m_height), true);
    scrollOrigin_ = s_vector(n.x - HBReal(hPosition), n.y - HBReal(vPosition));
    doc->InvalidateCurveCaches();
}

void ktDrawView::SetUpOutputTransform(int dpiX, int dpiY) {
    if (!ownTransform_) return;
    const ViewTransform* current = GetTransform();
    const s_point origin = current ? current->GetWorldOriginOnPage() : ownTransform_->GetWorldOriginOnPage();
    const double scale = current ? current->GetUnitScale() : ownTransform_->GetUnitScale();
    ownTransform_->SetResolution(dpiX, dpiY);
    // The whole page at the device's resolution: the screen's zoom and pan stay on screen.
    ownTransform_->SetZoomAndPan(HBReal(1.0), s_vector(HBReal(0.0), HBReal(0.0)));
    ownTransform_->SetUnitScale(scale);
    ownTransform_->SetWorldOriginOnPage(origin);
    useOwnTransform_ = true;
}

void ktDrawView::PublishFunctionContext() {
    const ViewTransform* t = GetTransform();
    const ktCanvas* canvas = canvas_.get();
    if (!t || !canvas) return;
    const wxSize size = canvas->GetSize();
    // A picture drawn off screen shows what its own transform makes visible, which may be
    // far larger than the canvas.
    const s_region visible =
        useOwnTransform_ ? t->GetRegion() : t->DeviceToWorldRect(wxRect(0, 0, size.x, size.y));
    ktFunction::SetVisibleXRange({visible.left, visible.right});
    wxRect page;
    wxRect printable;
    if (GetPageDeviceRects(page, printable)) {
        const s_region onPage = t->DeviceToWorldRect(page);
        ktFunction::SetPageXRange({onPage.left, onPage.right});
    }
}

// --- Grid -------------------------------------------------------------------------------

bool ktDrawView::GetAxisInfo(const ktItemWeakRef& axis, int& units, int& subdivisions, int& unitKind) const {
    units = 0;
    subdivisions = 0;
    unitKind = 2;
    const ktItemLock<ktLineAxis> item(axis);
    if (!item) return false;
    const int kind = item->GetDisplayKind();
    const ktDisplayProperties& block = item->GetDisplayProperties();
    units = block.GetAxisUnits(kind);
    // An axis without its own subdivisions takes the Minor Grid kind's.
    subdivisions = block.HasAnyOf(ktPropertyMask::Of({kAxisSubdivisionsFlag}))
                       ? block.GetAxisSubdivisions(kind)
                       : block.GetAxisSubdivisions(kMinorGridDisplayKind);
    unitKind = AxisUnitKind(units);
    return true;
}

bool ktDrawView::GridPropertiesChanged() {
    const bool changed = MakePen(gridProperties_, kMajorGridDisplayKind) != MakePen(lastGridProperties_, kMajorGridDisplayKind) ||
                         MakePen(gridProperties_, kMinorGridDisplayKind) != MakePen(lastGridProperties_, kMinorGridDisplayKind);
    lastGridProperties_ = gridProperties_;
    return changed;
}

void ktDrawView::DrawGrid(dvDC& dc, const ktDisplayProperties& props, bool forPage) {
    ktBackgroundPlan plan;
    PlanGrid(plan, props, forPage);
    plan.DrawOn(dc);
}

void ktDrawView::DrawBackground(dvDC& dc, const ktDisplayProperties& props) {
    ktBackgroundPlan plan;
    PlanGrid(plan, props, false);
    PlanPageBoundary(plan, props);
    if (const ViewTransform* t = GetTransform()) plan.SetWorldOrigin(t->WorldToDevicePoint(s_point(HBReal(0.0), HBReal(0.0))));
    ktBackgroundPicture* picture = dc.GetBackgroundPicture();
    if (picture == nullptr) {
        plan.DrawOn(dc);
        return;
    }
    plan.SetLayer(PlanKeptAxes(dc));
    // The axes laid over the items later in this paint hide what lies beneath their
    // opaque parts.
    ktBackgroundPlan over;
    over.SetLayer(keptAxes_.over);
    over.SetWorldOrigin(keptAxes_.overOrigin);
    picture->Paint(dc, plan, keptAxes_.over ? &over : nullptr);
    if (plan.HasLayer()) MendUnderKeptAxes(dc, plan);
}

void ktDrawView::PlanGrid(ktBackgroundPlan& plan, const ktDisplayProperties& props, bool forPage) {
    ViewTransform* t = GetTransform();
    ktDoc* doc = GetDoc();
    if (!t || !doc) return;
    const wxRect r = GetDrawRect(forPage);
    const s_region region = t->DeviceToWorldRect(r);
    const double minLen = kGridMinPixels * t->WorldSizeOfPixel().x.GetValue();

    if (!gridFrozen_) {
        ktItemWeakRef axisX;
        ktItemWeakRef axisY;
        doc->GetAxes(axisX, axisY);
        int units = 0;
        int subdivisionsX = 0;
        int subdivisionsY = 0;
        int unitKindX = 2;
        int unitKindY = 2;
        GetAxisInfo(axisX, units, subdivisionsX, unitKindX);
        GetAxisInfo(axisY, units, subdivisionsY, unitKindY);
        gridSpacingX_ = t->GridSpacing(r.width, r.height, unitKindX);
        gridSpacingY_ = t->GridSpacing(r.width, r.height, unitKindY);
        gridSubdivisions_ = wxSize(GetMinorSubdivisions(subdivisionsX, kGridMinPixels, unitKindX, forPage),
                                   GetMinorSubdivisions(subdivisionsY, kGridMinPixels, unitKindY, forPage));
    }
    const double majorX = gridSpacingX_.GetValue();
    const double majorY = gridSpacingY_.GetValue();
    if (!gridProperties_.GetVisible(kMajorGridDisplayKind)) return;
    if (!(majorX >= minLen) || !(majorY >= minLen) || !(majorX > 0.0) || !(majorY > 0.0)) return;

    if (gridDirty_ || GridPropertiesChanged() || !backgroundBitmap_.IsOk()) {
        gridDirty_ = false;
        const int subX = gridSubdivisions_.x;
        const int subY = gridSubdivisions_.y;
        RenderGridTile(gridSpacingX_, gridSpacingY_, HBReal(subX != 0 ? majorX / subX : 0.0),
                       HBReal(subY != 0 ? majorY / subY : 0.0), MakePen(props, kMajorGridDisplayKind),
                       MakePen(props, kMinorGridDisplayKind));
    }
    if (!backgroundBitmap_.IsOk()) return;

    // Tiles aligned to multiples of the spacing from the world origin, a cell beyond the
    // region on every side.
    const double left = region.left.GetValue();
    const double right = region.right.GetValue();
    const double bottom = region.bottom.GetValue();
    const double top = region.top.GetValue();
    const double cellsLeft = left / majorX;
    const double cellsBottom = bottom / majorY;
    constexpr double kIntMin = static_cast<double>(std::numeric_limits<int>::min());
    constexpr double kIntMax = static_cast<double>(std::numeric_limits<int>::max());
    if (!(cellsLeft >= kIntMin && cellsLeft <= kIntMax && cellsBottom >= kIntMin && cellsBottom <= kIntMax)) return;
    const double x0 = majorX * (std::trunc(cellsLeft) - 1.0);
    const double y0 = majorY * (std::trunc(cellsBottom) - 1.0);
    const double yTop = y0 + std::trunc((top - y0) / majorY) * majorY;
    plan.SetGridTile(backgroundBitmap_);
    for (double x = x0; x <= right + majorX; x += majorX) {
        for (double y = yTop + majorY; y >= y0; y -= majorY) {
            plan.AddGridTile(t->WorldToDevicePoint(s_point(HBReal(x), HBReal(y))));
        }
    }
}

void ktDrawView::RenderGridTile(const HBReal& majorX, const HBReal& majorY, const HBReal& minorX,
                                const HBReal& minorY, const wxPen& majorPen, const wxPen& minorPen) {
    const ViewTransform* t = GetTransform();
    if (!t) return;
    const wxPoint a = t->WorldToDevicePoint(s_point(HBReal(0.0), HBReal(0.0)));
    const wxPoint b = t->WorldToDevicePoint(s_point(majorX, majorY));
    const int w = std::max(1, b.x - a.x);
    const int h = std::max(1, std::abs(b.y - a.y));
    const int linesX = minorX.GetValue() != 0.0 ? TruncateToInt(majorX.GetValue() * (1.0 / minorX.GetValue())) : -1;
    const int linesY = minorY.GetValue() != 0.0 ? TruncateToInt(majorY.GetValue() * (1.0 / minorY.GetValue())) : -1;
    const GridTileKey key{wxSize(w, h), linesX, linesY, majorPen, minorPen};
    if (gridTileKey_ && *gridTileKey_ == key && backgroundBitmap_.IsOk()) return;
    gridTileKey_ = key;
    backgroundBitmap_ = wxBitmap(w, h);
    wxMemoryDC memory(backgroundBitmap_);
    memory.SetBrush(*wxWHITE_BRUSH);
    memory.DrawRectangle(0, 0, w + majorPen.GetWidth(), h + majorPen.GetWidth());
    memory.SetBrush(wxNullBrush);

    memory.SetPen(minorPen);
    if (linesX >= 0) {
        const float step = linesX > 0 ? static_cast<float>(w) / static_cast<float>(linesX) : 0.0f;
        for (float x = 0.0f; step > 0.0f && x < static_cast<float>(w); x += step) {
            memory.DrawLine(static_cast<int>(x), 0, static_cast<int>(x), h);
        }
    }
    if (linesY >= 0) {
        const float step = linesY > 0 ? static_cast<float>(h) / static_cast<float>(linesY) : 0.0f;
        for (float y = 0.0f; step > 0.0f && y < static_cast<float>(h); y += step) {
            memory.DrawLine(0, static_cast<int>(y), w, static_cast<int>(y));
        }
    }

    memory.SetPen(majorPen);
    const int p = majorPen.GetWidth() / 2;
    memory.DrawLine(0, p, w, p);
    memory.DrawLine(p, 0, p, h);
    memory.DrawLine(0, h - p, w, h - p);
    memory.DrawLine(w - p, 0, w - p, h);
    memory.SetPen(wxNullPen);
    memory.SelectObject(wxNullBitmap);
}

// --- Page boundary --------------------------------------------------------------------------

void ktDrawView::DrawPageBoundary(dvDC& dc, const ktDisplayProperties& props) {
    ktBackgroundPlan plan;
    PlanPageBoundary(plan, props);
    plan.DrawOn(dc);
}

void ktDrawView::PlanPageBoundary(ktBackgroundPlan& plan, const ktDisplayProperties& props) {
    if (!props.GetVisible(kPageBoundaryDisplayKind)) return;
    wxRect page;
    wxRect printable;
    if (!GetPageDeviceRects(page, printable)) return;
    plan.SetBoundaryPen(MakePen(props, kPageBoundaryDisplayKind));
    const int x1 = page.x;
    const int y1 = page.y;
    const int x2 = page.x + page.width - 1;
    const int y2 = page.y + page.height - 1;
    plan.AddBoundaryLine(wxPoint(x1, y1), wxPoint(x2, y1));
    plan.AddBoundaryLine(wxPoint(x2, y1), wxPoint(x2, y2));
    plan.AddBoundaryLine(wxPoint(x2, y2), wxPoint(x1, y2));
    plan.AddBoundaryLine(wxPoint(x1, y2), wxPoint(x1, y1));
    const int px1 = printable.x;
    const int py1 = printable.y;
    const int px2 = printable.x + printable.width - 1;
    const int py2 = printable.y + printable.height - 1;
    if (px1 != x1) plan.AddBoundaryLine(wxPoint(px1, py1), wxPoint(px1, py2));
    if (px2 != x2) plan.AddBoundaryLine(wxPoint(px2, py1), wxPoint(px2, py2));
    if (py1 != y1) plan.AddBoundaryLine(wxPoint(px1, py1), wxPoint(px2, py1));
    if (py2 != y2) plan.AddBoundaryLine(wxPoint(px1, py2), wxPoint(px2, py2));
}

// --- Axis items ---------------------------------------------------------------------------------

void ktDrawView::SyncAxisItems() {
    ktDoc* doc = GetDoc();
    if (!doc) return;
    // The axes belong to the view of the figure: bringing them in line with the view is
    // neither a step to undo nor a change to save.
    const bool wasModified = doc->IsModified();
    {
        const ktDoc::CommandScope step(doc, wxGetTranslation(wxS(" ")));
        doc->AddAxes();
        const bool hide = !axesProperties_.GetVisible(kAxesDisplayKind);
        PageAxisLineVisitor finder;
        doc->VisitItems(finder, false);
        int changed = 0;
        for (const ktItemWeakRef& axis : finder.axes) changed += doc->SetItemHidden(axis, hide) ? 1 : 0;
        if (changed > 0) doc->UpdateAllViews();
    }
    doc->Modify(wasModified);
}

}  // namespace qb

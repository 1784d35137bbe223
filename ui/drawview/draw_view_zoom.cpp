// ktDrawView: zooming the view to the figure, the page or a dragged rectangle, and
// scaling the geometry to them. Zooming changes only what the screen shows; scaling
// changes how large the figure is on paper, so it is an undoable step of the document,
// and attached labels keep their distance on paper. The buttons that either zoom or
// scale follow the scale-or-zoom rule of the modifier keys, and so do their menu labels.

#include <cmath>

#include <wx/intl.h>

#include "doc/model/doc.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/transform_event.h"
#include "ui/drawview/view_frame.h"
#include "ui/drawview/zoom_rules.h"
#include "ui/drawview/zoom_select_mode.h"

namespace qb {

namespace {

wxRect2DDouble PageRectSpanning(const s_point& a, const s_point& b) {
    const double left = std::min(a.x.GetValue(), b.x.GetValue());
    const double top = std::min(a.y.GetValue(), b.y.GetValue());
    return wxRect2DDouble(left, top, std::fabs((b.x - a.x).GetValue()), std::fabs((b.y - a.y).GetValue()));
}

// The five buttons that zoom the view or scale the geometry.
constexpr const char* kZoomButtonNames[] = {"VIEW_BUTTON_ZOOM_IN", "VIEW_BUTTON_ZOOM_OUT", "VIEW_BUTTON_ZOOM_FIT",
                                            "VIEW_BUTTON_ZOOM_PAGE", "VIEW_BUTTON_ZOOM_SELECTION"};

}  // namespace

void ktDrawView::BindZoomCommands() {
    const auto bindCommand = [this](const char* name, void (ktDrawView::*handler)(wxCommandEvent&)) {
        Bind(wxEVT_MENU, handler, this, CommandId(name));
        Bind(wxEVT_BUTTON, handler, this, CommandId(name));
        Bind(wxEVT_UPDATE_UI, &ktDrawView::OnUpdateEnable, this, CommandId(name));
    };
    bindCommand("VIEW_ZOOM_FIT", &ktDrawView::OnViewZoomFit);
    bindCommand("VIEW_ZOOM_PAGE", &ktDrawView::OnViewZoomPage);
    bindCommand("VIEW_ZOOM_SELECTION", &ktDrawView::OnBeginZoomSelection);
    bindCommand("GEOMETRY_SCALE_FIT", &ktDrawView::OnScaleGeometryToFit);
    bindCommand("GEOMETRY_SCALE_PAGE", &ktDrawView::OnScaleGeometryToPage);
    bindCommand("GEOMETRY_SCALE_SELECTION", &ktDrawView::OnBeginScaleSelection);
    bindCommand("VIEW_BUTTON_ZOOM_FIT", &ktDrawView::OnZoomFitButton);
    bindCommand("VIEW_BUTTON_ZOOM_PAGE", &ktDrawView::OnZoomPageButton);
    bindCommand("VIEW_BUTTON_ZOOM_SELECTION", &ktDrawView::OnZoomSelectionButton);
    // The buttons' menu entries say what the button would do with the keys held now.
    for (const char* name : kZoomButtonNames)
        Bind(wxEVT_UPDATE_UI, &ktDrawView::OnUpdateZoomButton, this, CommandId(name));
    // Scaling the geometry's counterpart: the engine rescaled the model itself.
    Bind(ktEVT_TRANSFORM, &ktDrawView::OnTransformEvent, this);
}

void ktDrawView::OnUpdateMoveOrPan(wxUpdateUIEvent& event) {
    event.Enable(true);
    // One button stands for both drag modes, so it stays pressed whichever of them runs,
    // also when the keys held now would choose the other one.
    const int mode = GetModeId();
    event.Check(mode == kMoveGeometryModeId || mode == kPanModeId);
    event.SetText(ZoomButtonLabel("MOVE_OR_PAN_MODE", GetZoomTarget() == 1));
}

void ktDrawView::OnUpdateZoomButton(wxUpdateUIEvent& event) {
    event.Enable(true);
    for (const char* name : kZoomButtonNames) {
        if (CommandId(name) != event.GetId()) continue;
        event.SetText(ZoomButtonLabel(name, GetZoomTarget() == 1));
    }
}

int ktDrawView::GetPageDeviceWidth() const {
    wxRect page;
    wxRect printable;
    return GetPageDeviceRects(page, printable) ? page.width : -1;
}

void ktDrawView::AfterZoom(bool markModified) {
    UpdateScrollbars();
    if (ktViewFrame* frame = GetMainFrame()) frame->UpdateZoomDisplay();
    OnUpdate(this);
    if (markModified) MarkModified();
}

// --- Zoom -------------------------------------------------------------------------------------

void ktDrawView::ZoomByFactor(double factor) {
    ViewTransform* t = GetTransform();
    const int pageWidth = GetPageDeviceWidth();
    if (!t || pageWidth < 0 || !CanZoomIn(pageWidth) || !(factor > 0) || !std::isfinite(factor)) return;
    t->ZoomBy(factor);
    UpdateScrollbars();
    OnUpdate(this);
}

bool ktDrawView::ZoomToPageRect(const wxRect2DDouble& r) {
    ViewTransform* t = GetTransform();
    if (!(r.m_width > 0) || !(r.m_height > 0) || !t || !canvas_) return false;
    // The rectangle's centre goes under the canvas's centre, then the zoom makes the
    // rectangle fill the canvas in its tighter direction.
    const wxPoint2DDouble c = RectCentre(r);
    const s_point v = t->GetOwnerCentreOnPage();
    const s_vector d(v.x - HBReal(c.m_x), v.y - HBReal(c.m_y));
    t->Pan(d);
    const wxSize device = t->PageToDeviceSize(s_vector(HBReal(r.m_width), HBReal(r.m_height)));
    const double f = FitZoomFactor(device, canvas_->GetClientSize());
    t->ZoomBy(f);
    bool zoomed = true;
    if (const int pageWidth = GetPageDeviceWidth(); pageWidth >= 0 && !IsZoomedPageWidthAllowed(pageWidth)) {
        t->ZoomBy(1 / f);
        t->Pan(s_vector(-d.x, -d.y));
        zoomed = false;
    }
    UpdateScrollbars();
    OnUpdate(this);
    return zoomed;
}

void ktDrawView::ZoomToFit() {
    if (!GetTransform() || !GetDoc() || !canvas_) return;
    const wxRect2DDouble extent = GetFigurePageExtent();
    if (!IsFigureLargeEnoughToFit(extent)) return;
    ZoomToPageRect(ScaleAboutCentre(extent, kFitMargin));
    AfterZoom(true);
}

void ktDrawView::ZoomToPage() {
    const ktDoc* doc = GetDoc();
    if (!GetTransform() || !doc) return;
    const ktPageRect p = doc->GetPageSetupData().GetPrintableRect();
    ZoomToPageRect(ScaleAboutCentre(wxRect2DDouble(p.x, p.y, p.width, p.height), kFitMargin));
    AfterZoom(true);
}

void ktDrawView::ZoomToDeviceRect(const wxRect& r) {
    const ViewTransform* t = GetTransform();
    if (!t || r.width <= 0 || r.height <= 0) return;
    ZoomToPageRect(PageRectSpanning(t->DeviceToPage(r.GetTopLeft()), t->DeviceToPage(r.GetBottomRight())));
    if (ktViewFrame* frame = GetMainFrame()) frame->UpdateZoomDisplay();
}

void ktDrawView::BeginZoomSelection() {
    if (GetTransform() && GetDoc()) PushMode(std::make_shared<ZoomSelectMode>(this, false));
}

void ktDrawView::BeginScaleSelection() {
    if (GetTransform() && GetDoc()) PushMode(std::make_shared<ZoomSelectMode>(this, true));
}

// --- Scaling the geometry ---------------------------------------------------------------------

bool ktDrawView::ScaleToPageRect(const wxRect2DDouble& r) {
    ViewTransform* t = GetTransform();
    if (!t || !canvas_) return false;
    const wxRect client = canvas_->GetClientRect();
    if (!(r.m_width > 0) || !(r.m_height > 0) || client.width <= 0 || client.height <= 0) return false;
    const wxRect2DDouble visible =
        PageRectSpanning(t->DeviceToPage(client.GetTopLeft()), t->DeviceToPage(client.GetBottomRight()));
    const double k = FitScaleFactor(r, visible);
    if (!(k > 0) || !std::isfinite(k)) return false;
    const wxPoint2DDouble rc = RectCentre(r);
    const s_point wc = t->PageToWorld(s_point(HBReal(rc.m_x), HBReal(rc.m_y)));
    const double before = t->GetUnitScale();
    if (!t->SetUnitScale(k * before)) return false;
    if (t->GetUnitScale() > kLargestUnitScale) {
        t->SetUnitScale(before);
        return false;
    }
    // The rectangle's centre lands on the canvas's centre.
    const wxPoint2DDouble cc = RectCentre(visible);
    const s_point moved = t->WorldToPage(wc);
    t->ShiftWorld(s_vector(HBReal(cc.m_x) - moved.x, HBReal(cc.m_y) - moved.y));
    AdjustAttachedItemsForScale(before, t->GetUnitScale());
    return true;
}

void ktDrawView::ScaleGeometryToFit() {
    ktDoc* doc = GetDoc();
    if (!GetTransform() || !doc) return;
    ktDoc::CommandScope step(doc, wxGetTranslation(wxS("Scale Geometry To Fit")));
    const wxRect2DDouble extent = GetFigurePageExtent();
    if (!(extent.m_width > 0) || !(extent.m_height > 0)) return;
    if (!ScaleToPageRect(ScaleAboutCentre(extent, kFitMargin))) return;
    doc->Modify(true);
    UpdateScrollbars();
    OnUpdate(this);
    step.SetDiscard(false);
}

void ktDrawView::ScaleGeometryToPage() {
    ViewTransform* t = GetTransform();
    ktDoc* doc = GetDoc();
    if (!t || !doc) return;
    const wxRect2DDouble extent = GetFigurePageExtent();
    if (!(extent.m_width > 0) || !(extent.m_height > 0)) return;
    ktDoc::CommandScope step(doc, wxGetTranslation(wxS("Scale Geometry To Page")));
    const ktPageRect p = doc->GetPageSetupData().GetPrintableRect();
    const double k = FitScaleFactor(extent, wxRect2DDouble(p.x, p.y, p.width, p.height));
    const wxPoint2DDouble rc = RectCentre(extent);
    const s_point wc = t->PageToWorld(s_point(HBReal(rc.m_x), HBReal(rc.m_y)));
    const double before = t->GetUnitScale();
    if (!(k > 0) || !std::isfinite(k) || !t->SetUnitScale(k * before)) return;
    // The figure is centred in the printable area, and the page is shown.
    const s_point moved = t->WorldToPage(wc);
    t->ShiftWorld(s_vector(HBReal(p.x + p.width / 2.0) - moved.x, HBReal(p.y + p.height / 2.0) - moved.y));
    ZoomToPage();
    AdjustAttachedItemsForScale(before, t->GetUnitScale());
    UpdateScrollbars();
    doc->Modify(true);
    step.SetDiscard(false);
}

void ktDrawView::ScaleToDeviceRect(const wxRect& r) {
    const ViewTransform* t = GetTransform();
    if (!t || r.width <= 0 || r.height <= 0) return;
    ScaleToPageRect(PageRectSpanning(t->DeviceToPage(r.GetTopLeft()), t->DeviceToPage(r.GetBottomRight())));
    UpdateScrollbars();
    OnUpdate(this);
}

// --- Command handlers -------------------------------------------------------------------------

void ktDrawView::OnViewZoomFit(wxCommandEvent& /*event*/) { ZoomToFit(); }
void ktDrawView::OnViewZoomPage(wxCommandEvent& /*event*/) { ZoomToPage(); }
void ktDrawView::OnBeginZoomSelection(wxCommandEvent& /*event*/) { BeginZoomSelection(); }
void ktDrawView::OnScaleGeometryToFit(wxCommandEvent& /*event*/) { ScaleGeometryToFit(); }
void ktDrawView::OnScaleGeometryToPage(wxCommandEvent& /*event*/) { ScaleGeometryToPage(); }
void ktDrawView::OnBeginScaleSelection(wxCommandEvent& /*event*/) { BeginScaleSelection(); }

void ktDrawView::OnZoomFitButton(wxCommandEvent& /*event*/) {
    if (GetZoomTarget() == 1) ScaleGeometryToFit();
    else ZoomToFit();
}

void ktDrawView::OnZoomPageButton(wxCommandEvent& /*event*/) {
    if (GetZoomTarget() == 1) ScaleGeometryToPage();
    else ZoomToPage();
}

void ktDrawView::OnZoomSelectionButton(wxCommandEvent& /*event*/) {
    if (GetZoomTarget() == 1) BeginScaleSelection();
    else BeginZoomSelection();
    UpdateScrollbars();
}

}  // namespace qb

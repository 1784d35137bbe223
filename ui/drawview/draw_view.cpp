#include "ui/drawview/draw_view.h"
#include "ui/drawview/output_window.h"

#include <cstdlib>

#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include "doc/model/doc.h"
#include "ui/draw/dv_dc.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/draw_view_mode.h"
#include "ui/modes/select_mode.h"
#include "ui/drawview/frame_page.h"
#include "ui/drawview/item_shape_cache.h"
#include "ui/drawview/label_layout.h"
#include "ui/drawview/view_frame.h"

namespace qb {

// --- Construction ------------------------------------------------------------------------

ktDrawView::ktDrawView()
    : shapeCache_(std::make_unique<ItemShapeCache>()),
      labelLayout_(std::make_unique<ktLabelLayout>()),
      itemImages_(MakeStandardItemImages()) {
    BindInputEvents();
    BindCommands();
    ClearModifiers();
    SetMode(std::make_shared<SelectMode>(this));
    gridDirty_ = true;
    ownTransform_ = std::make_unique<ViewTransform>(nullptr);
    UseCanvasTransform();
}

ktDrawView::ktDrawView(CommandTableProbe /*probe*/) {
    // Nothing but the bindings: no mode, no transform, nothing that reaches the frame.
    BindCommands();
}

ktDrawView::~ktDrawView() {
    if (CanvasHasCapture()) ReleaseMouse(true);
    // The page takes the canvas with it. A page still in the notebook (a view destroyed
    // without being closed) leaves it first: the notebook must not keep a page that is gone.
    if (ktFramePage* page = framePage_.get()) {
        RemovePage();
        page->ForgetView();
        if (ktCanvas* canvas = canvas_.get()) canvas->ForgetView();
        page->Destroy();
    }
    // The modes go before the rest of the view they point to.
    modes_.clear();
}

void ktDrawView::GridZoomHandler::OnZoomChanged(int /*flags*/) {
    // The tile is looked at again; one that comes out as before stays the same bitmap.
    view_->gridDirty_ = true;
}

// --- Toolkit view operations -------------------------------------------------------------

bool ktDrawView::OnCreate(ktDoc* document, long /*flags*/) {
    ktViewFrame* frame = GetMainFrame();
    if (!frame || !frame->GetNotebookWindow()) return false;
    SetDocument(document);
    const wxSize size = frame->GetNotebookClientSize();

    auto* page = new ktFramePage(frame->GetNotebookWindow(), this);
    framePage_ = page;
    auto* canvas = new ktCanvas(this, page, wxPoint(0, 0), size, wxHSCROLL | wxVSCROLL | wxWANTS_CHARS);
    canvas_ = canvas;
    canvas->SetCursor(*wxSTANDARD_CURSOR);
    // The output pane is split in below the canvas when it is first shown.
    page->Initialize(canvas);
    AddPage();
    Activate(true);
    if (ViewTransform* t = GetTransform()) {
        gridZoomHandler_ = std::make_shared<GridZoomHandler>(this);
        t->AddHandler(gridZoomHandler_);
    }
    RestoreViewStateOfOpenedFile();
    return true;
}

void ktDrawView::OnActivateView(bool activate) {
    if (!activate) return;
    SetMode(std::make_shared<SelectMode>(this));
    gridDirty_ = true;
}

void ktDrawView::OnDraw(wxDC* dc) {
    if (!dc) return;
    dvDC context(dc);
    if (const ViewTransform* t = GetTransform()) context.SetViewRect(t->WorldToDeviceRect(t->GetRegion()));
    DrawFigure(context);
}

void ktDrawView::OnUpdate(ktView* sender) {
    // A mode that changed the figure may tell this view alone rather than the document:
    // the figure counts as changed. The view's own updates after a zoom, pan or scale
    // (sent by itself) need not: the kept extent tells those by the transform, and the
    // changes of the figure they make mark the document modified.
    if (ktDoc* doc = GetDoc(); doc && sender != this) doc->RaiseGeneration();
    if (ktCanvas* canvas = canvas_.get()) canvas->Refresh(false);
    SyncOutputWindow();
}

void ktDrawView::OnChangeFilename() { UpdatePageTitle(); }

bool ktDrawView::OnClose(bool /*deleteWindow*/) {
    ktDoc* doc = GetDoc();
    const bool wasModified = doc && doc->IsModified();
    ClearModes();
    // Clearing the modes is no change of the figure.
    if (doc && doc->IsModified() && !wasModified) doc->Modify(false);
    // The document may refuse: its save-changes prompt was cancelled.
    if (doc && doc->IsModified() && !doc->GetFrameServices().SaveModifiedPrompt(*doc)) return false;

    RemovePage();
    if (ktCanvas* canvas = canvas_.get()) {
        canvas->ClearBackground();
        canvas->ForgetView();
    }
    if (ktFramePage* page = framePage_.get()) page->ForgetView();
    canvas_ = nullptr;
    Activate(false);

    if (ktViewFrame* frame = GetMainFrame()) {
        ktToolPanelNotice closed;
        closed.code = 3;
        frame->NotifyToolPanel(kVariablesToolPanelName, closed);
        frame->NotifyToolPanel(kAnnotationToolPanelName, closed);
    }
    return true;
}

// --- Document and frame ------------------------------------------------------------------

ktViewFrame* ktDrawView::GetMainFrame() { return ktViewFrame::GetMainFrame(); }

wxHtmlHelpController* ktDrawView::GetHelpController() {
    ktViewFrame* frame = ktViewFrame::GetMainFrame();
    return frame ? frame->GetHelpController() : nullptr;
}

bool ktDrawView::RemovePage() {
    ktViewFrame* frame = GetMainFrame();
    if (!frame || !framePage_) return false;
    return frame->RemovePage(framePage_.get());
}

// --- Transform and canvas services --------------------------------------------------------

ViewTransform* ktDrawView::GetCanvasTransform() const {
    const ktCanvas* canvas = canvas_.get();
    return canvas ? canvas->GetTransform() : nullptr;
}

ViewTransform* ktDrawView::GetTransform() const {
    if (useOwnTransform_) return ownTransform_.get();
    return GetCanvasTransform();
}

double ktDrawView::GetZoom() const {
    const ViewTransform* t = GetTransform();
    return t ? t->GetZoom().GetValue() : 1.0;
}

bool ktDrawView::CanvasHasCapture() const {
    const ktCanvas* canvas = canvas_.get();
    return canvas && canvas->HasCapture();
}

void ktDrawView::ReleaseMouse(bool /*force*/) {
    // Forced or not, only a capture the canvas holds can be released: releasing without
    // one is an error of the toolkit. A forced second capture needs a second release.
    ktCanvas* canvas = canvas_.get();
    if (canvas && canvas->HasCapture()) canvas->GiveUpMouseCapture();
}

void ktDrawView::SetCanvasCursor(const wxCursor& cursor) {
    if (ktCanvas* canvas = canvas_.get()) canvas->SetCursor(cursor);
}

void ktDrawView::SetCanvasFocus() {
    if (ktCanvas* canvas = canvas_.get()) canvas->SetFocus();
}

std::shared_ptr<dvDC> ktDrawView::CreateClientDC(bool withValueBuffers, bool withEnvelopeBuffers) {
    ktCanvas* canvas = canvas_.get();
    if (!canvas) return {};
    return canvas->CreateDC(std::make_shared<wxClientDC>(canvas), withValueBuffers, withEnvelopeBuffers);
}

// --- View services for modes and the frame --------------------------------------------------

bool ktDrawView::CaptureMouse(bool force) {
    if (FrameHasCapture()) return false;
    ktCanvas* canvas = canvas_.get();
    if (!canvas) return false;
    if (!force && CanvasHasCapture()) return false;
    canvas->TakeMouseCapture();
    return true;
}

bool ktDrawView::FrameHasCapture() const {
    const ktViewFrame* frame = GetMainFrame();
    return frame && frame->HasMouseCapture();
}

wxSize ktDrawView::GetCanvasClientSize() const {
    const ktCanvas* canvas = canvas_.get();
    return canvas ? canvas->GetClientSize() : wxSize(0, 0);
}

wxString ktDrawView::GetDocumentTitle() const {
    const ktDoc* doc = GetDoc();
    return doc ? doc->GetUserReadableName() : wxString();
}

wxString ktDrawView::GetFileNameTitle() const {
    const wxString title = wxFileName(GetDocumentTitle()).GetFullName();
    const int dot = title.Find('.', true);
    return dot == wxNOT_FOUND ? title : title.Left(static_cast<size_t>(dot));
}

void ktDrawView::RepaintNow() {
    ktCanvas* canvas = canvas_.get();
    if (!canvas) return;
    // A paint event made by hand cannot paint on every platform (GTK 3 draws only inside
    // its own drawing cycle); invalidating the canvas and having the toolkit paint what
    // is invalid at once does the same through the canvas's own paint handler.
    canvas->DrawFigureAtFirstPaint();
    canvas->Refresh(false);
    canvas->Update();
}

bool ktDrawView::AddPage() {
    ktViewFrame* frame = GetMainFrame();
    if (!frame || !framePage_) return false;
    return frame->AddPage(framePage_.get(), GetDocumentTitle(), true, -1);
}

bool ktDrawView::UpdatePageTitle() {
    ktViewFrame* frame = GetMainFrame();
    if (!frame || !GetDoc() || !framePage_) return false;
    return frame->SetPageTitle(framePage_.get(), GetDocumentTitle());
}

bool ktDrawView::ShowPage() {
    ktViewFrame* frame = GetMainFrame();
    if (!frame || !GetDoc() || !framePage_) return false;
    return frame->SelectPage(framePage_.get());
}

wxString ktDrawView::FormatPointerPosition(const s_point& world) {
    const auto format = [](const HBReal& v) {
        wxString text = wxString::Format(wxS("%g"), v.GetValue());
        // A decimal point whatever the user's locale writes.
        text.Replace(wxS(","), wxS("."));
        return text;
    };
    return wxS("(") + format(world.x) + wxS(",") + format(world.y) + wxS(")");
}

void ktDrawView::ShowPointerPosition(const s_point& world) {
    ktViewFrame* frame = GetMainFrame();
    if (!frame || !frame->HasStatusBar()) return;
    frame->SetStatusText(FormatPointerPosition(world), 2);
}

void ktDrawView::ShowDevicePointerPosition(const wxPoint& device) {
    const ViewTransform* t = canvas_ ? GetCanvasTransform() : nullptr;
    if (!t) return;
    ShowPointerPosition(t->DeviceToWorld(device));
}

// --- State services -------------------------------------------------------------------------

void ktDrawView::ClearModifiers() {
    altDown_ = false;
    controlDown_ = false;
    shiftDown_ = false;
}

int ktDrawView::CountDecimalDigits(int n) {
    long long magnitude = std::llabs(static_cast<long long>(n));
    int digits = 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++digits;
    }
    return digits;
}

}  // namespace qb

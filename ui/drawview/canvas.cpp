#include "ui/drawview/canvas.h"

#include <wx/dcclient.h>

#include "ui/draw/dv_dc.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/envelope_buffers.h"
#include "ui/notation/value_buffer_set.h"
#include "ui/widgets/graphics/gcdc_ex.h"

namespace qb {

namespace {

class PictureStaleOnZoom : public ktZoom::Handler {
public:
    explicit PictureStaleOnZoom(bool* current) : current_(current) {}
    void OnZoomChanged(int /*flags*/) override { *current_ = false; }

private:
    bool* current_;
};

}  // namespace

ktCanvas::ktCanvas(ktView* view, wxWindow* parent, const wxPoint& position, const wxSize& size, long style)
    : wxPanel(parent, wxID_ANY, position, size, style, wxS("panel")),
      view_(view),
      drawView_(dynamic_cast<ktDrawView*>(view)) {
    // The transform asks its owner for the client size, so the window must exist first.
    transform_ = std::make_unique<ViewTransform>(this);
    valueBuffers_ = std::make_shared<ktValueBufferSet>(transform_.get());
    envelopeBuffers_ = std::make_shared<ktEnvelopeBufferSet>(transform_.get());
    transformWatch_ = std::make_shared<PictureStaleOnZoom>(&pictureCurrent_);
    transform_->AddHandler(transformWatch_);
    SetBackgroundColour(*wxWHITE);
    // The paint handler paints every pixel: no erase by the system, and the buffered
    // paint DC needs this style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);

    Bind(wxEVT_PAINT, &ktCanvas::OnPaint, this);
    Bind(wxEVT_SIZE, &ktCanvas::OnSize, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &ktCanvas::OnMouseCaptureLost, this);
    Bind(wxEVT_CONTEXT_MENU, &ktCanvas::OnContextMenu, this);
    // Every mouse event type the view's input handling takes: the buttons down, up and
    // double-clicked, motion, leaving, entering and the wheel; and the scroll bars.
    const wxEventTypeTag<wxMouseEvent> mouseEvents[] = {
        wxEVT_LEFT_DOWN,   wxEVT_LEFT_UP,    wxEVT_LEFT_DCLICK,  wxEVT_MIDDLE_DOWN,  wxEVT_MIDDLE_UP,
        wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP,   wxEVT_RIGHT_DCLICK, wxEVT_AUX1_DOWN,
        wxEVT_AUX1_UP,     wxEVT_AUX1_DCLICK, wxEVT_AUX2_DOWN,   wxEVT_AUX2_UP,      wxEVT_AUX2_DCLICK,
        wxEVT_MOTION,      wxEVT_LEAVE_WINDOW, wxEVT_ENTER_WINDOW, wxEVT_MOUSEWHEEL,
    };
    for (const auto& type : mouseEvents) Bind(type, &ktCanvas::OnForwardedEvent, this);
    const wxEventTypeTag<wxScrollWinEvent> scrollEvents[] = {
        wxEVT_SCROLLWIN_TOP,      wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,     wxEVT_SCROLLWIN_LINEDOWN,
        wxEVT_SCROLLWIN_PAGEUP,   wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE,
    };
    for (const auto& type : scrollEvents) Bind(type, &ktCanvas::OnForwardedEvent, this);
    Bind(wxEVT_IDLE, &ktCanvas::OnForwardedEvent, this);
    Bind(wxEVT_CHAR, &ktCanvas::OnChar, this);
    Bind(wxEVT_KEY_DOWN, &ktCanvas::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &ktCanvas::OnKeyUp, this);
}

ktCanvas::~ktCanvas() = default;

void ktCanvas::ForgetView() {
    pictureCurrent_ = false;
    view_ = nullptr;
    drawView_ = nullptr;
}

std::shared_ptr<dvDC> ktCanvas::CreateDC(wxDC* dc, bool withValueBuffers, bool withEnvelopeBuffers) {
    auto context = std::make_shared<dvDC>();
    if (dc) {
        context->SetEnvelopeBuffersEnabled(withEnvelopeBuffers);
        if (withEnvelopeBuffers) context->SetEnvelopeBufferSet(envelopeBuffers_);
        if (withValueBuffers) context->SetValueBufferSet(valueBuffers_);
        context->SetDC(dc);
    }
    return context;
}

std::shared_ptr<dvDC> ktCanvas::CreateDC(std::shared_ptr<wxDC> dc, bool withValueBuffers,
                                         bool withEnvelopeBuffers) {
    auto context = CreateDC(dc.get(), withValueBuffers, withEnvelopeBuffers);
    if (dc) context->SetDC(std::move(dc));
    return context;
}

void ktCanvas::DiscardEnvelopeBuffer(const ktItemWeakRef& envelope) { envelopeBuffers_->Remove(envelope); }

bool ktCanvas::DiscardDependentEnvelopeBuffers(const ktItemWeakRef& item) {
    return envelopeBuffers_->RemoveDependents(item);
}

void ktCanvas::ClearEnvelopeBuffers() { envelopeBuffers_->Clear(); }

void ktCanvas::Draw(wxDC& dc, bool withValueBuffers, bool withEnvelopeBuffers) {
    if (!drawView_) {
        if (view_) view_->OnDraw(&dc);
        return;
    }
    const auto context = CreateDC(&dc, withValueBuffers, withEnvelopeBuffers);
    if (transform_) context->SetViewRect(transform_->WorldToDeviceRect(transform_->GetRegion()));
    drawView_->DrawFigure(*context);
}

void ktCanvas::DrawOnScreen(wxDC& dc, bool withKeptBackground) {
    if (!drawView_) {
        Draw(dc, true, true);
        return;
    }
    // The screen is always painted with the value and envelope buffers.
    const auto context = CreateDC(&dc, true, true);
    if (transform_) context->SetViewRect(transform_->WorldToDeviceRect(transform_->GetRegion()));
    if (withKeptBackground) context->SetBackgroundPicture(&background_);
    context->SetCharWidthMemo(charWidths_);
    drawView_->DrawFigure(*context);
}

void ktCanvas::DrawContents(wxDC& dc) {
    dc.SetBackground(wxBrush(*wxWHITE, wxBRUSHSTYLE_SOLID));
    dc.Clear();
}

void ktCanvas::Refresh(bool eraseBackground, const wxRect* rect) {
    pictureCurrent_ = false;
    wxPanel::Refresh(eraseBackground, rect);
}

bool ktCanvas::CanReusePicture(const wxSize& size, double scale) const {
    return pictureCurrent_ && drawView_ != nullptr && paintBuffer_.Fits(size, scale);
}

void ktCanvas::OnPaint(wxPaintEvent& /*event*/) {
    wxPaintDC window(this);
    wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) return;
    // Until a new page has painted, the screen keeps what it showed before there: the
    // picture of the document shown earlier. The figure's first drawing typesets every
    // value and can take long, so the first paint lays only the blank page, at once, and
    // the figure follows at the paint after it.
    if (!pagePainted_) {
        pagePainted_ = true;
        if (drawView_ && !figureAtFirstPaint_) {
            DrawContents(window);
            // Placed now all the same: what is done before the figure shows is kept.
            drawView_->PlaceBeforeFirstDrawing(&window);
            CallAfter([this] { Refresh(false); });
            return;
        }
    }
    // The view's scroll bars wait for the canvas to be shown (see
    // ktDrawView::UpdateScrollbars) and are set before the figure is first drawn, so that
    // the first picture already has the size the bars leave.
    if (drawView_ && figureDraws_ == 0) {
        drawView_->UpdateScrollbars();
        size = GetClientSize();
        if (size.x <= 0 || size.y <= 0) return;
    }
    const double scale = GetContentScaleFactor();
    if (CanReusePicture(size, scale)) {
        paintBuffer_.CopyTo(window);
        return;
    }
    // Another scale measures text anew.
    if (paintBuffer_.IsOk() && paintBuffer_.GetScaleFactor() != scale) charWidths_.reset();
    if (!charWidths_) charWidths_ = std::make_shared<dvCharWidthMemo>();
    // The whole picture is composed off screen, in an image in memory, and copied to the
    // window once. Drawing anti-aliased shapes straight onto the window sends each one to
    // the display server to be rasterised there, which costs several times the drawing
    // itself on an ordinary figure.
    if (!paintBuffer_.Prepare(window, size, scale) || !ComposePicture(scale)) {
        // No memory for the picture: the page stays blank until a paint can have one.
        pictureCurrent_ = false;
        DrawContents(window);
        return;
    }
    paintBuffer_.CopyTo(window);
}

bool ktCanvas::ComposePicture(double scale) {
    // A draw view covers the whole buffer with its kept background (white and the grid),
    // which makes clearing it first wasted work; the kept picture is made at the device's
    // own pixels only.
    const bool keptBackground = drawView_ != nullptr && scale == 1.0;
    const unsigned backgroundsBefore = background_.GetPaintCount();
    {
        const std::unique_ptr<wxGCDCEx> graphics = paintBuffer_.CreateDC();
        if (!graphics) return false;
        if (!keptBackground) DrawContents(*graphics);
        // Set before drawing: an invalidation made while the figure draws keeps it unset.
        pictureCurrent_ = keptBackground;
        ++figureDraws_;
        DrawOnScreen(*graphics, keptBackground);
    }
    // A paint that stopped before the figure's background (no document yet, a file being
    // read) drew nothing: it shows the cleared page, which the figure replaces at the next
    // paint whatever asked for it.
    if (keptBackground && background_.GetPaintCount() == backgroundsBefore) {
        if (const std::unique_ptr<wxGCDCEx> page = paintBuffer_.CreateDC()) DrawContents(*page);
        pictureCurrent_ = false;
    }
    return true;
}

void ktCanvas::OnSize(wxSizeEvent& /*event*/) {
    // Not passed on: the view learns the new size through its transform.
    transform_->OnOwnerResized();
    if (drawView_) drawView_->OnCanvasResized();
    Refresh(true);
}

void ktCanvas::OnForwardedEvent(wxEvent& event) {
    // What the view does not take goes on to the toolkit's default processing.
    const bool handled = drawView_ && drawView_->ProcessEvent(event);
    if (handled) return;
    event.Skip();
    // The context menu belongs to a right click: the release that the view left alone
    // (a right drag that panned or moved the figure is taken by the view).
    if (event.GetEventType() == wxEVT_RIGHT_UP) {
        const auto& mouse = static_cast<const wxMouseEvent&>(event);
        wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, GetId(), ClientToScreen(mouse.GetPosition()));
        menu.SetEventObject(this);
        fromRelease_ = true;
        ProcessWindowEvent(menu);
        fromRelease_ = false;
    }
}

void ktCanvas::OnContextMenu(wxContextMenuEvent& event) {
    // The toolkit on GTK raises the menu at the right-button press, before a drag can
    // start: that one is dropped, and the release raises it instead. The keyboard's menu
    // key raises it without a position.
    const bool fromKeyboard = event.GetPosition() == wxDefaultPosition;
    if (!fromRelease_ && !fromKeyboard) return;
    if (!drawView_ || !drawView_->ProcessEvent(event)) event.Skip();
}

void ktCanvas::OnChar(wxKeyEvent& event) {
    if (drawView_) drawView_->OnChar(event);
    else event.Skip();
}

void ktCanvas::OnKeyDown(wxKeyEvent& event) {
    if (drawView_) drawView_->OnKeyDown(event);
    else event.Skip();
}

void ktCanvas::OnKeyUp(wxKeyEvent& event) {
    if (drawView_) drawView_->OnKeyUp(event);
    else event.Skip();
}

void ktCanvas::TakeMouseCapture() {
    if (captureDepth_ == 0 || !HasCapture()) {
        captureDepth_ = 0;
        CaptureMouse();
    }
    ++captureDepth_;
}

void ktCanvas::GiveUpMouseCapture() {
    if (captureDepth_ > 1) {
        --captureDepth_;
        return;
    }
    captureDepth_ = 0;
    if (HasCapture()) ReleaseMouse();
}

void ktCanvas::OnMouseCaptureLost(wxMouseCaptureLostEvent& event) {
    // Every stacked capture is gone with it.
    captureDepth_ = 0;
    // The toolkit requires a handler on every window that captures the mouse; a mode that
    // is dragging hears of the loss through the view.
    if (drawView_) drawView_->ProcessEvent(event);
}

}  // namespace qb

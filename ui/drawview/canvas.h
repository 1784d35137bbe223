#pragma once

// ktCanvas: the drawing window of a draw view. It paints the figure double-buffered
// through a graphics context (anti-aliased, with transparency), hands its mouse, scroll
// and idle events to the view, owns the window-bound view transform, and makes the
// drawing contexts that the view and the modes draw with.

#include <memory>

#include <wx/bitmap.h>
#include <wx/panel.h>

#include "doc/items/item_reference.h"
#include "ui/draw/background_picture.h"
#include "ui/draw/view_transform.h"
#include "ui/drawview/paint_buffer.h"

class wxDC;

namespace qb {

class dvCharWidthMemo;
class dvDC;
class ktEnvelopeBufferSet;
class ktValueBufferSet;
class ktView;
class ktDrawView;

class ktCanvas : public wxPanel, public ktViewportOwner {
public:
    ktCanvas(ktView* view, wxWindow* parent, const wxPoint& position, const wxSize& size, long style);
    ~ktCanvas() override;

    // The view's figure on the device context; a view that is no draw view draws itself.
    virtual void Draw(wxDC& dc, bool withValueBuffers, bool withEnvelopeBuffers);

    // A drawing context over the device context (none: a context still without one). A
    // null device context gives a context without one. With value buffers the context
    // draws typeset values from the canvas's bitmaps (screen paints); without, it typesets
    // them afresh (copies, exports and printing, which must not fill the screen's cache).
    std::shared_ptr<dvDC> CreateDC(wxDC* dc, bool withValueBuffers, bool withEnvelopeBuffers);
    // The same over a device context that the drawing context keeps alive.
    std::shared_ptr<dvDC> CreateDC(std::shared_ptr<wxDC> dc, bool withValueBuffers, bool withEnvelopeBuffers);

    ViewTransform* GetTransform() const { return transform_.get(); }
    // The typeset value bitmaps of the screen paints: kept across paints, dropped per value
    // when its value object goes and all at once when the view zooms.
    const std::shared_ptr<ktValueBufferSet>& GetValueBufferSet() const { return valueBuffers_; }
    // The envelope images of the screen paints: kept across pans, dropped when the view
    // zooms, when an envelope changes and when asked here.
    const std::shared_ptr<ktEnvelopeBufferSet>& GetEnvelopeBufferSet() const { return envelopeBuffers_; }
    void DiscardEnvelopeBuffer(const ktItemWeakRef& envelope);
    // Drops the images of the envelopes that trace the item; whether there were any.
    bool DiscardDependentEnvelopeBuffers(const ktItemWeakRef& item);
    void ClearEnvelopeBuffers();
    ktView* GetView() const { return view_; }
    ktDrawView* GetDrawView() const { return drawView_; }
    // The view closed: the canvas no longer forwards anything to it.
    void ForgetView();

    // The mouse capture, counted: the toolkit refuses a window that captures the mouse it
    // holds already, while a mode may take the capture a second time (forced) and then
    // releases it twice. Only the first capture and the last release reach the toolkit.
    void TakeMouseCapture();
    void GiveUpMouseCapture();
    int GetCaptureDepth() const { return captureDepth_; }

    // The paint: a white background, then the figure with both buffer sets.
    void DrawContents(wxDC& dc);
    // The last paint's picture, as copied to the window (a copy of its pixels).
    wxBitmap GetPaintBuffer() const { return paintBuffer_.ToBitmap(); }
    // The background the screen paints take from one kept picture.
    const ktBackgroundPicture& GetBackgroundPicture() const { return background_; }

    wxSize GetViewportClientSize() const override { return GetClientSize(); }

    // Every invalidation by the program (a figure, selection, mode, preference or view
    // change all ask through here) marks the kept picture out of date; a paint the window
    // system asks for on its own (an expose, an overlapping window gone) copies the kept
    // picture without drawing the figure again.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;
    // How many paints drew the figure rather than copying the kept picture.
    unsigned GetFigureDrawCount() const { return figureDraws_; }
    // Whether the canvas has had a paint: it is shown, and scroll bars set now take their room.
    bool HasPaintedPage() const { return pagePainted_; }
    // The first paint draws the figure too (a paint asked for now, which must show it),
    // rather than the blank page that a new page shows first.
    void DrawFigureAtFirstPaint() { figureAtFirstPaint_ = true; }

private:
    // Draw for the screen: with the value and envelope buffers and the character widths
    // kept across paints, and the figure's background from the kept picture when asked
    // (which then covers the whole device).
    void DrawOnScreen(wxDC& dc, bool withKeptBackground);
    void OnPaint(wxPaintEvent& event);
    // The figure composed in the paint buffer, which is ready for the size and scale;
    // false when nothing could be drawn on it.
    bool ComposePicture(double scale);
    // Whether the kept paint buffer still shows what a paint would draw now.
    bool CanReusePicture(const wxSize& size, double scale) const;
    void OnSize(wxSizeEvent& event);
    // Mouse, scroll and idle events go through the view's event processing.
    void OnForwardedEvent(wxEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    // The keyboard goes straight to the view's key handlers.
    void OnChar(wxKeyEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);

    ktView* view_;
    ktDrawView* drawView_;
    std::unique_ptr<ViewTransform> transform_;
    std::shared_ptr<ktValueBufferSet> valueBuffers_;
    std::shared_ptr<ktEnvelopeBufferSet> envelopeBuffers_;
    // The off-screen picture of the last paint, kept for the next one at the same size.
    bool pagePainted_ = false;
    bool figureAtFirstPaint_ = false;
    ktPaintBuffer paintBuffer_;
    ktBackgroundPicture background_;
    std::shared_ptr<dvCharWidthMemo> charWidths_;
    // Marks the kept picture out of date when the view scrolls or zooms, however the
    // transform was changed.
    std::shared_ptr<ktZoom::Handler> transformWatch_;
    bool pictureCurrent_ = false;
    unsigned figureDraws_ = 0;
    int captureDepth_ = 0;
    // Set while the canvas raises the context menu of a right-button release.
    bool fromRelease_ = false;
};

}  // namespace qb

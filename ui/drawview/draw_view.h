#pragma once

// ktDrawView: the view in which a figure is shown and edited. One exists per open
// document; it lives in a page of the main frame's notebook and paints on a ktCanvas.
// It keeps the stack of interaction modes to which input goes, its own view transform
// for printing and exporting, and the services the modes, item images and commands
// call.
//
// Faces of the class, each in its own source file:
//   draw_view.cpp        construction, creation, activation, drawing, closing, and the
//                        transform, canvas and frame services
//   draw_view_modes.cpp  the mode stack

#include <list>
#include <memory>

#include <wx/cursor.h>
#include <wx/gdicmn.h>
#include <wx/weakref.h>

#include "engine/numeric/s_point.h"
#include "engine/numeric/s_vector.h"
#include "ui/drawview/view.h"
#include "ui/draw/view_transform.h"

class wxDC;

namespace qb {

class dvDC;
class ktCanvas;
class ktFramePage;
class ktViewFrame;

class ktDrawView : public ktView {
public:
    // The interaction modes (draw_view_mode.h).
    class Mode;
    class SelectMode;
    class GridZoomHandler;
    using ModePtr = std::shared_ptr<Mode>;

    // Mode ids the view itself relies on.
    static constexpr int kSelectModeId = 0;

    // Installs a select mode and makes the view's own (windowless) transform.
    ktDrawView();
    ~ktDrawView() override;

    // --- Toolkit view operations ------------------------------------------------------
    // Makes the notebook page and the canvas, adds the page to the main frame and
    // activates the view. False without a main frame.
    bool OnCreate(ktDoc* document, long flags) override;
    // Activation installs a fresh select mode and has the grid rendered again.
    void OnActivateView(bool activate) override;
    // Draws the figure on a plain device context (the toolkit's drawing path).
    void OnDraw(wxDC* dc) override;
    // Refreshes the canvas without erasing.
    void OnUpdate(ktView* sender) override;
    void OnChangeFilename() override;
    // Clears the modes (without leaving the document modified by that), lets the document
    // refuse, then takes the page out of the notebook and lets go of the canvas.
    bool OnClose(bool deleteWindow) override;

    // Draws the document on the drawing context: the canvas's paint, copies and exports.
    virtual void DrawFigure(dvDC& dc);

    // --- Document and frame -----------------------------------------------------------
    ktDoc* GetDoc() const { return GetDocument(); }
    static ktViewFrame* GetMainFrame();
    bool RemovePage();
    ktFramePage* GetFramePage() const { return framePage_.get(); }
    ktCanvas* GetCanvas() const { return canvas_.get(); }

    // --- Transform and canvas services -------------------------------------------------
    // The view's own transform while output is rendered through it, else the canvas's,
    // else null.
    ViewTransform* GetTransform() const;
    ViewTransform* GetOwnTransform() const { return ownTransform_.get(); }
    void UseCanvasTransform() { useOwnTransform_ = false; }
    double GetZoom() const;
    bool CanvasHasCapture() const;
    void ReleaseMouse(bool force);
    void SetCanvasCursor(const wxCursor& cursor);
    void SetCanvasFocus();
    // A drawing context over a client DC of the canvas; empty without a canvas.
    std::shared_ptr<dvDC> CreateClientDC(bool withValueBuffers, bool withEnvelopeBuffers);

    // --- View services for modes and the frame ------------------------------------------
    // Gives the canvas the mouse capture; false while the main frame holds it, without a
    // canvas, or (unless forced) when the canvas holds it already.
    bool CaptureMouse(bool force);
    bool FrameHasCapture() const;
    // (0, 0) without a canvas.
    wxSize GetCanvasClientSize() const;
    // The document's name as the user reads it; empty without a document.
    wxString GetDocumentTitle() const;
    // The title taken as a file name: no folder, nothing from the last dot on.
    wxString GetFileNameTitle() const;
    bool AddPage();
    bool UpdatePageTitle();
    bool ShowPage();
    // "(x,y)" in the third field of the main frame's status bar, each with "%g".
    void ShowPointerPosition(const s_point& world);
    void ShowDevicePointerPosition(const wxPoint& device);
    static wxString FormatPointerPosition(const s_point& world);

    // --- State services ---------------------------------------------------------------
    void ClearModifiers();
    bool IsAltDown() const { return altDown_; }
    bool IsControlDown() const { return controlDown_; }
    bool IsShiftDown() const { return shiftDown_; }
    bool IsPointerInside() const { return pointerInside_; }
    bool IsGridDirty() const { return gridDirty_; }
    void SetGridDirty() { gridDirty_ = true; }
    bool IsPrinting() const { return printing_; }
    // Decimal digits of |n|; 1 for 0.
    static int CountDecimalDigits(int n);

    // --- Mode stack (draw_view_modes.cpp) -------------------------------------------------
    ModePtr GetMode() const;
    // -1 without a mode.
    int GetModeId() const;
    std::size_t GetModeCount() const { return modes_.size(); }
    // A temporary mode over the current one, which it returns to when popped.
    void PushMode(const ModePtr& mode);
    // Callers pop only what they pushed; an empty stack stays empty.
    void PopMode();
    // Makes the mode the only one; choosing the current mode's id again selects instead.
    void SetMode(ModePtr mode);
    // A fresh select mode, without resetting the current mode (the selection survives).
    void SetSelectMode();
    // Pops every mode, then tells the tool panels that no tool is active.
    void ClearModes();
    // The order of calls when the current mode changed (previous may be empty).
    void OnModeChanged(const ModePtr& previous);
    void UpdateStatusText();
    void UpdateCursor();
    // Deselects everything, then resets the current mode: after every generator, tool
    // command and undo.
    void ResetMode();

private:
    friend class ktCanvas;

    ViewTransform* GetCanvasTransform() const;

    std::list<ModePtr> modes_;
    wxWeakRef<ktFramePage> framePage_;
    wxWeakRef<ktCanvas> canvas_;
    std::unique_ptr<ViewTransform> ownTransform_;
    bool useOwnTransform_ = false;
    bool printing_ = false;
    bool altDown_ = false;
    bool controlDown_ = false;
    bool shiftDown_ = false;
    bool pointerInside_ = false;
    bool gridDirty_ = true;
    std::shared_ptr<GridZoomHandler> gridZoomHandler_;
};

// Has the grid tile rendered again after every change of the view transform.
class ktDrawView::GridZoomHandler : public ktZoom::Handler {
public:
    explicit GridZoomHandler(ktDrawView* view) : view_(view) {}
    void OnZoomChanged(int flags) override;

private:
    ktDrawView* view_;
};

}  // namespace qb

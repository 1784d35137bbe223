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
//   draw_view_input.cpp  the routes of mouse, keyboard, scroll, idle and editing
//                        events to the current mode, and the few the view takes itself
//   draw_view_commands.cpp the command table: tools, generator commands, symbols,
//                        zoom and scaling steps, deleting and hiding, languages

#include <functional>
#include <list>
#include <map>
#include <memory>

#include <wx/cursor.h>
#include <wx/gdicmn.h>
#include <wx/weakref.h>

#include "doc/items/display_properties.h"
#include "doc/items/item_reference.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_vector.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/view.h"
#include "ui/draw/view_transform.h"

class wxDC;
class wxKeyEvent;

namespace qb {

class dvDC;
class ktCanvas;
class ktEditRequest;
class ktItemTarget;
class ktFramePage;
class ktViewFrame;

class ktDrawView : public ktView {
public:
    // The interaction modes (draw_view_mode.h).
    class Mode;
    class SelectMode;
    class DragMode;
    class DragGridMode;
    class DragFromOutsideMode;
    class GridZoomHandler;
    class AdjustAttachedItemsForScaleVisitor;
    using ModePtr = std::shared_ptr<Mode>;

    // Mode ids the view itself relies on.
    static constexpr int kSelectModeId = 0;
    static constexpr int kDragModeId = 1;
    static constexpr int kDragFromOutsideModeId = 2;
    static constexpr int kMoveGeometryModeId = 3;
    static constexpr int kPanModeId = 30;
    // The in-place editors: expression, label, symbolic value, annotation.
    static constexpr int kEditExpressionModeId = 15;
    static constexpr int kEditLabelModeId = 16;
    static constexpr int kEditSymbolicModeId = 18;
    static constexpr int kEditAnnotationModeId = 19;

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

    // --- View state in the document text ----------------------------------------------
    // One "draw_view" element behind its banner: "geometry" (origin on the page, unit
    // scale, axes and grid shown) and, when withDisplay (files, not undo), "display" (pan
    // and zoom), so that undo never changes zoom or pan.
    bool WriteViewState(wxXmlOutputStream& stream, bool withDisplay) override;
    // Reads every "draw_view" of the text into this view; false when the text does not
    // parse.
    bool ReadViewState(const unsigned char* text, std::size_t length) override;
    bool ReadViewStateFile(const wxString& fileName) override;
    // What the state restores. The origin and the scale do not mark the document; zoom
    // and pan do, and redraw.
    void RestoreWorldOrigin(const s_point& pageOrigin);
    void RestoreUnitScale(double scale);
    void RestoreZoomAndPan(double zoom, const s_vector& pan);
    // The display blocks of the axes (kind 11) and the grid (kind 9) the view draws.
    ktDisplayProperties& GetAxesProperties() { return axesProperties_; }
    ktDisplayProperties& GetGridProperties() { return gridProperties_; }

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
    // Paints the canvas before returning (not at the next idle time), so that what the
    // figure drew is known to the caller; nothing without a canvas.
    void RepaintNow();
    bool AddPage();
    bool UpdatePageTitle();
    bool ShowPage();
    // "(x,y)" in the third field of the main frame's status bar, each with "%g".
    void ShowPointerPosition(const s_point& world);
    void ShowDevicePointerPosition(const wxPoint& device);
    static wxString FormatPointerPosition(const s_point& world);

    // --- Picking, marquee selection and editing for the select mode --------------------
    // The front-most item target hit within the square of the half-size around the device
    // point; empty when none. Picking comes with the drawing of the figure.
    virtual std::shared_ptr<ktItemTarget> PickItemTarget(const wxPoint& device, int tolerance, int flags);
    // Selects the items with a drawn shape that meets the device rectangle (inside: lies
    // in it) and gives each the world point of the rectangle's centre as its anchor.
    virtual void SelectInRect(int x, int y, int width, int height, bool inside);
    // Envelopes that ask for it are not drawn while the selection is dragged; when the drag
    // ends they are drawn again, recomputed.
    void HideEnvelopesOnDrag(bool dragging);
    bool AreEnvelopesHiddenForDrag() const { return envelopesHiddenForDrag_; }
    // In-place editing of an item (the editing modes): with the target's request, or the
    // item's default part, fed the key event's character when one is given. True when an
    // edit started.
    virtual bool StartEditRequest(const std::shared_ptr<ktEditRequest>& request);
    virtual bool BeginEditNewItem(const ktItemWeakRef& item, const wxKeyEvent* key);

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

    // --- Input routes (draw_view_input.cpp) -----------------------------------------------
    // Every mouse event type; the wheel and the pointer entering reach their own handlers
    // after this one only when it leaves them skipped.
    void OnMouseEvent(wxMouseEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnEnterWindow(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnCursorKey(wxCommandEvent& event);
    void OnOperation(wxCommandEvent& event);
    void OnSymbol(wxCommandEvent& event);
    void OnUndo(wxCommandEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    // 1: zoom and pan act on the geometry, 0: on the view; from the keyboard state now.
    int GetZoomTarget() const;
    // The program-wide choice when neither Alt nor Control is held: 1, or 0 when the
    // program was started with the zoom switch.
    static void SetDefaultZoomTarget(int target);
    static int GetDefaultZoomTarget();
    // Reads whether a modifier key is held; the toolkit's keyboard state unless replaced
    // (tests press keys without a keyboard).
    using KeyStateReader = std::function<bool(wxKeyCode)>;
    void SetKeyStateReader(KeyStateReader reader) { keyStateReader_ = std::move(reader); }
    bool IsTempDragActive() const { return tempDragActive_; }

    // --- Commands (draw_view_commands.cpp) ------------------------------------------------
    int GetSelectionKind(int commandId) const { return selectionKinds_.GetSelectionKind(commandId); }
    // What the document's selection supports for the generator commands.
    ktSelectionSummary GetSelectionSummary() const;
    // Whether the program can carry out the generator command at all. The generators
    // come with the measure, annotation, constraint and construction subsystems; until
    // then none is available.
    virtual bool HasGenerator(int commandId) const;
    // Makes the command's items; only reached for an available generator.
    virtual void RunGenerator(int commandId);
    // Why a command of the view's menus and panels is disabled for good in this build;
    // empty for a command that the view carries out.
    wxString GetUnavailableReason(int commandId) const;

    // Installs a drawing tool's mode: the selection is cleared and the current mode reset,
    // then the mode becomes the only one; the tool that is current already gives the
    // select mode instead.
    void InstallTool(ModePtr mode);
    // Puts a transform tool's mode on top of the stack, after the same reset.
    void PushTool(const ModePtr& mode);

    void OnEditSelectMode(wxCommandEvent& event);
    void OnEditDragGridMode(wxCommandEvent& event);
    void OnViewPanMode(wxCommandEvent& event);
    void OnMoveOrPanMode(wxCommandEvent& event);
    void OnEditSelectAll(wxCommandEvent& event);
    void OnEditClearSelection(wxCommandEvent& event);
    void OnGenerator(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnViewHide(wxCommandEvent& event);
    void OnLanguage(wxCommandEvent& event);
    void OnZoomInButton(wxCommandEvent& event);
    void OnZoomOutButton(wxCommandEvent& event);
    void OnViewZoomIn(wxCommandEvent& event);
    void OnViewZoomOut(wxCommandEvent& event);
    void OnScaleGeometryUp(wxCommandEvent& event);
    void OnScaleGeometryDown(wxCommandEvent& event);
    void OnUpdateEnable(wxUpdateUIEvent& event);
    void OnUpdateTool(wxUpdateUIEvent& event);
    void OnUpdateGenerator(wxUpdateUIEvent& event);
    void OnUpdateViewHide(wxUpdateUIEvent& event);
    void OnUpdateUnavailable(wxUpdateUIEvent& event);

    // One zoom step of the view about the canvas's centre.
    void ZoomIn();
    void ZoomOut();
    // One undoable step "Scale Geometry Up" or "Scale Geometry Down": the world grows or
    // shrinks on the page about the canvas's centre, attached items keep their distances
    // on paper.
    void ScaleGeometry(bool up);
    // One step "Hide Selected Items": hides every selected item, then deselects; true
    // when an item changed.
    bool HideSelectedItems();

    // The languages offered by the language commands, in the order of their commands
    // (canonical name -> the toolkit's language id); the application sets them at start.
    static void SetAvailableLanguages(const std::map<wxString, int>& languages);

private:
    friend class ktCanvas;

    ViewTransform* GetCanvasTransform() const;
    void BindInputEvents();
    void BindCommands();
    void MarkModified();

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
    bool tempDragActive_ = false;
    bool envelopesHiddenForDrag_ = false;
    // Wheel rotation not yet used up by whole zoom steps.
    int wheelRotation_ = 0;
    // Where the scroll bars' position 0 lies; set with the scroll bars from the page.
    wxPoint scrollOrigin_{0, 0};
    std::shared_ptr<GridZoomHandler> gridZoomHandler_;
    KeyStateReader keyStateReader_;
    ktCommandSelectionKinds selectionKinds_;
    ktDisplayProperties axesProperties_;
    ktDisplayProperties gridProperties_;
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

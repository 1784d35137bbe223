#pragma once

// ktDrawView::SelectMode: the draw view's home mode. Clicks select items (Shift adds,
// Control toggles), a drag over empty canvas spans a marquee (Control: only items inside
// it), a press on an item followed by a move of 3 pixels drags the selection (through the
// drag mode), the arrow keys nudge the selection, a double click or a typed character
// starts in-place editing. A single selected item has the items it was built from
// highlighted for three seconds; a single infinite line gets a grip that slides or turns
// it, a single function graph one that pulls the graph through the pointer.

#include <memory>

#include <wx/gdicmn.h>

#include "doc/items/item_reference.h"
#include "doc/model/doc.h"
#include "ui/drawview/draw_view_mode.h"
#include "ui/modes/system_variable_handler.h"
#include "ui/widgets/step_timer.h"

namespace qb {

class ktItemTarget;

// The device rectangle a marquee spans from one corner to the other, both corners included.
wxRect MarqueeRect(const wxPoint& a, const wxPoint& b);
// Whether the pointer left the press point far enough to start a drag: 3 pixels, the
// length truncated to whole pixels.
bool ExceedsDragThreshold(const wxPoint& press, const wxPoint& pointer);
// The device displacement of one nudge for an arrow key (also the keypad's); (0, 0) for
// any other key. 5 pixels with Shift, else 2 with Control, else 1.
bool NudgeDisplacement(int keyCode, bool shift, bool control, wxSize& displacement);

class ktDrawView::SelectMode : public ktDrawView::Mode {
public:
    class LineInfinite;
    class Function;
    class ItemParentHiglightOffTimer;

    static constexpr int kPickHalfSize = 2;
    static constexpr int kParentHighlightMilliseconds = 3000;
    // The display kind the parents of the single selected item are highlighted with.
    static constexpr int kSecondarySelectionKind = 20;

    // Reads the SmartBoard setting from the Selection kind's defaults.
    explicit SelectMode(ktDrawView* view);
    // Commits an open nudge step.
    ~SelectMode() override;

    void OnIdle(wxIdleEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void OnKeyUp(wxKeyEvent& event) override;
    void OnChar(wxKeyEvent& event) override;
    void OnMouseEvent(wxMouseEvent& event) override;
    wxString GetStatusText() override;
    void DrawFeedback(dvDC& dc, ViewTransform* transform) override;
    int GetModeId() override { return kSelectModeId; }
    void OnDeactivate() override;
    void Reset() override;
    // The system variables of the selected measurements; true when any was drawn. The view
    // also calls it when it prints the figure.
    virtual bool DrawSystemVariables(dvDC& dc, ViewTransform* transform);

    // The click rule: Shift selects, Control (or SmartBoard) toggles, a plain click selects
    // the item alone; the click point becomes the item's anchor.
    void ClickTarget(const std::shared_ptr<ktItemTarget>& target, const wxPoint& point, bool shift, bool control);
    // Refreshes the views, the grips for a single infinite line, the parents' highlight
    // and the system variables. point may be null.
    void RefreshSelectionAids(ktDoc* document, const wxPoint* point, bool gripsAllowed);
    void UpdateSystemVariables(ktDoc* document);

    ktDrawView* GetView() const { return view_; }
    bool IsMarqueeActive() const { return marqueeActive_; }
    bool IsSmartBoard() const { return smartBoard_; }
    void SetSmartBoard(bool on) { smartBoard_ = on; }
    // Takes the board mode from the Selection kind's defaults again (after the Preferences).
    void ReadBoardMode();
    const std::shared_ptr<LineInfinite>& GetLineGrip() const { return lineGrip_; }
    const std::shared_ptr<Function>& GetFunctionGrip() const { return functionGrip_; }
    bool HasOpenNudgeStep() const { return nudgeStep_ != nullptr; }
    // The timer that ends the parents' highlight; null until it was first started.
    ItemParentHiglightOffTimer* GetParentHighlightTimer() const { return parentHighlightTimer_.get(); }
    ktSystemVariableHandler& GetSystemVariableHandler() { return systemVariables_; }
    bool WereSystemVariablesDrawn() const { return systemVariablesDrawn_; }

private:
    // The grips see the event first; true when one consumed it.
    bool RouteToGrips(wxMouseEvent& event);
    void OnLeftDragMotion(wxMouseEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    std::shared_ptr<ktItemTarget> Pick(const wxPoint& point) const;
    void SetAnchorAtClick(const std::shared_ptr<ktItemTarget>& target, const wxPoint& point);
    // Marquee flags: Control bit 0, Shift bit 1, left button up bit 2.
    void UpdateMarquee(int flags);
    void SelectMarquee(int flags);
    void HighlightParents(ktDoc* document, const ktItemWeakRef& item);
    void CommitNudgeStep();
    void UpdateGripEnvelopeHiding(bool grabbed, bool dragMotion, bool& hiding);

    ktDrawView* view_;
    std::shared_ptr<ktItemTarget> pressedTarget_;
    bool pressPending_ = false;
    wxPoint dragStart_{0, 0};
    std::shared_ptr<LineInfinite> lineGrip_;
    std::shared_ptr<Function> functionGrip_;
    bool functionDragHidesEnvelopes_ = false;
    bool lineDragHidesEnvelopes_ = false;
    bool marqueeActive_ = false;
    bool leftPressed_ = false;
    bool doubleClickInProgress_ = false;
    bool editStarting_ = false;
    bool smartBoard_ = false;
    bool systemVariablesDrawn_ = false;
    wxPoint pressPoint_{0, 0};
    wxPoint marqueeCorner_{0, 0};
    wxPoint lastPointer_{0, 0};
    std::unique_ptr<ItemParentHiglightOffTimer> parentHighlightTimer_;
    ktSystemVariableHandler systemVariables_;
    std::unique_ptr<ktDoc::CommandScope> nudgeStep_;
};

// Clears the document's highlight when it fires (one shot).
class ktDrawView::SelectMode::ItemParentHiglightOffTimer : public ktStepTimer {
public:
    explicit ItemParentHiglightOffTimer(ktDrawView* view)
        : ktStepTimer([this] { ClearHighlight(); }), view_(view) {}

private:
    void ClearHighlight();

    ktDrawView* view_;
};

}  // namespace qb

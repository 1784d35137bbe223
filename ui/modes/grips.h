#pragma once

// The grips of the select mode. While exactly one infinite line is selected, an anchor
// point on it can be dragged to slide the line with the pointer, and the line can be
// dragged anywhere else within 20 pixels to turn it about the anchor. While exactly one
// function graph is selected, a drag from a point of the graph puts a handle there, bound
// to one of the free parameters of the function's expression, and dragging a handle sets
// that parameter so that the graph passes through the pointer. A grip sees every mouse
// event before the select mode; a whole drag is one undoable step "Drag Selection".

#include <memory>
#include <vector>

#include <wx/gdicmn.h>

#include "doc/items/item_reference.h"
#include "doc/model/doc.h"
#include "engine/expr/sym_scalar.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "ui/modes/select_mode.h"

namespace qb {

// The foot of the perpendicular from the point onto the line.
s_point ProjectOntoLine(const s_line& line, const s_point& point);
// The line through the anchor and the point; false when they coincide.
bool LineThroughPoints(const s_point& anchor, const s_point& point, s_line& line);

class constraint_engine;

class ktDrawView::SelectMode::LineInfinite {
public:
    static constexpr int kNotUsable = 0;
    static constexpr int kIdle = 1;
    static constexpr int kSliding = 2;
    static constexpr int kTurning = 3;
    // Pixels: around the anchor (beyond the line width), and from the line.
    static constexpr int kAnchorTolerance = 6;
    static constexpr int kNearLineTolerance = 20;
    // The anchor's circle, the turn indicator's radius and the arrows' heads.
    static constexpr int kAnchorRadius = 6;
    static constexpr int kIndicatorRadius = 20;
    static constexpr int kArrowHeadLength = 9;
    static constexpr int kArrowHeadHalfWidth = 3;

    // The anchor is the click projected onto the line; without a transform the grip is
    // not usable.
    LineInfinite(ktDrawView* view, ktItemWeakRef item, const wxPoint& click);

    // True when the grip consumed the event.
    bool OnMouse(ktDrawView* view, wxMouseEvent& event);
    // Applies the motion since the last step: a slide or a turn.
    void OnIdle(ktDrawView* view, wxIdleEvent& event);
    void DrawFeedback(ktDrawView* view, dvDC& dc, const ViewTransform* transform);

    const ktItemWeakRef& GetItem() const { return item_; }
    int GetState() const { return state_; }
    const s_point& GetAnchor() const { return anchor_; }
    bool IsNearLine() const { return nearLine_; }
    bool IsTurnIndicatorOn() const { return turnIndicator_; }
    bool IsDragStepOpen() const { return dragStep_ != nullptr; }

private:
    bool CurrentLine(s_line& line) const;
    void TestHits(const ViewTransform& transform, const wxPoint& pointer, bool& onAnchor);
    void EndDragStep();

    ktItemWeakRef item_;
    int state_ = kNotUsable;
    s_point anchor_;
    wxPoint current_{0, 0};
    wxPoint last_{0, 0};
    bool synced_ = false;
    bool turnIndicator_ = false;
    bool nearLine_ = false;
    std::shared_ptr<ktDoc::CommandScope> dragStep_;
};

// Whether the item is a function graph the function grip can reshape: its engine object is
// the graph of a function or of a polar function.
bool IsFunctionGraphItem(const ktItemWeakRef& item);

class ktDrawView::SelectMode::Function {
public:
    static constexpr int kHandleTolerance = 6;
    static constexpr int kHandleRadius = 6;
    static constexpr int kLabelOffset = 4;

    struct Handle {
        s_point point;
        SymScalar parameter{0};
    };

    // The anchor is the graph's point nearest to the click (the click itself when the
    // graph gives none).
    Function(ktDrawView* view, ktItemWeakRef item, const wxPoint& click);

    bool OnMouse(ktDrawView* view, wxMouseEvent& event);
    void OnIdle(ktDrawView* view, wxIdleEvent& event);
    void DrawFeedback(ktDrawView* view, dvDC& dc, const ViewTransform* transform);

    // The first handle within the tolerance of the world point; -1 for none.
    int HandleAt(const ViewTransform& transform, const s_point& world) const;
    bool IsOnCurve(const ViewTransform& transform, const s_point& world) const;

    const ktItemWeakRef& GetItem() const { return item_; }
    bool IsGrabbed() const { return grabbed_; }
    const s_point& GetAnchor() const { return anchor_; }
    int GetActiveHandle() const { return activeHandle_; }
    const std::vector<Handle>& GetHandles() const { return handles_; }

private:
    HBGObject Curve() const;
    bool NearestPoint(const s_point& world, s_point& nearest) const;
    void StartHandle(constraint_engine& engine, const HBGObject& curve, const s_point& pointer);

    ktItemWeakRef item_;
    wxPoint current_{0, 0};
    wxPoint last_{0, 0};
    s_point anchor_;
    bool synced_ = false;
    bool handlePending_ = false;
    bool firstHandle_ = true;
    bool handleGrabbed_ = false;
    bool grabbed_ = false;
    int activeHandle_ = -1;
    OrderedSymScalarList usedParameters_;
    SymScalar currentParameter_{0};
    std::vector<Handle> handles_;
    std::shared_ptr<ktDoc::CommandScope> dragStep_;
};

}  // namespace qb

#pragma once

// The transform tools: rotate, dilate, reflect or translate the items that are selected
// when the tool is chosen. The tool's mode goes on top of the current mode and asks for
// the object that defines the transform -- a point for a centre (a click on an empty
// place makes one there), a line for a mirror, a vector for a translation (a press on an
// empty place starts drawing one there, with the infinite-line or the vector tool's
// gesture); a click on an existing transform of any kind applies that transform instead.
// Then the mode removes itself. Everything it adds, a drawn mirror or vector included, is
// one undo step named after the transform made; Escape before that leaves nothing behind
// and records nothing.

#include <memory>

#include <wx/cursor.h>
#include <wx/event.h>

#include "doc/items/item_reference.h"
#include "doc/model/doc.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_mode.h"
#include "ui/modes/draw_line_infinite_mode.h"
#include "ui/modes/draw_point_mode.h"
#include "ui/modes/draw_vector_mode.h"

namespace qb {

class ktTransformToolMode : public ktDrawView::Mode {
public:
    // Mode ids of the four tools.
    static constexpr int kRotationModeId = 26;
    static constexpr int kDilationModeId = 27;
    static constexpr int kReflectionModeId = 28;
    static constexpr int kTranslationModeId = 29;

    // type: one of ktDoc's transform types. Copies the document's selection and opens the
    // tool's step.
    ktTransformToolMode(ktDrawView* view, int type);
    // Closes the step: stored when the tool changed the document.
    ~ktTransformToolMode() override;

    void OnMouseEvent(wxMouseEvent& event) override;
    wxString GetStatusText() override;
    int GetModeId() override;
    // Rotation and dilation: the cross of the point placed as a centre. Reflection: the
    // arrow while a mirror is chosen, the line tool's cross once one is drawn. Translation:
    // the vector tool's cursor.
    wxCursor GetCursor() override;
    void DrawFeedback(dvDC& dc, ViewTransform* transform) override;
    // Undo while the tool is open takes back what the tool did and leaves the tool.
    void OnUndo(wxCommandEvent& event) override;
    bool TakesUndo() override { return true; }
    void Cancel() override;

    // The items the tool transforms.
    const ktItemWeakList& GetItems() const { return items_; }
    // Whether a mirror or a vector is being drawn on the spot.
    bool IsDrawingDefiningItem() const { return drawing_; }

    // The command of a transform tool starts its mode on the view; false for any other
    // command.
    static bool StartForCommand(ktDrawView& view, int commandId);
    static bool IsToolCommand(int commandId);

private:
    // Whether the item can define this tool's transform.
    bool IsDefiningItem(const ktItemWeakRef& item) const;
    // The item under the pointer that defines the transform (then applied), or an
    // existing transform (then applied to the items); empty otherwise.
    ktItemWeakRef PickDefiningItem(const wxMouseEvent& event);
    // Builds the transform on the defining item and leaves the tool.
    void Apply(const ktItemWeakRef& definingItem);
    // Applies an existing transform to the items and leaves the tool.
    void ApplyExisting(const ktItemWeakRef& transform);
    // Rotation and dilation: the centre is picked or placed where the button goes up.
    void ChooseCentre(wxMouseEvent& event);
    // Reflection and translation: a press on the mirror or vector uses it; a press
    // elsewhere starts drawing one.
    void ChooseOrStartDrawing(wxMouseEvent& event);
    // Shows selected what a press here would take: the mirror or vector, or an existing
    // transform; nothing elsewhere.
    void HighlightUnderPointer(const wxMouseEvent& event);
    // Passes the event to the drawing tool and applies the transform on what it drew.
    void DrawDefiningItem(wxMouseEvent& event);
    // Passes the event to the drawing tool, noting whether the document changed.
    void ForwardToDrawingTool(wxMouseEvent& event);

    ktDrawView* view_;
    int type_;
    ktItemWeakList items_;
    std::shared_ptr<ktDoc::CommandScope> step_;
    bool changed_ = false;
    // Whether a mirror or a vector is being drawn.
    bool drawing_ = false;
    // The item shown under the pointer while choosing.
    ktItemWeakRef highlighted_;
    // Places a centre on the spot (rotation and dilation).
    std::shared_ptr<ktDrawView::DrawPointMode> pointMode_;
    // Draw a mirror (reflection) or a vector (translation) on the spot.
    std::shared_ptr<ktDrawView::DrawLineInfiniteMode> lineMode_;
    std::shared_ptr<ktDrawView::DrawVectorMode> vectorMode_;
};

}  // namespace qb

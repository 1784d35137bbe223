// The polygon tool: sides chained by the segment tool's gesture, and the polygon made as
// soon as they close.

#include "ui/modes/draw_poly_line_mode.h"

#include <wx/intl.h>

#include "doc/model/doc.h"
#include "ui/modes/document_change_probe.h"

namespace qb {

ktDrawView::DrawPolyLineMode::DrawPolyLineMode(ktDrawView* view) : DrawLineMode(view) {}

wxString ktDrawView::DrawPolyLineMode::GetStatusText() { return wxGetTranslation(wxS("Drawing Polygons")); }

void ktDrawView::DrawPolyLineMode::OnPress(wxMouseEvent& event) {
    const bool finishing = IsDrawing();
    const bool made = PressStep(event);
    // The press started a side: nothing more.
    if (!finishing) return;
    // It finished one: a side made now joins the polygon.
    if (made) sides_.push_back(lastSegment_);
    CloseOrContinue(event);
}

void ktDrawView::DrawPolyLineMode::OnRelease(wxMouseEvent& event) {
    if (IsDrawing() && CreateSegment(event)) {
        firstPoint_.reset();
        sides_.push_back(lastSegment_);
        CloseOrContinue(event);
    }
    dragged_ = false;
    if (view_) view_->ReleaseMouse(false);
}

void ktDrawView::DrawPolyLineMode::CloseOrContinue(wxMouseEvent& event) {
    ktDoc* doc = view_ ? view_->GetDoc() : nullptr;
    bool closed = false;
    if (doc) {
        ktDocumentChangeProbe probe(doc);
        ktDoc::CommandScope step(doc, wxGetTranslation(wxS("Add Polygon")));
        {
            ktDoc::UpdateLock hold(doc);
            closed = TryClosePolygon();
        }
        step.SetDiscard(!(closed && probe.Changed()));
    }
    if (closed) sides_.clear();
    else PressStep(event);
}

bool ktDrawView::DrawPolyLineMode::TryClosePolygon() {
    ktDoc* doc = view_ ? view_->GetDoc() : nullptr;
    if (!doc || sides_.size() < 3) return false;
    // The engine takes the polygon's boundary from the selection.
    doc->DeselectAll();
    for (const ktItemWeakRef& side : sides_)
        if (const ktItemPtr item = side.lock()) item->SetSelected(true);
    doc->MarkSelectionOutOfDate();
    const ktItemWeakRef polygon = doc->AddPolygon(sides_);
    doc->DeselectAll();
    return !polygon.expired();
}

}  // namespace qb

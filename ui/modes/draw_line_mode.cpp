// The segment tool: the gesture from the first end to the second, the rubber band, and
// the one undoable step that makes both ends and the segment.

#include "ui/modes/draw_line_mode.h"

#include <memory>

#include <wx/intl.h>

#include "doc/items/line_items.h"
#include "doc/model/doc.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/gsegment.h"
#include "ui/draw/view_transform.h"
#include "ui/modes/document_change_probe.h"
#include "ui/modes/drawing_geometry.h"
#include "ui/views/item_image.h"

namespace qb {

ktDrawView::DrawLineMode::DrawLineMode(ktDrawView* view) : DrawPointMode(view) {}

wxString ktDrawView::DrawLineMode::GetStatusText() { return wxGetTranslation(wxS("Drawing Segments")); }

void ktDrawView::DrawLineMode::OnUndo(wxCommandEvent& event) {
    if (firstPoint_) Cancel();
    else event.Skip();
}

void ktDrawView::DrawLineMode::Cancel() {
    rubberBand_.reset();
    firstPoint_.reset();
    if (view_) {
        view_->OnUpdate(nullptr);
        view_->ReleaseMouse(false);
    }
}

void ktDrawView::DrawLineMode::OnMouseEvent(wxMouseEvent& event) {
    // The lock comes first, so that everything after it sees the locked position.
    if (event.ShiftDown() && firstPoint_) LockToAxis(event, AnchorDevice());
    if (event.LeftIsDown() && view_ && firstPoint_ &&
        IsDrawingDrag(view_->GetTransform(), PositionOf(firstPoint_), event.GetPosition())) {
        dragged_ = true;
        view_->CaptureMouse(false);
    }
    DrawPointMode::OnMouseEvent(event);
}

HBGObject ktDrawView::DrawLineMode::MakeRubberBand(gobject* first, gobject* second) const {
    return HBGObject(new gsegment(first, second));
}

bool ktDrawView::DrawLineMode::PressStep(wxMouseEvent& event) {
    if (firstPoint_) {
        // The second end: the attempt ends the figure whatever its outcome.
        const bool made = CreateFigure(event);
        firstPoint_.reset();
        if (view_) view_->ReleaseMouse(false);
        return made;
    }
    if (!previewPoint_.AsPoint()) return false;
    // The preview point becomes the first end; a fresh one follows the pointer from
    // here, and the rubber band joins the two.
    const HBGObject next(new gpoint(s_point()));
    rubberBand_ = MakeRubberBand(previewPoint_.get(), next.get());
    firstPoint_ = previewPoint_;
    previewPoint_ = next;
    if (const ViewTransform* t = view_ ? view_->GetTransform() : nullptr) anchor_ = t->DeviceToWorld(event.GetPosition());
    return false;
}

void ktDrawView::DrawLineMode::OnPress(wxMouseEvent& event) { PressStep(event); }

void ktDrawView::DrawLineMode::OnRelease(wxMouseEvent& event) {
    // A click only starts the figure; a drag makes it where the button goes up.
    if (firstPoint_ && dragged_ && CreateFigure(event)) firstPoint_.reset();
    dragged_ = false;
    if (view_) view_->ReleaseMouse(false);
}

bool ktDrawView::DrawLineMode::IsAtFirstPoint(const wxMouseEvent& event) const {
    const ViewTransform* t = view_->GetTransform();
    return !t || IsTooCloseToFirstEnd(*t, PositionOf(firstPoint_), event.GetPosition());
}

bool ktDrawView::DrawLineMode::ResolveEnds(const wxPoint& second, ktItemWeakRef& firstEnd, ktItemWeakRef& secondEnd) {
    firstEnd = GetOrCreatePoint(AnchorDevice());
    endAdded_ = LastPointWasAdded();
    secondEnd = GetOrCreatePoint(second);
    endAdded_ = endAdded_ || LastPointWasAdded();
    const ktItemPtr a = firstEnd.lock();
    const ktItemPtr b = secondEnd.lock();
    return a && b && a != b;
}

bool ktDrawView::DrawLineMode::CreateSegment(wxMouseEvent& event) {
    // An existing segment between two existing points changes nothing and records nothing.
    lastSegment_ = MakeFromEnds(event, wxGetTranslation(wxS("Add Line Segment")),
                                [](ktDoc& doc, const ktItemWeakRef& first, const ktItemWeakRef& second) {
                                    return doc.AddLineSegment(first, second);
                                });
    return !lastSegment_.expired();
}

ktItemWeakRef ktDrawView::DrawLineMode::MakeFromEnds(wxMouseEvent& event, const wxString& stepName,
                                                     const EndsFigureAdd& add) {
    if (!view_ || !firstPoint_) return {};
    if (IsAtFirstPoint(event)) return {};
    ktDoc* doc = view_->GetDoc();
    if (!doc) return {};
    ktItemWeakRef figure;
    {
        ktDocumentChangeProbe probe(doc);
        ktDoc::CommandScope step(doc, stepName);
        {
            ktDoc::UpdateLock hold(doc);
            const bool ends = ResolveEnds(event.GetPosition(), firstEndItem_, secondEndItem_);
            if (ends) figure = add(*doc, firstEndItem_, secondEndItem_);
        }
        step.SetDiscard(!probe.Changed());
    }
    if (figure.expired()) doc->UpdateAllViews();
    return figure;
}

void ktDrawView::DrawLineMode::DrawFeedback(dvDC& dc, ViewTransform* transform) {
    if (firstPoint_ && rubberBand_) {
        if (rubberBand_.AsSegment() && transform) {
            const auto temporary = std::make_shared<ktLineSegment>(rubberBand_);
            if (const ktItemImage* image = view_->GetItemImage(temporary)) image->Draw(&dc, transform, temporary);
        }
        DrawPreviewPoint(dc, firstPoint_, true);
    }
    DrawPointMode::DrawFeedback(dc, transform);
}

}  // namespace qb

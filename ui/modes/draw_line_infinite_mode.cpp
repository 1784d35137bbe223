// The infinite-line tool: the two-position gesture, the line that follows the pointer,
// and the one undoable step that makes the line and its incidences.

#include "ui/modes/draw_line_infinite_mode.h"

#include <memory>

#include <wx/intl.h>

#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "engine/graph/gline.h"
#include "engine/graph/gpoint.h"
#include "engine/numeric/line_through_points.h"
#include "ui/draw/view_transform.h"
#include "ui/modes/document_change_probe.h"
#include "ui/modes/draw_point_mode.h"
#include "ui/modes/drawing_geometry.h"
#include "ui/views/item_image.h"

namespace qb {

namespace {

// How far (device pixels) the pointer must move with the button held before the press
// counts as the start of a drag.
constexpr int kDragStartPixels = 6;

}  // namespace

ktDrawView::DrawLineInfiniteMode::DrawLineInfiniteMode(ktDrawView* view) : view_(view) {}

wxString ktDrawView::DrawLineInfiniteMode::GetStatusText() {
    return wxGetTranslation(wxS("Drawing Infinite Lines"));
}

// Outside the wait for the second click the event is skipped, so it travels on to the next
// handler. TakesUndo tests the same state, and the two must stay in agreement.
void ktDrawView::DrawLineInfiniteMode::OnUndo(wxCommandEvent& event) {
    if (state_ == State::kWaiting) Cancel();
    else event.Skip();
}

// The anchor and first point keep their old values, which does no harm: the next press overwrites
// both, and nothing reads them while the state is idle.
void ktDrawView::DrawLineInfiniteMode::Cancel() {
    previewLine_.reset();
    state_ = State::kIdle;
    if (view_) {
        view_->OnUpdate(nullptr);
        view_->ReleaseMouse(false);
    }
}

// Both the preview and the finished line come from here, so what the user sees is what gets made.
s_line ktDrawView::DrawLineInfiniteMode::PreviewLine(const s_point& world) const {
    // Two positions that meet give no direction: the line through them stands upright.
    return LineThroughPoints(anchor_, world, s_line(1.0, 0.0, 0.0));
}

// Needs a document and a transform, which OnMouseEvent checks first. With no point in the pick
// box, world keeps the value it came with.
void ktDrawView::DrawLineInfiniteMode::TrackPointUnder(const s_point& pointer, s_point& world) {
    ktDoc* doc = view_->GetDoc();
    const ViewTransform* t = view_->GetTransform();
    // Read before the lookup overwrites the reference. It limits the deselection to the event on
    // which the pointer leaves a point, instead of every motion over empty canvas.
    const bool hadPoint = !pointUnder_.expired();
    pointUnder_ = doc->FindPointInRegion(t->PickBox(pointer, kDrawingPickPixels));
    const ktItemLock<ktPoint> point(pointUnder_);
    if (point) {
        world = point->GetPositionOrOrigin();
        if (!point->IsSelected()) {
            doc->SelectItems({pointUnder_}, true, true);
            doc->RefreshViews();
        }
    } else if (hadPoint) {
        doc->DeselectAll();
    }
}

// The gesture ends whether or not a line was made. Creation must come before the state is reset,
// because it refuses to work when idle.
void ktDrawView::DrawLineInfiniteMode::Finish(const s_point& world) {
    CreateInfiniteLine(world);
    state_ = State::kIdle;
    view_->ReleaseMouse(false);
}

void ktDrawView::DrawLineInfiniteMode::Step(const wxMouseEvent& event, const s_point& world) {
    const wxEventType type = event.GetEventType();
    switch (state_) {
        case State::kIdle:
            if (type == wxEVT_LEFT_DOWN) {
                firstPoint_ = pointUnder_;
                anchor_ = world;
                state_ = State::kPressed;
            }
            break;
        case State::kPressed: {
            const ViewTransform* t = view_->GetTransform();
            // The threshold is in device pixels, so zooming does not alter it. A release 4 pixels
            // away leaves the tool waiting for a second click; at 6 pixels it is a drag. Both
            // positions are already snapped, so moving about over one point counts as no distance.
            if (t->WorldToDeviceLength(Distance(anchor_, world)) >= kDragStartPixels) {
                state_ = State::kDragging;
                view_->CaptureMouse(false);
                // A release can itself be the first event past the threshold. Without this check
                // the tool would stay in the dragging state with the button up.
                if (type == wxEVT_LEFT_UP) Finish(world);
            } else if (type == wxEVT_LEFT_UP) {
                state_ = State::kWaiting;
            }
            break;
        }
        case State::kDragging:
            if (type == wxEVT_LEFT_UP) Finish(world);
            break;
        case State::kWaiting:
            // Finishing on the press leaves the state idle, and the release that follows is
            // ignored there.
            if (type == wxEVT_LEFT_DOWN) Finish(world);
            break;
    }
}

// Runs after Step, so it sees the new state: the press creates the line, later events change it in
// place, and the return to idle drops it with one last update.
void ktDrawView::DrawLineInfiniteMode::UpdatePreview(const s_point& world) {
    if (state_ != State::kIdle && view_->GetCanvas()) {
        const s_line line = PreviewLine(world);
        if (auto* engineLine = dynamic_cast<gline*>(previewLine_.get())) engineLine->set_line_value(line);
        else previewLine_ = HBGObject(new gline(line));
        view_->OnUpdate(nullptr);
    } else if (previewLine_) {
        previewLine_.reset();
        view_->OnUpdate(nullptr);
    }
}

void ktDrawView::DrawLineInfiniteMode::OnMouseEvent(wxMouseEvent& event) {
    if (!view_) return;
    view_->ShowDevicePointerPosition(event.GetPosition());
    const ViewTransform* t = view_->GetTransform();
    if (!t) return;
    // The lock must precede reading the event's position. A point found near the locked position
    // still wins, and may pull the line off the axis.
    if (event.ShiftDown() && (state_ == State::kDragging || state_ == State::kWaiting))
        DrawPointMode::LockToAxis(event, t->WorldToDevicePoint(anchor_));
    const s_point pointer = t->DeviceToWorld(event.GetPosition());
    s_point world = pointer;
    if (view_->GetDoc()) TrackPointUnder(pointer, world);
    Step(event, world);
    UpdatePreview(world);
}

bool ktDrawView::DrawLineInfiniteMode::CreateInfiniteLine(const s_point& world) {
    ktDoc* doc = view_ ? view_->GetDoc() : nullptr;
    if (!doc || state_ == State::kIdle) return false;
    bool made = false;
    {
        ktDocumentChangeProbe probe(doc);
        ktDoc::CommandScope step(doc, wxGetTranslation(wxS("Add Infinite Line")));
        {
            ktDoc::UpdateLock hold(doc);
            // The line is computed afresh because previewLine_ still holds the previous event's
            // position at this moment.
            lastLine_ = doc->AddLineInfinite(PreviewLine(world), {});
            made = !lastLine_.expired();
            if (made) {
                // The line passes through the points the pointer stood on; a point that
                // went in between is simply left out.
                if (!pointUnder_.expired()) doc->AddIncidence(lastLine_, pointUnder_);
                // When both positions stood on the same point, it is put on the line only once.
                if (!firstPoint_.expired() && firstPoint_.lock() != pointUnder_.lock())
                    doc->AddIncidence(lastLine_, firstPoint_);
            }
        }
        step.SetDiscard(!made || !probe.Changed());
    }
    return made;
}

void ktDrawView::DrawLineInfiniteMode::DrawFeedback(dvDC& dc, ViewTransform* transform) {
    if (!view_ || !transform) return;
    if (previewLine_) {
        const auto temporary = std::make_shared<ktLineInfinite>(previewLine_);
        view_->DrawIncidenceToSelected(dc, temporary, s_line());
        if (const ktItemImage* image = view_->GetItemImage(temporary)) image->Draw(&dc, transform, temporary);
    }
    // Expired also covers a first position that never had a point. An existing point needs no
    // marker.
    if (state_ != State::kIdle && firstPoint_.expired()) {
        // A free first position is marked with a point of the point defaults.
        const auto marker = std::make_shared<ktPoint>(HBGObject(new gpoint(anchor_)));
        if (const ktItemImage* image = view_->GetItemImage(marker)) image->Draw(&dc, transform, marker);
    }
}

}  // namespace qb

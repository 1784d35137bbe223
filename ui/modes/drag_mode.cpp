#include "ui/modes/drag_mode.h"

#include <wx/intl.h>

#include "doc/items/point.h"
#include "ui/drawview/label_layout.h"

namespace qb {

ktDrawView::DragMode::DragMode(ktDrawView* view, const wxPoint& start) : view_(view), last_(start), current_(start) {
    if (view_ && view_->GetDoc()) step_ = std::make_unique<ktDoc::CommandScope>(view_->GetDoc(), _("Drag"));
    BeginDrag();
}

ktDrawView::DragMode::~DragMode() = default;

void ktDrawView::DragMode::BeginDrag() {
    if (view_) view_->HideEnvelopesOnDrag(true);
}

void ktDrawView::DragMode::EndDrag() {
    if (ended_) return;
    ended_ = true;
    if (!view_) return;
    view_->HideEnvelopesOnDrag(false);
    // Nested in the open "Drag" step, it records nothing by itself.
    if (ktDoc* doc = view_->GetDoc()) doc->DragSelectedItems();
}

void ktDrawView::DragMode::EndAndPop() {
    EndDrag();
    if (view_) view_->PopMode();
}

void ktDrawView::DragMode::Cancel() { EndDrag(); }

void ktDrawView::DragMode::OnMouseEvent(wxMouseEvent& event) {
    current_ = event.GetPosition();
    if (event.Dragging() && event.LeftIsDown()) return;
    // The release is where the user puts the selection down. Motion noted since the last
    // idle step has not been applied yet (a quick release comes before the next idle
    // step), so the selection is moved there now, inside the same "Drag" step.
    if (event.LeftUp()) ApplyPendingMove();
    EndAndPop();
}

bool ktDrawView::DragMode::ApplyPendingMove() {
    if (ended_ || current_ == last_) return true;
    const bool moved = DragBy(last_, current_);
    last_ = current_;
    return moved;
}

void ktDrawView::DragMode::OnIdle(wxIdleEvent& event) {
    if (ended_ || current_ == last_) return;
    if (!ApplyPendingMove()) {
        EndAndPop();
        return;
    }
    // The toolkit may send no further idle event until the next input: ask for one, so
    // that motion merged while this step ran is applied without waiting.
    event.RequestMore();
}

bool ktDrawView::DragMode::DragBy(wxPoint from, wxPoint to) {
    const ViewTransform* transform = view_ ? view_->GetTransform() : nullptr;
    if (!transform) return false;
    const s_point worldFrom = transform->DeviceToWorld(from);
    const s_point worldTo = transform->DeviceToWorld(to);
    const s_point viewFrom = transform->DeviceToPage(from);
    const s_point viewTo = transform->DeviceToPage(to);
    ktDoc* doc = view_->GetDoc();
    if (!doc) return false;
    // A label is moved from where the user sees it, inside this step, and stays where the
    // user puts it.
    if (!labelsTakenOver_) {
        labelsTakenOver_ = true;
        view_->GetLabelLayout().TakeOverSelected(*doc);
    }
    doc->DragSelection(worldFrom, worldTo, viewFrom, viewTo);
    if (step_) step_->SetDiscard(false);
    const ktItemLock<ktPoint> point(doc->GetSingleSelectedItem());
    if (point) view_->ShowPointerPosition(point->GetPositionOrOrigin());
    return true;
}

wxString ktDrawView::DragMode::GetStatusText() { return _("Dragging"); }

}  // namespace qb

// The draw view's mode stack: the front of the list is the current mode; the modes
// below it are suspended ones that a temporary mode returns to.

#include "doc/model/doc.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_mode.h"
#include "ui/modes/select_mode.h"
#include "ui/drawview/view_frame.h"

namespace qb {

namespace {

// Presses the tool of the mode in the drawing and annotation panels ({1, id}), or
// releases them all ({0}).
void TellToolPanelsAboutMode(ktViewFrame* frame, int code, int modeId) {
    if (!frame) return;
    ktToolPanelNotice notice;
    notice.code = code;
    notice.value = modeId;
    frame->NotifyToolPanel(kDrawingToolPanelName, notice);
    frame->NotifyToolPanel(kAnnotationToolPanelName, notice);
}

}  // namespace

ktDrawView::ModePtr ktDrawView::GetMode() const { return modes_.empty() ? ModePtr() : modes_.front(); }

int ktDrawView::GetModeId() const {
    const ModePtr mode = GetMode();
    return mode ? mode->GetModeId() : -1;
}

void ktDrawView::PushMode(const ModePtr& mode) {
    const ModePtr previous = GetMode();
    modes_.push_front(mode);
    OnModeChanged(previous);
}

void ktDrawView::PopMode() {
    if (modes_.empty()) return;
    const ModePtr previous = GetMode();
    modes_.pop_front();
    OnModeChanged(previous);
}

void ktDrawView::SetMode(ModePtr mode) {
    // Choosing the active tool again returns to selecting.
    const ModePtr current = GetMode();
    if (current && mode && mode->GetModeId() == current->GetModeId()) mode = std::make_shared<SelectMode>(this);
    ClearModes();
    PushMode(mode);
}

void ktDrawView::SetSelectMode() { SetMode(std::make_shared<SelectMode>(this)); }

void ktDrawView::ClearModes() {
    while (!modes_.empty()) PopMode();
    TellToolPanelsAboutMode(GetMainFrame(), 0, 0);
}

void ktDrawView::OnModeChanged(const ModePtr& previous) {
    if (previous) previous->OnDeactivate();
    if (CanvasHasCapture()) ReleaseMouse(false);
    UpdateStatusText();
    UpdateCursor();
    if (const ModePtr current = GetMode()) {
        current->OnActivate();
        TellToolPanelsAboutMode(GetMainFrame(), 1, current->GetModeId());
    }
    ClearModifiers();
    OnUpdate(nullptr);
}

void ktDrawView::UpdateStatusText() {
    const ModePtr mode = GetMode();
    if (!mode) return;
    if (ktViewFrame* frame = GetMainFrame()) {
        if (frame->HasStatusBar()) frame->SetStatusText(mode->GetStatusText(), 0);
    }
}

void ktDrawView::UpdateCursor() {
    const ModePtr mode = GetMode();
    // A cursor is a window resource: without a canvas the mode is not asked for one.
    if (mode && GetCanvas()) SetCanvasCursor(mode->GetCursor());
}

void ktDrawView::ResetMode() {
    if (ktDoc* doc = GetDoc()) doc->DeselectAll();
    if (const ModePtr mode = GetMode()) mode->Reset();
}

}  // namespace qb

// ktDrawView: the output pane below the canvas. It opens when the first result is put in
// the output window and closes when the last one leaves (or when the user closes it with
// "VIEW_OUTPUT"); its height is remembered while the view lives. Its tabs follow the
// selection, and choosing a tab selects that result's item.

#include <wx/intl.h>

#include "doc/model/doc.h"
#include "doc/model/results/result_options.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/frame_page.h"
#include "ui/drawview/output_window.h"

namespace qb {

void ktDrawView::BindOutputCommands() {
    Bind(wxEVT_MENU, &ktDrawView::OnViewOutput, this, CommandId("VIEW_OUTPUT"));
    Bind(wxEVT_UPDATE_UI, &ktDrawView::OnUpdateViewOutput, this, CommandId("VIEW_OUTPUT"));
}

ktOutputWindow* ktDrawView::GetOutputWindow() {
    ktFramePage* page = framePage_.get();
    if (!page) return nullptr;
    if (!outputWindow_) {
        // The notebook's layout paints the frame before the window exists, and a canvas
        // not yet painted frames its figure then and syncs the pane, which asks for the
        // window again: that call gets none, or the page would hold two notebooks and
        // the splitter the one the view does not know.
        const wxRecursionGuard making(makingOutputWindow_);
        if (making.IsInside()) return nullptr;
        ktOutputWindow::Handler handler;
        handler.pageChosen = [this](const ktItemWeakRef& item) { SelectFromOutputWindow(item); };
        handler.pageClosed = [this](const ktItemWeakRef& item) { CloseOutputOf(item); };
        outputWindow_ = std::make_unique<ktOutputWindow>(page, std::move(handler));
    }
    return outputWindow_->GetNotebook() ? outputWindow_.get() : nullptr;
}

bool ktDrawView::IsOutputWindowShown() const {
    const ktFramePage* page = framePage_.get();
    return page && page->IsSplit();
}

void ktDrawView::ShowOutputWindow(bool show) {
    ktFramePage* page = framePage_.get();
    ktCanvas* canvas = canvas_.get();
    ktOutputWindow* output = GetOutputWindow();
    if (!page || !canvas || !output) return;
    if (show) {
        if (page->IsSplit()) return;
        // The first time, the pane takes the lower quarter: a negative position counts
        // from the bottom.
        if (outputSashPosition_ == 0) outputSashPosition_ = canvas->GetSize().y * -25 / 100;
        // The canvas was made at the page's size, which the toolkit keeps as its smallest
        // size: the splitter would give the pane no room.
        canvas->SetMinSize(wxDefaultSize);
        output->GetNotebook()->Show();
        page->SplitHorizontally(canvas, output->GetNotebook(), outputSashPosition_);
    } else {
        if (!page->IsSplit()) return;
        outputSashPosition_ = page->GetSashPosition();
        page->Unsplit(output->GetNotebook());
        // The canvas changed size: curves are sampled for the new one.
        if (ktDoc* doc = GetDoc()) doc->InvalidateCurveCaches();
    }
}

void ktDrawView::SyncOutputWindow() {
    ktDoc* doc = GetDoc();
    if (!doc || syncingOutput_) return;
    // The pane's windows are made when the first result asks for them.
    if (!outputWindow_ && !ktOutputWindow::HasResultsForOutput(*doc)) return;
    ktOutputWindow* output = GetOutputWindow();
    if (!output) return;
    syncingOutput_ = true;
    const bool wasEmpty = output->IsEmpty();
    output->SyncPages(*doc);
    // The pane comes with the first result and goes with the last.
    if (wasEmpty && !output->IsEmpty()) ShowOutputWindow(true);
    else if (!wasEmpty && output->IsEmpty()) ShowOutputWindow(false);
    if (doc->GetSelectionCount() == 1) output->SelectPagesOf(doc->GetSingleSelectedItem());
    syncingOutput_ = false;
}

void ktDrawView::SelectFromOutputWindow(const ktItemWeakRef& item) {
    ktDoc* doc = GetDoc();
    const ktItemPtr chosen = item.lock();
    if (!doc || !chosen || (chosen->IsSelected() && doc->GetSelectionCount() == 1)) return;
    ResetMode();
    doc->DeselectAll();
    doc->SelectItems({item}, true, true);
    doc->MarkSelectionOutOfDate();
    doc->UpdateAllViews();
}

void ktDrawView::CloseOutputOf(const ktItemWeakRef& item) {
    ktDoc* doc = GetDoc();
    const ktItemPtr closed = item.lock();
    if (!doc || !closed) return;
    ktResultOptions options;
    if (!closed->GetOutputName(options) || !options.GetShowInOutput()) return;
    {
        ktDoc::CommandScope step(doc, wxGetTranslation(wxS("Change Output Settings")));
        options.SetShowInOutput(false);
        if (!closed->SetOutputName(options)) return;
        doc->MarkSelectionOutOfDate();
        doc->Modify(true);
        step.SetDiscard(false);
    }
    doc->UpdateAllViews();
}

void ktDrawView::OnViewOutput(wxCommandEvent& event) { ShowOutputWindow(event.IsChecked()); }

void ktDrawView::OnUpdateViewOutput(wxUpdateUIEvent& event) {
    event.Enable(true);
    event.Check(IsOutputWindowShown());
}

}  // namespace qb

/*
 * Both tools do their work in PlaceItem: the dragged device corners start_ and current_ become a
 * box in box space, a fresh data object goes through the tool's dialog, and an accepted dialog
 * leads to a command step that adds the box. They differ in data type, dialog and texts.
 */
#include "ui/modes/output_box_modes.h"

#include <memory>

#include <wx/intl.h>

#include "doc/items/boxes/visual_output_data.h"
#include "doc/model/doc.h"
#include "ui/draw/view_transform.h"
#include "ui/drawview/cursor_table.h"
#include "ui/drawview/dialog_runner.h"

namespace qb {

wxString ktDrawView::PlotMode::GetStatusText() { return wxGetTranslation(wxS("Inserting Plot")); }

wxCursor ktDrawView::PlotMode::GetCursor() { return ktCursorTable::Get().Find(kCursorPlot); }

void ktDrawView::PlotMode::PlaceItem() {
    ktDoc* doc = view_->GetDoc();
    const ViewTransform* transform = view_->GetTransform();
    if (doc == nullptr || transform == nullptr) return;
    const ktBoxRect box = DeviceBoxToBoxSpace(*transform, start_, current_);
    auto data = std::make_shared<ktPlotData>();
    // The dialog runs before the step opens: while it is up, nothing is half-recorded.
    if (!ktDialogRunner::Get().RunNewPlotDialog(nullptr, *doc, data, wxGetTranslation(wxS("Create Plot")))) return;
    {
        ktDoc::CommandScope step(doc, wxGetTranslation(wxS("Add Plot")));
        // The add answers with a weak reference; an expired one means no box was made, and the
        // step is then discarded. The inner block closes the step before the views update.
        step.SetDiscard(doc->AddPlotBox(box, data).expired());
    }
    doc->UpdateAllViews();
}

wxString ktDrawView::TableMode::GetStatusText() { return wxGetTranslation(wxS("Inserting Table")); }

wxCursor ktDrawView::TableMode::GetCursor() { return ktCursorTable::Get().Find(kCursorTable); }

void ktDrawView::TableMode::PlaceItem() {
    ktDoc* doc = view_->GetDoc();
    const ViewTransform* transform = view_->GetTransform();
    if (doc == nullptr || transform == nullptr) return;
    const ktBoxRect box = DeviceBoxToBoxSpace(*transform, start_, current_);
    // The dialog and the new box share this one object, so what the dialog writes into it is what
    // the box gets.
    auto data = std::make_shared<ktTableData>();
    if (!ktDialogRunner::Get().RunNewTableDialog(nullptr, *doc, data)) return;
    {
        ktDoc::CommandScope step(doc, wxGetTranslation(wxS("Add Table")));
        step.SetDiscard(doc->AddTableBox(box, data).expired());
    }
    doc->UpdateAllViews();
}

}  // namespace qb

// ktDrawView: "Details", the content editor of the one selected text, plot or table. The
// editors are those a double click opens (the view services know which exist); each
// records its own undoable step.

#include <optional>

#include <wx/intl.h>

#include "doc/items/boxes/plot_box.h"
#include "doc/items/boxes/table_box.h"
#include "doc/items/boxes/text.h"
#include "doc/model/doc.h"
#include "ui/drawview/draw_view.h"
#include "ui/views/view_services.h"

namespace qb {

namespace {

constexpr const char* kSelectOneBox = wxTRANSLATE("Select one text, plot or table to edit its content.");
constexpr const char* kNoEditorYet = wxTRANSLATE("Editing the content of a plot or table is not part of the program yet.");

// The editor of the item's content; none for items without one.
std::optional<ktEditDialogKind> ContentEditorOf(const ktItemPtr& item) {
    if (std::dynamic_pointer_cast<ktText>(item)) return ktEditDialogKind::kText;
    if (std::dynamic_pointer_cast<ktPlotBox>(item)) return ktEditDialogKind::kPlot;
    if (std::dynamic_pointer_cast<ktTableBox>(item)) return ktEditDialogKind::kTable;
    return std::nullopt;
}

}  // namespace

void ktDrawView::BindDetailsCommand() {
    Bind(wxEVT_MENU, &ktDrawView::OnEditDetails, this, CommandId("EDIT_DETAILS"));
    Bind(wxEVT_UPDATE_UI, &ktDrawView::OnUpdateEditDetails, this, CommandId("EDIT_DETAILS"));
}

wxString ktDrawView::GetEditDetailsDisabledReason() const {
    ktDoc* doc = GetDoc();
    const ktItemPtr item = doc && doc->GetSelectionCount() == 1 ? doc->GetSingleSelectedItem().lock() : nullptr;
    const std::optional<ktEditDialogKind> editor = item ? ContentEditorOf(item) : std::nullopt;
    if (!editor) return wxGetTranslation(kSelectOneBox);
    return GetViewServices().HasEditDialog(*editor) ? wxString() : wxGetTranslation(kNoEditorYet);
}

void ktDrawView::OnEditDetails(wxCommandEvent& /*event*/) {
    ktDoc* doc = GetDoc();
    if (!doc || !GetTransform() || !GetEditDetailsDisabledReason().empty()) return;
    const ktItemWeakRef item = doc->GetSingleSelectedItem();
    const std::optional<ktEditDialogKind> editor = ContentEditorOf(item.lock());
    if (editor && GetViewServices().OpenEditDialog(*editor, doc, item)) OnUpdate(nullptr);
}

void ktDrawView::OnUpdateEditDetails(wxUpdateUIEvent& event) { event.Enable(GetEditDetailsDisabledReason().empty()); }

}  // namespace qb

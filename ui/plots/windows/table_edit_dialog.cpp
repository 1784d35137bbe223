/*
 * Shows a value table in a grid and sends the commands of the tool bar and the context menu
 * through one handler, OnCommand. The table data is held by shared pointer and handed on to the
 * grid and to the dialogs that change it; after such a dialog the data is set on the grid again
 * and the title is refreshed. Column widths, row heights and the scroll position go from the grid
 * into the data only after OK, whereas the window's own geometry is saved however the dialog ends.
 */
#include "ui/plots/windows/table_edit_dialog.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include "ui/plots/dialogs/table_dialog.h"
#include "ui/plots/table.h"
#include "ui/plots/windows/table_properties_dialog.h"
#include "ui/plots/windows/window_geometry.h"
#include "ui/widgets/xml_resource_ex.h"

namespace qb {

namespace {

constexpr const char* kTableGeometryPrefix = "TableEdit";

// One name gives the same id each time, so a tool and a menu entry of the same name share
// handlers.
int CommandId(const char* name) { return wxXmlResource::GetXRCID(name); }

// Stores the size under the index when it differs from the default, and forgets it otherwise.
void StoreSize(std::map<int, int>& sizes, int index, int size, int defaultSize) {
    // A column once 120 wide and now back at the default 80 must lose its entry, or the map would
    // keep the old 120.
    if (size != defaultSize) sizes[index] = size;
    else sizes.erase(index);
}

}  // namespace

// Null data is replaced by a fresh table, so the other methods use data_ without a check.
ktTableEditDialog::ktTableEditDialog(ktDoc* doc, wxWindow* parent, const ktTableDataPtr& data, const wxString& title,
                                     const wxSize& size)
    : wxDialogEx(parent, wxID_ANY, title, wxDefaultPosition, size,
                 wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX, wxS("dialogBox")),
      doc_(doc), data_(data ? data : std::make_shared<ktTableData>()), propertiesId_(wxWindow::NewControlId()) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    toolBar_ = LoadToolkitToolBar(this, wxS("TABLE_EDIT_TOOLBAR"));
    // When the tool bar cannot be loaded the dialog opens without one; copying, printing and the
    // properties are still in the context menu.
    if (toolBar_ != nullptr) {
        toolBar_->Realize();
        sizer->Add(toolBar_, 0, wxEXPAND);
    }
    table_ = new ktTable(data_, this, wxID_ANY, wxDefaultPosition, wxSize(1, 1));
    sizer->Add(table_, 1, wxEXPAND);
    // With wxNO_DEFAULT the OK button is not made the default button.
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL | wxNO_DEFAULT), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 4);
    SetSizer(sizer);
    BuildContextMenu();
    // Bound without an id, so it receives the tools' events too: in wxWidgets wxEVT_TOOL and
    // wxEVT_MENU are the same event type.
    Bind(wxEVT_MENU, &ktTableEditDialog::OnCommand, this);
    Bind(wxEVT_UPDATE_UI, &ktTableEditDialog::OnUpdateCopy, this, CommandId("TE_COPY"));
    Bind(wxEVT_UPDATE_UI, &ktTableEditDialog::OnUpdateCopy, this, CommandId("TE_COPY_HTML"));
    Bind(wxEVT_GRID_CELL_RIGHT_CLICK, &ktTableEditDialog::OnCellRightClick, this);
    // Comes after the size passed to the constructor, which stays in force only when no complete
    // geometry is stored.
    RestoreWindowGeometry(*this, kTableGeometryPrefix);
    table_->Scroll(data_->scrollX, data_->scrollY);
}

ktTableEditDialog::~ktTableEditDialog() {
    SaveWindowGeometry(*this, kTableGeometryPrefix);
    // The menu's item windows are gone by now; its own entries go with the member.
}

void ktTableEditDialog::BuildContextMenu() {
    menu_.Append(CommandId("TE_PRINT_PREVIEW"), _("Print Preview"), _("Print Preview"));
    menu_.Append(CommandId("TE_PRINT"), _("Print"), _("Print"));
    menu_.AppendSeparator();
    menu_.Append(CommandId("TE_COPY"), _("Copy"), _("Copy"));
    menu_.Append(CommandId("TE_COPY_HTML"), _("Copy as HTML"), _("Copy as HTML"));
    menu_.AppendSeparator();
    // This id is allocated at run time and not looked up by name; OnCommand reaches the properties
    // through its last branch.
    menu_.Append(propertiesId_, _("Properties..."), _("Set Table Properties"));
}

int ktTableEditDialog::ShowModal() {
    const int result = wxDialogEx::ShowModal();
    if (result == wxID_OK) StoreGridLayout();
    return result;
}

void ktTableEditDialog::StoreGridLayout() {
    // GetViewStart counts in scroll units, the same units Scroll takes in the constructor.
    table_->GetViewStart(&data_->scrollX, &data_->scrollY);
    for (int c = 0; c < table_->GetNumberCols(); ++c)
        StoreSize(data_->columnWidths, c, table_->GetColSize(c), ktTableData::kDefaultColumnWidth);
    for (int r = 0; r < table_->GetNumberRows(); ++r)
        StoreSize(data_->rowHeights, r, table_->GetRowSize(r), ktTableData::kDefaultRowHeight);
}

void ktTableEditDialog::OnCommand(wxCommandEvent& event) {
    const int id = event.GetId();
    if (id == CommandId("TE_EDIT_ROWS")) OnEditRows();
    else if (id == CommandId("TE_PRINT_PREVIEW")) OnPrint(true);
    else if (id == CommandId("TE_PRINT")) OnPrint(false);
    else if (id == CommandId("TE_COPY")) table_->CopyToClipboard();
    else if (id == CommandId("TE_COPY_HTML")) table_->CopyAsHTMLToClipboard();
    // Every other command of the bar or the menu asks for the properties.
    else OnProperties();
}

void ktTableEditDialog::OnUpdateCopy(wxUpdateUIEvent& event) { event.Enable(table_->IsSelection()); }

void ktTableEditDialog::OnCellRightClick(wxGridEvent& event) {
    // The menu pops up on the grid; its command events travel up through the parent windows to the
    // dialog's OnCommand.
    table_->PopupMenu(&menu_, event.GetPosition());
}

void ktTableEditDialog::OnEditRows() {
    ktTableDialog dialog(doc_, this);
    // The outcome of RunEdit is not looked at: title and grid are refreshed in either case.
    dialog.RunEdit(data_);
    SetTitle(data_->GetDefaultTitle());
    table_->SetData(data_);
}

void ktTableEditDialog::OnProperties() {
    ktTablePropertiesDialog dialog(this, data_, _("Table Properties"));
    // Leaving here after Cancel keeps grid and title as they are, since the properties dialog
    // writes to the data only after OK.
    if (dialog.ShowModal() != wxID_OK) return;
    data_ = dialog.GetData();
    table_->SetData(data_);
    SetTitle(data_->GetDefaultTitle());
}

void ktTableEditDialog::OnPrint(bool preview) {
    // Without a document neither printing nor the preview does anything.
    if (doc_ == nullptr) return;
    table_->Print(preview, printData_);
}

}  // namespace qb

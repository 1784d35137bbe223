#pragma once

// ktTableEditDialog: a value table in full, in a resizable window with a tool bar above the
// grid and a context menu on the cells. The user changes what the table shows (the table
// dialog) and how it looks (the table properties dialog), copies selected cells as text or
// as HTML, and previews or prints the table with the document's page setup. After OK the
// data keeps the grid's scroll position, column widths and row heights.
//
// The window edits the table data it is given; its caller decides what to keep (the table
// box hands it a copy and takes it back only after OK).

#include <wx/cmndata.h>
#include <wx/menu.h>

#include "doc/items/boxes/visual_output_data.h"
#include "ui/widgets/dialog_ex.h"

class wxGridEvent;
class wxToolBar;

namespace qb {

class ktDoc;
class ktTable;

class ktTableEditDialog : public wxDialogEx {
public:
    ktTableEditDialog(ktDoc* doc, wxWindow* parent, const ktTableDataPtr& data, const wxString& title,
                      const wxSize& size);
    ~ktTableEditDialog() override;

    // After OK the data takes the grid's scroll position and its sizes that differ from
    // the defaults (80 pixels wide, 25 high).
    int ShowModal() override;
    // What OK stores, on its own.
    void StoreGridLayout();
    // The paper and orientation printing and the preview start from (the document's page
    // setup, which its opener knows how to read).
    void SetPrintData(const wxPrintData& data) { printData_ = data; }

    const ktTableDataPtr& GetData() const { return data_; }
    ktTable* GetTable() const { return table_; }
    wxToolBar* GetToolBar() const { return toolBar_; }
    wxMenu& GetContextMenu() { return menu_; }
    // The id of the context menu's "Properties..." entry.
    int GetPropertiesId() const { return propertiesId_; }

private:
    void BuildContextMenu();

    void OnCommand(wxCommandEvent& event);
    void OnUpdateCopy(wxUpdateUIEvent& event);
    void OnCellRightClick(wxGridEvent& event);
    void OnEditRows();
    void OnProperties();
    void OnPrint(bool preview);

    ktDoc* doc_;
    ktTableDataPtr data_;
    ktTable* table_ = nullptr;
    wxToolBar* toolBar_ = nullptr;
    wxMenu menu_;
    int propertiesId_ = wxID_ANY;
    wxPrintData printData_;
};

}  // namespace qb

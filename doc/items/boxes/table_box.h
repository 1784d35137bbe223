#pragma once

// ktTableBox: a box that tabulates outputs of the document against one of its variables: the
// first column steps the variable from a start to an end value, each further column holds one
// output evaluated there. The box owns the table data and shares it with its grid window
// (made by the installed output-window factory), which computes and draws the cells.

#include <memory>

#include "doc/items/boxes/output_windows.h"
#include "doc/items/boxes/resizeable_box.h"
#include "doc/items/boxes/visual_output_data.h"

namespace qb {

class ktTableBox : public ktResizeableBox {
  public:
    // The box, then its grid window for the data (none without an installed factory).
    // A null data pointer gives fresh table data.
    ktTableBox(const ktBoxRect& rect, ktTableDataPtr data);
    ~ktTableBox() override;

    // The shared table data (what the file writer stores). SetTable replaces it and has the
    // grid show it.
    ktTableDataPtr GetTable() const { return data_; }
    std::shared_ptr<ktVisualOutputData> GetContentData() const override { return data_; }
    void SetTable(ktTableDataPtr data);

    // Whether the table's variable is one of the given variables (by name).
    bool UsesVariable(const VariableValueArray& values) const;
    // Rebinds the outputs' expressions to the document's current variables and refills.
    void RefreshCells(const VariableValueArray& values);
    // Every output named like the record takes it (the cells are not refilled).
    void OnResult(const ktResult& output);
    void RenameOutput(const std::wstring& oldName, const std::wstring& newName);
    // Removes the first output named like the record (the cells are not refilled).
    void RemoveOutput(const ktResult& output);
    // The table as plain text: a header line of the column labels, then one line per row,
    // cells separated by tabs (what the clipboard copy takes).
    wxString GetText() const;

    // The grid window; null without an installed factory.
    ktTableWindow* GetWindow() const { return window_.get(); }
    double GetDrawScale() const { return drawScale_; }
    void SetDrawScale(double scale) { drawScale_ = scale; }

    // --- ktItem -------------------------------------------------------------------------
    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    int GetCategory() const override;
    int GetDrawCategory() const override;
    std::wstring GetKindName() const override;

  private:
    ktTableDataPtr data_;
    std::unique_ptr<ktTableWindow> window_;
    double drawScale_ = 1.0;
};

}  // namespace qb

/*
 * Ties a table's data to its optional grid window. Changes go to the shared data first; replacing
 * the table or rebinding its expressions then tells the window, while results, renames and
 * removals touch the data alone. The text form is computed from the data, so it works without a
 * window.
 */
#include "doc/items/boxes/table_box.h"

#include <wx/intl.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/item_visitor.h"
#include "doc/items/boxes/output_variables.h"
#include "doc/items/boxes/table_cells.h"

namespace qb {

namespace {

// Keeps data_ from ever being null, which the other methods rely on when they dereference it
// unchecked.
ktTableDataPtr TableDataOrFresh(ktTableDataPtr data) { return data ? data : std::make_shared<ktTableData>(); }

}  // namespace

ktTableBox::ktTableBox(const ktBoxRect& rect, ktTableDataPtr data)
    : ktResizeableBox(rect), data_(TableDataOrFresh(std::move(data))) {
    if (ktOutputWindowFactory* factory = ktOutputWindowFactory::Get()) window_ = factory->MakeTableWindow(data_);
}

ktTableBox::~ktTableBox() = default;

void ktTableBox::SetTable(ktTableDataPtr data) {
    data_ = TableDataOrFresh(std::move(data));
    if (window_) window_->SetTableData(data_);
}

bool ktTableBox::UsesVariable(const VariableValueArray& values) const {
    return IsVariableAmong(data_->GetVariable(), values);
}

// Rebinding comes first, so that the grid fills from expressions that already use the current
// variables.
void ktTableBox::RefreshCells(const VariableValueArray& values) {
    RebindOutputs(*data_, values);
    if (window_) window_->FillCells();
}

void ktTableBox::OnResult(const ktResult& output) { data_->UpdateResult(output); }

void ktTableBox::RenameOutput(const std::wstring& oldName, const std::wstring& newName) {
    data_->RenameOutput(oldName, newName);
}

void ktTableBox::RemoveOutput(const ktResult& output) { data_->RemoveOutput(output); }

// Computes the cells afresh, so the text can already hold results the grid has not been refilled
// with.
wxString ktTableBox::GetText() const { return FormatTableCells(ComputeTableCells(*data_)); }

void ktTableBox::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) { visitor.VisitTableBox(*this, self); }

int ktTableBox::GetDisplayKind() const { return kTableDisplayKind; }

int ktTableBox::GetCategory() const { return ktItemCategory::kNone; }

int ktTableBox::GetDrawCategory() const { return ktItemCategory::kNone; }

std::wstring ktTableBox::GetKindName() const { return wxGetTranslation(L"table").ToStdWstring(); }

}  // namespace qb

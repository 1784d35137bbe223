#include "ui/dialogs/properties/display_properties_dialog.h"

#include <algorithm>

#include <wx/intl.h>
#include <wx/sizer.h>

namespace qb {

namespace {

const wxSize kPropertiesGridSize(400, 200);
// A grid with many rows (a measurement's look and its result options) opens taller, up to
// this height, so that most rows show without scrolling.
constexpr int kTallestGrid = 420;

// The categories and rows the grid shows (the children of a folded row, such as the
// font's, are not shown).
std::size_t CountShownRows(wxPropertyGrid& grid) {
    std::size_t rows = 0;
    for (wxPropertyGridIterator it = grid.GetIterator(wxPG_ITERATE_VISIBLE); !it.AtEnd(); ++it) ++rows;
    return rows;
}

}  // namespace

ktDisplayPropertiesDialog::ktDisplayPropertiesDialog(wxWindow* parent, const ktDisplayProperties& properties, int kind,
                                                     const ktPropertyMask& applicable, const ktResultOptions& options,
                                                     int outputFlags, bool allowZeroTicCount)
    : wxDialogEx(parent, wxID_ANY, _("Display Properties"), wxDefaultPosition, wxDefaultSize,
                 wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, wxS("dialog")),
      properties_(properties),
      kind_(kind),
      options_(options),
      applicable_(applicable) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    grid_ = new ktDisplayPropertiesGrid();
    grid_->Create(this, wxID_ANY, wxDefaultPosition, kPropertiesGridSize, 0, wxS("wxPropertyGrid"));
    grid_->SetAllowZeroTicCount(allowZeroTicCount);
    // The columns are laid out for the final width before rows arrive.
    grid_->SetMinSize(kPropertiesGridSize);
    wxSizeEvent sized(kPropertiesGridSize, grid_->GetId());
    grid_->GetEventHandler()->ProcessEvent(sized);
    grid_->AddItemRows(properties_, kind_, applicable_);
    if (outputFlags != 0) grid_->AddOutputRows(options_, outputFlags);
    const int wanted = static_cast<int>(CountShownRows(*grid_) + 1) * grid_->GetRowHeight();
    if (wanted > kPropertiesGridSize.y)
        grid_->SetMinSize(wxSize(kPropertiesGridSize.x, std::min(wanted, kTallestGrid)));
    sizer->Add(grid_, 1, wxEXPAND | wxALL, 5);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_CENTER | wxALL, 5);
    SetSizerAndFit(sizer);
}

void ktDisplayPropertiesDialog::FitLabelColumn() {
    grid_->FitColumns();
    // Setting the position also keeps the grid from moving the splitter on its own.
    if (grid_->GetSplitterPosition() < kMinimumLabelColumn) grid_->SetSplitterPosition(kMinimumLabelColumn);
}

int ktDisplayPropertiesDialog::ShowModal() {
    FitLabelColumn();
    return wxDialogEx::ShowModal();
}

ktDisplayProperties ktDisplayPropertiesDialog::GetDisplayProperties() {
    grid_->ReadItemRows(properties_, kind_, applicable_);
    return properties_;
}

ktResultOptions ktDisplayPropertiesDialog::GetResultOptions() {
    grid_->ReadOutputRows(options_);
    return options_;
}

}  // namespace qb

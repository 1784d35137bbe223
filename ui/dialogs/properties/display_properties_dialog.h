#pragma once

// ktDisplayPropertiesDialog: the modal "Display Properties" dialog over copies of one
// item's display block and result options. The caller asks for the changed rows after OK
// and applies them itself; nothing reaches an item before that.

#include <optional>

#include "ui/dialogs/properties/display_properties_grid.h"
#include "ui/widgets/dialog_ex.h"

namespace qb {

class ktDisplayPropertiesDialog : public wxDialogEx {
public:
    // The narrowest label column: short labels would otherwise leave it cramped.
    static constexpr int kMinimumLabelColumn = 120;

    ktDisplayPropertiesDialog(wxWindow* parent, const ktDisplayProperties& properties, int kind,
                              const ktPropertyMask& applicable, const ktResultOptions& options, int outputFlags,
                              bool allowZeroTicCount);

    int ShowModal() override;
    // Fits the label column to the labels, at least kMinimumLabelColumn pixels wide.
    void FitLabelColumn();

    // The working block with the changed rows written in, and the options with the changed
    // Output rows.
    ktDisplayProperties GetDisplayProperties();
    ktResultOptions GetResultOptions();
    // Just what the user changed.
    ktPropertyChanges GetChangedRows() const { return grid_->GetChangedRows(kind_, applicable_); }
    std::optional<bool> GetChangedShowName() const { return grid_->GetChangedShowName(); }

    ktDisplayPropertiesGrid& GetGrid() { return *grid_; }
    int GetKind() const { return kind_; }

private:
    ktDisplayProperties properties_;
    int kind_;
    ktDisplayPropertiesGrid* grid_ = nullptr;  // owned by the dialog as its child window
    ktResultOptions options_;
    ktPropertyMask applicable_;
};

}  // namespace qb

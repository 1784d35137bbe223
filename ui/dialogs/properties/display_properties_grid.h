#pragma once

// ktDisplayPropertiesGrid: the toolkit's property grid over the display properties of one
// or several display kinds, one category per kind, with an optional "Output" category
// holding a result's display and evaluation options (output_rows.h); those rows follow
// each other while the user edits, on a working copy of the options. It remembers every row the user changed (a row
// changed and changed back still counts) and writes only those rows back, through the
// block's setters, so that they become the block's own values. It never reads or writes
// the configuration itself.

#include <map>
#include <optional>
#include <set>
#include <vector>

#include <wx/propgrid/propgrid.h>

#include "doc/model/results/result_options.h"
#include "ui/dialogs/properties/display_property_rows.h"
#include "ui/dialogs/properties/output_rows.h"

namespace qb {

class ktDisplayPropertiesGrid : public wxPropertyGrid {
public:
    // The output flag that asks for the "Show Name" row alone.
    static constexpr int kShowNameOutputFlag = kShowNameRow;

    ktDisplayPropertiesGrid() = default;
    ~ktDisplayPropertiesGrid() override;

    // Set by the owner before rows are added: tic counts then also offer 0.
    void SetAllowZeroTicCount(bool allow) { allowZeroTicCount_ = allow; }

    // The category of `kind` and its rows for the flags in `applicable`, showing the
    // effective values of `properties`; false, leaving no empty category, when no row
    // applies.
    bool AddItemRows(const ktDisplayProperties& properties, int kind, const ktPropertyMask& applicable);
    bool AddKindRows(const ktDisplayProperties& properties, int kind);
    // The categories of `kinds` in the order of their translated labels, one per label
    // (a later kind with the same label stands for the earlier ones); true when every
    // category got rows.
    bool AddRowsForKinds(const ktDisplayProperties& properties, const std::vector<int>& kinds);
    // The "Output" category with the rows the flag word asks for (output_rows.h), showing
    // `options`; false, leaving no empty category, when the word asks for none.
    bool AddOutputRows(const ktResultOptions& options, int outputFlags);
    // Sets every Output row's value and enabled state from the working copy.
    void RefreshOutputRows();

    // The changed rows of `kind`, read from the editors.
    ktPropertyChanges GetChangedRows(int kind, const ktPropertyMask& applicable) const;
    // Writes the changed rows of `kind` into `properties`; true when anything was written.
    bool ReadItemRows(ktDisplayProperties& properties, int kind, const ktPropertyMask& applicable) const;
    bool ReadKindRows(ktDisplayProperties& properties, int kind) const;
    // The true/false Output rows the user changed, by row bit, with their values.
    std::map<int, bool> GetChangedOutputRows() const;
    // The size level chosen when the user changed that row.
    std::optional<int> GetChangedSizeLevel() const;
    // The "Show Name" value when the user changed it.
    std::optional<bool> GetChangedShowName() const;
    // Writes the changed Output rows into `options` (a changed size level goes to the
    // program-wide level); true when anything was written.
    bool ReadOutputRows(ktResultOptions& options) const;
    // The options as the Output rows have made them so far.
    const ktResultOptions& GetWorkingResultOptions() const { return working_; }

    bool IsRowModified(const wxString& name) const { return modified_.count(name) > 0; }
    bool IsPropertyModified(const wxPGProperty* property) const;
    // The names of the rows changed so far.
    const std::set<wxString>& GetModifiedRows() const { return modified_; }

    static wxString GetKindCategoryName(int kind) { return GetKindCategoryLabel(kind); }
    static wxString ShowNameRowName();

    void OnRowChanging(wxPropertyGridEvent& event);
    void OnOutputRowChanged(wxPropertyGridEvent& event);

private:
    void UseOwnRefusals();
    wxPGProperty* MakeEditor(const ktPropertyRowSpec& row, const ktPropertyRowValue& value) const;
    std::optional<ktPropertyRowValue> ReadEditor(const ktPropertyRowSpec& row) const;

    std::set<wxString> modified_;
    bool allowZeroTicCount_ = false;
    int outputFlags_ = 0;
    ktResultOptions working_;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace qb

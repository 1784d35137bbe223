#pragma once

// The rules of the table dialog without its window: what the user chose (the variable, the
// outputs, the number of rows and the first and last value as typed), the checks made when
// OK is pressed, how the choices go into a table's data, and how an existing table's data
// is shown again.

#include <string>
#include <vector>

#include <wx/string.h>

#include "doc/items/boxes/visual_output_data.h"
#include "ui/plots/dialogs/output_choice.h"

namespace qb {

// The dialog's controls as values.
struct ktTableChoices {
    std::wstring variable;
    // The selected outputs, in list order.
    std::vector<std::wstring> outputs;
    wxString rows;
    wxString start;
    wxString end;
};

class ktTableDialogModel {
public:
    // A table has at most this many rows.
    static constexpr long kMaximumRows = 5000;

    // Why OK does not close the dialog.
    enum class Problem {
        kNone,
        kRowCount,          // the row count is no whole number from 1 to 5000
        kLimitsNotNumeric   // the first or last value does not read as a number
    };

    explicit ktTableDialogModel(ktDoc& doc) : choice_(doc) {}

    const ktOutputChoice& GetOutputChoice() const { return choice_; }

    // The row count field read as a base-10 whole number from 1 to 5000.
    static bool ReadRowCount(const wxString& text, long& rows);

    // The checks of OK, in order; limits given backwards are turned round in the choices.
    Problem Validate(ktTableChoices& choices) const;
    // The message shown for a problem (translated); empty for kNone.
    static wxString GetMessage(Problem problem);
    // "Table Error", translated.
    static wxString GetCaption();

    // Puts the choices into the data: the row count (refused: nothing changes), then, for
    // a known variable, the variable, the limits and the chosen outputs appended in list
    // order (names no longer found are dropped). True when an output was added.
    bool Apply(const ktTableChoices& choices, ktTableData& data) const;

    // The choices that show an existing table: its row count, variable, outputs still
    // offered and limits in the variable's number format; `state` is the list and range
    // the dialog shows afterwards.
    ktTableChoices FromData(const ktTableData& data, ktOutputListState& state) const;

private:
    ktOutputChoice choice_;
};

}  // namespace qb

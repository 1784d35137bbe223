#pragma once

// The rules of the plot dialog without its window: what the user chose (the plotting
// variable, the outputs, the range as typed), the checks made when OK is pressed, how the
// choices go into a chart's data, and how an existing chart's data is shown again.

#include <string>
#include <vector>

#include <wx/string.h>

#include "doc/items/boxes/visual_output_data.h"
#include "ui/plots/dialogs/output_choice.h"

namespace qb {

// The dialog's controls as values.
struct ktPlotChoices {
    std::wstring variable;
    // The selected outputs, in list order.
    std::vector<std::wstring> outputs;
    wxString start;
    wxString end;
};

class ktPlotDialogModel {
public:
    // Why OK does not close the dialog.
    enum class Problem {
        kNone,
        kNoVariable,       // the chosen variable is not one of the document's
        kNoOutputs,        // nothing is selected to plot
        kDomainNotNumeric  // a range end does not read as a number
    };

    explicit ktPlotDialogModel(ktDoc& doc) : choice_(doc) {}

    const ktOutputChoice& GetOutputChoice() const { return choice_; }

    // The checks of OK, in order; a range given backwards is turned round in the choices.
    Problem Validate(ktPlotChoices& choices) const;
    // The message shown for a problem (translated); empty for kNone.
    static wxString GetMessage(Problem problem);
    // "Plot Error", translated.
    static wxString GetCaption();

    // Puts the choices into the data: the variable and the range; when outputs are
    // selected, they replace the data's outputs and the view bounds are cleared, so that
    // the chart fits its new curves. False when the variable is unknown (nothing changes)
    // or no output was added.
    bool Apply(const ktPlotChoices& choices, ktPlotData& data) const;

    // The choices that show an existing chart: its variable, its outputs still offered,
    // and its range in the Math number format; `state` is the list and range the dialog
    // shows afterwards.
    ktPlotChoices FromData(const ktPlotData& data, ktOutputListState& state) const;

private:
    ktOutputChoice choice_;
};

}  // namespace qb

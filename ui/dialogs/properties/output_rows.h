#pragma once

// The "Output" rows of the display-properties grid, without any window: which rows a flag
// word asks for, what each shows for a result's options, when it can be changed, and what
// a change does to the options. Some rows depend on others (ticking "Too Big for Diagram"
// takes the result off the diagram, so "Show On Diagram" then shows unticked and cannot be
// changed), so the grid asks these rules again after every change.

#include <vector>

#include <wx/string.h>

#include "doc/model/results/result_options.h"
#include "ui/dialogs/properties/display_property_rows.h"

namespace qb {

// The bits of the flag word that choose the rows.
enum ktOutputRowBit : int {
    kUseAssumptionsRow = 0x01,
    kUseIntermediateVariablesRow = 0x02,
    kShowIntermediateVariablesRow = 0x04,
    kShowNameRow = 0x08,
    kShowOnDiagramRow = 0x10,
    kShowInOutputWindowRow = 0x20,
    kTooBigForDiagramRow = 0x40,
    kMaximumSizeOnDiagramRow = 0x80,
    kShowSystemVariablesRow = 0x100,
};

// Every row.
inline constexpr int kAllOutputRows = 0x1FF;
// The rows that mean something for a result worked out numerically: how it evaluates and
// its size on the diagram only matter for symbolic results.
inline constexpr int kNumericResultOutputRows =
    kShowNameRow | kShowOnDiagramRow | kShowInOutputWindowRow | kShowSystemVariablesRow;

// The display kind whose two digits start the Output rows' names; it has no display
// properties of its own.
inline constexpr int kOutputRowsKind = 17;

struct ktOutputRowSpec {
    int bit = 0;
    int flag = 0;  // the row's flag in a property mask, which names the row
    wxString name;
    wxString label;  // translated
    bool isLevel = false;  // the size-level choice; every other row is true or false
};

// The rows of the flag word in the grid's order (the system variables come before the
// two size rows).
std::vector<ktOutputRowSpec> BuildOutputRows(int outputFlags);
// The choices of the size-level row: "0 (Small)", "1" … "5", "6 (Large)".
std::vector<ktPropertyChoice> SizeLevelChoices();

// What a row shows and whether the user can change it.
struct ktOutputRowState {
    bool value = false;  // true/false rows
    int level = 0;  // the size-level row
    bool enabled = true;
};

// The state of the row with `bit` for `options`; `level` is the program-wide size level.
ktOutputRowState OutputRowState(const ktResultOptions& options, int bit, int level);

// What changing the true/false row with `bit` to `value` does to `options`; false for the
// size-level row, which changes the program-wide level instead of the options.
bool ChangeOutputRow(ktResultOptions& options, int bit, bool value);

}  // namespace qb

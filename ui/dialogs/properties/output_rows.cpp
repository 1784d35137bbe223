/*
 * Turns a word of row bits into the Output rows of the property grid and keeps the rules that tie
 * those rows to a result's options. BuildOutputRows picks the rows from one constant table, whose
 * order is the order shown. OutputRowState then reads an options object for a row, and
 * ChangeOutputRow writes a ticked or unticked value back. The two switch on the same bits and must
 * agree on what a tick means. Nothing is kept between calls, so after a change the states have to
 * be asked for again, because one option can alter several rows.
 */
#include "ui/dialogs/properties/output_rows.h"

#include <wx/intl.h>

#include "doc/items/display/display_property_keys.h"

namespace qb {

namespace {

// The label stays untranslated here: wxTRANSLATE only marks the text for the catalogue, and the
// lookup waits until the rows are built, when a language can be in force.
struct OutputRowEntry {
    int bit;
    int flag;
    const char* label;
};

// The grid's order.
constexpr OutputRowEntry kOutputRows[] = {
    {kUseAssumptionsRow, kUseAssumptionsFlag, wxTRANSLATE("Use Assumptions")},
    {kUseIntermediateVariablesRow, kUseIntermediateVariablesFlag, wxTRANSLATE("Use Intermediate Variables")},
    {kShowIntermediateVariablesRow, kShowIntermediateVariablesFlag, wxTRANSLATE("Show Intermediate Variables")},
    {kShowNameRow, kShowNameFlag, wxTRANSLATE("Show Name")},
    {kShowOnDiagramRow, kShowOnDiagramFlag, wxTRANSLATE("Show On Diagram")},
    {kShowInOutputWindowRow, kShowInOutputWindowFlag, wxTRANSLATE("Show In Output Window")},
    {kShowSystemVariablesRow, kShowSystemVariablesFlag, wxTRANSLATE("Show System Variables")},
    {kTooBigForDiagramRow, kTooBigForDiagramFlag, wxTRANSLATE("Too Big for Diagram")},
    {kMaximumSizeOnDiagramRow, kMaximumSizeOnDiagramFlag, wxTRANSLATE("Maximum Size Allowed On Diagram")},
};

}  // namespace

// Bits without a table entry are ignored and 0 gives no rows. The numeric set, 0x08 | 0x10 | 0x20
// | 0x100 = 0x138, gives name, diagram, output window and system variables, in table order rather
// than bit order.
std::vector<ktOutputRowSpec> BuildOutputRows(int outputFlags) {
    std::vector<ktOutputRowSpec> rows;
    for (const OutputRowEntry& entry : kOutputRows) {
        if ((outputFlags & entry.bit) == 0) continue;
        ktOutputRowSpec row;
        row.bit = entry.bit;
        row.flag = entry.flag;
        row.name = MakePropertyRowName(kOutputRowsKind, entry.flag);
        row.label = wxGetTranslation(entry.label);
        row.isLevel = entry.bit == kMaximumSizeOnDiagramRow;
        rows.push_back(std::move(row));
    }
    return rows;
}

// Position and stored value coincide, 0 to 6; only the two worded ends go through translation.
std::vector<ktPropertyChoice> SizeLevelChoices() {
    std::vector<ktPropertyChoice> choices{{wxGetTranslation("0 (Small)"), 0}};
    for (int level = 1; level <= 5; ++level) choices.push_back({wxString::Format(wxS("%d"), level), level});
    choices.push_back({wxGetTranslation("6 (Large)"), 6});
    return choices;
}

ktOutputRowState OutputRowState(const ktResultOptions& options, int bit, int level) {
    switch (bit) {
        case kUseAssumptionsRow: return {options.UseAssumptions, 0, true};
        // The row says "use" while the option says "substitute away", so the value is inverted
        // here and again in ChangeOutputRow. Inverting in one place only would make the tick jump
        // back after a change.
        case kUseIntermediateVariablesRow: return {!options.SubIntermediate, 0, true};
        // Intermediate variables substituted away leave none to show.
        case kShowIntermediateVariablesRow: return {options.ShowIntermediate, 0, !options.SubIntermediate};
        // The name is always shown while the result is anywhere but on the diagram alone.
        case kShowNameRow: return {options.GetShowNameEffective(), 0, options.ShowsOnlyInDiagram()};
        // Shows what the getter reports, while ChangeOutputRow writes the plain ShowInDiagram
        // field, so the tick shown can differ from the stored wish.
        case kShowOnDiagramRow: return {options.GetShowInDiagram(), 0, options.FitsDiagram()};
        case kShowInOutputWindowRow: return {options.GetShowInOutput(), 0, true};
        case kShowSystemVariablesRow: return {options.ShowSystem, 0, true};
        case kTooBigForDiagramRow: return {options.TooBig, 0, true};
        case kMaximumSizeOnDiagramRow: return {false, level, true};
        default: return {};
    }
}

// Does not test whether the row is enabled; the caller has to respect OutputRowState. True means
// the bit was known, even when the value was already set, and an unknown bit leaves the options
// untouched.
bool ChangeOutputRow(ktResultOptions& options, int bit, bool value) {
    switch (bit) {
        case kUseAssumptionsRow: options.UseAssumptions = value; return true;
        case kUseIntermediateVariablesRow: options.SubIntermediate = !value; return true;
        case kShowIntermediateVariablesRow: options.ShowIntermediate = value; return true;
        case kShowNameRow: options.ShowName = value; return true;
        case kShowOnDiagramRow: options.ShowInDiagram = value; return true;
        case kShowInOutputWindowRow: options.SetShowInOutput(value); return true;
        case kShowSystemVariablesRow: options.ShowSystem = value; return true;
        case kTooBigForDiagramRow: options.TooBig = value; return true;
        default: return false;
    }
}

}  // namespace qb

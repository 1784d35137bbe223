#pragma once

// Why a command is disabled, as the sentence the user reads: in the status line while its
// menu item is highlighted, and as the tip of its tool or panel button. Kept apart from any
// window so that the sentences are tested without a display.
//
//   NoDocumentReason       every document command while no figure is open
//   SelectionHint          what a generator command needs selected, one sentence per kind
//   ExplainGeneratorState  why the generator rule disables a command, from the rule's input
//   SymbolicMeasurementReason  why the symbolic measurements stay disabled, and the way
//   RefusedSelectionReason     why a fitting selection is refused
//   NothingToUndoReason    Undo and Redo with an empty history in that direction

#include <wx/string.h>

#include "ui/drawview/command_rules.h"

namespace qb {

// "Open or create a figure first."
wxString NoDocumentReason();

// What to select so that a generator command of this selection kind applies, such as
// "Select two points, a segment, or a point and a line to measure a distance."; a general
// sentence for a kind without one of its own.
wxString SelectionHint(int kind);
// Whether the kind has a sentence of its own (for checks over the command table).
bool HasSelectionHint(int kind);

// Why DecideGeneratorState disables the command, one or two sentences; empty when the rule
// enables it. shapeSummary: what the selection's shape alone supports, which tells a
// selection of the wrong kind from one whose item exists already.
wxString ExplainGeneratorState(const ktGeneratorRuleInput& input, const ktSelectionSummary& shapeSummary);

// Why the symbolic measurement commands stay disabled, and the way to a formula that works.
wxString SymbolicMeasurementReason();

// Why a selection of the right shape is refused when no item of the kind exists: the
// engine cannot take the constraint, the items meet in every point they can, or (for
// the rest) they have the item already. ExplainExistingItems names an existing item.
wxString RefusedSelectionReason(int kind);

// "There is nothing to undo." / "There is nothing to redo."
wxString NothingToUndoReason(bool redo);

}  // namespace qb

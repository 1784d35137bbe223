#pragma once

// The clipboard side of in-place editing. While a value is edited in place, Delete, Cut,
// Copy and Paste act on the edited notation, never on the document's items: copies read
// the formula model's selection, pastes answer the editing commands to queue, which the
// editing mode carries out at its next drawing (so a paste replaces the selection).

#include <vector>

#include "ui/modes/edit/edit_command.h"

namespace qb {

class FormulaEditor;

// The clipboard side of in-place editing: copies read the model's selection; pastes give the
// editing commands to queue (empty when the clipboard had nothing usable or did not open).
namespace ktEditClipboard {
void CopyText(const FormulaEditor* model);       // labels: the selection as plain text
void CopyNotation(const FormulaEditor* model);   // "SymExpression" + MathML text + picture
std::vector<ktEditCommand> PasteText(const FormulaEditor* model);
std::vector<ktEditCommand> PasteNotation(const FormulaEditor* model);
}  // namespace ktEditClipboard

}  // namespace qb

#pragma once

// ktFunctionEdit: changing an existing function graph, polar or parametric curve after the
// curve-range command's function dialog: its formulas and its range, as one undoable step
// "Set Function Definition". A change that changes nothing leaves no step. The image of a
// curve under a transformation follows that curve's formulas: only its range is changed.

#include "doc/items/item_reference.h"
#include "ui/dialogs/curves/curve_domain_check.h"

namespace qb {

class ktDoc;
class ktFunctionEquationConstraint;

class ktFunctionEdit {
public:
    // Whether the item is a live function that keeps its formulas in a defining equation,
    // or is the image of another curve under a transformation (whose range alone is
    // edited).
    static bool IsEditable(ktDoc& doc, const ktItemWeakRef& item);
    // The function's type, formulas (trigonometry in the figure's unit, as typed) and range
    // as the dialog shows them; a graph over the whole line has empty range fields. An
    // image's entry has fixed, empty equations. False for an item that is not editable.
    static bool GetEntry(ktDoc& doc, const ktItemWeakRef& item, bool degrees, ktFunctionEntry& entry);
    // The entry as typed for the function: the checks of a new function, with every type's
    // trigonometry stored in radians.
    static ktCurveDomainCheck::Problem Read(const ktFunctionEntry& entry, bool degrees, ktFunctionValues& values);
    // The new values into the function; true when anything changed. Closing the dialog
    // with OK ends with nothing selected, whether or not anything changed.
    static bool Apply(ktDoc& doc, const ktItemWeakRef& item, const ktFunctionValues& values);

private:
    // The defining equation's formulas into the entry of its kind.
    static bool ReadFormulas(const ktFunctionEquationConstraint& equation, bool degrees, ktFunctionEntry& read);
};

}  // namespace qb

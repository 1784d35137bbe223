#pragma once

// ktCurveRangeEdit: changing the variable and range of an existing locus, or the variable,
// range and step count of an envelope, as the curve-range command does after its dialog.
// Each change is one undoable step ("Set Curve Parameters", "Set Trace Parameters"); a
// change that changes nothing leaves no step.

#include "doc/items/item_reference.h"
#include "ui/dialogs/curves/curve_domain_check.h"

namespace qb {

class ktDoc;

class ktCurveRangeEdit {
public:
    enum class Kind { kNone, kLocus, kEnvelope };

    // Which of the two the item is; kNone for a gone item or any other kind.
    static Kind KindOf(const ktItemWeakRef& item);
    // The item's present variable, range and (for an envelope) step count as the dialog
    // shows them; false for an item of neither kind.
    static bool GetEntry(const ktItemWeakRef& item, ktTraceEntry& entry);
    // The new values into the item; true when anything changed.
    static bool Apply(ktDoc& doc, const ktItemWeakRef& item, const ktTraceValues& values);
};

}  // namespace qb

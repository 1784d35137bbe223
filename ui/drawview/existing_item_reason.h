#pragma once

// Why a generator command is disabled when the selection has what it would add already:
// the sentence names the existing item as the figure shows it and the command that
// applies to it, such as "A and B already have the distance measurement m₀: select it and
// choose Edit > Convert > Measurement to Constraint." Kept apart from any window so that
// the sentences are tested over a real document without a display.

#include <wx/string.h>

#include "doc/items/item_reference.h"
#include "engine/expr/hb_name.h"

namespace qb {

class ktDoc;

// What a generator command adds.
enum class ktGeneratorForm { kConstraint, kMeasure, kAnnotation, kOther };

// The form of the items that the generator commands of this selection kind add.
ktGeneratorForm GeneratorFormOfKind(int kind);

// A name as the figure writes it: a subscript as lowered digits (m₀, not m[0]).
wxString ShownName(const HBName& name);

// An item as the figure names it: a point by its name, a segment by its end points (AB),
// a circle by its centre, a measurement by its output name, a constraint by its value, an
// annotation by its label; any other item by its kind.
wxString ShownItemName(const ktItemWeakRef& item);

// The sentence for a command of the selection kind whose selection has the existing items
// already (as ktDoc::FindCapabilityEquivalents gives them); empty for no items.
wxString ExplainExistingItems(ktDoc& document, const ktItemWeakList& existing, int kind);

// For Measurement to Constraint while the measured items are selected instead of their
// measurement: "A and B have the distance measurement m₀: select it and choose Edit >
// Convert > Measurement to Constraint."; empty when the selection has no measurement.
wxString ExplainSelectedItemsMeasurement(ktDoc& document);

}  // namespace qb

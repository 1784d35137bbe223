#pragma once

// Editing plot and table boxes: what a double click on a box, Edit → Details and Edit →
// Properties open. Each window works on a copy of the box's data, so that Cancel leaves the
// box exactly as it was; after OK the box takes the copy, and its looks become the box's own
// display properties, in one undoable step ("Edit Plot", "Edit Table", "Set Properties").

#include <wx/cmndata.h>
#include <wx/gdicmn.h>

#include "doc/items/item_reference.h"

namespace qb {

class ktDoc;
class ktPlotData;

// The size in pixels of the chart area a plot box showed at its last drawing (its scales
// times its bounds); 400 × 300 for a box not drawn yet.
wxSize PlotBoxPixelSize(const ktPlotData& data);

// Whether the item is a plot or a table box.
bool IsOutputBox(const ktItemWeakRef& item);

// The plot edit window on the plot box; true when the box changed.
bool EditPlotBox(ktDoc& doc, const ktItemWeakRef& item);
// The table edit window on the table box; printing starts from the print data.
bool EditTableBox(ktDoc& doc, const ktItemWeakRef& item, const wxPrintData& printData);
// The plot or table properties dialog on the box; true when the box changed.
bool EditOutputBoxProperties(ktDoc& doc, const ktItemWeakRef& item);

}  // namespace qb

#pragma once

// What "Set Properties" edits for the document's selection and how the user's changes
// reach the selected items. The dialog shows the values of the first selected item that
// is no plot or table box, and only the rows that apply to every such item (the items of
// one display kind can still differ in the properties they add or keep). After OK only
// the rows the user changed are written into each item's own block, so what differed
// between the items and was not touched stays as it was.

#include <map>
#include <optional>
#include <vector>

#include <wx/string.h>

#include "doc/items/item_reference.h"
#include "doc/model/results/result_options.h"
#include "ui/dialogs/properties/display_property_rows.h"

namespace qb {

class ktDoc;
class ktItem;

// What the properties dialog opens with.
struct ktPropertyTarget {
    int kind = 0;
    ktPropertyMask applicable;
    ktDisplayProperties properties;  // a copy of the first item's block
    bool hasResult = false;  // the first item hands out result options
    ktResultOptions options;
    int outputFlags = 0;  // the Output rows offered (output_rows.h); 0 without a result
    bool allowZeroTicCount = false;
};

// What the user changed in the dialog.
struct ktPropertyEdit {
    // What a text style switch flips in each item's own font.
    enum class FontStyle { kBold, kItalic, kUnderline };

    ktPropertyChanges changes;
    std::optional<bool> showName;  // set when the "Show Name" row was changed
    // The text size and style are changed in each item's font rather than written as one
    // font, so that the items keep their own faces and other styles.
    std::optional<int> textSize;
    std::optional<FontStyle> flipTextStyle;
    // The evaluation switches of the selected results.
    std::optional<bool> useAssumptions;
    std::optional<bool> substituteIntermediates;
    // The other Output rows changed, by row bit (output_rows.h). "Too Big for Diagram" is
    // no option of the items: it moves the program-wide size level, as do `sizeLevel`.
    std::map<int, bool> outputRows;
    std::optional<int> sizeLevel;
    std::optional<bool> TooBigForDiagram() const;
    bool ChangesResultOptions() const;
    bool IsEmpty() const { return changes.empty() && !ChangesResultOptions() && !textSize && !flipTextStyle; }
};

// What applying an edit did to the document.
struct ktPropertyEditOutcome {
    int itemsChanged = 0;
    bool resultsNeedUpdate = false;  // the line-equation style or a result option changed
    bool axesChanged = false;  // an axis line took the change (its grid is drawn anew)
};

class ktSelectionProperties {
public:
    // The Output rows offered for an item's result: every row for a symbolic result, the
    // display rows for a numeric one, none without a result.
    static int OutputFlagsFor(const ktResultOptions& options, bool hasResult);
    // The properties offered for an item: its kind's mask plus what it adds, limited to
    // what it keeps.
    static ktPropertyMask ItemApplicableMask(const ktItem& item);
    // The selected items that still exist and are no plot or table boxes, in selection
    // order.
    static std::vector<ktItemPtr> EditableItems(ktDoc& document);
    // Why the command cannot run now; empty when it can.
    static wxString DisabledReason(ktDoc* document);
    // Nothing when the command cannot run.
    static std::optional<ktPropertyTarget> Prepare(ktDoc& document);
    // Writes the changed rows and the font's size and style into every editable selected
    // item (and the result options into those with results). Opens no undoable step: the caller's step holds it.
    static ktPropertyEditOutcome Apply(ktDoc& document, const ktPropertyEdit& edit);
    // The item's effective text font after the edit's size and style; nothing when the
    // edit leaves the font as it is.
    static std::optional<ktFontDescription> EditedFont(const ktDisplayProperties& properties, int kind,
                                                       const ktPropertyEdit& edit);
};

}  // namespace qb

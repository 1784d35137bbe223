#pragma once

// The text tool: the user drags a box on the canvas (a square with Shift held) and writes
// its text in the text editor; on OK the text box is added in the step "Add Text". A box
// larger than a letter page, a cancelled editor and a text with nothing in it add nothing
// and leave no step. An existing text box is edited in the same editor (EditTextItem).

#include <wx/cursor.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "doc/items/item_reference.h"
#include "ui/modes/box_modes.h"

namespace qb {

class ViewTransform;
class ktDoc;

class ktDrawView::TextMode : public ktDrawView::ResizeableBoxMode {
public:
    static constexpr int kModeId = 23;
    // A text box must be smaller than a letter page (box-space units, millimetres).
    static constexpr double kMaxWidth = 215.9;
    static constexpr double kMaxHeight = 279.4;

    using ResizeableBoxMode::ResizeableBoxMode;

    wxString GetStatusText() override;
    int GetModeId() override { return kModeId; }
    wxCursor GetCursor() override;

    // Whether a box of that size may hold a text.
    static bool FitsTextBox(const ktBoxRect& box);
    // The box's rectangle on the canvas at zoom 1 without pan: the editor's writing area,
    // so that the text is written at the size it is drawn at zoom 1.
    static wxRect EditorArea(const ViewTransform& view, const ktBoxRect& box);
    // What the editor's content holds, for the test whether anything was written: the part
    // between "<body>" and "</body>" of HTML, the characters of rich-text XML, the text itself
    // otherwise; line breaks do not count.
    static wxString ContentBody(const wxString& content);

protected:
    void PlaceItem() override;
};

// "Edit Text": opens the text editor over the text box's content, in the box's text font
// and colour, with a writing area of `area` pixels; on OK the content is stored in the
// box as one undoable step and the document is marked modified. True when the text was
// stored; a cancelled editor or an item that is no text box changes nothing and leaves
// no step.
bool EditTextItem(ktDoc& document, const ktItemWeakRef& item, const wxSize& area);

}  // namespace qb

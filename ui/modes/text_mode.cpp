/*
 * Places new text boxes and edits existing ones through the same text editor. PlaceItem converts
 * the dragged box to box space, checks its size, asks for the text and then adds the item;
 * EditTextItem fills the editor from an item and writes the result back. Both open their command
 * step only after the editor has closed, and update the views after the step has ended.
 */
#include "ui/modes/text_mode.h"

#include <wx/intl.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/item_reference.h"
#include "doc/items/richtext/toolkit_rich_text_converter.h"
#include "doc/items/boxes/text.h"
#include "doc/model/doc.h"
#include "ui/draw/view_transform.h"
#include "ui/drawview/cursor_table.h"
#include "ui/drawview/dialog_runner.h"

namespace qb {

wxString ktDrawView::TextMode::GetStatusText() { return wxGetTranslation(wxS("Inserting Text")); }

wxCursor ktDrawView::TextMode::GetCursor() { return ktCursorTable::Get().Find(kCursorText); }

// Both limits are exclusive: a box exactly 215.9 wide is refused, whatever its height.
bool ktDrawView::TextMode::FitsTextBox(const ktBoxRect& box) {
    return box.width < kMaxWidth && box.height < kMaxHeight;
}

wxRect ktDrawView::TextMode::EditorArea(const ViewTransform& view, const ktBoxRect& box) {
    // A copy, so that resetting zoom and pan leaves the canvas's own transform alone.
    ViewTransform natural = view;
    natural.SetZoomAndPan(HBReal(1.0), s_vector(HBReal(0.0), HBReal(0.0)));
    return natural.PageToDeviceRect(box.x, box.y, box.width, box.height);
}

wxString ktDrawView::TextMode::ContentBody(const wxString& content) {
    wxString body = content;
    const int start = content.Find(wxS("<body>"));
    const int end = content.Find(wxS("</body>"));
    if (start != wxNOT_FOUND && end != wxNOT_FOUND) {
        // 6 is the length of "<body>". For "<body>Hi</body>" first is 6 and end is 8, which leaves
        // two characters. A closing tag ahead of the opening one gives an empty body instead of a
        // negative length.
        const int first = start + 6;
        body = end > first ? content.Mid(first, end - first) : wxString();
    } else {
        // Rich-text XML always has markup, even for an empty text: what counts is its words.
        wxRichTextBuffer buffer;
        if (LoadRichTextXml(buffer, content)) body = buffer.GetText();
    }
    // Only line breaks are dropped; a single space still counts as written text.
    body.Replace(wxS("\r\n"), wxString());
    body.Replace(wxS("\n"), wxString());
    body.Replace(wxS("\r"), wxString());
    return body;
}

void ktDrawView::TextMode::PlaceItem() {
    ktDoc* doc = view_->GetDoc();
    const ViewTransform* transform = view_->GetTransform();
    if (doc == nullptr || transform == nullptr) return;
    const ktBoxRect box = DeviceBoxToBoxSpace(*transform, start_, current_);
    if (!FitsTextBox(box)) return;

    ktTextEditorInput input;
    input.area = EditorArea(*transform, box);
    const std::optional<wxString> content = ktDialogRunner::Get().EditText(nullptr, input);
    if (!content) return;
    {
        // The step closes discarded unless a text was added.
        ktDoc::CommandScope step(doc, wxGetTranslation(wxS("Add Text")));
        step.SetDiscard(true);
        if (!ContentBody(*content).empty()) {
            const ktItemWeakRef added = doc->AddText(box);
            if (const ktItemLock<ktText> text(added); text) {
                text->SetText(*content);
                step.SetDiscard(false);
            }
        }
    }
    doc->UpdateAllViews();
}

bool EditTextItem(ktDoc& document, const ktItemWeakRef& item, const wxSize& area) {
    ktTextEditorInput input;
    {
        // The lock ends with this block, so the item is not held while the editor is open. That is
        // why it is locked and tested again afterwards.
        const ktItemLock<ktText> text(item);
        if (!text) return false;
        const ktDisplayProperties& properties = text->GetDisplayProperties();
        input.area = wxRect(wxPoint(0, 0), area);
        input.hasContent = true;
        input.content = text->GetText();
        input.font = properties.GetTextFont(kTextDisplayKind);
        input.colour = properties.GetTextColor(kTextDisplayKind);
    }
    const std::optional<wxString> content = ktDialogRunner::Get().EditText(nullptr, input);
    if (!content) return false;
    bool stored = false;
    {
        ktDoc::CommandScope step(&document, wxGetTranslation(wxS("Edit Text")));
        // The box may have gone while the editor was open.
        if (const ktItemLock<ktText> text(item); text) {
            text->SetText(*content);
            document.Modify(true);
            stored = true;
        }
        step.SetDiscard(!stored);
    }
    if (stored) document.UpdateAllViews();
    return stored;
}

}  // namespace qb

/*
 * Walks the buffer two levels deep, paragraphs and then their runs, and rewrites the attributes
 * stored there, so the buffer itself stays changed after drawing.
 */
#include "ui/views/rich_text_alpha.h"

#include <wx/richtext/richtextbuffer.h>

namespace qb {

namespace {

void SetObjectTextAlpha(wxRichTextObject& object, unsigned char alpha) {
    wxRichTextAttr attributes = object.GetAttributes();
    if (!attributes.HasTextColour()) return;
    const wxColour colour = attributes.GetTextColour();
    // The old alpha is replaced, not multiplied: 64 and then 128 gives 128, so repeated calls do
    // not add up.
    attributes.SetTextColour(wxColour(colour.Red(), colour.Green(), colour.Blue(), alpha));
    object.SetAttributes(attributes);
}

}  // namespace

void SetRichTextAlpha(wxRichTextBuffer& buffer, unsigned char alpha) {
    for (wxRichTextObject* child : buffer.GetChildren()) {
        auto* paragraph = dynamic_cast<wxRichTextParagraph*>(child);
        if (paragraph == nullptr) continue;
        SetObjectTextAlpha(*paragraph, alpha);
        for (wxRichTextObject* run : paragraph->GetChildren()) {
            // Runs of other kinds, such as images, keep their attributes.
            if (dynamic_cast<wxRichTextPlainText*>(run) != nullptr) SetObjectTextAlpha(*run, alpha);
        }
    }
}

}  // namespace qb

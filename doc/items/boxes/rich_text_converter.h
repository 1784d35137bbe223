#pragma once

// The seam between text items and the toolkit's rich-text buffer. Text items keep
// their content as rich-text XML, but the buffer that reads and writes that form
// (and the HTML parser that fills it) lives in the toolkit's GUI libraries, which
// the document layer does not link. The program installs the real converter at
// start-up (doc/items/richtext); a text item that needs it before then reports a
// clear error instead of storing a guess.

#include "doc/items/display/display_values.h"

#include <memory>

#include <wx/string.h>

namespace qb {

class ktRichTextConverter {
public:
    virtual ~ktRichTextConverter() = default;

    // The rich-text XML of an HTML text (the small subset text items read: B, I,
    // U, P with "align" and SPAN with "style"; other tags only pass their content).
    virtual wxString HtmlToRichTextXml(const wxString& html) const = 0;

    // Makes `font` and `colour` the basic style of the rich-text XML `xml` and
    // answers the rewritten XML. Answers false and leaves `xml` alone when it is
    // not rich-text XML the buffer can read, so a restyle never loses content.
    virtual bool ApplyFontAndColour(wxString& xml, const ktFontDescription& font,
                                    const ktColour& colour) const = 0;
};

// Installs the process-wide converter (null removes it). Not thread-safe: the
// program and the test programs install it once before any text item is made.
void InstallRichTextConverter(std::shared_ptr<const ktRichTextConverter> converter);

// The installed converter, or null.
std::shared_ptr<const ktRichTextConverter> GetRichTextConverter();

}  // namespace qb

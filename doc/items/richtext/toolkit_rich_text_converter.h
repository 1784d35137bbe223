#pragma once

// The rich-text converter on the toolkit's rich-text buffer and its XML handler:
// what text items use to read HTML and to restyle their rich text. The program
// installs it at start-up (InstallToolkitRichTextConverter); it needs the
// toolkit's GUI to be initialised (fonts and the colour database).

#include "doc/items/boxes/rich_text_converter.h"

#include <wx/richtext/richtextbuffer.h>

namespace qb {

class ktToolkitRichTextConverter : public ktRichTextConverter {
public:
    wxString HtmlToRichTextXml(const wxString& html) const override;
    bool ApplyFontAndColour(wxString& xml, const ktFontDescription& font,
                            const ktColour& colour) const override;
};

// Installs a ktToolkitRichTextConverter as the process-wide converter.
void InstallToolkitRichTextConverter();

// The rich-text XML of a buffer, as the toolkit's XML handler writes it.
wxString RichTextBufferToXml(wxRichTextBuffer& buffer);

// Loads rich-text XML into `buffer` (emptied first). Answers false, without
// logging, when `xml` is not rich-text XML.
bool LoadRichTextXml(wxRichTextBuffer& buffer, const wxString& xml);

}  // namespace qb

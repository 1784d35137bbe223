#include "doc/items/richtext/toolkit_rich_text_converter.h"

#include "doc/items/gui/display_toolkit.h"
#include "doc/items/richtext/text_html_parser.h"

#include <memory>

#include <wx/log.h>
#include <wx/richtext/richtextxml.h>
#include <wx/sstream.h>

namespace qb {

wxString RichTextBufferToXml(wxRichTextBuffer& buffer) {
    wxRichTextXMLHandler handler;
    wxStringOutputStream stream;
    if (!handler.SaveFile(&buffer, stream)) {
        throw std::runtime_error("the rich-text buffer could not be written as XML");
    }
    // Trimmed as SetText trims what it stores: the line feed after the root element would
    // otherwise make a saved and reopened text differ from the one in memory.
    wxString xml = stream.GetString();
    xml.Trim(true).Trim(false);
    return xml;
}

bool LoadRichTextXml(wxRichTextBuffer& buffer, const wxString& xml) {
    // Plain text and foreign XML are not rich text; the toolkit's reader would log
    // an error (a message box in the program) for what is only a question here.
    if (!xml.StartsWith(wxS("<?xml")) || xml.Find(wxS("<richtext")) == wxNOT_FOUND) return false;
    wxLogNull quiet;
    buffer.ResetAndClearCommands();
    buffer.Clear();
    wxRichTextXMLHandler handler;
    wxStringInputStream stream(xml);
    return handler.LoadFile(&buffer, stream);
}

wxString ktToolkitRichTextConverter::HtmlToRichTextXml(const wxString& html) const {
    ktTextHtmlParser parser;
    parser.ParseInto(html);
    return RichTextBufferToXml(parser.GetBuffer());
}

bool ktToolkitRichTextConverter::ApplyFontAndColour(wxString& xml, const ktFontDescription& font,
                                                    const ktColour& colour) const {
    wxRichTextBuffer buffer;
    if (!LoadRichTextXml(buffer, xml)) return false;
    wxRichTextAttr style;
    const wxFont toolkitFont = MakeFont(font);
    if (toolkitFont.IsOk()) style.SetFont(toolkitFont);
    const wxColour toolkitColour = ToWxColour(colour);
    if (toolkitColour.IsOk()) style.SetTextColour(toolkitColour);
    buffer.SetBasicStyle(style);
    xml = RichTextBufferToXml(buffer);
    return true;
}

void InstallToolkitRichTextConverter() {
    InstallRichTextConverter(std::make_shared<const ktToolkitRichTextConverter>());
}

}  // namespace qb

#include "doc/items/richtext/toolkit_rich_text_converter.h"

#include "doc/items/boxes/image_manager.h"
#include "doc/items/gui/display_toolkit.h"
#include "doc/items/gui/wx_image_codec.h"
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

namespace {

// Whether a picture inside a rich text may be decoded: its header declares a size within
// the picture cache's limits, in the format the text says it is (the toolkit decodes it
// with that format's reader when it draws the text).
bool IsSafeImageBlock(wxRichTextImageBlock& block) {
    ktPictureHeader header;
    return ReadPictureHeader(block.GetData(), block.GetDataSize(), header) && !ktImageManager::IsTooLarge(header) &&
           ToolkitTypeOf(header.format) == block.GetImageType();
}

// A text from a document may carry pictures of any declared size; the ones that are not
// safe to decode are taken out before anything draws the text.
void RemoveUnsafeImages(wxRichTextCompositeObject& parent) {
    wxRichTextObjectList::compatibility_iterator node = parent.GetChildren().GetFirst();
    while (node) {
        wxRichTextObject* child = node->GetData();
        node = node->GetNext();
        if (auto* image = dynamic_cast<wxRichTextImage*>(child)) {
            if (!IsSafeImageBlock(image->GetImageBlock())) parent.RemoveChild(child, true);
        } else if (auto* composite = dynamic_cast<wxRichTextCompositeObject*>(child)) {
            RemoveUnsafeImages(*composite);
        }
    }
}

}  // namespace

bool LoadRichTextXml(wxRichTextBuffer& buffer, const wxString& xml) {
    // Plain text and foreign XML are not rich text; the toolkit's reader would log
    // an error (a message box in the program) for what is only a question here.
    if (!xml.StartsWith(wxS("<?xml")) || xml.Find(wxS("<richtext")) == wxNOT_FOUND) return false;
    wxLogNull quiet;
    buffer.ResetAndClearCommands();
    buffer.Clear();
    wxRichTextXMLHandler handler;
    wxStringInputStream stream(xml);
    if (!handler.LoadFile(&buffer, stream)) return false;
    RemoveUnsafeImages(buffer);
    return true;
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

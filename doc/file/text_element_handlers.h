#pragma once

// The reader of text boxes ("text"): the box is made at the element's start, so that the
// display-property children apply to it as the current item, and takes its content at
// the end, from the element's CDATA section.

#include "doc/file/doc_xml_parser.h"
#include "doc/items/item_reference.h"

namespace qb {

// Registers the handlers of this file on the parser.
void RegisterTextElementHandlers(ktDocXmlParser& parser);

// "text": a text box over "x", "y", "width" and "height" (0 when absent or invalid);
// its content is plain text, rich-text XML, or HTML that the box converts on the way in.
class DXH_Text final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    void EndElement(const XmlChString& name, wxString text) override;

  private:
    ktItemWeakRef item_;
};

}  // namespace qb

#pragma once

// Readers of the box elements: "picture". A picture element carries its box, its image's
// cache key, source path and size, and (in saved files) the image itself as Base64 text.

#include <wx/string.h>

#include "doc/file/doc_xml_parser.h"
#include "doc/items/display/display_values.h"

namespace qb {

// Registers the handlers of this file on the parser.
void RegisterBoxElementHandlers(ktDocXmlParser& parser);

// "picture": the box is made at the start (so its display-property children apply to
// it), the image at the end: from the embedded data; without data from the running
// program's cache by key, else from the source file (only for document files opened from this
// machine, never for pasted data or snapshots), else a blank image of the source size. Data that is no readable
// picture leaves the picture empty and logs a warning; the rest of the document loads.
class DXH_Picture final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    void EndElement(const XmlChString& name, wxString text) override;

  private:
    ktItemWeakRef item_;
    int sourceWidth_ = 0;
    int sourceHeight_ = 0;
    ktColour maskColour_;
    wxString path_;
    wxString key_;
    bool hasMask_ = false;
};

}  // namespace qb

#pragma once

// The reader's handler of the "tangency" element: the items of "object1" and "object2"
// held touching through the document's tangency add, with the item of "point" as the point
// of tangency when an earlier element registered it (a tangency whose point is unknown is
// still added, without one).

#include "doc/file/doc_xml_parser.h"

namespace qb {

void RegisterTangencyElementHandlers(ktDocXmlParser& parser);

class DXH_Tangency final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
};

}  // namespace qb

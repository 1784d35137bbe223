#pragma once

// Readers of the elements of items drawn along other curves: arcs. Each replays the
// action a user would have run, so the engine objects are those of drawing.

#include "doc/file/doc_xml_parser.h"

namespace qb {

// Registers the handlers of this file on the parser.
void RegisterCurveElementHandlers(ktDocXmlParser& parser);

// "arc": a new arc of the item "curve" between the points "pt1" and "pt2"; an end that
// cannot be found gets a new point on the curve. Nothing without the curve.
class DXH_Arc final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
};

}  // namespace qb

#pragma once

// Readers of the figure elements beyond points and segments: vectors, infinite lines,
// axes and polygons. Each replays the action a user would have run, so the engine
// objects, names and equivalence checks are those of drawing.

#include <wx/string.h>

#include "doc/file/doc_xml_parser.h"

namespace qb {

// Registers the handlers of this file on the parser.
void RegisterFigureElementHandlers(ktDocXmlParser& parser);

// "vector": a vector between the two points "pt1" and "pt2" (the segment or vector that
// joins them already, when there is one).
class DXH_Vector final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
};

// "circle": the circle about the point "center" through the point "radius" (the existing
// one, when there is one); nothing without both points.
class DXH_Circle final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
};

// "line_infinite": a new free line a x + b y + c = 0 (a 1, b and c 0 when absent).
class DXH_LineInfinite final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
};

// "line_axis": the document's horizontal (type 0, also when absent) or vertical (1)
// axis; nothing for another type.
class DXH_LineAxis final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
};

// "polygon": built at its end from the sides its "polygon_segment" children left, or,
// in files without them, straight through its "parent" points in order.
class DXH_Polygon final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    void EndElement(const XmlChString& name, wxString text) override;

  private:
    wxString id_;
    int drawIndex_ = -1;
};

// "polygon_segment": one side of the enclosing polygon.
class DXH_PolygonSegment final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
};

}  // namespace qb

#pragma once

// Readers of the regular n-gon's element: "ngon" with its "symscalar" number of sides and
// its "ngon_item" vertex list. The n-gon is rebuilt through the document's own add action
// on the point items the file already made, bound vertex by vertex.

#include "doc/file/doc_xml_parser.h"
#include "engine/numeric/s_point.h"

namespace qb {

// Registers the handlers of this file on the parser.
void RegisterNgonElementHandlers(ktDocXmlParser& parser);

// "ngon": the n-gon about "center_pt" through "radius_pt" with the "sides" value, its
// engine counters "max_index", "max_vertex" and "last_seg_exists", its label at "x", "y".
// Built at the element's end; without a scalar "sides" or either point nothing is built
// and the id stays unknown.
class DXH_Ngon final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    void EndElement(const XmlChString& name, wxString text) override;

  private:
    wxString id_;
    int index_ = -1;
    wxString centreId_;
    wxString radiusPointId_;
    s_point position_;
    int maxIndex_ = 0;
    int maxVertex_ = 0;
    bool lastSegmentExists_ = false;
    int drawIndex_ = -1;
};

// "ngon_item": one entry of the enclosing n-gon's vertex list, kept under its "type".
class DXH_NgonItem final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
};

}  // namespace qb

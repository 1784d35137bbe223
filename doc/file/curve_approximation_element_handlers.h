#pragma once

// Readers of the curve approximation's element: "curve_approximation" with its "symscalar"
// number of pieces "n" and its "curve_approximation_item" sample list. The chain is rebuilt
// through the document's own add action on the point items the file already made, bound
// sample by sample.

#include "doc/file/doc_xml_parser.h"
#include "engine/numeric/s_point.h"

namespace qb {

// Registers the handlers of this file on the parser.
void RegisterCurveApproximationElementHandlers(ktDocXmlParser& parser);

// "curve_approximation": the chain along "curve" with the "n" value, its engine counters
// "closed", "max_index", "max_vertex" and "indeterminate_seg", its label at "x", "y". Built
// at the element's end; without a scalar "n" or the curve nothing is built and the id
// stays unknown.
class DXH_CurveApproximation final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    void EndElement(const XmlChString& name, wxString text) override;

  private:
    wxString id_;
    int index_ = -1;
    wxString curveId_;
    bool closed_ = false;
    int maxIndex_ = 0;
    int maxVertex_ = 0;
    bool indeterminateSegment_ = false;
    s_point position_;
    int drawIndex_ = -1;
};

// "curve_approximation_item": one entry of the enclosing chain's sample list, kept under
// its "type".
class DXH_CurveApproximationItem final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
};

}  // namespace qb

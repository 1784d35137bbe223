#pragma once

// Reader of "function": a function graph, polar or parametric curve, rebuilt through
// "Add Function" from its stored forms and domain.

#include "doc/file/doc_xml_parser.h"

namespace qb {

// Registers the handlers of this file on the parser.
void RegisterFunctionElementHandlers(ktDocXmlParser& parser);

// "function": the curve of "type" (0 graph, 1 polar, 2 parametric) from its "symscalar"
// children "x", "y" (the forms) and "t" (the parameter), over "start" to "end"; with its
// anchor position ("x_pos", "y_pos") and transform flag. Built at the element's end.
class DXH_Function final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    void EndElement(const XmlChString& name, wxString text) override;

  private:
    int drawIndex_ = -1;
    wxString id_;
    int index_ = -1;
    s_point anchor_;
    wxString type_;
    bool transform_ = false;
};

}  // namespace qb

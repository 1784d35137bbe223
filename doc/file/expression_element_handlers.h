#pragma once

// Readers of the formula boxes ("expression", "expression_annotation") and of conics
// ("conic"). Each replays the document action a user would have run.

#include <wx/string.h>

#include "doc/file/doc_xml_parser.h"
#include "engine/numeric/s_point.h"

namespace qb {

// Registers the handlers of this file on the parser.
void RegisterExpressionElementHandlers(ktDocXmlParser& parser);

// "expression": a live formula box, rebuilt at its end from its typeset form (the
// "annotation" child "unevaluated", or an older file's "symscalar" "expression"), with the
// complete value it had when it was written (its "value" child, or the document's result
// cache under "value_id"), its output name and its result options.
class DXH_Expression final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    void EndElement(const XmlChString& name, wxString text) override;

  private:
    int drawIndex_ = -1;
    wxString name_;
    s_point position_;
    int valueMode_ = 0;
    int valueIsValid_ = 0;
    int valueId_ = -1;
};

// "expression_annotation": a plain formula box (its "annotation" child "expression").
class DXH_ExpressionAnnotation final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    void EndElement(const XmlChString& name, wxString text) override;

  private:
    int drawIndex_ = -1;
    s_point position_;
};

// "conic": an ellipse or hyperbola (type 0, 1) by "focus0", "focus1" and "perimeter0", a
// parabola (type 2) by "parabola_focus" and "vertex"; any other type rebuilds nothing.
class DXH_Conic final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
};

}  // namespace qb

#pragma once

// Reader of "function": a function graph, polar or parametric curve, rebuilt through
// "Add Function" from its stored forms and domain.

#include <map>
#include <memory>

#include "doc/file/doc_xml_parser.h"

namespace qb {

// Registers the handlers of this file on the parser.
void RegisterFunctionElementHandlers(ktDocXmlParser& parser);

// The user-function applications the "function_generic" children of one "function" leave
// for it, by part ("EQX", "EQY"). Shared by the two handlers of one reader.
using ktGenericFunctionTable = std::map<wxString, SymScalar>;

// "function": the curve of "type" (0 graph, 1 polar, 2 parametric) from its "symscalar"
// children "x", "y" (the forms) and "t" (the parameter), over "start" to "end"; with its
// anchor position ("x_pos", "y_pos") and transform flag. Built at the element's end.
class DXH_Function final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    DXH_Function(ktDocXmlParser& parser, std::shared_ptr<ktGenericFunctionTable> generics)
        : ktDocXmlHandler(parser), generics_(std::move(generics)) {}
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    void EndElement(const XmlChString& name, wxString text) override;

  private:
    int drawIndex_ = -1;
    wxString id_;
    int index_ = -1;
    s_point anchor_;
    wxString type_;
    bool transform_ = false;
    std::shared_ptr<ktGenericFunctionTable> generics_;
};

// "function_generic": a user function "Name" applied inside one form of the enclosing
// "function" ("part"): its body in X (the child named by the part) applied to "x0". The
// application replaces the form read from the curve's own children, so that the curve
// applies the function with its body even before the variables section names it.
class DXH_FunctionGeneric final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    DXH_FunctionGeneric(ktDocXmlParser& parser, std::shared_ptr<ktGenericFunctionTable> generics)
        : ktDocXmlHandler(parser), generics_(std::move(generics)) {}
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    void EndElement(const XmlChString& name, wxString text) override;

  private:
    wxString functionName_;
    wxString part_;
    std::shared_ptr<ktGenericFunctionTable> generics_;
};

}  // namespace qb

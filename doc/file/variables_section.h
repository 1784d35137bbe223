#pragma once

// The "variables" section of the document text: the user's variables with their slider
// ranges, locks and animation settings. Every write carries it (files, undo snapshots
// and clipboard copies, the last with only the variables the copied figures use), and
// its end hands what was read to the engine.

#include <map>
#include <memory>

#include <wx/string.h>

#include "doc/file/doc_xml_parser.h"

namespace qb {

// Registers "variables", "variable" and the function-variable elements on the parser.
void RegisterVariableHandlers(ktDocXmlParser& parser);

// The animation modes as the file names them; an empty text for a mode out of range.
wxString AnimationModeText(int mode);
// "continuous" 1, "once_pingpong" 2, "continuous_pingpong" 3, anything else 0.
int AnimationModeOfText(const wxString& text);

// "variables": its start empties the document's variables (a paste keeps them: the
// target's own records, with their ranges and animations, are not the clipboard's);
// its end hands the variables to the engine.
class DXH_Variables final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    void EndElement(const XmlChString& name, wxString text) override;
};

// "variable": one record, stored under its name. A name the document had before a read
// from memory is passed over, and so, in a paste, is every name the target has.
class DXH_Variable final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
};

// The values "function_variable_component" children leave for their "function_variable",
// by variable name. Shared by the two handlers of one reader.
using ktFunctionComponentTable = std::map<wxString, double>;

// "function_variable": one user function, its body (the child named by "Name", written in
// X) applied to its argument ("x0"), stored under its name. Its components give the
// body's variables the values they had when it was written. A name the document had
// before a read from memory, and in a paste every name the target has, is passed over:
// a paste never replaces the target's own function.
class DXH_FunctionVariable final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    DXH_FunctionVariable(ktDocXmlParser& parser, std::shared_ptr<ktFunctionComponentTable> components)
        : ktDocXmlHandler(parser), components_(std::move(components)) {}
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    void EndElement(const XmlChString& name, wxString text) override;

  private:
    wxString name_;
    std::shared_ptr<ktFunctionComponentTable> components_;
};

// "function_variable_component": "value" (a real, 0 when invalid) under "name"; a later
// component of the same name replaces an earlier one.
class DXH_FunctionVariableComponent final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    DXH_FunctionVariableComponent(ktDocXmlParser& parser, std::shared_ptr<ktFunctionComponentTable> components)
        : ktDocXmlHandler(parser), components_(std::move(components)) {}
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;

  private:
    std::shared_ptr<ktFunctionComponentTable> components_;
};

}  // namespace qb

#pragma once

// The "variables" section of the document text: the user's variables with their slider
// ranges, locks and animation settings. Every write carries it (files, undo snapshots
// and clipboard copies, the last with only the variables the copied figures use), and
// its end hands what was read to the engine.

#include <wx/string.h>

#include "doc/file/doc_xml_parser.h"

namespace qb {

// Registers "variables" and "variable" on the parser.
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

// "function_variable": one user function, its body (the child named by "Name", written in
// X) applied to its argument ("x0"), stored under its name. The values of the body's
// variables ("function_variable_component") come with the variables section itself.
class DXH_FunctionVariable final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    void EndElement(const XmlChString& name, wxString text) override;

  private:
    wxString name_;
};

}  // namespace qb

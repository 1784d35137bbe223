#pragma once

// Readers of the document's page setup ("page_settings") and of its applet and HTML
// export settings ("applet_settings" with "applet_input" and "applet_output" entries,
// "html_settings" with "html_outputs" entries). Every attribute is optional: what is
// absent or not a number leaves the page setup as the document had it, and an export
// record at its defaults. A settings element replaces the document's record whole.

#include <memory>
#include <vector>

#include <wx/string.h>

#include "doc/file/doc_xml_parser.h"
#include "doc/model/export_settings.h"

namespace qb {

// Registers the handlers of this file on the parser.
void RegisterSettingsElementHandlers(ktDocXmlParser& parser);

// The entries read since the enclosing settings element started: the first list takes
// "applet_input", the second "applet_output" and "html_outputs". Each settings element
// empties both at its start, so entries never leak from one element into the next.
struct ktExportEntryLists {
    std::vector<ktExportEntry> inputs;
    std::vector<ktExportEntry> outputs;
};

// "page_settings": applied to a copy of the document's page setup, which then replaces
// it; the document is marked modified.
class DXH_PageSettings final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
};

// The entry elements: each appends one entry to its list.
class DXH_ExportItems : public ktDocXmlParser::ktDocXmlHandler {
  public:
    DXH_ExportItems(ktDocXmlParser& parser, std::shared_ptr<ktExportEntryLists> lists, bool inputs)
        : ktDocXmlHandler(parser), lists_(std::move(lists)), inputs_(inputs) {}
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    // "name" and "label" as written, "ui_type" 0 unless a whole integer, "shown" false
    // only for exactly "0".
    static ktExportEntry ReadEntry(XmlAttributeMap& attributes);

  private:
    std::shared_ptr<ktExportEntryLists> lists_;
    bool inputs_;
};

class DXH_AppletInputs final : public DXH_ExportItems {
  public:
    DXH_AppletInputs(ktDocXmlParser& parser, std::shared_ptr<ktExportEntryLists> lists)
        : DXH_ExportItems(parser, std::move(lists), true) {}
};

class DXH_AppletOutputs final : public DXH_ExportItems {
  public:
    DXH_AppletOutputs(ktDocXmlParser& parser, std::shared_ptr<ktExportEntryLists> lists)
        : DXH_ExportItems(parser, std::move(lists), false) {}
};

class DXH_HtmlOutputs final : public DXH_ExportItems {
  public:
    DXH_HtmlOutputs(ktDocXmlParser& parser, std::shared_ptr<ktExportEntryLists> lists)
        : DXH_ExportItems(parser, std::move(lists), false) {}
};

// "applet_settings": a new record from the name, the path and the entries; the applet's
// own fields, which the file does not hold, start again at zero.
class DXH_AppletSettings final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    DXH_AppletSettings(ktDocXmlParser& parser, std::shared_ptr<ktExportEntryLists> lists)
        : ktDocXmlHandler(parser), lists_(std::move(lists)) {}
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    void EndElement(const XmlChString& name, wxString text) override;

  private:
    std::shared_ptr<ktExportEntryLists> lists_;
    wxString appletName_;
    wxString path_;
};

// "html_settings": a new record from the path, title, header, footer, the eight output
// forms (on only for exactly "1") and the output entries. "name" is not read.
class DXH_HtmlSettings final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    DXH_HtmlSettings(ktDocXmlParser& parser, std::shared_ptr<ktExportEntryLists> lists)
        : ktDocXmlHandler(parser), lists_(std::move(lists)) {}
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    void EndElement(const XmlChString& name, wxString text) override;

  private:
    std::shared_ptr<ktExportEntryLists> lists_;
    wxString path_;
    wxString title_;
    wxString header_;
    wxString footer_;
    std::map<wxString, bool> outputForms_;
};

}  // namespace qb

#include "doc/file/settings_element_handlers.h"

#include "doc/codec/base64.h"
#include "doc/file/xml_attribute_map.h"
#include "doc/model/doc.h"

#include <wx/filename.h>

namespace qb {

void RegisterSettingsElementHandlers(ktDocXmlParser& parser) {
    auto lists = std::make_shared<ktExportEntryLists>();
    parser.RegisterHandler("page_settings", std::make_shared<DXH_PageSettings>(parser));
    parser.RegisterHandler("applet_settings", std::make_shared<DXH_AppletSettings>(parser, lists));
    parser.RegisterHandler("applet_input", std::make_shared<DXH_AppletInputs>(parser, lists));
    parser.RegisterHandler("applet_output", std::make_shared<DXH_AppletOutputs>(parser, lists));
    parser.RegisterHandler("html_settings", std::make_shared<DXH_HtmlSettings>(parser, lists));
    parser.RegisterHandler("html_outputs", std::make_shared<DXH_HtmlOutputs>(parser, lists));
}

// --- Page setup ---------------------------------------------------------------------------------

namespace {

// Both texts whole decimal integers.
bool ReadSettingsIntegerPair(const wxString& first, const wxString& second, int& a, int& b) {
    return ktXMLHandler::ReadInteger(first, a) && ktXMLHandler::ReadInteger(second, b);
}

bool ReadSettingsRealPair(const wxString& first, const wxString& second, double& a, double& b) {
    return ktXMLHandler::ReadReal(first, a) && ktXMLHandler::ReadReal(second, b);
}

}  // namespace

void DXH_PageSettings::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    ktDoc* document = Parser()->GetDocument();
    if (document == nullptr) return;
    ktPageSetupData page = document->GetPageSetupData();

    const wxString paperIdText(attributes[L"paper_id"]);
    int paperId = 0;
    const bool paperIdRead = ktXMLHandler::ReadInteger(paperIdText, paperId);
    // The code alone: the paper size is not looked up again here.
    if (paperIdRead && paperId != 0) page.paperId = paperId;

    int a = 0;
    int b = 0;
    if (ReadSettingsIntegerPair(attributes[L"margin_left"], attributes[L"margin_top"], a, b)) {
        page.marginLeft = a;
        page.marginTop = b;
    }
    if (ReadSettingsIntegerPair(attributes[L"margin_right"], attributes[L"margin_bottom"], a, b)) {
        page.marginRight = a;
        page.marginBottom = b;
    }
    double x = 0.0;
    double y = 0.0;
    if (ReadSettingsRealPair(attributes[L"margin_left_inches"], attributes[L"margin_top_inches"], x, y)) {
        page.marginsInches.left = x;
        page.marginsInches.top = y;
    }
    if (ReadSettingsRealPair(attributes[L"margin_right_inches"], attributes[L"margin_bottom_inches"], x, y)) {
        page.marginsInches.right = x;
        page.marginsInches.bottom = y;
    }

    // A new orientation is new print data, which brings the paper size of the code with it.
    int orientation = 0;
    if (ktXMLHandler::ReadInteger(wxString(attributes[L"paper_orientation"]), orientation)) {
        page.orientation = orientation;
        page.TakePaperSizeFromId();
    }
    // "imperial" says how the writer showed page measures; the margins above are exact.

    int width = 0;
    int height = 0;
    if (ReadSettingsIntegerPair(attributes[L"paper_width"], attributes[L"paper_height"], width, height) &&
        width > 0 && height > 0) {
        if (paperIdRead && paperId == 0) page.paperId = ktPageSetupData::kPaperNone;
        if (width != page.paperSize.width || height != page.paperSize.height) page.SetPaperSize({width, height});
    }

    document->Modify(true);
    document->SetPageSetupData(page);
}

// --- Export entries ------------------------------------------------------------------------------

ktExportEntry DXH_ExportItems::ReadEntry(XmlAttributeMap& attributes) {
    ktExportEntry entry;
    entry.name = wxString(attributes[L"name"]);
    entry.label = wxString(attributes[L"label"]);
    int uiType = 0;
    entry.uiType = ktXMLHandler::ReadInteger(wxString(attributes[L"ui_type"]), uiType) ? uiType : 0;
    entry.shown = attributes[L"shown"] != L"0";
    return entry;
}

void DXH_ExportItems::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    (inputs_ ? lists_->inputs : lists_->outputs).push_back(ReadEntry(attributes));
}

// --- Applet settings -------------------------------------------------------------------------------

void DXH_AppletSettings::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    lists_->inputs.clear();
    lists_->outputs.clear();
    appletName_ = wxString(attributes[L"applet_name"]);
    path_ = wxString(attributes[L"path"]);
}

void DXH_AppletSettings::EndElement(const XmlChString&, wxString) {
    ktDoc* document = Parser()->GetDocument();
    if (document == nullptr) return;
    ktAppletSettings settings;
    settings.SetName(appletName_);
    settings.SetPath(wxFileName(path_));
    for (const ktExportEntry& entry : lists_->inputs) settings.StoreInput(entry);
    for (const ktExportEntry& entry : lists_->outputs) settings.StoreOutput(entry);
    document->SetAppletSettings(settings);
}

// --- HTML settings -------------------------------------------------------------------------------

void DXH_HtmlSettings::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    lists_->outputs.clear();
    title_ = wxString(attributes[L"title"]);
    path_ = wxString(attributes[L"path"]);
    header_ = Base64::DecodeText(wxString(attributes[L"header"]));
    footer_ = Base64::DecodeText(wxString(attributes[L"footer"]));
    outputForms_.clear();
    for (const wxString& form : ktHtmlSettings::GetOutputFormNames())
        outputForms_[form] = attributes[form.ToStdWstring()] == L"1";
}

void DXH_HtmlSettings::EndElement(const XmlChString&, wxString) {
    ktDoc* document = Parser()->GetDocument();
    if (document == nullptr) return;
    ktHtmlSettings settings;
    settings.SetPath(wxFileName(path_));
    settings.SetTitle(title_);
    settings.SetHeader(header_);
    settings.SetFooter(footer_);
    for (const ktExportEntry& entry : lists_->outputs) settings.StoreOutput(entry);
    for (const auto& [form, on] : outputForms_) settings.SetOutputForm(form, on);
    document->SetHtmlSettings(settings);
}

}  // namespace qb

// The document's page setup and its applet and HTML export settings in a saved file:
// "page_settings" (millimetre and inch margins both, so that neither is derived from the
// other on reading), "applet_settings" and "html_settings" with their entry elements.

#include "doc/codec/base64.h"
#include "doc/file/doc_file_io.h"
#include "doc/file/xml_output_stream.h"
#include "doc/model/doc.h"

#include <cstdint>

namespace qb {

void ktDocFileIO::WritePageSettings(const ktDoc& document, wxXmlOutputStream& stream) {
    const ktPageSetupData page = document.GetPageSetupData();
    stream.WriteBanner(wxS("page settings"), wxS("*"), 3);
    stream.StartElement(wxS("page_settings"));
    stream.WriteAttribute(wxS("paper_id"), static_cast<std::int32_t>(page.paperId));
    stream.WriteAttribute(wxS("paper_orientation"), static_cast<std::int32_t>(page.orientation));
    stream.WriteAttribute(wxS("margin_left"), static_cast<std::int32_t>(page.marginLeft));
    stream.WriteAttribute(wxS("margin_top"), static_cast<std::int32_t>(page.marginTop));
    stream.WriteAttribute(wxS("margin_right"), static_cast<std::int32_t>(page.marginRight));
    stream.WriteAttribute(wxS("margin_bottom"), static_cast<std::int32_t>(page.marginBottom));
    stream.WriteAttribute(wxS("margin_left_inches"), page.marginsInches.left);
    stream.WriteAttribute(wxS("margin_top_inches"), page.marginsInches.top);
    stream.WriteAttribute(wxS("margin_right_inches"), page.marginsInches.right);
    stream.WriteAttribute(wxS("margin_bottom_inches"), page.marginsInches.bottom);
    stream.WriteAttribute(wxS("paper_width"), static_cast<std::int32_t>(page.paperSize.width));
    stream.WriteAttribute(wxS("paper_height"), static_cast<std::int32_t>(page.paperSize.height));
    // For the reader's information only: the margins above are read back as written.
    stream.WriteAttribute(wxS("imperial"), static_cast<std::int32_t>(IsImperialUnits() ? 1 : 0));
    stream.EndElement();
}

void ktDocFileIO::WriteExportEntry(const wxString& element, const ktExportEntry& entry, wxXmlOutputStream& stream) {
    stream.StartElement(element);
    stream.WriteAttribute(wxS("name"), entry.name);
    stream.WriteAttribute(wxS("label"), entry.label);
    stream.WriteAttribute(wxS("ui_type"), static_cast<std::int32_t>(entry.uiType));
    stream.WriteAttribute(wxS("shown"), static_cast<std::int32_t>(entry.shown ? 1 : 0));
    stream.EndElement();
}

void ktDocFileIO::WriteAppletSettings(const ktDoc& document, wxXmlOutputStream& stream) {
    const ktAppletSettings settings = document.GetAppletSettings();
    stream.WriteBanner(wxS("applet settings"), wxS("*"), 3);
    stream.StartElement(wxS("applet_settings"));
    stream.WriteAttribute(wxS("applet_name"), settings.GetName());
    stream.WriteAttribute(wxS("path"), settings.GetPath().GetFullPath());
    for (const auto& [name, entry] : settings.GetInputs()) WriteExportEntry(wxS("applet_input"), entry, stream);
    for (const auto& [name, entry] : settings.GetOutputs()) WriteExportEntry(wxS("applet_output"), entry, stream);
    stream.EndElement();
}

void ktDocFileIO::WriteHtmlSettings(const ktDoc& document, wxXmlOutputStream& stream) {
    const ktHtmlSettings settings = document.GetHtmlSettings();
    stream.WriteBanner(wxS("html settings"), wxS("*"), 3);
    stream.StartElement(wxS("html_settings"));
    stream.WriteAttribute(wxS("name"), settings.GetName());
    stream.WriteAttribute(wxS("path"), settings.GetPath().GetFullPath());
    stream.WriteAttribute(wxS("title"), settings.GetTitle());
    // The page texts as Base64 of their UTF-8 bytes: any letters, line breaks and markup
    // survive the attribute unchanged.
    stream.WriteAttribute(wxS("header"), Base64::EncodeText(settings.GetHeader()));
    stream.WriteAttribute(wxS("footer"), Base64::EncodeText(settings.GetFooter()));
    for (const auto& [form, on] : settings.GetOutputForms())
        stream.WriteAttribute(form, on ? wxString(wxS("1")) : wxString(wxS("0")));
    // The HTML page has outputs only; its inputs map is not stored.
    for (const auto& [name, entry] : settings.GetOutputs()) WriteExportEntry(wxS("html_outputs"), entry, stream);
    stream.EndElement();
}

}  // namespace qb
